/*
 * Implements the eight envelope stream routines by pairing two generic drivers, EcbStream and
 * CbcStream, with small adapters that fix a cipher to one direction and give it a common Crypt and
 * CbcStep. Each public routine builds an adapter from its key and direction and hands it to a
 * driver. The driver transforms whole blocks in place inside a wiped work block, appends each to
 * the output, and then handles the final block that carries the byte count. CbcStream also makes
 * its first block from the tick counter, a process-wide replaceable function that falls back to a
 * steady clock.
 */
#include "cipher/BlockEnvelopes.h"

#include "cipher/Blowfish.h"
#include "cipher/CipherErrors.h"
#include "cipher/Des.h"
#include "cipher/Rijndael.h"
#include "cipher/SecureWipe.h"

#include <chrono>
#include <utility>

namespace {

// A function-local static, built on first use; it starts empty, so ReadTickCounter uses the steady
// clock until SetTickCounter installs a function.
TTickCounter& InstalledTickCounter()
{
    static TTickCounter counter;
    return counter;
}

[[noreturn]] void ThrowInvalidFileFormat() { throw ECipherException(kInvalidFileFormat); }

// A work block that is wiped however the call ends.
template <std::size_t Size>
struct TWorkBlock {
    // Zero-initialised, so bytes a step never writes, such as bytes 4 onward of the CBC first
    // block, are zero.
    std::uint8_t bytes[Size] = {};
    ~TWorkBlock() { SecureWipe(bytes); }
};

template <std::size_t Size>
void XorInto(std::uint8_t* block, const std::uint8_t* other) noexcept
{
    for (std::size_t i = 0; i < Size; ++i)
        block[i] ^= other[i];
}

// A block cipher fixed to one direction, as the envelopes use it: Crypt
// runs the block one way, CbcStep is one CBC step in that direction.
template <class Derived, std::size_t BlockSize>
struct TDirectedCipher {
    static constexpr std::size_t kBlockSize = BlockSize;
    explicit TDirectedCipher(bool encrypt)
        : encrypt(encrypt)
    {
    }
    bool encrypt;

