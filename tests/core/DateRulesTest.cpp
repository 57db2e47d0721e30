/*
 * Tests the date rules: MakeDate turns a Gregorian date of years 1 to 9999 into a day number with
 * 1899-12-30 as 0, SplitDate turns one back, AddMonths moves by whole months, ParseDate reads
 * dotted text, FormatDate writes patterns, and CurrentDate reads the clock. Every out-of-range
 * case must throw TOzmiraError with "Invalid argument to date encode". SerialByFormula checks the
 * numbers independently of the implementation, and TFixedClock fixes the clock's time while it
 * lives.
 */
#include "core/DateRules.h"
#include "FixedClock.h"
#include "core/OzmiraError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

// The day-number formula of the date rules, written out independently of the
// chrono-based implementation.
std::int64_t SerialByFormula(int year, int month, int day)
{
    int dayOfYear = day;
    for (int m = 1; m < month; ++m)
        dayOfYear += DaysInMonth(year, m);
    const std::int64_t p = year - 1;
    // For 1899-12-30: p = 1898 gives 692770 + 474 - 18 + 4 = 693230, plus day 364 of the year,
    // which is 693594, so the result is 0.
    return p * 365 + p / 4 - p / 100 + p / 400 + dayOfYear - 693594;
}

void ExpectDateEncodeError(auto&& call)
{
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const TOzmiraError& error) {
        // what() returns a C string, hence STREQ rather than EQ.
        EXPECT_STREQ(error.what(), "Invalid argument to date encode");
    }
}

struct TYmd {
    int year, month, day;
};

TDateTime Date(TYmd d) { return MakeDate(d.year, d.month, d.day); }

TEST(MakeDate, Anchors)
{
    EXPECT_EQ(MakeDate(1899, 12, 30), 0);
    // 1899-12-31 is 1, so 1900-01-01 is 2.
    EXPECT_EQ(MakeDate(1900, 1, 1), 2);
    EXPECT_EQ(MakeDate(2000, 1, 1), 36526);
    EXPECT_EQ(MakeDate(1970, 1, 1), 25569);
    EXPECT_EQ(MakeDate(1, 1, 1), -693593);
    EXPECT_EQ(MakeDate(9999, 12, 31), 2958465);
}

TEST(MakeDate, RefusesWhatIsNoDate)
{
    const TYmd cases[] = {
        {2023, 2, 29}, // not a leap year
        {1900, 2, 29}, // century, not a leap year
        {0, 1, 1},     {10000, 1, 1}, {-1, 1, 1},   {2024, 0, 1},
        {2024, 13, 1}, {2024, 4, 31}, {2024, 1, 0}, {2024, 1, 32},
    };
    for (const TYmd& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        ExpectDateEncodeError([&] { MakeDate(c.year, c.month, c.day); });
    }
    // 36526 + 31 + 28 = 36585, one day past the 28th of February.
    EXPECT_EQ(MakeDate(2000, 2, 29), 36585); // divisible by 400: a leap year
}

// Every day of years 1 to 9999: the serial follows the formula, counts up by
// one, and SplitDate gives the date back.
TEST(MakeDate, SweepOfAllDaysAgreesWithFormulaAndSplitDate)
{
    // Counting up by one from year 1 shows that no day is skipped or counted twice over the whole
    // range.
    std::int64_t expectedSerial = MakeDate(1, 1, 1);
    for (int year = 1; year <= 9999; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                const TDateTime date = MakeDate(year, month, day);
                ASSERT_EQ(date, expectedSerial) << year << "-" << month << "-" << day;
                ASSERT_EQ(date, SerialByFormula(year, month, day));
                const TDateParts parts = SplitDate(date);
                ASSERT_EQ(parts.year, year);
                ASSERT_EQ(parts.month, month);
                ASSERT_EQ(parts.day, day);
                ++expectedSerial;
            }
}

