/*
 * Turns a day number into its lunar date text. It finds the month holding the day by binary search
 * and joins the table's year, month and day names. A day the table does not cover, or a name index
 * out of range, gives an empty string.
 */
#include "core/LunarCalendar.h"

#include <algorithm>
#include <cmath>

std::string LunarDateText(const TLunarTable& table, TDateTime day)
{
    const auto& months = table.months;
    if (months.size() < 2 || !std::isfinite(day))
        return {};
    const double whole = std::floor(day);
    if (whole < months.front().firstDay || whole >= months.back().firstDay)
        return {};
    const auto number = static_cast<std::int32_t>(whole);
    // The last month that begins on or before the day.
    const auto next = std::upper_bound(months.begin(), months.end() - 1, number,
                                       [](std::int32_t d, const TLunarMonth& m) { return d < m.firstDay; });
    const TLunarMonth& month = *(next - 1);
    const auto dayIndex = static_cast<std::size_t>(number - month.firstDay);
    if (month.yearName >= table.yearNames.size() || month.monthName >= table.monthNames.size()
        || dayIndex >= table.dayNames.size())
        return {};
    std::string text(table.yearNames[month.yearName]);
    text += "年";
    text += table.monthNames[month.monthName];
    text += table.dayNames[dayIndex];
    return text;
}