    // Enciphering XORs the chaining value in before the cipher, and deciphering XORs it after, so
    // one call serves both directions given the previous ciphertext block as chainingValue.
    void CbcStep(const std::uint8_t* chainingValue, std::uint8_t* block) const noexcept
    {
        const auto& self = static_cast<const Derived&>(*this);
        if (encrypt) {
            XorInto<BlockSize>(block, chainingValue);
            self.Crypt(block);
        } else {
            self.Crypt(block);
            XorInto<BlockSize>(block, chainingValue);
        }
    }
};

template <class Cipher>
struct TDirectedBlockCipher : TDirectedCipher<TDirectedBlockCipher<Cipher>, Cipher::kBlockSize> {
    Cipher cipher;
    TDirectedBlockCipher(TKey128 key, bool encrypt)
        : TDirectedCipher<TDirectedBlockCipher<Cipher>, Cipher::kBlockSize>(encrypt)
        , cipher(key)
    {
    }
    void Crypt(std::uint8_t* block) const noexcept
    {
        if (this->encrypt)
            cipher.EncryptBlock(block);
        else
            cipher.DecryptBlock(block);
    }
};

// The direction is fixed in the DES context at construction, so Crypt needs no flag; the inherited
// flag only steers CbcStep.
struct TDesCipher : TDirectedCipher<TDesCipher, kDesBlockSize> {
    TDesContext context;
    TDesCipher(TKey64 key, bool encrypt)
        : TDirectedCipher(encrypt)
        , context(InitDesContext(key.data(), encrypt))
    {
    }
    void Crypt(std::uint8_t* block) const noexcept { DesCryptBlock(context, block); }
};

// Not built on TDirectedCipher: its CbcStep forwards to TripleDesCbcStep, which takes the
// direction from the context itself.
struct TTripleDesCipher {
    static constexpr std::size_t kBlockSize = kDesBlockSize;
    TTripleDesContext context;
    TTripleDesCipher(TKey128 key, bool encrypt)
        : context(InitTripleDesContext(key.data(), encrypt))
    {
    }
    void Crypt(std::uint8_t* block) const noexcept { TripleDesCryptBlock(context, block); }
    void CbcStep(const std::uint8_t* chainingValue, std::uint8_t* block) const noexcept
    {
        TripleDesCbcStep(context, chainingValue, block);
    }
};

template <std::size_t Size>
void ReadBlock(TByteStream& input, std::uint8_t* block)
{
    // A short read means the envelope ends partway through a block.
    if (input.Read(block, Size) != Size)
        ThrowInvalidFileFormat();
}

// Bytes 0 to r - 1: the last r input bytes; then zeros; the count last.
template <std::size_t Size>
void ReadFinalPlainBlock(TByteStream& input, std::uint8_t* block)
{
    // Reads at most Size - 1 bytes so the last byte is free for the count. With Size 8 and 3 bytes
    // left: rest is 3, bytes 3 to 6 are zero and byte 7 is 3. With nothing left, the block is
    // seven zeros and a count of 0, so input of whole blocks still gets a final block.
    const std::size_t rest = input.Read(block, Size - 1);
    for (std::size_t i = rest; i < Size; ++i)
        block[i] = 0;
    block[Size - 1] = static_cast<std::uint8_t>(rest);
}

template <std::size_t Size>
void WriteFinalPlainBlock(TByteStream& output, const std::uint8_t* block)
{
    // The count is the deciphered last byte; any count from 0 to Size passes, and that many
    // leading bytes are appended.
    const std::size_t count = block[Size - 1];
    if (count > Size) // only a damaged envelope or a wrong key gets here
        ThrowInvalidFileFormat();
    output.Write(block, count);
}

template <class Cipher>
void EcbStream(TByteStream& input, TByteStream& output, const Cipher& cipher, bool encrypt)
{
    constexpr std::size_t kSize = Cipher::kBlockSize;
    TWorkBlock<kSize> work;
    std::uint8_t* block = work.bytes;
    if (encrypt) {
        // Room for the whole blocks plus the final block: 20 input bytes with 8-byte blocks
        // reserve 16 + 8 = 24.
        output.Reserve(output.Size() + input.Remaining() / kSize * kSize + kSize);
        while (input.Remaining() >= kSize) {
            input.Read(block, kSize);
            cipher.Crypt(block);
            output.Write(block, kSize);
        }
        ReadFinalPlainBlock<kSize>(input, block);
        cipher.Crypt(block);
        output.Write(block, kSize);
        return;
    }
    // Bytes after the last whole block are never read.
    const std::size_t blocks = input.Remaining() / kSize;
    if (blocks < 1)
        ThrowInvalidFileFormat();
    output.Reserve(output.Size() + blocks * kSize);
    // Every block but the last is deciphered straight through; the last one holds the count.
    for (std::size_t i = 0; i + 1 < blocks; ++i) {
        input.Read(block, kSize);
        cipher.Crypt(block);
        output.Write(block, kSize);
    }
    ReadBlock<kSize>(input, block);
    cipher.Crypt(block);
    // If the count check throws, the earlier blocks have already been appended to output.
    WriteFinalPlainBlock<kSize>(output, block);
}

template <class Cipher>
void CbcStream(TByteStream& input, TByteStream& output, const Cipher& cipher, bool encrypt)
{
    constexpr std::size_t kSize = Cipher::kBlockSize;
    TWorkBlock<kSize> work;
    TWorkBlock<kSize> chain;
    std::uint8_t* block = work.bytes;
    if (encrypt) {
        // Two extra blocks, the first block and the final one: 20 bytes with 8-byte blocks reserve
        // 16 + 16 = 32.
        output.Reserve(output.Size() + input.Remaining() / kSize * kSize + 2 * kSize);
        // The first block only has to differ between runs; readers take its
        // enciphered value as it stands.
        for (std::size_t i = 0; i < 4; ++i)
            chain.bytes[i] = static_cast<std::uint8_t>(ReadTickCounter());
        // Each of the four bytes takes the low byte of its own counter call. Enciphering the block
        // once gives the value that is written and chained from.
        cipher.Crypt(chain.bytes);
        output.Write(chain.bytes, kSize);
        while (input.Remaining() >= kSize) {
            input.Read(block, kSize);
            cipher.CbcStep(chain.bytes, block);
            output.Write(block, kSize);
            // The ciphertext just written becomes the next chaining value.
            std::copy(block, block + kSize, chain.bytes);
        }
        ReadFinalPlainBlock<kSize>(input, block);
        cipher.CbcStep(chain.bytes, block);
        output.Write(block, kSize);
        return;
    }
    // The first block is the chaining value as stored, never deciphered;
    // bytes after the last whole block are never read.
    const std::size_t blocks = input.Remaining() / kSize;
    if (blocks < 2)
        ThrowInvalidFileFormat();
    output.Reserve(output.Size() + (blocks - 1) * kSize);
    TWorkBlock<kSize> saved;
    // The stored first block serves as the chaining value of the first data block.
    ReadBlock<kSize>(input, chain.bytes);
    // Runs blocks - 2 times, because one block is the chaining value and one is the final block.
    for (std::size_t i = 0; i + 2 < blocks; ++i) {
        input.Read(block, kSize);
        // CbcStep deciphers in place, so the ciphertext is kept aside to chain into the next
        // block.
        std::copy(block, block + kSize, saved.bytes);
        cipher.CbcStep(chain.bytes, block);
        output.Write(block, kSize);
        std::copy(saved.bytes, saved.bytes + kSize, chain.bytes);
    }
    ReadBlock<kSize>(input, block);
    cipher.CbcStep(chain.bytes, block);
    WriteFinalPlainBlock<kSize>(output, block);
}

} // namespace

