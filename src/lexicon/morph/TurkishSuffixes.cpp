#include "lexicon/morph/TurkishSuffixes.h"

#include <array>

namespace wm::site::turkish {

namespace {

// How a suffix is written, in letters that stand for the choices harmony
// and the word before it make:
//   A  a or e          I  ı, i, u or ü       D  d or t     C  c or ç
//   Y  y after a vowel, else nothing         J  I after a consonant, else nothing
//   S  s after a vowel, else nothing         N  n after a vowel, else nothing
// Lower-case letters (and the space) are written as they stand.
struct Shape {
    const char* text;
    const char* afterPossessive3;  // after -(s)I and -ki: the n that joins them; nullptr: as text
    bool softensAfter;             // its final k softens before a vowel: gelecek -> geleceğim
    const char* label;
};

constexpr std::array<Shape, static_cast<std::size_t>(Suffix::Count)> kShapes{{
    {"mA", nullptr, false, "negative"},
    {"YAmA", nullptr, false, "cannot"},
    {"YAbil", nullptr, false, "can"},
    {"Iyor", nullptr, false, "present continuous"},
    {"DI", nullptr, false, "past"},
    {"mIş", nullptr, false, "reported past"},
    {"YAcAk", nullptr, true, "future"},
    {"", nullptr, false, "simple present"},  // the aorist: see AoristShape
    {"z", nullptr, false, "simple present"},
    {"m", nullptr, false, "simple present, I"},
    {"YIz", nullptr, false, "simple present, we"},
    {"mAlI", nullptr, false, "must"},
    {"YsA", nullptr, false, "if"},
    {"YAyIm", nullptr, false, "let me"},
    {"YAlIm", nullptr, false, "let us"},
    {"sIn", nullptr, false, "imperative, let him/her"},
    {"YIn", nullptr, false, "imperative, you (plural)"},
    {"YInIz", nullptr, false, "imperative, you (plural, polite)"},
    {"sInlAr", nullptr, false, "imperative, let them"},
    {"YIm", nullptr, false, "I"},
    {"sIn", nullptr, false, "you"},
    {"YIz", nullptr, false, "we"},
    {"sInIz", nullptr, false, "you (plural)"},
    {"lAr", nullptr, false, "they"},
    {"m", nullptr, false, "I"},
    {"n", nullptr, false, "you"},
    {"k", nullptr, false, "we"},
    {"nIz", nullptr, false, "you (plural)"},
    {"YDI", nullptr, false, "was"},
    {"YmIş", nullptr, false, "reportedly"},
    {"YsA", nullptr, false, "if"},
    {"DIr", nullptr, false, "is"},
    {"Yken", nullptr, false, "while"},
    {"mAk", nullptr, false, "infinitive"},
    {"mA", nullptr, false, "verbal noun"},
    {"YAn", nullptr, false, "participle: who/which"},
    {"DIk", nullptr, true, "participle: that"},
    {"YAcAk", nullptr, true, "participle: that will"},
    {"YIp", nullptr, false, "and then"},
    {"YArAk", nullptr, false, "by doing"},
    {"YIncA", nullptr, false, "when"},
    {"mAdAn", nullptr, false, "without doing"},
    {"lAr", "nlAr", false, "plural"},
    {"Jm", nullptr, false, "my"},
    {"Jn", nullptr, false, "your"},
    {"SI", nullptr, false, "his/her/its"},
    {"JmIz", nullptr, false, "our"},
    {"JnIz", nullptr, false, "your (plural)"},
    {"lArI", nullptr, false, "their"},
    {"YI", "nI", false, "accusative"},
    {"YA", "nA", false, "dative: to"},
    {"DA", "nDA", false, "locative: in/at"},
    {"DAn", "nDAn", false, "ablative: from"},
    {"NIn", "nIn", false, "genitive: of"},
    {"YlA", nullptr, false, "with"},
    {"ki", nullptr, false, "the one"},
    {"lI", nullptr, false, "-lı: with"},
    {"sIz", nullptr, false, "-sız: without"},
    {"lIk", nullptr, true, "-lık: -ness"},
    {"CI", nullptr, false, "-cı: who does/sells"},
    {" mI", nullptr, false, "question"},
}};

const Shape& ShapeOf(Suffix s)
{
    return kShapes[static_cast<std::size_t>(s)];
}

bool IsBack(QChar v)
{
    switch (v.unicode()) {
    case u'a': case u'ı': case u'o': case u'u': case u'â': case u'û':
        return true;
    default:
        return false;
    }
}

bool IsRounded(QChar v)
{
    switch (v.unicode()) {
    case u'o': case u'u': case u'ö': case u'ü': case u'û':
        return true;
    default:
        return false;
    }
}

// The last vowel of a text, or a null character.
QChar LastVowel(const QString& s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (IsTurkishVowel(s[i]))
            return s[i];
    return QChar();
}

// The last letter, past an apostrophe.
QChar LastLetter(const QString& s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (s[i] != u'\'' && s[i] != u' ')
            return s[i];
    return QChar();
}

bool EndsInVowel(const QString& s)
{
    const QChar c = LastLetter(s);
    return !c.isNull() && IsTurkishVowel(c);
}

bool Voiceless(QChar c)
{
    switch (c.unicode()) {
    case u'ç': case u'f': case u'h': case u'k': case u'p': case u's': case u'ş': case u't':
        return true;
    default:
        return false;
    }
}

QChar HarmonyA(QChar last)
{
    return !last.isNull() && IsBack(last) ? QChar(u'a') : QChar(u'e');
}

QChar HarmonyI(QChar last)
{
    if (last.isNull())
        return u'i';
    if (IsBack(last))
        return IsRounded(last) ? QChar(u'u') : QChar(u'ı');
    return IsRounded(last) ? QChar(u'ü') : QChar(u'i');
}

int Syllables(const QString& s)
{
    int n = 0;
    for (QChar c : s)
        n += IsTurkishVowel(c) ? 1 : 0;
    return n;
}

// p, ç, t, k become b, c, d, ğ (g after n); nothing else changes.
bool Soften(QString& s)
{
    if (s.isEmpty())
        return false;
    QChar& c = s.back();
    switch (c.unicode()) {
    case u'p': c = u'b'; return true;
    case u'ç': c = u'c'; return true;
    case u't': c = u'd'; return true;
    case u'k': c = s.size() > 1 && s[s.size() - 2] == u'n' ? u'g' : u'ğ'; return true;
    default: return false;
    }
}

// ağız -> ağz: the vowel of the last syllable, between two consonants.
bool DropLastVowel(QString& s)
{
    const qsizetype n = s.size();
    if (n < 3 || IsTurkishVowel(s[n - 1]) || !IsTurkishVowel(s[n - 2]) || IsTurkishVowel(s[n - 3]))
        return false;
    s.remove(n - 2, 1);
    return true;
}

bool Double(QString& s)
{
    if (s.isEmpty() || IsTurkishVowel(s.back()))
        return false;
    s.append(s.back());
    return true;
}

// The aorist after a verb: -r after a vowel, -Ir after the thirteen
// one-syllable verbs that take it, after -Abil and after longer verbs,
// -Ar after the other one-syllable verbs.
QString AoristShape(const Stem& stem, const QString& surface, Suffix previous)
{
    if (EndsInVowel(surface))
        return QStringLiteral("r");
    if (previous == Suffix::Ability)
        return QStringLiteral("Ir");
    if (previous == Suffix::Count)
        return stem.aoristIr ? QStringLiteral("Ir") : QStringLiteral("Ar");
    return QStringLiteral("Ir");
}

// Writes the rest of a shape after `s`.
QString Spell(QString s, const QString& shape)
{
    for (QChar c : shape) {
        switch (c.unicode()) {
        case u'A': s += HarmonyA(LastVowel(s)); break;
        case u'I': s += HarmonyI(LastVowel(s)); break;
        case u'D': s += Voiceless(LastLetter(s)) ? u't' : u'd'; break;
        case u'C': s += Voiceless(LastLetter(s)) ? QChar(u'ç') : QChar(u'c'); break;
        case u'Y': if (EndsInVowel(s)) s += u'y'; break;
        case u'J': if (!EndsInVowel(s)) s += HarmonyI(LastVowel(s)); break;
        case u'S': if (EndsInVowel(s)) s += u's'; break;
        case u'N': if (EndsInVowel(s)) s += u'n'; break;
        default: s += c; break;
        }
    }
    return s;
}

// The front vowel of a back one: a -> e, ı -> i, o -> ö, u -> ü.
QChar Fronted(QChar v)
{
    switch (v.unicode()) {
    case u'a': case u'â': return u'e';
    case u'ı': return u'i';
    case u'o': return u'ö';
    case u'u': case u'û': return u'ü';
    default: return v;
    }
}

// A shape after a word whose endings take front vowels though its own are back.
QString SpellFront(const QString& s, const QString& shape)
{
    QString fronted = s;
    for (qsizetype i = fronted.size() - 1; i >= 0; --i)
        if (IsTurkishVowel(fronted[i])) {
            fronted[i] = Fronted(fronted[i]);
            break;
        }
    return s + Spell(fronted, shape).mid(s.size());
}

// Whether a shape written after `s` starts with a vowel.
bool StartsWithVowel(const QString& s, const QString& shape)
{
    for (QChar c : shape) {
        switch (c.unicode()) {
        case u'A': case u'I': return true;
        case u'Y': case u'S': case u'N': if (EndsInVowel(s)) return false; break;
        case u'J': return !EndsInVowel(s);
        default: return IsTurkishVowel(c);
        }
    }
    return false;
}

bool IsCase(Suffix s)
{
    return s == Suffix::Accusative || s == Suffix::Dative || s == Suffix::Locative || s == Suffix::Ablative ||
           s == Suffix::Genitive || s == Suffix::Instrumental;
}

// The personal pronouns whose forms the rules do not give.
bool PronounForm(const Stem& stem, Suffix suffix, QString& out)
{
    const QString& r = stem.root;
    if (suffix == Suffix::Dative && (r == QLatin1String("ben") || r == QLatin1String("sen"))) {
        out = r.front() + QStringLiteral("ana");
        return true;
    }
    const bool genitiveIm = r == QLatin1String("ben") || r == QLatin1String("biz");
    if (suffix == Suffix::Genitive && genitiveIm) {
        out = r + QStringLiteral("im");
        return true;
    }
    if (suffix == Suffix::Instrumental) {
        QString genitive;
        if (genitiveIm)
            genitive = r + QStringLiteral("im");
        else if (stem.pronoun == 2)
            genitive = Spell(r, QStringLiteral("nIn"));
        else
            genitive = Spell(r, QStringLiteral("In"));
        out = Spell(genitive, QStringLiteral("lA"));
        return true;
    }
    return false;
}

}  // namespace

bool IsTurkishVowel(QChar c)
{
    switch (c.unicode()) {
    case u'a': case u'e': case u'ı': case u'i': case u'o': case u'ö': case u'u': case u'ü':
    case u'â': case u'î': case u'û':
        return true;
    default:
        return false;
    }
}

QString TurkishLower(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'I')
            out += u'ı';
        else if (c == u'İ')
            out += u'i';
        else if (c == u'’' || c == u'‘')
            out += u'\'';
        else
            out += c.toLower();
    }
    // "İ" as I and a combining dot, as some keyboards and converters write it.
    out.remove(QChar(0x0307));
    return out;
}

