/*
 * Runs the same checks against Blowfish and Rijndael128 through a typed test suite: published
 * answers in both directions, random round trips, and wiping with Clear followed by rekeying. Hex
 * rows become byte keys sized to the cipher's kKeySize with FromHex, and results go back through
 * ToHex to be compared as lowercase strings. Each cipher type must offer kKeySize, kBlockSize, a
 * constructor from key bytes, in-place EncryptBlock and DecryptBlock, and Clear. KnownAnswers
 * picks the table for the type at compile time.
 */
#include "CipherTestSupport.h"
#include "cipher/Blowfish.h"
#include "cipher/Rijndael.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// One row of hex text. The expected cipher and plain fields are compared directly with ToHex
// output, so they must be lowercase.
struct TKnownAnswer {
    std::string_view key;
    std::string_view plain;
    std::string_view cipher;
};

// FIPS 197 Appendix C.1 and Appendix B, then NIST SP 800-38A F.1.1
// (ECB-AES128, all four blocks).
constexpr TKnownAnswer kAesAnswers[] = {
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
    {"2b7e151628aed2a6abf7158809cf4f3c", "6bc1bee22e409f96e93d7e117393172a", "3ad77bb40d7a3660a89ecaf32466ef97"},
    {"2b7e151628aed2a6abf7158809cf4f3c", "ae2d8a571e03ac9c9eb76fac45af8e51", "f5d3d58503b9699de785895a96fdbaaf"},
    {"2b7e151628aed2a6abf7158809cf4f3c", "30c81c46a35ce411e5fbc1191a0a52ef", "43b1cd7f598ece23881b00e3ed030688"},
    {"2b7e151628aed2a6abf7158809cf4f3c", "f69f2445df4f9b17ad2b417be66c3710", "7b0c785e27e8ad3f8223207104725dd4"},
};

