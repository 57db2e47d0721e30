#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// DES of FIPS 46-3 with byte 0 of a block or key holding bits 1 to 8, bit 1
// being its most significant bit. Parity bits are ignored; no key is refused.
inline constexpr std::size_t kDesBlockSize = 8;
inline constexpr std::size_t kDesKeySize = 8;
inline constexpr std::size_t kTripleDesKeySize = 16;

using TDesBlock = std::uint8_t[kDesBlockSize];

// The sixteen round keys in the order of use, each pre-split into its eight
// 6-bit groups: the odd groups in the first word, the even in the second.
struct TDesContext {
    std::array<std::uint32_t, 32> roundKeys{};
    bool encrypt = true;

    TDesContext() = default;
    TDesContext(const TDesContext&) = default;
    TDesContext& operator=(const TDesContext&) = default;
    ~TDesContext();
};

// Two-key EDE (K3 = K1): the first context has the requested direction and
// is keyed from bytes 0-7, the second the opposite one from bytes 8-15.
struct TTripleDesContext {
    TDesContext first;
    TDesContext second;
};

TDesContext InitDesContext(const std::uint8_t* key, bool encrypt) noexcept;
void DesCryptBlock(const TDesContext& context, std::uint8_t* block) noexcept;

TTripleDesContext InitTripleDesContext(const std::uint8_t* key, bool encrypt) noexcept;
// first, second, first again
void TripleDesCryptBlock(const TTripleDesContext& context, std::uint8_t* block) noexcept;
// Enciphering: xor the chaining value in, then encipher. Deciphering:
// decipher, then xor. The caller keeps the chaining value up to date.
void TripleDesCbcStep(const TTripleDesContext& context, const std::uint8_t* chainingValue,
                      std::uint8_t* block) noexcept;
