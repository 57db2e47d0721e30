/*
 * Tests ComputeChartRange, FillCurves and AnySeriesActive. ComputeChartRange reads a "yyyy.mm"
 * view month and a month count into start, end and last; FillCurves then fills each of kCurveCount
 * series with one point per day from start to end inclusive, x counting from 1 and each label the
 * day of the month except on the final point, which has none. ReferencePoint recomputes each value
 * with long double sines, and the curves must match it bit for bit. Days before birth are zero in
 * every series.
 */
#include "core/Biorhythm.h"
#include "MemoryCurveSet.h"
#include "core/OzmiraError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The computation written out the straightforward way, point by point.
struct TReferencePoint {
    double values[kCurveCount];
};

TReferencePoint ReferencePoint(std::int64_t age)
{
    // Ages before birth give zero in all four values.
    if (age < 0)
        return {{0, 0, 0, 0}};
    // Pi as a long double literal, more precise than a double.
    const long double pi = 3.14159265358979323851L;
    long double v[3];
    for (int k = 0; k < 3; ++k) {
        const int period = kCurvePeriods[k];
        // The age is reduced by the period first, so the sine's argument stays below 2 pi and
        // large ages keep their precision.
        const std::int64_t r = age % period;
        // The values are compared bit for bit, so this order of multiplications and the division
        // matter; another order could round differently.
        v[k] = sinl(((static_cast<long double>(r) * 2) * pi) / period);
    }
    // The composite is the plain mean of the three curves.
    const long double composite = (v[0] + v[1] + v[2]) / 3;
    return {{static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]),
             static_cast<double>(composite)}};
}

void ExpectError(auto&& call, const std::string& message)
{
    try {
        call();
        // Reached only when no exception is thrown; exceptions of other types are not caught and
        // fail the test.
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const TOzmiraError& error) {
        EXPECT_EQ(error.what(), message);
    }
}

TEST(ChartRange, WorkedExampleAndMonthCounts)
{
    // End is start plus the month count and last is end minus one day, so January 2000 runs from
    // January 1 to February 1 with January 31 as last.
    const TChartRange january = ComputeChartRange("2000.01", 1);
    EXPECT_EQ(january.start, MakeDate(2000, 1, 1));
    EXPECT_EQ(january.end, MakeDate(2000, 2, 1));
    EXPECT_EQ(january.last, MakeDate(2000, 1, 31));

    // Zero months gives end equal to start, and last is still the day before.
    const TChartRange none = ComputeChartRange("2024.05", 0);
    EXPECT_EQ(none.end, none.start);
    EXPECT_EQ(none.last, MakeDate(2024, 4, 30));

    // -1 months: the last day is that of the second month before the view month.
    const TChartRange backwards = ComputeChartRange("2024.05", -1);
    EXPECT_EQ(backwards.end, MakeDate(2024, 4, 1));
    EXPECT_EQ(backwards.last, MakeDate(2024, 3, 31));

    // 101 months is 8 years and 5 months, so December 2024 plus 101 months gives May 2033.
    EXPECT_EQ(ComputeChartRange("2024.12", 101).end, MakeDate(2033, 5, 1));
    // A year below 1000 is written with a leading zero.
    EXPECT_EQ(ComputeChartRange("0985.03", 1).start, MakeDate(985, 3, 1));
}

TEST(ChartRange, EndsWithTheLastDayTheDateRulesKnow)
{
    const TDateTime lastDay = MakeDate(9999, 12, 31);
    const struct {
        const char* viewMonth;
        int months;
    } reachingPast[] = {{"9999.12", 1}, {"9999.12", 101}, {"9999.01", 13}, {"9991.09", 101}};
    for (const auto& c : reachingPast) {
        SCOPED_TRACE(std::string(c.viewMonth) + " +" + std::to_string(c.months));
        const TChartRange range = ComputeChartRange(c.viewMonth, c.months);
        EXPECT_EQ(range.last, lastDay);
        EXPECT_EQ(range.end, lastDay + 1);
        TMemoryCurveSet curves;
        // Filling up to an end one day past the last date still works, because the final point
        // needs no label.
        EXPECT_NO_THROW(FillCurves(curves, MakeDate(1985, 6, 15), range.start, range.end));
        EXPECT_EQ(curves.series[0].size(), static_cast<std::size_t>(range.end - range.start) + 1);
    }
    // 9999.01 plus 12 months ends at the first day after the calendar, so last is 9999-12-31
    // without clamping.
    EXPECT_EQ(ComputeChartRange("9999.01", 12).last, lastDay); // exactly to the end, no cut
    EXPECT_EQ(ComputeChartRange("9998.12", 12).last, MakeDate(9999, 11, 30));
}

