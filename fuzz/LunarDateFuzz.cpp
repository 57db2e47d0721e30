// LunarDateText on any day number (the input's first eight bytes as a
// double, or as a whole day near the table's span): a day is named exactly
// when the table holds it, by one year, one month and one day name, the
// same at any time of that day.
#include "FuzzCheck.h"
#include "core/LunarCalendar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool StartsWithOneOf(std::string_view text, std::span<const std::string_view> names)
{
    for (const std::string_view name : names)
        if (text.starts_with(name))
            return true;
    return false;
}

bool EndsWithOneOf(std::string_view text, std::span<const std::string_view> names)
{
    for (const std::string_view name : names)
        if (text.ends_with(name))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TLunarTable& table = BuiltInLunarTable();
    const double first = table.months.front().firstDay;
    const double end = table.months.back().firstDay;
    double day = 0;
    std::int32_t offset = 0;
    if (size > 0) {
        std::memcpy(&day, data, std::min(size, sizeof day));
        std::memcpy(&offset, data, std::min(size, sizeof offset));
    }
    for (const double probe : {day, first + offset % 200000, first + offset % 200000 + 0.75}) {
        const std::string text = LunarDateText(table, probe);
        const bool held = std::isfinite(probe) && std::floor(probe) >= first && std::floor(probe) < end;
        FUZZ_CHECK(text.empty() != held);
        if (!held)
            continue;
        FUZZ_CHECK(StartsWithOneOf(text, table.yearNames));
        FUZZ_CHECK(EndsWithOneOf(text, table.dayNames));
        FUZZ_CHECK(text.find("年") != std::string::npos);
        FUZZ_CHECK(LunarDateText(table, std::floor(probe)) == text);
    }
    return 0;
}
