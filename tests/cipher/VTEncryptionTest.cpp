/*
 * Tests the text cipher for person list lines: EncryptText enciphers text under a pass phrase and
 * a variant number and Base64-encodes the envelope, and DecryptText reverses it, giving an empty
 * string where it cannot. Each call first builds the shared key set from its pass phrase, an empty
 * phrase standing for kBuiltIn, so KeySet reflects the last call made. Variant 5 uses the Triple
 * DES CBC envelope, whose sizes and tick readings the stability test pins down.
 */
#include "CipherTestSupport.h"
#include "cipher/BlockEnvelopes.h"
#include "cipher/KeyDigest.h"
#include "cipher/VTEncryptionU.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

const std::string kBuiltIn
    = "9W2G06U4-0Q5Y-6M33-Q171-3W7W7I5A8W02 IPFCYY CO., LTD. 1B0F2E54-6C2F-5C56-1D8C-A2611A26E80E";

TEST(TextCipher, Variant5SizesAndRoundTrip)
{
    // Base64 of the Triple DES CBC envelope: 16 bytes give 24 characters, 24 give 32, and 32 give
    // 44, the last group padded with '='.
    const struct {
        std::size_t length;
        std::size_t cipherText;
    } cases[] = {{0, 24}, {7, 24}, {8, 32}, {15, 32}, {16, 44}, {23, 44}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string plain(c.length, 'x');
        const std::string cipherText = EncryptText(plain, "", 5);
        EXPECT_EQ(cipherText.size(), c.cipherText);
        EXPECT_EQ(DecryptText(cipherText, "", 5), plain);
    }
}

TEST(TextCipher, EveryVariantRoundTripsAnyBytes)
{
    std::string plain = "A=1980.01.01\r\n";
    // Zero, control and high bytes check that the text is handled as bytes, not characters.
    plain += std::string("\0\x01\x7F\x80\xFF", 5);
    plain += "\xD5\xC5\xC8\xFD=1990. 1. 2\r\n"; // a GBK name
    for (std::uint8_t variant = 0; variant <= 7; ++variant) {
        SCOPED_TRACE(int{variant});
        for (const std::string& phrase : {std::string(), std::string("secret")}) {
            const std::string cipherText = EncryptText(plain, phrase, variant);
            ASSERT_FALSE(cipherText.empty());
            // The result may use only the Base64 alphabet and '='.
            EXPECT_EQ(cipherText.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                      std::string::npos);
            EXPECT_EQ(DecryptText(cipherText, phrase, variant), plain);
        }
    }
}

TEST(TextCipher, EmptyResults)
{
    const std::string cipherText = EncryptText("A=1980.01.01\r\n", "", 5);
    const std::pair<std::string, const char*> undecipherable[] = {
        {"", "empty text: envelope too short"},
        {cipherText.substr(0, 8) + "\r\n" + cipherText.substr(8), "line break inside"},
        {cipherText + " ", "trailing blank"},
        {"A=1980.01.01\r\nB=1990.02.03\r\n", "plain person list"},
        {"A=1980.01.01B=1990.02.03", "plain list without breaks"},
        {"\xD5\xC5\xC8\xFD=1980.01.01", "GBK name"},
        {"QUJD", "decodes to three bytes only"},
    };
    for (const auto& [text, why] : undecipherable) {
        SCOPED_TRACE(why);
        // DecryptText reports every failure, bad Base64 or a too-short envelope alike, as the
        // empty string.
        EXPECT_EQ(DecryptText(text, "", 5), "");
    }
    // The empty text enciphers to 24 characters that decipher to the empty text.
    const std::string empty = EncryptText("", "", 5);
    EXPECT_EQ(empty.size(), 24u);
    EXPECT_EQ(DecryptText(empty, "", 5), "");
}

TEST(TextCipher, FailedCallGivesNoPartOfAResult)
{
    // The first Base64 chunk decodes, the second holds a bad character.
    const std::string cipherText = EncryptText(std::string(200, 'n'), "", 5);
    std::string damaged = cipherText;
    // Character 150 falls in the second chunk, and '.' is outside the Base64 alphabet.
    damaged[150] = '.';
    EXPECT_EQ(DecryptText(damaged, "", 5), "");
    // DecryptVariant throws for the same text, while DecryptText gives nothing rather than the
    // bytes the first chunk decoded to.
    EXPECT_THROW(DecryptVariant(damaged, "", 5), std::runtime_error);
}

TEST(TextCipher, UnknownVariantsGiveNothingAndLeaveNoTrace)
{
    const std::string cipherText = EncryptText("person", "", 5);
    for (int variant : {8, 255}) {
        EXPECT_EQ(EncryptText("person", "other phrase", static_cast<std::uint8_t>(variant)), "");
        EXPECT_EQ(DecryptText(cipherText, "other phrase", static_cast<std::uint8_t>(variant)), "");
        EXPECT_EQ(EncryptVariant("person", "", static_cast<std::uint8_t>(variant)), "");
        // A good call right after the unknown variant must still decipher the earlier text.
        EXPECT_EQ(DecryptText(cipherText, "", 5), "person");
    }
}

TEST(TextCipher, PassPhraseMatters)
{
    const std::string cipherText = EncryptText("Zhang San=1980.05.03", "mine", 5);
    EXPECT_NE(DecryptText(cipherText, "", 5), "Zhang San=1980.05.03");
    EXPECT_EQ(DecryptText(cipherText, "mine", 5), "Zhang San=1980.05.03");
    EXPECT_EQ(DecryptText(EncryptText("x", kBuiltIn, 5), "", 5), "x"); // empty selects the built-in phrase
}

TEST(KeySet, FollowsTheLastCallsPassPhrase)
{
    GenerateKeySet("");
    const auto builtIn = DigestKey(kBuiltIn, 16);
    // Key128 is the 16-byte digest of the phrase, or of kBuiltIn when the phrase is empty.
    EXPECT_EQ(std::vector<std::uint8_t>(KeySet().Key128.begin(), KeySet().Key128.end()), builtIn);
    for (const std::string phrase : {"a", "ab", "another pass phrase", ""}) {
        EncryptText("t", phrase, 200); // keys are made even for an unknown variant
        const auto digest = DigestKey(phrase.empty() ? kBuiltIn : phrase, 16);
        EXPECT_EQ(std::vector<std::uint8_t>(KeySet().Key128.begin(), KeySet().Key128.end()), digest);
        // Key64 is the first eight bytes of Key128.
        EXPECT_TRUE(std::equal(KeySet().Key64.begin(), KeySet().Key64.end(), KeySet().Key128.begin()));
    }
}

// A fixed cipher text of the stored format: with the tick counter fixed, the
// person list file's line must come out byte for byte the same in every build.
// The expected text was worked out independently with the openssl command
// line (DES-EDE-ECB of the first block, then DES-EDE-CBC from it, base64).
TEST(TextCipher, StoredFormatIsStable)
{
    // Every reading is 0x12345678, so the first block holds 0x78 four times then four zeros; the
    // previous counter is restored before the checks run.
    const TTickCounter previous = SetTickCounter([] { return 0x12345678u; });
    const std::string cipherText = EncryptText("A=1980.01.01\r\n", "", 5);
    SetTickCounter(previous);
    EXPECT_EQ(cipherText, "DDY+ppw7ouFKiA4KHMLm333oecklO7GH");
    EXPECT_EQ(DecryptText(cipherText, "", 5), "A=1980.01.01\r\n");
}

} // namespace
