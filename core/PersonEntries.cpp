#include "PersonEntries.h"

std::optional<TPersonEntry> SplitPersonEntry(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return TPersonEntry{line.substr(0, equals), line.substr(equals + 1)};
}

std::optional<TDateTime> PersonBirthday(std::string_view line)
{
    const std::optional<TPersonEntry> entry = SplitPersonEntry(line);
    if (!entry)
        return std::nullopt;
    return ParseDate(entry->value);
}

std::vector<std::string> SplitPersonListText(std::string_view text)
{
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, brk - start));
        start = brk + 1;
        if (text[brk] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::string JoinPersonListText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}
