/*
 * Serves two JSON actions on the user's word list: sending one word to a running AnkiConnect as a
 * note, and writing chosen words to a file for Anki's import. Both first compare the request's key
 * with the context's action key, then require that the list exists and opens, then settle the deck
 * through ChosenDeck, which may store a newly given deck as a setting. Each word becomes a note
 * through NoteOf, which asks the context's speaker for a sound and reports when none came. Every
 * answer is built by Answer, which adds "ok" and "message" to any extra fields and sets the HTTP
 * status.
 */
#include "site/learn/AnkiReply.h"

#include "site/learn/AnkiConnect.h"
#include "site/learn/AnkiImportFile.h"

#include <QDir>
#include <QJsonObject>

namespace wm::site {

namespace {

// Deck names longer than this are refused by ChosenDeck, and BadDeck quotes the same number in its
// message.
constexpr int kMaxDeckName = 100;
// Longer texts are not spoken (a note gets no sound rather than a long wait).
constexpr int kMaxSpokenWord = 100;

// `more` is taken by value, so callers can pass extra fields such as "duplicate" or "file"; "ok"
// and "message" are written last and replace any same-named keys.
PageReply Answer(bool ok, const QString& message, int status, QJsonObject more = {})
{
    more[QStringLiteral("ok")] = ok;
    more[QStringLiteral("message")] = message;
    return JsonReply(more, status);
}

// A word as messages show it: whole when short.
QString Shown(const QString& word)
{
    // For example, a 75-character word shows its first 60 characters and an ellipsis, while one of
    // 60 or fewer shows whole.
    return word.size() > 60 ? word.left(60) + QStringLiteral("…") : word;
}

// The deck asked for (kept as the user's choice), else the one kept; empty
// when the name given cannot be a deck's.
QString ChosenDeck(const AnkiContext& context, const Query& query)
{
    // This branch runs whenever a "deck" parameter is present, even an empty one, so a blank value
    // gives an empty result and a 400 rather than the kept deck. simplified() trims and collapses
    // inner whitespace, so "  My   deck " becomes "My deck".
    if (const auto asked = query.value(QStringLiteral("deck"))) {
        QString deck = asked->simplified();
        if (deck.isEmpty() || deck.size() > kMaxDeckName || deck.contains(u'"'))
            return {};
        // The setting is written before anything is sent, so a new deck stays chosen even when the
        // send or export later fails.
        if (deck != context.myWords->setting(kAnkiDeckSetting))
            context.myWords->setSetting(kAnkiDeckSetting, deck);
        return deck;
    }
    // With no "deck" parameter, the stored setting is used, or DefaultAnkiDeck when none is
    // stored.
    return context.myWords->setting(kAnkiDeckSetting, DefaultAnkiDeck());
}

// The word as a note, with its sound when speech works; `silent` says when not.
AnkiNote NoteOf(const AnkiContext& context, const MyWord& word, bool* silent)
{
    AnkiNote note;
    note.word = word.word;
    note.meaning = word.meaning;
    note.sentence = word.sentence;
    // The part of the pair before its first '-', for example "en" of "en-tr". An empty pair makes
    // the speaker use "en", while the sound file name gets the empty language.
    const QString language = word.pair.section(u'-', 0, 0);
    std::optional<QByteArray> wave;
    // Without a speaker, or for a word longer than kMaxSpokenWord, no sound is asked for. An empty
    // optional and an empty byte array both leave the note silent.
    if (context.speaker && word.word.size() <= kMaxSpokenWord)
        wave = context.speaker(word.word, language.isEmpty() ? QStringLiteral("en") : language);
    if (wave && !wave->isEmpty()) {
        note.audio = *wave;
        note.audioFile = AnkiSoundFileName(word.word, language);
    }
    *silent = note.audio.isEmpty();
    return note;
}

QString BadDeck()
{
    return QStringLiteral("Give the deck a name (at most %1 characters, no quotes).").arg(kMaxDeckName);
}

}  // namespace

QString DefaultAnkiDeck()
{
    return QStringLiteral("Wordmere");
}

// The precedence is: the run's address, then the stored setting, then the add-on's default. A null
// word list skips the setting.
QString AnkiAddress(const AnkiContext& context)
{
    if (!context.runAddress.isEmpty())
        return context.runAddress;
    const QString kept = context.myWords ? context.myWords->setting(kAnkiAddressSetting) : QString();
    return kept.isEmpty() ? AnkiConnect::DefaultAddress() : kept;
}

PageReply AnkiReply(const AnkiContext& context, const Query& query)
{
    // The key is checked before anything else, so a request without this page's key cannot change
    // the stored address or deck.
    if (query.text(QStringLiteral("key")) != context.actionKey)
        return Answer(false,
                      QStringLiteral("Nothing was sent to Anki: the request did not come from this page. Open My "
                                     "words again and repeat."),
                      403);
    if (!context.myWords)
        return Answer(false, QStringLiteral("Your words are not kept by this site."), 404);
    if (!context.myWords->open())
        return Answer(false, QStringLiteral("My words are not available just now, so nothing was sent to Anki."), 503);

    // "connect" is honoured only when the run fixes no address. An empty value skips the check and
    // is stored, which makes AnkiAddress fall back to the default. It is stored before the deck
    // and word are checked, so it persists even when those later fail.
    if (const auto connect = query.value(QStringLiteral("connect")); connect && context.runAddress.isEmpty()) {
        QString why;
        const QString address = connect->trimmed();
        if (!address.isEmpty() && !AnkiConnect::CheckAddress(address, &why))
            return Answer(false, why, 400);
        if (address != context.myWords->setting(kAnkiAddressSetting))
            context.myWords->setSetting(kAnkiAddressSetting, address);
    }
    const QString deck = ChosenDeck(context, query);
    if (deck.isEmpty())
        return Answer(false, BadDeck(), 400);

    const QString text = query.text(QStringLiteral("word")).trimmed();
    const QString pair = query.text(QStringLiteral("pair")).trimmed();
    std::optional<MyWord> word;
    // With both word and pair, that exact entry is looked up. With only the word, the first list
    // entry with exactly that text is taken, whatever its pair. Without a word nothing is found,
    // and the answer is 404.
    if (!text.isEmpty() && !pair.isEmpty()) {
        word = context.myWords->find(text, pair);
    } else if (!text.isEmpty()) {
        if (const auto words = context.myWords->list())
            for (const MyWord& w : *words)
                if (w.word == text) {
                    word = w;
                    break;
                }
    }
    if (!word)
        return Answer(false, QStringLiteral("\"%1\" is not in My words.").arg(Shown(text)), 404);

    bool silent = false;
    const AnkiNote note = NoteOf(context, *word, &silent);
    AnkiConnect anki(AnkiAddress(context));
    anki.setTimeout(context.timeout);
    // This blocks until Anki answers or context.timeout passes.
    const AnkiConnect::Answer sent = anki.send(note, deck);
    // Success gives 200, a word Anki already has gives 409 with "duplicate": true, and a bad
    // address gives 400. Every other failure falls through to 502 with the message from
    // AnkiConnect.
    switch (sent.failure) {
    case AnkiConnect::Failure::None:
        return Answer(true,
                      QStringLiteral("Sent to Anki: \"%1\" in the deck \"%2\"%3.")
                          .arg(Shown(word->word), deck,
                               silent ? QStringLiteral(" (without its sound: speech is not available)") : QString()),
                      200);
    case AnkiConnect::Failure::Duplicate:
        return Answer(false, sent.message, 409, QJsonObject{{QStringLiteral("duplicate"), true}});
    case AnkiConnect::Failure::BadAddress:
        return Answer(false, sent.message, 400);
    default:
        break;
    }
    return Answer(false, sent.message, 502);
}

// Follows the same checks as AnkiReply, but a "connect" parameter is not read here.
PageReply AnkiExportReply(const AnkiContext& context, const Query& query, const QString& folder)
{
    if (query.text(QStringLiteral("key")) != context.actionKey)
        return Answer(false,
                      QStringLiteral("Nothing was saved: the request did not come from this page. Open My words "
                                     "again and repeat."),
                      403);
    if (!context.myWords)
        return Answer(false, QStringLiteral("Your words are not kept by this site."), 404);
    if (!context.myWords->open())
        return Answer(false, QStringLiteral("My words are not available just now, so nothing was saved."), 503);
    const QString deck = ChosenDeck(context, query);
    if (deck.isEmpty())
        return Answer(false, BadDeck(), 400);
    const auto words = context.myWords->list();
    if (!words)
        return Answer(false, QStringLiteral("My words are not available just now, so nothing was saved."), 503);

    // For example, "3, 7,,9" gives {3, 7, 9}. An item that is not a number becomes 0 through
    // toLongLong. An empty set means every word.
    QSet<qint64> chosen;
    for (const QString& id : query.text(QStringLiteral("ids")).split(u',', Qt::SkipEmptyParts))
        chosen.insert(id.trimmed().toLongLong());
    std::vector<AnkiNote> notes;
    int silent = 0;
    // Oldest first, as they were met.
    for (auto w = words->rbegin(); w != words->rend(); ++w) {
        // Ids that match no word are skipped without notice. When none match, the note list stays
        // empty and the answer is 400.
        if (!chosen.isEmpty() && !chosen.contains(w->id))
            continue;
        bool quiet = false;
        notes.push_back(NoteOf(context, *w, &quiet));
        silent += quiet ? 1 : 0;
    }
    if (notes.empty())
        return Answer(false, QStringLiteral("There are no words to save."), 400);

    const QString path = QDir(folder).filePath(QStringLiteral("wordmere-anki.txt"));
    QString why;
    // mkpath also succeeds when the folder already exists. On failure, `why` is set, so the write
    // is skipped and the same 500 answer, with the intended path, is returned.
    if (!QDir().mkpath(folder))
        why = QStringLiteral("the folder %1 could not be made").arg(QDir::toNativeSeparators(folder));
    if (!why.isEmpty() || !WriteAnkiImportFile(path, notes, deck, &why))
        return Answer(false, QStringLiteral("The file for Anki was not saved: %1.").arg(why), 500,
                      QJsonObject{{QStringLiteral("file"), path}});
    // The count reads "1 word" for one note and, for example, "3 words" for three.
    QString message = QStringLiteral("%1 saved for Anki in %2. In Anki choose File, Import and that file; ")
                          .arg(notes.size() == 1 ? QStringLiteral("1 word") : QStringLiteral("%1 words").arg(notes.size()),
                               QDir::toNativeSeparators(path));
    // `silent` counts notes without a sound. With 5 notes of which 2 are silent, the message tells
    // the user to copy the sounds. Only when all 5 are silent does it say the words have none.
    if (silent < static_cast<int>(notes.size()))
        message += QStringLiteral("first copy the sounds from %1 into the collection.media folder of your Anki "
                                  "profile.")
                       .arg(QDir::toNativeSeparators(AnkiImportMediaFolder(path)));
    else
        message += QStringLiteral("the words have no sound, as speech is not available.");
    return Answer(true, message, 200, QJsonObject{{QStringLiteral("file"), path}});
}

}  // namespace wm::site
