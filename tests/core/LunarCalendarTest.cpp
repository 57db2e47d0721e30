/*
 * Checks LunarDateText, which names a date in the Chinese lunar calendar. It is compared with the
 * calendar page's texts for chosen days, must give an empty result outside the built-in table, and
 * is checked at the month boundaries of a small hand-made table.
 */
#include "core/LunarCalendar.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace {

TEST(LunarCalendar, NamesDaysAsTheCalendarPageDoes)
{
    // The calendar page's own texts for these days (its model in Node).
    struct TCase {
        int year, month, day;
        const char* lunar;
    };
    // The cases cover a leap month, both sides of a lunar new year, and days as early as 1800 and
    // as late as 2200.
    for (const TCase& c : std::initializer_list<TCase>{
             {2000, 1, 8, "己卯年腊月初二"},
             {2026, 2, 16, "乙巳年腊月廿九"},
             {2026, 2, 17, "丙午年正月初一"},
             {2023, 3, 22, "癸卯年闰二月初一"},
             {2023, 4, 19, "癸卯年闰二月廿九"},
             {1985, 6, 15, "乙丑年四月廿七"},
             {1800, 1, 1, "己未年腊月初七"},
             {2200, 12, 31, "庚子年冬月廿五"},
         })
        EXPECT_EQ(LunarDateText(BuiltInLunarTable(), MakeDate(c.year, c.month, c.day)), c.lunar)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(LunarCalendar, DaysOutsideTheTableHaveNoName)
{
    // Years 1 and 9999 lie outside the built-in table, so no text is given.
    EXPECT_EQ(LunarDateText(BuiltInLunarTable(), MakeDate(1, 1, 1)), "");
    EXPECT_EQ(LunarDateText(BuiltInLunarTable(), MakeDate(9999, 12, 31)), "");
}

TEST(LunarCalendar, MonthEdgesOfASmallTable)
{
    constexpr std::array<std::string_view, 1> years{"甲子"};
    constexpr std::array<std::string_view, 2> months{"正月", "二月"};
    constexpr std::array<std::string_view, 30> days{
        "d1",  "d2",  "d3",  "d4",  "d5",  "d6",  "d7",  "d8",  "d9",  "d10", "d11", "d12", "d13", "d14", "d15",
        "d16", "d17", "d18", "d19", "d20", "d21", "d22", "d23", "d24", "d25", "d26", "d27", "d28", "d29", "d30"};
    // Each entry's first number is the day on which its month starts, and the next entry ends it.
    // Days 100–129 make a 30-day month and 130–158 a 29-day month.
    constexpr std::array<TLunarMonth, 3> table{{{100, 0, 0}, {130, 0, 1}, {159, 0, 0}}};
    const TLunarTable small{table, years, months, days};
    EXPECT_EQ(LunarDateText(small, 99), "");
    EXPECT_EQ(LunarDateText(small, 100), "甲子年正月d1");
    // 129.75 counts as day 129, the 30th day of the first month.
    EXPECT_EQ(LunarDateText(small, 129.75), "甲子年正月d30"); // the time of day does not count
    EXPECT_EQ(LunarDateText(small, 130), "甲子年二月d1");
    EXPECT_EQ(LunarDateText(small, 158), "甲子年二月d29");
    EXPECT_EQ(LunarDateText(small, 159), ""); // the closing entry is no month
}

} // namespace
