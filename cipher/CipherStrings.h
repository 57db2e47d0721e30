#pragma once

#include "cipher/BlockEnvelopes.h"

#include <cstddef>
#include <string>
#include <string_view>

// The string routines of the eight cipher variants: enciphering runs the
// variant's stream routine and then Base64, deciphering Base64 and then the
// stream routine. They throw what those throw.
std::string BlowfishEcbString(std::string_view text, TKey128 key, bool encrypt);
std::string BlowfishCbcString(std::string_view text, TKey128 key, bool encrypt);
std::string DesEcbString(std::string_view text, TKey64 key, bool encrypt);
std::string DesCbcString(std::string_view text, TKey64 key, bool encrypt);
std::string TripleDesEcbString(std::string_view text, TKey128 key, bool encrypt);
std::string TripleDesCbcString(std::string_view text, TKey128 key, bool encrypt);
// keyLength must be 16.
std::string RijndaelEcbString(std::string_view text, TKey128 key, std::size_t keyLength, bool encrypt);
std::string RijndaelCbcString(std::string_view text, TKey128 key, std::size_t keyLength, bool encrypt);
