#pragma once

#include <stdexcept>

// Raised by the stream envelopes for input that is no envelope.
class ECipherException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kInvalidFileFormat = "Invalid file format";
inline constexpr const char* kInvalidBase64Character = "Invalid Base64 Character";