// Uses the installed counter if one is set. Otherwise it counts milliseconds of steady_clock since
// its epoch, truncated to 32 bits, so the value wraps.
std::uint32_t ReadTickCounter()
{
    if (const TTickCounter& counter = InstalledTickCounter())
        return counter();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TTickCounter SetTickCounter(TTickCounter counter) { return std::exchange(InstalledTickCounter(), std::move(counter)); }

void BlowfishEcbStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt)
{
    EcbStream(input, output, TDirectedBlockCipher<TBlowfish>(key, encrypt), encrypt);
}

void BlowfishCbcStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt)
{
    CbcStream(input, output, TDirectedBlockCipher<TBlowfish>(key, encrypt), encrypt);
}

void DesEcbStream(TByteStream& input, TByteStream& output, TKey64 key, bool encrypt)
{
    EcbStream(input, output, TDesCipher(key, encrypt), encrypt);
}

void DesCbcStream(TByteStream& input, TByteStream& output, TKey64 key, bool encrypt)
{
    CbcStream(input, output, TDesCipher(key, encrypt), encrypt);
}

void TripleDesEcbStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt)
{
    // The 16-byte key is split into two 8-byte DES keys by InitTripleDesContext, the second stage
    // running the opposite way.
    EcbStream(input, output, TTripleDesCipher(key, encrypt), encrypt);
}

void TripleDesCbcStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt)
{
    CbcStream(input, output, TTripleDesCipher(key, encrypt), encrypt);
}

void RijndaelEcbStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt)
{
    EcbStream(input, output, TDirectedBlockCipher<TRijndael128>(key, encrypt), encrypt);
}

void RijndaelCbcStream(TByteStream& input, TByteStream& output, TKey128 key, bool encrypt)
{
    CbcStream(input, output, TDirectedBlockCipher<TRijndael128>(key, encrypt), encrypt);
}
