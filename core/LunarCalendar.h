#pragma once

#include "core/DateRules.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One lunar month: its first day and its names. A month ends where the
// next one begins.
struct TLunarMonth {
    std::int32_t firstDay; // TDateTime day number
    std::uint8_t yearName;
    std::uint8_t monthName;
};

// Lunar months in order, the last entry only closing the one before it,
// with the names the calendar page gives years, months and days.
struct TLunarTable {
    std::span<const TLunarMonth> months;
    std::span<const std::string_view> yearNames; // stem-branch year, e.g. 丙午
    std::span<const std::string_view> monthNames; // e.g. 冬月, 闰四月
    std::span<const std::string_view> dayNames; // 初一 ... 三十
};

// Made at build time from the calendar page's own model, so both always
// name a day alike. It spans the Gregorian years 1800 to 2200.
const TLunarTable& BuiltInLunarTable();

// The day's lunar date as the calendar page writes it (丙午年冬月初四);
// empty for a day the table does not hold.
std::string LunarDateText(const TLunarTable& table, TDateTime day);
