#include "common/SaveFile.h"

#include "common/UserFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ReasonOf(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString Message(TSaveFailure::TStage stage, const QString& path, const QString& reason)
{
    if (stage == TSaveFailure::TStage::Write)
        return QStringLiteral("Stream write error");
    return QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason);
}

[[noreturn]] void Fail(TSaveFailure::TStage stage, const QString& path, int error)
{
    throw TSaveFailure(stage, path, ReasonOf(error));
}

// Closes on every path.
class TDescriptor {
public:
    explicit TDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~TDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return m_fd; }
    // Closing is the last chance for a delayed write error to show.
    int Close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// Every byte or an error; a short write on a full disk is an error too.
bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool ReadAll(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// The mode a new file gets, read without changing the process's umask.
mode_t NewFileMode()
{
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
                break;
            }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// Puts bytes into the file as it stands, its name and inode kept.
bool OverwriteInPlace(int fd, const QByteArray& bytes)
{
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes) && ::ftruncate(fd, bytes.size()) == 0
        && ::fsync(fd) == 0;
}

// The copy kept before an in-place save: a header naming the file and the
// digest of the content being written, then the old content.
constexpr char kBackupMagic[] = "ozmira in-place save 1\n";

QString BackupPath(const QString& target, const QString& backupFolder)
{
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(target), QCryptographicHash::Sha256).toHex();
    return QDir(backupFolder).filePath(QStringLiteral("unfinished-save-%1").arg(QString::fromLatin1(key.left(32))));
}

QByteArray Digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

struct TBackup {
    QByteArray target;
    QByteArray newDigest;
    QByteArray oldContent;
};

bool ParseBackup(const QByteArray& record, TBackup& backup)
{
    if (!record.startsWith(kBackupMagic))
        return false;
    qsizetype at = sizeof kBackupMagic - 1;
    const qsizetype targetEnd = record.indexOf('\n', at);
    if (targetEnd < 0)
        return false;
    backup.target = record.mid(at, targetEnd - at);
    at = targetEnd + 1;
    const qsizetype digestEnd = record.indexOf('\n', at);
    if (digestEnd < 0)
        return false;
    backup.newDigest = record.mid(at, digestEnd - at);
    backup.oldContent = record.mid(digestEnd + 1);
    return true;
}

void SaveInPlace(const QString& target, const QByteArray& bytes, const QString& backupFolder)
{
    QByteArray old;
    if (!ReadAll(target, old))
        Fail(TSaveFailure::TStage::Create, target, errno ? errno : EIO);
    // The old content is kept elsewhere first: a write cut off by a full
    // disk, a crash or a kill can then be undone.
    const QString backup = BackupPath(target, backupFolder);
    try {
        MakeUserFolder(backupFolder);
        SaveFileWhole(backup, kBackupMagic + QFile::encodeName(target) + '\n' + Digest(bytes) + '\n' + old);
    } catch (const TOzmiraError& error) {
        throw TSaveFailure(TSaveFailure::TStage::Create, target, QString::fromUtf8(error.what()));
    }
    TDescriptor file(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        const int error = errno;
        QFile::remove(backup);
        Fail(TSaveFailure::TStage::Create, target, error);
    }
    if (!OverwriteInPlace(file.Get(), bytes)) {
        const int error = errno;
        // The old content fits where it was.
        if (OverwriteInPlace(file.Get(), old))
            QFile::remove(backup);
        Fail(TSaveFailure::TStage::Write, target, error);
    }
    if (file.Close() != 0)
        Fail(TSaveFailure::TStage::Write, target, errno);
    QFile::remove(backup);
}

} // namespace

TSaveFailure::TSaveFailure(TStage stage, const QString& path, const QString& reason)
    : TOzmiraError(Message(stage, path, reason).toStdString())
    , m_stage(stage)
    , m_path(path)
    , m_reason(reason)
{
}

QString WrittenPath(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = QFile::encodeName(current);
        struct stat info { };
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(name.constData(), target.data(), static_cast<size_t>(target.size()));
        if (size <= 0 || size >= target.size())
            return current;
        target.truncate(size);
        // A relative link is relative to the folder that holds it.
        current = QDir::cleanPath(QFileInfo(current).absoluteDir().absoluteFilePath(QFile::decodeName(target)));
    }
    Fail(TSaveFailure::TStage::Create, path, ELOOP);
}

void SaveFileWhole(const QString& path, const QByteArray& bytes, const QString& backupFolder)
{
    const QString target = WrittenPath(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old { };
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        Fail(TSaveFailure::TStage::Create, path, errno);
    if (exists && !S_ISREG(old.st_mode))
        throw TSaveFailure(TSaveFailure::TStage::Create, path,
                           S_ISDIR(old.st_mode) ? ReasonOf(EISDIR) : QStringLiteral("Not a regular file"));
    // The user's right to change the file decides, not the folder's.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        Fail(TSaveFailure::TStage::Create, path, errno);

    const QFileInfo info(target);
    QByteArray partName
        = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    TDescriptor part(::mkostemp(partName.data(), O_CLOEXEC));
    if (part.Get() < 0) {
        const int error = errno;
        if (exists && !backupFolder.isEmpty() && (error == EACCES || error == EPERM || error == EROFS))
            return SaveInPlace(target, bytes, backupFolder);
        Fail(TSaveFailure::TStage::Create, path, error);
    }
    const auto abandon = [&](TSaveFailure::TStage stage, int error) {
        ::unlink(partName.constData());
        Fail(stage, path, error);
    };
    if (!WriteAll(part.Get(), bytes))
        abandon(TSaveFailure::TStage::Write, errno);
    // The file it replaces keeps its permissions and, when root writes a
    // user's file, its owner; a new one gets no more than a new file would.
    if (::fchmod(part.Get(), exists ? (old.st_mode & 07777) : NewFileMode()) != 0)
        abandon(TSaveFailure::TStage::Create, errno);
    if (exists && ::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != 0)) [[maybe_unused]]
        const int owned = ::fchown(part.Get(), old.st_uid, old.st_gid);
    // Some file systems report a full disk only here.
    if (::fsync(part.Get()) != 0 || part.Close() != 0)
        abandon(TSaveFailure::TStage::Write, errno);
    if (::rename(partName.constData(), targetName.constData()) != 0)
        abandon(TSaveFailure::TStage::Create, errno);
    // The new name lasts through a power cut once its folder is on disk.
    const TDescriptor folder(
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        ::fsync(folder.Get());
}

void RecoverInterruptedSave(const QString& path, const QString& backupFolder)
{
    const QString target = WrittenPath(path);
    const QString backup = BackupPath(target, backupFolder);
    QByteArray record;
    if (!QFileInfo(backup).isFile() || !ReadAll(backup, record))
        return;
    TBackup kept;
    if (!ParseBackup(record, kept) || kept.target != QFile::encodeName(target))
        return; // not this file's
    QByteArray now;
    if (ReadAll(target, now) && Digest(now) == kept.newDigest) {
        QFile::remove(backup); // the save had finished
        return;
    }
    TDescriptor file(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, NewFileMode()));
    if (file.Get() < 0 || !OverwriteInPlace(file.Get(), kept.oldContent) || file.Close() != 0)
        throw TOzmiraError(QStringLiteral("Cannot create file \"%1\". %2 (%3)")
                               .arg(QDir::toNativeSeparators(target), ReasonOf(errno), QDir::toNativeSeparators(backup))
                               .toStdString());
    QFile::remove(backup);
}

QString FileSuffix(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}