// Eric Young's Blowfish test vectors. The first is from the variable-key set
// (its 16-byte key). The rest are from the ECB set, whose keys are 8 bytes:
// the key schedule cycles the key bytes, so an 8-byte key K is the same key
// as the 16-byte K || K, which is written out here.
constexpr TKnownAnswer kBlowfishAnswers[] = {
    {"f0e1d2c3b4a5968778695a4b3c2d1e0f", "fedcba9876543210", "93142887ee3be15c"},
    {"00000000000000000000000000000000", "0000000000000000", "4ef997456198dd78"},
    {"ffffffffffffffffffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
    {"30000000000000003000000000000000", "1000000000000001", "7d856f9a613063f2"},
    {"11111111111111111111111111111111", "1111111111111111", "2466dd878b963c9d"},
    {"0123456789abcdef0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
    {"11111111111111111111111111111111", "0123456789abcdef", "7d0cc630afda1ec7"},
    {"fedcba9876543210fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
    {"7ca110454a1a6e577ca110454a1a6e57", "01a1d6d039776742", "59c68245eb05282b"},
    {"0131d9619dc1376e0131d9619dc1376e", "5cd54ca83def57da", "b1b8cc0b250f09a0"},
};

// Writes two lowercase digits per byte, high nibble first; for example 0xA5 gives "a5" and an
// empty span gives "".
std::string ToHex(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

// Wrapping the fixed-size array in a struct lets a key of exactly kKeySize bytes be returned by
// value.
template <class TCipher>
struct TKeyOf {
    std::uint8_t bytes[TCipher::kKeySize];
};

template <class TCipher>
TKeyOf<TCipher> KeyFromHex(std::string_view hex)
{
    const std::vector<std::uint8_t> bytes = FromHex(hex);
    TKeyOf<TCipher> key{};
    // A wrong length is reported but does not stop the test. The copy below takes at most kKeySize
    // bytes, and a short input leaves the rest zero from the value-initialised key.
    EXPECT_EQ(bytes.size(), TCipher::kKeySize) << hex;
    std::copy_n(bytes.begin(), std::min(bytes.size(), TCipher::kKeySize), key.bytes);
    return key;
}

template <class TCipher>
TKeyOf<TCipher> RandomKey(std::mt19937& random)
{
    // Left uninitialised on purpose, since the loop overwrites every byte.
    TKeyOf<TCipher> key;
    for (auto& b : key.bytes)
        b = static_cast<std::uint8_t>(random());
    return key;
}

template <class TCipher>
std::span<const TKnownAnswer> KnownAnswers()
{
    // Only TRijndael128 gets the AES table; any other type in TCiphers gets the Blowfish table.
    if constexpr (std::is_same_v<TCipher, TRijndael128>)
        return kAesAnswers;
    else
        return kBlowfishAnswers;
}

template <class TCipher>
class BlockCipherTest : public ::testing::Test {
};

using TCiphers = ::testing::Types<TBlowfish, TRijndael128>;
TYPED_TEST_SUITE(BlockCipherTest, TCiphers);

TYPED_TEST(BlockCipherTest, MatchesPublishedVectorsBothWays)
{
    for (const TKnownAnswer& row : KnownAnswers<TypeParam>()) {
        SCOPED_TRACE(std::string(row.key) + " / " + std::string(row.plain));
        const auto key = KeyFromHex<TypeParam>(row.key);
        const TypeParam cipher(key.bytes);
        std::vector<std::uint8_t> block = FromHex(row.plain);
        // Fatal, because encrypting a block shorter than kBlockSize would touch bytes past the
        // vector.
        ASSERT_EQ(block.size(), TypeParam::kBlockSize);

        cipher.EncryptBlock(block.data());
        EXPECT_EQ(ToHex(block), row.cipher);

        block = FromHex(row.cipher);
        cipher.DecryptBlock(block.data());
        EXPECT_EQ(ToHex(block), row.plain);
    }
}

TYPED_TEST(BlockCipherTest, RandomBlocksRoundTrip)
{
    // The fixed seed makes the 50 keys and 1000 blocks the same on every run, so a failing key and
    // block index can be reproduced.
    std::mt19937 random(1977);
    for (int k = 0; k < 50; ++k) {
        const auto key = RandomKey<TypeParam>(random);
        const TypeParam cipher(key.bytes);
        for (int b = 0; b < 20; ++b) {
            std::uint8_t plain[TypeParam::kBlockSize];
            for (auto& byte : plain)
                byte = static_cast<std::uint8_t>(random());
            std::uint8_t block[TypeParam::kBlockSize];
            std::memcpy(block, plain, sizeof block);

            cipher.EncryptBlock(block);
            // Encryption must change the block. A ciphertext equal to its plaintext would also
            // make the decryption check below meaningless.
            EXPECT_NE(0, std::memcmp(block, plain, sizeof block));
            cipher.DecryptBlock(block);
            EXPECT_EQ(0, std::memcmp(block, plain, sizeof block)) << "key " << k << ", block " << b;
        }
    }
}

// The key schedule is all the object holds, so a cleared object must be zero
// throughout; a new key in the same storage must then behave as a fresh one.
TYPED_TEST(BlockCipherTest, ClearWipesAndRekeyingWorks)
{
    const TKnownAnswer& first = KnownAnswers<TypeParam>()[0];
    const TKnownAnswer& second = KnownAnswers<TypeParam>()[1];
    // The keys must differ so that a schedule left behind from the previous key would give the
    // wrong answer.
    ASSERT_NE(first.key, second.key);

    std::optional<TypeParam> cipher;
    // The order first, second, first makes the last pass rebuild the first key in storage that has
    // already been keyed and cleared twice. emplace destroys the old object before constructing
    // the new one.
    for (const TKnownAnswer* row : {&first, &second, &first}) {
        SCOPED_TRACE(std::string(row->key));
        const auto key = KeyFromHex<TypeParam>(row->key);
        cipher.emplace(key.bytes);

        std::vector<std::uint8_t> block = FromHex(row->plain);
        cipher->EncryptBlock(block.data());
        EXPECT_EQ(ToHex(block), row->cipher);
        cipher->DecryptBlock(block.data());
        EXPECT_EQ(ToHex(block), row->plain);

        cipher->Clear();
        // Reads the object's raw representation, so every byte of sizeof(TypeParam) must be zero
        // after Clear, padding included.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&*cipher);
        EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(TypeParam), [](std::uint8_t b) { return b == 0; }));
    }
}

} // namespace