TEST(ChartRange, FifthCharacterIsNotLookedAt)
{
    // The year comes from characters 1 to 4 and the month from 6 and 7, so the separator and
    // anything after the month are ignored.
    EXPECT_EQ(ComputeChartRange("2024-05", 3).start, ComputeChartRange("2024.05", 3).start);
    EXPECT_EQ(ComputeChartRange("2024x05", 3).end, ComputeChartRange("2024.05", 3).end);
    EXPECT_EQ(ComputeChartRange("2024.05.17", 1).start, MakeDate(2024, 5, 1)); // only 6-7 read
}

TEST(ChartRange, Errors)
{
    ExpectError([] { ComputeChartRange("abcd.01", 1); }, "'abcd' is not a valid integer value");
    ExpectError([] { ComputeChartRange("2024.x1", 1); }, "'x1' is not a valid integer value");
    // A short text yields an empty month, which is quoted in the message.
    ExpectError([] { ComputeChartRange("2024.", 1); }, "'' is not a valid integer value");
    ExpectError([] { ComputeChartRange("2024", 1); }, "'' is not a valid integer value");
    ExpectError([] { ComputeChartRange("", 1); }, "'' is not a valid integer value");
    ExpectError([] { ComputeChartRange("20 4.01", 1); }, "'20 4' is not a valid integer value");
    // The month text is a number but no month, so the failure comes from the date encoding; "-1"
    // is parsed as -1 and fails there too.
    ExpectError([] { ComputeChartRange("2024.13", 1); }, "Invalid argument to date encode");
    ExpectError([] { ComputeChartRange("0000.01", 1); }, "Invalid argument to date encode");
    ExpectError([] { ComputeChartRange("2024.-1", 1); }, "Invalid argument to date encode");
    EXPECT_EQ(ComputeChartRange("2024. 5", 1).start, MakeDate(2024, 5, 1)); // blank-padded month
    EXPECT_EQ(ComputeChartRange("9999.12", 0).start, MakeDate(9999, 12, 1));
}

struct TWorkedRow {
    int i;
    const char* label;
    double physical, emotional, intellectual, composite;
};

// The worked example: birthday 2000-01-01, view month 2000.01, one month.
const TWorkedRow kWorkedExample[] = {
    {0, "1", 0, 0, 0, 0},
    {1, "2", 0.2698, 0.2225, 0.1893, 0.2272},
    {7, "8", 0.9423, 1, 0.9718, 0.9714},
    {23, "24", 0, -0.9010, -0.9450, -0.6153},
    {28, "29", 0.9791, 0, -0.8146, 0.0548},
    {31, "", 0.8170, 0.6235, -0.3717, 0.3563},
};

TEST(FillCurves, WorkedExample)
{
    TMemoryCurveSet curves;
    const TChartRange range = ComputeChartRange("2000.01", 1);
    FillCurves(curves, MakeDate(2000, 1, 1), range.start, range.end);
    for (const auto& series : curves.series)
        ASSERT_EQ(series.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(curves.series[0][i].x, i + 1);
        EXPECT_EQ(curves.series[3][i].label, i == 31 ? "" : std::to_string(i + 1));
    }
    for (const TWorkedRow& row : kWorkedExample) {
        SCOPED_TRACE(row.i);
        const double expected[] = {row.physical, row.emotional, row.intellectual, row.composite};
        for (int s = 0; s < kCurveCount; ++s) {
            const TCurvePoint& point = curves.series[s][row.i];
            EXPECT_EQ(point.label, row.label);
            // 0.00005 is half a unit in the fourth decimal shown in the table.
            EXPECT_NEAR(point.y, expected[s], 0.00005) << "series " << s;
        }
    }
}

TEST(FillCurves, DaysBeforeBirthAreZero)
{
    TMemoryCurveSet curves;
    const TChartRange range = ComputeChartRange("2000.01", 1);
    // The birthday January 11 is point 10; points 0 to 10 are zero, and point 11 has age 1.
    FillCurves(curves, MakeDate(2000, 1, 11), range.start, range.end);
    for (int s = 0; s < kCurveCount; ++s) {
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(curves.series[s][i].y, 0.0) << "series " << s << " point " << i;
        EXPECT_EQ(curves.series[s][11].label, "12");
        EXPECT_EQ(curves.series[s][11].y, ReferencePoint(1).values[s]);
    }

    // Birthday after the whole range: all zero, labels still the days.
    FillCurves(curves, MakeDate(2001, 1, 1), range.start, range.end);
    for (int s = 0; s < kCurveCount; ++s)
        for (const TCurvePoint& point : curves.series[s])
            EXPECT_EQ(point.y, 0.0);
    EXPECT_EQ(curves.series[2][30].label, "31");
}

