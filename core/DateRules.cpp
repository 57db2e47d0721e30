/*
 * Converts between calendar dates and TDateTime day numbers through std::chrono, reads and writes
 * dates as text, and reads the local clock. MakeDate and SplitDate are the two conversions; both
 * are bounded to years 1 to 9999 and throw the date encode error outside them. AddMonths,
 * CurrentDate, the parsers and the formatters build on these two. The clock is a replaceable
 * function held in one process-wide static: LocalNow calls it when it is set and reads the system
 * clock otherwise, so everything that asks for today follows SetLocalClock. ParseDate and the
 * formatters share the separators of kDateSettings.
 */
#include "core/DateRules.h"

#include "core/OzmiraError.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

namespace {

namespace chr = std::chrono;

// Day 0 of TDateTime is 1899-12-30; sys_days counts from 1970-01-01.
constexpr int kUnixEpochSerial = 25569;
// Checks at compile time that the serial of 1970-01-01 is exactly the offset, so MakeDate and
// SplitDate can shift by it in both directions.
static_assert(chr::sys_days{chr::year{1899} / 12 / 30}.time_since_epoch().count() == -kUnixEpochSerial);

constexpr double kMillisecondsPerDay = 86400000.0;

[[noreturn]] void ThrowDateEncode() { throw TOzmiraError("Invalid argument to date encode"); }

// A function-local static, built on first use; an empty function here means the system clock.
TLocalClock& InstalledClock()
{
    static TLocalClock clock;
    return clock;
}

// Day number and time of day, both as the epoch convention above defines them.
double DayPart(TDateTime date) { return std::trunc(date); }
// fabs keeps the fraction positive on both sides of day 0: -1.25 gives day -1 and time 0.25.
double TimeOfDay(TDateTime date) { return std::fabs(date - std::trunc(date)); }

// The inverse of the split for the sign convention: day -1 with 0.25 gives -1.25 again, and day 5
// with 0.25 gives 5.25.
TDateTime WithTimeOfDay(TDateTime day, double timeOfDay) { return day >= 0 ? day + timeOfDay : day - timeOfDay; }

// Cursor over the text being parsed; blank means the space character only.
struct TScanner {
    std::string_view text;
    std::size_t pos = 0;

