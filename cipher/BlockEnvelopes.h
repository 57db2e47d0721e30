#pragma once

#include "cipher/ByteStream.h"

#include <cstdint>
#include <functional>
#include <span>

// The stream routines of the eight cipher variants. All share one envelope
// layout, scaled to the block size: the input's full blocks, then a final
// block holding the 0 to blockSize - 1 remaining bytes, zero-filled, with
// their count in its last byte. The CBC routines write an enciphered first
// block, made from the tick counter, ahead of the data and chain from it.
// Each reads its input from the position to the end and appends to output.
// Deciphering throws ECipherException "Invalid file format" for input too
// short to be an envelope and for a count byte larger than a block.

using TKey64 = std::span<const std::uint8_t, 8>;
using TKey128 = std::span<const std::uint8_t, 16>;

void BlowfishEcbStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt);
void BlowfishCbcStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt);
void DesEcbStream(TByteStream& input, TByteStream& output, TKey64 key, bool encrypt);
void DesCbcStream(TByteStream& input, TByteStream& output, TKey64 key, bool encrypt);
void TripleDesEcbStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt);
// The envelope the person list file stores.
void TripleDesCbcStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt);
void RijndaelEcbStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt);
void RijndaelCbcStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt);

// A 32-bit millisecond count from a steady clock, behind a seam so tests can
// fix the first block. An empty counter restores the steady clock; returns
// the counter it replaces.
using TTickCounter = std::function<std::uint32_t()>;
std::uint32_t ReadTickCounter();
TTickCounter SetTickCounter(TTickCounter counter);
