/*
 * ParseEntry splits an article's text into lines and hands them to the parser for its style:
 * WordNet's and FreeDict's here, GCIDE's from GcideEntry, or ParseOwn for converted articles,
 * which gets the unsplit text. The parsers build an Entry's sense groups through AddSense and
 * AppendToLastSense, which always work on the last group and its last sense, and take related
 * words from {braces} with AddRelated. TranslationTerms later reads the parsed senses:
 * TranslationPart cuts each one to its first sentence, and the rest is split into short terms with
 * repeats dropped.
 */
#include "lexicon/dictd/Entry.h"

#include "lexicon/dictd/GcideEntry.h"
#include "lexicon/own/ArticleMarkup.h"

#include <QRegularExpression>

namespace wm::site {

namespace {

// Each braced word is added once, in the order found, with its inner whitespace collapsed, so "{
// big  dog }" adds "big dog"; empty braces and the headword itself are skipped.
void AddRelated(Entry& entry, const QString& text)
{
    static const QRegularExpression braces(QStringLiteral("\\{([^{}]+)\\}"));
    for (auto it = braces.globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured(1).simplified();
        if (!word.isEmpty() && !entry.related.contains(word) && word != entry.headword)
            entry.related << word;
    }
}

// A group is also started when there is none yet, so an unlabelled sense seen before any labelled
// line still gets a group, with an empty label.
void AddSense(Entry& entry, const QString& label, const QString& text, bool newGroup)
{
    if (newGroup || entry.groups.empty())
        entry.groups.push_back(SenseGroup{label, {}});
    entry.groups.back().senses << text;
}

void AppendToLastSense(Entry& entry, const QString& text)
{
    // A continuation line with no sense to continue becomes a new unlabelled sense; an empty last
    // sense is replaced rather than joined, so it gets no leading space.
    if (entry.groups.empty() || entry.groups.back().senses.isEmpty()) {
        AddSense(entry, QString(), text, false);
        return;
    }
    QString& last = entry.groups.back().senses.back();
    last = last.isEmpty() ? text : last + u' ' + text;
}

Entry ParseWordNet(const QStringList& lines)
{
    // "  n 1: a domestic animal" gives code "n", number "1" and the text; the number may be
    // absent, as in "  adj : big".
    static const QRegularExpression withPos(QStringLiteral("^\\s+(n|v|adj|adv|a|s|r)\\s+(?:(\\d+)\\s*)?:\\s?(.*)$"));
    static const QRegularExpression numbered(QStringLiteral("^\\s+(\\d+)\\s*:\\s?(.*)$"));
    static const QHash<QString, QString> posNames{{"n", "noun"},      {"v", "verb"},      {"adj", "adjective"},
                                                  {"a", "adjective"}, {"s", "adjective"}, {"adv", "adverb"},
                                                  {"r", "adverb"}};
    Entry entry;
    entry.headword = lines.value(0).trimmed();
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        if (auto m = withPos.match(line); m.hasMatch()) {
            // A code missing from posNames is kept as its own label.
            AddSense(entry, posNames.value(m.captured(1), m.captured(1)), m.captured(3).trimmed(), true);
        } else if (auto n = numbered.match(line); n.hasMatch()) {
            AddSense(entry, QString(), n.captured(2).trimmed(), false);
        } else {
            AppendToLastSense(entry, line.trimmed());
        }
    }
    // Braces may wrap across lines, so links are read from the joined senses.
    for (const SenseGroup& group : entry.groups)
        for (const QString& sense : group.senses)
            AddRelated(entry, sense);
    return entry;
}

Entry ParseFreeDict(const QStringList& lines)
{
    // "maison /mɛzɔ̃/ <n, fem>" gives headword "maison", the pronunciation without slashes and the
    // grammar without angle brackets; both tails are optional, and the lazy headword leaves them
    // to their groups.
    static const QRegularExpression head(QStringLiteral("^(.*?)(?:\\s+/([^/]*)/)?(?:\\s+<([^<>]*)>)?\\s*$"));
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)\\.\\s+(.*)$"));
    static const QRegularExpression trailingTag(QStringLiteral("\\s*<([^<>]*)>\\s*$"));
    Entry entry;
    const QString first = lines.value(0).trimmed();
    if (auto m = head.match(first); m.hasMatch()) {
        entry.headword = m.captured(1).trimmed();
        entry.pronunciation = m.captured(2).trimmed();
        entry.grammar = m.captured(3).trimmed();
    } else {
        entry.headword = first;
    }
    for (int i = 1; i < lines.size(); ++i) {
        QString text = lines[i].trimmed();
        if (text.isEmpty())
            continue;
        // Related words are read from every body line, including the Note, see, Synonym and
        // Antonym lines that are skipped below.
        AddRelated(entry, text);
        if (text.startsWith(u"Note:")) {
            entry.notes << text.mid(5).trimmed();
            continue;
        }
        if (text.startsWith(u"see:") || text.startsWith(u"Synonym:") || text.startsWith(u"Antonym:"))
            continue;  // their words are in `related`
        if (numbered.match(text).hasMatch()) {
            // "1. maison 2." : numbers may also stand inside a line, each
            // starting a sense whose text may follow on the next lines.
            static const QRegularExpression senseNumber(QStringLiteral("(?:^|\\s)\\d+\\.(?=\\s|$)"));
            // Piece 0, whatever stands before "1.", is dropped; "1. maison 2." gives "maison" and
            // an empty sense, which the next line's text then fills through the check below.
            const QStringList pieces = text.split(senseNumber);
            for (qsizetype k = 1; k < pieces.size(); ++k)
                AddSense(entry, QString(), pieces[k].trimmed(), false);
            continue;
        }
        if (!entry.groups.empty() && !entry.groups.back().senses.isEmpty() && entry.groups.back().senses.back().isEmpty()) {
            entry.groups.back().senses.back() = text;
            continue;
        }
        QString label;
        // A trailing "<tag>" becomes the sense's label and is cut from its text; consecutive
        // senses with the same label, including none, share one group.
        if (auto t = trailingTag.match(text); t.hasMatch()) {
            label = t.captured(1);
            text.truncate(t.capturedStart());
        }
        const bool newGroup = entry.groups.empty() || entry.groups.back().label != label;
        AddSense(entry, label, text, newGroup);
    }
    return entry;
}

}  // namespace

