#include "cipher/Rijndael.h"

#include "cipher/SecureWipe.h"

#include <bit>

namespace {

// All tables below are derived at compile time from FIPS 197 section 5.1.1
// (S-box: inverse in GF(2^8) mod x^8+x^4+x^3+x+1, then the affine map) and
// section 5.1.3 (MixColumns), so nothing is transcribed by hand.

constexpr int kRounds = 10;

constexpr std::uint8_t XTime(std::uint8_t a) noexcept
{
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) != 0 ? 0x1B : 0x00));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) noexcept
{
    std::uint8_t product = 0;
    for (; b != 0; b >>= 1) {
        if ((b & 1) != 0)
            product ^= a;
        a = XTime(a);
    }
    return product;
}

// a^254 is the multiplicative inverse for a != 0 and maps 0 to 0, as required.
constexpr std::uint8_t Inverse(std::uint8_t a) noexcept
{
    std::uint8_t result = 1;
    std::uint8_t power = a;
    for (int exponent = 254; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0)
            result = Multiply(result, power);
        power = Multiply(power, power);
    }
    return result;
}

struct TBoxes {
    std::array<std::uint8_t, 256> forward{};
    std::array<std::uint8_t, 256> inverse{};
};

constexpr TBoxes MakeBoxes() noexcept
{
    TBoxes boxes;
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t b = Inverse(static_cast<std::uint8_t>(x));
        const std::uint8_t s = static_cast<std::uint8_t>(b ^ std::rotl(b, 1) ^ std::rotl(b, 2) ^ std::rotl(b, 3)
                                                         ^ std::rotl(b, 4) ^ 0x63);
        boxes.forward[x] = s;
        boxes.inverse[s] = static_cast<std::uint8_t>(x);
    }
    return boxes;
}

constexpr TBoxes kBoxes = MakeBoxes();
constexpr const std::array<std::uint8_t, 256>& kSBox = kBoxes.forward;
constexpr const std::array<std::uint8_t, 256>& kInvSBox = kBoxes.inverse;

// Guard the generator with the worked example of FIPS 197 section 5.1.1
// (0x53 maps to 0xED) and the image of zero.
static_assert(kSBox[0x53] == 0xED && kInvSBox[0xED] == 0x53 && kSBox[0x00] == 0x63);

constexpr std::uint32_t Word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) noexcept
{
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | std::uint32_t{b3};
}

constexpr std::uint8_t Byte(std::uint32_t word, int index) noexcept
{
    return static_cast<std::uint8_t>(word >> (24 - 8 * index));
}

// A column (bytes big-endian in a word) times the InvMixColumns matrix.
constexpr std::uint32_t InvMixColumn(std::uint32_t column) noexcept
{
    const std::uint8_t a0 = Byte(column, 0), a1 = Byte(column, 1), a2 = Byte(column, 2), a3 = Byte(column, 3);
    return Word(Multiply(a0, 14) ^ Multiply(a1, 11) ^ Multiply(a2, 13) ^ Multiply(a3, 9),
                Multiply(a0, 9) ^ Multiply(a1, 14) ^ Multiply(a2, 11) ^ Multiply(a3, 13),
                Multiply(a0, 13) ^ Multiply(a1, 9) ^ Multiply(a2, 14) ^ Multiply(a3, 11),
                Multiply(a0, 11) ^ Multiply(a1, 13) ^ Multiply(a2, 9) ^ Multiply(a3, 14));
}

// Round tables: SubBytes and one column of MixColumns (or their inverses) in
// one look-up; the other three byte positions are rotations of the same word.
struct TRoundTables {
    std::array<std::uint32_t, 256> encrypt{};
    std::array<std::uint32_t, 256> decrypt{};
};

constexpr TRoundTables MakeRoundTables() noexcept
{
    TRoundTables tables;
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = kSBox[x];
        tables.encrypt[x] = Word(Multiply(s, 2), s, s, Multiply(s, 3));
        const std::uint8_t i = kInvSBox[x];
        tables.decrypt[x] = Word(Multiply(i, 14), Multiply(i, 9), Multiply(i, 13), Multiply(i, 11));
    }
    return tables;
}

constexpr TRoundTables kTables = MakeRoundTables();

std::uint32_t LoadWord(const std::uint8_t* bytes) noexcept { return Word(bytes[0], bytes[1], bytes[2], bytes[3]); }

void StoreWord(std::uint32_t word, std::uint8_t* bytes) noexcept
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = Byte(word, i);
}

std::uint32_t SubWord(std::uint32_t word) noexcept
{
    return Word(kSBox[Byte(word, 0)], kSBox[Byte(word, 1)], kSBox[Byte(word, 2)], kSBox[Byte(word, 3)]);
}

