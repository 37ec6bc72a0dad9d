/*
 * Reads DSL dictionaries. Lines come decoded from DslLineReader and lose their {{comments}}; '#'
 * headers at the top fill `info`; headword lines and indented body lines then gather into Draft
 * articles, which finish() turns into markup for the `each` callback. A "@ word" sub-entry gathers
 * in a second Draft; closing it adds a link line to its main article and delivers it on its own.
 * The annotation and abbreviation readers find their files from the dictionary's base name, and
 * the abbreviation reader reuses ReadDsl, flattening each article to plain text.
 */
#include "lexicon/dsl/DslReader.h"

#include "lexicon/dsl/DslBody.h"
#include "lexicon/dsl/DslHeadword.h"
#include "lexicon/dsl/DslLineReader.h"

#include <QFileInfo>

#include <vector>

namespace wm::lexicon {

namespace {

// An annotation longer than this is cut (it is a note about the dictionary).
constexpr qsizetype kMaxAnnotation = qsizetype{64} * 1024;

// Removes {{comments}}, which may run over several lines; `inComment` says
// whether one is open at the start and the end of the line. Escapes stay as
// they are written for the later steps. True when the line held a comment.
bool StripComments(QString& line, bool& inComment)
{
    // Fast path: with no comment open and no "{{" on the line, the line stays as it is and false
    // is returned.
    if (!inComment && !line.contains(u"{{"))
        return false;
    QString out;
    // Starts as true when a comment is already open, so a line lying wholly inside a multi-line
    // comment reports true even though it holds no braces. Example: "a {{x}} b" becomes "a  b" and
    // returns true; "a {{x" becomes "a " and leaves inComment true.
    bool had = inComment;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Inside a comment only "}}" matters; a backslash there does not keep the braces from
        // closing it.
        if (inComment) {
            if (c == u'}' && i + 1 < line.size() && line[i + 1] == u'}') {
                inComment = false;
                ++i;
            }
            continue;
        }
        // A backslash and the character after it are copied as a pair, so "\{{" opens no comment
        // and the escape is left for the body and headword parsers.
        if (c == u'\\' && i + 1 < line.size()) {
            out += c;
            out += line[++i];
            continue;
        }
        if (c == u'{' && i + 1 < line.size() && line[i + 1] == u'{') {
            inComment = true;
            had = true;
            ++i;
            continue;
        }
        out += c;
    }
    line = std::move(out);
    return had;
}

// "#NAME	"English-Turkish"" into its name and value.
void ReadHeader(const QString& line, OwnDictionaryInfo& info)
{
    // The caller passes only lines that start with '#'. The name runs from after '#' to the first
    // space or tab: "#name  "English-Turkish"" gives name "NAME" (upper-cased, so any case
    // matches) and value English-Turkish. Unknown names are ignored.
    qsizetype end = 1;
    while (end < line.size() && !line[end].isSpace())
        ++end;
    const QString name = line.mid(1, end - 1).toUpper();
    QString value = line.mid(end).trimmed();
    // The quotes are dropped only when both ends have one; a lone quote stays in the value.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2).trimmed();
    if (name == u"NAME")
        info.name = value;
    else if (name == u"INDEX_LANGUAGE")
        info.indexLanguage = value;
    else if (name == u"CONTENTS_LANGUAGE")
        info.contentsLanguage = value;
}

// An article being read: its headwords, then its body lines.
struct Draft {
    std::vector<DslHeadword> headwords;
    std::vector<DslBodyLine> lines;

    bool empty() const { return headwords.empty() && lines.empty(); }
    // The first key of the first headword, or '' when there is none. It is passed to
    // ParseDslHeadword and ConvertDslBodyLine.
    QString tilde() const { return headwords.empty() ? QString() : headwords.front().keys.value(0); }

