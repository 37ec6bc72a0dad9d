// The user's own dictionaries on the result page: found through the
// morphology like dictd ones, a section for each of a pair's dictionaries,
// their articles shown in the safe markup; and wordmere-site answering from
// a StarDict dictionary dropped into the user's data folder.
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/morph/Morphology.h"
#include "site/DictionariesPage.h"
#include "site/DictionaryPages.h"

#include "StarDictFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

StarDictFixture TurkishEnglish()
{
    StarDictFixture f;
    f.bookname = QStringLiteral("Türkçe-İngilizce");
    f.sameTypeSequence = "h";
    f.articles = {{"ev", "house, home"},
                  {"kitap", "book <a href=\"bword://defter\">see defter</a><script>alert(1)</script>"
                            "<img src=x onerror=alert(1)>"}};
    return f;
}

// Builds a popupdic.aspx query the way the result page receives it and returns the decoded page
// body. Only the word is percent-encoded; dic is appended as given. The default LookupTools carry
// no morphology, so the lookup runs without morphology.
QString ResultHtml(DictionaryLibrary& library, const QString& dic, const QString& word, const LookupTools& tools = {})
{
    const PageReply reply =
        ResultPage(library,
                   Query(QUrl(QStringLiteral("wordmere://home/en/dictionary/popupdic.aspx?dic=") + dic +
                              QStringLiteral("&word=") + QString::fromUtf8(QUrl::toPercentEncoding(word)))),
                   tools);
    return QString::fromUtf8(reply.body);
}

}  // namespace

// "kitaplar" is not a headword in the fixture, so the lookup can succeed only by reducing it to
// "kitap" through the morphology. The test expects the base form in found.base and the article
// text in found.html.
TEST(OwnDictionaries, InflectedWordFindsItsBaseFormThroughTheMorphology)
{
    QTemporaryDir dir;
    const QString dicts = dir.filePath(QStringLiteral("dicts"));
    QDir().mkpath(dicts);
    StarDictWrite(dicts, QStringLiteral("tr-en"), TurkishEnglish());
    DictionaryLibrary library({dicts}, dir.filePath(QStringLiteral("cache")));
    Morphology morphology;
    // LookupTools holds a pointer to the morphology, so the Morphology object has to stay alive
    // for the whole call.
    const PairLookup found =
        LookUpPair(library, QStringLiteral("kitaplar"), QStringLiteral("tr-en"), LookupTools{&morphology});
    // On failure the html is printed, so the page's own explanation of the miss shows up in the
    // test output.
    ASSERT_TRUE(found.found) << qPrintable(found.html);
    EXPECT_EQ(found.base, QStringLiteral("kitap"));
    EXPECT_TRUE(found.html.contains(QStringLiteral("book"))) << qPrintable(found.html);
}

// Two dictionaries serve the same pair: the fixture written as "a" and a second one written as
// "b". The second is plain text ("m") and has only the headword "kitap". The page must give each
// its own section, with the "a" dictionary's section first.
TEST(OwnDictionaries, ResultPageShowsEachDictionaryInItsSectionSafely)
{
    QTemporaryDir dir;
    const QString dicts = dir.filePath(QStringLiteral("dicts"));
    QDir().mkpath(dicts);
    StarDictWrite(dicts, QStringLiteral("a"), TurkishEnglish());
    StarDictFixture second = TurkishEnglish();
    second.bookname = QStringLiteral("Second Turkish-English");
    second.sameTypeSequence = "m";
    // The markup in this plain-text article must come out escaped, not interpreted, which the last
    // assertion checks.
    second.articles = {{"kitap", "volume <b>not bold</b>"}};
    StarDictWrite(dicts, QStringLiteral("b"), second);
    DictionaryLibrary library({dicts}, dir.filePath(QStringLiteral("cache")));
    // dic=tr-en is the pair both fixtures serve, so one query brings up both sections.
    const QString page = ResultHtml(library, QStringLiteral("tr-en"), QStringLiteral("kitap"));
    const qsizetype first = page.indexOf(QStringLiteral("<h2 class=\"dictname\">Türkçe-İngilizce</h2>"));
    const qsizetype next = page.indexOf(QStringLiteral("<h2 class=\"dictname\">Second Turkish-English</h2>"));
    ASSERT_GE(first, 0) << qPrintable(page);
    ASSERT_GT(next, first);
    EXPECT_TRUE(
        page.contains(QStringLiteral("<a class=\"ref\" href=\"popupdic.aspx?dic=tr-en&amp;word=defter\">see defter</a>")))
        << qPrintable(page);
    // The script and the onerror handler must be dropped completely, not escaped: after escaping,
    // "alert(1)" would still appear in the page.
    EXPECT_FALSE(page.contains(QStringLiteral("alert(1)")));
    EXPECT_FALSE(page.contains(QStringLiteral("onerror")));
    // Plain text stays text.
    EXPECT_TRUE(page.contains(QStringLiteral("volume &lt;b&gt;not bold&lt;/b&gt;")));
}

