/*
 * Builds every string routine on its stream routine through one helper that takes the stream
 * routine's address. Enciphering streams the text into a work buffer and then Base64-encodes that
 * buffer into the output. Deciphering decodes Base64 into the work buffer and then streams it out,
 * so callers exchange encoded text rather than raw cipher bytes. The result is the output buffer's
 * bytes copied into a std::string.
 */
#include "cipher/CipherStrings.h"

#include "cipher/Base64.h"

#include <stdexcept>

namespace {

template <class Key>
using TStreamRoutine = void (*)(TByteStream&, TByteStream&, Key, bool);

template <class Key>
std::string RunStringRoutine(std::string_view text, Key key, bool encrypt, TStreamRoutine<Key> stream)
{
    TByteStream input(text);
    TByteStream work;
    TByteStream output;
    if (encrypt) {
        stream(input, work, key, true);
        // Reading of work starts at its beginning, where the appended bytes begin.
        work.SetPosition(0);
        Base64EncodeStream(work, output);
    } else {
        // A Base64 error throws before the cipher runs; an envelope error throws only after
        // decoding succeeds.
        Base64DecodeStream(input, work);
        work.SetPosition(0);
        stream(work, output, key, false);
    }
    return std::string(output.View());
}

void RequireRijndaelKeyLength(std::size_t keyLength)
{
    if (keyLength != 16)
        throw std::invalid_argument("Rijndael key length must be 16");
}

} // namespace

std::string BlowfishEcbString(std::string_view text, TKey128 key, bool encrypt)
{
    return RunStringRoutine(text, key, encrypt, &BlowfishEcbStream);
}

std::string BlowfishCbcString(std::string_view text, TKey128 key, bool encrypt)
{
    return RunStringRoutine(text, key, encrypt, &BlowfishCbcStream);
}

std::string DesEcbString(std::string_view text, TKey64 key, bool encrypt)
{
    return RunStringRoutine(text, key, encrypt, &DesEcbStream);
}

std::string DesCbcString(std::string_view text, TKey64 key, bool encrypt)
{
    return RunStringRoutine(text, key, encrypt, &DesCbcStream);
}

std::string TripleDesEcbString(std::string_view text, TKey128 key, bool encrypt)
{
    return RunStringRoutine(text, key, encrypt, &TripleDesEcbStream);
}

std::string TripleDesCbcString(std::string_view text, TKey128 key, bool encrypt)
{
    return RunStringRoutine(text, key, encrypt, &TripleDesCbcStream);
}

std::string RijndaelEcbString(std::string_view text, TKey128 key, std::size_t keyLength, bool encrypt)
{
    // Checked before any work, so a wrong length throws std::invalid_argument without running
    // either stage.
    RequireRijndaelKeyLength(keyLength);
    return RunStringRoutine(text, key, encrypt, &RijndaelEcbStream);
}

std::string RijndaelCbcString(std::string_view text, TKey128 key, std::size_t keyLength, bool encrypt)
{
    RequireRijndaelKeyLength(keyLength);
    return RunStringRoutine(text, key, encrypt, &RijndaelCbcStream);
}
