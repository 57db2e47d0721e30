// The person list file's cipher path (two-key Triple-DES CBC, then Base64)
// against OpenSSL doing the same work, with memcpy as the floor. OpenSSL is
// only a yardstick here; the cipher library never links it.
#include "cipher/Base64.h"
#include "cipher/BlockEnvelopes.h"
#include "cipher/ByteStream.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 16> kKey
    = {0x3a, 0x91, 0x5c, 0x07, 0xe2, 0x48, 0xbd, 0x16, 0x7f, 0xc4, 0x29, 0x8e, 0x53, 0xa0, 0xf1, 0x6b};
constexpr std::array<std::uint8_t, 8> kIv = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

TBytes RandomBytes(std::size_t count)
{
    std::mt19937 random(static_cast<std::uint32_t>(count));
    TBytes bytes(count);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

TByteStream StreamOf(const TBytes& bytes)
{
    return TByteStream(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::size_t Size(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// Every byte count below is the plain (binary) size, so the Base64 decoders
// report the bytes they produce, not the text they read.
void SetProcessed(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(64)->Arg(1024)->Arg(64 * 1024); }

// Both sides get one fresh output buffer per call, of the final size, so
// neither grows a buffer while working and both pay the same single
// allocation: a TByteStream cannot be emptied and reused.
std::unique_ptr<std::uint8_t[]> FreshBuffer(std::size_t size)
{
    return std::make_unique_for_overwrite<std::uint8_t[]>(size);
}

// Our routine builds its key schedule on every call, so the OpenSSL side
// creates and keys its context on every call too. The cipher itself is
// fetched once, as an OpenSSL 3 program would.
struct TOpenSslTripleDes {
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "DES-EDE-CBC", nullptr);
    ~TOpenSslTripleDes() { EVP_CIPHER_free(cipher); }
    TOpenSslTripleDes() = default;
    TOpenSslTripleDes(const TOpenSslTripleDes&) = delete;
    TOpenSslTripleDes& operator=(const TOpenSslTripleDes&) = delete;

    // Padded as OpenSSL pads by default; returns the output size, or -1.
    int Crypt(const std::uint8_t* input, std::size_t size, std::uint8_t* output, bool encrypt) const
    {
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        int written = 0;
        int last = 0;
        const bool ok = context != nullptr
            && EVP_CipherInit_ex2(context, cipher, kKey.data(), kIv.data(), encrypt ? 1 : 0, nullptr) == 1
            && EVP_CipherUpdate(context, output, &written, input, static_cast<int>(size)) == 1
            && EVP_CipherFinal_ex(context, output + written, &last) == 1;
        EVP_CIPHER_CTX_free(context);
        return ok ? written + last : -1;
    }
};

void BM_TripleDesCbcEncipher_Ours(benchmark::State& state)
{
    const TBytes plain = RandomBytes(Size(state));
    TByteStream input = StreamOf(plain);
    for (auto _ : state) {
        input.SetPosition(0);
        TByteStream output;
        output.Reserve(plain.size() + 16); // first block and final block
        TripleDesCbcStream(input, output, TKey128(kKey), true);
        benchmark::DoNotOptimize(output.Bytes().data());
    }
    SetProcessed(state);
}
BENCHMARK(BM_TripleDesCbcEncipher_Ours)->Apply(Sizes);

void BM_TripleDesCbcEncipher_OpenSsl(benchmark::State& state)
{
    const TOpenSslTripleDes des;
    const TBytes plain = RandomBytes(Size(state));
    for (auto _ : state) {
        const auto output = FreshBuffer(plain.size() + 8);
        if (des.Crypt(plain.data(), plain.size(), output.get(), true) < 0) {
            state.SkipWithError("OpenSSL DES-EDE-CBC failed");
            break;
        }
        benchmark::DoNotOptimize(output.get());
    }
    SetProcessed(state);
}
BENCHMARK(BM_TripleDesCbcEncipher_OpenSsl)->Apply(Sizes);

void BM_TripleDesCbcDecipher_Ours(benchmark::State& state)
{
    const TBytes plain = RandomBytes(Size(state));
    TByteStream source = StreamOf(plain);
    TByteStream input;
    TripleDesCbcStream(source, input, TKey128(kKey), true);
    for (auto _ : state) {
        input.SetPosition(0);
        TByteStream output;
        output.Reserve(plain.size());
        TripleDesCbcStream(input, output, TKey128(kKey), false);
        benchmark::DoNotOptimize(output.Bytes().data());
    }
    SetProcessed(state);
}
BENCHMARK(BM_TripleDesCbcDecipher_Ours)->Apply(Sizes);

void BM_TripleDesCbcDecipher_OpenSsl(benchmark::State& state)
{
    const TOpenSslTripleDes des;
    const TBytes plain = RandomBytes(Size(state));
    TBytes cipherText(plain.size() + 8);
    const int cipherSize = des.Crypt(plain.data(), plain.size(), cipherText.data(), true);
    if (cipherSize < 0) {
        state.SkipWithError("OpenSSL DES-EDE-CBC failed");
        return;
    }
    for (auto _ : state) {
        const auto output = FreshBuffer(plain.size() + 8);
        if (des.Crypt(cipherText.data(), static_cast<std::size_t>(cipherSize), output.get(), false) < 0) {
            state.SkipWithError("OpenSSL DES-EDE-CBC failed");
            break;
        }
        benchmark::DoNotOptimize(output.get());
    }
    SetProcessed(state);
}
BENCHMARK(BM_TripleDesCbcDecipher_OpenSsl)->Apply(Sizes);

std::size_t EncodedSize(std::size_t size) { return (size + 2) / 3 * 4; }

void BM_Base64Encode_Ours(benchmark::State& state)
{
    const TBytes plain = RandomBytes(Size(state));
    TByteStream input = StreamOf(plain);
    for (auto _ : state) {
        input.SetPosition(0);
        TByteStream output;
        output.Reserve(EncodedSize(plain.size()));
        Base64EncodeStream(input, output);
        benchmark::DoNotOptimize(output.Bytes().data());
    }
    SetProcessed(state);
}
BENCHMARK(BM_Base64Encode_Ours)->Apply(Sizes);

void BM_Base64Encode_OpenSsl(benchmark::State& state)
{
    const TBytes plain = RandomBytes(Size(state));
    for (auto _ : state) {
        const auto output = FreshBuffer(EncodedSize(plain.size()) + 1); // and a terminating NUL
        benchmark::DoNotOptimize(EVP_EncodeBlock(output.get(), plain.data(), static_cast<int>(plain.size())));
        benchmark::DoNotOptimize(output.get());
    }
    SetProcessed(state);
}
BENCHMARK(BM_Base64Encode_OpenSsl)->Apply(Sizes);

TBytes Encoded(const TBytes& plain)
{
    TByteStream input = StreamOf(plain);
    TByteStream text;
    Base64EncodeStream(input, text);
    return text.Bytes();
}

void BM_Base64Decode_Ours(benchmark::State& state)
{
    const TBytes plain = RandomBytes(Size(state));
    TByteStream input = StreamOf(Encoded(plain));
    for (auto _ : state) {
        input.SetPosition(0);
        TByteStream output;
        output.Reserve(plain.size() + 2);
        Base64DecodeStream(input, output);
        benchmark::DoNotOptimize(output.Bytes().data());
    }
    SetProcessed(state);
}
BENCHMARK(BM_Base64Decode_Ours)->Apply(Sizes);

void BM_Base64Decode_OpenSsl(benchmark::State& state)
{
    const TBytes plain = RandomBytes(Size(state));
    const TBytes text = Encoded(plain);
    for (auto _ : state) {
        // EVP_DecodeBlock writes whole groups, padding included.
        const auto output = FreshBuffer(text.size() / 4 * 3);
        if (EVP_DecodeBlock(output.get(), text.data(), static_cast<int>(text.size())) < 0) {
            state.SkipWithError("EVP_DecodeBlock failed");
            break;
        }
        benchmark::DoNotOptimize(output.get());
    }
    SetProcessed(state);
}
BENCHMARK(BM_Base64Decode_OpenSsl)->Apply(Sizes);

// The floor: copying the bytes into a ready buffer.
void BM_Memcpy(benchmark::State& state)
{
    const TBytes source = RandomBytes(Size(state));
    TBytes target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetProcessed(state);
}
BENCHMARK(BM_Memcpy)->Apply(Sizes);

} // namespace
