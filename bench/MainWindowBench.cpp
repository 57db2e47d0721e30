#include "ResidentMemory.h"
#include "app/Mainu.h"
#include "frame/ChartWidget.h"
#include "frame/OzmiraFrameU.h"
#include "persons/PersonListFile.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::unique_ptr<TfmLifeCircle> ShownWindow()
{
    auto window = std::make_unique<TfmLifeCircle>();
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    return window;
}

void SetPersonsCount(TfmLifeCircle& window, int count)
{
    QLineEdit* edit = window.findChild<QComboBox*>(QStringLiteral("cbxPersons"))->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(count));
}

// A user's toggle of a curve line: one refresh of every frame, then the
// visible frames painted.
void ToggleLineAndPaint(TfmLifeCircle& window, QListWidgetItem* line)
{
    line->setCheckState(line->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    window.repaint();
}

void BM_RefreshTwentyFramesOf100Months(benchmark::State& state)
{
    const auto window = ShownWindow();
    SetPersonsCount(*window, 20);
    for (std::size_t row = 0; row < window->Frames().size(); ++row) // the spinner's top
        window->Frames().Frame(row)->findChild<QSpinBox*>(QStringLiteral("updown"))->setValue(kSpinnerMostMonths);
    QListWidgetItem* line = window->findChild<QListWidget*>(QStringLiteral("lstLines"))->item(0);
    for (auto _ : state)
        ToggleLineAndPaint(*window, line);
}
BENCHMARK(BM_RefreshTwentyFramesOf100Months)->Unit(benchmark::kMillisecond);

void BM_RefreshDefaultStack(benchmark::State& state)
{
    const auto window = ShownWindow();
    QListWidgetItem* line = window->findChild<QListWidget*>(QStringLiteral("lstLines"))->item(0);
    for (auto _ : state)
        ToggleLineAndPaint(*window, line);
}
BENCHMARK(BM_RefreshDefaultStack)->Unit(benchmark::kMillisecond);

QString Persons(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Person %1=19%2.%3.%4\r\n").arg(i).arg(50 + i % 50).arg(1 + i % 12).arg(1 + i % 28);
    return text;
}

void BM_ShowFiveHundredPersons(benchmark::State& state)
{
    const auto window = ShownWindow();
    const QString text = Persons(500);
    double heapMib = 0;
    for (auto _ : state) {
        window->ShowPersons(QString());
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        window->ShowPersons(text);
        window->repaint();
        heapMib = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
    }
    state.counters["heap_MiB"] = heapMib;
}
BENCHMARK(BM_ShowFiveHundredPersons)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RefreshFiveHundredPersons(benchmark::State& state)
{
    const auto window = ShownWindow();
    window->ShowPersons(Persons(500));
    QListWidgetItem* line = window->findChild<QListWidget*>(QStringLiteral("lstLines"))->item(0);
    for (auto _ : state)
        ToggleLineAndPaint(*window, line);
}
BENCHMARK(BM_RefreshFiveHundredPersons)->Unit(benchmark::kMillisecond);

// ShowPersons of n persons up to the window repainted, and the resident
// memory it adds to the window with an empty stack. Two persons is the
// default stack's size, for comparison.
void BM_ShowPersons(benchmark::State& state)
{
    const auto window = ShownWindow();
    const QString text = Persons(static_cast<int>(state.range(0)));
    double aboveMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->ShowPersons(QString());
        window->repaint();
        malloc_trim(0);
        const double before = ResidentMiB();
        state.ResumeTiming();
        window->ShowPersons(text);
        window->repaint();
        state.PauseTiming();
        aboveMiB = ResidentMiB() - before;
        state.ResumeTiming();
    }
    state.counters["rss_MiB_added"] = aboveMiB;
}
BENCHMARK(BM_ShowPersons)->Arg(2)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A view month picked from the list with n persons shown, up to the repaint.
void BM_ViewMonthChange(benchmark::State& state)
{
    const auto window = ShownWindow();
    window->ShowPersons(Persons(static_cast<int>(state.range(0))));
    auto* box = window->findChild<QComboBox*>(QStringLiteral("cbxViewMonth"));
    int index = box->currentIndex();
    for (auto _ : state) {
        index = index == 480 ? 481 : 480;
        box->setCurrentIndex(index);
        emit box->activated(index);
        window->repaint();
    }
}
BENCHMARK(BM_ViewMonthChange)->Arg(2)->Arg(10000)->Unit(benchmark::kMillisecond);

