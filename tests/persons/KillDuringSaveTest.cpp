#include "PersonListFile.h"
#include "SaveLoopLists.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

// A child saves two large lists in turn and is killed at random moments:
// after every kill the file must read back as one of the two, whole.
TEST(KillDuringSave, TheFileIsAlwaysOneWholeList)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ozmira.person"));
    const QStringList lists[2] = {SaveLoopList(0), SaveLoopList(1)};
    SavePersonFile(lists[0], path);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(1, 120); // milliseconds into the saving
    constexpr int kTrials = 25;
    int sawFirst = 0;
    int sawSecond = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        QProcess child;
        child.start(QStringLiteral(OZMIRA_SAVE_LOOP), {path});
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
    RecordProperty("first_list_seen", sawFirst);
    RecordProperty("second_list_seen", sawSecond);
    std::printf("kill-during-save: %d trials, first list %d times, second %d times\n", kTrials, sawFirst, sawSecond);
}

} // namespace
