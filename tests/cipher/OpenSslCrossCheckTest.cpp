// Cross-checks the cipher library against OpenSSL's libcrypto, used here as
// an independent oracle only: the block functions directly, and every stream
// routine against OpenSSL ECB/CBC without padding on the envelope's layout.
#include "cipher/BlockEnvelopes.h"
#include "cipher/ByteStream.h"
#include "cipher/Des.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <ostream>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

// Every length from 0 to 100, then a few large ones (the last ends mid-block).
std::vector<std::size_t> TestLengths()
{
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 100; ++length)
        lengths.push_back(length);
    lengths.push_back(4096);
    lengths.push_back(65536 + 3);
    return lengths;
}

TBytes RandomBytes(std::mt19937& random, std::size_t count)
{
    TBytes bytes(count);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Reports the first differing offset, not two 64 KiB dumps.
::testing::AssertionResult SameBytes(std::span<const std::uint8_t> actual, std::span<const std::uint8_t> expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    // Sizes are equal by this point, so mismatch can read expected in step with actual.
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin());
    if (a == actual.end())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "first difference at byte " << (a - actual.begin()) << " of "
                                         << actual.size() << ": " << int{*a} << ", expected " << int{*e};
}

// OpenSSL 3 keeps Blowfish and single DES in its legacy provider. Loading any
// provider explicitly stops the default one loading by itself, so both are
// loaded here, once for the whole run.
class TProviders {
public:
    // A load returns null when the provider is not available; the handle is kept either way and
    // HasLegacy reports it.
    TProviders()
        : m_default(OSSL_PROVIDER_load(nullptr, "default"))
        , m_legacy(OSSL_PROVIDER_load(nullptr, "legacy"))
    {
        // A failed load leaves errors queued, and they are cleared so that CheckOpenSsl never
        // reports them as its own.
        ERR_clear_error();
    }
    ~TProviders()
    {
        // Unloaded in the reverse order of loading; null handles from failed loads are skipped.
        if (m_legacy)
            OSSL_PROVIDER_unload(m_legacy);
        if (m_default)
            OSSL_PROVIDER_unload(m_default);
    }
    TProviders(const TProviders&) = delete;
    TProviders& operator=(const TProviders&) = delete;

    bool HasLegacy() const noexcept { return m_legacy != nullptr; }

private:
    OSSL_PROVIDER* m_default;
    OSSL_PROVIDER* m_legacy;
};

const TProviders& Providers()
{
    // A function-local static is built on first use and lives until the program ends, so the
    // providers stay loaded across every test.
    static const TProviders providers;
    return providers;
}

struct TCipherFree {
    void operator()(EVP_CIPHER* cipher) const noexcept { EVP_CIPHER_free(cipher); }
};
using TCipherHandle = std::unique_ptr<EVP_CIPHER, TCipherFree>;

struct TContextFree {
    void operator()(EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free(context); }
};

TCipherHandle FetchCipher(const char* name)
{
    // Loads the providers before the first fetch, since a fetch sees only providers already
    // loaded.
    Providers();
    // A null handle means OpenSSL does not offer the cipher; the error a failed fetch queues is
    // cleared next.
    TCipherHandle cipher(EVP_CIPHER_fetch(nullptr, name, nullptr));
    ERR_clear_error();
    return cipher;
}

void CheckOpenSsl(int result, const char* what)
{
    // EVP calls return 1 on success.
    if (result == 1)
        return;
    char reason[256] = {};
    // Takes the oldest queued error; ERR_error_string_n truncates its text to fit the 256-byte
    // buffer.
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    throw std::runtime_error(std::string("OpenSSL ") + what + " failed: " + reason);
}

