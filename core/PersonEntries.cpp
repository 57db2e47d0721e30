#include "core/PersonEntries.h"

std::optional<TDateTime> PersonBirthday(std::string_view line)
{
    const std::optional<TPersonEntry> entry = SplitPersonEntry(line);
    if (!entry)
        return std::nullopt;
    return ParseDate(entry->value);
}

std::vector<TPerson> ValidPersons(const std::vector<std::string>& lines)
{
    std::vector<TPerson> persons;
    for (const std::string& line : lines)
        if (const std::optional<TDateTime> birthday = PersonBirthday(line))
            persons.push_back({std::string(SplitPersonEntry(line)->name), *birthday});
    return persons;
}
