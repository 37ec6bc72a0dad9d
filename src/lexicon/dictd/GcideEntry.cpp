/*
 * Parses GCIDE articles. The lines are joined, HeaderEnd finds the end of the header, and the
 * header yields the headword, the pronunciation, the grammar and, from a leading bracket of
 * inflections, a "Forms:" note. The body lines are then sorted into numbered senses, lettered
 * sub-senses and notes, while quotations, synonym paragraphs and source tags are dropped.
 * GcideLetters replaces the bracketed letter codes in each piece that is kept. Related words are
 * collected last, from the braces of the notes and then of the senses.
 */
#include "lexicon/dictd/GcideEntry.h"

#include <QHash>
#include <QRegularExpression>

namespace wm::site {

namespace {

// Lines of a source tag alone ("[1913 Webster]", "[PJC]") and such tags
// inside a line.
const QRegularExpression& SourceTag()
{
    static const QRegularExpression tag(
        QStringLiteral("\\[(?:[^\\]]*Webster[^\\]]*|PJC|[^\\]]*WordNet[^\\]]*|[^\\]]*Suppl\\.?|Century Dict\\.|"
                       "Chambers[^\\]]*|RH|MW\\d*|NRCD|F\\.?W\\.?|Bouvier|Latham|Johnson|Wright|Mason)\\]"));
    return tag;
}

// Where the header ("Go \Go\, v. i. [imp. {Went} ...]") ends: the first line
// end outside brackets.
qsizetype HeaderEnd(const QString& text)
{
    // The forms and etymology in brackets may span line feeds, so only a line feed at depth 0 ends
    // the header; a stray ']' cannot make the depth negative.
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'[')
            ++depth;
        else if (c == u']' && depth > 0)
            --depth;
        else if (c == u'\n' && depth == 0)
            return i;
    }
    return text.size();
}

void Append(QString& to, const QString& text)
{
    to = to.isEmpty() ? text : to + u' ' + text;
}

}  // namespace