// One whole-buffer OpenSSL run with padding off; the input must be whole blocks.
TBytes OpenSslCrypt(const EVP_CIPHER* cipher, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    std::span<const std::uint8_t> input, bool encrypt)
{
    const std::unique_ptr<EVP_CIPHER_CTX, TContextFree> context(EVP_CIPHER_CTX_new());
    if (!context)
        throw std::runtime_error("EVP_CIPHER_CTX_new failed");
    // Selects the cipher and direction without key or iv, so the key length can be set before
    // keying.
    CheckOpenSsl(EVP_CipherInit_ex2(context.get(), cipher, nullptr, nullptr, encrypt ? 1 : 0, nullptr), "init");
    // The length is changed only when the cipher's default differs from the key given, so
    // fixed-length ciphers never see the call.
    if (static_cast<std::size_t>(EVP_CIPHER_CTX_get_key_length(context.get())) != key.size())
        CheckOpenSsl(EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(key.size())), "key length");
    // -1 keeps the direction chosen above; ECB callers pass an empty iv, which becomes null.
    CheckOpenSsl(EVP_CipherInit_ex2(context.get(), nullptr, key.data(), iv.empty() ? nullptr : iv.data(), -1, nullptr),
                 "keying");
    // With padding off OpenSSL adds no block, so output is exactly as long as input, and a partial
    // final block makes EVP_CipherFinal_ex fail.
    CheckOpenSsl(EVP_CIPHER_CTX_set_padding(context.get(), 0), "padding off");
    // One spare block of room beyond the input, which EVP_CipherUpdate may need.
    TBytes output(input.size() + static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher)));
    int written = 0;
    // Empty input skips the update call and leaves written at 0.
    if (!input.empty())
        CheckOpenSsl(
            EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())),
            "update");
    int last = 0;
    CheckOpenSsl(EVP_CipherFinal_ex(context.get(), output.data() + written, &last), "final");
    // Trims the spare room to the bytes actually written.
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

// ---------------------------------------------------------------------------
// The DES block functions, block by block over a buffer.

struct TBlockCase {
    const char* name;
    const char* openSslName;
    std::size_t keySize;
    bool chained;
    bool legacy; // in OpenSSL 3's legacy provider
    // Runs one of our block functions in place over data, which holds whole blocks only; ECB runs
    // ignore iv.
    void (*run)(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, TBytes& data, bool encrypt);
};

void RunDesEcb(std::span<const std::uint8_t> key, std::span<const std::uint8_t>, TBytes& data, bool encrypt)
{
    const TDesContext context = InitDesContext(key.data(), encrypt);
    // Each 8-byte block is handled in place; data.size() is always a multiple of kDesBlockSize
    // here.
    for (std::size_t i = 0; i < data.size(); i += kDesBlockSize)
        DesCryptBlock(context, data.data() + i);
}

void RunTripleDesEcb(std::span<const std::uint8_t> key, std::span<const std::uint8_t>, TBytes& data, bool encrypt)
{
    const TTripleDesContext context = InitTripleDesContext(key.data(), encrypt);
    for (std::size_t i = 0; i < data.size(); i += kDesBlockSize)
        TripleDesCryptBlock(context, data.data() + i);
}

void RunTripleDesCbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, TBytes& data, bool encrypt)
{
    const TTripleDesContext context = InitTripleDesContext(key.data(), encrypt);
    std::uint8_t chain[kDesBlockSize];
    // The iv must be exactly one block; it fills chain before the first step.
    std::copy(iv.begin(), iv.end(), chain);
    for (std::size_t i = 0; i < data.size(); i += kDesBlockSize) {
        std::uint8_t* block = data.data() + i;
        std::uint8_t cipherBlock[kDesBlockSize];
        // Deciphering overwrites the cipher block, so it is saved first to become the next chain
        // value.
        if (!encrypt)
            std::copy(block, block + kDesBlockSize, cipherBlock);
        TripleDesCbcStep(context, chain, block);
        // TripleDesCbcStep leaves chain alone, so the loop advances it: to the new cipher block
        // when enciphering, to the saved one when deciphering.
        std::copy_n(encrypt ? block : cipherBlock, kDesBlockSize, chain);
    }
}

// DES-EDE is OpenSSL's two-key Triple DES, matching the 16-byte key; of these three only single
// DES needs the legacy provider.
const TBlockCase kBlockCases[] = {
    {"DesEcb", "DES-ECB", kDesKeySize, false, true, RunDesEcb},
    {"TripleDesEcb", "DES-EDE-ECB", kTripleDesKeySize, false, false, RunTripleDesEcb},
    {"TripleDesCbc", "DES-EDE-CBC", kTripleDesKeySize, true, false, RunTripleDesCbc},
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const TBlockCase& c, std::ostream* out) { *out << c.name; }

class OpenSslBlockFunctionTest : public ::testing::TestWithParam<TBlockCase> { };

