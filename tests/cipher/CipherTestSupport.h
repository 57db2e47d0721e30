/*
 * Helpers shared by the cipher tests: FromHex turns spaced or unspaced hex text into bytes for
 * expected values, and AsText copies bytes into a string unchanged.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// "2A A1 7B" or "2aa17b" to bytes; blanks are skipped.
inline std::vector<std::uint8_t> FromHex(std::string_view hex)
{
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (const char c : hex) {
        if (c == ' ')
            continue;
        // OR-ing 0x20 lowercases a letter, so 'A' and 'a' both give 10; a final unpaired digit is
        // dropped.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

inline std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
