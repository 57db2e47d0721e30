#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// An in-memory byte buffer with a read position. Readers take bytes from the
// position on; writers always append at the end.
class TByteStream {
public:
    TByteStream() = default;
    explicit TByteStream(std::string_view bytes)
        : m_bytes(bytes.begin(), bytes.end())
    {
    }

    std::size_t Size() const noexcept { return m_bytes.size(); }
    std::size_t Position() const noexcept { return m_position; }
    void SetPosition(std::size_t position) noexcept { m_position = position < Size() ? position : Size(); }
    std::size_t Remaining() const noexcept { return Size() - m_position; }

    // Copies up to count bytes from the position on and moves past them;
    // returns how many were copied.
    std::size_t Read(std::uint8_t* out, std::size_t count) noexcept
    {
        const std::size_t taken = count < Remaining() ? count : Remaining();
        if (taken != 0)
            std::memcpy(out, m_bytes.data() + m_position, taken);
        m_position += taken;
        return taken;
    }
    void Write(const std::uint8_t* bytes, std::size_t count) { m_bytes.insert(m_bytes.end(), bytes, bytes + count); }
    void Reserve(std::size_t size) { m_bytes.reserve(size); }

    const std::vector<std::uint8_t>& Bytes() const noexcept { return m_bytes; }
    std::string_view View() const noexcept { return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()}; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};