Stem VerbStem(const QString& infinitive)
{
    Stem stem;
    const QString lower = TurkishLower(infinitive);
    if (lower.size() < 4 || !(lower.endsWith(QLatin1String("mek")) || lower.endsWith(QLatin1String("mak"))))
        return stem;
    const QString root = lower.chopped(3);
    if (root.isEmpty() || LastVowel(root).isNull() || HarmonyA(LastVowel(root)) != lower[lower.size() - 2])
        return stem;
    bool consonant = false;
    for (QChar c : root) {
        if (!c.isLetter())
            return stem;
        consonant = consonant || !IsTurkishVowel(c);
    }
    // "emek" (labour) is no verb: every verb has a consonant before -mek.
    if (!consonant)
        return stem;
    stem.lemma = infinitive;
    stem.root = root;
    stem.verb = true;
    // git -> gidiyor, et -> ediyor, and the verbs made with etmek:
    // kaybet -> kaybediyor (two consonants before "et"; yönet, gözet keep their t).
    static const QStringList softening{QStringLiteral("git"), QStringLiteral("et"), QStringLiteral("tat"),
                                       QStringLiteral("güt")};
    const qsizetype n = root.size();
    stem.softens = softening.contains(root) || (n >= 4 && root.endsWith(QLatin1String("et")) &&
                                                 !IsTurkishVowel(root[n - 3]) && !IsTurkishVowel(root[n - 4]));
    static const QStringList aoristIr{QStringLiteral("al"),  QStringLiteral("bil"), QStringLiteral("bul"),
                                      QStringLiteral("dur"), QStringLiteral("gel"), QStringLiteral("gör"),
                                      QStringLiteral("kal"), QStringLiteral("ol"),  QStringLiteral("öl"),
                                      QStringLiteral("san"), QStringLiteral("var"), QStringLiteral("ver"),
                                      QStringLiteral("vur")};
    stem.aoristIr = Syllables(root) > 1 ? !(stem.softens && root.endsWith(QLatin1String("et"))) : aoristIr.contains(root);
    stem.narrowsBeforeY = root == QLatin1String("de") || root == QLatin1String("ye");
    return stem;
}

