// The person list file with 10,000 persons: what the user waits for when the
// person list dialog opens (load) and closes (save).
#include "PersonListFile.h"
#include "PersonListU.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPersons = 10000;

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

} // namespace
