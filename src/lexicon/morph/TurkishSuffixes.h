#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace wm::site::turkish {

// The endings a learner meets, each one morpheme in the order they are
// written after a stem. Their spelling is fixed by the word they follow
// (vowel harmony, buffer letters, softening), which Realize works out.
enum class Suffix : std::uint8_t {
    // Verbs: negation and ability, before the tense.
    Negative,         // -mA       gelme-
    NegativeAbility,  // -(y)AmA   gideme-
    Ability,          // -(y)Abil  gidebil-
    // Tense and mood.
    Progressive,  // -Iyor   geliyor, oynuyor
    Past,         // -DI     geldi
    Reported,     // -mIş    gelmiş
    Future,       // -(y)AcAk gelecek
    Aorist,       // -Ir / -Ar / -r  gelir, gider, okur
    NegAorist,    // -z after -mA: gelmez
    NegAorist1sg, // -m after -mA: gelmem
    NegAorist1pl, // -(y)Iz after -mA: gelmeyiz
    Necessity,    // -mAlI   gelmeli
    Conditional,  // -(y)sA  gelse
    Optative1sg,  // -(y)AyIm geleyim
    Optative1pl,  // -(y)AlIm gelelim
    Imperative3sg,   // -sIn    gelsin
    Imperative2pl,   // -(y)In  gelin
    Imperative2plF,  // -(y)InIz geliniz
    Imperative3pl,   // -sInlAr gelsinler
    // Person endings: after -Iyor, -mIş, -(y)AcAk, the aorist, -mAlI and nouns ...
    Person1sg,  // -(y)Im
    Person2sg,  // -sIn
    Person1pl,  // -(y)Iz
    Person2pl,  // -sInIz
    Person3pl,  // -lAr
    // ... and after -DI and -(y)sA.
    Short1sg,  // -m
    Short2sg,  // -n
    Short1pl,  // -k
    Short2pl,  // -nIz
    // The copula.
    CopulaPast,      // -(y)DI   geliyordu, evdeydi
    CopulaReported,  // -(y)mIş  geliyormuş
    CopulaCondition, // -(y)sA   geliyorsa
    CopulaDir,       // -DIr     gelmiştir, evdedir
    CopulaWhile,     // -(y)ken  giderken
    // Verbs used as nouns and adverbs.
    Infinitive,      // -mAk     gelmekte
    VerbalNoun,      // -mA      gelmesi
    ParticipleAn,    // -(y)An   gelen
    ParticipleDik,   // -DIk     geldiğim
    ParticipleFuture,// -(y)AcAk geleceğim (yer)
    ConverbIp,       // -(y)Ip   gelip
    ConverbArak,     // -(y)ArAk gelerek
    ConverbInca,     // -(y)IncA gelince
    ConverbMadan,    // -mAdAn   gelmeden
    // Nouns.
    Plural,    // -lAr
    Poss1sg,   // -(I)m
    Poss2sg,   // -(I)n
    Poss3sg,   // -(s)I
    Poss1pl,   // -(I)mIz
    Poss2pl,   // -(I)nIz
    Poss3pl,   // -lArI
    Accusative,  // -(y)I
    Dative,      // -(y)A
    Locative,    // -DA
    Ablative,    // -DAn
    Genitive,    // -(n)In
    Instrumental,// -(y)lA
    Ki,          // -ki     evdeki
    // Derivations a dictionary does not list.
    WithLi,   // -lI     evli
    WithoutSiz, // -sIz  evsiz
    Lik,      // -lIk    güzellik
    Ci,       // -CI     kitapçı
    // The question particle, written apart: "geliyor musun".
    Question,  // mI
    Count
};

// The Turkish lower case of a text: I to ı, İ to i, ’ to '.
QString TurkishLower(const QString& text);
bool IsTurkishVowel(QChar c);

// What a stem is, as far as its endings care.
struct Stem {
    QString lemma;    // the dictionary's form: "gitmek", "kitap", "İstanbul"
    QString root;     // what the endings follow: "git", "kitap", "istanbul'"
    bool verb = false;
    bool proper = false;       // written with an apostrophe before its endings
    bool softens = false;      // git -> gid-, kitap -> kitab-
    bool aoristIr = false;     // gelir, not geler
    bool narrowsBeforeY = false;  // de -> di-, ye -> yi-
    bool dropsVowel = false;   // ağız -> ağzı
    bool doubles = false;      // hak -> hakkı
    bool frontEndings = false; // saat -> saatler, rol -> rolü
    int pronoun = 0;           // 1: ben/sen/biz/siz, 2: o/bu/şu
};

// The stem of a dictionary word: a verb in -mek/-mak, or anything else as a
// noun; nothing (an empty root) for what cannot be either.
Stem VerbStem(const QString& infinitive);
Stem NounStem(const QString& noun, bool proper = false);

// One way of writing `suffix` after `surface` (all lower case), given what
// came before it (`previous`: Count right after the stem).
struct Written {
    QString surface;
    int penalty = 0;  // 0: as the grammar has it; 1: a spelling some words take
};
// The spelling the grammar gives, first; with `lenient`, also the other
// spellings some words take (a softening or a dropped vowel the stem's
// rule did not expect, as loan words do). Empty when the suffix cannot
// follow.
std::vector<Written> Realize(const Stem& stem, const QString& surface, Suffix previous, bool afterPossessive3,
                             Suffix suffix, bool lenient);

// What a suffix adds to the meaning, for a page: "past", "plural", "I".
QString SuffixLabel(Suffix suffix);

}  // namespace wm::site::turkish