    OwnArticle finish() const
    {
        OwnArticle article;
        bool showForms = false;
        // Keys are merged across all headword variants in order, each key kept once; the bold
        // forms line is shown when any variant has shownDiffers set.
        for (const DslHeadword& h : headwords) {
            for (const QString& key : h.keys)
                if (!article.headwords.contains(key))
                    article.headwords.push_back(key);
            showForms = showForms || h.shownDiffers;
        }
        QString& out = article.markup;
        // Indented lines are wrapped in a div of class "m<indent>" and need no <br>; only
        // consecutive unindented text is joined with <br>. Example: bold forms, then "x" at indent
        // 0, then "y" at indent 2 gives "<b>…</b><br>x<div class="m2">y</div>".
        bool afterText = false;  // text ended the markup, so the next line needs a break
        if (showForms) {
            out += u"<b>";
            for (std::size_t i = 0; i < headwords.size(); ++i) {
                if (i > 0)
                    out += u", ";
                AppendEscaped(out, headwords[i].shown);
            }
            out += u"</b>";
            afterText = true;
        }
        for (const DslBodyLine& line : lines) {
            if (line.indent > 0) {
                out += QStringLiteral("<div class=\"m%1\">").arg(line.indent);
                out += line.markup;
                out += u"</div>";
                afterText = false;
            } else {
                if (afterText)
                    out += u"<br>";
                out += line.markup;
                afterText = true;
            }
        }
        return article;
    }
};

// The line the main article gets for a delivered sub-entry: at indent 1, a link whose data-word
// and text are the word, escaped in both places.
DslBodyLine LinkLine(const QString& word)
{
    DslBodyLine line;
    line.markup = QStringLiteral("<a class=\"ref\" data-word=\"");
    AppendEscaped(line.markup, word);
    line.markup += u"\">";
    AppendEscaped(line.markup, word);
    line.markup += u"</a>";
    line.indent = 1;
    return line;
}

// "x.dsl.dz" and "x.dsl" both give "x".
QString DictionaryBase(const QString& dslPath)
{
    // ".dz" is chopped before ".dsl", so "x.dsl.dz" becomes "x.dsl" and then "x". Both checks
    // ignore case, and a name with neither suffix comes back unchanged.
    QString base = dslPath;
    if (base.endsWith(u".dz", Qt::CaseInsensitive))
        base.chop(3);
    if (base.endsWith(u".dsl", Qt::CaseInsensitive))
        base.chop(4);
    return base;
}

}  // namespace

QString ReadDsl(const QString& path, OwnDictionaryInfo& info, const std::function<bool(OwnArticle&&)>& each,
                const std::stop_token& stop)
{
    DslLineReader reader(path);
    bool inComment = false;
    qint64 commentLine = 0;
    bool inHeaders = true;
    bool stopped = false;  // by `each`
    bool sawAnything = false;
    Draft main, sub;
    bool inSub = false;

    // Delivers only an article that has both headwords and body lines, and only while `each` has
    // not asked to stop. The draft is always reset, so headwords without a body are dropped
    // silently.
    auto deliver = [&](Draft& draft) {
        if (!stopped && !draft.headwords.empty() && !draft.lines.empty()) {
            OwnArticle article = draft.finish();
            if (!article.headwords.isEmpty())
                stopped = !each(std::move(article));
        }
        draft = Draft();
    };
    // The link goes into main before sub is delivered. Sub-entries therefore reach `each` before
    // their main article, which is delivered later with the link already in it. An empty sub-entry
    // adds no link.
    auto endSub = [&] {
        if (!inSub)
            return;
        inSub = false;
        if (!sub.headwords.empty() && !sub.lines.empty())
            main.lines.push_back(LinkLine(sub.headwords.front().keys.value(0)));
        deliver(sub);
    };

    QString line;
    while (!stopped && reader.next(line)) {
        // Checked once per line. Drafts still being gathered are discarded, not delivered.
        if (stop.stop_requested())
            return QStringLiteral("stopped");
        const bool wasInComment = inComment;
        // commentLine records the line on which a comment opened that is still open at the end of
        // the line, for the error reported after the loop.
        if (StripComments(line, inComment)) {
            if (!wasInComment && inComment)
                commentLine = reader.lineNumber();
            if (line.trimmed().isEmpty())
                continue;  // a line that held only a comment
        }
        if (line.trimmed().isEmpty())
            continue;
        sawAnything = true;
        // Headers are read only before the first other non-blank line. After that, a '#' line at
        // column 0 is read as a headword.
        if (inHeaders && line.startsWith(u'#')) {
            ReadHeader(line, info);
            continue;
        }
        inHeaders = false;
        // The line is non-blank here, so it has a first character.
        const QChar first = line[0];
        if (first != u' ' && first != u'\t') {
            // A headword line: after a body it starts the next article.
            if (!main.lines.empty() || inSub) {
                endSub();
                deliver(main);
            }
            DslHeadword headword = ParseDslHeadword(line);
            if (!headword.keys.isEmpty())
                main.headwords.push_back(std::move(headword));
            continue;
        }
        // Indented text before any headword belongs to no article and is skipped.
        if (main.headwords.empty())
            continue;  // body text of an article without a headword
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'@')) {
            // "@ word" opens a sub-entry, "@" alone closes it.
            endSub();
            // endSub runs first, so a new "@ word" also closes any sub-entry already open. The
            // sub-entry's headword is parsed with the main article's tilde.
            const QStringView rest = QStringView(trimmed).mid(1).trimmed();
            if (!rest.isEmpty()) {
                inSub = true;
                DslHeadword headword = ParseDslHeadword(rest, main.tilde());
                if (!headword.keys.isEmpty())
                    sub.headwords.push_back(std::move(headword));
            }
            continue;
        }
        // While a sub-entry is open, body lines go to it rather than to the main article.
        Draft& draft = inSub ? sub : main;
        DslBodyLine body = ConvertDslBodyLine(line, draft.tilde());
        if (!body.markup.isEmpty())
            draft.lines.push_back(std::move(body));
    }
    // When `each` returned false, '' is returned at once: the remaining drafts are not flushed and
    // a reader error is not reported.
    if (stopped)
        return {};
    // The last drafts are flushed even when the reader failed, so the articles read before a fault
    // still arrive.
    endSub();
    deliver(main);
    // Only one problem is reported, in this order: a reader fault, a comment that is never closed,
    // then a file holding nothing but blank or comment-only lines.
    if (!reader.error().isEmpty())
        return reader.error();
    if (inComment)
        return QStringLiteral("line %1: the comment opened here ({{) is never closed").arg(commentLine);
    if (!sawAnything)
        return QStringLiteral("the file is empty");
    return {};
}

