#include "cipher/Des.h"

#include <bit>
#include <utility>

namespace {

// Tables of FIPS 46-3 (Data Encryption Standard), bit numbers counted from 1
// at the most significant bit as the standard counts them.
constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8, 14, 6,  11, 3,  4, 9, 7, 2,  13, 12, 0, 5, 10, 3,  13, 4,  7, 15, 2,  8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0,  14, 7, 11, 10, 4,  13, 1, 5, 8, 12, 6,  9,  3, 2, 15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0, 8, 13, 3,  12, 9, 7, 5, 10, 6, 1, 13, 0,  11, 7, 4, 9, 1,  10, 14, 3, 5, 12, 2,  15, 8, 6,
     1, 4,  11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5,  9, 2, 6,  11, 13, 8, 1, 4, 10, 7,  9,  5, 0, 15, 14, 2,  3, 12},
    {13, 2,  8, 4, 6, 15, 11, 1, 10, 9, 3,  14, 5,  0, 12, 7, 1, 15, 13, 8, 10, 3,  7, 4,  12, 5,  6, 11, 0, 14, 9, 2,
     7,  11, 4, 1, 9, 12, 14, 2, 0,  6, 10, 13, 15, 3, 5,  8, 2, 1,  14, 7, 4,  10, 8, 13, 15, 12, 9, 0,  3, 5,  6, 11},
};

constexpr std::uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                 2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::uint8_t kPC1[56]
    = {57, 49, 41, 33, 25, 17, 9,  1, 58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
       63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4};

constexpr std::uint8_t kPC2[48]
    = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
       41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr std::uint8_t kKeyShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Each S-box merged with P. The halves are kept rotated left by one bit
// during the rounds, so the merged outputs are rotated the same way; then
// every 6-bit group of the expansion E is a plain shift of the half.
using TSpTables = std::array<std::array<std::uint32_t, 64>, 8>;

constexpr TSpTables MakeSpTables()
{
    TSpTables tables{};
    for (int box = 0; box < 8; ++box)
        for (int input = 0; input < 64; ++input) {
            const int row = ((input >> 4) & 2) | (input & 1);
            const int column = (input >> 1) & 15;
            // S output bits land on bits 4 * box + 1 .. 4 * box + 4 of f.
            const std::uint32_t sOut = std::uint32_t{kSBoxes[box][row * 16 + column]} << (28 - 4 * box);
            std::uint32_t permuted = 0;
            for (int bit = 0; bit < 32; ++bit)
                if (sOut & (0x80000000u >> (kP[bit] - 1)))
                    permuted |= 0x80000000u >> bit;
            tables[box][input] = std::rotl(permuted, 1);
        }
    return tables;
}

constexpr TSpTables kSp = MakeSpTables();

// Swaps the bits of a selected by mask << shift with the bits of b selected
// by mask.
constexpr void ExchangeBits(std::uint32_t& a, std::uint32_t& b, int shift, std::uint32_t mask)
{
    const std::uint32_t t = ((a >> shift) ^ b) & mask;
    b ^= t;
    a ^= t << shift;
}

// The initial permutation as bit exchanges, leaving both halves rotated left
// by one bit for the rounds.
constexpr void InitialPermutation(std::uint32_t& left, std::uint32_t& right)
{
    ExchangeBits(left, right, 4, 0x0F0F0F0Fu);
    ExchangeBits(left, right, 16, 0x0000FFFFu);
    ExchangeBits(right, left, 2, 0x33333333u);
    ExchangeBits(right, left, 8, 0x00FF00FFu);
    right = std::rotl(right, 1);
    const std::uint32_t t = (left ^ right) & 0xAAAAAAAAu;
    left ^= t;
    right ^= t;
    left = std::rotl(left, 1);
}

// The exact inverse of InitialPermutation, step by step backwards.
constexpr void FinalPermutation(std::uint32_t& left, std::uint32_t& right)
{
    left = std::rotr(left, 1);
    const std::uint32_t t = (left ^ right) & 0xAAAAAAAAu;
    left ^= t;
    right ^= t;
    right = std::rotr(right, 1);
    ExchangeBits(right, left, 8, 0x00FF00FFu);
    ExchangeBits(right, left, 2, 0x33333333u);
    ExchangeBits(left, right, 16, 0x0000FFFFu);
    ExchangeBits(left, right, 4, 0x0F0F0F0Fu);
}

inline std::uint32_t Feistel(std::uint32_t half, std::uint32_t oddGroups, std::uint32_t evenGroups)
{
    const std::uint32_t odd = std::rotr(half, 4) ^ oddGroups;
    const std::uint32_t even = half ^ evenGroups;
    return kSp[0][(odd >> 24) & 63] | kSp[2][(odd >> 16) & 63] | kSp[4][(odd >> 8) & 63] | kSp[6][odd & 63]
        | kSp[1][(even >> 24) & 63] | kSp[3][(even >> 16) & 63] | kSp[5][(even >> 8) & 63] | kSp[7][even & 63];
}

inline std::uint32_t LoadBigEndian(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8)
        | bytes[3];
}

inline void StoreBigEndian(std::uint32_t word, std::uint8_t* bytes)
{
    bytes[0] = static_cast<std::uint8_t>(word >> 24);
    bytes[1] = static_cast<std::uint8_t>(word >> 16);
    bytes[2] = static_cast<std::uint8_t>(word >> 8);
    bytes[3] = static_cast<std::uint8_t>(word);
}

// The key schedule by nibble lookups. C D is kept as one 56-bit word, C in
// bits 55 to 28 and D in bits 27 to 0, each with its first bit highest, so
// that bit n (counted from 1) of C D sits at position 56 - n.
using TNibbleTables = std::array<std::array<std::uint64_t, 16>, 16>;

