// Base64DecodeStream on any text: it decodes or refuses, and what it
// decodes stays within three bytes per four characters and encodes back to
// a text that decodes to the same bytes. Encoding any bytes decodes back.
#include "FuzzCheck.h"
#include "cipher/Base64.h"

#include <stdexcept>
#include <string>

namespace {

std::string Encode(std::string_view bytes) { return Base64EncodeString(bytes); }

std::string Decode(std::string_view text) { return Base64DecodeString(text); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string encoded = Encode(bytes);
    FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4);
    FUZZ_CHECK(Decode(encoded) == bytes);
    try {
        const std::string decoded = Decode(bytes);
        FUZZ_CHECK(decoded.size() <= size / 4 * 3);
        FUZZ_CHECK(Decode(Encode(decoded)) == decoded);
    } catch (const std::runtime_error& error) {
        FUZZ_CHECK(std::string(error.what()) == "Invalid Base64 Character");
    }
    return 0;
}
