/*
 * Checks the per-day biorhythm values against the chart's curves, a worked example, the
 * critical-day rule and the CSV export. DayValues is compared bit for bit with the series
 * FillCurves fills. IsCriticalAge is compared with an independent sign-change test over a whole
 * joint cycle. ValuesCsv is parsed back cell by cell and matched against DayValues, and
 * SignedPercent is checked on a table of rounding cases.
 */
#include "MemoryCurveSet.h"
#include "core/Biorhythm.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Birthday shared by the worked example and the CSV test, so their ages count from 2000.01.01.
const TDateTime kBirthday = MakeDate(2000, 1, 1);

TEST(DayValues, AreThePointsOfTheCurves)
{
    // Every day of a long range, before and after birth, equals the chart's
    // point for it bit for bit.
    const TDateTime birthday = MakeDate(1980, 5, 3);
    const TDateTime start = MakeDate(1980, 1, 1);
    // The range starts before the birthday of 1980.05.03, so the zero values before birth are
    // compared too.
    const TDateTime end = AddMonths(start, 101);
    TMemoryCurveSet curves;
    FillCurves(curves, birthday, start, end);
    // The length of the first series gives the number of days, and index i is the day start + i.
    for (std::size_t i = 0; i < curves.series[0].size(); ++i) {
        const TDayValues v = DayValues(birthday, start + static_cast<double>(i));
        // Age is the signed whole-day difference, so it is negative here for the days before
        // birth.
        EXPECT_EQ(v.age, static_cast<std::int64_t>(start - birthday) + static_cast<std::int64_t>(i));
        // Exact equality, not near: DayValues must produce the very same doubles the curves hold.
        for (int c = 0; c < kCurveCount; ++c)
            ASSERT_EQ(v.values[c], curves.series[c][i].y) << "day " << i << " curve " << c;
    }
}

TEST(DayValues, WorkedExampleDays)
{
    // Seven days old: physical is sin(2π·7/23) ≈ 0.9423, emotional is sin(2π·7/28) = 1, and
    // intellectual is sin(2π·7/33) ≈ 0.9718. The composite is their mean, 2.9141/3 ≈ 0.9714.
    const TDayValues seventh = DayValues(kBirthday, MakeDate(2000, 1, 8));
    EXPECT_EQ(seventh.age, 7);
    EXPECT_NEAR(seventh.values[kPhysical], 0.9423, 5e-5);
    EXPECT_NEAR(seventh.values[kEmotional], 1.0, 5e-5);
    EXPECT_NEAR(seventh.values[kIntellectual], 0.9718, 5e-5);
    EXPECT_NEAR(seventh.values[kComposite], 0.9714, 5e-5);
    EXPECT_EQ(seventh.CriticalCount(), 0);

    const TDayValues birth = DayValues(kBirthday, kBirthday);
    // At age 0 all three sines start at zero, so each curve is critical.
    EXPECT_EQ(birth.CriticalCount(), 3);

    const TDayValues before = DayValues(kBirthday, MakeDate(1999, 12, 22));
    EXPECT_EQ(before.age, -10);
    // Before birth every value is zero and no day is critical.
    EXPECT_EQ(before.values, (std::array<double, kCurveCount>{}));
    EXPECT_EQ(before.CriticalCount(), 0);
}

// A day is critical when its curve changes sign in [age, age + 1). The
// crossings lie on whole or half days, so the sine a quarter day before
// and three quarters after the day's start is never zero and tells it.
bool ChangesSign(std::int64_t age, int period)
{
    // For period 23 and age 11, the sine is positive at 10.75 and negative at 11.75. The crossing
    // at 11.5 lies inside [11, 12).
    const auto at = [period](double t) { return std::sin(2 * std::numbers::pi * t / period); };
    return (at(static_cast<double>(age) - 0.25) < 0) != (at(static_cast<double>(age) + 0.75) < 0);
}

TEST(CriticalDays, AreTheDaysOnWhichTheCurveChangesSign)
{
    // 23·28·33 days is one full joint cycle, so every phase of each period is covered.
    for (int c = 0; c < 3; ++c)
        for (std::int64_t age = 0; age < 23 * 28 * 33; ++age)
            ASSERT_EQ(IsCriticalAge(age, kCurvePeriods[c]), ChangesSign(age, kCurvePeriods[c]))
                << "period " << kCurvePeriods[c] << " age " << age;
    // Negative ages are never critical, which matches the zero values before birth.
    EXPECT_FALSE(IsCriticalAge(-23, 23));
    // The emotional curve crosses on whole days; the others on halves too.
    EXPECT_TRUE(IsCriticalAge(14, 28));
    // The 28-day curve crosses at 14. Age 13 covers [13, 14), which excludes 14.
    EXPECT_FALSE(IsCriticalAge(13, 28));
    EXPECT_TRUE(IsCriticalAge(11, 23));
    // The 23-day curve's crossing at 11.5 falls on age 11, so age 12 has none.
    EXPECT_FALSE(IsCriticalAge(12, 23));
}

// getline drops the separator, and a trailing separator adds no empty part, so the CSV's last line
// break adds no line.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

TEST(ValuesCsv, ReadsBackAsTheCurveValues)
{
    const TDateTime start = MakeDate(1999, 12, 30);
    const TDateTime last = MakeDate(2000, 2, 29);
    const std::string csv = ValuesCsv(kBirthday, start, last);
    std::vector<std::string> lines = Split(csv, '\n');
    // One header plus one line per day, both ends included. 1999.12.30 to 2000.02.29 is 2 + 31 +
    // 29 = 62 days, so 63 lines.
    ASSERT_EQ(lines.size(), 1 + static_cast<std::size_t>(last - start + 1));
    EXPECT_EQ(lines[0],
              "date,day_of_life,physical,emotional,intellectual,composite,"
              "critical_physical,critical_emotional,critical_intellectual\r");
    // Two days before birth: age -2, and all values and flags are zero.
    EXPECT_EQ(lines[1], "1999.12.30,-2,0,0,0,0,0,0,0\r");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Every line ends in CR before the LF.
        ASSERT_EQ(lines[i].back(), '\r');
        lines[i].pop_back();
        const std::vector<std::string> cells = Split(lines[i], ',');
        ASSERT_EQ(cells.size(), 9u) << lines[i];
        const TDateTime day = start + static_cast<double>(i - 1);
        const TDayValues v = DayValues(kBirthday, day);
        EXPECT_EQ(cells[0], FormatDate("yyyy.mm.dd", day));
        EXPECT_EQ(cells[1], std::to_string(v.age));
        for (int c = 0; c < kCurveCount; ++c) {
            double read = 0;
            // from_chars reads the cell back, and the cell must hold enough digits to give the
            // identical double.
            std::from_chars(cells[2 + c].data(), cells[2 + c].data() + cells[2 + c].size(), read);
            EXPECT_EQ(read, v.values[c]) << lines[i]; // full precision: exactly the same double
        }
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cells[6 + c], v.critical[c] ? "1" : "0");
    }
    // An empty range is the header alone.
    EXPECT_EQ(ValuesCsv(kBirthday, start, start - 1), lines[0] + "\n");
}

TEST(SignedPercent, RoundsToTheNearestWholeAndSignsIt)
{
    // 0.005 rounds away from zero to ±1%. Values that round to zero carry no sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0%"},           {0.004, "0%"},   {-0.004, "0%"}, {0.005, "+1%"}, {-0.005, "-1%"},
                 {0.8660254, "+87%"}, {-0.43, "-43%"}, {1, "+100%"},   {-1, "-100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(SignedPercent(c.value), c.text) << c.value;
}

} // namespace
