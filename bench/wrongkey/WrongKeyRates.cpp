// How often quillmere-cli's decrypt fails to notice a wrong key: a random message of 8, 16 and 64
// bytes of printable ASCII is enciphered under a random key and deciphered under another random
// key, through the same checks decrypt makes (digits in whole blocks, nothing after the end of the
// text, and in text mode code-page text without control bytes other than tab, CR and LF). The
// rate does not depend on what the message says, only on its length: under a wrong key every
// block deciphers to bytes that look random.
//
// Usage: bench_wrong_key_rates [TRIALS] [SEED]   (defaults: 1000000 trials, a random seed)

#include "ExchangeFormat.h"
#include "TextCipher.h"
#include "Unit_DESCrypt.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

std::string RandomPrintable(std::mt19937_64& generator, std::size_t length) {
    std::string text(length, ' ');
    for (auto& c : text) c = static_cast<char>(' ' + generator() % 95);
    return text;
}

// Whether decrypt, with or without --raw, accepts the cipher text under the key.
bool Accepted(const std::string& hex, const std::string& key, bool asText) {
    const auto encoding =
        asText ? ExchangeFormat::Encoding::Text : ExchangeFormat::Encoding::CodePage;
    return ExchangeFormat::DecryptMessage(hex, Unit_DESCrypt::FoldPassword(key), encoding)
               .verdict == ExchangeFormat::Verdict::Whole;
}

}  // namespace

int main(int argc, char** argv) {
    const long trials = argc > 1 ? std::atol(argv[1]) : 1000000;
    const auto seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : std::random_device{}();
    std::printf("%ld trials a length, seed %llu\n", trials, static_cast<unsigned long long>(seed));
    std::printf("%8s  %28s  %28s\n", "length", "unnoticed, text mode", "unnoticed, --raw");
    std::mt19937_64 generator(seed);
    for (const std::size_t length : {std::size_t{8}, std::size_t{16}, std::size_t{64}}) {
        long unnoticedText = 0;
        long unnoticedRaw = 0;
        for (long trial = 0; trial < trials; ++trial) {
            const std::string message = RandomPrintable(generator, length);
            const std::string key = RandomPrintable(generator, 8);
            std::string wrongKey = RandomPrintable(generator, 8);
            while (Unit_DESCrypt::FoldPassword(wrongKey) == Unit_DESCrypt::FoldPassword(key)) {
                wrongKey = RandomPrintable(generator, 8);
            }
            const std::string hex = Unit_DESCrypt::EncryptTextToHex(message, key);
            unnoticedText += Accepted(hex, wrongKey, true) ? 1 : 0;
            unnoticedRaw += Accepted(hex, wrongKey, false) ? 1 : 0;
        }
        std::printf("%8zu  %10ld (%13.5f %%)  %10ld (%13.5f %%)\n", length, unnoticedText,
                    100.0 * static_cast<double>(unnoticedText) / static_cast<double>(trials),
                    unnoticedRaw,
                    100.0 * static_cast<double>(unnoticedRaw) / static_cast<double>(trials));
    }
    return 0;
}
