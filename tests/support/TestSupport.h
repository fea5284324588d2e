#pragma once
// What every test program shares: hex for expected values and failure messages, OpenSSL's DES as
// the independent oracle, and the seeded generator behind every random test.
//
// None of it calls the code under test: the hex here is written out digit by digit, and the
// oracle is libcrypto's DES, so a fault in the cipher core cannot hide behind its own helper.

#include "Unit_DESCrypt.h"

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace TestSupport {

// ---- Hex --------------------------------------------------------------------------------------

// Upper-case hex, two digits a byte, nothing between them.
std::string Hex(std::string_view bytes);
std::string Hex(std::span<const std::uint8_t> bytes);

// The bytes that digits (either case, an even count) stand for. A test's own data: any other
// character throws std::invalid_argument.
std::string FromHex(std::string_view digits);

// The block or key that exactly 16 digits stand for; throws std::invalid_argument otherwise.
Unit_DESCrypt::DesBlock BlockFromHex(std::string_view digits);

// ---- OpenSSL's DES ----------------------------------------------------------------------------

// One block through libcrypto's DES under key, parity bits ignored.
Unit_DESCrypt::DesBlock OpenSslCrypt(const Unit_DESCrypt::DesKey& key,
                                     const Unit_DESCrypt::DesBlock& input, bool forEncryption);

// The exchange format by libcrypto: text cut into 8-byte blocks, the last filled with zero bytes
// (the empty text makes one zero block), each enciphered on its own, in upper-case hex.
std::string OpenSslEncryptToHex(std::string_view text, const Unit_DESCrypt::DesKey& key);

// Whole blocks of cipher bytes deciphered one by one; bytes.size() must be a multiple of 8.
std::string OpenSslDecrypt(std::string_view bytes, const Unit_DESCrypt::DesKey& key);

// The key of a password, folded here by the byte-wise sum: byte k (from 1) adds to key byte k
// mod 8.
Unit_DESCrypt::DesKey FoldedKey(std::string_view password);

// EncryptTextToHex and DecryptHexToText by libcrypto: the hex of a text of code-page bytes under
// the folded password, and the text of hex digits alone (either case, a lone last digit as 0d)
// cut before its first zero byte, or the empty text for any other byte or an empty hex.
std::string OpenSslEncryptTextToHex(std::string_view text, std::string_view password);
std::string OpenSslDecryptHexToText(std::string_view hex, std::string_view password);

// ---- Random input ----------------------------------------------------------------------------

// The generator of every random test. Its sequence is fixed by the C++ standard, so a seed gives
// the same input with every standard library; draw with `generator() % n`, not with a
// distribution, whose results the standard leaves open.
using Generator = std::mt19937_64;

// The seed of this process's random tests: QUILLMERE_TEST_SEED when it is set (a decimal
// number), otherwise one drawn once per process. Printed, with testName, each time it is asked
// for, so a failing run can be replayed with QUILLMERE_TEST_SEED set to it.
std::uint64_t TestSeed(std::string_view testName);

// A generator seeded with TestSeed(testName).
Generator SeededGenerator(std::string_view testName);

}  // namespace TestSupport
