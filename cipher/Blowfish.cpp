#include "cipher/Blowfish.h"

#include "cipher/SecureWipe.h"

namespace {

// Schneier's initial P-array and S-boxes: the hexadecimal digits of pi's
// fractional part, in order (18 P words, then S-boxes 0 to 3).
constexpr std::uint32_t kPiFraction[] = {
#include "cipher/PiFraction.inc"
};
static_assert(sizeof kPiFraction / sizeof kPiFraction[0] == 18 + 4 * 256, "one word for each P and S entry");

constexpr int kRounds = 16;

std::uint32_t LoadBigEndian(const std::uint8_t* bytes) noexcept
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8)
        | std::uint32_t{bytes[3]};
}

void StoreBigEndian(std::uint32_t word, std::uint8_t* bytes) noexcept
{
    bytes[0] = static_cast<std::uint8_t>(word >> 24);
    bytes[1] = static_cast<std::uint8_t>(word >> 16);
    bytes[2] = static_cast<std::uint8_t>(word >> 8);
    bytes[3] = static_cast<std::uint8_t>(word);
}

std::uint32_t Feistel(const std::array<std::array<std::uint32_t, 256>, 4>& s, std::uint32_t x) noexcept
{
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

} // namespace

TBlowfish::TBlowfish(std::span<const std::uint8_t, kKeySize> key) noexcept
{
    const std::uint32_t* pi = kPiFraction;
    for (auto& p : m_p)
        p = *pi++;
    for (auto& box : m_s)
        for (auto& entry : box)
            entry = *pi++;

    // The key is cycled over the P-array, four bytes a word, big-endian.
    std::size_t keyIndex = 0;
    for (auto& p : m_p) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = (word << 8) | key[keyIndex];
            keyIndex = (keyIndex + 1) % kKeySize;
        }
        p ^= word;
    }

    // Starting from the all-zero block and encrypting it again and again
    // under the boxes as they stand, each output replaces the next two
    // entries of P and then of the S-boxes.
    std::uint8_t block[kBlockSize] = {};
    auto refill = [&](std::uint32_t& left, std::uint32_t& right) {
        EncryptBlock(block);
        left = LoadBigEndian(block);
        right = LoadBigEndian(block + 4);
    };
    for (std::size_t i = 0; i < m_p.size(); i += 2)
        refill(m_p[i], m_p[i + 1]);
    for (auto& box : m_s)
        for (std::size_t i = 0; i < box.size(); i += 2)
            refill(box[i], box[i + 1]);
    SecureWipe(block);
}

void TBlowfish::EncryptBlock(std::uint8_t* block) const noexcept
{
    std::uint32_t left = LoadBigEndian(block);
    std::uint32_t right = LoadBigEndian(block + 4);
    for (int round = 0; round < kRounds; round += 2) {
        left ^= m_p[round];
        right ^= Feistel(m_s, left);
        right ^= m_p[round + 1];
        left ^= Feistel(m_s, right);
    }
    left ^= m_p[kRounds];
    right ^= m_p[kRounds + 1];
    // The final swap is undone by writing the halves crosswise.
    StoreBigEndian(right, block);
    StoreBigEndian(left, block + 4);
}

void TBlowfish::DecryptBlock(std::uint8_t* block) const noexcept
{
    std::uint32_t left = LoadBigEndian(block);
    std::uint32_t right = LoadBigEndian(block + 4);
    for (int round = kRounds + 1; round > 1; round -= 2) {
        left ^= m_p[round];
        right ^= Feistel(m_s, left);
        right ^= m_p[round - 1];
        left ^= Feistel(m_s, right);
    }
    left ^= m_p[1];
    right ^= m_p[0];
    StoreBigEndian(right, block);
    StoreBigEndian(left, block + 4);
}

void TBlowfish::Clear() noexcept
{
    SecureWipe(m_p);
    SecureWipe(m_s);
}