TEST(SplitDate, IgnoresTimeOfDayAndRefusesDaysOutsideTheYears)
{
    const TDateParts noon = SplitDate(MakeDate(2024, 5, 7) + 0.5);
    EXPECT_EQ(noon.day, 7);
    // The integer part, taken toward zero, is the day and the fraction is the time, so -1.25 is
    // day -1 at 06:00.
    EXPECT_EQ(SplitDate(-1.25).day, 29); // 1899-12-29 06:00
    EXPECT_EQ(DayOfMonth(MakeDate(2024, 2, 29) + 0.999), 29);
    ExpectDateEncodeError([] { SplitDate(MakeDate(1, 1, 1) - 1); });
    ExpectDateEncodeError([] { SplitDate(MakeDate(9999, 12, 31) + 1); });
    // NaN names no day and is refused like any out-of-range serial.
    ExpectDateEncodeError([] { SplitDate(std::numeric_limits<double>::quiet_NaN()); });
}

struct TAddMonthsCase {
    TYmd from;
    std::int32_t months;
    TYmd to;
};

TEST(AddMonths, ClampsTheDayAndCarriesTheYear)
{
    // The day is clamped to the length of the target month, for example January 31 plus one month
    // gives the 29th in 2024 and the 28th in 2023; -480 months is exactly 40 years.
    const TAddMonthsCase cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 29}},          {{2023, 1, 31}, 1, {2023, 2, 28}},
        {{2024, 3, 31}, -1, {2024, 2, 29}},         {{2024, 12, 15}, 1, {2025, 1, 15}},
        {{2024, 1, 15}, -1, {2023, 12, 15}},        {{2024, 5, 15}, -480, {1984, 5, 15}},
        {{2024, 5, 15}, 0, {2024, 5, 15}},          {{2024, 5, 31}, 13, {2025, 6, 30}},
        {{2024, 5, 15}, -17, {2022, 12, 15}},       {{2024, 1, 1}, -12, {2023, 1, 1}},
        {{1, 1, 1}, 9998 * 12 + 11, {9999, 12, 1}},
    };
    for (const TAddMonthsCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.months));
        EXPECT_EQ(AddMonths(Date(c.from), c.months), Date(c.to));
    }
}

TEST(AddMonths, KeepsTheTimeOfDay)
{
    EXPECT_EQ(AddMonths(MakeDate(2024, 1, 31) + 0.75, 1), MakeDate(2024, 2, 29) + 0.75);
}

TEST(AddMonths, FailsOutsideTheYears)
{
    ExpectDateEncodeError([] { AddMonths(MakeDate(9999, 12, 15), 1); });
    ExpectDateEncodeError([] { AddMonths(MakeDate(1, 1, 15), -1); });
    // The extreme counts must fail with the date error rather than overflow.
    ExpectDateEncodeError([] { AddMonths(MakeDate(2024, 1, 1), std::numeric_limits<std::int32_t>::max()); });
    ExpectDateEncodeError([] { AddMonths(MakeDate(2024, 1, 1), std::numeric_limits<std::int32_t>::min()); });
}

struct TParseCase {
    const char* text;
    std::optional<TYmd> date;
};

// With the current year 2025.
const TParseCase kParseCases[] = {
    {"1980.05.03", TYmd{1980, 5, 3}},
    {"1980.5.3", TYmd{1980, 5, 3}},
    {"1980. 5. 3", TYmd{1980, 5, 3}},
    {" 1980 . 5 . 3 ", TYmd{1980, 5, 3}},
    {"1980.5.3.", TYmd{1980, 5, 3}},
    {"01980.5.3", TYmd{1980, 5, 3}}, // a leading zero does not make a two-digit year
    {"80.5.3", TYmd{1980, 5, 3}},
    {"74.5.3", TYmd{2074, 5, 3}},
    {"75.5.3", TYmd{1975, 5, 3}},
    {"5.3.1", TYmd{2005, 3, 1}},
    {"0.1.1", TYmd{2000, 1, 1}},
    {"080.5.3", TYmd{80, 5, 3}},
    {"5.3", TYmd{2025, 5, 3}},
    {"2.29", std::nullopt}, // 2025 is not a leap year
    {"", std::nullopt},
    {"    .  .  ", std::nullopt},
    {"1980-05-03", std::nullopt},
    {"1980/05/03", std::nullopt},
    {"1980.5", std::nullopt}, // month 1980, day 5
    {"1980.2.30", std::nullopt},
    {"1980.13.1", std::nullopt},
    {"0000.1.1", std::nullopt},
    {"19800.5.3", std::nullopt},
    {"1980.05.03 12:00", std::nullopt},
    {"5.3.", std::nullopt},
    {"1980..5", std::nullopt},
    {"1980.5.3..", std::nullopt},
};

