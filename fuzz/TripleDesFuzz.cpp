// TripleDesCbcStream deciphering any bytes under a key taken from the input:
// it gives at most the envelope's blocks less the first, or refuses with
// "Invalid file format". Enciphering the same bytes deciphers back to them.
#include "FuzzCheck.h"
#include "cipher/BlockEnvelopes.h"
#include "cipher/CipherErrors.h"

#include <array>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 16)
        return 0;
    std::array<std::uint8_t, 16> key{};
    std::copy(data, data + 16, key.begin());
    const std::string_view body(reinterpret_cast<const char*>(data) + 16, size - 16);

    TByteStream input(body);
    TByteStream output;
    try {
        TripleDesCbcStream(input, output, key, false);
        FUZZ_CHECK(body.size() >= 16);
        FUZZ_CHECK(output.Size() <= (body.size() / 8 - 1) * 8);
    } catch (const ECipherException& error) {
        FUZZ_CHECK(std::string(error.what()) == "Invalid file format");
    }

    TByteStream plain(body);
    TByteStream envelope;
    TripleDesCbcStream(plain, envelope, key, true);
    FUZZ_CHECK(envelope.Size() == (body.size() / 8 + 2) * 8);
    TByteStream back;
    TripleDesCbcStream(envelope, back, key, false);
    FUZZ_CHECK(back.View() == body);
    return 0;
}
