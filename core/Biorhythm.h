#pragma once

#include "core/DateRules.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Series indexes of a chart's curve set, in the order of the curve-line list.
enum TCurveIndex : int { kPhysical = 0, kEmotional = 1, kIntellectual = 2, kComposite = 3 };
inline constexpr int kCurveCount = 4;
inline constexpr std::array<int, 3> kCurvePeriods{23, 28, 33};

// One point of a series. The label views static storage that lives as long
// as the program, so it may be kept as it is.
struct TCurvePoint {
    double x;
    double y;
    std::string_view label;
};

// The four series of one chart as the computation sees them. The chart of
// the frame implements it on screen, tests and benchmarks in memory.
class TCurveSet {
public:
    virtual ~TCurveSet() = default;
    virtual void ClearSeries(int series) = 0;
    // Appends points in ascending x, several at a time: one call per point
    // would cost more than computing them.
    virtual void AddPoints(int series, std::span<const TCurvePoint> points) = 0;
    virtual bool SeriesActive(int series) const = 0;
};

struct TChartRange {
    TDateTime start; // first day of the view month
    TDateTime end; // first day after the range
    TDateTime last; // end - 1, the last day shown
};

// How many months a chart shows: the months spinner's range, and one past
// its top, which the spinner announces and a chart takes too. The command
// line asks for 1 to kMostChartMonths.
inline constexpr int kSpinnerLeastMonths = 0;
inline constexpr int kSpinnerMostMonths = 100;
inline constexpr int kMostChartMonths = kSpinnerMostMonths + 1;

// The date range of a redraw. Characters 1-4 of the view month are its year
// and 6-7 its month; the fifth is not looked at. Throws TOzmiraError with
// "'<text>' is not a valid integer value" or the date encode error. A range
// that reaches past 9999.12.31 is cut there.
TChartRange ComputeChartRange(std::string_view viewMonth, std::int32_t months);

// Clears the four series and adds one point per day from start to end,
// end included (x = 1, 2, ...; label = day of month, empty for end).
void FillCurves(TCurveSet& curves, TDateTime birthday, TDateTime start, TDateTime end);

// A chart is shown when at least one of its series is active.
bool AnySeriesActive(const TCurveSet& curves);

// One day of a person's chart: the values the curves give it and the
// cycles for which it is a critical day.
struct TDayValues {
    std::int64_t age = 0; // days since the birthday, negative before it
    std::array<double, kCurveCount> values{};
    // Physical, emotional, intellectual: the curve crosses its zero line
    // between this day and the next. The composite has no critical days.
    std::array<bool, 3> critical{};

    int CriticalCount() const { return critical[0] + critical[1] + critical[2]; }
};

// The values exactly as FillCurves gives them for that day.
TDayValues DayValues(TDateTime birthday, TDateTime day);

// A value of -1..1 as a whole signed percentage: +87%, 0%, -43%.
std::string SignedPercent(double value);

// A curve of the given period crosses zero at every multiple of half its
// period; the day holding the crossing is a critical day. Before birth the
// curves lie flat and there are none.
bool IsCriticalAge(std::int64_t age, int period);

// The comma-separated values of the days from start to last, a header row
// first: date, age, the four values in full precision, the three critical
// flags. Lines end in CR LF, as the person list text's do.
std::string ValuesCsv(TDateTime birthday, TDateTime start, TDateTime last);
