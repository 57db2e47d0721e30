#include "core/Biorhythm.h"

#include "core/OzmiraError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// pi to extended precision; long double on x86-64 carries the 64-bit mantissa.
constexpr long double kPi = 3.14159265358979323851L;

constexpr std::array<std::string_view, 32> kDayLabels{"",   "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                                      "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21",
                                                      "22", "23", "24", "25", "26", "27", "28", "29", "30", "31"};

// Every value depends only on the age modulo a period, and all four together
// repeat every 23 * 28 * 33 days. So they are worked out once, each by the
// very expression of the plain computation, and a fill only looks them up:
// extended precision on x87 costs more than the whole rest of a fill.
constexpr int kCycle = 23 * 28 * 33; // 21252

template <int Period>
long double Sine(int r) // r in [0, Period)
{
    return std::sin(((static_cast<long double>(r) * 2) * kPi) / Period);
}

template <int Period>
const std::array<double, Period>& SineTable()
{
    static const std::array<double, Period> table = [] {
        std::array<double, Period> values{};
        for (int r = 0; r < Period; ++r)
            values[r] = static_cast<double>(Sine<Period>(r));
        return values;
    }();
    return table;
}

// The composite by age modulo kCycle, formed from the unrounded sines.
const std::vector<double>& CompositeTable()
{
    static const std::vector<double> table = [] {
        std::array<long double, 23> sine23{};
        std::array<long double, 28> sine28{};
        std::array<long double, 33> sine33{};
        for (int r = 0; r < 23; ++r)
            sine23[r] = Sine<23>(r);
        for (int r = 0; r < 28; ++r)
            sine28[r] = Sine<28>(r);
        for (int r = 0; r < 33; ++r)
            sine33[r] = Sine<33>(r);
        std::vector<double> values(kCycle);
        for (int age = 0; age < kCycle; ++age)
            values[age] = static_cast<double>((sine23[age % 23] + sine28[age % 28] + sine33[age % 33]) / 3);
        return values;
    }();
    return table;
}

// A view-month field as a decimal integer: leading blanks, an optional sign,
// then digits only.
int ViewMonthField(std::string_view field)
{
    std::size_t pos = field.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        pos = field.size();
    const bool negative = pos < field.size() && field[pos] == '-';
    if (pos < field.size() && (field[pos] == '-' || field[pos] == '+'))
        ++pos;
    if (pos == field.size())
        throw TOzmiraError("'" + std::string(field) + "' is not a valid integer value");
    int value = 0;
    for (; pos < field.size(); ++pos) {
        if (field[pos] < '0' || field[pos] > '9')
            throw TOzmiraError("'" + std::string(field) + "' is not a valid integer value");
        value = value * 10 + (field[pos] - '0'); // at most four digits
    }
    return negative ? -value : value;
}

} // namespace

TChartRange ComputeChartRange(std::string_view viewMonth, std::int32_t months)
{
    const int year = ViewMonthField(viewMonth.substr(0, 4));
    const int month = ViewMonthField(viewMonth.substr(std::min<std::size_t>(5, viewMonth.size()), 2));
    const TDateTime start = MakeDate(year, month, 1);
    // A range reaching past the last day the date rules know ends with it;
    // the day after it is only ever a number, never split into a date.
    const std::int64_t monthsLeft = (kMaxYear - year) * std::int64_t{12} + (12 - month) + 1;
    const TDateTime end = months >= monthsLeft ? MakeDate(kMaxYear, 12, 31) + 1 : AddMonths(start, months);
    return {start, end, end - 1};
}

