#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The text cipher's front end. Cipher text is one line of Base64; variant 5
// (two-key Triple-DES CBC) is the one the person list file uses.

// The keys of the last call's pass phrase; zero until the first call.
// Key64 is always the first half of Key128.
struct TKeySet {
    std::array<std::uint8_t, 8> Key64{};
    std::array<std::uint8_t, 16> Key128{};
};
const TKeySet& KeySet();

// An empty pass phrase selects the built-in one.
void GenerateKeySet(std::string_view passPhrase);

// Variants 0-7: Blowfish, DES, two-key Triple-DES and AES-128, each in ECB
// then CBC. Any other variant gives an empty text. These throw what the
// cipher routines throw.
std::string EncryptVariant(std::string_view text, std::string_view passPhrase, std::uint8_t variant);
std::string DecryptVariant(std::string_view text, std::string_view passPhrase, std::uint8_t variant);

// Never throw: every failure gives the empty text, never part of a result.
std::string EncryptText(std::string_view text, std::string_view passPhrase, std::uint8_t variant) noexcept;
std::string DecryptText(std::string_view text, std::string_view passPhrase, std::uint8_t variant) noexcept;
