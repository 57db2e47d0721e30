#include "cipher/Base64.h"

#include "cipher/CipherErrors.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Work goes through a stack buffer of this many bytes in, 4096 characters out.
constexpr std::size_t kEncodeBatch = 3072;
// A failed decode keeps the output of the 88-character chunks before the one
// that failed, so chunks stay the unit of failure; a batch is whole chunks.
constexpr std::size_t kDecodeChunk = 88;
constexpr std::size_t kDecodeBatch = 32 * kDecodeChunk; // at most 2112 bytes out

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

// The digit of each character already shifted to its place in a group of
// four, one table per place; anything else sets the top bit, so one test on
// the OR of a group tells whether it needs a closer look.
constexpr std::uint32_t kNotFourDigits = 0x80000000u;
using TPlacedDigits = std::array<std::array<std::uint32_t, 256>, 4>;
constexpr TPlacedDigits MakePlacedDigits()
{
    TPlacedDigits tables{};
    for (int place = 0; place < 4; ++place)
        for (int c = 0; c < 256; ++c)
            tables[place][c] = kDecode[c] < 64 ? std::uint32_t{kDecode[c]} << (18 - 6 * place) : kNotFourDigits;
    return tables;
}
constexpr TPlacedDigits kPlaced = MakePlacedDigits();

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

[[noreturn]] void ThrowInvalidCharacter() { throw std::runtime_error(kInvalidBase64Character); }

} // namespace

void Base64EncodeStream(TByteStream& input, TByteStream& output)
{
    const std::size_t size = input.Remaining();
    output.Reserve(output.Size() + (size + 2) / 3 * 4);
    // Read in place; the position moves past everything at the end.
    const std::uint8_t* in = input.Bytes().data() + input.Position();
    std::uint8_t out[kEncodeBatch / 3 * 4 + 4]; // and the last, padded group
    std::size_t done = 0;
    do {
        const std::size_t batch = std::min(kEncodeBatch, (size - done) / 3 * 3);
        const std::uint8_t* from = in + done;
        std::uint8_t* to = out;
        for (std::size_t i = 0; i < batch; i += 3, to += 4) {
            const std::uint32_t group
                = (std::uint32_t{from[i]} << 16) | (std::uint32_t{from[i + 1]} << 8) | from[i + 2];
            std::memcpy(to, kPairs.pairs[group >> 12].data(), 2);
            std::memcpy(to + 2, kPairs.pairs[group & 0xFFF].data(), 2);
        }
        done += batch;
        if (const std::size_t left = size - done; left < 3 && left != 0) {
            const std::uint8_t b0 = in[done];
            const std::uint8_t b1 = left == 2 ? in[done + 1] : 0;
            to[0] = static_cast<std::uint8_t>(kAlphabet[b0 >> 2]);
            to[1] = static_cast<std::uint8_t>(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
            to[2] = left == 2 ? static_cast<std::uint8_t>(kAlphabet[(b1 & 15) << 2]) : std::uint8_t{'='};
            to[3] = '=';
            to += 4;
            done = size;
        }
        output.Write(out, static_cast<std::size_t>(to - out));
    } while (done < size);
    input.SetPosition(input.Size());
}

void Base64DecodeStream(TByteStream& input, TByteStream& output)
{
    const std::size_t size = input.Remaining();
    output.Reserve(output.Size() + size / 4 * 3);
    // Read in place; the position moves past each batch as it is appended.
    const std::size_t start = input.Position();
    const std::uint8_t* in = input.Bytes().data() + start;
    std::uint8_t out[kDecodeBatch / 4 * 3];
    std::size_t done = 0;
    while (done < size) {
        const std::size_t batch = std::min(kDecodeBatch, size - done);
        const std::uint8_t* from = in + done;
        std::size_t o = 0;
        for (std::size_t chunk = 0; chunk < batch; chunk += kDecodeChunk) {
            const std::size_t chunkEnd = std::min(chunk + kDecodeChunk, batch);
            const std::size_t chunkOutput = o;
            const auto fail = [&] {
                // The failing chunk counts as read; none of it is appended.
                output.Write(out, chunkOutput);
                input.SetPosition(start + done + chunkEnd);
                ThrowInvalidCharacter();
            };
            std::size_t i = chunk;
            for (; i + 4 <= chunkEnd; i += 4) {
                const std::uint32_t group
                    = kPlaced[0][from[i]] | kPlaced[1][from[i + 1]] | kPlaced[2][from[i + 2]] | kPlaced[3][from[i + 3]];
                if ((group & kNotFourDigits) == 0) {
                    out[o] = static_cast<std::uint8_t>(group >> 16);
                    out[o + 1] = static_cast<std::uint8_t>(group >> 8);
                    out[o + 2] = static_cast<std::uint8_t>(group);
                    o += 3;
                    continue;
                }
                const std::uint8_t d0 = kDecode[from[i]];
                const std::uint8_t d1 = kDecode[from[i + 1]];
                const std::uint8_t d2 = kDecode[from[i + 2]];
                const std::uint8_t d3 = kDecode[from[i + 3]];
                // c0 and c1 must be digits, c2 and c3 digits or "=".
                if (((d0 | d1) & 0xC0) != 0 || d2 == kNotADigit || d3 == kNotADigit)
                    fail();
                out[o++] = static_cast<std::uint8_t>((d0 << 2) | (d1 >> 4));
                if (d2 == kPad)
                    continue; // "=" ends this group only
                out[o++] = static_cast<std::uint8_t>((d1 << 4) | (d2 >> 2));
                if (d3 == kPad)
                    continue;
                out[o++] = static_cast<std::uint8_t>((d2 << 6) | d3);
            }
            // An incomplete last group: the encoder never writes one, so
            // the text is no Base64 text whatever its characters.
            if (i != chunkEnd)
                fail();
        }
        output.Write(out, o);
        done += batch;
    }
    input.SetPosition(input.Size());
}

std::string Base64EncodeString(std::string_view bytes)
{
    TByteStream input(bytes);
    TByteStream output;
    Base64EncodeStream(input, output);
    return std::string(output.View());
}

std::string Base64DecodeString(std::string_view text)
{
    TByteStream input(text);
    TByteStream output;
    Base64DecodeStream(input, output);
    return std::string(output.View());
}
