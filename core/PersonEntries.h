#pragma once

#include "core/DateRules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The person list's text rules, in one place: its lines, the name and value
// of a line, and which lines are persons. The file unit, the dialog's grid
// and the chart stack all read a list by them. Text comes as UTF-8 (char)
// or, from Qt's strings, as UTF-16 (char16_t); the rules are the same.

// One line "name=birthday". The name is the text before the first "=", the
// value everything after it (further "=" included).
template <class Char>
struct TBasicPersonEntry {
    std::basic_string_view<Char> name;
    std::basic_string_view<Char> value;
};
using TPersonEntry = TBasicPersonEntry<char>;

// Empty for a line without "=": such a line is no entry at all.
template <class Char>
std::optional<TBasicPersonEntry<Char>> SplitPersonEntry(std::basic_string_view<Char> line)
{
    const std::size_t equals = line.find(Char('='));
    if (equals == std::basic_string_view<Char>::npos)
        return std::nullopt;
    return TBasicPersonEntry<Char>{line.substr(0, equals), line.substr(equals + 1)};
}
inline std::optional<TPersonEntry> SplitPersonEntry(std::string_view line) { return SplitPersonEntry<char>(line); }

// A line as the grid shows it: a line without "=" is all value, its name
// empty.
template <class Char>
TBasicPersonEntry<Char> PersonLineParts(std::basic_string_view<Char> line)
{
    if (const auto entry = SplitPersonEntry(line))
        return *entry;
    return {{}, line};
}

// The birthday of a valid person entry: one whose value is a date.
std::optional<TDateTime> PersonBirthday(std::string_view line);

// The persons of a list, lines whose value is a date, in order: visit(name,
// birthday) for each. Returns how many there are. Nothing is copied, so a
// list of any length can be counted before anything is built of it.
template <class Visit>
std::size_t ForEachPerson(const std::vector<std::string>& lines, Visit&& visit)
{
    std::size_t count = 0;
    for (const std::string& line : lines)
        if (const std::optional<TDateTime> birthday = PersonBirthday(line)) {
            visit(SplitPersonEntry(line)->name, *birthday);
            ++count;
        }
    return count;
}

// The lines of a list text, in order, as views into it: visit(line) for
// each. Lines end at CR LF, lone CR and lone LF; a break at the very end adds
// no empty line, and a NUL ends the text.
template <class Char, class Visit>
void ForEachPersonListLine(std::basic_string_view<Char> text, Visit&& visit)
{
    if (const std::size_t nul = text.find(Char(0)); nul != std::basic_string_view<Char>::npos)
        text = text.substr(0, nul);
    constexpr Char kBreaks[] = {Char('\r'), Char('\n'), Char(0)};
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t brk = text.find_first_of(kBreaks, start);
        if (brk == std::basic_string_view<Char>::npos) {
            visit(text.substr(start));
            break;
        }
        visit(text.substr(start, brk - start));
        start = brk + 1;
        if (text[brk] == Char('\r') && start < text.size() && text[start] == Char('\n'))
            ++start;
    }
}

// The same lines, copied out.
template <class Char>
std::vector<std::basic_string<Char>> SplitPersonListText(std::basic_string_view<Char> text)
{
    std::vector<std::basic_string<Char>> lines;
    ForEachPersonListLine(text, [&](std::basic_string_view<Char> line) { lines.emplace_back(line); });
    return lines;
}
inline std::vector<std::string> SplitPersonListText(std::string_view text) { return SplitPersonListText<char>(text); }

// Each line followed by CR LF, the last one included.
template <class Char, class Lines>
std::basic_string<Char> JoinPersonListText(const Lines& lines)
{
    std::size_t size = 0;
    for (const auto& line : lines)
        size += std::basic_string_view<Char>(line).size() + 2;
    std::basic_string<Char> text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += std::basic_string_view<Char>(line);
        text += Char('\r');
        text += Char('\n');
    }
    return text;
}
inline std::string JoinPersonListText(const std::vector<std::string>& lines) { return JoinPersonListText<char>(lines); }
