// Where the settings live: beside the programs while their folder is
// writable, otherwise in the user's configuration folder, made at the first
// write.
#include "core/SettingsFolder.h"
#include "TestSupport.h"
#include "core/IniFile.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, std::optional<QByteArray> value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(SettingsFolder, TheUsersConfigurationFolderFollowsXdgConfigHome)
{
    QTemporaryDir home;
    const EnvironmentValue homeVar("HOME", home.path().toUtf8());
    struct Case {
        std::optional<QByteArray> xdg;
        QString expected;
    };
    const QString inHome = home.path() + QStringLiteral("/.config");
    const Case cases[] = {
        {std::nullopt, inHome},
        {QByteArray(), inHome},
        {QByteArray("/srv/conf"), QStringLiteral("/srv/conf")},
        {QByteArray("/srv/conf//"), QStringLiteral("/srv/conf")},
        {QByteArray("relative/conf"), inHome},  // relative values are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg->toStdString() : std::string("(unset)"));
        const EnvironmentValue xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(wm::ConfigHomeFolder(), c.expected);
    }
}

TEST(SettingsFolder, BesideTheProgramsWhileTheirFolderIsWritable)
{
    QTemporaryDir programs, config;
    const EnvironmentValue xdg("XDG_CONFIG_HOME", config.path().toUtf8());
    EXPECT_EQ(wm::SettingsFolderFor(programs.path()), programs.path() + u'/');
    EXPECT_EQ(wm::SettingsFolderFor(programs.path() + u'/'), programs.path() + u'/');
    // This test program's own folder is writable: its settings stay there.
    EXPECT_EQ(wm::SettingsFolder(), wm::AppFolder());
    EXPECT_EQ(wm::SettingsFilePath(), wm::AppFolder() + QStringLiteral("dicini.ini"));
}

TEST(SettingsFolder, InTheUsersConfigurationFolderWhenTheProgramsFolderIsNotWritable)
{
    QTemporaryDir config;
    const EnvironmentValue xdg("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString expected = config.path() + QStringLiteral("/wordmere/");
    // A folder that cannot be written: missing, or (for a user other than
    // root, whom permissions do not stop) one without write permission.
    EXPECT_EQ(wm::SettingsFolderFor(QStringLiteral("/nonexistent/wordmere-programs")), expected);
    if (::geteuid() != 0) {
        QTemporaryDir locked;
        ASSERT_EQ(::chmod(QFile::encodeName(locked.path()).constData(), 0555), 0);
        EXPECT_EQ(wm::SettingsFolderFor(locked.path()), expected);
        ::chmod(QFile::encodeName(locked.path()).constData(), 0755);
    }
}

TEST(SettingsFolder, TheFirstWriteMakesTheFolderForTheUserOnly)
{
    QTemporaryDir config;
    const QString folder = config.path() + QStringLiteral("/deeper/wordmere/");
    const QString file = folder + QStringLiteral("dicini.ini");
    ASSERT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(wm::ReadIniFile(file, QStringLiteral("ayarlar"), QStringLiteral("tolng"), QStringLiteral("7")),
              QStringLiteral("7"));
    EXPECT_FALSE(QFileInfo::exists(folder)) << "a read makes nothing";

    ASSERT_TRUE(wm::WriteSettingsFile(file, QStringLiteral("ayarlar"), QStringLiteral("tolng"), QStringLiteral("3")));
    EXPECT_EQ(wm::ReadIniFile(file, QStringLiteral("ayarlar"), QStringLiteral("tolng"), QString()), QStringLiteral("3"));
    for (const QString& made : {config.path() + QStringLiteral("/deeper"), folder}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made.toStdString();
    }
    // An existing folder keeps its permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0750), 0);
    ASSERT_TRUE(wm::WriteSettingsFile(folder + QStringLiteral("TTS.ini"), QStringLiteral("SpeechAyar"),
                                      QStringLiteral("Rate_"), QStringLiteral("2")));
    EXPECT_EQ(QFileInfo(folder).permissions() & QFileDevice::ReadGroup, QFileDevice::ReadGroup);
}

TEST(SettingsFolder, AWriteFailsWhenTheFolderCannotBeMade)
{
    QTemporaryDir config;
    QFile blocker(config.path() + QStringLiteral("/wordmere"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder would be
    blocker.close();
    EXPECT_FALSE(wm::MakeSettingsFolder(blocker.fileName() + u'/'));
    EXPECT_FALSE(wm::WriteSettingsFile(blocker.fileName() + QStringLiteral("/dicini.ini"), QStringLiteral("a"),
                                       QStringLiteral("b"), QStringLiteral("c")));
}

TEST(SettingsFolder, AProgramFolderOfAnotherUserIsNeverWrittenEvenByRoot)
{
    // An installed copy's folder belongs to the system; root may write it,
    // and must not: its settings go where anyone else's would.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user here; the permissions test covers other users";
    QTemporaryDir programs, config;
    const EnvironmentValue xdg("XDG_CONFIG_HOME", config.path().toUtf8());
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(QFile::encodeName(programs.path()).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::access(QFile::encodeName(programs.path()).constData(), W_OK), 0) << "root can write it";
    EXPECT_EQ(wm::SettingsFolderFor(programs.path()), config.path() + QStringLiteral("/wordmere/"));
    ASSERT_EQ(::chown(QFile::encodeName(programs.path()).constData(), 0, 0), 0);
    EXPECT_EQ(wm::SettingsFolderFor(programs.path()), programs.path() + u'/') << "root's own folder is used";
}

// The programs installed under /usr belong to the system even where the
// user running them (root) owns the folder: settings never go there.
TEST(SettingsFolder, NothingIsKeptUnderUsrWhoeverRunsTheProgram)
{
    QTemporaryDir config;
    const EnvironmentValue xdg("XDG_CONFIG_HOME", config.path().toUtf8());
    for (const char* folder : {"/usr/lib", "/usr/bin/", "/usr"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(wm::SettingsFolderFor(QString::fromLatin1(folder)), config.path() + QStringLiteral("/wordmere/"));
    }
}

TEST(SettingsFolder, TheUsersDataFolderFollowsXdgDataHome)
{
    QTemporaryDir home;
    const EnvironmentValue homeVar("HOME", home.path().toUtf8());
    const QString inHome = home.path() + QStringLiteral("/.local/share");
    const std::pair<std::optional<QByteArray>, QString> cases[] = {
        {std::nullopt, inHome},
        {QByteArray(), inHome},
        {QByteArray("/srv/data/"), QStringLiteral("/srv/data")},
        {QByteArray("relative/data"), inHome},
    };
    for (const auto& [value, expected] : cases) {
        const EnvironmentValue xdg("XDG_DATA_HOME", value);
        EXPECT_EQ(wm::DataHomeFolder(), expected);
    }
}

}  // namespace
