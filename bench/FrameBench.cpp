#include "ChartWidget.h"
#include "OzmiraFrameU.h"

#include <QApplication>
#include <QImage>
#include <QSpinBox>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<TOzmiraFrame> FrameForMonths(int months)
{
    auto frame = std::unique_ptr<TOzmiraFrame>(
        TOzmiraFrame::CreateForPerson(nullptr, QStringLiteral("X"), MakeDate(1984, 5, 17), QStringLiteral("2024.12")));
    frame->findChild<QSpinBox*>(QStringLiteral("updown"))->setValue(std::min(months, 100));
    return frame;
}

// What a user waits for after a change: the redraw and one paint of the
// frame at its size.
void RedrawAndPaint(benchmark::State& state, int months)
{
    const auto frame = FrameForMonths(months);
    QImage image(frame->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame->Redraw(QStringLiteral("2024.12"), MakeDate(1984, 5, 17), months);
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
            frames.back()->Redraw(QStringLiteral("2024.12"), MakeDate(1984, 5, 17), 101);
        }
        perFrame = static_cast<double>(mallinfo2().uordblks - before) / kFrames;
    }
    state.counters["bytes_per_frame"] = perFrame;
}
BENCHMARK(BM_FrameMemory101Months)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
