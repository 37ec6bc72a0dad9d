// Damaged dictionary files: the site names the damaged dictionary on a clear
// page, and the other dictionaries keep answering.
#include "site/SiteRouter.h"

#include "DictdFiles.h"
#include "StarDictFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

// The English–Turkish dictionary's two files as bytes, kept apart so that SetUp can damage either
// one before writing them as freedict-eng-tur.index and freedict-eng-tur.dict.dz.
struct Files {
    QByteArray index;
    QByteArray data;
};

// English–Turkish: "peace" and "house", each article in its own chunks.
Files GoodEnglishTurkish()
{
    // The 80 spaces lengthen peace's article. House's article starts right after it, so its index
    // line gives offset peace.size() and peace's gives offset 0 in the uncompressed text.
    const QByteArray peace = "peace /piːs/ <n>\n1. barış\n2. huzur\n" + QByteArray(80, ' ') + "\n";
    const QByteArray house = "house /haʊs/ <n>\nev\n";
    return {DictdIndexLine("house", int(peace.size()), int(house.size())) + DictdIndexLine("peace", 0, int(peace.size())),
            StarDictDictzip(peace + house)};
}

// Each kind of damage has one Case below that gives the phrase the page must show; None is the
// undamaged control.
enum class Damage { None, TruncatedIndex, BadHeader, TruncatedChunk, CorruptChunk, PastTheData, Empty };

struct Case {
    const char* name;
    Damage damage;
    const char* says;  // the damage the page names
};

// Each test gets a new temporary folder with three dictionaries: wn, freedict-tur-eng and a
// freedict-eng-tur damaged as the parameter says, plus a router over a library that reads that
// folder.
class BrokenDictionaries : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // The wn and tur-eng dictionaries are plain, uncompressed index and text pairs of one
        // article each, and no case touches them.
        const QByteArray wn = "peace\n     n 1: the state prevailing during the absence of war\n";
        put("wn.index", DictdIndexLine("peace", 0, int(wn.size())));
        put("wn.dict", wn);
        const QByteArray tr = "barış <n>\npeace\n";
        put("freedict-tur-eng.index", DictdIndexLine("barış", 0, int(tr.size())));
        put("freedict-tur-eng.dict", tr);

        Files f = GoodEnglishTurkish();
        switch (GetParam().damage) {
        case Damage::None:
            break;
        case Damage::TruncatedIndex:
            // The index ends with peace's line, so the last 4 bytes cut that line short.
            f.index.chop(4);
            break;
        case Damage::BadHeader:
            // Byte 2 of a gzip header is the compression method, and deflate is 8.
            f.data[2] = 7;  // not deflate
            break;
        case Damage::TruncatedChunk:
            // Removing the last 30 bytes leaves the header and chunk table in place but cuts off
            // compressed data they describe.
            f.data.truncate(f.data.size() - 30);
            break;
        case Damage::CorruptChunk: {
            // The chunk table is whole, but the first chunk's bytes are not deflate data.
            const qsizetype body = 12 + (uchar(f.data[10]) | uchar(f.data[11]) << 8);
            for (qsizetype i = body; i < body + 12; ++i)
                f.data[i] = char(0xff);
            break;
        }
        case Damage::PastTheData:
            // The appended "zebra" line points at offset 5000, beyond the few dozen bytes of
            // uncompressed text.
            f.index += DictdIndexLine("zebra", 5000, 10);
            break;
        case Damage::Empty:
            // Both files are then written with zero bytes.
            f = {};
            break;
        }
        put("freedict-eng-tur.index", f.index);
        put("freedict-eng-tur.dict.dz", f.data);
        // The library is created only after every file is written, so it sees the damaged files
        // from its first read.
        router = std::make_unique<SiteRouter>(std::make_shared<DictionaryLibrary>(QStringList{dir.path()}));
    }

    // A failing ASSERT_TRUE returns only from put, not from SetUp, but the test is still marked
    // failed.
    void put(const char* name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Every page must come back with status 200, including the one that reports damage.
    QString page(const char* target)
    {
        const PageReply reply = router->serveHttpTarget(QString::fromLatin1(target));
        EXPECT_EQ(reply.status, 200) << target;
        return QString::fromUtf8(reply.body);
    }

    // dir is declared before router, so router is destroyed first, while its files still exist.
    QTemporaryDir dir;
    std::unique_ptr<SiteRouter> router;
};

TEST_P(BrokenDictionaries, TheDamagedOneIsNamedAndTheOthersKeepAnswering)
{
    const Case& c = GetParam();
    const QString englishTurkish = page("/en/dictionary/popupdic.aspx?dic=en-tr&word=peace");
    if (c.damage == Damage::None) {
        EXPECT_TRUE(englishTurkish.contains(QStringLiteral("barış"))) << englishTurkish.toStdString();
        EXPECT_FALSE(englishTurkish.contains(QStringLiteral("damaged")));
    } else {
        // The notice gives the language pair, then the file's base name in bold, then the Case's
        // phrase.
        EXPECT_TRUE(englishTurkish.contains(QStringLiteral("The English–Turkish dictionary <b>freedict-eng-tur</b> "
                                                           "is damaged: ") +
                                            QString::fromUtf8(c.says)))
            << englishTurkish.toStdString();
        // A damaged dictionary must not be shown as missing.
        EXPECT_FALSE(englishTurkish.contains(QStringLiteral("id=\"missing\""))) << "it is there, not missing";
    }

    const QString english = page("/en/dictionary/popupdic.aspx?dic=en-en&word=peace");
    EXPECT_TRUE(english.contains(QStringLiteral("the state prevailing"))) << english.toStdString();
    EXPECT_FALSE(english.contains(QStringLiteral("damaged")));

    // Turkish–English reads its own dictionary, and English–Turkish backwards.
    const QString turkish = page("/en/dictionary/popupdic.aspx?dic=tr-en&word=bar%C4%B1%C5%9F");
    EXPECT_TRUE(turkish.contains(QStringLiteral("<li>peace</li>"))) << turkish.toStdString();
    // The tr-en page also reads eng-tur backwards. It must still answer from tur-eng, and it shows
    // the notice exactly when eng-tur is damaged.
    EXPECT_EQ(turkish.contains(QStringLiteral("freedict-eng-tur</b> is damaged")), c.damage != Damage::None);

    // The same lookup through the other URL form must also show the notice. In the undamaged case
    // nothing is checked.
    const QString babylon = page("/cgi-bin/bis.fcgi?rt=ol&uil=en&term=peace&tl=tr");
    if (c.damage != Damage::None) {
        EXPECT_TRUE(babylon.contains(QStringLiteral("freedict-eng-tur</b> is damaged"))) << babylon.toStdString();
    }
}

// Case.name becomes the suffix of each test's name. BadHeader and TruncatedChunk expect the same
// phrase.
INSTANTIATE_TEST_SUITE_P(
    Damages, BrokenDictionaries,
    testing::Values(Case{"Whole", Damage::None, ""},
                    Case{"TruncatedIndex", Damage::TruncatedIndex, "its index file is cut short"},
                    Case{"BadDictzipHeader", Damage::BadHeader, "its text file cannot be read or has a damaged header"},
                    Case{"TruncatedChunk", Damage::TruncatedChunk, "its text file cannot be read or has a damaged header"},
                    Case{"CorruptChunk", Damage::CorruptChunk, "part of its text cannot be read"},
                    Case{"IndexPastTheData", Damage::PastTheData, "its index points past the end of its text"},
                    Case{"EmptyDictionary", Damage::Empty, "it is empty"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