// Three well-formed StarDict fixtures plus one bare junk.ifo. The page has to list the good ones
// under their pair, report each broken one with its reason, and reorder or switch off a dictionary
// only when the request carries the right key.
TEST(OwnDictionaries, DictionariesPageListsOrdersAndSwitches)
{
    QTemporaryDir dir;
    const QString dicts = dir.filePath(QStringLiteral("dicts"));
    QDir().mkpath(dicts);
    StarDictFixture a = TurkishEnglish();
    a.bookname = QStringLiteral("Alpha Turkish-English");
    StarDictFixture b = TurkishEnglish();
    b.bookname = QStringLiteral("Beta Turkish-English");
    StarDictWrite(dicts, QStringLiteral("a"), a);
    const QString beta = StarDictWrite(dicts, QStringLiteral("b"), b);
    StarDictFixture bad = TurkishEnglish();
    // Both articles are still written, yet the page is expected to report that the .ifo says 3
    // words. So the error value is added to the declared word count: 2 + 1 = 3.
    bad.wordCountError = 1;
    bad.bookname = QStringLiteral("Broken Turkish-English");
    StarDictWrite(dicts, QStringLiteral("c"), bad);
    // An .ifo file with no matching dictionary data, whose first bytes are not a StarDict header.
    // The page must name it with its own reason instead of skipping it.
    QFile junk(dicts + QStringLiteral("/junk.ifo"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a dictionary");
    junk.close();
    // The third path is the file the test expects the ordering and on/off choices to be kept in.
    DictionaryLibrary library({dicts}, dir.filePath(QStringLiteral("cache")), dir.filePath(QStringLiteral("choices.json")));
    // Each call asks for dictionaries.aspx with the given query and "K" as the page key. It
    // returns the status and the decoded body, so that a request needs key=K for a change to be
    // accepted.
    const auto page = [&library](const QString& query) {
        const PageReply r = DictionariesPage(
            library, Query(QUrl(QStringLiteral("wordmere://home/en/dictionary/dictionaries.aspx?") + query)),
            QStringLiteral("K"));
        return std::make_pair(r.status, QString::fromUtf8(r.body));
    };
    library.find(QStringLiteral("tur"), QStringLiteral("eng"));
    for (auto* d : library.all())
        d->load();  // the broken one finds out it is
    auto [status, html] = page({});
    ASSERT_EQ(status, 200);
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Turkish–English</h2>"))) << qPrintable(html);
    // Before any change, Alpha (file "a") is listed ahead of Beta (file "b").
    EXPECT_LT(html.indexOf(a.bookname), html.indexOf(b.bookname));
    EXPECT_TRUE(html.contains(QStringLiteral("the .idx file holds 2 words where the .ifo file says 3")));
    EXPECT_TRUE(html.contains(QStringLiteral("junk.ifo</b>: the .ifo file does not start as a StarDict description")));
    EXPECT_TRUE(html.contains(QStringLiteral("StarDict")));

    // A change without the key is refused; with it, made and kept.
    const QString id = QString::fromUtf8(QUrl::toPercentEncoding(beta));
    // The wrong key gives 403.
    EXPECT_EQ(page(QStringLiteral("id=") + id + QStringLiteral("&move=up&key=X")).first, 403);
    // With the right key, moving Beta up puts it ahead of Alpha both on the page and in
    // library.find. This shows that find returns the first dictionary of the pair in the kept
    // order.
    std::tie(status, html) = page(QStringLiteral("id=") + id + QStringLiteral("&move=up&key=K"));
    ASSERT_EQ(status, 200);
    EXPECT_GT(html.indexOf(a.bookname), html.indexOf(b.bookname));
    EXPECT_EQ(library.find(QStringLiteral("tur"), QStringLiteral("eng"))->name(), b.bookname);
    // Switching Beta off leaves Alpha as find's answer for the pair, although Beta is still ahead
    // of it in the order.
    std::tie(status, html) = page(QStringLiteral("id=") + id + QStringLiteral("&enable=0&key=K"));
    EXPECT_TRUE(html.contains(QStringLiteral("Off <a class=\"enable\"")));
    EXPECT_EQ(library.find(QStringLiteral("tur"), QStringLiteral("eng"))->name(), a.bookname);
}

namespace {

// wordmere-site with a data home of the test's own.
class OwnDictionariesOverHttp : public testing::Test {
protected:
    // Starts the server with XDG_DATA_HOME and XDG_CACHE_HOME inside the test's temporary folder,
    // so it reads and writes nothing of the user's. Port 0 lets the server pick a port. Its first
    // output line must match the address pattern, which gives the port and the access token that
    // get() sends as a cookie.
    void start(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        server.setProcessEnvironment(env);
        server.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-site")));
        server.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000));
        // Polls until the server has written a whole line. The assertion fails if none comes
        // within WaitFor's limit.
        ASSERT_TRUE(wmtest::WaitFor([&] { return server.canReadLine(); }));
        const QString line = QString::fromUtf8(server.readLine()).trimmed();
        static const QRegularExpression address(
            QStringLiteral("^Wordmere site: http://127\\.0\\.0\\.1:([0-9]+)/\\?token=(\\S+)$"));
        const auto m = address.match(line);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(line);
        port = static_cast<quint16>(m.captured(1).toUInt());
        token = m.captured(2).toLatin1();
    }
    // Kills the server rather than asking it to stop, and waits for it so that the process is gone
    // before the temporary folder is removed.
    void TearDown() override
    {
        server.kill();
        server.waitForFinished(5000);
    }
    // Sends one raw HTTP/1.1 GET carrying the token in the cookie named after the port. It
    // collects everything until the server closes the connection or no data arrives for 60
    // seconds. The last readAll picks up bytes left over after the socket stopped being connected.
    QByteArray get(const QByteArray& target)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                     "\r\nCookie: wordmere-site-" + QByteArray::number(port) + '=' + token + "\r\n\r\n");
        QByteArray all;
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(60000))
            all += socket.readAll();
        return all + socket.readAll();
    }
    // Declared before server, so it is destroyed after it: members are destroyed in reverse order.
    QTemporaryDir dir;
    QProcess server;
    quint16 port = 0;
    QByteArray token;
};

}  // namespace