// One wheel step down the stack of n persons, up to the stack repainted;
// every 29th step brings a new row into view. The slowest step is kept.
void BM_WheelStep(benchmark::State& state)
{
    const auto window = ShownWindow();
    window->ShowPersons(Persons(static_cast<int>(state.range(0))));
    auto* area = window->findChild<QScrollArea*>(QStringLiteral("scrollContainer"));
    QWidget* viewport = area->viewport();
    QScrollBar* bar = area->verticalScrollBar();
    double slowestMs = 0;
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) {
            bar->setValue(0);
            QApplication::processEvents();
        }
        QElapsedTimer clock;
        clock.start();
        QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        viewport->repaint();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        slowestMs = std::max(slowestMs, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["slowest_ms"] = slowestMs;
}
BENCHMARK(BM_WheelStep)->Arg(20)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

// The calendar page: the first visit loads the web engine from its plugin
// (this program does not link it, as the program does not), writes the copy
// and loads it, up to the page's load event, after its script has drawn the
// grid; a revisit finds it shown already.
void SelectPage(TfmLifeCircle& window, int index)
{
    QTabBar* bar = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void VisitCalendarAndWait(TfmLifeCircle& window)
{
    SelectPage(window, 1); // makes the view and starts its load
    QObject* engine = window.findChild<QObject*>(QStringLiteral("webEngine"));
    if (!engine)
        return;
    QEventLoop loop;
    QObject::connect(engine, SIGNAL(loadFinished(bool)), &loop, SLOT(quit()));
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    window.repaint();
}

void BM_CalendarFirstVisit(benchmark::State& state)
{
    for (auto _ : state) {
        const auto window = ShownWindow();
        QElapsedTimer timer;
        timer.start();
        VisitCalendarAndWait(*window);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_CalendarFirstVisit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CalendarRevisit(benchmark::State& state)
{
    const auto window = ShownWindow();
    VisitCalendarAndWait(*window);
    for (auto _ : state) {
        state.PauseTiming();
        SelectPage(*window, 0);
        state.ResumeTiming();
        SelectPage(*window, 1);
        window->repaint();
    }
}
BENCHMARK(BM_CalendarRevisit)->Unit(benchmark::kMillisecond);

// Whole processes, from start to the first painted window, ours and the
// bare one taking turns.
double StartAndWait(const QString& program, long long* residentKib, const QStringList& arguments = {},
                    QByteArray* output = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OZMIRA_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(OZMIRA_STARTUP_PROBE));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(60000);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const QByteArray printed = process.readAllStandardOutput();
    if (residentKib && printed.startsWith("rss_kib "))
        *residentKib = printed.mid(8).trimmed().split('\n').value(0).toLongLong();
    if (output)
        *output = printed;
    return seconds;
}

// The two programs take turns, so that the machine's moods fall on both
// alike; the counters give each one's median and their ratio.
void BM_StartUpBesideBareWindow(benchmark::State& state)
{
    const QString directory = QCoreApplication::applicationDirPath();
    const QString ours = directory + QStringLiteral("/../app/ozmira");
    const QString bare = directory + QStringLiteral("/bare_window");
    std::vector<double> oursMs;
    std::vector<double> bareMs;
    long long residentKib = 0;
    for (auto _ : state) {
        oursMs.push_back(StartAndWait(ours, &residentKib) * 1000);
        bareMs.push_back(StartAndWait(bare, nullptr) * 1000);
        state.SetIterationTime(oursMs.back() / 1000);
    }
    state.counters["ozmira_ms"] = Median(oursMs);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["ratio"] = Median(oursMs) / Median(bareMs);
    state.counters["rss_MiB"] = static_cast<double>(residentKib) / 1024.0;
}
BENCHMARK(BM_StartUpBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

// The program started on a person list file of 460,734 persons, enciphered
// as the program saves it, up to its first paint; without arguments beside.
void BM_StartWithLargeListFile(benchmark::State& state)
{
    const QString ours = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/ozmira");
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("many.person"));
    {
        QStringList lines;
        lines.reserve(460734);
        for (int i = 0; i < 460734; ++i)
            lines << QStringLiteral("Person %1=19%2.%3.%4").arg(i).arg(50 + i % 50).arg(1 + i % 12).arg(1 + i % 28);
        SavePersonFile(lines, file);
    }
    std::vector<double> withFile;
    std::vector<double> without;
    long long residentKib = 0;
    long long plainKib = 0;
    for (auto _ : state) {
        QByteArray output;
        withFile.push_back(StartAndWait(ours, &residentKib, {file}, &output) * 1000);
        without.push_back(StartAndWait(ours, &plainKib) * 1000);
        if (!output.contains("error_boxes 0")) {
            state.SkipWithError("the program reported an error");
            return;
        }
        state.SetIterationTime(withFile.back() / 1000);
    }
    state.counters["with_file_ms"] = Median(withFile);
    state.counters["default_ms"] = Median(without);
    state.counters["with_file_rss_MiB"] = static_cast<double>(residentKib) / 1024.0;
    state.counters["default_rss_MiB"] = static_cast<double>(plainKib) / 1024.0;
}
BENCHMARK(BM_StartWithLargeListFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
