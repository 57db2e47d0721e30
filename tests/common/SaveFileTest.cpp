/*
 * Tests SaveFileWhole and RecoverInterruptedSave against a fresh temporary folder per test: a
 * replaced file keeps its permissions and owner, a save writes through symbolic links, a target
 * that is not a regular file the user may write is refused, and a full disk leaves the old
 * content. InPlaceTest covers a folder that takes no new file, where a save writes in place with a
 * backup kept in a second folder. Read, Write, Stat and Entries inspect the folder, and Outcome
 * turns the TSaveFailure stage into a string. TOrdinaryUser and TNoRoomForFiles are held in inner
 * blocks so they end before the results are read back.
 */
#include "common/SaveFile.h"
#include "FileConditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    // A failed open returns a marker rather than an empty array, so an unreadable file never
    // equals expected content, not even an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void Write(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    // Removing first makes the file new each time, so a mode, owner or link left by an earlier
    // step cannot carry over.
    QFile::remove(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    // The mode is set after creation because the mode given at creation is cut by the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

struct stat Stat(const QString& path)
{
    struct stat info { };
    // lstat reports a symbolic link as a link rather than its target; LinksAreWrittenThrough
    // relies on this.
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

QStringList Entries(const QString& folder)
{
    // Hidden and System are included so dot-named leftovers and broken links also show up; sorting
    // by name makes the lists comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The stage a save failed at, or "saved".
std::string Outcome(const std::function<void()>& save)
{
    try {
        save();
    } catch (const TSaveFailure& failure) {
        // Any stage other than Create counts as "write"; exceptions of other types are not caught
        // and fail the test.
        return failure.Stage() == TSaveFailure::TStage::Create ? "create" : "write";
    }
    return "saved";
}

// 200000 bytes is more than the largest room used below (65536), so writing it always runs out of
// room.
QByteArray Big() { return QByteArray(200000, 'x'); }

class SaveFileTest : public ::testing::Test {
protected:
    // A known mode of 0755, whatever the folder was created with, lets an ordinary user switched
    // to later still enter it.
    SaveFileTest() { ::chmod(QFile::encodeName(folder.path()).constData(), 0755); }
    QTemporaryDir folder;
    QString Path(const QString& name) const { return folder.filePath(name); }
};

TEST_F(SaveFileTest, PermissionsAreKeptOrWhatTheUmaskGrants)
{
    // With mask 027 a new file gets 0666 & ~027 = 0640, while existing files keep their own modes:
    // 0600 is not widened and 0664 is not cut to 0640.
    const mode_t oldMask = ::umask(027);
    SaveFileWhole(Path("new"), "new");
    Write(Path("private"), "old", 0600);
    SaveFileWhole(Path("private"), "newer");
    Write(Path("shared"), "old", 0664);
    SaveFileWhole(Path("shared"), "newer");
    ::umask(oldMask);
    EXPECT_EQ(Stat(Path("new")).st_mode & 07777, 0640u);
    EXPECT_EQ(Stat(Path("private")).st_mode & 07777, 0600u); // never wider
    EXPECT_EQ(Stat(Path("shared")).st_mode & 07777, 0664u);
    EXPECT_EQ(Read(Path("private")), "newer");
    // No temporary files are left next to the saved ones.
    EXPECT_EQ(Entries(folder.path()), (QStringList{"new", "private", "shared"}));
}

TEST_F(SaveFileTest, LinksAreWrittenThrough)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("elsewhere"));
    Write(Path("elsewhere/target"), "old");
    // Absolute, relative, and a chain of two links, all reaching the same target; "dangling"
    // points at a file that does not exist yet.
    ASSERT_TRUE(QFile::link(Path("elsewhere/target"), Path("absolute")));
    ASSERT_EQ(::symlink("elsewhere/target", QFile::encodeName(Path("relative")).constData()), 0);
    ASSERT_EQ(::symlink("relative", QFile::encodeName(Path("chain")).constData()), 0);
    ASSERT_EQ(::symlink("elsewhere/new", QFile::encodeName(Path("dangling")).constData()), 0);
    for (const char* link : {"absolute", "relative", "chain"}) {
        SCOPED_TRACE(link);
        const QByteArray content = QByteArray("through ") + link;
        SaveFileWhole(Path(QString::fromLatin1(link)), content);
        // The link itself stays a link while the content lands in the target it resolves to.
        EXPECT_TRUE(S_ISLNK(Stat(Path(QString::fromLatin1(link))).st_mode));
        EXPECT_EQ(Read(Path("elsewhere/target")), content);
    }
    // Saving through a dangling link creates the missing target.
    SaveFileWhole(Path("dangling"), "made");
    EXPECT_TRUE(S_ISLNK(Stat(Path("dangling")).st_mode));
    EXPECT_EQ(Read(Path("elsewhere/new")), "made");
    // No temporary file is left in the target's folder either.
    EXPECT_EQ(Entries(Path("elsewhere")), (QStringList{"new", "target"}));
}

// Only a regular file the user may write is replaced: a device, a pipe or
// a folder stays what it is, and so does a file the user could not write.
TEST_F(SaveFileTest, WhatTheUserMayNotWriteIsNotReplaced)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0666), 0);
    // mknod usually needs privilege, so the device case is skipped when it cannot be made.
    const bool device = ::mknod(QFile::encodeName(Path("device")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    for (const char* name : {"folder", "pipe", "device"}) {
        if (QLatin1String(name) == QLatin1String("device") && !device)
            continue; // not allowed to make one here
        SCOPED_TRACE(name);
        // The type is recorded before the save so the check after it shows the object was not
        // replaced by a regular file.
        const mode_t type = Stat(Path(QString::fromLatin1(name))).st_mode & S_IFMT;
        EXPECT_EQ(Outcome([&] { SaveFileWhole(Path(QString::fromLatin1(name)), "x"); }), "create");
        EXPECT_EQ(Stat(Path(QString::fromLatin1(name))).st_mode & S_IFMT, type);
    }

    // Another user's file in a folder the user may write, and the user's
    // own read-only file.
    if (::geteuid() != 0)
        return; // the files of two users need root to make
    // The folder is opened to everyone so the refusal below comes from the files themselves, not
    // from a folder the user cannot write.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    // Written as root, so this file is root's, as the last check confirms.
    Write(Path("roots"), "root's", 0644);
    Write(Path("readonly"), "read-only", 0444);
    // Handed to kNobody with mode 0444, so its owner may not write it.
    ASSERT_EQ(::chown(QFile::encodeName(Path("readonly")).constData(), TOrdinaryUser::kNobody, TOrdinaryUser::kNobody),
              0);
    {
        const TOrdinaryUser user;
        EXPECT_EQ(Outcome([&] { SaveFileWhole(Path("roots"), "taken"); }), "create");
        EXPECT_EQ(Outcome([&] { SaveFileWhole(Path("readonly"), "changed"); }), "create");
    }
    EXPECT_EQ(Read(Path("roots")), "root's");
    EXPECT_EQ(Read(Path("readonly")), "read-only");
    EXPECT_EQ(Stat(Path("roots")).st_uid, 0u);
}

// As root, a user's file keeps its owner.
TEST_F(SaveFileTest, RootKeepsTheOwnerOfAUsersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root writes other users' files";
    // Written by root and then given to kNobody; the checks show the replacement still belongs to
    // kNobody with mode 0640.
    Write(Path("users"), "old", 0640);
    ASSERT_EQ(::chown(QFile::encodeName(Path("users")).constData(), TOrdinaryUser::kNobody, TOrdinaryUser::kNobody), 0);
    SaveFileWhole(Path("users"), "new");
    EXPECT_EQ(Stat(Path("users")).st_uid, TOrdinaryUser::kNobody);
    EXPECT_EQ(Stat(Path("users")).st_mode & 07777, 0640u);
}

TEST_F(SaveFileTest, AFullDiskIsReportedAndKeepsTheOldFile)
{
    // Every content is tried with every room that is too small for it: "short" has 5 bytes, so
    // only rooms 0 and 3 apply, while Big takes all four.
    for (const QByteArray& content : {QByteArray("short"), Big()})
        for (rlim_t room : {rlim_t(0), rlim_t(3), rlim_t(4096), rlim_t(65536)}) {
            if (static_cast<qsizetype>(room) >= content.size())
                continue;
            SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(content.size()) + " bytes");
            // Rewritten in each round so the check always sees a fresh "old".
            Write(Path("file"), "old");
            {
                const TNoRoomForFiles full(room);
                EXPECT_EQ(Outcome([&] { SaveFileWhole(Path("file"), content); }), "write");
            }
            EXPECT_EQ(Read(Path("file")), "old");
            // A failed save leaves no temporary file behind.
            EXPECT_EQ(Entries(folder.path()), QStringList{"file"});
        }
}

