/*
 * Parses one DSL headword line into the text that is shown and the keys the article is filed
 * under. A single pass builds the shown string and a list of pieces, which alternate fixed text
 * with the optional "(...)" parts and leave brace-enclosed text out of the keys. One key is then
 * built for each chosen set of optional parts that are left out. SimplifyDslSpaces evens out the
 * spaces in the keys and in the shown text.
 */
#include "lexicon/dsl/DslHeadword.h"

#include "lexicon/dsl/DslScan.h"

#include <vector>

namespace wm::lexicon {

namespace {

// More optional parts than this give only the headword with all of them
// and the one without any, not every combination.
constexpr int kMaxCombinedOptionals = 4;

// A run of key text; an optional piece holds the inside of a "(...)" that stands outside braces.
struct Piece {
    QString text;
    bool optional = false;
};

}  // namespace

QString SimplifyDslSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool space = false;
    for (QChar c : text) {
        if (c.isSpace()) {
            // A space before the first character is dropped, and a run of spaces becomes one space
            // only once a character follows it, so trailing spaces vanish as well.
            space = !out.isEmpty();
            continue;
        }
        if (space)
            out += u' ';
        space = false;
        out += c;
    }
    return out;
}

DslHeadword ParseDslHeadword(QStringView line, const QString& tilde)
{
    // Starting with one fixed piece keeps the pieces alternating fixed, optional, fixed.
    std::vector<Piece> pieces(1);
    QString shown;
    bool inBrace = false;
    bool inOptional = false;
    DslFinder tagEnd(line, u"]");
    DslFinder optionalEnd(line, u")");
    // hidden is set by "{(}", cleared by "{)}", and lasts past the braces: in "{(}to{)} go" the
    // "to" is shown but left out of the keys.
    bool hidden = false;
    auto addKey = [&](QStringView text) {
        if (!inBrace && !hidden)
            pieces.back().text += text;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // The escape is checked first, so "\{" or "\(" is never taken as markup.
        if (c == u'\\' && i + 1 < line.size()) {
            ++i;
            shown += line[i];
            addKey(line.mid(i, 1));
            continue;
        }
        if (inBrace && (c == u'(' || c == u')')) {
            // "{(}to{)} go": the part between unsorted parentheses is shown only.
            hidden = c == u'(';
            shown += c;
            continue;
        }
        if (c == u'{') {
            inBrace = true;
            continue;
        }
        if (c == u'}') {
            inBrace = false;
            continue;
        }
        if (c == u'[') {
            // A tag (stress marks in headwords): dropped.
            const qsizetype close = tagEnd.from(i + 1);
            // A '[' with no ']' after it falls through and is kept as text.
            if (close > 0) {
                i = close;
                continue;
            }
        }
        if (c == u'~') {
            shown += tilde;
            addKey(tilde);
            continue;
        }
        // A '(' opens an optional part only when a ')' comes somewhere after it; otherwise it is
        // plain text.
        if (!inBrace && !inOptional && c == u'(' && optionalEnd.from(i + 1) > 0) {
            inOptional = true;
            pieces.push_back({{}, true});
            shown += c;
            continue;
        }
        if (!inBrace && inOptional && c == u')') {
            inOptional = false;
            pieces.push_back({});
            shown += c;
            continue;
        }
        shown += c;
        addKey(QStringView(&c, 1));
    }

    DslHeadword out;
    out.shown = SimplifyDslSpaces(shown);
    int optionals = 0;
    QString withParentheses;
    for (const Piece& p : pieces) {
        // Empty optional parts such as "()" are neither counted nor used in the keys.
        optionals += p.optional && !p.text.isEmpty();
        withParentheses += p.optional ? u'(' + p.text + u')' : p.text;
    }
    std::vector<unsigned> masks;  // bit set: that optional part left out
    // Example: "(to) go(ing)" has two optional parts, so the masks run from 0 to 3 and give the
    // keys "to going", "going", "to go" and "go"; mask 0 keeps every part, so the first key has
    // them all.
    if (optionals <= kMaxCombinedOptionals) {
        for (unsigned m = 0; m < (1u << optionals); ++m)
            masks.push_back(m);
    } else {
        // ~0u leaves out every optional part.
        masks = {0u, ~0u};
    }
    for (unsigned mask : masks) {
        QString key;
        int index = 0;
        for (const Piece& p : pieces) {
            if (p.optional && !p.text.isEmpty()) {
                if (!(mask >> index & 1u))
                    key += p.text;
                ++index;
            } else if (!p.optional) {
                key += p.text;
            }
        }
        key = SimplifyDslSpaces(key);
        // A key that two masks both produce is kept once.
        if (!key.isEmpty() && !out.keys.contains(key))
            out.keys.push_back(key);
    }
    out.shownDiffers = !out.keys.isEmpty() && out.shown != SimplifyDslSpaces(withParentheses);
    return out;
}

}  // namespace wm::lexicon
