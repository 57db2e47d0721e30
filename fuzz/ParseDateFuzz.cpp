// ParseDate on any text: a date it accepts lies in years 1 to 9999 and its
// "yyyy.mm.dd" form reads back to the same day.
#include "FuzzCheck.h"
#include "core/DateRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int currentYear : {1, 2025, 9999}) {
        const std::optional<TDateTime> date = ParseDate(text, currentYear);
        if (!date)
            continue;
        FUZZ_CHECK(*date >= MakeDate(1, 1, 1) && *date <= MakeDate(9999, 12, 31));
        FUZZ_CHECK(*date == static_cast<double>(static_cast<long long>(*date))); // whole days
        FUZZ_CHECK(ParseDate(FormatDate("yyyy.mm.dd", *date), currentYear) == date);
    }
    return 0;
}