TEST_P(OpenSslBlockFunctionTest, MatchesOpenSslBothWays)
{
    const TBlockCase& c = GetParam();
    const TCipherHandle cipher = FetchCipher(c.openSslName);
    // A missing cipher is skipped only when it needs the legacy provider and that provider failed
    // to load; otherwise it is a failure.
    if (!cipher) {
        if (c.legacy && !Providers().HasLegacy())
            GTEST_SKIP() << "OpenSSL's legacy provider cannot be loaded, so it offers no " << c.openSslName;
        FAIL() << "OpenSSL offers no " << c.openSslName;
    }
    std::mt19937 random(46003);
    for (const std::size_t length : TestLengths()) {
        // Lengths round down to whole blocks, the only input the block functions and unpadded
        // OpenSSL take; lengths 0 to 7 all give zero blocks.
        const std::size_t blocks = length / kDesBlockSize;
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(blocks) + " blocks");
        // A fresh key and iv for each length; the fixed seed makes every run draw the same ones.
        const TBytes key = RandomBytes(random, c.keySize);
        const TBytes iv = c.chained ? RandomBytes(random, kDesBlockSize) : TBytes{};
        const TBytes input = RandomBytes(random, blocks * kDesBlockSize);
        // Deciphering is checked on the same random input, since ECB and CBC without padding
        // accept any whole blocks.
        for (const bool encrypt : {true, false}) {
            SCOPED_TRACE(encrypt ? "enciphering" : "deciphering");
            TBytes ours = input;
            c.run(key, iv, ours, encrypt);
            EXPECT_TRUE(SameBytes(ours, OpenSslCrypt(cipher.get(), key, iv, input, encrypt)));
        }
        if (HasFailure())
            break; // the first failing size says enough
    }
}