// A folder that takes no new file: written in place only with a backup
// folder, and a failed write puts the old content back.
class InPlaceTest : public SaveFileTest {
protected:
    // The folder is opened to all, "program" is made unwritable (0555) so no new file can appear
    // there, while "list" (0666) and "backups" (0777) stay writable for an ordinary user.
    InPlaceTest()
    {
        ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
        QDir(folder.path()).mkdir("program");
        QDir(folder.path()).mkdir("backups");
        ::chmod(QFile::encodeName(Path("backups")).constData(), 0777);
        // The list is written before "program" is locked, since afterwards it could not be
        // created.
        Write(Path("program/list"), "old list", 0666);
        ::chmod(QFile::encodeName(Path("program")).constData(), 0555);
    }
    // Writable again, so the temporary folder's cleanup can remove the list.
    ~InPlaceTest() override { ::chmod(QFile::encodeName(Path("program")).constData(), 0755); }
};

TEST_F(InPlaceTest, WrittenInPlaceOnlyWithABackupFolder)
{
    // An in-place save must keep the same inode, which a replacement would not.
    const ino_t inode = Stat(Path("program/list")).st_ino;
    const TOrdinaryUser user;
    // Without a backup folder the save cannot make anything in "program" and fails at the create
    // stage.
    EXPECT_EQ(Outcome([&] { SaveFileWhole(Path("program/list"), "new list"); }), "create");
    EXPECT_EQ(Read(Path("program/list")), "old list");
    SaveFileWhole(Path("program/list"), "new", Path("backups"));
    // "new" has 3 bytes and "old list" 8, so the file must be cut as well as overwritten.
    EXPECT_EQ(Read(Path("program/list")), "new"); // shorter: cut to size
    EXPECT_EQ(Stat(Path("program/list")).st_ino, inode);
    // A finished save removes its backup.
    EXPECT_EQ(Entries(Path("backups")), QStringList{});
    EXPECT_EQ(Entries(Path("program")), QStringList{"list"});
}

