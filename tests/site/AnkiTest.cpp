// Sending words to Anki through AnkiConnect (against a stand-in that speaks
// its protocol), every way that can fail, and the file for Anki's import.
#include "FakeAnki.h"

#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"
#include "site/learn/AnkiConnect.h"
#include "site/learn/AnkiImportFile.h"
#include "site/learn/AnkiNote.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::site;
using wmtest::FakeAnki;
using Failure = AnkiConnect::Failure;

namespace {

// Builds a note whose sound name comes from AnkiSoundFileName with the language "en". Its audio
// bytes end with the word's UTF-8, so each word's sound differs and a test can compare what Anki
// stored byte for byte.
AnkiNote Note(const QString& word, const QString& meaning, const QString& sentence = {})
{
    AnkiNote note;
    note.word = word;
    note.meaning = meaning;
    note.sentence = sentence;
    note.audioFile = AnkiSoundFileName(word, QStringLiteral("en"));
    note.audio = QByteArray("RIFF....WAVEfmt ") + word.toUtf8();
    return note;
}

// Holds quotes, apostrophes, angle brackets, an ampersand, a tab and a newline. The expected forms
// below show each change: " becomes &quot;, ' becomes &#39;, the tab a space and the newline <br>.
const QString kMarkupSentence =
    QStringLiteral("He wrote \"<script>alert('x')</script>\" & <b>left</b>,\tthen\nanother line");

// A first send into an empty Anki must do the whole setup in one fixed order. It checks the
// version, lists the note types, creates the missing "Wordmere" type and the deck, checks that the
// note can be added, stores the sound and adds the note: seven actions.
TEST(AnkiConnectTest, SendsANoteWithItsSoundMakingTheNoteTypeAndDeckOnce)
{
    FakeAnki anki;
    AnkiConnect client(anki.address());
    const AnkiNote peace = Note(QStringLiteral("peace"), QStringLiteral("barış"), QStringLiteral("They made peace."));
    const AnkiConnect::Answer sent = client.send(peace, QStringLiteral("English::Wordmere"));
    ASSERT_TRUE(sent.ok()) << qPrintable(sent.message);
    EXPECT_EQ(anki.actions(), (QStringList{"version", "modelNames", "createModel", "createDeck", "canAddNotes",
                                           "storeMediaFile", "addNote"}));

    ASSERT_EQ(anki.noteTypes(), QStringList{"Wordmere"});
    const QJsonObject type = anki.noteType(QStringLiteral("Wordmere"));
    EXPECT_EQ(type.value("inOrderFields").toVariant().toStringList(), (QStringList{"Word", "Meaning", "Sentence", "Audio"}));
    // The default of true makes a missing isCloze key fail the check as well.
    EXPECT_FALSE(type.value("isCloze").toBool(true));
    const QJsonObject card = type.value("cardTemplates").toArray().first().toObject();
    EXPECT_TRUE(card.value("Front").toString().contains("{{Word}}"));
    EXPECT_TRUE(card.value("Back").toString().contains("{{Meaning}}"));
    EXPECT_TRUE(card.value("Back").toString().contains("{{Audio}}"));
    EXPECT_TRUE(anki.decks().contains("English::Wordmere"));

    ASSERT_EQ(anki.notes().size(), 1u);
    const FakeAnki::Note note = anki.notes().front();
    EXPECT_EQ(note.deck, "English::Wordmere");
    EXPECT_EQ(note.noteType, "Wordmere");
    EXPECT_EQ(note.fields.value("Word").toString(), "peace");
    EXPECT_EQ(note.fields.value("Meaning").toString(), "barış");
    EXPECT_EQ(note.fields.value("Sentence").toString(), "They made peace.");
    // The Audio field holds Anki's [sound:name] reference, and the media store holds the note's
    // exact bytes under that same name.
    EXPECT_EQ(note.fields.value("Audio").toString(), "[sound:" + peace.audioFile + "]");
    EXPECT_EQ(anki.media().value(peace.audioFile), peace.audio);

    // The note type is there now: the next note only adds.
    ASSERT_TRUE(client.send(Note(QStringLiteral("war"), QStringLiteral("savaş")), QStringLiteral("English::Wordmere")).ok());
    // mid(7) skips the seven actions of the first send. The second send still lists note types but
    // no longer creates one, while createDeck is sent again.
    EXPECT_EQ(anki.actions().mid(7),
              (QStringList{"version", "modelNames", "createDeck", "canAddNotes", "storeMediaFile", "addNote"}));
    EXPECT_EQ(anki.notes().size(), 2u);
}

TEST(AnkiConnectTest, AWordInAnkiAlreadyIsADuplicateAndNothingIsStored)
{
    FakeAnki anki;
    AnkiConnect client(anki.address());
    ASSERT_TRUE(client.send(Note(QStringLiteral("peace"), QStringLiteral("barış")), QStringLiteral("Default")).ok());
    // Counts the first send's actions, so that mid(before) sees only what the second send did.
    const int before = static_cast<int>(anki.actions().size());
    const AnkiConnect::Answer again =
        client.send(Note(QStringLiteral("peace"), QStringLiteral("huzur")), QStringLiteral("Default"));
    // Same word, different meaning: the canAddNotes check finds it, so the client stops before it
    // stores the sound or adds a note.
    EXPECT_EQ(again.failure, Failure::Duplicate);
    EXPECT_TRUE(again.message.contains("\"peace\" is in Anki already")) << qPrintable(again.message);
    EXPECT_EQ(anki.notes().size(), 1u);
    EXPECT_FALSE(anki.actions().mid(before).contains("storeMediaFile"));
    EXPECT_FALSE(anki.actions().mid(before).contains("addNote"));
}

TEST(AnkiConnectTest, AnAddOnThatSaysDuplicateOnlyWhenAddingIsADuplicateToo)
{
    FakeAnki anki;
    // Here canAddNotes lets the note through and only addNote fails with the duplicate text. The
    // client must still report Duplicate from that message rather than Refused.
    anki.refuse(QStringLiteral("addNote"), QStringLiteral("cannot create note because it is a duplicate"));
    AnkiConnect client(anki.address());
    EXPECT_EQ(client.send(Note(QStringLiteral("peace"), QStringLiteral("barış")), QStringLiteral("Default")).failure,
              Failure::Duplicate);
}

TEST(AnkiConnectTest, ChunkedAnswersAreRead)
{
    FakeAnki anki;
    // In this mode the answer's body arrives in chunks; the client has to put it back together for
    // the send to succeed.
    anki.setMode(FakeAnki::Mode::Chunked);
    AnkiConnect client(anki.address());
    const AnkiConnect::Answer sent =
        client.send(Note(QStringLiteral("peace"), QStringLiteral("barış")), QStringLiteral("Default"));
    EXPECT_TRUE(sent.ok()) << qPrintable(sent.message);
    EXPECT_EQ(anki.notes().size(), 1u);
}

// One row of the table below. name becomes the test's suffix, mode sets how FakeAnki answers,
// failure is the expected kind, and says is a phrase the message must contain.
struct FailureCase {
    const char* name;
    FakeAnki::Mode mode;
    Failure failure;
    const char* says;
};

class AnkiConnectFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(AnkiConnectFailureTest, SaysWhatWentWrongInPlainWords)
{
    const FailureCase& c = GetParam();
    FakeAnki anki;
    anki.setMode(c.mode);
    AnkiConnect client(anki.address());
    // The silent one must not keep the test long.
    client.setTimeout(std::chrono::milliseconds(300));
    const AnkiConnect::Answer answer =
        client.send(Note(QStringLiteral("peace"), QStringLiteral("barış")), QStringLiteral("Default"));
    EXPECT_EQ(answer.failure, c.failure) << qPrintable(answer.message);
    EXPECT_TRUE(answer.message.contains(QString::fromUtf8(c.says))) << qPrintable(answer.message);
    // Whatever went wrong, no note may have reached Anki.
    EXPECT_TRUE(anki.notes().empty());
}

// The lambda turns each case's name into the test name, e.g.
// Answers/AnkiConnectFailureTest.SaysWhatWentWrongInPlainWords/silent. Every mode that answers
// wrongly gives NotAnkiConnect; only Silent, which never answers, gives TimedOut.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnkiConnectFailureTest,
    testing::Values(FailureCase{"junk", FakeAnki::Mode::Junk, Failure::NotAnkiConnect, "it is not AnkiConnect"},
                    FailureCase{"webpage", FakeAnki::Mode::WebPage, Failure::NotAnkiConnect,
                                "no other program uses that port"},
                    FailureCase{"nothttp", FakeAnki::Mode::NotHttp, Failure::NotAnkiConnect, "it is not AnkiConnect"},
                    FailureCase{"redirect", FakeAnki::Mode::Redirect, Failure::NotAnkiConnect, "redirect"},
                    FailureCase{"endless", FakeAnki::Mode::Endless, Failure::NotAnkiConnect, "longer answer"},
                    FailureCase{"silent", FakeAnki::Mode::Silent, Failure::TimedOut, "did not answer"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(AnkiConnectTest, ARefusedNoteGivesAnkisReason)
{
    FakeAnki anki;
    anki.refuse(QStringLiteral("addNote"), QStringLiteral("collection is not available"));
    AnkiConnect client(anki.address());
    const AnkiConnect::Answer answer =
        client.send(Note(QStringLiteral("peace"), QStringLiteral("barış")), QStringLiteral("Default"));
    EXPECT_EQ(answer.failure, Failure::Refused);
    // Anki's own error text is passed through word for word after the fixed prefix "Anki refused
    // the note: ".
    EXPECT_EQ(answer.message, "Anki refused the note: collection is not available");
}

TEST(AnkiConnectTest, ARefusedSoundStopsTheNote)
{
    FakeAnki anki;
    // The sound is stored before the note is added, so a refused sound means addNote is never
    // reached and the notes stay empty.
    anki.refuse(QStringLiteral("storeMediaFile"), QStringLiteral("media folder is read-only"));
    AnkiConnect client(anki.address());
    const AnkiConnect::Answer answer =
        client.send(Note(QStringLiteral("peace"), QStringLiteral("barış")), QStringLiteral("Default"));
    EXPECT_EQ(answer.failure, Failure::Refused);
    EXPECT_TRUE(answer.message.contains("media folder is read-only")) << qPrintable(answer.message);
    EXPECT_TRUE(anki.notes().empty());
}

TEST(AnkiConnectTest, AnOldAddOnIsNamed)
{
    FakeAnki anki;
    // checkVersion can be called on its own without sending anything; version 5 is TooOld, and the
    // message names the number.
    anki.setVersion(5);
    AnkiConnect client(anki.address());
    const AnkiConnect::Answer answer = client.checkVersion();
    EXPECT_EQ(answer.failure, Failure::TooOld);
    EXPECT_TRUE(answer.message.contains("version 5")) << qPrintable(answer.message);
}

TEST(AnkiConnectTest, NothingListeningMeansAnkiIsNotRunning)
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Closing the server leaves a port with nothing on
    // it, so connecting there is refused and reported as NotRunning.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    AnkiConnect client(QStringLiteral("http://127.0.0.1:%1").arg(port));
    const AnkiConnect::Answer answer = client.checkVersion();
    EXPECT_EQ(answer.failure, Failure::NotRunning);
    EXPECT_TRUE(answer.message.startsWith("Anki is not running")) << qPrintable(answer.message);
}

TEST(AnkiConnectTest, OnlyLocalHttpAddressesAreUsed)
{
    // Loopback as an IPv4 address, as a name or as IPv6 is accepted. The host may be any case, a
    // trailing slash is allowed and surrounding spaces are trimmed.
    for (const char* good : {"http://127.0.0.1:8765", "http://localhost:8765", "http://[::1]:8765", "http://LOCALHOST:9000/",
                             " http://127.0.0.1:8765 "})
        EXPECT_TRUE(AnkiConnect::CheckAddress(QString::fromLatin1(good))) << good;
    for (const char* bad :
         {"https://127.0.0.1:8765", "http://example.org:8765", "http://192.168.1.20:8765",
          "http://127.0.0.1.example.org:8765", "http://user:pw@127.0.0.1:8765", "file:///tmp/x", "ftp://127.0.0.1:8765",
          "127.0.0.1:8765", "http://127.0.0.1:8765/?a=b", "", "http://0.0.0.0:8765"}) {
        QString why;
        // why receives the reason, and every rejection must mention "on this computer".
        EXPECT_FALSE(AnkiConnect::CheckAddress(QString::fromLatin1(bad), &why)) << bad;
        EXPECT_TRUE(why.contains("on this computer")) << bad;
        // And the client never connects there.
        AnkiConnect client(QString::fromLatin1(bad));
        // A client built on a rejected address fails with BadAddress from checkVersion itself, so
        // it never opens a connection.
        EXPECT_EQ(client.checkVersion().failure, Failure::BadAddress) << bad;
    }
}

TEST(AnkiConnectTest, MarkupAndAVeryLongWordReachAnkiEscaped)
{
    FakeAnki anki;
    AnkiConnect client(anki.address());
    // 10003 characters that begin with markup; the whole word must reach Anki, escaped and not
    // shortened.
    const QString longWord = QStringLiteral("<i>") + QString(10000, u'w');
    const AnkiConnect::Answer sent =
        client.send(Note(longWord, QStringLiteral("a <meaning> & more"), kMarkupSentence), QStringLiteral("Default"));
    ASSERT_TRUE(sent.ok()) << qPrintable(sent.message);
    ASSERT_EQ(anki.notes().size(), 1u);
    const QJsonObject fields = anki.notes().front().fields;
    EXPECT_EQ(fields.value("Word").toString(), QStringLiteral("&lt;i&gt;") + QString(10000, u'w'));
    EXPECT_EQ(fields.value("Meaning").toString(), "a &lt;meaning&gt; &amp; more");
    EXPECT_EQ(fields.value("Sentence").toString(),
              "He wrote &quot;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&quot; &amp; &lt;b&gt;left&lt;/b&gt;, "
              "then<br>another line");
    // The duplicate's message stays short whatever the word.
    const AnkiConnect::Answer again = client.send(Note(longWord, QStringLiteral("x")), QStringLiteral("Default"));
    EXPECT_EQ(again.failure, Failure::Duplicate);
    // The word is 10003 characters, so keeping the message under 300 means it cannot quote the
    // word in full.
    EXPECT_LT(again.message.size(), 300);
}

TEST(AnkiNoteTest, SoundFileNamesAreSafeAndStable)
{
    const QString name = AnkiSoundFileName(QStringLiteral("../../etc/passwd\n"), QStringLiteral("e/n"));
    // The name is "wordmere-", lowercase letters, '-', 24 lowercase hex digits and ".wav". So the
    // slashes and newline in the word or the language never show up in it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^wordmere-[a-z]+-[0-9a-f]{24}\\.wav$")).match(name).hasMatch())
        << qPrintable(name);
    // The same word and language always give the same name, while the same word in another
    // language gives a different one.
    EXPECT_EQ(name, AnkiSoundFileName(QStringLiteral("../../etc/passwd\n"), QStringLiteral("e/n")));
    EXPECT_NE(AnkiSoundFileName(QStringLiteral("kim"), QStringLiteral("en")),
              AnkiSoundFileName(QStringLiteral("kim"), QStringLiteral("tr")));
}

// The rows of an import file as Anki's reader takes them: tab-separated,
// a field in quotes may hold anything with its quotes doubled.
std::vector<QStringList> ReadRows(const QString& text, QStringList* header)
{
    // Fills rows from text, and header with the leading '#' lines.
    std::vector<QStringList> rows;
    qsizetype at = 0;
    while (at < text.size()) {
        // A '#' line counts as header only while no row has been read yet; after the first row, a
        // '#' is just the start of a field.
        if (text[at] == u'#' && rows.empty()) {
            const qsizetype end = text.indexOf(u'\n', at);
            *header << text.mid(at, end - at);
            at = end + 1;
            continue;
        }
        QStringList row;
        QString field;
        // quoted is true between an opening quote and its closing quote, and resets for each new
        // row.
        bool quoted = false;
        for (; at < text.size(); ++at) {
            const QChar c = text[at];
            if (quoted) {
                // Inside quotes a doubled "" gives one quote and ++at skips the second one. A lone
                // quote ends the quoting, and tabs and newlines are kept as text. So "x""y" reads
                // as x"y.
                if (c == u'"' && at + 1 < text.size() && text[at + 1] == u'"')
                    field += u'"', ++at;
                else if (c == u'"')
                    quoted = false;
                else
                    field += c;
            } else if (c == u'"' && field.isEmpty()) {
                // A quote opens quoting only at the start of a field; anywhere else it is an
                // ordinary character.
                quoted = true;
            } else if (c == u'\t') {
                row << field;
                field.clear();
            } else if (c == u'\n') {
                // break skips the for loop's own increment, so this step moves past the newline to
                // the start of the next row.
                ++at;
                break;
            } else {
                field += c;
            }
        }
        // The last field is added even when empty, so "a\tb\t\n" gives the three fields a, b and
        // "". Text that ends without a newline still yields its last row.
        row << field;
        rows.push_back(row);
    }
    return rows;
}

TEST(AnkiImportFileTest, ReadsBackAsTheNotesWithTheirSoundsBeside)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The notes cover a plain word, a word starting with '#' with quotes in its meaning and the
    // markup sentence, a 10000-character word, and, below, one with no sound at all.
    std::vector<AnkiNote> notes{Note(QStringLiteral("peace"), QStringLiteral("barış"), QStringLiteral("They made peace.")),
                                Note(QStringLiteral("#hash"), QStringLiteral("\"quoted\" meaning"), kMarkupSentence),
                                Note(QString(10000, u'x'), QStringLiteral("long"))};
    AnkiNote silent = Note(QStringLiteral("quiet"), QStringLiteral("sessiz"));
    silent.audio.clear();
    silent.audioFile.clear();
    notes.push_back(silent);

    const QString path = folder.filePath(QStringLiteral("words.txt"));
    QString error;
    // The deck name holds a newline on purpose.
    ASSERT_TRUE(WriteAnkiImportFile(path, notes, QStringLiteral("English\n::Wordmere"), &error)) << qPrintable(error);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());

