/*
 * Times the core chart work without any window: filling the curve series for 101 months, and
 * computing that span's chart range.
 */
#include "MemoryCurveSet.h"
#include "core/Biorhythm.h"

#include <benchmark/benchmark.h>

namespace {

// The largest redraw a frame makes: 101 months, about 3,100 points a series.
void BM_FillCurves101Months(benchmark::State& state)
{
    TMemoryCurveSet curves;
    // Space for 3,200 points, above the 3,100 or so a series holds, so filling needs no growth
    // inside the timed loop.
    for (auto& series : curves.series)
        series.reserve(3200);
    const TChartRange range = ComputeChartRange("2024.12", 101);
    const TDateTime birthday = MakeDate(1984, 5, 17);
    for (auto _ : state) {
        FillCurves(curves, birthday, range.start, range.end);
        benchmark::DoNotOptimize(curves.series[3].data());
        benchmark::ClobberMemory();
    }
    // Items are counted as the points of one series per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(curves.series[0].size()));
}
BENCHMARK(BM_FillCurves101Months)->Unit(benchmark::kMicrosecond);

void BM_ComputeChartRange(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeChartRange("2024.12", 101));
}
BENCHMARK(BM_ComputeChartRange);

} // namespace
