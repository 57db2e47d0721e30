/*
 * Tests the stream envelopes end to end through TByteStream: Encipher and Decipher wrap
 * TripleDesCbcStream, while PlainFinalBlock and EnvelopeWithCount go below the stream routine to
 * the block step to read or forge single blocks. The Triple DES CBC envelope is a first block
 * holding the enciphered low bytes of four tick readings, then the data blocks chained from it,
 * then a final block whose last byte counts the data bytes it carries. TFixedTicks swaps the
 * global tick counter for the life of a scope, so tests that check the first block hold one while
 * enciphering.
 */
#include "CipherTestSupport.h"
#include "cipher/BlockEnvelopes.h"
#include "cipher/CipherErrors.h"
#include "cipher/Des.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

namespace {

const std::array<std::uint8_t, 16> kKey
    = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};

// Fixes the tick counter: readings count up from `first`.
class TFixedTicks {
public:
    // SetTickCounter returns the counter it replaces, which is kept for the destructor to put
    // back; the lambda is mutable so each call advances its own copy of the tick.
    explicit TFixedTicks(std::uint32_t first)
        : m_previous(SetTickCounter([tick = first]() mutable { return tick++; }))
    {
    }
    ~TFixedTicks() { SetTickCounter(m_previous); }

private:
    TTickCounter m_previous;
};

std::string Encipher(std::string_view plain, TKey128 key = kKey)
{
    TByteStream input(plain);
    TByteStream output;
    TripleDesCbcStream(input, output, key, true);
    return std::string(output.View());
}

std::string Decipher(std::string_view envelope, TKey128 key = kKey)
{
    TByteStream input(envelope);
    TByteStream output;
    TripleDesCbcStream(input, output, key, false);
    return std::string(output.View());
}

// The plain final block, recovered by hand from the last two cipher blocks.
std::array<std::uint8_t, 8> PlainFinalBlock(const std::string& envelope)
{
    std::array<std::uint8_t, 8> block;
    std::memcpy(block.data(), envelope.data() + envelope.size() - 8, 8);
    // CBC deciphering of the last block: TripleDesCbcStep with a deciphering context deciphers it
    // in place and XORs in the cipher block before it, so the envelope must hold at least two
    // blocks.
    TripleDesCbcStep(InitTripleDesContext(kKey.data(), false),
                     reinterpret_cast<const std::uint8_t*>(envelope.data() + envelope.size() - 16), block.data());
    return block;
}