// A converted article of the user's dictionaries: its marked translations
// are its senses, else the lines of its text.
static Entry ParseOwn(const QString& text)
{
    constexpr int kMaxSenses = 24;
    Entry entry;
    // The headword is the text up to the first line feed; with no line feed the whole text is the
    // headword and the markup stays empty, so the entry has no senses.
    const qsizetype feed = text.indexOf(u'\n');
    entry.headword = text.left(feed < 0 ? text.size() : feed).trimmed();
    entry.markup = feed < 0 ? QString() : text.mid(feed + 1).trimmed();
    QStringList senses = wm::lexicon::ArticleMarkupTranslations(entry.markup);
    if (senses.isEmpty())
        senses = wm::lexicon::ArticleMarkupText(entry.markup).split(u'\n', Qt::SkipEmptyParts);
    // Only the first kMaxSenses senses are kept, in their order.
    if (senses.size() > kMaxSenses)
        senses.resize(kMaxSenses);
    if (!senses.isEmpty())
        entry.groups.push_back(SenseGroup{QString(), senses});
    return entry;
}

Entry ParseEntry(const QString& text, EntryStyle style)
{
    const QStringList lines = text.split(u'\n');
    switch (style) {
    case EntryStyle::WordNet:
        return ParseWordNet(lines);
    case EntryStyle::Gcide:
        return ParseGcide(lines);
    case EntryStyle::Own:
        return ParseOwn(text);
    case EntryStyle::FreeDict:
        // FreeDict, like any style not listed, leaves the switch and is parsed as FreeDict below.
        break;
    }
    return ParseFreeDict(lines);
}

QString TranslationPart(const QString& sense)
{
    int depth = 0;
    // The loop stops one short of the end, so a final full stop never cuts; a cut needs a letter
    // before the full stop, whitespace after it, and depth 0. For "süt. milk fever" the full stop
    // at index 3 gives "süt."; an unmatched closer leaves depth at 0.
    for (qsizetype i = 0; i + 1 < sense.size(); ++i) {
        const QChar c = sense[i];
        if (c == u'(' || c == u'[')
            ++depth;
        else if ((c == u')' || c == u']') && depth > 0)
            --depth;
        else if (c == u'.' && depth == 0 && i > 0 && sense[i - 1].isLetter() && sense[i + 1].isSpace())
            return sense.left(i + 1);
    }
    return sense;
}

QStringList TranslationTerms(const Entry& entry, int limit)
{
    // Whole bracketed, parenthesised and angle-bracketed notes are removed; only their contents
    // go, not the text around them.
    static const QRegularExpression brackets(QStringLiteral("\\[[^\\]]*\\]|\\([^)]*\\)|<[^>]*>"));
    // Commas and semicolons part the items of a sense; so does an
    // exclamation before a capital ("(ünlem) Hoş geldiniz! Safa geldiniz!").
    // Only the sense's first sentence translates: after it come examples,
    // whose sentences ("I'm sorry, but I can't come. Özür dilerim,
    // gelemem.") are no translations of the headword.
    static const QRegularExpression separators(QStringLiteral("[,;]|!\\s+(?=\\p{Lu})"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    for (const SenseGroup& group : entry.groups) {
        for (const QString& text : group.senses) {
            QString sense = TranslationPart(text);
            sense.remove(brackets);
            sense.remove(u'{').remove(u'}');
            for (QString term : sense.split(separators)) {
                // What is left of a note cut short: "(çoğ.) teeth) diş".
                if (const qsizetype close = term.indexOf(u')'); close >= 0)
                    term = term.mid(close + 1);
                term = term.simplified();
                // A stray full stop before a term (".oynamak" in the
                // English–Turkish file) belongs to no word of it.
                while (term.startsWith(u'.'))
                    term = term.mid(1).trimmed();
                while (term.endsWith(u'.') || term.endsWith(u'!') || term.endsWith(u'?'))
                    term.chop(1);
                // Terms that start with a digit, still hold sentence punctuation or a quote, or
                // have more than four words are taken as no translation.
                if (term.isEmpty() || term.front().isDigit() || term.contains(u'.') || term.contains(u'!') ||
                    term.contains(u'?') || term.contains(u'"') || term.count(u' ') > 3)
                    continue;
                if (!out.contains(term))
                    out << term;
                // The limit is checked after each added term, so the walk ends as soon as it is
                // reached.
                if (out.size() >= limit)
                    return out;
            }
        }
    }
    return out;
}

}  // namespace wm::site