// PC-1: each of the sixteen nibbles of the big-endian key word to its bits
// of C D.
constexpr TNibbleTables MakePc1Tables()
{
    TNibbleTables tables{};
    for (int i = 0; i < 56; ++i) {
        const int keyPosition = 64 - kPC1[i];
        for (int value = 0; value < 16; ++value)
            if ((value >> (keyPosition % 4)) & 1)
                tables[keyPosition / 4][value] |= std::uint64_t{1} << (55 - i);
    }
    return tables;
}

// PC-2: each of the fourteen nibbles of C D to its bits of a round key, the
// odd 6-bit groups as the high word and the even ones as the low word, in
// the layout TDesContext keeps.
constexpr TNibbleTables MakePc2Tables()
{
    TNibbleTables tables{};
    for (int i = 0; i < 48; ++i) {
        const int cdPosition = 56 - kPC2[i];
        const int group = i / 6;
        const int target = (group % 2 == 0 ? 32 : 0) + 8 * (3 - group / 2) + (5 - i % 6);
        for (int value = 0; value < 16; ++value)
            if ((value >> (cdPosition % 4)) & 1)
                tables[cdPosition / 4][value] |= std::uint64_t{1} << target;
    }
    return tables;
}

constexpr TNibbleTables kPc1 = MakePc1Tables();
constexpr TNibbleTables kPc2 = MakePc2Tables();

// The OR of one table entry per nibble, written out so that the lookups are
// independent of each other.
template <std::size_t... Nibble>
inline std::uint64_t LookUpNibbles(const TNibbleTables& tables, std::uint64_t word, std::index_sequence<Nibble...>)
{
    return (tables[Nibble][(word >> (4 * Nibble)) & 15] | ...);
}

inline std::uint32_t Rotate28(std::uint32_t half, int shift)
{
    return ((half << shift) | (half >> (28 - shift))) & 0x0FFFFFFFu;
}

// The sixteen rounds on halves already through InitialPermutation; the
// result is L16 R16, to go through FinalPermutation as R16 L16.
inline void DesRounds(const TDesContext& context, std::uint32_t& left, std::uint32_t& right)
{
    const std::uint32_t* keys = context.roundKeys.data();
    for (int round = 0; round < 16; round += 2, keys += 4) {
        left ^= Feistel(right, keys[0], keys[1]);
        right ^= Feistel(left, keys[2], keys[3]);
    }
}

} // namespace

// Word by word: wiping byte by byte cost more than building the schedule.
TDesContext::~TDesContext()
{
    volatile std::uint32_t* words = roundKeys.data();
    for (std::size_t i = 0; i < roundKeys.size(); ++i)
        words[i] = 0;
}

TDesContext InitDesContext(const std::uint8_t* key, bool encrypt) noexcept
{
    const std::uint64_t keyWord = (std::uint64_t{LoadBigEndian(key)} << 32) | LoadBigEndian(key + 4);
    const std::uint64_t cd = LookUpNibbles(kPc1, keyWord, std::make_index_sequence<16>{});
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28);
    std::uint32_t d = static_cast<std::uint32_t>(cd) & 0x0FFFFFFFu;

    TDesContext context;
    context.encrypt = encrypt;
    for (int round = 0; round < 16; ++round) {
        c = Rotate28(c, kKeyShifts[round]);
        d = Rotate28(d, kKeyShifts[round]);
        const std::uint64_t roundKey
            = LookUpNibbles(kPc2, (std::uint64_t{c} << 28) | d, std::make_index_sequence<14>{});
        const auto slot = static_cast<std::size_t>(encrypt ? round : 15 - round);
        context.roundKeys[2 * slot] = static_cast<std::uint32_t>(roundKey >> 32);
        context.roundKeys[2 * slot + 1] = static_cast<std::uint32_t>(roundKey);
    }
    return context;
}

void DesCryptBlock(const TDesContext& context, std::uint8_t* block) noexcept
{
    std::uint32_t left = LoadBigEndian(block);
    std::uint32_t right = LoadBigEndian(block + 4);
    InitialPermutation(left, right);
    DesRounds(context, left, right);
    // The output is R16 L16.
    FinalPermutation(right, left);
    StoreBigEndian(right, block);
    StoreBigEndian(left, block + 4);
}

TTripleDesContext InitTripleDesContext(const std::uint8_t* key, bool encrypt) noexcept
{
    return {InitDesContext(key, encrypt), InitDesContext(key + kDesKeySize, !encrypt)};
}

// FinalPermutation of one stage and InitialPermutation of the next cancel,
// so the halves pass from stage to stage as they stand: each stage's R16 L16
// is the next one's L0 R0.
void TripleDesCryptBlock(const TTripleDesContext& context, std::uint8_t* block) noexcept
{
    std::uint32_t left = LoadBigEndian(block);
    std::uint32_t right = LoadBigEndian(block + 4);
    InitialPermutation(left, right);
    DesRounds(context.first, left, right);
    DesRounds(context.second, right, left);
    DesRounds(context.first, left, right);
    FinalPermutation(right, left);
    StoreBigEndian(right, block);
    StoreBigEndian(left, block + 4);
}

void TripleDesCbcStep(const TTripleDesContext& context, const std::uint8_t* chainingValue, std::uint8_t* block) noexcept
{
    if (context.first.encrypt) {
        for (std::size_t i = 0; i < kDesBlockSize; ++i)
            block[i] ^= chainingValue[i];
        TripleDesCryptBlock(context, block);
    } else {
        TripleDesCryptBlock(context, block);
        for (std::size_t i = 0; i < kDesBlockSize; ++i)
            block[i] ^= chainingValue[i];
    }
}
