// The person list file with 10,000 persons: what the user waits for when the
// person list dialog opens (load) and closes (save); the dialog itself with
// 100,000 persons, and left idle with one line of 10 MB.
#include "ResidentMemory.h"
#include "persons/PersonListFile.h"
#include "persons/PersonListU.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPersons = 10000;

double ProcessCpuSeconds()
{
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

QStringList ManyPersons(int count = kPersons)
{
    static const char16_t* const kSurnames[] = {u"张", u"李", u"王", u"Smith ", u"欧阳", u"Müller "};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        lines.append(QStringLiteral("%1%2 Lee=%3.%4.%5")
                         .arg(QString::fromUtf16(kSurnames[i % 6]))
                         .arg(i)
                         .arg(1940 + i % 80)
                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
    }
    return lines;
}

void BM_LoadPersonFile(benchmark::State& state)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.person"));
    SavePersonFile(ManyPersons(), path);
    for (auto _ : state) {
        const QStringList lines = LoadPersonFile(path);
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_LoadPersonFile)->Unit(benchmark::kMillisecond);

void BM_SavePersonFile(benchmark::State& state)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.person"));
    const QStringList lines = ManyPersons();
    for (auto _ : state)
        SavePersonFile(lines, path);
}
BENCHMARK(BM_SavePersonFile)->Unit(benchmark::kMillisecond);

// A hand-written file of the same persons in UTF-8: read without the cipher.
void BM_LoadPlainFile(benchmark::State& state)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plain.person"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(PersonListText(ManyPersons()).toUtf8()) < 0)
            state.SkipWithError("cannot write the plain file");
    }
    for (auto _ : state) {
        const QStringList lines = LoadPersonFile(path);
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_LoadPlainFile)->Unit(benchmark::kMillisecond);

// What the user waits for at the person button: the dialog read from its
// file, laid out and painted, with a thousand persons in it.
void BM_OpenDialogThousandPersons(benchmark::State& state)
{
    const QString path = PersonListFilePath();
    const bool existed = QFile::exists(path);
    if (existed) {
        state.SkipWithError("a person list file lies beside the benchmark already");
        return;
    }
    SavePersonFile(ManyPersons(1000), path);
    for (auto _ : state) {
        TfmPersonList dialog;
        dialog.show();
        QApplication::processEvents();
        dialog.repaint();
        benchmark::DoNotOptimize(dialog.SelectedText().size());
    }
    QFile::remove(path);
}
BENCHMARK(BM_OpenDialogThousandPersons)->Unit(benchmark::kMillisecond);

// The dialog with a list of 100,000 persons: opening it (read, laid out,
// painted) and closing it unchanged (the list saved), each timed, and the
// memory it holds while open.
void BM_DialogHundredThousandPersons(benchmark::State& state)
{
    const QString path = PersonListFilePath();
    if (QFile::exists(path)) {
        state.SkipWithError("a person list file lies beside the benchmark already");
        return;
    }
    SavePersonFile(ManyPersons(100000), path);
    const double startMiB = ResidentMiB();
    double openMs = 0;
    double closeMs = 0;
    double openMiB = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto dialog = std::make_unique<TfmPersonList>();
        dialog->show();
        QApplication::processEvents();
        dialog->repaint();
        openMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        openMiB = ResidentMiB() - startMiB;
        clock.restart();
        dialog->done(QDialog::Rejected);
        dialog.reset();
        closeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime((openMs + closeMs) / 1000);
    }
    state.counters["open_ms"] = openMs;
    state.counters["close_ms"] = closeMs;
    state.counters["open_MiB_above_start"] = openMiB;
    QFile::remove(path);
}
BENCHMARK(BM_DialogHundredThousandPersons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The dialog left alone with a list of one line of 10 MB: the share of a
// core it takes over two seconds.
void BM_DialogIdleWithTenMegabyteLine(benchmark::State& state)
{
    const QString path = PersonListFilePath();
    if (QFile::exists(path)) {
        state.SkipWithError("a person list file lies beside the benchmark already");
        return;
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(10 * 1024 * 1024, 'x')) < 0)
            state.SkipWithError("cannot write the list");
    }
    TfmPersonList dialog;
    dialog.show();
    QApplication::processEvents();
    double share = 0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        QEventLoop idle;
        QTimer::singleShot(2000, &idle, &QEventLoop::quit);
        idle.exec();
        share = (ProcessCpuSeconds() - cpuBefore) / (static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["core_percent"] = share * 100;
    dialog.done(QDialog::Rejected);
    QFile::remove(path);
}
BENCHMARK(BM_DialogIdleWithTenMegabyteLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
