/*
 * Tests the folder lookups and MakeUserFolder. UserDataFolder and UserRuntimeFolder are checked
 * against tables of HOME and XDG values, each row run under a TEnvironment that sets the variables
 * and puts the earlier ones back when the row ends. The data folder takes XDG_DATA_HOME when it is
 * absolute and otherwise falls under HOME/.local/share, using the account's home from the password
 * database when HOME is unset or relative. MakeUserFolder must name, together with the system's
 * reason, the first folder on the path it could not make. IsSystemFolder is checked on a few fixed
 * paths.
 */
#include "common/UserFolders.h"
#include "FileConditions.h"
#include "core/OzmiraError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

// Sets environment variables for its lifetime; nullopt unsets one.
class TEnvironment {
public:
    // Each old value is saved before the variable is changed, so the destructor can restore
    // exactly what was there.
    explicit TEnvironment(const std::map<const char*, std::optional<QString>>& values)
    {
        for (const auto& [name, value] : values) {
            // Unset and set-but-empty are kept apart, so a variable that was empty is restored as
            // empty rather than removed.
            m_old[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
            if (value)
                qputenv(name, QFile::encodeName(*value));
            else
                qunsetenv(name);
        }
    }
    ~TEnvironment()
    {
        for (const auto& [name, value] : m_old)
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
    }
    // Not copyable, so the restore runs only once.
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    std::map<const char*, std::optional<QByteArray>> m_old;
};

std::string ErrorOf(const QString& folder)
{
    try {
        MakeUserFolder(folder);
    } catch (const TOzmiraError& error) {
        // The what() text is compared whole, so the wording and the quoted path matter.
        return error.what();
    }
    return "no error";
}

QString AccountHome()
{
    const passwd* entry = ::getpwuid(::geteuid());
    // The account's home, as the expected fallback; "/" when the account has no entry.
    return entry ? QFile::decodeName(entry->pw_dir) : QStringLiteral("/");
}

TEST(UserFolders, DataFolderFollowsTheBaseDirectoryRules)
{
    const struct {
        const char* name;
        std::optional<QString> home;
        std::optional<QString> dataHome;
        QString expected;
    } cases[] = {
        {"set", QStringLiteral("/home/u"), QStringLiteral("/data/u"), QStringLiteral("/data/u/Ozmira")},
        {"unset", QStringLiteral("/home/u"), std::nullopt, QStringLiteral("/home/u/.local/share/Ozmira")},
        {"empty", QStringLiteral("/home/u"), QString(), QStringLiteral("/home/u/.local/share/Ozmira")},
        // Relative paths are invalid by the rules, and would move the
        // list with the current folder.
        {"relative", QStringLiteral("/home/u"), QStringLiteral("data"), QStringLiteral("/home/u/.local/share/Ozmira")},
        {"no home", std::nullopt, std::nullopt, AccountHome() + QStringLiteral("/.local/share/Ozmira")},
        {"relative home", QStringLiteral("home"), std::nullopt, AccountHome() + QStringLiteral("/.local/share/Ozmira")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TEnvironment environment({{"HOME", c.home}, {"XDG_DATA_HOME", c.dataHome}});
        // cleanPath is needed when the account home is "/": "/" + "/.local/share/..." gives
        // "//.local/share/...", which it cleans to "/.local/share/...".
        EXPECT_EQ(UserDataFolder(), QDir::cleanPath(c.expected)) << UserDataFolder().toStdString();
    }
}

TEST(UserFolders, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    QTemporaryDir folder;
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    // A regular file named "file" stands where a folder is needed, so making "file/Ozmira" fails
    // at "file" with ENOTDIR.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const QString underFile = folder.filePath(QStringLiteral("file/Ozmira"));
    EXPECT_EQ(ErrorOf(underFile),
              "无法创建文件夹 \"" + folder.filePath(QStringLiteral("file")).toStdString()
                  + "\": " + std::strerror(ENOTDIR));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("locked")));
    // An unwritable "locked" means "share" cannot be made inside it; the message names
    // "locked/share", the first level that failed, not the final folder.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.filePath(QStringLiteral("locked"))).constData(), 0555), 0);
    const QString inLocked = folder.filePath(QStringLiteral("locked/share/Ozmira"));
    {
        // Run as an ordinary user, for whom mode 0555 blocks the creation.
        const TOrdinaryUser user;
        EXPECT_EQ(ErrorOf(inLocked),
                  "无法创建文件夹 \"" + folder.filePath(QStringLiteral("locked/share")).toStdString()
                      + "\": " + std::strerror(EACCES));
    }
    // The missing parents "a" and "b" are made on the way.
    const QString made = folder.filePath(QStringLiteral("a/b/Ozmira"));
    EXPECT_EQ(ErrorOf(made), "no error");
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &info), 0);
    // Only the final folder's mode is checked.
    EXPECT_EQ(info.st_mode & 0777, 0700u); // the program's own folder is the user's alone
}

TEST(UserFolders, RuntimeFolderIsTheUsersOwn)
{
    QTemporaryDir folder;
    const QString runtime = folder.filePath(QStringLiteral("runtime"));
    // A folder of mode 0700 counts as private; "shared" (0777) is open to others and is rejected.
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    const QString shared = folder.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString home = folder.filePath(QStringLiteral("home"));
    // The fallback for every unsuitable runtime folder; XDG_CACHE_HOME is unset below so it lies
    // under HOME.
    const QString cache = home + QStringLiteral("/.cache/Ozmira");
    const struct {
        const char* name;
        std::optional<QString> runtime;
        QString expected;
    } cases[] = {
        {"private", runtime, runtime},
        {"open to others", shared, cache},
        {"missing", folder.filePath(QStringLiteral("missing")), cache},
        {"relative", QStringLiteral("runtime"), cache},
        {"unset", std::nullopt, cache},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TEnvironment environment(
            {{"HOME", home}, {"XDG_RUNTIME_DIR", c.runtime}, {"XDG_CACHE_HOME", std::nullopt}});
        EXPECT_EQ(UserRuntimeFolder(), c.expected);
    }
    EXPECT_TRUE(QFileInfo(cache).isDir());
    // The relative "runtime" must not have been made in the current folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/runtime")));
}

TEST(UserFolders, SystemFoldersAreNeverTheUsers)
{
    QTemporaryDir folder;
    EXPECT_TRUE(IsSystemFolder(QStringLiteral("/usr/bin"))); // root's too
    EXPECT_TRUE(IsSystemFolder(QStringLiteral("/usr/local/bin")));
    EXPECT_TRUE(IsSystemFolder(QStringLiteral("/opt")));
    EXPECT_FALSE(IsSystemFolder(folder.path()));
    EXPECT_FALSE(IsSystemFolder(QDir::homePath() + QStringLiteral("/ozmira")));
}

} // namespace
