/*
 * Checks DES and two-key triple DES against known answers and a few algebraic properties, then the
 * strict Base64 coder. Each DES call builds a context with a direction flag (true enciphers, false
 * deciphers) and transforms one 8-byte block in place. The Base64 tests go through string wrappers
 * for vectors, lengths, inner padding and rejections. They also drive the TByteStream interface
 * directly to show where decoding stops on an error and how encoding appends to existing output.
 */
#include "CipherTestSupport.h"
#include "cipher/Base64.h"
#include "cipher/CipherErrors.h"
#include "cipher/Des.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

namespace {

// ---- DES -----------------------------------------------------------------

struct TDesVector {
    // Uppercase hex. The digits are compared only after FromHex turns them into bytes, so their
    // case does not matter.
    const char* key;
    const char* plain;
    const char* cipher;
};

// NIST SP 800-17, tables A.1 (variable plaintext) and A.2 (variable key),
// and the example of FIPS 81 appendix B ("Now is the time for all ").
const TDesVector kDesVectors[] = {
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"0101010101010101", "4000000000000000", "DD7F121CA5015619"},
    {"0101010101010101", "2000000000000000", "2E8653104F3834EA"},
    {"0101010101010101", "1000000000000000", "4BD388FF6CD81D4F"},
    {"0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
    {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    {"4001010101010101", "0000000000000000", "0EEC1487DD8C26D5"},
    {"2001010101010101", "0000000000000000", "7AD16FFB79C45926"},
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"0123456789ABCDEF", "68652074696D6520", "6A271787AB8883F9"},
    {"0123456789ABCDEF", "666F7220616C6C20", "893D51EC4B563B53"},
};

TEST(Des, KnownAnswersBothWays)
{
    for (const TDesVector& v : kDesVectors) {
        SCOPED_TRACE(std::string(v.key) + " " + v.plain);
        const auto key = FromHex(v.key);
        auto block = FromHex(v.plain);
        // The context is built anew for each direction. Deciphering the enciphered block in place
        // must restore the plaintext row.
        DesCryptBlock(InitDesContext(key.data(), true), block.data());
        EXPECT_EQ(block, FromHex(v.cipher));
        DesCryptBlock(InitDesContext(key.data(), false), block.data());
        EXPECT_EQ(block, FromHex(v.plain));
    }
}

TEST(Des, ParityBitsAreIgnored)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 20; ++trial) {
        std::uint8_t key[kTripleDesKeySize];
        std::uint8_t flipped[kTripleDesKeySize];
        for (std::size_t i = 0; i < kTripleDesKeySize; ++i) {
            key[i] = static_cast<std::uint8_t>(random());
            // XOR with 1 flips only the low bit of each key byte, for example 0x01 to 0x00. That
            // is the DES parity bit, so both keys must encipher the same block identically.
            flipped[i] = key[i] ^ 1;
        }
        std::uint8_t a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        std::uint8_t b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        TripleDesCryptBlock(InitTripleDesContext(key, true), a);
        TripleDesCryptBlock(InitTripleDesContext(flipped, true), b);
        EXPECT_EQ(0, std::memcmp(a, b, 8));
    }
}

// With K1 = K2 two-key EDE collapses to single DES.
TEST(TripleDes, EqualHalvesGiveSingleDes)
{
    // The two 8-byte halves are equal, so the expected block is the single-DES answer for the same
    // key and plaintext in the table above.
    const auto key = FromHex("0123456789ABCDEF0123456789ABCDEF");
    auto block = FromHex("4E6F772069732074");
    TripleDesCryptBlock(InitTripleDesContext(key.data(), true), block.data());
    EXPECT_EQ(block, FromHex("3FA40E8A984D4815"));
    TripleDesCryptBlock(InitTripleDesContext(key.data(), false), block.data());
    EXPECT_EQ(block, FromHex("4E6F772069732074"));
}

TEST(TripleDes, CbcStepXorsBeforeEncipheringAndAfterDeciphering)
{
    // Two different halves, so the step exercises true two-key EDE.
    const auto key = FromHex("0123456789ABCDEF23456789ABCDEF01");
    const auto chain = FromHex("1122334455667788");
    const auto plain = FromHex("0001020304050607");

    // The expected value is built by hand: XOR the plaintext with the chain, then encipher it.
    auto expected = plain;
    for (int i = 0; i < 8; ++i)
        expected[i] ^= chain[i];
    TripleDesCryptBlock(InitTripleDesContext(key.data(), true), expected.data());

    auto block = plain;
    TripleDesCbcStep(InitTripleDesContext(key.data(), true), chain.data(), block.data());
    EXPECT_EQ(block, expected);
    // Deciphering with the same chain must decipher first and then XOR, which gives the plaintext
    // back. Because chain is const, the step cannot alter it between the two calls.
    TripleDesCbcStep(InitTripleDesContext(key.data(), false), chain.data(), block.data());
    EXPECT_EQ(block, plain);
}

