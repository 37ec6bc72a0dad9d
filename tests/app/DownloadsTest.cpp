// Downloads from the program's own pages: My words' export, clicked in a page
// window of the program, with the save dialog answered by the test.
#include "ui/Downloads.h"
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "core/Sites.h"
#include "ui/Browser.h"
#include "ui/MessageBoxes.h"
#include "ui/SiteScheme.h"
#include "ui/WebView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class DownloadsTest : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::StartQuietProgram();
        ASSERT_TRUE(folder.isValid());
        // A word looked up, so that the list has something to export; the
        // file must hold what the site answers for the export.
        const auto site = wm::InstalledSiteResponder();
        ASSERT_TRUE(site);
        site->respond(QUrl(wm::HomeSite() + QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace")));
        expected = site->respond(QUrl(wm::HomeSite() + QStringLiteral("/en/dictionary/mywords.aspx?format=tsv"))).body;
        ASSERT_TRUE(expected.startsWith("peace\t")) << expected.toStdString();

        wm::SetSavePathChooser([this](QWidget* parent, const QString& suggested) {
            ++asked;
            this->suggested = suggested;
            askedOver = parent;
            return answer;
        });
        wm::SetNoteHandler([this](const QString& text) { notes << text; });
        wm::SetMessageBoxHandler([this](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons) {
            if (!wmtest::IsSpeechControlBox(text))
                boxes << std::make_pair(icon, text);
            return QMessageBox::Ok;
        });
    }

    void TearDown() override
    {
        delete window.data();
        wm::SetSavePathChooser({});
        wm::SetNoteHandler({});
        wmtest::EndQuietProgram();
    }

    // My words in a page window of the program.
    void openMyWords()
    {
        const QString page = wm::HomeSite() + QStringLiteral("/en/dictionary/mywords.aspx");
        window = wm::OpenInPageWindow(page);
        ASSERT_FALSE(wmtest::WaitForPage(window->view(), [&](const QString& a) { return a == page; }).isEmpty());
        const QString body = wmtest::BodyText(window->view());
        ASSERT_TRUE(body.contains(QLatin1String("(tab-separated)"))) << body.toStdString();
    }

    // Its export clicked, once the dialog has been answered.
    void clickExport()
    {
        const int before = asked;
        window->view()->ClickElement(QStringLiteral("export"));
        ASSERT_TRUE(wmtest::WaitFor([&] { return asked > before; }, 20s)) << "no download was offered";
    }

    // The file names in the test's folder.
    QStringList files() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;
    QByteArray expected;  // the export's bytes
    QString answer;
    int asked = 0;
    QString suggested;
    QPointer<QWidget> askedOver;
    QStringList notes;
    QList<std::pair<QMessageBox::Icon, QString>> boxes;
    QPointer<wm::PageWindow> window;
};

TEST_F(DownloadsTest, MyWordsExportIsSavedWhereTheUserChoseAndTheNoteSaysWhere)
{
    answer = folder.filePath(QStringLiteral("my export.tsv"));
    ASSERT_NO_FATAL_FAILURE(openMyWords());
    const QString startFolder = wm::DownloadFolder();
    ASSERT_NO_FATAL_FAILURE(clickExport());
    EXPECT_EQ(QFileInfo(suggested).fileName(), QStringLiteral("mywords.tsv")) << "the page's own name";
    EXPECT_EQ(QFileInfo(suggested).absolutePath(), startFolder);
    EXPECT_EQ(askedOver, window.data()) << "the dialog belongs to the window the page is in";

    ASSERT_TRUE(wmtest::WaitFor([&] { return !notes.isEmpty() || !boxes.isEmpty(); }, 20s));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).second.toStdString();
    EXPECT_EQ(notes, QStringList{wm::DownloadSavedText(answer)});
    EXPECT_EQ(readAll(answer), expected);
    EXPECT_EQ(files(), QStringList{QStringLiteral("my export.tsv")}) << "nothing else left in the folder";
    // A new file gets the permissions any program's new file gets there.
    const auto modeOf = [](const QString& path) { return QFile::permissions(path) & QFileDevice::Permissions(0x7077); };
    const QString probe = folder.filePath(QStringLiteral("probe"));
    write(probe, "x");
    EXPECT_EQ(modeOf(answer), modeOf(probe));
    QFile::remove(probe);

    // A second export replaces the file, keeping its permissions; the dialog
    // then starts where the file went.
    QFile::setPermissions(answer, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    write(answer, "older export\n");
    notes.clear();
    ASSERT_NO_FATAL_FAILURE(clickExport());
    EXPECT_EQ(QFileInfo(suggested).absolutePath(), QFileInfo(answer).absolutePath());
    ASSERT_TRUE(wmtest::WaitFor([&] { return !notes.isEmpty() || !boxes.isEmpty(); }, 20s));
    EXPECT_EQ(readAll(answer), expected);
    EXPECT_EQ(modeOf(answer), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) << "the permissions it had";
    EXPECT_EQ(files(), QStringList{QStringLiteral("my export.tsv")});
}

