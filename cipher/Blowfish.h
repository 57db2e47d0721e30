#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Blowfish with a 16-byte key. Blocks are taken big-endian: bytes 0 to 3
// are the left half, most significant byte first.
class TBlowfish {
public:
    static constexpr std::size_t kBlockSize = 8;
    static constexpr std::size_t kKeySize = 16;

    explicit TBlowfish(std::span<const std::uint8_t, kKeySize> key) noexcept;
    ~TBlowfish() { Clear(); }
    TBlowfish(const TBlowfish&) = delete;
    TBlowfish& operator=(const TBlowfish&) = delete;

    void EncryptBlock(std::uint8_t* block) const noexcept;
    void DecryptBlock(std::uint8_t* block) const noexcept;
    void Clear() noexcept;

private:
    std::array<std::uint32_t, 18> m_p;
    std::array<std::array<std::uint32_t, 256>, 4> m_s;
};