TEST(ParseDate, TableWithCurrentYear2025)
{
    for (const TParseCase& c : kParseCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::optional<TDateTime> parsed = ParseDate(c.text, 2025);
        EXPECT_EQ(parsed, c.date ? std::optional(Date(*c.date)) : std::nullopt);
    }
}

TEST(ParseDate, ReadsTheCurrentYearFromTheClock)
{
    const TFixedClock clock({2025, 6, 1, 12, 0, 0, 0});
    EXPECT_EQ(ParseDate("5.3"), MakeDate(2025, 5, 3));
    EXPECT_EQ(ParseDate("74.5.3"), MakeDate(2074, 5, 3));
    // From 2130 the window is 2080 to 2179: 74 becomes 2174 and 80 becomes 2080.
    const TFixedClock later({2130, 6, 1, 12, 0, 0, 0});
    EXPECT_EQ(ParseDate("74.5.3"), MakeDate(2174, 5, 3));
    EXPECT_EQ(ParseDate("80.5.3"), MakeDate(2080, 5, 3));
}

// The length includes the NUL, which counts as an extra character and makes the text no date.
TEST(ParseDate, EmbeddedNulIsNotTheEnd) { EXPECT_EQ(ParseDate(std::string_view("1980.5.3\0", 9), 2025), std::nullopt); }

TEST(FormatDate, Patterns)
{
    // 13:04:09.5; the half second is dropped rather than rounded.
    const TDateTime date = MakeDate(2024, 5, 7) + (13 * 3600 + 4 * 60 + 9.5) / 86400.0;
    EXPECT_EQ(FormatDate("yyyy.mm", date), "2024.05");
    EXPECT_EQ(FormatDate("yyyy.mm.dd hh:nn:ss", date), "2024.05.07 13:04:09");
    EXPECT_EQ(FormatDate("yyyy.MM.dd", date), "2024.05.07");
    // Pattern letters are read the same in either case; "nn" is minutes.
    EXPECT_EQ(FormatDate("YYYY.MM.DD", date), "2024.05.07");
    EXPECT_EQ(FormatDate("yyyy.mm", MakeDate(985, 3, 1)), "0985.03");
    // One millisecond before midnight still prints 23:59:59 and does not roll over into the next
    // day.
    EXPECT_EQ(FormatDate("yyyy.mm.dd hh:nn:ss", MakeDate(9999, 12, 31) + 86399999 / 86400000.0), "9999.12.31 23:59:59");
    EXPECT_EQ(FormatDate("yyyy.mm.dd hh:nn:ss", MakeDate(1899, 12, 29) - 0.25), "1899.12.29 06:00:00");
}

// A day already split is written as the same day's number would be.
TEST(FormatDate, SplitDaysReadAlike)
{
    // FormatDateParts must match FormatDate for the program's own patterns and a mixed one, at
    // both ends of the calendar.
    for (const TDateParts parts : {TDateParts{1, 1, 1}, {985, 3, 1}, {2024, 5, 7}, {9999, 12, 31}})
        for (const std::string_view pattern :
             {kDateSettings.shortDateFormat, kMonthFormat, std::string_view("d.m.yy hh")})
            EXPECT_EQ(FormatDateParts(pattern, parts),
                      FormatDate(pattern, MakeDate(parts.year, parts.month, parts.day)));
}

TEST(CurrentDate, ComesFromTheClock)
{
    const TFixedClock clock({2024, 5, 7, 13, 4, 9, 500});
    EXPECT_EQ(CurrentDate(), MakeDate(2024, 5, 7));
    const TDateTime now = CurrentDateTime();
    // 13 h 4 min 9.5 s is 46800000 + 240000 + 9500 = 47049500 ms of a day of 86400000 ms.
    EXPECT_DOUBLE_EQ(now, MakeDate(2024, 5, 7) + 47049500.0 / 86400000.0);
    EXPECT_EQ(FormatDate("yyyy.mm.dd hh:nn:ss", now), "2024.05.07 13:04:09");
}

TEST(CurrentDate, SystemClockGivesAPlausibleDay)
{
    const TLocalTime now = SystemLocalTime();
    // Only a rough check, since the real clock cannot be pinned.
    EXPECT_GE(now.year, 2020);
    EXPECT_NO_THROW(CurrentDate());
}

} // namespace
