#include "Base64.h"

#include "CipherErrors.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kEncodeChunk = 45; // bytes in, 60 characters out
constexpr std::size_t kDecodeChunk = 88; // characters in, at most 66 bytes out

constexpr std::uint8_t kNotADigit = 0xFF;
constexpr std::uint8_t kPad = 0xFE;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable()
{
    std::array<std::uint8_t, 256> table{};
    table.fill(kNotADigit);
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    table['='] = kPad;
    return table;
}
constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

// Two alphabet characters for each 12-bit value, so a group of three bytes
// takes two lookups.
struct TPairTable {
    std::array<std::array<char, 2>, 4096> pairs{};
};
constexpr TPairTable MakePairTable()
{
    TPairTable table;
    for (int i = 0; i < 4096; ++i)
        table.pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return table;
}
constexpr TPairTable kPairs = MakePairTable();

[[noreturn]] void ThrowInvalidCharacter()
{
    throw std::runtime_error(kInvalidBase64Character);
}

} // namespace

void Base64EncodeStream(TByteStream& input, TByteStream& output)
{
    output.Reserve(output.Size() + (input.Remaining() + 2) / 3 * 4);
    std::uint8_t in[kEncodeChunk];
    std::uint8_t out[kEncodeChunk / 3 * 4];
    for (;;) {
        const std::size_t read = input.Read(in, kEncodeChunk);
        if (read == 0)
            break;
        std::size_t o = 0;
        std::size_t i = 0;
        for (; i + 3 <= read; i += 3, o += 4) {
            const std::uint32_t group = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
            const auto& high = kPairs.pairs[group >> 12];
            const auto& low = kPairs.pairs[group & 0xFFF];
            out[o] = static_cast<std::uint8_t>(high[0]);
            out[o + 1] = static_cast<std::uint8_t>(high[1]);
            out[o + 2] = static_cast<std::uint8_t>(low[0]);
            out[o + 3] = static_cast<std::uint8_t>(low[1]);
        }
        if (const std::size_t left = read - i; left != 0) {
            const std::uint8_t b0 = in[i];
            const std::uint8_t b1 = left == 2 ? in[i + 1] : 0;
            out[o++] = static_cast<std::uint8_t>(kAlphabet[b0 >> 2]);
            out[o++] = static_cast<std::uint8_t>(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
            out[o++] = left == 2 ? static_cast<std::uint8_t>(kAlphabet[(b1 & 15) << 2]) : '=';
            out[o++] = '=';
        }
        output.Write(out, o);
        if (read < kEncodeChunk)
            break;
    }
}

void Base64DecodeStream(TByteStream& input, TByteStream& output)
{
    output.Reserve(output.Size() + input.Remaining() / 4 * 3);
    std::uint8_t in[kDecodeChunk];
    std::uint8_t out[kDecodeChunk / 4 * 3];
    for (;;) {
        const std::size_t read = input.Read(in, kDecodeChunk);
        if (read == 0)
            break;
        std::size_t o = 0;
        for (std::size_t i = 0; i < read; i += 4) {
            const std::size_t present = read - i < 4 ? read - i : 4;
            std::uint8_t d[4] = {};
            for (std::size_t k = 0; k < present; ++k) {
                d[k] = kDecode[in[i + k]];
                // c0 and c1 must be digits, c2 and c3 digits or "=".
                if (d[k] == kNotADigit || (d[k] == kPad && k < 2))
                    ThrowInvalidCharacter();
            }
            // An incomplete last group: its characters were all valid, but
            // the encoder never writes one, so the text is no Base64 text.
            if (present < 4)
                ThrowInvalidCharacter();
            out[o++] = static_cast<std::uint8_t>((d[0] << 2) | (d[1] >> 4));
            if (d[2] == kPad)
                continue; // "=" ends this group only
            out[o++] = static_cast<std::uint8_t>((d[1] << 4) | (d[2] >> 2));
            if (d[3] == kPad)
                continue;
            out[o++] = static_cast<std::uint8_t>((d[2] << 6) | d[3]);
        }
        output.Write(out, o);
        if (read < kDecodeChunk)
            break;
    }
}