TEST(FillCurves, PointCountsFollowTheRange)
{
    struct TCase {
        const char* viewMonth;
        int months;
        std::size_t points;
    };
    const TCase cases[] = {
        {"2024.02", 1, 30}, {"2023.02", 1, 29}, {"2024.05", 0, 1}, {"2024.05", -1, 0}, {"2024.01", 12, 367},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.viewMonth) + " " + std::to_string(c.months));
        TMemoryCurveSet curves;
        curves.series[1].push_back({99, 99, "stale"}); // a fill replaces what was there
        const TChartRange range = ComputeChartRange(c.viewMonth, c.months);
        FillCurves(curves, MakeDate(1990, 6, 15), range.start, range.end);
        for (const auto& series : curves.series)
            EXPECT_EQ(series.size(), c.points);
    }

    // Months 0: the one point has the start day's values and an empty label.
    TMemoryCurveSet curves;
    const TChartRange range = ComputeChartRange("2024.05", 0);
    FillCurves(curves, MakeDate(1990, 6, 15), range.start, range.end);
    // The age in days is the difference of the day numbers.
    const auto age = static_cast<std::int64_t>(range.start - MakeDate(1990, 6, 15));
    EXPECT_EQ(curves.series[3][0].label, "");
    EXPECT_EQ(curves.series[3][0].y, ReferencePoint(age).values[3]);
}

TEST(FillCurves, AgeMultipleOf21252IsZeroEverywhere)
{
    TMemoryCurveSet curves;
    const TDateTime birthday = MakeDate(1900, 3, 1);
    // An age of 2 x 21252 = 42504 days.
    const TDateTime start = birthday + 2 * 21252;
    FillCurves(curves, birthday, start, start + 1);
    for (int s = 0; s < kCurveCount; ++s)
        EXPECT_EQ(curves.series[s][0].y, 0.0);
}

// Every value equals the straightforward computation bit for bit, from
// birth to an age of more than 27 years, and again at ages near the end of
// the calendar.
TEST(FillCurves, EqualsTheStraightforwardComputationExactly)
{
    const struct {
        TDateTime birthday;
        TDateTime start;
        int months;
    } spans[] = {
        {MakeDate(1950, 7, 20), MakeDate(1950, 7, 1), 330},
        {MakeDate(1, 1, 1), MakeDate(9990, 1, 1), 119},
    };
    // The first span starts 19 days before birth and runs 330 months; the second covers the last
    // 119 months of the calendar, at ages of millions of days.
    for (const auto& span : spans) {
        TMemoryCurveSet curves;
        const TDateTime end = AddMonths(span.start, span.months);
        FillCurves(curves, span.birthday, span.start, end);
        // The first span's age starts negative, and ReferencePoint gives zero there.
        const auto d0 = static_cast<std::int64_t>(std::floor(span.start - span.birthday));
        ASSERT_EQ(curves.series[0].size(), static_cast<std::size_t>(end - span.start + 1));
        for (std::size_t i = 0; i < curves.series[0].size(); ++i) {
            const TReferencePoint expected = ReferencePoint(d0 + static_cast<std::int64_t>(i));
            const std::string label = i + 1 == curves.series[0].size()
                ? ""
                : std::to_string(DayOfMonth(span.start + static_cast<double>(i)));
            for (int s = 0; s < kCurveCount; ++s) {
                const TCurvePoint& point = curves.series[s][i];
                ASSERT_EQ(point.y, expected.values[s]) << "series " << s << " point " << i;
                ASSERT_EQ(point.x, static_cast<double>(i + 1));
                ASSERT_EQ(point.label, label);
            }
        }
    }
}

TEST(FillCurves, ActiveFlagsDecideVisibility)
{
    TMemoryCurveSet curves;
    // A new set counts as active, and one active series is enough.
    EXPECT_TRUE(AnySeriesActive(curves));
    curves.active = {false, false, false, true};
    EXPECT_TRUE(AnySeriesActive(curves));
    curves.active = {false, false, false, false};
    EXPECT_FALSE(AnySeriesActive(curves));
}

} // namespace