    void SkipBlanks()
    {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    }
    bool Take(char c)
    {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Digits are taken only while the value is below 1000, so a number has at
    // most four significant digits; leading zeros count in `length`.
    bool Number(int& value, int& length)
    {
        SkipBlanks();
        const std::size_t first = pos;
        value = 0;
        // Once the value reaches 1000 the loop stops, so "12345" yields 1234 and leaves the 5
        // unread; the caller's separator or end-of-text check then rejects the text.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && value < 1000)
            value = value * 10 + (text[pos++] - '0'); // [0, 9999]
        length = static_cast<int>(pos - first);
        return length > 0;
    }
};

// Pads with leading zeros up to width but never cuts: 2024 at width 2 stays 2024.
void AppendPadded(std::string& out, int value, int width)
{
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

TLocalTime SystemLocalTime()
{
    const auto now = chr::system_clock::now();
    const std::time_t seconds = chr::system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r is the POSIX reentrant form; tm counts years from 1900 and months from 0, hence
    // the offsets below.
    localtime_r(&seconds, &local);
    const auto millisecond = chr::duration_cast<chr::milliseconds>(now.time_since_epoch()).count() % 1000;
    return {local.tm_year + 1900,         local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int>(millisecond)};
}

TLocalTime LocalNow()
{
    const TLocalClock& clock = InstalledClock();
    return clock ? clock() : SystemLocalTime();
}

// std::exchange installs the new clock and hands back the previous one, so a caller can put it
// back afterwards.
TLocalClock SetLocalClock(TLocalClock clock) { return std::exchange(InstalledClock(), std::move(clock)); }

bool IsLeapYear(std::int64_t year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(std::int64_t year, int month) noexcept
{
    constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month indexes the table directly, so it must already lie in [1, 12]; February gets 29 only
    // in a leap year.
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

TDateTime MakeDate(int year, int month, int day)
{
    // Check before building the chrono value: one that is not ok() still
    // converts, to a plausible wrong day.
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        ThrowDateEncode();
    const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                  chr::day{static_cast<unsigned>(day)}};
    // Days since 1970 shifted by the epoch offset: 1970-01-01 becomes 25569.
    return chr::sys_days{ymd}.time_since_epoch().count() + kUnixEpochSerial;
}

TDateParts SplitDate(TDateTime date)
{
    // Both bounds are built once, on the first call, by MakeDate itself.
    static const double kFirst = MakeDate(kMinYear, 1, 1);
    static const double kLast = MakeDate(kMaxYear, 12, 31);
    const double day = DayPart(date);
    if (!(day >= kFirst && day <= kLast)) // also refuses NaN
        ThrowDateEncode();
    // The int cast stays in range because the check above bounds day to years 1 to 9999.
    const chr::year_month_day ymd{chr::sys_days{chr::days{static_cast<int>(day) - kUnixEpochSerial}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int DayOfMonth(TDateTime date) { return SplitDate(date).day; }

TDateTime AddMonths(TDateTime date, std::int32_t months)
{
    const TDateParts parts = SplitDate(date);
    const int sign = months >= 0 ? 1 : -1;
    // 64 bits: a year of 9999 plus INT32_MAX / 12 must not overflow.
    std::int64_t year = parts.year + months / 12; // C++ truncates towards zero
    int month = parts.month + months % 12; // [-10, 23], remainder has the sign of months
    if (month < 1 || month > 12) {
        year += sign;
        month -= 12 * sign;
    }
    if (year < kMinYear || year > kMaxYear)
        ThrowDateEncode();
    // The day is clamped to the target month: 2024-01-31 plus one month gives 2024-02-29.
    const int day = std::min(parts.day, DaysInMonth(year, month));
    return WithTimeOfDay(MakeDate(static_cast<int>(year), month, day), TimeOfDay(date));
}

TDateTime CurrentDate()
{
    const TLocalTime now = LocalNow();
    return MakeDate(now.year, now.month, now.day);
}

TDateTime CurrentDateTime()
{
    const TLocalTime now = LocalNow();
    // The time of day as a fraction of a day: 18:00:00.000 adds 0.75.
    const double milliseconds = now.hour * 3600000.0 + now.minute * 60000.0 + now.second * 1000.0 + now.millisecond;
    return MakeDate(now.year, now.month, now.day) + milliseconds / kMillisecondsPerDay;
}

std::optional<TDateTime> ParseDate(std::string_view text, int currentYear)
{
    const char separator = kDateSettings.dateSeparator;
    TScanner scan{text};
    int first = 0, firstLength = 0, second = 0, secondLength = 0;
    // First number, separator, second number; a third number after another separator makes the
    // form y.m.d, otherwise the two numbers are month and day of currentYear.
    if (!scan.Number(first, firstLength))
        return std::nullopt;
    scan.SkipBlanks();
    if (!scan.Take(separator) || !scan.Number(second, secondLength))
        return std::nullopt;
    scan.SkipBlanks();

    int year = 0, month = 0, day = 0;
    if (scan.Take(separator)) {
        int third = 0, thirdLength = 0;
        if (!scan.Number(third, thirdLength))
            return std::nullopt;
        year = first;
        month = second;
        day = third;
        // With currentYear 2024 the base is 1974: 85 becomes 1985; 30 becomes 1930, which falls
        // below the base, so it becomes 2030. firstLength counts leading zeros, so "0085" is the
        // year 85 itself.
        if (firstLength <= 2) {
            // A one- or two-digit year lands in the hundred years from base.
            const int base = currentYear - 50;
            year += (base / 100) * 100;
            if (year < base)
                year += 100;
        }
    } else {
        year = currentYear;
        month = first;
        day = second;
    }

    // One trailing separator with blanks around it is allowed, so "2024.3.5." is read; any other
    // character left over makes the text no date.
    scan.SkipBlanks();
    scan.Take(separator);
    scan.SkipBlanks();
    if (scan.pos != text.size())
        return std::nullopt;
    // MakeDate's range and day checks decide whether the date is valid; its error becomes an empty
    // result so that ParseDate never throws.
    try {
        return MakeDate(year, month, day);
    } catch (const TOzmiraError&) {
        return std::nullopt;
    }
}

std::optional<TDateTime> ParseDate(std::string_view text) { return ParseDate(text, LocalNow().year); }

namespace {

std::string FormatFields(std::string_view pattern, const TDateParts& parts, int hour, int minute, int second)
{
    std::string out;
    out.reserve(pattern.size() + 4);
    for (std::size_t i = 0; i < pattern.size();) {
        // Consecutive copies of one letter, in either case, form a run that is consumed whole.
        const char letter = Lower(pattern[i]);
        std::size_t run = 1;
        while (i + run < pattern.size() && Lower(pattern[i + run]) == letter)
            ++run;
        // A run of two or more pads to two digits and a single letter does not pad: m gives 3,
        // while mm or mmm gives 03.
        const int width = run >= 2 ? 2 : 1;
        switch (letter) {
        case 'y':
            // One or two y give the year modulo 100 and longer runs give all four digits: 2024 as
            // yy is 24.
            if (run <= 2)
                AppendPadded(out, parts.year % 100, 2);
            else
                AppendPadded(out, parts.year, 4);
            break;
        case 'm':
            AppendPadded(out, parts.month, width);
            break;
        case 'd':
            AppendPadded(out, parts.day, width);
            break;
        case 'h':
            AppendPadded(out, hour, width);
            break;
        case 'n':
            AppendPadded(out, minute, width);
            break;
        case 's':
            AppendPadded(out, second, width);
            break;
        case ':':
            out.append(run, kDateSettings.timeSeparator);
            break;
        default:
            // Any other character is copied as written, its case kept.
            out.append(pattern.substr(i, run));
            break;
        }
        i += run;
    }
    return out;
}

} // namespace

std::string FormatDate(std::string_view pattern, TDateTime date)
{
    // Whole milliseconds of the day; the clock shows seconds, so they are cut.
    auto milliseconds = static_cast<std::int64_t>(std::llround(TimeOfDay(date) * kMillisecondsPerDay));
    if (milliseconds >= 86400000)
        milliseconds = 86399999;
    return FormatFields(pattern, SplitDate(date), static_cast<int>(milliseconds / 3600000),
                        static_cast<int>(milliseconds / 60000 % 60), static_cast<int>(milliseconds / 1000 % 60));
}

std::string FormatDateParts(std::string_view pattern, const TDateParts& parts)
{
    // All time fields are zero, so h, n and s print as 0 or 00.
    return FormatFields(pattern, parts, 0, 0, 0);
}

int DayOfWeek(TDateTime date)
{
    // Day 0, 1899-12-30, was a Saturday.
    const auto number = static_cast<long long>(std::floor(date));
    // floor moves a fractional date before the epoch to its own day. Day 0 maps to 6 and day -1 to
    // 5; the second remainder keeps negative numbers in 0..6.
    return static_cast<int>(((number + 6) % 7 + 7) % 7);
}
