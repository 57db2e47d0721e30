/*
 * Works out the user's data and runtime folders from XDG variables, falling back to a home folder
 * taken from HOME or else from the effective user's account entry. UserRuntimeFolder takes
 * XDG_RUNTIME_DIR only when it is a folder this user owns that grants nothing to group or others;
 * otherwise it makes a cache-based folder through MakeUserFolder and then checks its owner.
 * MakeUserFolder walks the cleaned absolute path from the root, making each missing part, and ends
 * by checking write and search access. IsSystemFolder compares a canonical path with the install
 * folder and a fixed list of system trees. Failures become TOzmiraError messages carrying the
 * system's reason.
 */
#include "common/UserFolders.h"

#include "common/ProductInfo.h"
#include "config/OzmiraConfig.h"
#include "core/OzmiraError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives tr() a translation context named UserFolders for the messages below; it has no other use.
struct TUserFolders {
    Q_DECLARE_TR_FUNCTIONS(UserFolders)
};

// An XDG variable counts only when it holds an absolute path.
QString AbsoluteFromEnvironment(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

QString HomeFolder()
{
    if (QString home = AbsoluteFromEnvironment("HOME"); !home.isEmpty())
        return home;
    // Started without HOME (by a service, say): the account's own home.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The entry's strings live in the 16384-byte buffer; a failed lookup, no entry or a relative
    // home falls through to "/".
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/')
        return QFile::decodeName(found->pw_dir);
    return QStringLiteral("/");
}

QString ReasonOf(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void ThrowFolderError(const QString& folder, int error)
{
    throw TOzmiraError(TUserFolders::tr("无法创建文件夹 \"%1\": %2")
                           .arg(QDir::toNativeSeparators(folder), ReasonOf(error))
                           .toStdString());
}

bool IsPrivateFolderOfUser(const QString& folder)
{
    struct stat info { };
    // Judged by stat, so a link is judged by the folder it names; any group or other bit, even
    // read alone, rules the folder out.
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

} // namespace

QString UserDataFolder()
{
    QString base = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (base.isEmpty())
        base = HomeFolder() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QLatin1Char('/') + ProductInfo::kProductName);
}

QString UserRuntimeFolder()
{
    if (QString runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
        !runtime.isEmpty() && IsPrivateFolderOfUser(runtime))
        return runtime;
    QString cache = AbsoluteFromEnvironment("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = HomeFolder() + QStringLiteral("/.cache");
    QString folder = QDir::cleanPath(cache + QLatin1Char('/') + ProductInfo::kProductName);
    MakeUserFolder(folder);
    // An existing folder keeps its old mode, so only its owner is checked here.
    if (!IsOwnedByUser(folder))
        ThrowFolderError(folder, EPERM);
    return folder;
}

void MakeUserFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString made;
    // For "/a/b" the parts are "a" and "b": "/a" is made 0777 and "/a/b" 0700, both less the
    // umask.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        made += QLatin1Char('/') + parts[i];
        const QByteArray name = QFile::encodeName(made);
        struct stat info { };
        if (::stat(name.constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                ThrowFolderError(made, ENOTDIR);
            // stat follows links, so a link to a folder counts as a folder and is walked through.
            continue;
        }
        if (errno != ENOENT)
            ThrowFolderError(made, errno);
        // The program's own folder is the user's alone; its parents are
        // made as any program would make them.
        const mode_t mode = i + 1 == parts.size() ? 0700 : 0777;
        // EEXIST is accepted, as another process may make the same folder between the stat and the
        // mkdir.
        if (::mkdir(name.constData(), mode) != 0 && errno != EEXIST)
            ThrowFolderError(made, errno);
    }
    // Checked even when nothing was made, since an existing folder may refuse this user.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        throw TOzmiraError(TUserFolders::tr("无法写入文件夹 \"%1\": %2")
                               .arg(QDir::toNativeSeparators(folder), ReasonOf(errno))
                               .toStdString());
}

bool IsOwnedByUser(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_uid == ::geteuid();
}

bool IsSystemFolder(const QString& folder)
{
    QString canonical = QFileInfo(folder).canonicalFilePath();
    // A path that does not exist has no canonical form, so its cleaned absolute path is compared
    // instead.
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString installed = QFileInfo(QStringLiteral(OZMIRA_INSTALL_BINDIR)).canonicalFilePath();
    if (!installed.isEmpty() && canonical == installed)
        return true;
    static const char* const kSystemTrees[]
        = {"/usr", "/opt", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/etc", "/boot", "/snap"};
    for (const char* tree : kSystemTrees) {
        const QString root = QLatin1String(tree);
        // The added slash keeps "/usrlocal" from matching "/usr" while "/usr/bin" still does.
        if (canonical == root || canonical.startsWith(root + QLatin1Char('/')))
            // A copy a user unpacked into /opt is that user's; root owns
            // every system folder, so for root the place decides.
            return ::geteuid() == 0 || !IsOwnedByUser(canonical);
    }
    return false;
}