TEST_F(OwnDictionariesOverHttp, DroppedIntoTheDataHomeItAnswers)
{
    // A subfolder of the data home's wordmere/dicts, so dictionaries placed in subfolders there
    // are picked up too.
    const QString dicts = dir.filePath(QStringLiteral("data/wordmere/dicts/mine"));
    QDir().mkpath(dicts);
    StarDictFixture f = TurkishEnglish();
    f.bookname = QStringLiteral("Zzz Turkish-English");  // after any installed one
    // A headword made up to be absent from any installed dictionary, so only the dropped-in one
    // can answer.
    f.articles = {{"zzyzxkitap", "my own book"}};
    StarDictWrite(dicts, QStringLiteral("tr-en"), f);
    start({});
    const QByteArray page = get("/en/dictionary/popupdic.aspx?dic=tr-en&word=zzyzxkitap");
    // Only the first 200 bytes are printed on failure, enough to show the status line and headers.
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200")) << page.left(200).constData();
    EXPECT_TRUE(page.contains("my own book")) << page.constData();
}

TEST_F(OwnDictionariesOverHttp, TheDataFoldersDictionariesToo)
{
    // The folder passed with --data, whose dicts subfolder the server is expected to search as
    // well.
    const QString dicts = dir.filePath(QStringLiteral("site/dicts"));
    QDir().mkpath(dicts);
    StarDictFixture f = TurkishEnglish();
    f.bookname = QStringLiteral("Zzz English-Turkish");
    f.articles = {{"zzyzxbook", "benim kitabım"}};
    StarDictWrite(dicts, QStringLiteral("en-tr"), f);
    start({QStringLiteral("--data"), dir.filePath(QStringLiteral("site"))});
    const QByteArray page = get("/en/dictionary/popupdic.aspx?dic=en-tr&word=zzyzxbook");
    // Only the ASCII prefix of the article is checked.
    EXPECT_TRUE(page.contains("benim kitab")) << page.constData();
}