    QStringList header;
    const std::vector<QStringList> rows = ReadRows(text, &header);
    // The deck's newline comes back as a space, so each header line stays one line, and the column
    // names are joined by tabs.
    EXPECT_EQ(header, (QStringList{"#separator:tab", "#html:true", "#notetype:Wordmere", "#deck:English ::Wordmere",
                                   "#columns:Word\tMeaning\tSentence\tAudio"}));
    ASSERT_EQ(rows.size(), notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Each row must equal AnkiFieldList of its note, except that a leading '#' in the word is
        // written as &#35;. So "#hash" reads back as "&#35;hash" and is never taken for a header
        // line.
        QStringList expected = AnkiFieldList(notes[i]);
        expected[0].replace(QRegularExpression(QStringLiteral("^#")), QStringLiteral("&#35;"));
        EXPECT_EQ(rows[i], expected) << i;
    }
    // No row starts as a comment would, and every field is HTML without markup of the user's.
    for (const QString& line : text.split(u'\n').mid(header.size()))
        EXPECT_FALSE(line.startsWith(u'#'));
    EXPECT_EQ(rows[1][2], "He wrote &quot;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&quot; &amp; "
                          "&lt;b&gt;left&lt;/b&gt;, then<br>another line");
    // The note with no sound leaves its Audio column empty.
    EXPECT_EQ(rows[3][3], "");

