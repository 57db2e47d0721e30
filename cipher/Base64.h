#pragma once

#include "cipher/ByteStream.h"

#include <string>
#include <string_view>

// Base64 of RFC 4648 section 4 in one unbroken line. Both read the input
// from its position to its end and append to the output.
void Base64EncodeStream(TByteStream& input, TByteStream& output);

// Strict: no white space, and "=" may only stand third or fourth in a group,
// where it ends that group alone. Throws std::runtime_error
// "Invalid Base64 Character"; the chunk that failed is not appended.
void Base64DecodeStream(TByteStream& input, TByteStream& output);

// The same for a whole string at once.
std::string Base64EncodeString(std::string_view bytes);
std::string Base64DecodeString(std::string_view text); // throws as Base64DecodeStream