// Each case's name becomes the test name, so a failure reads as
// Des/OpenSslBlockFunctionTest.MatchesOpenSslBothWays/DesEcb.
INSTANTIATE_TEST_SUITE_P(Des, OpenSslBlockFunctionTest, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The eight stream routines.

using TStreamRoutine = void (*)(TByteStream&, TByteStream&, std::span<const std::uint8_t>, bool);

// Adapts each routine's fixed-size key span to the one dynamic-span signature so all eight fit one
// table; the span takes KeySize bytes from key.data(), so the case's keySize must match.
template <auto Routine, std::size_t KeySize>
void CallStream(TByteStream& input, TByteStream& output, std::span<const std::uint8_t> key, bool encrypt)
{
    Routine(input, output, std::span<const std::uint8_t, KeySize>(key.data(), KeySize), encrypt);
}

struct TStreamCase {
    const char* name;
    TStreamRoutine routine;
    std::size_t keySize;
    std::size_t blockSize;
    const char* ecbName;
    const char* cbcName; // null for the ECB routines
    bool legacy;
};

// CBC cases name both an ECB cipher, to check the enciphered first block, and a CBC cipher for the
// rest; the Rijndael routines are checked as AES-128.
const TStreamCase kStreamCases[] = {
    {"BlowfishEcb", CallStream<BlowfishEcbStream, 16>, 16, 8, "BF-ECB", nullptr, true},
    {"BlowfishCbc", CallStream<BlowfishCbcStream, 16>, 16, 8, "BF-ECB", "BF-CBC", true},
    {"DesEcb", CallStream<DesEcbStream, 8>, 8, 8, "DES-ECB", nullptr, true},
    {"DesCbc", CallStream<DesCbcStream, 8>, 8, 8, "DES-ECB", "DES-CBC", true},
    {"TripleDesEcb", CallStream<TripleDesEcbStream, 16>, 16, 8, "DES-EDE-ECB", nullptr, false},
    {"TripleDesCbc", CallStream<TripleDesCbcStream, 16>, 16, 8, "DES-EDE-ECB", "DES-EDE-CBC", false},
    {"RijndaelEcb", CallStream<RijndaelEcbStream, 16>, 16, 16, "AES-128-ECB", nullptr, false},
    {"RijndaelCbc", CallStream<RijndaelCbcStream, 16>, 16, 16, "AES-128-ECB", "AES-128-CBC", false},
};

void PrintTo(const TStreamCase& c, std::ostream* out) { *out << c.name; }

class OpenSslStreamTest : public ::testing::TestWithParam<TStreamCase> {
protected:
    // The counter lambda captures this, so the saved counter must be back in place before the
    // fixture is destroyed.
    void TearDown() override
    {
        if (m_saved)
            SetTickCounter(std::move(m_savedCounter));
    }

    // Hands out the given readings in turn and counts the calls.
    void FixTickCounter(const std::vector<std::uint32_t>& readings)
    {
        m_readings = readings;
        m_reads = 0;
        TTickCounter previous = SetTickCounter([this] {
            // Readings cycle: a fifth call gives the first reading again.
            const std::uint32_t reading = m_readings[m_reads % m_readings.size()];
            ++m_reads;
            return reading;
        });
        // Only the first fix of a test saves the counter, so TearDown restores the one in place
        // before the test rather than an earlier fixed one.
        if (!m_saved) {
            m_savedCounter = std::move(previous);
            m_saved = true;
        }
    }

    std::vector<std::uint32_t> m_readings;
    std::size_t m_reads = 0;

private:
    TTickCounter m_savedCounter;
    bool m_saved = false;
};

TEST_P(OpenSslStreamTest, EnvelopeMatchesOpenSslAndRoundTrips)
{
    const TStreamCase& c = GetParam();
    const std::size_t size = c.blockSize;
    const TCipherHandle ecb = FetchCipher(c.ecbName);
    // ECB cases fetch no CBC cipher and keep a null handle.
    const TCipherHandle cbc = c.cbcName ? FetchCipher(c.cbcName) : nullptr;
    if (!ecb || (c.cbcName && !cbc)) {
        if (c.legacy && !Providers().HasLegacy())
            GTEST_SKIP() << "OpenSSL's legacy provider cannot be loaded, so " << c.name << " cannot be checked";
        FAIL() << "OpenSSL offers no " << c.ecbName << (c.cbcName ? " or " : "") << (c.cbcName ? c.cbcName : "");
    }

    std::mt19937 random(1999);
    for (const std::size_t length : TestLengths()) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(length) + " bytes");
        const TBytes key = RandomBytes(random, c.keySize);
        const TBytes input = RandomBytes(random, length);

        // The plain blocks the layout prescribes: the full blocks, then the
        // rest zero-filled with its count in the last byte.
        TBytes plain = input;
        // For 13 bytes and 8-byte blocks the buffer grows to 16 with zero fill and byte 15 becomes
        // 13 % 8 = 5; 16 bytes gain a whole zero block with count 0.
        plain.resize((length / size + 1) * size, 0);
        plain.back() = static_cast<std::uint8_t>(length % size);

        // The high bytes of each reading must not matter, and the order must.
        std::vector<std::uint32_t> readings(4);
        for (auto& reading : readings)
            reading = static_cast<std::uint32_t>(random());
        // Fixed afresh for each length, which also resets m_reads, so each encipherment sees these
        // four readings from the start.
        FixTickCounter(readings);

        TByteStream source(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
        TByteStream enciphered;
        c.routine(source, enciphered, key, true);
        const std::span<const std::uint8_t> out(enciphered.Bytes());

        if (!c.cbcName) {
            // ECB envelopes have no ticks block, so they must equal OpenSSL's ECB of the
            // prescribed plain blocks.
            EXPECT_TRUE(SameBytes(out, OpenSslCrypt(ecb.get(), key, {}, plain, true)));
        } else {
            // A CBC envelope takes exactly four readings, whose low bytes fill the first four
            // bytes of the first block ahead of four zeros.
            EXPECT_EQ(m_reads, 4u) << "tick counter readings";
            TBytes first(size, 0);
            for (std::size_t i = 0; i < 4; ++i)
                first[i] = static_cast<std::uint8_t>(readings[i]);
            ASSERT_GE(out.size(), size);
            const std::span<const std::uint8_t> c0 = out.first(size);
            // The first block is enciphered alone, in ECB.
            EXPECT_TRUE(SameBytes(c0, OpenSslCrypt(ecb.get(), key, {}, first, true))) << "first block";
            // The remaining blocks must be OpenSSL's CBC of the plain blocks with C0 as the iv.
            EXPECT_TRUE(SameBytes(out.subspan(size), OpenSslCrypt(cbc.get(), key, c0, plain, true)))
                << "blocks after the first";
        }

        // Caught here so that the trace names the length.
        try {
            TByteStream deciphered;
            // The enciphered stream was just written and must be rewound before it is read as
            // input.
            enciphered.SetPosition(0);
            c.routine(enciphered, deciphered, key, false);
            EXPECT_TRUE(SameBytes(deciphered.Bytes(), input)) << "deciphered";
        } catch (const std::exception& error) {
            ADD_FAILURE() << "deciphering threw: " << error.what();
        }

        if (HasFailure())
            break; // the first failing length says enough
    }
}

INSTANTIATE_TEST_SUITE_P(Envelopes, OpenSslStreamTest, ::testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
