#pragma once

#include "DateRules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line "name=birthday". The name is the text before the first "=", the
// value everything after it (further "=" included).
struct TPersonEntry {
    std::string_view name;
    std::string_view value;
};

// Empty for a line without "=": such a line is no entry at all.
std::optional<TPersonEntry> SplitPersonEntry(std::string_view line);

// The birthday of a valid person entry: one whose value is a date.
std::optional<TDateTime> PersonBirthday(std::string_view line);

// Splits at CR LF, lone CR and lone LF; a break at the very end adds no empty
// line, and a NUL ends the text.
std::vector<std::string> SplitPersonListText(std::string_view text);

// Each line followed by CR LF, the last one included.
std::string JoinPersonListText(const std::vector<std::string>& lines);