Stem NounStem(const QString& noun, bool proper)
{
    Stem stem;
    const QString lower = TurkishLower(noun);
    if (lower.isEmpty() || LastVowel(lower).isNull())
        return stem;
    for (QChar c : lower)
        if (!c.isLetter())
            return stem;
    stem.lemma = noun;
    stem.proper = proper;
    stem.root = proper ? lower + u'\'' : lower;
    if (proper)
        return stem;
    static const QStringList personal{QStringLiteral("ben"), QStringLiteral("sen"), QStringLiteral("biz"),
                                      QStringLiteral("siz")};
    static const QStringList demonstrative{QStringLiteral("o"), QStringLiteral("bu"), QStringLiteral("şu")};
    stem.pronoun = personal.contains(lower) ? 1 : demonstrative.contains(lower) ? 2 : 0;
    // Longer words soften their last p, ç, t or k (kitabı, ağacı, çocuğu), except most
    // that end in t, which came from Arabic (saati, hayatı); short words keep it (topu),
    // except these.
    static const QStringList shortSoftening{QStringLiteral("renk"), QStringLiteral("uç"), QStringLiteral("dip"),
                                            QStringLiteral("kap"),  QStringLiteral("dert"), QStringLiteral("yurt"),
                                            QStringLiteral("kurt"), QStringLiteral("ağaç"), QStringLiteral("taç"),
                                            QStringLiteral("denk"), QStringLiteral("çok"), QStringLiteral("genç")};
    static const QStringList softeningT{QStringLiteral("kanat"), QStringLiteral("yoğurt"), QStringLiteral("armut"),
                                        QStringLiteral("umut"),  QStringLiteral("kilit"),  QStringLiteral("damat")};
    const QChar last = lower.back();
    if (Syllables(lower) > 1)
        stem.softens = last == u't' ? softeningT.contains(lower)
                                    : (last == u'p' || last == u'ç' || last == u'k');
    else
        stem.softens = shortSoftening.contains(lower);
    static const QStringList dropping{
        QStringLiteral("ağız"),  QStringLiteral("burun"), QStringLiteral("oğul"),  QStringLiteral("isim"),
        QStringLiteral("akıl"),  QStringLiteral("şehir"), QStringLiteral("resim"), QStringLiteral("fikir"),
        QStringLiteral("karın"), QStringLiteral("boyun"), QStringLiteral("alın"),  QStringLiteral("gönül"),
        QStringLiteral("ömür"),  QStringLiteral("vakit"), QStringLiteral("sabır"), QStringLiteral("nehir"),
        QStringLiteral("beyin"), QStringLiteral("emir"),  QStringLiteral("hüküm"), QStringLiteral("kısım"),
        QStringLiteral("metin"), QStringLiteral("zihin"), QStringLiteral("şekil"), QStringLiteral("cisim"),
        QStringLiteral("nesil"), QStringLiteral("asıl"),  QStringLiteral("koyun"), QStringLiteral("göğüs"),
        QStringLiteral("bağır"), QStringLiteral("kahır"), QStringLiteral("sehir"), QStringLiteral("fiil")};
    stem.dropsVowel = dropping.contains(lower);
    static const QStringList doubling{QStringLiteral("hak"), QStringLiteral("his"), QStringLiteral("ret"),
                                      QStringLiteral("af"),  QStringLiteral("zan"), QStringLiteral("sır"),
                                      QStringLiteral("hat"), QStringLiteral("tıp"), QStringLiteral("zıt"),
                                      QStringLiteral("şık"), QStringLiteral("had"), QStringLiteral("hac")};
    stem.doubles = doubling.contains(lower);
    // Words from Arabic and French whose last syllable is back but takes front endings.
    static const QStringList front{
        QStringLiteral("saat"),   QStringLiteral("kalp"),   QStringLiteral("rol"),    QStringLiteral("alkol"),
        QStringLiteral("hal"),    QStringLiteral("dikkat"), QStringLiteral("hayal"),  QStringLiteral("kabul"),
        QStringLiteral("gol"),    QStringLiteral("sual"),   QStringLiteral("harf"),   QStringLiteral("hakikat"),
        QStringLiteral("kontrol"), QStringLiteral("futbol"), QStringLiteral("petrol"), QStringLiteral("hilal"),
        QStringLiteral("ihtimal"), QStringLiteral("istiklal"), QStringLiteral("idrak"), QStringLiteral("sembol"),
        QStringLiteral("protokol"), QStringLiteral("meşgul"), QStringLiteral("usul"),
        QStringLiteral("emsal"),  QStringLiteral("kemal"),  QStringLiteral("seyahat"), QStringLiteral("cemaat"),
        QStringLiteral("ahlak"),  QStringLiteral("vakit"),  QStringLiteral("hakikat"), QStringLiteral("hayvanat")};
    stem.frontEndings = front.contains(lower);
    if (lower == QLatin1String("ret") || lower == QLatin1String("zıt") || lower == QLatin1String("tıp")) {
        stem.softens = true;  // reddi, zıddı, tıbbı
    }
    return stem;
}