// The program's own save dialog: it opens over the page's window, in the
// download folder with the page's name for the file, and saves where it is
// told (adding the name's suffix when the user leaves it out).
TEST_F(DownloadsTest, TheSaveDialogOffersThePagesNameInTheDownloadFolder)
{
    wm::SetSavePathChooser({});
    ASSERT_NO_FATAL_FAILURE(openMyWords());
    const QString startFolder = wm::DownloadFolder();
    QString shownFolder, shownFile;
    QPointer<QWidget> shownOver;
    QTimer answerer;
    answerer.setInterval(50);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answerer.stop();
        shownFolder = dialog->directory().absolutePath();
        shownFile = dialog->selectedFiles().value(0);
        shownOver = dialog->parentWidget();
        // As a user types the file's place and presses Save.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(folder.filePath(QStringLiteral("words for cards")));
        static_cast<QDialog*>(dialog)->accept();
    });
    answerer.start();
    window->view()->ClickElement(QStringLiteral("export"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !notes.isEmpty() || !boxes.isEmpty(); }, 20s));
    EXPECT_EQ(shownFolder, startFolder);
    EXPECT_EQ(QFileInfo(shownFile).fileName(), QStringLiteral("mywords.tsv"));
    EXPECT_EQ(shownOver, window.data());
    const QString saved = folder.filePath(QStringLiteral("words for cards.tsv"));
    EXPECT_EQ(notes, QStringList{wm::DownloadSavedText(saved)});
    EXPECT_EQ(readAll(saved), expected);
}

TEST_F(DownloadsTest, CancellingTheDialogSavesNothing)
{
    answer.clear();
    const auto inDownloads = [] { return QDir(wm::DownloadFolder()).entryList(QDir::AllEntries | QDir::Hidden); };
    const QStringList before = inDownloads();
    ASSERT_NO_FATAL_FAILURE(openMyWords());
    ASSERT_NO_FATAL_FAILURE(clickExport());
    wmtest::Pause(1500ms, "time for a file or a message that must not come");
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(inDownloads(), before) << "nor where the dialog started";
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).second.toStdString();
    EXPECT_EQ(window->view()->LocationURL(), wm::HomeSite() + QStringLiteral("/en/dictionary/mywords.aspx"))
        << "the page stays";
}

// A write that fails part-way (here: files may grow to 4 bytes only, as on a
// full disk) is reported, and the file that was at the chosen path stays
// whole: no half-written export in its place, no part left beside it.
TEST_F(DownloadsTest, AFailedWriteIsReportedAndLeavesTheFileThereWhole)
{
    answer = folder.filePath(QStringLiteral("mywords.tsv"));
    const QByteArray old = "the words kept from last week\n";
    write(answer, old);
    ASSERT_NO_FATAL_FAILURE(openMyWords());

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    rlimit small = saved;
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    window->view()->ClickElement(QStringLiteral("export"));
    const bool answered = wmtest::WaitFor([&] { return !notes.isEmpty() || !boxes.isEmpty(); }, 20s);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(asked, 1);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(notes.isEmpty()) << notes.value(0).toStdString();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].first, QMessageBox::Warning) << boxes[0].second.toStdString();
    EXPECT_TRUE(boxes[0].second.startsWith(QStringLiteral("The file could not be saved: ") + answer))
        << boxes[0].second.toStdString();
    EXPECT_TRUE(boxes[0].second.endsWith(QLatin1String("The file that was there is unchanged.")));
    EXPECT_EQ(readAll(answer), old);
    EXPECT_TRUE(wmtest::WaitFor([&] { return files() == QStringList{QStringLiteral("mywords.tsv")}; }, 5s))
        << files().join(u' ').toStdString();
}

}  // namespace
