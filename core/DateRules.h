#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Integer part: days since 1899-12-30 (day 0); fraction: time of day.
// For days before the epoch the fraction still counts forward from midnight,
// so -1.25 is 1899-12-29 06:00.
using TDateTime = double;

// The process-wide date settings. They never change at run time, so they are
// constants: "fixed before any window exists" holds by construction.
struct TDateSettings {
    char dateSeparator;
    std::string_view shortDateFormat; // field order year, month, day
    char timeSeparator;
};
inline constexpr TDateSettings kDateSettings{'.', "yyyy.mm.dd", ':'};
// A month as the view month names it.
inline constexpr std::string_view kMonthFormat{"yyyy.mm"};

inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;

struct TDateParts {
    int year; // [1, 9999]
    int month; // [1, 12]
    int day; // [1, 31]
};

struct TLocalTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
};

// The local clock, behind a seam: "today" decides the default birthday, the
// view months and ParseDate's two-digit-year window, so tests must fix it.
using TLocalClock = std::function<TLocalTime()>;
TLocalTime SystemLocalTime();
TLocalTime LocalNow();
// An empty clock restores the system clock. Returns the clock it replaces.
TLocalClock SetLocalClock(TLocalClock clock);

// Throws TOzmiraError("Invalid argument to date encode") outside 1..9999 or
// for a day the month does not have.
TDateTime MakeDate(int year, int month, int day);
bool IsLeapYear(std::int64_t year) noexcept;
int DaysInMonth(std::int64_t year, int month) noexcept; // month in [1, 12]

// The time of day is ignored. Throws the date encode error for a day outside
// years 1 to 9999.
TDateParts SplitDate(TDateTime date);
int DayOfMonth(TDateTime date);
// 0 for Sunday to 6 for Saturday.
int DayOfWeek(TDateTime date);

// Steps whole months, clamping the day to the target month's length and
// keeping the time of day. Throws the date encode error when the result
// leaves years 1 to 9999.
TDateTime AddMonths(TDateTime date, std::int32_t months);

TDateTime CurrentDate();
TDateTime CurrentDateTime();

// Reads "y.m.d" or "m.d" by the date settings. Never throws; an empty result
// is a text that is not a date. currentYear sets the two-digit-year window
// and the year of the two-number form.
std::optional<TDateTime> ParseDate(std::string_view text, int currentYear);
std::optional<TDateTime> ParseDate(std::string_view text);

// Pattern letters y, m, d, h, n, s in either case; ":" is the time separator;
// anything else stands for itself.
std::string FormatDate(std::string_view pattern, TDateTime date);
// The same for a day already split, at midnight.
std::string FormatDateParts(std::string_view pattern, const TDateParts& parts);