// ---- Base64 --------------------------------------------------------------

std::string Encode(std::string_view bytes) { return Base64EncodeString(bytes); }

// Both wrappers throw std::runtime_error on bad input, which the rejection tests rely on.
std::string Decode(std::string_view text) { return Base64DecodeString(text); }

// RFC 4648 section 10.
TEST(Base64, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // Every vector is checked in both directions, including the empty string, which maps to the
    // empty string.
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Encode(plain), encoded);
        EXPECT_EQ(Decode(encoded), plain);
    }
}

TEST(Base64, RoundTripsEveryLengthAcrossChunks)
{
    std::mt19937 random(42);
    for (std::size_t length = 0; length <= 400; ++length) {
        std::string bytes(length, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        const std::string text = Encode(bytes);
        // Every three bytes, with any partial group rounded up, give four characters: 1 byte gives
        // 4 and 4 bytes give 8. No line breaks appear at any length.
        ASSERT_EQ(text.size(), (length + 2) / 3 * 4) << length;
        ASSERT_EQ(text.find_first_of("\r\n"), std::string::npos);
        ASSERT_EQ(Decode(text), bytes) << length;
    }
    // 45 bytes give exactly 60 characters with no padding, while 46 bytes need one more padded
    // group, giving 64.
    EXPECT_EQ(Encode(std::string(45, 'x')).size(), 60u);
    EXPECT_EQ(Encode(std::string(46, 'x')).size(), 64u);
}

TEST(Base64, PadEndsOnlyItsOwnGroup)
{
    // A pad ends only its own four-character group, and decoding continues with the next group.
    EXPECT_EQ(Decode("Zg==Zm8="), "ffo");
    EXPECT_EQ(Decode("Zm8=Zm9v"), "fofoo");
    EXPECT_EQ(Decode("Zg=A"), "f"); // "=" third: one byte, the digit after it unused
    EXPECT_EQ(Decode("Zh=="), "f"); // low bits before "=" need not be zero
    EXPECT_EQ(Decode("Zm8="), "fo"); // "=" fourth: two bytes
    // A text of 88 characters and more decodes across the chunk boundary.
    const std::string long_text = Encode(std::string(66, 'a')) + Encode("bc");
    // 66 bytes encode to 88 characters with no padding, and "bc" adds a padded group of 4, giving
    // 92 in total.
    ASSERT_EQ(long_text.size(), 92u);
    EXPECT_EQ(Decode(long_text), std::string(66, 'a') + "bc");
    // Two padded texts, one across the boundary.
    const std::string joined = Encode(std::string(64, 'q')) + Encode("z");
    EXPECT_EQ(Decode(joined), std::string(64, 'q') + "z");
}

TEST(Base64, StrictRejections)
{
    const std::pair<std::string, const char*> invalid[] = {
        {"Zm9v\r\nYmFy", "line break"},
        {"Zm9v YmFy", "blank"},
        {"Zm9vYmFy ", "trailing blank"},
        {"Zm.v", "full stop"},
        {"Zm-v", "hyphen"},
        {"Zm_v", "URL-safe alphabet"},
        {"=m9v", "pad first"},
        {"Z=9v", "pad second"},
        {"Zm9", "incomplete last group of valid characters"},
        {"Z", "single character"},
        {std::string("Zm\0v", 4), "NUL"},
        {"Zm\xC3\xA9", "byte above 127"},
        {"1980.01.01", "a plain date"},
    };
    for (const auto& [text, why] : invalid) {
        SCOPED_TRACE(why);
        // Only std::runtime_error is caught, so any other exception escapes and fails the test. A
        // silent return is flagged by ADD_FAILURE.
        try {
            Decode(text);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            // Every reason for rejection must give this exact message, including NUL, non-ASCII
            // bytes and the URL-safe digits.
            EXPECT_STREQ(error.what(), "Invalid Base64 Character");
        }
    }
}

TEST(Base64, FailedChunkIsNotAppended)
{
    // 88 good characters, then a bad group: the first chunk stays, the second does not.
    const std::string text = Encode(std::string(66, 'a')) + "Zm9v.m9v";
    TByteStream input(text);
    TByteStream output;
    EXPECT_THROW(Base64DecodeStream(input, output), std::runtime_error);
    // The output keeps the 66 bytes of the completed first chunk and none of the failed one.
    EXPECT_EQ(output.View(), std::string(66, 'a'));
}

TEST(Base64, ReadsFromThePositionAndAppends)
{
    TByteStream input(std::string_view("xxfoo"));
    // Encoding starts at position 2, so "xx" is skipped and only "foo" is encoded.
    input.SetPosition(2);
    TByteStream output(std::string_view("> "));
    // The result is appended after the existing "> " rather than replacing it, and "foo" encodes
    // to "Zm9v".
    Base64EncodeStream(input, output);
    EXPECT_EQ(output.View(), "> Zm9v");
}

} // namespace
