/*
 * Splits a person line and reads its value as a date, never throwing.
 */
#include "core/PersonEntries.h"

std::optional<TDateTime> PersonBirthday(std::string_view line)
{
    const std::optional<TPersonEntry> entry = SplitPersonEntry(line);
    if (!entry)
        return std::nullopt;
    return ParseDate(entry->value);
}