// Returns '' when the ".ann" file is absent or any read fails. Lines are joined with '\n' until
// the text reaches kMaxAnnotation; the whole is then cut to that size and trimmed.
QString ReadDslAnnotation(const QString& dslPath)
{
    const QString path = DictionaryBase(dslPath) + QStringLiteral(".ann");
    if (!QFileInfo(path).isFile())
        return {};
    DslLineReader reader(path);
    QString text, line;
    while (text.size() < kMaxAnnotation && reader.next(line)) {
        text += line;
        text += u'\n';
    }
    if (!reader.error().isEmpty())
        return {};
    return text.left(kMaxAnnotation).trimmed();
}

QStringList DslSourceFiles(const QString& dslPath)
{
    // The order is fixed: the dictionary itself, then ".ann", "_abrv.dsl" and "_abrv.dsl.dz", each
    // listed only when it exists as a file.
    QStringList files{dslPath};
    const QString base = DictionaryBase(dslPath);
    for (const QString& suffix : {QStringLiteral(".ann"), QStringLiteral("_abrv.dsl"), QStringLiteral("_abrv.dsl.dz")})
        if (QFileInfo(base + suffix).isFile())
            files.push_back(base + suffix);
    return files;
}

QHash<QString, QString> ReadDslAbbreviations(const QString& dslPath, QString* error)
{
    QHash<QString, QString> abbreviations;
    const QString base = DictionaryBase(dslPath) + QStringLiteral("_abrv.dsl");
    QString path;
    // When both files exist, the ".dz" one wins because it is checked last.
    for (const QString& candidate : {base, base + QStringLiteral(".dz")})
        if (QFileInfo(candidate).isFile())
            path = candidate;
    if (path.isEmpty())
        return abbreviations;
    OwnDictionaryInfo info;
    // The callback never stops the reading. When two articles share a headword, QHash::insert
    // keeps the expansion of the later one.
    const QString problem = ReadDsl(path, info, [&](OwnArticle&& article) {
        const QString expansion = DslMarkupToPlainText(article.markup).simplified();
        for (const QString& headword : article.headwords)
            abbreviations.insert(headword, expansion);
        return true;
    });
    if (error)
        *error = problem.isEmpty() ? QString() : QFileInfo(path).fileName() + QStringLiteral(": ") + problem;
    return abbreviations;
}

}  // namespace wm::lexicon
