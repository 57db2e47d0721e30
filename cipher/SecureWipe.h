#pragma once

#include <cstddef>

// Overwrites key material so that it does not outlive its use; the volatile
// stores keep the compiler from dropping them as dead.
inline void SecureWipe(void* data, std::size_t size) noexcept
{
    auto* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

template <class T>
void SecureWipe(T& object) noexcept
{
    SecureWipe(&object, sizeof object);
}
