// DecryptText on any text never throws and never gives more than the Base64
// could hold; EncryptText of any text deciphers back to it.
#include "FuzzCheck.h"
#include "cipher/VTEncryptionU.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string plain = DecryptText(text, "", 5);
    FUZZ_CHECK(plain.size() <= size / 4 * 3);
    const std::string cipher = EncryptText(text, "", 5);
    FUZZ_CHECK(!cipher.empty());
    FUZZ_CHECK(DecryptText(cipher, "", 5) == text);
    return 0;
}
