// Speed of EncryptTextToHex and DecryptHexToText (the exchange format on code-page bytes) in bulk
// and of one short message, for every engine form this CPU runs, beside OpenSSL's libcrypto doing
// the same work: DES-ECB over zero-filled blocks and upper-case hex out, and back. One thread;
// each figure is the best of several runs.

#include "TextCipher.h"
#include "Unit_DESCrypt.h"

#include <openssl/des.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Unit_DESCrypt;

namespace {

constexpr std::size_t BulkBytes = 64 << 20;
constexpr int OpenSslBulkRuns = 5;  // a run takes about a second
constexpr int BulkRuns = 15;        // ours take tens of milliseconds: more runs find a quiet one
constexpr std::size_t MessageBytes = 100;
constexpr int MessageRuns = 15;  // for OpenSSL and ours alike
constexpr int MessagesPerRun = 10000;
constexpr const char* Password = "a shared password";

// Seconds of this thread's CPU time that one call of `work` takes. CPU time rather than wall time,
// so that time the scheduler gives to other programs on a shared machine is not counted.
template <class Work>
double Seconds(Work&& work) {
    auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

// The best time seen so far of one contestant.
struct Best {
    double seconds = 1e30;
    void Add(double candidate) { seconds = std::min(seconds, candidate); }
};

DES_key_schedule OpenSslSchedule(const DesKey& key) {
    DES_cblock keyBlock;
    std::memcpy(keyBlock, key.data(), 8);
    DES_key_schedule schedule;
    DES_set_key(&keyBlock, &schedule);
    return schedule;
}

// OpenSSL's side of EncryptTextToHex: key schedule, ECB over the zero-filled text, a plain hex
// loop.
std::string OpenSslEncryptToHex(std::string_view text, const DesKey& key) {
    DES_key_schedule schedule = OpenSslSchedule(key);
    static constexpr char digits[] = "0123456789ABCDEF";
    const std::size_t blocks = std::max<std::size_t>(1, (text.size() + 7) / 8);
    std::string hex(16 * blocks, '\0');
    for (std::size_t b = 0; b < blocks; ++b) {
        DES_cblock in{}, out;
        std::memcpy(in, text.data() + 8 * b, std::min<std::size_t>(8, text.size() - 8 * b));
        DES_ecb_encrypt(&in, &out, &schedule, DES_ENCRYPT);
        for (std::size_t i = 0; i < 8; ++i) {
            hex[16 * b + 2 * i] = digits[out[i] >> 4];
            hex[16 * b + 2 * i + 1] = digits[out[i] & 0xF];
        }
    }
    return hex;
}

// Digit values for a plain table-driven hex parse; -1 for a character that is no digit.
const std::array<int, 256> DigitValues = [] {
    std::array<int, 256> values;
    values.fill(-1);
    for (std::size_t d = 0; d < 10; ++d) values['0' + d] = static_cast<int>(d);
    for (std::size_t d = 0; d < 6; ++d)
        values['A' + d] = values['a' + d] = static_cast<int>(10 + d);
    return values;
}();

// OpenSSL's side of DecryptHexToText for whole blocks: a plain hex parse, then ECB decryption.
std::string OpenSslDecryptHex(std::string_view hex, const DesKey& key) {
    DES_key_schedule schedule = OpenSslSchedule(key);
    std::string text(hex.size() / 2, '\0');
    for (std::size_t b = 0; b < text.size() / 8; ++b) {
        DES_cblock in, out;
        for (std::size_t i = 0; i < 8; ++i) {
            const int high = DigitValues[static_cast<unsigned char>(hex[16 * b + 2 * i])];
            const int low = DigitValues[static_cast<unsigned char>(hex[16 * b + 2 * i + 1])];
            if ((high | low) < 0) return {};
            in[i] = static_cast<unsigned char>(high << 4 | low);
        }
        DES_ecb_encrypt(&in, &out, &schedule, DES_DECRYPT);
        std::memcpy(text.data() + 8 * b, out, 8);
    }
    return text;
}

double MegabytesPerSecond(double seconds) {
    return static_cast<double>(BulkBytes) / seconds / 1e6;
}

}  // namespace

int main() {
    // Keep freed blocks mapped, so that every run reuses the same pages rather than timing the
    // kernel handing out fresh zeroed ones; both sides allocate their results alike.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    std::mt19937_64 generator(2011);
    std::string text(BulkBytes, '\0');
    for (auto& c : text) c = static_cast<char>(1 + generator() % 255);  // no zero byte
    const DesKey key = FoldPassword(Password);
    const std::string messageText = text.substr(0, MessageBytes);

    const std::string referenceHex = OpenSslEncryptToHex(text, key);
    std::vector<EngineForm> forms;
    bool allAgree = true;
    for (EngineForm form : AllEngineForms) {
        if (!SelectEngineForm(form)) continue;
        forms.push_back(form);
        allAgree = allAgree && EncryptTextToHex(text, Password) == referenceHex &&
                   DecryptHexToText(referenceHex, Password) == text;
    }

    // The contestants take turns, so that a machine busy with other work slows all of them
    // alike; each keeps its best time.
    Best openSslEncrypt, openSslDecrypt, openSslMessage;
    std::vector<Best> encrypt(forms.size()), decrypt(forms.size()), message(forms.size());
    auto messages = [&](auto&& encryptOne) {
        return Seconds([&] {
                   for (int i = 0; i < MessagesPerRun; ++i) encryptOne();
               }) /
               MessagesPerRun;
    };
    for (int round = 0; round < OpenSslBulkRuns; ++round) {
        openSslEncrypt.Add(Seconds([&] { (void)OpenSslEncryptToHex(text, key); }));
        openSslDecrypt.Add(Seconds([&] { (void)OpenSslDecryptHex(referenceHex, key); }));
        for (std::size_t f = 0; f < forms.size(); ++f) {
            SelectEngineForm(forms[f]);
            for (int run = 0; run < BulkRuns / OpenSslBulkRuns; ++run) {
                encrypt[f].Add(Seconds([&] { (void)EncryptTextToHex(text, Password); }));
                decrypt[f].Add(Seconds([&] { (void)DecryptHexToText(referenceHex, Password); }));
            }
        }
        for (int run = 0; run < MessageRuns / OpenSslBulkRuns; ++run) {
            openSslMessage.Add(messages([&] { (void)OpenSslEncryptToHex(messageText, key); }));
            for (std::size_t f = 0; f < forms.size(); ++f) {
                SelectEngineForm(forms[f]);
                message[f].Add(messages([&] { (void)EncryptTextToHex(messageText, Password); }));
            }
        }
    }

    std::printf(
        "DES-ECB with upper-case hex, %zu MiB of text, one thread; best of %d runs (OpenSSL %d)\n",
        BulkBytes >> 20, BulkRuns, OpenSslBulkRuns);
    std::printf(
        "MB/s counts plain-text bytes (10^6 a second of this thread's CPU time);\n"
        "ratio = ours / OpenSSL libcrypto. Hex form for every engine form: %s.\n\n",
        std::string(HexFormName(ActiveHexForm())).c_str());
    std::printf("%-11s | %9s %9s %7s | %9s %9s %7s | %9s %9s %7s\n", "", "encrypt", "OpenSSL",
                "ratio", "decrypt", "OpenSSL", "ratio", "100 B ns", "OpenSSL", "cost");
    std::printf("%-11s | %9s %9s %7s | %9s %9s %7s | %9s %9s %7s\n", "form", "MB/s", "MB/s", "",
                "MB/s", "MB/s", "", "", "ns", "ratio");
    for (std::size_t f = 0; f < forms.size(); ++f) {
        std::printf(
            "%-11s | %9.0f %9.1f %7.1f | %9.0f %9.1f %7.1f | %9.0f %9.0f %7.2f\n",
            std::string(EngineFormName(forms[f])).c_str(), MegabytesPerSecond(encrypt[f].seconds),
            MegabytesPerSecond(openSslEncrypt.seconds), openSslEncrypt.seconds / encrypt[f].seconds,
            MegabytesPerSecond(decrypt[f].seconds), MegabytesPerSecond(openSslDecrypt.seconds),
            openSslDecrypt.seconds / decrypt[f].seconds, message[f].seconds * 1e9,
            openSslMessage.seconds * 1e9, message[f].seconds / openSslMessage.seconds);
    }
    for (EngineForm form : AllEngineForms)
        if (!EngineFormSupported(form))
            std::printf("%-11s | not supported by this CPU\n",
                        std::string(EngineFormName(form)).c_str());
    if (!allAgree) std::printf("\nRESULTS DIFFER FROM OPENSSL'S\n");
    std::printf(
        "\n100 B: EncryptTextToHex of a 100-byte message, key schedule included, against\n"
        "OpenSSL's DES_set_key, ECB and hex; cost ratio = our time / OpenSSL's.\n");
    return allAgree ? 0 : 1;
}