    const QDir media(AnkiImportMediaFolder(path));
    // The media folder sits beside the file and is named after the file's base name: words.txt
    // gives words-media.
    EXPECT_EQ(media.path(), folder.filePath(QStringLiteral("words-media")));
    // Only three sounds are written, since the fourth note has none.
    EXPECT_EQ(media.entryList(QDir::Files).size(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        QFile sound(media.filePath(notes[i].audioFile));
        ASSERT_TRUE(sound.open(QIODevice::ReadOnly)) << qPrintable(notes[i].audioFile);
        EXPECT_EQ(sound.readAll(), notes[i].audio);
    }
}

TEST(AnkiImportFileTest, AFolderThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A file where the sounds' folder should be.
    QFile blocker(folder.filePath(QStringLiteral("blocked-media")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString blockedPath = folder.filePath(QStringLiteral("blocked.txt"));
    QString error;
    EXPECT_FALSE(
        WriteAnkiImportFile(blockedPath, {Note(QStringLiteral("a"), QStringLiteral("b"))}, QStringLiteral("D"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The failure comes with a reason, and no half-written import file is left behind.
    EXPECT_FALSE(QFile::exists(blockedPath));
}

// "Send to Anki" and the export as the My words page asks for them.
class AnkiPageTest : public testing::Test {
protected:
    // Each test gets its own MyWords in a temporary folder. It holds one word, "peace" in the pair
    // en-tr, with the markup sentence, and the router is pointed at FakeAnki.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        myWords = std::make_shared<MyWords>(MyWords::PathIn(folder.path()));
        ASSERT_TRUE(myWords->open()) << qPrintable(myWords->problem());
        router.setMyWords(myWords);
        // The speaker records each request as "language:text" and returns "RIFF-wave-of-" plus the
        // text. Tests can then check which sound was asked for and what was stored.
        router.setSpeaker([this](const QString& text, const QString& language) -> std::optional<QByteArray> {
            spoken << language + u':' + text;
            return QByteArray("RIFF-wave-of-") + text.toUtf8();
        });
        router.setAnkiConnect(anki.address());
        ASSERT_EQ(myWords->record(QStringLiteral("peace"), QStringLiteral("en-tr"), QStringLiteral("peace"),
                                  QStringLiteral("barış")),
                  MyWords::Recorded::Yes);
        const auto peace = myWords->find(QStringLiteral("peace"), QStringLiteral("en-tr"));
        ASSERT_TRUE(peace);
        ASSERT_TRUE(myWords->setSentence(peace->id, kMarkupSentence));
    }

    // The JSON answer of a request, with its status.
    QJsonObject get(const QString& target, int status, SiteRouter::Caller caller = SiteRouter::Caller::Own)
    {
        // Calls the router as the page's own caller unless told otherwise. The body is printed
        // when the status differs and parsed as a JSON object, which is empty if the body is not
        // JSON.
        const PageReply page = router.serveHttpTarget(target, caller);
        EXPECT_EQ(page.status, status) << qPrintable(target) << " " << page.body.constData();
        return QJsonDocument::fromJson(page.body).object();
    }
    // The action key, percent-encoded so it can go into a query string.
    QString key() const { return QString::fromLatin1(QUrl::toPercentEncoding(router.actionKey())); }

    QTemporaryDir folder;
    FakeAnki anki;
    std::shared_ptr<MyWords> myWords;
    // The router is built on a DictionaryLibrary given an empty list.
    SiteRouter router{std::make_shared<DictionaryLibrary>(QStringList{})};
    QStringList spoken;
};

TEST_F(AnkiPageTest, OnlyThePagesOwnRequestsSendAnything)
{
    // Three ways of failing the check: no key, a wrong key and an empty key. Each gets 403 and a
    // message; the default of true makes a missing ok field fail.
    for (const QString& target : {QStringLiteral("/en/dictionary/anki.aspx?word=peace"),
                                  QStringLiteral("/en/dictionary/anki.aspx?word=peace&key=0123"),
                                  QStringLiteral("/en/dictionary/ankiexport.aspx?key=")}) {
        const QJsonObject answer = get(target, 403);
        EXPECT_FALSE(answer.value("ok").toBool(true)) << qPrintable(target);
        EXPECT_TRUE(answer.value("message").toString().contains("did not come from this page")) << qPrintable(target);
    }
    // Another web site's page, even with the key, is refused before the page is asked.
    const PageReply foreign =
        router.serveHttpTarget("/en/dictionary/anki.aspx?word=peace&key=" + key(), SiteRouter::Caller::Foreign);
    // Even the right key does not help a Foreign caller. Nothing reaches FakeAnki, and the export
    // file is not written.
    EXPECT_EQ(foreign.status, 403);
    EXPECT_TRUE(anki.actions().isEmpty());
    EXPECT_TRUE(anki.notes().empty());
    EXPECT_FALSE(QFile::exists(folder.filePath("anki/wordmere-anki.txt")));
}

TEST_F(AnkiPageTest, SendsTheWordWithItsSentenceAndSoundToTheDeckTheUserNamed)
{
    const QJsonObject sent =
        get("/en/dictionary/anki.aspx?key=" + key() + "&word=peace&pair=en-tr&deck=English%3A%3AMy%20deck", 200);
    EXPECT_TRUE(sent.value("ok").toBool()) << qPrintable(sent.value("message").toString());
    EXPECT_EQ(sent.value("message").toString(), "Sent to Anki: \"peace\" in the deck \"English::My deck\".");
    ASSERT_EQ(anki.notes().size(), 1u);
    const FakeAnki::Note note = anki.notes().front();
    EXPECT_EQ(note.deck, "English::My deck");
    EXPECT_EQ(note.fields.value("Meaning").toString(), "barış");
    EXPECT_EQ(note.fields.value("Sentence").toString(), AnkiFieldHtml(kMarkupSentence));
    EXPECT_FALSE(note.fields.value("Sentence").toString().contains("<script"));
    const QString sound = AnkiSoundFileName(QStringLiteral("peace"), QStringLiteral("en"));
    EXPECT_EQ(note.fields.value("Audio").toString(), "[sound:" + sound + "]");
    EXPECT_EQ(anki.media().value(sound), QByteArray("RIFF-wave-of-peace"));
    // The speaker is asked exactly once, in the language "en", the first part of the pair en-tr.
    EXPECT_EQ(spoken, QStringList{"en:peace"});
    // The deck is kept for the next time.
    EXPECT_EQ(myWords->setting(kAnkiDeckSetting), "English::My deck");

    // Sending the same word again gives 409 with duplicate set, and no second note.
    const QJsonObject again = get("/en/dictionary/anki.aspx?key=" + key() + "&word=peace", 409);
    EXPECT_FALSE(again.value("ok").toBool(true));
    EXPECT_TRUE(again.value("duplicate").toBool());
    EXPECT_TRUE(again.value("message").toString().contains("in Anki already"));
    EXPECT_EQ(anki.notes().size(), 1u);
}

TEST_F(AnkiPageTest, EachProblemIsSaidOnThePage)
{
    // A word that is not in the list, however long.
    const QJsonObject missing =
        get("/en/dictionary/anki.aspx?key=" + key() + "&word=" + QString(10000, u'x') + "&pair=en-tr", 404);
    EXPECT_TRUE(missing.value("message").toString().endsWith("is not in My words."))
        << qPrintable(missing.value("message").toString());
    EXPECT_LT(missing.value("message").toString().size(), 200);
    // A deck name that cannot be one.
    EXPECT_TRUE(get("/en/dictionary/anki.aspx?key=" + key() + "&word=peace&deck=%20", 400)
                    .value("message")
                    .toString()
                    .startsWith("Give the deck a name"));
    // Anki that refuses.
    anki.refuse(QStringLiteral("addNote"), QStringLiteral("collection is not available"));
    // Anki's refusal comes back as 502 with its reason, in the same words as from AnkiConnect
    // itself.
    EXPECT_EQ(get("/en/dictionary/anki.aspx?key=" + key() + "&word=peace", 502).value("message").toString(),
              "Anki refused the note: collection is not available");
    // Anki not running.
    QTcpServer probe;
    // A port closed right after it was taken, as above, so nothing is listening on it.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    router.setAnkiConnect(QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_TRUE(get("/en/dictionary/anki.aspx?key=" + key() + "&word=peace", 502)
                    .value("message")
                    .toString()
                    .startsWith("Anki is not running"));
    EXPECT_TRUE(anki.notes().empty());
}

TEST_F(AnkiPageTest, TheAddressIsKeptWithTheWordsAndOnlyALocalOneIsTaken)
{
    // With no address set, the connect parameter supplies one; example.org is refused with 400 and
    // nothing is saved.
    router.setAnkiConnect({});
    const QJsonObject refused =
        get("/en/dictionary/anki.aspx?key=" + key() + "&word=peace&connect=http%3A%2F%2Fexample.org%3A8765", 400);
    EXPECT_TRUE(refused.value("message").toString().contains("on this computer"));
    EXPECT_TRUE(myWords->setting(kAnkiAddressSetting).isEmpty());

    // The fake's own address, percent-encoded, is accepted, kept as kAnkiAddressSetting and used
    // for this send.
    const QJsonObject sent = get("/en/dictionary/anki.aspx?key=" + key() +
                                     "&word=peace&connect=" + QString::fromLatin1(QUrl::toPercentEncoding(anki.address())),
                                 200);
    EXPECT_TRUE(sent.value("ok").toBool()) << qPrintable(sent.value("message").toString());
    EXPECT_EQ(myWords->setting(kAnkiAddressSetting), anki.address());
    EXPECT_EQ(anki.notes().size(), 1u);
}

TEST_F(AnkiPageTest, TheExportIsAFileForAnkisImportBesideTheWords)
{
    ASSERT_EQ(
        myWords->record(QStringLiteral("savaş"), QStringLiteral("tr-en"), QStringLiteral("savaş"), QStringLiteral("war")),
        MyWords::Recorded::Yes);
    // Both words are exported, in recording order, to anki/wordmere-anki.txt beside the words,
    // with their sounds in anki/wordmere-anki-media.
    const QJsonObject saved = get("/en/dictionary/ankiexport.aspx?key=" + key() + "&deck=Turkish", 200);
    EXPECT_TRUE(saved.value("ok").toBool()) << qPrintable(saved.value("message").toString());
    const QString path = folder.filePath("anki/wordmere-anki.txt");
    EXPECT_EQ(saved.value("file").toString(), path);
    EXPECT_TRUE(saved.value("message").toString().contains("File, Import"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList header;
    const std::vector<QStringList> rows = ReadRows(QString::fromUtf8(file.readAll()), &header);
    EXPECT_TRUE(header.contains("#deck:Turkish"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{"peace", "barış", AnkiFieldHtml(kMarkupSentence)}));
    EXPECT_EQ(rows[1].mid(0, 2), (QStringList{"savaş", "war"}));
    // savaş is in tr-en, so its sound is made and named in "tr", and its bytes come from the
    // speaker.
    const QString turkishSound = AnkiSoundFileName(QStringLiteral("savaş"), QStringLiteral("tr"));
    EXPECT_EQ(rows[1][3], "[sound:" + turkishSound + "]");
    QFile sound(folder.filePath("anki/wordmere-anki-media/" + turkishSound));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    EXPECT_EQ(sound.readAll(), QByteArray("RIFF-wave-of-savaş"));

    // Only the chosen words.
    const auto war = myWords->find(QStringLiteral("savaş"), QStringLiteral("tr-en"));
    ASSERT_TRUE(war);
    ASSERT_TRUE(
        get("/en/dictionary/ankiexport.aspx?key=" + key() + "&ids=" + QString::number(war->id), 200).value("ok").toBool());
    // The file is still open from the first read, so open fails and seek(0) lets the assert pass.
    // Closing and opening again then reads the new contents.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) || file.seek(0));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    header.clear();
    EXPECT_EQ(ReadRows(QString::fromUtf8(file.readAll()), &header).size(), 1u);
}

}  // namespace
