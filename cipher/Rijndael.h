#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Rijndael with a 16-byte block and a 16-byte key: AES-128 of FIPS 197,
// bytes in the standard's order.
class TRijndael128 {
public:
    static constexpr std::size_t kBlockSize = 16;
    static constexpr std::size_t kKeySize = 16;

    explicit TRijndael128(std::span<const std::uint8_t, kKeySize> key) noexcept;
    ~TRijndael128() { Clear(); }
    TRijndael128(const TRijndael128&) = delete;
    TRijndael128& operator=(const TRijndael128&) = delete;

    void EncryptBlock(std::uint8_t* block) const noexcept;
    void DecryptBlock(std::uint8_t* block) const noexcept;
    void Clear() noexcept;

private:
    std::array<std::uint32_t, 44> m_encryptKeys;
    std::array<std::uint32_t, 44> m_decryptKeys;
};