QString GcideLetters(const QString& text)
{
    static const QHash<QString, QString> codes{
        {"=a", "ā"},   {"=e", "ē"},   {"=i", "ī"},    {"=o", "ō"},    {"=u", "ū"},    {"=y", "ȳ"},  {"=oo", "o͞o"},
        {"=ae", "ǣ"},  {"a^", "ă"},   {"e^", "ĕ"},    {"i^", "ĭ"},    {"o^", "ŏ"},    {"u^", "ŭ"},  {"y^", "y̆"},
        {"oo^", "o͝o"}, {"^a", "â"},   {"^e", "ê"},    {"^i", "î"},    {"^o", "ô"},    {"^u", "û"},  {"\"a", "ä"},
        {"\"e", "ë"},  {"\"i", "ï"},  {"\"o", "ö"},   {"\"u", "ü"},   {"'a", "á"},    {"'e", "é"},  {"'i", "í"},
        {"'o", "ó"},   {"'", "ˈ"},    {"`a", "à"},    {"`e", "è"},    {"~n", "ñ"},    {"~e", "ẽ"},  {".a", "ȧ"},
        {".u", "u̇"},   {".n", "ṅ"},   {".h", "ḥ"},    {".r", "ṛ"},    {"-e", "e"},    {"-i", "i"},  {"-o", "o"},
        {"-u", "u"},   {"th", "th"},  {"eth", "ð"},   {"ng", "ŋ"},    {"ae", "æ"},    {"oe", "œ"},  {"deg", "°"},
        {"sect", "§"}, {"root", "√"}, {"alpha", "α"}, {"beta", "β"},  {"sigma", "σ"}, {"rho", "ρ"}, {"xi", "ξ"},
        {"min", "′"},  {"sec", "″"},  {"flat", "♭"},  {"sharp", "♯"}, {"hand", "☞"},  {"cced", "ç"}};
    // Codes are one to six characters with no space or bracket; a match missing from the table
    // stays as written, and the text between matches is copied unchanged, so "f[=e]t" gives "fēt".
    static const QRegularExpression code(QStringLiteral("\\[([^\\[\\]\\s]{1,6})\\]"));
    QString out;
    qsizetype at = 0;
    for (auto it = code.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const auto found = codes.constFind(m.captured(1));
        if (found == codes.constEnd())
            continue;
        out += text.mid(at, m.capturedStart() - at) + *found;
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

Entry ParseGcide(const QStringList& lines)
{
    Entry entry;
    const QString text = lines.join(u'\n');
    const qsizetype end = HeaderEnd(text);
    // The header may run over several lines: joined, it is one.
    const QString header = GcideLetters(text.left(end).simplified());
    // "Go \Go\, v. i. [imp. {Went}]" gives headword "Go" and rest ", v. i. [imp. {Went}]"; the
    // spelling between the backslashes is not kept. A header without backslashes falls back to its
    // first word as the headword.
    static const QRegularExpression head(QStringLiteral("^([^\\\\]*?)\\s*\\\\([^\\\\]*)\\\\\\s*(.*)$"));
    QString rest;
    if (const auto m = head.match(header); m.hasMatch()) {
        entry.headword = m.captured(1).trimmed();
        rest = m.captured(3);
    } else {
        entry.headword = header.section(u' ', 0, 0);
        rest = header.section(u' ', 1);
    }
    entry.headword = GcideLetters(entry.headword);
    // "(pron), pos. [forms; etymology]"
    static const QRegularExpression pron(QStringLiteral("^\\(([^()]*(?:\\([^()]*\\)[^()]*)*)\\)"));
    if (const auto p = pron.match(rest); p.hasMatch()) {
        // "*" parts syllables, '"' and "'" follow a stressed one.
        entry.pronunciation = GcideLetters(p.captured(1)).remove(u'*').replace(u'"', u'ˈ').simplified();
        rest = rest.mid(p.capturedEnd());
    }
    const qsizetype bracket = rest.indexOf(u'[');
    // The grammar is the rest before its first '['; leading commas and semicolons left after the
    // backslashes are dropped.
    QString grammar = (bracket < 0 ? rest : rest.left(bracket)).trimmed();
    while (grammar.startsWith(u',') || grammar.startsWith(u';'))
        grammar = grammar.mid(1).trimmed();
    // A single full stop is dropped only from a grammar longer than 12 characters with no other
    // full stop, so short abbreviations such as "n." keep theirs.
    if (grammar.endsWith(u'.') && grammar.count(u'.') == 1 && grammar.size() > 12)
        grammar.chop(1);
    entry.grammar = GcideLetters(grammar.left(60)).remove(u'{').remove(u'}');
    // The forms ("imp. {Went}; p. p. {Gone}") name other words a learner looks up.
    if (bracket >= 0) {
        static const QRegularExpression forms(
            QStringLiteral("^\\[((?:imp\\.|p\\. ?p\\.|pl\\.|p\\. ?pr\\.|superl\\.|compar\\.|pres\\.)[^\\[\\]]*)\\]"));
        // Only a bracket that opens with an inflection abbreviation gives a note; an etymology
        // bracket gives none.
        if (const auto f = forms.match(rest.mid(bracket)); f.hasMatch())
            entry.notes << QStringLiteral("Forms: ") + GcideLetters(f.captured(1)).simplified();
    }

    static const QRegularExpression numbered(QStringLiteral("^\\s{0,8}(\\d+)\\.\\s+(.*)$"));
    static const QRegularExpression lettered(QStringLiteral("^\\s{0,8}\\(([a-z])\\)\\s+(.*)$"));
    static const QRegularExpression author(QStringLiteral("^\\s*--\\s*[A-Z]"));
    // All senses go into one unlabelled group, which is removed again if no sense is left.
    entry.groups.push_back(SenseGroup{});
    QStringList& senses = entry.groups.back().senses;
    QString* note = nullptr;
    bool inSense = false;
    const QStringList body = text.mid(end).split(u'\n');
    for (QString line : body) {
        // A source tag ends a paragraph; what follows it on its line is none
        // of the article's.
        if (const auto tag = SourceTag().match(line); tag.hasMatch() && line.left(tag.capturedStart()).trimmed().isEmpty())
            line.clear();
        line.remove(SourceTag());
        if (line.trimmed().isEmpty()) {
            note = nullptr;
            continue;
        }
        const qsizetype indent = line.size() - QString(line).remove(QRegularExpression(QStringLiteral("^\\s+"))).size();
        const QString plain = line.trimmed();
        // While a note is open, each following line that is not an author line is added to it,
        // until a blank line.
        if (note && !author.match(line).hasMatch()) {
            Append(*note, GcideLetters(plain));
            continue;
        }
        // Quotations stand further in, their authors after "--".
        if (indent >= 9 || author.match(line).hasMatch())
            continue;
        if (plain.startsWith(QLatin1String("Note:"))) {
            entry.notes << GcideLetters(plain.mid(5).trimmed());
            note = &entry.notes.last();
            continue;
        }
        // A synonym paragraph closes both the note and the sense, so the next ordinary line starts
        // a new sense.
        if (plain.startsWith(QLatin1String("Syn:")) || plain.startsWith(QLatin1String("Syn."))) {
            note = nullptr;
            inSense = false;
            continue;
        }
        if (const auto n = numbered.match(line); n.hasMatch()) {
            senses << GcideLetters(n.captured(2).trimmed());
            inSense = true;
            continue;
        }
        // A lettered line outside a sense is treated as plain text below and starts a new sense,
        // "(a)" included.
        if (const auto l = lettered.match(line); l.hasMatch() && inSense) {
            Append(senses.last(), u'(' + l.captured(1) + QStringLiteral(") ") + GcideLetters(l.captured(2).trimmed()));
            continue;
        }
        // Text before any numbered sense, such as an unnumbered definition, starts a sense of its
        // own.
        if (!inSense) {
            senses << QString();
            inSense = true;
        }
        Append(senses.last(), GcideLetters(plain));
    }
    // Empty senses are removed here.
    senses.removeAll(QString());
    if (senses.isEmpty())
        entry.groups.clear();
    // Braces name related words; those of the forms first.
    static const QRegularExpression braces(QStringLiteral("\\{([^{}]+)\\}"));
    // Notes come first, so the words of the forms lead the related list, which stops at 20 words.
    QStringList sources = entry.notes;
    for (const SenseGroup& group : entry.groups)
        sources << group.senses;
    for (const QString& s : sources)
        for (auto it = braces.globalMatch(s); it.hasNext();) {
            const QString word = it.next().captured(1).simplified();
            if (!word.isEmpty() && !entry.related.contains(word) && word != entry.headword && entry.related.size() < 20)
                entry.related << word;
        }
    return entry;
}

}  // namespace wm::site
