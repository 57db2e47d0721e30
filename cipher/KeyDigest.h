#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The program's own key digest: the pass phrase is absorbed into a 256-byte
// pool and a 128-bit state, the pool is enciphered by a small Feistel
// cipher keyed from the state, and a key is a prefix of the result. Every
// constant and order here is part of the stored format.
inline constexpr std::size_t kKeyDigestPoolSize = 256;

struct TKeyDigestContext {
    std::uint32_t poolIndex = 0; // [0, 255]
    std::array<std::uint8_t, kKeyDigestPoolSize> pool{};
    std::uint32_t stateIndex = 0; // [0, 7]
    std::array<std::uint32_t, 4> state{};

    TKeyDigestContext() = default;
    TKeyDigestContext(const TKeyDigestContext&) = default;
    TKeyDigestContext& operator=(const TKeyDigestContext&) = default;
    ~TKeyDigestContext();
};

struct TPoolRoundKey {
    std::uint32_t k0;
    std::uint32_t k1;
};
using TPoolRoundKeys = std::array<TPoolRoundKey, 8>;

TKeyDigestContext InitKeyDigest();
void UpdateKeyDigest(TKeyDigestContext& context, std::string_view bytes);
// count in [1, 256]; larger requests give the 256 bytes there are.
std::vector<std::uint8_t> FinishKeyDigest(TKeyDigestContext& context, std::size_t count);
std::vector<std::uint8_t> DigestKey(std::string_view bytes, std::size_t count);

// Exposed for tests of the intermediate values.
std::array<std::uint32_t, 4> MixState(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept;
TPoolRoundKeys SpreadKey(std::uint32_t s0, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3) noexcept;
void PoolCipherBlock(const TPoolRoundKeys& roundKeys, std::uint8_t* block) noexcept;
