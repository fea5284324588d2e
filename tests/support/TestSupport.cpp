/*
 * Computes DES results with OpenSSL as a reference for tests, and supplies the seed for their
 * random data. The text functions fold a password into an eight-byte key, build one key schedule
 * per call and run each eight-byte block through it on its own, with no chaining between blocks.
 * Malformed hex or lengths throw std::invalid_argument, except in OpenSslDecryptHexToText, which
 * answers unreadable digits with an empty string. The seed is settled once per process and printed
 * at each request, so that a run can be repeated.
 */
#include "TestSupport.h"

#include <openssl/des.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace TestSupport {
namespace {

constexpr char Digits[] = "0123456789ABCDEF";

int DigitValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    throw std::invalid_argument("not a hex digit in test data: " + std::string(1, digit));
}

DES_key_schedule Schedule(const Unit_DESCrypt::DesKey& key) {
    DES_cblock keyBlock;
    std::copy(key.begin(), key.end(), keyBlock);
    DES_key_schedule schedule;
    // The unchecked call takes the key as it stands; a folded password seldom has the odd parity
    // that DES_set_key_checked demands.
    DES_set_key_unchecked(&keyBlock, &schedule);
    return schedule;
}

// Reads exactly eight bytes from input, so callers must pad or check the length first. The
// schedule is not const because OpenSSL's function takes a plain pointer to it.
Unit_DESCrypt::DesBlock Crypt(DES_key_schedule& schedule, const std::uint8_t* input,
                              bool forEncryption) {
    DES_cblock in;
    DES_cblock out;
    std::copy(input, input + 8, in);
    DES_ecb_encrypt(&in, &out, &schedule, forEncryption ? DES_ENCRYPT : DES_DECRYPT);
    Unit_DESCrypt::DesBlock result;
    std::copy(std::begin(out), std::end(out), result.begin());
    return result;
}

}  // namespace

std::string Hex(std::string_view bytes) {
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        // Without the cast a byte from 80 up could be a negative char and index before the table;
        // E9 gives 14, then 9.
        hex += Digits[static_cast<unsigned char>(c) >> 4];
        hex += Digits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    return Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string FromHex(std::string_view digits) {
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("odd digit count in test data: " + std::string(digits));
    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(DigitValue(digits[i]) << 4 | DigitValue(digits[i + 1]));
    return bytes;
}

Unit_DESCrypt::DesBlock BlockFromHex(std::string_view digits) {
    if (digits.size() != 16)
        throw std::invalid_argument("a block takes 16 digits: " + std::string(digits));
    const std::string bytes = FromHex(digits);
    Unit_DESCrypt::DesBlock block;
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

Unit_DESCrypt::DesBlock OpenSslCrypt(const Unit_DESCrypt::DesKey& key,
                                     const Unit_DESCrypt::DesBlock& input, bool forEncryption) {
    DES_key_schedule schedule = Schedule(key);
    return Crypt(schedule, input.data(), forEncryption);
}

std::string OpenSslEncryptToHex(std::string_view text, const Unit_DESCrypt::DesKey& key) {
    DES_key_schedule schedule = Schedule(key);
    // Rounds up to whole blocks, with at least one: 9 bytes make 2 blocks, 8 make 1 with no
    // padding block added, and an empty text still gives one block of zeros, 16 digits.
    const std::size_t blocks = std::max<std::size_t>(1, (text.size() + 7) / 8);
    std::string hex;
    hex.reserve(16 * blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        // Zeroed afresh for each block, so a short last piece is padded with zeros and not with
        // bytes of the piece before.
        std::uint8_t block[8] = {};
        const std::string_view piece = text.substr(std::min(text.size(), 8 * b), 8);
        std::copy(piece.begin(), piece.end(), block);
        hex += Hex(Crypt(schedule, block, true));
    }
    return hex;
}

std::string OpenSslDecrypt(std::string_view bytes, const Unit_DESCrypt::DesKey& key) {
    if (bytes.size() % 8 != 0) throw std::invalid_argument("OpenSslDecrypt takes whole blocks");
    DES_key_schedule schedule = Schedule(key);
    std::string plain;
    plain.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
        const auto block =
            Crypt(schedule, reinterpret_cast<const std::uint8_t*>(bytes.data() + at), false);
        plain.append(block.begin(), block.end());
    }
    return plain;
}

// Adds each character to a key byte modulo 256, starting at index 1 and wrapping at 8: "580" gives
// 00 35 38 30 00 00 00 00, the eighth character lands in byte 0 and the ninth is added to byte 1.
// An empty password gives a key of zeros.
Unit_DESCrypt::DesKey FoldedKey(std::string_view password) {
    Unit_DESCrypt::DesKey key{};
    for (std::size_t i = 0; i < password.size(); ++i)
        key[(i + 1) % 8] = static_cast<std::uint8_t>(key[(i + 1) % 8] + password[i]);
    return key;
}

std::string OpenSslEncryptTextToHex(std::string_view text, std::string_view password) {
    return OpenSslEncryptToHex(text, FoldedKey(password));
}

std::string OpenSslDecryptHexToText(std::string_view hex, std::string_view password) {
    const auto isDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    // Checking every digit first keeps FromHex below from throwing.
    if (hex.empty() || !std::all_of(hex.begin(), hex.end(), isDigit)) return {};
    std::string digits(hex);
    // A lone last digit d is the byte 0d.
    if (digits.size() % 2 != 0) digits.insert(digits.size() - 1, 1, '0');
    std::string bytes = FromHex(digits);
    // Fills the last block with zero bytes, as OpenSslDecrypt refuses a partial one: 17 digits
    // become 9 bytes, then 16.
    bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
    const std::string plain = OpenSslDecrypt(bytes, FoldedKey(password));
    // The text ends at its first zero byte; with none, find gives npos and the whole stays.
    return plain.substr(0, plain.find('\0'));
}

std::uint64_t TestSeed(std::string_view testName) {
    // Initialized on the first call only, so all tests in the process share one seed. An empty
    // variable counts as unset; one with anything left after the number ends the process with
    // status 2.
    static const std::uint64_t seed = [] {
        if (const char* given = std::getenv("QUILLMERE_TEST_SEED"); given && *given) {
            char* end = nullptr;
            const unsigned long long value = std::strtoull(given, &end, 10);
            if (*end == '\0') return static_cast<std::uint64_t>(value);
            std::fprintf(stderr, "QUILLMERE_TEST_SEED is not a decimal number: %s\n", given);
            std::exit(2);
        }
        std::random_device device;
        return std::uint64_t{device()} << 32 | device();
    }();
    std::printf("%.*s: QUILLMERE_TEST_SEED=%llu\n", static_cast<int>(testName.size()),
                testName.data(), static_cast<unsigned long long>(seed));
    // Flushed at once, so the seed is already out if the test then crashes.
    std::fflush(stdout);
    return seed;
}

// The name only labels the printed line: generators made in one process all start from the same
// seed.
Generator SeededGenerator(std::string_view testName) {
    return Generator(TestSeed(testName));
}

}  // namespace TestSupport