void FillCurves(TCurveSet& curves, TDateTime birthday, TDateTime start, TDateTime end)
{
    const auto d0 = static_cast<std::int64_t>(std::floor(start - birthday));
    const auto n = static_cast<std::int64_t>(std::nearbyint(end - start)); // halves to even
    for (int series = 0; series < kCurveCount; ++series)
        curves.ClearSeries(series);
    if (n < 0)
        return;

    const auto& sine23 = SineTable<23>();
    const auto& sine28 = SineTable<28>();
    const auto& sine33 = SineTable<33>();
    const std::vector<double>& composite = CompositeTable();

    // Walk the day of month along instead of splitting every date.
    const TDateParts first = SplitDate(start);
    int year = first.year;
    int month = first.month;
    int day = first.day;
    int monthLength = DaysInMonth(year, month);

    // Age modulo the periods, stepped along with the age from the first day
    // lived in the range.
    const std::int64_t firstAge = std::max<std::int64_t>(d0, 0);
    int r23 = static_cast<int>(firstAge % 23);
    int r28 = static_cast<int>(firstAge % 28);
    int r33 = static_cast<int>(firstAge % 33);
    int cycle = static_cast<int>(firstAge % kCycle);

    // Points are handed over a run at a time, all four series per run.
    constexpr std::size_t kRun = 128;
    std::array<std::array<TCurvePoint, kRun>, kCurveCount> run;
    std::size_t filled = 0;
    const auto flush = [&] {
        for (int series = 0; series < kCurveCount; ++series)
            curves.AddPoints(series, std::span(run[series].data(), filled));
        filled = 0;
    };

    for (std::int64_t i = 0; i <= n; ++i) {
        const std::string_view label = i == n ? kDayLabels[0] : kDayLabels[day];
        const auto x = static_cast<double>(i + 1);
        if (d0 + i < 0) {
            for (int series = 0; series < kCurveCount; ++series)
                run[series][filled] = {x, 0.0, label};
        } else {
            run[kPhysical][filled] = {x, sine23[r23], label};
            run[kEmotional][filled] = {x, sine28[r28], label};
            run[kIntellectual][filled] = {x, sine33[r33], label};
            run[kComposite][filled] = {x, composite[cycle], label};
            r23 = r23 == 22 ? 0 : r23 + 1;
            r28 = r28 == 27 ? 0 : r28 + 1;
            r33 = r33 == 32 ? 0 : r33 + 1;
            cycle = cycle == kCycle - 1 ? 0 : cycle + 1;
        }
        if (++filled == kRun)
            flush();
        if (++day > monthLength) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
            monthLength = DaysInMonth(year, month);
        }
    }
    if (filled != 0)
        flush();
}

bool AnySeriesActive(const TCurveSet& curves)
{
    for (int series = 0; series < kCurveCount; ++series)
        if (curves.SeriesActive(series))
            return true;
    return false;
}

TDayValues DayValues(TDateTime birthday, TDateTime day)
{
    TDayValues result;
    result.age = static_cast<std::int64_t>(std::floor(day - birthday));
    if (result.age < 0)
        return result;
    const std::int64_t age = result.age;
    result.values[kPhysical] = SineTable<23>()[age % 23];
    result.values[kEmotional] = SineTable<28>()[age % 28];
    result.values[kIntellectual] = SineTable<33>()[age % 33];
    result.values[kComposite] = CompositeTable()[age % kCycle];
    for (std::size_t c = 0; c < kCurvePeriods.size(); ++c)
        result.critical[c] = IsCriticalAge(age, kCurvePeriods[c]);
    return result;
}

bool IsCriticalAge(std::int64_t age, int period)
{
    if (age < 0)
        return false;
    // Crossings lie at r = 0 and r = period / 2; for an odd period the
    // second falls half-way through day period / 2 (rounded down).
    const auto r = age % period;
    return r == 0 || r == period / 2;
}

std::string ValuesCsv(TDateTime birthday, TDateTime start, TDateTime last)
{
    std::string csv = "date,day_of_life,physical,emotional,intellectual,composite,"
                      "critical_physical,critical_emotional,critical_intellectual\r\n";
    if (last >= start)
        csv.reserve(csv.size() + static_cast<std::size_t>(last - start + 1) * 112);
    char number[32];
    const auto append = [&](double value) {
        // The shortest text that reads back as the same double.
        const auto end = std::to_chars(number, number + sizeof number, value).ptr;
        csv.push_back(',');
        csv.append(number, end);
    };
    // Days counted whole: a date is a whole number of days.
    const auto dayCount = static_cast<std::int64_t>(std::floor(last - start));
    for (std::int64_t n = 0; n <= dayCount; ++n) {
        const TDateTime day = start + static_cast<double>(n);
        const TDayValues v = DayValues(birthday, day);
        csv += FormatDate(kDateSettings.shortDateFormat, day);
        csv.push_back(',');
        csv.append(number, std::to_chars(number, number + sizeof number, v.age).ptr);
        for (double value : v.values)
            append(value);
        for (bool critical : v.critical)
            csv += critical ? ",1" : ",0";
        csv += "\r\n";
    }
    return csv;
}

std::string SignedPercent(double value)
{
    const long percent = std::lround(value * 100);
    if (percent == 0)
        return "0%";
    return (percent > 0 ? "+" : "") + std::to_string(percent) + '%';
}