TEST(TripleDesEnvelope, SizesAndCountByte)
{
    // An envelope is the first block, the whole data blocks and one final block, so (length / 8 +
    // 2) * 8 bytes with count length % 8; 9 bytes give 24 bytes and count 1, while 8 bytes give an
    // all-zero final block.
    const struct {
        std::size_t length;
        std::size_t envelope;
        std::uint8_t count;
    } cases[] = {{0, 16, 0}, {1, 16, 1}, {7, 16, 7}, {8, 24, 0}, {9, 24, 1}, {15, 24, 7}, {16, 32, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string plain(c.length, 'p');
        const std::string envelope = Encipher(plain);
        ASSERT_EQ(envelope.size(), c.envelope);
        const auto final = PlainFinalBlock(envelope);
        EXPECT_EQ(final[7], c.count);
        // The bytes between the carried data and the count byte must be zero; with count 7 the
        // loop checks nothing.
        for (std::size_t i = c.count; i < 7; ++i)
            EXPECT_EQ(final[i], 0) << "zero fill at " << i;
        EXPECT_EQ(Decipher(envelope), plain);
    }
}

TEST(TripleDesEnvelope, FirstBlockIsTheEncipheredTicks)
{
    // Readings run 0x1FE, 0x1FF, 0x200, 0x201, so the expected bytes FE FF 00 01 show that only
    // the lowest byte of each reading is kept, in call order.
    const TFixedTicks ticks(0x1FE);
    const std::string envelope = Encipher("data");
    std::uint8_t first[8];
    std::memcpy(first, envelope.data(), 8);
    // The first block is enciphered alone, without chaining, so one Triple DES block deciphering
    // recovers it.
    TripleDesCryptBlock(InitTripleDesContext(kKey.data(), false), first);
    const std::uint8_t expected[8] = {0xFE, 0xFF, 0x00, 0x01, 0, 0, 0, 0}; // low bytes of four readings
    EXPECT_EQ(0, std::memcmp(first, expected, 8));
}

TEST(TripleDesEnvelope, ShortInputIsNoEnvelope)
{
    // Deciphering needs both the first block and the final block, so anything under 16 bytes, one
    // exact block included, must throw before any output is written.
    for (std::size_t length : {0u, 1u, 8u, 15u}) {
        SCOPED_TRACE(length);
        TByteStream input(std::string(length, 'x'));
        TByteStream output;
        try {
            TripleDesCbcStream(input, output, kKey, false);
            ADD_FAILURE() << "no exception";
        } catch (const ECipherException& error) {
            EXPECT_STREQ(error.what(), "Invalid file format");
        }
        EXPECT_EQ(output.Size(), 0u);
    }
}

TEST(TripleDesEnvelope, TrailingBytesAreNeverRead)
{
    const std::string plain = "fourteen bytes";
    // Fourteen bytes give a 24-byte envelope; appending fewer than eight bytes adds no whole
    // block, and the result must stay the same.
    const std::string envelope = Encipher(plain);
    for (std::size_t extra = 1; extra <= 7; ++extra)
        EXPECT_EQ(Decipher(envelope + std::string(extra, '\xAA')), plain);
}

TEST(TripleDesEnvelope, DifferentTicksChangeEveryBlock)
{
    const std::string plain(20, 'z');
    std::string first;
    std::string second;
    {
        const TFixedTicks ticks(100);
        first = Encipher(plain);
    }
    {
        const TFixedTicks ticks(200);
        second = Encipher(plain);
    }
    ASSERT_EQ(first.size(), second.size());
    // The first block feeds the chain of every later block, so changing the readings alone must
    // change all five blocks of the 40-byte envelope.
    for (std::size_t block = 0; block < first.size(); block += 8)
        EXPECT_NE(first.substr(block, 8), second.substr(block, 8)) << "block " << block / 8;
    EXPECT_EQ(Decipher(first), plain);
    EXPECT_EQ(Decipher(second), plain);
}

TEST(TripleDesEnvelope, BitFlipsFollowCbc)
{
    // 32 bytes give a 48-byte envelope: the ticks block C0, four data blocks and an all-zero final
    // block with count 0.
    const std::string plain = "0123456789abcdefghijklmnopqrstuv"; // four full blocks
    const std::string envelope = Encipher(plain);

    // Flipping a bit of C0 flips only the same bit of the first plain block.
    std::string damaged = envelope;
    // C0 is the chaining value of the first data block, so it is XORed straight into plain bytes 0
    // to 7.
    damaged[3] ^= 0x10;
    std::string result = Decipher(damaged);
    std::string expected = plain;
    expected[3] ^= 0x10;
    EXPECT_EQ(result, expected);

    // Flipping a bit of C2 garbles plain block 2 and flips the same bit of block 3.
    damaged = envelope;
    // Envelope byte 21 lies in C2, which deciphers to plain bytes 8 to 15 and is XORed into plain
    // bytes 16 to 23, so the flip lands on plain byte 21.
    damaged[16 + 5] ^= 0x01;
    result = Decipher(damaged);
    ASSERT_EQ(result.size(), plain.size());
    EXPECT_EQ(result.substr(0, 8), plain.substr(0, 8));
    EXPECT_NE(result.substr(8, 8), plain.substr(8, 8));
    expected = plain;
    expected[16 + 5] ^= 0x01;
    EXPECT_EQ(result.substr(16, 8), expected.substr(16, 8));
    // Blocks from plain byte 24 on do not depend on C2 and must come back intact.
    EXPECT_EQ(result.substr(24), plain.substr(24));
}

TEST(TripleDesEnvelope, ParityBitsAreIgnored)
{
    std::array<std::uint8_t, 16> flipped = kKey;
    // Flipping the lowest bit of every key byte changes only the DES parity bits, so text
    // enciphered under kKey must still decipher under the flipped key.
    for (auto& b : flipped)
        b ^= 1;
    const std::string plain = "parity makes no difference";
    EXPECT_EQ(Decipher(Encipher(plain), flipped), plain);
}

// A damaged envelope whose final block claims more bytes than a block holds.
std::string EnvelopeWithCount(std::uint8_t count)
{
    // The chain block serves as C0; TripleDesCbcStep XORs it into the plain final block and
    // enciphers that block in place, leaving chain as it was, so the two joined form a two-block
    // envelope.
    std::uint8_t chain[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    std::uint8_t final[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', count};
    TripleDesCbcStep(InitTripleDesContext(kKey.data(), true), chain, final);
    return std::string(reinterpret_cast<const char*>(chain), 8) + std::string(reinterpret_cast<const char*>(final), 8);
}

TEST(TripleDesEnvelope, CountByteBeyondTheBlock)
{
    // A count of 8 is accepted and means the whole final block is data, count byte included; any
    // larger count must throw and write nothing.
    EXPECT_EQ(Decipher(EnvelopeWithCount(8)), std::string("abcdefg\x08"));
    for (std::uint8_t count : {9, 100, 255}) {
        TByteStream input(EnvelopeWithCount(count));
        TByteStream output;
        EXPECT_THROW(TripleDesCbcStream(input, output, kKey, false), ECipherException) << int{count};
        EXPECT_EQ(output.Size(), 0u);
    }
}

// Every routine, every length around its block size: enciphering and
// deciphering give the input back, and the envelope has the shared size.
TEST(AllEnvelopes, RoundTripEveryLength)
{
    using TRoutine = void (*)(TByteStream&, TByteStream&, TKey128, bool);
    const std::array<std::uint8_t, 8> key64 = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        const char* name;
        TRoutine routine;
        std::size_t block;
        bool chained;
    } routines[] = {
        {"BlowfishEcb", &BlowfishEcbStream, 8, false},   {"BlowfishCbc", &BlowfishCbcStream, 8, true},
        {"TripleDesEcb", &TripleDesEcbStream, 8, false}, {"TripleDesCbc", &TripleDesCbcStream, 8, true},
        {"RijndaelEcb", &RijndaelEcbStream, 16, false},  {"RijndaelCbc", &RijndaelCbcStream, 16, true},
    };
    // A fixed seed draws the same plain texts in every run.
    std::mt19937 random(3);
    // Lengths 0 to 40 cross several 8- and 16-byte block borders.
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string plain(length, '\0');
        for (char& c : plain)
            c = static_cast<char>(random());
        for (const auto& r : routines) {
            SCOPED_TRACE(std::string(r.name) + " " + std::to_string(length));
            TByteStream input(plain);
            TByteStream envelope;
            r.routine(input, envelope, kKey, true);
            // CBC envelopes add the ticks block and the final block, ECB ones only the final
            // block: 20 bytes with 16-byte blocks give (1 + 2) * 16 = 48 for RijndaelCbc and 32
            // for RijndaelEcb.
            EXPECT_EQ(envelope.Size(), (length / r.block + (r.chained ? 2 : 1)) * r.block);
            TByteStream output;
            r.routine(envelope, output, kKey, false);
            EXPECT_EQ(output.View(), plain);
        }
        for (bool chained : {false, true}) {
            SCOPED_TRACE(std::string(chained ? "DesCbc " : "DesEcb ") + std::to_string(length));
            TByteStream input(plain);
            TByteStream envelope;
            (chained ? DesCbcStream : DesEcbStream)(input, envelope, key64, true);
            // Single DES takes the 8-byte key64, so it runs apart from the TKey128 routines with
            // the same size rule.
            EXPECT_EQ(envelope.Size(), (length / 8 + (chained ? 2 : 1)) * 8);
            TByteStream output;
            (chained ? DesCbcStream : DesEcbStream)(envelope, output, key64, false);
            EXPECT_EQ(output.View(), plain);
        }
    }
}

// Each length is one byte short of the smallest envelope: one block for ECB, two for CBC.
TEST(AllEnvelopes, TooShortToDecipher)
{
    const std::array<std::uint8_t, 8> key64 = {};
    TByteStream ecb(std::string(15, 'x'));
    TByteStream out;
    EXPECT_THROW(RijndaelEcbStream(ecb, out, kKey, false), ECipherException);
    TByteStream cbc(std::string(31, 'x'));
    EXPECT_THROW(RijndaelCbcStream(cbc, out, kKey, false), ECipherException);
    TByteStream des(std::string(7, 'x'));
    EXPECT_THROW(DesEcbStream(des, out, key64, false), ECipherException);
    // All three calls share one output stream, so a size of zero shows that none of them wrote.
    EXPECT_EQ(out.Size(), 0u);
}

} // namespace
