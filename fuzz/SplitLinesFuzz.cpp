// Splitting any text into person list lines: no line holds a break or a
// NUL, there are no more lines than bytes, and joining them splits back to
// the same lines.
#include "FuzzCheck.h"
#include "core/PersonEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitPersonListText(text);
    FUZZ_CHECK(lines.size() <= size);
    for (const std::string& line : lines)
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    FUZZ_CHECK(SplitPersonListText(JoinPersonListText(lines)) == lines);
    for (const std::string& line : lines)
        if (const auto birthday = PersonBirthday(line))
            FUZZ_CHECK(*birthday >= MakeDate(1, 1, 1));
    return 0;
}