std::vector<Written> Realize(const Stem& stem, const QString& surface, Suffix previous, bool afterPossessive3,
                             Suffix suffix, bool lenient)
{
    std::vector<Written> out;
    if (suffix >= Suffix::Count)
        return out;
    const Shape& shape = ShapeOf(suffix);
    const bool afterStem = previous == Suffix::Count;
    if (afterStem && stem.pronoun && !stem.verb) {
        QString special;
        if (PronounForm(stem, suffix, special)) {
            out.push_back(Written{special, 0});
            return out;
        }
    }
    const bool nBuffer =
        afterPossessive3 || (afterStem && stem.pronoun == 2 && (IsCase(suffix) || suffix == Suffix::Plural));
    // After -(s)I and -ki the cases join with n (evini, evdekini); the plural only after o, bu, şu (onlar).
    const bool joinN = nBuffer && shape.afterPossessive3 && (suffix != Suffix::Plural || stem.pronoun == 2);
    QString text = QString::fromUtf8(joinN ? shape.afterPossessive3 : shape.text);
    if (suffix == Suffix::Aorist)
        text = AoristShape(stem, surface, previous);
    if (text.isEmpty())
        return out;

    QString base = surface;
    // de -> diyecek, ye -> yiyen.
    if (afterStem && stem.narrowsBeforeY && text.front() == u'Y' && EndsInVowel(base))
        base.back() = u'i';
    // -Iyor takes the place of a vowel before it: oyna -> oynuyor, de -> diyor, gelme -> gelmiyor.
    if (suffix == Suffix::Progressive && EndsInVowel(base)) {
        const QChar dropped = base.back();
        base.chop(1);
        const QChar before = LastVowel(base);
        out.push_back(Written{base + HarmonyI(before.isNull() ? dropped : before) + QStringLiteral("yor"), 0});
        return out;
    }
    const bool front = afterStem && stem.frontEndings;
    const auto spell = [front](const QString& b, const QString& shape) {
        return front ? SpellFront(b, shape) : Spell(b, shape);
    };
    // Loan words the rules do not know: front endings after a back vowel (saatler).
    const auto addFront = [&]() {
        if (!lenient || !afterStem || stem.verb || stem.proper || front || !IsBack(LastVowel(base)))
            return;
        const QString s = SpellFront(base, text);
        for (const Written& w : out)
            if (w.surface == s)
                return;
        out.push_back(Written{s, 1});
    };
    if (!StartsWithVowel(base, text)) {
        out.push_back(Written{spell(base, text), 0});
        addFront();
        return out;
    }
    // Before a vowel: the stem's own changes, or the softening of -lIk, -DIk, -(y)AcAk.
    QString grammar = base;
    const bool stemChanges = afterStem && !stem.proper;
    bool softened = false, dropped = false;
    if (stemChanges) {
        if (stem.dropsVowel)
            dropped = DropLastVowel(grammar);
        if (stem.doubles)
            Double(grammar);
        if (stem.softens)
            softened = Soften(grammar);
    } else if (!afterStem && ShapeOf(previous).softensAfter) {
        softened = Soften(grammar);
    }
    out.push_back(Written{spell(grammar, text), 0});
    if (!lenient || !stemChanges)
        return out;
    addFront();
    auto add = [&out, &text, &spell](const QString& b) {
        const QString s = spell(b, text);
        for (const Written& w : out)
            if (w.surface == s)
                return;
        out.push_back(Written{s, 1});
    };
    if (softened) {
        add(base);
    } else {
        QString s = base;
        if (Soften(s))
            add(s);
    }
    // A vowel dropped as in ağız -> ağzı: only a high vowel in the last of two syllables.
    if (!stem.verb && !dropped && Syllables(base) == 2) {
        QString s = base;
        const QChar last = LastVowel(base);
        if ((last == u'ı' || last == u'i' || last == u'u' || last == u'ü') && DropLastVowel(s))
            add(s);
    }
    return out;
}

QString SuffixLabel(Suffix suffix)
{
    if (suffix >= Suffix::Count)
        return {};
    return QString::fromUtf8(ShapeOf(suffix).label);
}

}  // namespace wm::site::turkish
