/*
 * Tests the key digest that turns a pass phrase into key bytes, step by step through its context:
 * InitKeyDigest sets the pool and state, UpdateKeyDigest XORs text into both and mixes the state
 * after each group of eight bytes, and FinishKeyDigest adds the pad and returns the requested
 * bytes. DigestKey does all three at once, and the split test checks that feeding text in pieces
 * gives the same result as feeding it whole.
 */
#include "cipher/KeyDigest.h"
#include "CipherTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Words = std::array<std::uint32_t, 4>;

TEST(KeyDigest, MixStateOfTheInitialState)
{
    // The initial state is four 0x55555555 words, so this pins MixState alone, before any text is
    // added.
    EXPECT_EQ(MixState(0x55555555, 0x55555555, 0x55555555, 0x55555555),
              (Words{0x540DA67B, 0xB2DBEE7D, 0xB8DE0133, 0x88D0F145}));
}

// The worked example for "abc", step by step.
TEST(KeyDigest, WorkedExampleAbc)
{
    TKeyDigestContext context = InitKeyDigest();
    EXPECT_EQ(std::vector<std::uint8_t>(context.pool.begin(), context.pool.begin() + 16),
              FromHex("24 3F 6A 88 85 A3 08 D3 13 19 8A 2E 03 70 73 44"));

    UpdateKeyDigest(context, "abc");
    EXPECT_EQ(context.poolIndex, 3u);
    EXPECT_EQ(context.stateIndex, 3u);
    // Bytes are XORed into the state from the low byte of the first word up: 'a' (0x61) ^ 0x55
    // gives the low byte 0x34.
    EXPECT_EQ(context.state, (Words{0x55363734, 0x55555555, 0x55555555, 0x55555555}));

    UpdateKeyDigest(context, std::string("\x01\0\0\0\0", 5)); // the pad FinishKeyDigest adds
    EXPECT_EQ(context.poolIndex, 8u);
    EXPECT_EQ(context.stateIndex, 0u);
    EXPECT_EQ(context.state, (Words{0xE020D481, 0x8FB174D7, 0xB45CB867, 0x0C3CF268}));
    // The pool takes the same bytes by XOR at poolIndex: 0x24 ^ 'a' (0x61) = 0x45, and the pad's
    // 0x01 turns 0x88 into 0x89.
    EXPECT_EQ(std::vector<std::uint8_t>(context.pool.begin(), context.pool.begin() + 16),
              FromHex("45 5D 09 89 85 A3 08 D3 13 19 8A 2E 03 70 73 44"));

    // SpreadKey is fed the mixed state words checked just above.
    const TPoolRoundKeys keys = SpreadKey(0xE020D481, 0x8FB174D7, 0xB45CB867, 0x0C3CF268);
    EXPECT_EQ(keys[0].k0, 0xD44CA5DAu);
    EXPECT_EQ(keys[0].k1, 0xF605CFACu);
    EXPECT_EQ(keys[1].k0, 0xDA033CC7u);
    EXPECT_EQ(keys[1].k1, 0x55132C34u);
    EXPECT_EQ(keys[7].k0, 0x75B7C8A2u);
    EXPECT_EQ(keys[7].k1, 0xE5177DD3u);
}

struct TDigestCase {
    const char* name;
    std::string text;
    std::size_t count;
    const char* digest;
};

const TDigestCase kDigests[] = {
    {"abc 16", "abc", 16, "2A A1 7B AA 76 A4 C4 CD 4B 73 A5 F9 34 B4 CC 1A"},
    {"abc 8", "abc", 8, "2A A1 7B AA 76 A4 C4 CD"},
    {"abc 32", "abc", 32,
     "2A A1 7B AA 76 A4 C4 CD 4B 73 A5 F9 34 B4 CC 1A 64 92 B8 53 FC 94 EB 88 EE B3 4E 7C E1 28 86 7B"},
    {"empty 16", "", 16, "0B D1 32 AA 83 1C 56 AC 1F 92 E6 10 84 A3 42 D2"},
};

TEST(KeyDigest, WorkedResults)
{
    for (const TDigestCase& c : kDigests) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DigestKey(c.text, c.count), FromHex(c.digest));
    }
}

TEST(KeyDigest, EmptyTextPadsOneFullGroup)
{
    TKeyDigestContext context = InitKeyDigest();
    UpdateKeyDigest(context, std::string("\x01\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(context.state, (Words{0x9BC18A71, 0xB0C2C657, 0xC7750145, 0xFF38E8BF}));
}

TEST(KeyDigest, EightBytesMixTwice)
{
    TKeyDigestContext context = InitKeyDigest();
    UpdateKeyDigest(context, "12345678");
    EXPECT_EQ(context.stateIndex, 0u); // mixed after the eighth byte
    EXPECT_NE(context.state, (Words{0x55555555, 0x55555555, 0x55555555, 0x55555555}));
    FinishKeyDigest(context, 16);
    // Eight text bytes already fill a group, so the pad adds a whole group of eight more, bringing
    // poolIndex to 16.
    EXPECT_EQ(context.poolIndex, 16u); // and a full group of pad, mixed again
}

TEST(KeyDigest, PrefixesSplitsAndWrapping)
{
    const std::string phrase = "a pass phrase of some length";
    const auto full = DigestKey(phrase, 256);
    ASSERT_EQ(full.size(), 256u);
    EXPECT_EQ(DigestKey(phrase, 16), std::vector<std::uint8_t>(full.begin(), full.begin() + 16));
    EXPECT_EQ(DigestKey(phrase, 8), std::vector<std::uint8_t>(full.begin(), full.begin() + 8));
    // Output is capped at 256 bytes, the pool's size, whatever count is asked for.
    EXPECT_EQ(DigestKey(phrase, 1000), full); // nothing beyond the pool

    TKeyDigestContext split = InitKeyDigest();
    UpdateKeyDigest(split, phrase.substr(0, 3));
    // An empty piece must change nothing.
    UpdateKeyDigest(split, "");
    UpdateKeyDigest(split, phrase.substr(3, 10));
    UpdateKeyDigest(split, phrase.substr(13));
    EXPECT_EQ(FinishKeyDigest(split, 256), full);

    // The 257th byte lands on pool byte 0 again.
    TKeyDigestContext wrapped = InitKeyDigest();
    UpdateKeyDigest(wrapped, std::string(256, '\0'));
    // Zero bytes leave the pool as it was, so after 256 of them poolIndex has wrapped to 0 and
    // pool byte 0 still holds its initial 0x24.
    EXPECT_EQ(wrapped.poolIndex, 0u);
    UpdateKeyDigest(wrapped, "\x5A");
    EXPECT_EQ(wrapped.pool[0], 0x24 ^ 0x5A);
    EXPECT_EQ(wrapped.poolIndex, 1u);
}

TEST(KeyDigest, EveryByteCounts)
{
    // A single zero byte must digest differently from empty text, so the pad has to mark where the
    // text ends.
    EXPECT_NE(DigestKey(std::string("\0", 1), 16), DigestKey("", 16));
    // 0xD5 and 0x55, like 0xC5 and 0x45, differ only in the top bit, so the digest must use all
    // eight bits of each byte.
    EXPECT_NE(DigestKey("\xD5\xC5", 16), DigestKey("\x55\x45", 16));
}

} // namespace
