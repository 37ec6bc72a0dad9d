/*
 * Looks up the small words of English and Turkish, with a few set phrases, in two fixed tables:
 * English to Turkish and Turkish to English. FunctionWordGloss turns both tables into hashes on
 * its first call and chooses one by the language pair. Any other pair, or a word the chosen table
 * lacks, gives nothing. An empty gloss, as for "the" or "do", is an answer in its own right and
 * differs from no entry. IsEndingGloss tells the ending glosses, written as "(-…)", apart from
 * glosses made of words.
 */
#include "site/gloss/FunctionWords.h"

#include <QHash>

namespace wm::site {

namespace {

// One row of a table: the word or phrase in lower case with single spaces, and its gloss. Both are
// UTF-8 literals, since Make reads them with fromUtf8.
struct Pair {
    const char* word;
    const char* gloss;
};

// English to Turkish. Verbs that Turkish says with an ending give the ending.
constexpr Pair kEnglishTurkish[] = {
    // Pronouns.
    {"i", "ben"}, {"me", "beni"}, {"my", "benim"}, {"mine", "benimki"}, {"myself", "kendim"},
    {"you", "sen"}, {"your", "senin"}, {"yours", "seninki"}, {"yourself", "kendin"},
    {"he", "o"}, {"him", "onu"}, {"his", "onun"}, {"himself", "kendisi"},
    {"she", "o"}, {"her", "onun"}, {"hers", "onunki"}, {"herself", "kendisi"},
    {"it", "o"}, {"its", "onun"}, {"itself", "kendisi"},
    {"we", "biz"}, {"us", "bizi"}, {"our", "bizim"}, {"ours", "bizimki"},
    {"they", "onlar"}, {"them", "onları"}, {"their", "onların"}, {"theirs", "onlarınki"},
    {"this", "bu"}, {"these", "bunlar"}, {"that", "şu"}, {"those", "şunlar"},
    {"who", "kim"}, {"whom", "kimi"}, {"whose", "kimin"}, {"what", "ne"}, {"which", "hangi"},
    {"where", "nerede"}, {"when", "ne zaman"}, {"why", "neden"}, {"how", "nasıl"},
    {"something", "bir şey"}, {"nothing", "hiçbir şey"}, {"everything", "her şey"},
    {"someone", "biri"}, {"somebody", "biri"}, {"everyone", "herkes"}, {"everybody", "herkes"},
    {"nobody", "kimse"}, {"anyone", "kimse"},
    // Articles and determiners.
    {"a", "bir"}, {"an", "bir"}, {"the", ""}, {"some", "biraz"}, {"any", "hiç"}, {"every", "her"},
    {"each", "her"}, {"all", "bütün"}, {"no", "hayır"}, {"not", "değil"}, {"very", "çok"},
    {"many", "çok"}, {"much", "çok"}, {"more", "daha"}, {"most", "en"}, {"too", "de"}, {"also", "de"},
    // Auxiliaries: said with endings in Turkish.
    {"am", "(-im)"}, {"is", "(-dir)"}, {"are", "(-dir)"}, {"was", "(-di)"}, {"were", "(-di)"},
    {"be", "olmak"}, {"been", "olmuş"}, {"being", "olarak"},
    {"do", ""}, {"does", ""}, {"did", "(-di)"}, {"will", "(-ecek)"}, {"shall", "(-ecek)"},
    {"would", "(-erdi)"}, {"can", "(-ebil)"}, {"could", "(-ebilirdi)"}, {"may", "(-ebil)"},
    {"might", "(-ebilir)"}, {"must", "(-meli)"}, {"should", "(-meli)"},
    {"don't", "(-me)"}, {"doesn't", "(-me)"}, {"didn't", "(-medi)"}, {"won't", "(-meyecek)"},
    {"can't", "(-emez)"}, {"cannot", "(-emez)"}, {"isn't", "değil"}, {"aren't", "değil"},
    {"i'm", "ben (-im)"}, {"it's", "o (-dir)"}, {"you're", "sen (-sin)"},
    // Prepositions: Turkish case endings and postpositions.
    {"of", "(-in)"}, {"to", "(-e)"}, {"in", "(-de)"}, {"at", "(-de)"}, {"on", "(-de)"},
    {"from", "(-den)"}, {"into", "(-e)"}, {"with", "ile"}, {"without", "(-siz)"}, {"for", "için"},
    {"by", "tarafından"}, {"about", "hakkında"}, {"than", "(-den)"},
    {"before", "önce"}, {"after", "sonra"}, {"until", "kadar"}, {"under", "altında"}, {"over", "üstünde"},
    // Conjunctions and particles.
    {"and", "ve"}, {"or", "veya"}, {"but", "ama"}, {"because", "çünkü"}, {"if", "eğer"}, {"so", "bu yüzden"},
    {"yes", "evet"}, {"please", "lütfen"}, {"thanks", "teşekkürler"}, {"here", "burada"}, {"there", "orada"},
    {"now", "şimdi"}, {"today", "bugün"}, {"yesterday", "dün"}, {"tomorrow", "yarın"},
    // Phrases.
    {"would like", "istemek"}, {"thank you", "teşekkür ederim"}, {"there is", "var"}, {"there are", "var"},
    {"a lot", "çok"}, {"very much", "çok"}, {"a lot of", "çok"}, {"good morning", "günaydın"}, {"good night", "iyi geceler"},
    {"how much", "ne kadar"}, {"how many", "kaç"},
};

// Turkish to English.
constexpr Pair kTurkishEnglish[] = {
    // Pronouns and their cases.
    {"ben", "I"}, {"beni", "me"}, {"bana", "to me"}, {"benim", "my"}, {"bende", "on me"}, {"benden", "from me"},
    {"sen", "you"}, {"seni", "you"}, {"sana", "to you"}, {"senin", "your"},
    {"o", "he/she/it"}, {"onu", "him/her/it"}, {"ona", "to him/her/it"}, {"onun", "his/her/its"},
    {"biz", "we"}, {"bizi", "us"}, {"bize", "to us"}, {"bizim", "our"},
    {"siz", "you"}, {"sizi", "you"}, {"size", "to you"}, {"sizin", "your"},
    {"onlar", "they"}, {"onları", "them"}, {"onlara", "to them"}, {"onların", "their"},
    {"bu", "this"}, {"bunu", "this"}, {"buna", "to this"}, {"bunun", "of this"}, {"bunlar", "these"},
    {"şu", "that"}, {"şunu", "that"}, {"şunlar", "those"},
    {"kim", "who"}, {"ne", "what"}, {"hangi", "which"}, {"nerede", "where"}, {"nereye", "where to"},
    {"neden", "why"}, {"niçin", "why"}, {"niye", "why"}, {"nasıl", "how"}, {"ne zaman", "when"},
    {"kaç", "how many"}, {"ne kadar", "how much"},
    {"burada", "here"}, {"orada", "there"}, {"şurada", "over there"}, {"kendi", "own"},
    {"herkes", "everyone"}, {"her şey", "everything"}, {"hiçbir şey", "nothing"}, {"bir şey", "something"},
    // Numbers and determiners.
    {"bir", "a"}, {"her", "every"}, {"bütün", "all"}, {"hiç", "never"}, {"biraz", "a little"},
    {"çok", "very"}, {"daha", "more"}, {"en", "most"}, {"az", "little"},
    // Postpositions and particles.
    {"ile", "with"}, {"için", "for"}, {"gibi", "like"}, {"kadar", "as far as"}, {"göre", "according to"},
    {"sonra", "after"}, {"önce", "before"}, {"beri", "since"}, {"doğru", "towards"},
    {"altında", "under"}, {"üstünde", "on"}, {"üzerinde", "on"}, {"içinde", "in"}, {"yanında", "beside"},
    {"önünde", "in front of"}, {"arkasında", "behind"}, {"arasında", "between"},
    {"de", "too"}, {"da", "too"}, {"ki", "that"}, {"mi", "(?)"}, {"mı", "(?)"}, {"mu", "(?)"}, {"mü", "(?)"},
    {"değil", "not"}, {"var", "there is"}, {"yok", "there is not"},
    // Conjunctions and answers.
    {"ve", "and"}, {"veya", "or"}, {"ya da", "or"}, {"yahut", "or"}, {"ama", "but"}, {"fakat", "but"},
    {"ancak", "but"}, {"çünkü", "because"}, {"eğer", "if"}, {"hem", "both"}, {"ya", "either"},
    {"evet", "yes"}, {"hayır", "no"}, {"lütfen", "please"}, {"teşekkürler", "thanks"},
    {"teşekkür ederim", "thank you"}, {"sağ ol", "thanks"}, {"merhaba", "hello"}, {"günaydın", "good morning"},
    {"şimdi", "now"}, {"bugün", "today"}, {"dün", "yesterday"}, {"yarın", "tomorrow"}, {"hâlâ", "still"},
    {"henüz", "yet"}, {"artık", "any more"}, {"zaten", "already"}, {"belki", "perhaps"}, {"sadece", "only"},
};

using Table = QHash<QString, QString>;

// Copies the rows into a hash in order. QHash::insert replaces an existing value, so if a word
// appeared twice, the later row's gloss would win. Empty glosses are stored as empty strings, not
// left out.
Table Make(const Pair* begin, const Pair* end)
{
    Table t;
    for (const Pair* p = begin; p != end; ++p)
        t.insert(QString::fromUtf8(p->word), QString::fromUtf8(p->gloss));
    return t;
}

}  // namespace

// Keys are matched exactly. The caller must pass lower case with single spaces: "I" only finds
// "ben" as "i", and "thank  you" with two spaces finds nothing.
std::optional<QString> FunctionWordGloss(const QString& words, const QString& from, const QString& to)
{
    // Made once, read only afterwards: safe from any thread.
    static const Table englishTurkish = Make(std::begin(kEnglishTurkish), std::end(kEnglishTurkish));
    // Both tables are built on the first call, whatever pair that call asks for. Later calls only
    // read them.
    static const Table turkishEnglish = Make(std::begin(kTurkishEnglish), std::end(kTurkishEnglish));
    // The codes are compared exactly, so "ENG", "en" or a pair such as "eng" to "eng" leaves the
    // table null.
    const Table* table = nullptr;
    if (from == QLatin1String("eng") && to == QLatin1String("tur"))
        table = &englishTurkish;
    else if (from == QLatin1String("tur") && to == QLatin1String("eng"))
        table = &turkishEnglish;
    if (!table)
        return std::nullopt;
    // constFind only reads the table; it never adds an empty entry for a word that is missing.
    const auto it = table->constFind(words);
    if (it == table->constEnd())
        return std::nullopt;
    // The gloss may be empty: "the" gives an engaged optional holding "", which callers treat as a
    // word to leave out rather than an unknown one.
    return *it;
}

bool IsEndingGloss(const QString& gloss)
{
    // Both ends are checked. "(-in)" and "(-ebilirdi)" are endings. "ben (-im)" is not, because it
    // does not start with "(-". "(?)" is not either, because its second character is "?".
    return gloss.startsWith(QLatin1String("(-")) && gloss.endsWith(u')');
}

}  // namespace wm::site