// One full round on the columns a, b, c, d as rotated for the row shifts.
std::uint32_t EncryptColumn(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept
{
    const auto& t = kTables.encrypt;
    return t[Byte(a, 0)] ^ std::rotr(t[Byte(b, 1)], 8) ^ std::rotr(t[Byte(c, 2)], 16) ^ std::rotr(t[Byte(d, 3)], 24);
}

std::uint32_t DecryptColumn(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept
{
    const auto& t = kTables.decrypt;
    return t[Byte(a, 0)] ^ std::rotr(t[Byte(b, 1)], 8) ^ std::rotr(t[Byte(c, 2)], 16) ^ std::rotr(t[Byte(d, 3)], 24);
}

std::uint32_t LastColumn(const std::array<std::uint8_t, 256>& box, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                         std::uint32_t d) noexcept
{
    return Word(box[Byte(a, 0)], box[Byte(b, 1)], box[Byte(c, 2)], box[Byte(d, 3)]);
}

} // namespace

TRijndael128::TRijndael128(std::span<const std::uint8_t, kKeySize> key) noexcept
{
    // Key expansion of FIPS 197 section 5.2 for Nk = 4.
    for (std::size_t i = 0; i < 4; ++i)
        m_encryptKeys[i] = LoadWord(key.data() + 4 * i);
    std::uint8_t rcon = 0x01;
    for (std::size_t i = 4; i < m_encryptKeys.size(); ++i) {
        std::uint32_t temp = m_encryptKeys[i - 1];
        if (i % 4 == 0) {
            temp = SubWord(std::rotl(temp, 8)) ^ (std::uint32_t{rcon} << 24);
            rcon = XTime(rcon);
        }
        m_encryptKeys[i] = m_encryptKeys[i - 4] ^ temp;
    }

    // The equivalent inverse cipher (section 5.3.5): round keys in reverse
    // order, InvMixColumns applied to all but the first and last.
    for (int round = 0; round <= kRounds; ++round) {
        for (int column = 0; column < 4; ++column) {
            const std::uint32_t word = m_encryptKeys[4 * (kRounds - round) + column];
            const bool inner = round != 0 && round != kRounds;
            m_decryptKeys[4 * round + column] = inner ? InvMixColumn(word) : word;
        }
    }
}

void TRijndael128::EncryptBlock(std::uint8_t* block) const noexcept
{
    const std::uint32_t* key = m_encryptKeys.data();
    std::uint32_t s0 = LoadWord(block) ^ key[0];
    std::uint32_t s1 = LoadWord(block + 4) ^ key[1];
    std::uint32_t s2 = LoadWord(block + 8) ^ key[2];
    std::uint32_t s3 = LoadWord(block + 12) ^ key[3];
    for (int round = 1; round < kRounds; ++round) {
        key += 4;
        const std::uint32_t t0 = EncryptColumn(s0, s1, s2, s3) ^ key[0];
        const std::uint32_t t1 = EncryptColumn(s1, s2, s3, s0) ^ key[1];
        const std::uint32_t t2 = EncryptColumn(s2, s3, s0, s1) ^ key[2];
        const std::uint32_t t3 = EncryptColumn(s3, s0, s1, s2) ^ key[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    key += 4;
    StoreWord(LastColumn(kSBox, s0, s1, s2, s3) ^ key[0], block);
    StoreWord(LastColumn(kSBox, s1, s2, s3, s0) ^ key[1], block + 4);
    StoreWord(LastColumn(kSBox, s2, s3, s0, s1) ^ key[2], block + 8);
    StoreWord(LastColumn(kSBox, s3, s0, s1, s2) ^ key[3], block + 12);
}

void TRijndael128::DecryptBlock(std::uint8_t* block) const noexcept
{
    // InvShiftRows moves row r right, so column c takes row r from column c - r.
    const std::uint32_t* key = m_decryptKeys.data();
    std::uint32_t s0 = LoadWord(block) ^ key[0];
    std::uint32_t s1 = LoadWord(block + 4) ^ key[1];
    std::uint32_t s2 = LoadWord(block + 8) ^ key[2];
    std::uint32_t s3 = LoadWord(block + 12) ^ key[3];
    for (int round = 1; round < kRounds; ++round) {
        key += 4;
        const std::uint32_t t0 = DecryptColumn(s0, s3, s2, s1) ^ key[0];
        const std::uint32_t t1 = DecryptColumn(s1, s0, s3, s2) ^ key[1];
        const std::uint32_t t2 = DecryptColumn(s2, s1, s0, s3) ^ key[2];
        const std::uint32_t t3 = DecryptColumn(s3, s2, s1, s0) ^ key[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    key += 4;
    StoreWord(LastColumn(kInvSBox, s0, s3, s2, s1) ^ key[0], block);
    StoreWord(LastColumn(kInvSBox, s1, s0, s3, s2) ^ key[1], block + 4);
    StoreWord(LastColumn(kInvSBox, s2, s1, s0, s3) ^ key[2], block + 8);
    StoreWord(LastColumn(kInvSBox, s3, s2, s1, s0) ^ key[3], block + 12);
}

void TRijndael128::Clear() noexcept
{
    SecureWipe(m_encryptKeys);
    SecureWipe(m_decryptKeys);
}
