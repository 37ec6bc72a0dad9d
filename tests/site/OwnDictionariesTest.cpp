// The user's own dictionaries on the result page: found through the
// morphology like dictd ones, a section for each of a pair's dictionaries,
// their articles shown in the safe markup; and wordmere-site answering from
// a StarDict dictionary dropped into the user's data folder.
#include "site/DictionaryPages.h"
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/morph/Morphology.h"

#include "StarDictFiles.h"
#include "TestSupport.h"

#include <QDir>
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

QString ResultHtml(DictionaryLibrary& library, const QString& dic, const QString& word, const LookupTools& tools = {})
{
    const PageReply reply = ResultPage(
        library, Query(QUrl(QStringLiteral("wordmere://home/en/dictionary/popupdic.aspx?dic=") + dic + QStringLiteral("&word=") +
                            QString::fromUtf8(QUrl::toPercentEncoding(word)))),
        tools);
    return QString::fromUtf8(reply.body);
}

}  // namespace

TEST(OwnDictionaries, InflectedWordFindsItsBaseFormThroughTheMorphology)
{
    QTemporaryDir dir;
    const QString dicts = dir.filePath(QStringLiteral("dicts"));
    QDir().mkpath(dicts);
    StarDictWrite(dicts, QStringLiteral("tr-en"), TurkishEnglish());
    DictionaryLibrary library({dicts}, dir.filePath(QStringLiteral("cache")));
    Morphology morphology;
    const PairLookup found = LookUpPair(library, QStringLiteral("kitaplar"), QStringLiteral("tr-en"), LookupTools{&morphology});
    ASSERT_TRUE(found.found) << qPrintable(found.html);
    EXPECT_EQ(found.base, QStringLiteral("kitap"));
    EXPECT_TRUE(found.html.contains(QStringLiteral("book"))) << qPrintable(found.html);
}

TEST(OwnDictionaries, ResultPageShowsEachDictionaryInItsSectionSafely)
{
    QTemporaryDir dir;
    const QString dicts = dir.filePath(QStringLiteral("dicts"));
    QDir().mkpath(dicts);
    StarDictWrite(dicts, QStringLiteral("a"), TurkishEnglish());
    StarDictFixture second = TurkishEnglish();
    second.bookname = QStringLiteral("Second Turkish-English");
    second.sameTypeSequence = "m";
    second.articles = {{"kitap", "volume <b>not bold</b>"}};
    StarDictWrite(dicts, QStringLiteral("b"), second);
    DictionaryLibrary library({dicts}, dir.filePath(QStringLiteral("cache")));
    const QString page = ResultHtml(library, QStringLiteral("tr-en"), QStringLiteral("kitap"));
    const qsizetype first = page.indexOf(QStringLiteral("<h2 class=\"dictname\">Türkçe-İngilizce</h2>"));
    const qsizetype next = page.indexOf(QStringLiteral("<h2 class=\"dictname\">Second Turkish-English</h2>"));
    ASSERT_GE(first, 0) << qPrintable(page);
    ASSERT_GT(next, first);
    EXPECT_TRUE(page.contains(QStringLiteral("<a class=\"ref\" href=\"popupdic.aspx?dic=tr-en&amp;word=defter\">see defter</a>")))
        << qPrintable(page);
    EXPECT_FALSE(page.contains(QStringLiteral("alert(1)")));
    EXPECT_FALSE(page.contains(QStringLiteral("onerror")));
    // Plain text stays text.
    EXPECT_TRUE(page.contains(QStringLiteral("volume &lt;b&gt;not bold&lt;/b&gt;")));
}

namespace {

// wordmere-site with a data home of the test's own.
class OwnDictionariesOverHttp : public testing::Test {
protected:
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
        ASSERT_TRUE(wmtest::WaitFor([&] { return server.canReadLine(); }));
        const QString line = QString::fromUtf8(server.readLine()).trimmed();
        static const QRegularExpression address(QStringLiteral("^Wordmere site: http://127\\.0\\.0\\.1:([0-9]+)/\\?token=(\\S+)$"));
        const auto m = address.match(line);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(line);
        port = static_cast<quint16>(m.captured(1).toUInt());
        token = m.captured(2).toLatin1();
    }
    void TearDown() override
    {
        server.kill();
        server.waitForFinished(5000);
    }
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
    QTemporaryDir dir;
    QProcess server;
    quint16 port = 0;
    QByteArray token;
};

}  // namespace

TEST_F(OwnDictionariesOverHttp, DroppedIntoTheDataHomeItAnswers)
{
    const QString dicts = dir.filePath(QStringLiteral("data/wordmere/dicts/mine"));
    QDir().mkpath(dicts);
    StarDictFixture f = TurkishEnglish();
    f.bookname = QStringLiteral("Zzz Turkish-English");  // after any installed one
    f.articles = {{"zzyzxkitap", "my own book"}};
    StarDictWrite(dicts, QStringLiteral("tr-en"), f);
    start({});
    const QByteArray page = get("/en/dictionary/popupdic.aspx?dic=tr-en&word=zzyzxkitap");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200")) << page.left(200).constData();
    EXPECT_TRUE(page.contains("my own book")) << page.constData();
}

TEST_F(OwnDictionariesOverHttp, TheDataFoldersDictionariesToo)
{
    const QString dicts = dir.filePath(QStringLiteral("site/dicts"));
    QDir().mkpath(dicts);
    StarDictFixture f = TurkishEnglish();
    f.bookname = QStringLiteral("Zzz English-Turkish");
    f.articles = {{"zzyzxbook", "benim kitabım"}};
    StarDictWrite(dicts, QStringLiteral("en-tr"), f);
    start({QStringLiteral("--data"), dir.filePath(QStringLiteral("site"))});
    const QByteArray page = get("/en/dictionary/popupdic.aspx?dic=en-tr&word=zzyzxbook");
    EXPECT_TRUE(page.contains("benim kitab")) << page.constData();
}
