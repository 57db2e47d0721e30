/*
 * Turns a pass phrase into keys and runs text through one of eight cipher routines. Every call
 * rewrites the one static key set from the phrase, then reads the keys back from it, so KeySet
 * always shows the last phrase used. The Text functions wrap the Variant ones, turning any
 * exception into an empty result.
 */
#include "cipher/VTEncryptionU.h"

#include "cipher/CipherStrings.h"
#include "cipher/KeyDigest.h"
#include "cipher/SecureWipe.h"

#include <algorithm>

namespace {

// Cipher text written by one build reads in another only when both carry
// this phrase: it is part of the stored format.
constexpr std::string_view kBuiltInPassPhrase
    = "9W2G06U4-0Q5Y-6M33-Q171-3W7W7I5A8W02 IPFCYY CO., LTD. 1B0F2E54-6C2F-5C56-1D8C-A2611A26E80E";

TKeySet& MutableKeySet()
{
    // Created on first use, with both keys zeroed by the member initialisers.
    static TKeySet keySet;
    return keySet;
}

std::string RunVariant(std::string_view text, std::string_view passPhrase, std::uint8_t variant, bool encrypt)
{
    GenerateKeySet(passPhrase);
    const TKeySet& keys = KeySet();
    const TKey64 key64(keys.Key64);
    const TKey128 key128(keys.Key128);
    // Even variants are ECB and odd ones CBC. DES takes the 8-byte key; the others take the
    // 16-byte one.
    switch (variant) {
    case 0:
        return BlowfishEcbString(text, key128, encrypt);
    case 1:
        return BlowfishCbcString(text, key128, encrypt);
    case 2:
        return DesEcbString(text, key64, encrypt);
    case 3:
        return DesCbcString(text, key64, encrypt);
    case 4:
        return TripleDesEcbString(text, key128, encrypt);
    case 5:
        return TripleDesCbcString(text, key128, encrypt);
    case 6:
        return RijndaelEcbString(text, key128, 16, encrypt);
    case 7:
        return RijndaelCbcString(text, key128, 16, encrypt);
    // The keys have already been regenerated, even for an unknown variant.
    default:
        return {};
    }
}

} // namespace

const TKeySet& KeySet() { return MutableKeySet(); }

void GenerateKeySet(std::string_view passPhrase)
{
    // Only 16 digest bytes are needed; Key64 gets their first 8.
    std::vector<std::uint8_t> digest = DigestKey(passPhrase.empty() ? kBuiltInPassPhrase : passPhrase, 16);
    TKeySet& keys = MutableKeySet();
    std::copy_n(digest.begin(), keys.Key128.size(), keys.Key128.begin());
    std::copy_n(digest.begin(), keys.Key64.size(), keys.Key64.begin());
    // The temporary digest is wiped; the keys live on in the static set.
    SecureWipe(digest.data(), digest.size());
}

std::string EncryptVariant(std::string_view text, std::string_view passPhrase, std::uint8_t variant)
{
    return RunVariant(text, passPhrase, variant, true);
}

std::string DecryptVariant(std::string_view text, std::string_view passPhrase, std::uint8_t variant)
{
    return RunVariant(text, passPhrase, variant, false);
}

std::string EncryptText(std::string_view text, std::string_view passPhrase, std::uint8_t variant) noexcept
{
    try {
        return EncryptVariant(text, passPhrase, variant);
    } catch (...) {
        return {};
    }
}

std::string DecryptText(std::string_view text, std::string_view passPhrase, std::uint8_t variant) noexcept
{
    try {
        return DecryptVariant(text, passPhrase, variant);
    } catch (...) {
        return {};
    }
}
