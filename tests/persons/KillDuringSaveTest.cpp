#include "SaveLoopLists.h"
#include "persons/PersonListFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

// A child saves two large lists in turn and is killed at random moments:
// after every kill the file must read back as one of the two, whole. In a
// folder that takes no new file the list is written in place, and the next
// read undoes a write that was cut off.
void KillSavesAt(const QString& path, const QStringList& childArguments)
{
    const QStringList lists[2] = {SaveLoopList(0), SaveLoopList(1)};

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(1, 120); // milliseconds into the saving
    constexpr int kTrials = 25;
    int sawFirst = 0;
    int sawSecond = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        QProcess child;
        child.start(QStringLiteral(OZMIRA_SAVE_LOOP), QStringList{path} + childArguments);
        ASSERT_TRUE(child.waitForStarted(10000));
        ASSERT_TRUE(child.waitForReadyRead(10000)); // "saving"
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(10000));

        const QStringList read = LoadPersonFile(path);
        ASSERT_TRUE(read == lists[0] || read == lists[1])
            << "trial " << trial << ": " << read.size() << " lines, neither list";
        (read == lists[0] ? sawFirst : sawSecond)++;
    }
    ::testing::Test::RecordProperty("first_list_seen", sawFirst);
    ::testing::Test::RecordProperty("second_list_seen", sawSecond);
    std::printf("kill-during-save: %d trials, first list %d times, second %d times\n", kTrials, sawFirst, sawSecond);
}

TEST(KillDuringSave, TheFileIsAlwaysOneWholeList)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ozmira.person"));
    SavePersonFile(SaveLoopList(0), path);
    KillSavesAt(path, {});
}

TEST(KillDuringSave, AListWrittenInPlaceIsAlwaysOneWholeList)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to keep an ordinary user out of the folder";
    const QTemporaryDir folder;
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    const QString bin = folder.filePath(QStringLiteral("bin"));
    const QString data = folder.filePath(QStringLiteral("data"));
    QDir().mkdir(bin);
    QDir().mkdir(data);
    ::chmod(QFile::encodeName(data).constData(), 0777);
    const QString path = bin + QStringLiteral("/ozmira.person");
    SavePersonFile(SaveLoopList(0), path);
    ::chmod(QFile::encodeName(path).constData(), 0666);
    ::chmod(QFile::encodeName(bin).constData(), 0555);
    // The child and this process share the data folder that holds the copy.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    KillSavesAt(path, {QStringLiteral("--nobody")});
    qputenv("XDG_DATA_HOME", oldData);
    ::chmod(QFile::encodeName(bin).constData(), 0755);
    EXPECT_EQ(QDir(bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"ozmira.person"});
}

// Two windows, each a process of its own, read the list, add a person and
// save, again and again at the same time: no addition may be lost.
TEST(TwoWindowsRacing, EveryPersonAddedIsKept)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ozmira.person"));
    constexpr int kEach = 40;
    QProcess anna;
    QProcess bert;
    anna.start(QStringLiteral(OZMIRA_SAVE_LOOP),
               {path, QStringLiteral("--add"), QStringLiteral("Anna"), QString::number(kEach)});
    bert.start(QStringLiteral(OZMIRA_SAVE_LOOP),
               {path, QStringLiteral("--add"), QStringLiteral("Bert"), QString::number(kEach)});
    ASSERT_TRUE(anna.waitForFinished(60000) && bert.waitForFinished(60000));
    ASSERT_EQ(anna.exitCode(), 0) << anna.readAllStandardError().toStdString();
    ASSERT_EQ(bert.exitCode(), 0) << bert.readAllStandardError().toStdString();
    const QStringList lines = LoadPersonFile(path);
    EXPECT_EQ(lines.size(), 2 * kEach);
    for (int n = 0; n < kEach; ++n)
        for (const char* who : {"Anna", "Bert"}) {
            const QString line = QStringLiteral("%1%2=2000.01.01").arg(QLatin1String(who)).arg(n);
            EXPECT_EQ(lines.count(line), 1) << line.toStdString();
        }
}

} // namespace
