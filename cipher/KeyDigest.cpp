/*
 * Derives up to 256 key bytes from a pass phrase. InitKeyDigest fills the pool from the included
 * word table and the state with a fixed pattern. UpdateKeyDigest xors each byte into the pool
 * cyclically and into the low eight state bytes, mixing the whole state after every eighth byte.
 * FinishKeyDigest pads to force a last mix, keys an eight-round Feistel cipher from the state
 * through SpreadKey, enciphers the pool in place and returns its prefix. Calls go Init, any number
 * of Updates, then Finish once; DigestKey runs all three.
 */
#include "cipher/KeyDigest.h"

#include "cipher/SecureWipe.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kFractionOfPi[] = {
#include "cipher/PiFraction.inc"
};

void ScrambleWords(std::uint32_t (&w)[8]) noexcept
{
    // a..h as in the mixing step of the ISAAC generator.
    auto& [a, b, c, d, e, f, g, h] = w;
    a ^= b << 11;
    d += a;
    b += c;
    b ^= c >> 2;
    e += b;
    c += d;
    c ^= d << 8;
    f += c;
    d += e;
    d ^= e >> 16;
    g += d;
    e += f;
    e ^= f << 10;
    h += e;
    f += g;
    f ^= g >> 4;
    a += f;
    g += h;
    g ^= h << 8;
    b += g;
    h += a;
    h ^= a >> 9;
    c += h;
    a += b;
}

std::uint32_t LoadLittleEndian(const std::uint8_t* bytes) noexcept
{
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16)
        | (std::uint32_t{bytes[3]} << 24);
}

void StoreLittleEndian(std::uint32_t word, std::uint8_t* bytes) noexcept
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

} // namespace

// Only the key-bearing arrays are wiped; the two indices are left as they are.
TKeyDigestContext::~TKeyDigestContext()
{
    SecureWipe(pool);
    SecureWipe(state);
}

std::array<std::uint32_t, 4> MixState(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept
{
    a += d;
    d += a;
    a ^= a >> 7;
    b += a;
    a += b;
    b ^= b << 13;
    c += b;
    b += c;
    c ^= c >> 17;
    d += c;
    c += d;
    d ^= d << 9;
    a += d;
    d += a;
    a ^= a >> 3;
    b += a;
    a += b;
    b ^= b << 7;
    c += b;
    b += c;
    c ^= d >> 15; // D, not C: part of the format
    d += c;
    c += d;
    d ^= d << 11;
    return {a, b, c, d};
}

TKeyDigestContext InitKeyDigest()
{
    TKeyDigestContext context;
    for (std::size_t i = 0; i < kKeyDigestPoolSize; ++i)
        context.pool[i] = static_cast<std::uint8_t>(kFractionOfPi[i / 4] >> (24 - 8 * (i % 4)));
    context.state.fill(0x55555555u);
    return context;
}

void UpdateKeyDigest(TKeyDigestContext& context, std::string_view bytes)
{
    for (const char ch : bytes) {
        const auto x = static_cast<std::uint8_t>(ch);
        context.pool[context.poolIndex] ^= x;
        // The index wraps at 256, so a phrase longer than the pool xors its later bytes over
        // earlier ones.
        context.poolIndex = (context.poolIndex + 1) % kKeyDigestPoolSize;
        // State bytes 0-7 are S0 then S1, little-endian.
        context.state[context.stateIndex / 4] ^= std::uint32_t{x} << (8 * (context.stateIndex % 4));
        if (++context.stateIndex == 8) {
            auto& s = context.state;
            // The words go into MixState in reverse order, and four passes replace the state; for
            // example, stateIndex 5 put the byte into bits 15 to 8 of S1 before this.
            std::array<std::uint32_t, 4> mixed = {s[3], s[2], s[1], s[0]};
            for (int i = 0; i < 4; ++i)
                mixed = MixState(mixed[0], mixed[1], mixed[2], mixed[3]);
            s = mixed;
            context.stateIndex = 0;
        }
    }
}

TPoolRoundKeys SpreadKey(std::uint32_t s0, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3) noexcept
{
    std::uint32_t words[16];
    const std::uint32_t constants[2] = {0x55555555u, 0xAAAAAAAAu};
    for (int half = 0; half < 2; ++half) {
        const std::uint32_t k = constants[half];
        // Each half interleaves the four state words with its own constant, so the two halves of
        // the schedule differ even for a zero state.
        std::uint32_t w[8] = {s0, k, s1, k, s2, k, s3, k};
        for (int i = 0; i < 8; ++i)
            ScrambleWords(w);
        std::copy(std::begin(w), std::end(w), words + std::ptrdiff_t{8} * half);
        SecureWipe(w);
    }
    TPoolRoundKeys keys;
    // Round key r takes words 2r and 2r+1, so rounds 0 to 3 come from the first half and rounds 4
    // to 7 from the second.
    for (std::size_t r = 0; r < 8; ++r)
        keys[r] = {words[2 * r], words[2 * r + 1]};
    SecureWipe(words);
    return keys;
}

void PoolCipherBlock(const TPoolRoundKeys& roundKeys, std::uint8_t* block) noexcept
{
    std::uint32_t x0 = LoadLittleEndian(block);
    std::uint32_t x1 = LoadLittleEndian(block + 4);
    std::uint32_t x2 = LoadLittleEndian(block + 8);
    std::uint32_t x3 = LoadLittleEndian(block + 12);
    for (const TPoolRoundKey& key : roundKeys) {
        const auto first = MixState(x0, key.k0, x1, key.k1);
        // The second mix takes the first one's output with its halves swapped; its four words are
        // then folded into the right half of the block.
        const auto [a, b, c, d] = MixState(first[2], first[3], first[0], first[1]);
        const std::uint32_t t0 = a ^ b ^ x2;
        const std::uint32_t t1 = c ^ d ^ x3;
        x2 = x0;
        x3 = x1;
        x0 = t0;
        x1 = t1;
    }
    // The halves are written swapped, which undoes the swap made by the last round.
    StoreLittleEndian(x2, block);
    StoreLittleEndian(x3, block + 4);
    StoreLittleEndian(x0, block + 8);
    StoreLittleEndian(x1, block + 12);
}

std::vector<std::uint8_t> FinishKeyDigest(TKeyDigestContext& context, std::size_t count)
{
    // 1 to 8 pad bytes, always ending in a mix.
    const char pad[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    // With stateIndex 0 all eight pad bytes (1, then seven zeros) are absorbed; with stateIndex 7
    // only the single 1. The pad also changes the pool.
    UpdateKeyDigest(context, std::string_view(pad, 8 - context.stateIndex));

    TPoolRoundKeys keys = SpreadKey(context.state[0], context.state[1], context.state[2], context.state[3]);
    for (std::size_t offset = 0; offset < kKeyDigestPoolSize; offset += 16)
        PoolCipherBlock(keys, context.pool.data() + offset);
    SecureWipe(keys);

    // A count of zero gives an empty vector.
    const std::size_t taken = std::min(count, kKeyDigestPoolSize);
    return {context.pool.begin(), context.pool.begin() + static_cast<std::ptrdiff_t>(taken)};
}

std::vector<std::uint8_t> DigestKey(std::string_view bytes, std::size_t count)
{
    TKeyDigestContext context = InitKeyDigest();
    UpdateKeyDigest(context, bytes);
    return FinishKeyDigest(context, count);
}