TEST_F(InPlaceTest, AFullDiskPutsTheOldContentBack)
{
    const TOrdinaryUser user;
    {
        // The 8-byte backup fits in 4096 bytes but Big does not, so the write fails after the
        // backup exists and the old content is restored from it.
        const TNoRoomForFiles full(4096); // room for the backup, not for the new list
        EXPECT_EQ(Outcome([&] { SaveFileWhole(Path("program/list"), Big(), Path("backups")); }), "write");
    }
    EXPECT_EQ(Read(Path("program/list")), "old list");
    EXPECT_EQ(Entries(Path("backups")), QStringList{});
    {
        // With no room at all the backup itself fails, which counts as the create stage.
        const TNoRoomForFiles full(0); // not even room for the backup
        EXPECT_EQ(Outcome([&] { SaveFileWhole(Path("program/list"), Big(), Path("backups")); }), "create");
    }
    EXPECT_EQ(Read(Path("program/list")), "old list");
}

// A process killed halfway through an in-place write (here by the limit on
// file sizes) leaves a cut file; the next look puts the old content back.
TEST_F(InPlaceTest, AKilledSaveIsUndoneAtTheNextLook)
{
    // Forking lets the size limit kill only the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As root, the child drops all three user ids to kNobody for good, like an ordinary user;
        // exit code 3 marks a failed drop.
        if (::geteuid() == 0
            && ::setresuid(TOrdinaryUser::kNobody, TOrdinaryUser::kNobody, TOrdinaryUser::kNobody) != 0)
            ::_exit(3);
        // With the default action, crossing the size limit kills the child; if the signal were
        // ignored the write would just fail and the save would undo itself.
        std::signal(SIGXFSZ, SIG_DFL);
        // Soft limit 4096: the 8-byte backup fits, and the list is cut at 4096 bytes.
        const rlimit limit{4096, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            // Exit codes 0 and 1 mean the save returned or threw; the parent accepts only death by
            // SIGXFSZ.
            SaveFileWhole(Path("program/list"), Big(), Path("backups"));
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    EXPECT_EQ(Read(Path("program/list")).size(), 4096); // cut
    // The killed save leaves its one backup behind, which is what recovery works from.
    EXPECT_EQ(Entries(Path("backups")).size(), 1);

    // The backup belongs to "program/list", so recovery for another path leaves it alone.
    RecoverInterruptedSave(Path("elsewhere"), Path("backups")); // another file's: nothing happens
    EXPECT_EQ(Read(Path("program/list")).size(), 4096);
    RecoverInterruptedSave(Path("program/list"), Path("backups"));
    EXPECT_EQ(Read(Path("program/list")), "old list");
    EXPECT_EQ(Entries(Path("backups")), QStringList{});

    // A save that finished leaves nothing to undo.
    {
        const TOrdinaryUser user;
        // Saved as an ordinary user, like the killed child.
        SaveFileWhole(Path("program/list"), Big(), Path("backups"));
    }
    RecoverInterruptedSave(Path("program/list"), Path("backups"));
    EXPECT_EQ(Read(Path("program/list")), Big());
}

} // namespace
