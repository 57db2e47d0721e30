#include "EventCounter.h"
#include "frame/ChartWidget.h"
#include "frame/DayReadout.h"
#include "frame/OzmiraFrameU.h"

#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A redraw as the program makes one: over 101 months the spinner's arrow
// pressed at its top (its value stays), over fewer a refresh.
void RedrawFrame(TOzmiraFrame& frame, int months)
{
    if (months > kSpinnerMostMonths)
        frame.findChild<QSpinBox*>(QStringLiteral("updown"))->stepBy(1);
    else
        frame.Refresh(frame.State().active, QStringLiteral("2024.12"), "2024.12");
}

// A frame made as the stack makes one, showing `months` months: up to
// 100 by the spinner's value, 101 by its arrow pressed at the top.
std::unique_ptr<TOzmiraFrame> FrameForMonths(int months)
{
    auto frame = std::make_unique<TOzmiraFrame>();
    frame->Show(TFrameState::ForPerson(QStringLiteral("X"), MakeDate(1984, 5, 17), QStringLiteral("2024.12")));
    auto* spinner = frame->findChild<QSpinBox*>(QStringLiteral("updown"));
    spinner->setValue(std::min(months, kSpinnerMostMonths));
    RedrawFrame(*frame, months);
    return frame;
}

// What a user waits for after a change: the redraw and one paint of the
// frame at its size.
void RedrawAndPaint(benchmark::State& state, int months)
{
    const auto frame = FrameForMonths(months);
    QImage image(frame->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        RedrawFrame(*frame, months);
        frame->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK_CAPTURE(RedrawAndPaint, 101_months, 101)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RedrawAndPaint, 1_month, 1)->Unit(benchmark::kMillisecond);

// The heap a frame holds once drawn for 101 months, averaged over twenty.
void BM_FrameMemory101Months(benchmark::State& state)
{
    constexpr int kFrames = 20;
    double perFrame = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        std::vector<std::unique_ptr<TOzmiraFrame>> frames;
        for (int i = 0; i < kFrames; ++i) {
            frames.push_back(FrameForMonths(101));
        }
        perFrame = static_cast<double>(mallinfo2().uordblks - before) / kFrames;
    }
    state.counters["bytes_per_frame"] = perFrame;
}
BENCHMARK(BM_FrameMemory101Months)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same without the screen's marks (today line, critical days): what
// they add is the difference.
void BM_RedrawAndPaintWithoutMarks101Months(benchmark::State& state)
{
    const auto frame = FrameForMonths(101);
    QImage image(frame->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        RedrawFrame(*frame, 101);
        TChartPicture bare = frame->Chart().Picture();
        bare.ClearDays();
        frame->Chart().Show(std::move(bare));
        frame->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RedrawAndPaintWithoutMarks101Months)->Unit(benchmark::kMillisecond);

void BM_ReadoutText(benchmark::State& state)
{
    const TDateTime birthday = MakeDate(1984, 5, 17);
    TDateTime day = MakeDate(2024, 12, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DayReadout(birthday, day));
        day = day + 1 > MakeDate(2033, 5, 1) ? MakeDate(2024, 12, 1) : day + 1;
    }
}
BENCHMARK(BM_ReadoutText)->Unit(benchmark::kMicrosecond);

// One step of the pointer along a shown 101-month chart with the read-out
// up: the tooltip follows, the chart is not painted again.
void BM_HoverStep101Months(benchmark::State& state)
{
    const auto frame = FrameForMonths(101);
    frame->show();
    QApplication::processEvents();
    TEventCounter paints(QEvent::Paint);
    frame->Chart().installEventFilter(&paints);
    const int y = frame->height() / 2;
    int x = 100;
    const QPoint start(x, y);
    QHelpEvent help(QEvent::ToolTip, start, frame->mapToGlobal(start));
    QApplication::sendEvent(frame.get(), &help);
    for (auto _ : state) {
        x = x + 3 > frame->width() - 10 ? 100 : x + 3;
        QTest::mouseMove(frame.get(), QPoint(x, y));
        QApplication::processEvents();
    }
    state.counters["chart_paints"] = paints.count;
    state.counters["tooltip_shown"] = QToolTip::isVisible();
}
BENCHMARK(BM_HoverStep101Months)->Unit(benchmark::kMillisecond);

void Export(benchmark::State& state, const char* name)
{
    const auto frame = FrameForMonths(101);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(name));
    for (auto _ : state) {
        // As the menu's export: the output of what the frame shows.
        const TChartOutput output = frame->Output();
        if (path.endsWith(QLatin1String(".pdf")))
            output.SavePrintedPage(path);
        else
            output.SaveImage(path, 2);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK_CAPTURE(Export, png_101_months, "chart.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, svg_101_months, "chart.svg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, pdf_101_months, "page.pdf")->Unit(benchmark::kMillisecond);

} // namespace
