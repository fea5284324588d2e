// The DES engine: a plain reference form that moves bits through the standard's tables one at a
// time. It is exact and easy to check against the page; speed comes from the batch engines.

#include "DesTables.h"
#include "Unit_DESCrypt.h"

namespace Unit_DESCrypt {
namespace {

using Tables::S;

// Bit `position` (1 = most significant) of a value `width` bits wide.
constexpr std::uint64_t BitAt(std::uint64_t value, unsigned width, unsigned position) {
    return (value >> (width - position)) & 1U;
}

// Output bit i (1-based, most significant first) := input bit table[i - 1].
template <std::size_t N>
constexpr std::uint64_t Permute(std::uint64_t input, unsigned inputWidth,
                                const std::array<std::uint8_t, N>& table) {
    std::uint64_t output = 0;
    for (std::uint8_t source : table) output = (output << 1) | BitAt(input, inputWidth, source);
    return output;
}

constexpr std::uint32_t Rotate28(std::uint32_t half, unsigned by) {
    return ((half << by) | (half >> (28 - by))) & 0x0FFFFFFFU;
}

std::uint64_t LoadBigEndian(const std::uint8_t* bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | bytes[i];
    return value;
}

void StoreBigEndian(std::uint64_t value, std::uint8_t* bytes) {
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

// The round function f(R, K): expansion, key mixing, the eight S-boxes, then P.
std::uint32_t Feistel(std::uint32_t right, std::uint64_t roundKey) {
    const std::uint64_t mixed = Permute(right, 32, Tables::E) ^ roundKey;
    std::uint32_t boxes = 0;
    for (unsigned b = 0; b < 8; ++b) {
        const auto six = static_cast<unsigned>((mixed >> (42 - 6 * b)) & 0x3FU);
        const unsigned row = ((six >> 4) & 2U) | (six & 1U);
        const unsigned column = (six >> 1) & 0xFU;
        boxes = (boxes << 4) | S[b][row][column];
    }
    return static_cast<std::uint32_t>(Permute(boxes, 32, Tables::P));
}

// The held schedule: round keys of 48 bits, slot n - 1 used in round n.
thread_local std::array<std::uint64_t, 16> heldSchedule{};

}  // namespace

void ExpandKey(DesKey Key, bool ForEncryption) {
    const std::uint64_t cd = Permute(LoadBigEndian(Key.data()), 64, Tables::PC1);
    auto c = static_cast<std::uint32_t>(cd >> 28);
    auto d = static_cast<std::uint32_t>(cd & 0x0FFFFFFFU);
    for (unsigned round = 0; round < 16; ++round) {
        c = Rotate28(c, Tables::Shifts[round]);
        d = Rotate28(d, Tables::Shifts[round]);
        const std::uint64_t roundKey =
            Permute((std::uint64_t{c} << 28) | d, 56, Tables::PC2);
        heldSchedule[ForEncryption ? round : 15 - round] = roundKey;
    }
}

void CryptBlock(DesBlock Input, DesBlock& Output) {
    const std::uint64_t permuted = Permute(LoadBigEndian(Input.data()), 64, Tables::IP);
    auto left = static_cast<std::uint32_t>(permuted >> 32);
    auto right = static_cast<std::uint32_t>(permuted);
    for (std::uint64_t roundKey : heldSchedule) {
        const std::uint32_t next = left ^ Feistel(right, roundKey);
        left = right;
        right = next;
    }
    const std::uint64_t preOutput = (std::uint64_t{right} << 32) | left;
    StoreBigEndian(Permute(preOutput, 64, Tables::FP), Output.data());
}

void CryptBlocks(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    for (std::size_t offset = 0; offset + BlockSize <= input.size(); offset += BlockSize) {
        DesBlock block;
        for (std::size_t i = 0; i < BlockSize; ++i) block[i] = input[offset + i];
        CryptBlock(block, block);
        for (std::size_t i = 0; i < BlockSize; ++i) output[offset + i] = block[i];
    }
}

}  // namespace Unit_DESCrypt
