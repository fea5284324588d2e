#pragma once
// The bitsliced DES engine, shared by every form (portable 64-bit words, AVX2, AVX-512).
//
// The model. A batch holds as many blocks as a machine word `V` has bits (64, 256 or 512). The
// batch is turned sideways: "slice" c is one word whose bit k is bit c of block k's 64 bits, so
// 64 words hold the whole batch and every block sits in its own bit position. A Boolean gate on
// two slices then acts on all blocks of the batch at once, and DES becomes a fixed sequence of
// gates with no table lookup and no branch: its timing and memory accesses are the same for every
// key and every text (the constant-time property the engine relies on).
//
// In this view every permutation of DES is free. IP, IP⁻¹, E and P only say which slice plays
// which role, so they are compile-time index tables (LeftSlice, RightSlice, BoxInputs, BoxOutputs)
// and never move data. The eight S-boxes become Boolean circuits (SBoxGateCircuits.h and
// SBoxTernaryCircuits.h, derived from the standard's tables by SBoxCircuitGenerator). A round key
// bit enters as a mask word of all ones or all zeros, so XOR-ing it into a slice needs no branch.
//
// Getting blocks in and out of slices is a transpose of a 64 × 64 bit matrix in each 64-bit lane
// of V: row r of the matrix is the word loaded from bytes 8·lanes·r onwards, one block per lane.
// The transpose is the usual six rounds of masked swaps (32, 16, 8, 4, 2, 1 bits apart), and is
// its own inverse, so the same steps bring the slices back into blocks.
//
// A block's 8 bytes are read as a little-endian 64-bit word, so DES bit n (bit 1 being the
// value-128 bit of byte 0) lies at word bit SlicePosition(n); the tables below fold that in.
//
// `Ops` supplies the vector type and the few operations that differ per instruction set:
//   V                         the word type; &, |, ^, ~ act on it bit by bit;
//   Lanes                     64-bit lanes in V (a batch is 64·Lanes blocks);
//   Load(p), Store(p, v)      sizeof(V) bytes, unaligned;
//   Broadcast(mask)           V with every 64-bit lane equal to mask;
//   ShiftLeft<n>, ShiftRight<n>   logical shift within each 64-bit lane;
//   SwapBits<n>(a, b, mask)   exchanges the bits of a at mask << n with the bits of b at mask;
//   SBox<box>(x1..x6, y1..y4) y1..y4 ^= the four outputs of S-box `box` (1..8).

#include "DesTables.h"
#include "EngineForms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Unit_DESCrypt::Bitsliced {

// The word bit that holds DES bit n (1..64) of a block read as a little-endian 64-bit word.
constexpr int SlicePosition(int n) { return 8 * ((n - 1) / 8) + 7 - (n - 1) % 8; }

// LeftSlice[i] is the slice holding bit i + 1 of the left half L0, i.e. block bit IP[i];
// RightSlice[i] the slice of bit i + 1 of R0, block bit IP[32 + i]. The halves trade roles
// every round, so these name slots, not fixed halves.
inline constexpr std::array<int, 32> LeftSlice = [] {
    std::array<int, 32> slices{};
    for (int i = 0; i < 32; ++i) slices[static_cast<std::size_t>(i)] = SlicePosition(Tables::IP[static_cast<std::size_t>(i)]);
    return slices;
}();
inline constexpr std::array<int, 32> RightSlice = [] {
    std::array<int, 32> slices{};
    for (int i = 0; i < 32; ++i)
        slices[static_cast<std::size_t>(i)] = SlicePosition(Tables::IP[static_cast<std::size_t>(32 + i)]);
    return slices;
}();

// BoxInputs[6b + i] is the bit (0-based) of the half that E feeds to input i + 1 of S-box b + 1.
inline constexpr std::array<int, 48> BoxInputs = [] {
    std::array<int, 48> bits{};
    for (std::size_t j = 0; j < 48; ++j) bits[j] = Tables::E[j] - 1;
    return bits;
}();

// BoxOutputs[4b + q] is the bit (0-based) of f's output, after P, that output q of S-box b + 1
// (q = 0 the value-8 bit) becomes: the d with P[d] = 4b + q + 1.
inline constexpr std::array<int, 32> BoxOutputs = [] {
    std::array<int, 32> bits{};
    for (int d = 0; d < 32; ++d) bits[static_cast<std::size_t>(Tables::P[static_cast<std::size_t>(d)] - 1)] = d;
    return bits;
}();

// One stage of the transpose: rows k and k + Distance swap their bit blocks, for every k with
// the Distance bit clear (32 pairs), unrolled at compile time.
template <class Ops, int Distance, std::size_t... Pairs>
inline void TransposeStage(typename Ops::V* rows, std::uint64_t mask, std::index_sequence<Pairs...>) {
    constexpr auto row = [](std::size_t pair) { return pair / Distance * 2 * Distance + pair % Distance; };
    (Ops::template SwapBits<Distance>(rows[row(Pairs)], rows[row(Pairs) + Distance], mask), ...);
}

// The 64 × 64 transpose within every 64-bit lane of the 64 words `rows` (see the model above).
template <class Ops>
inline void Transpose(typename Ops::V* rows) {
    constexpr auto pairs = std::make_index_sequence<32>{};
    TransposeStage<Ops, 32>(rows, 0x00000000FFFFFFFFULL, pairs);
    TransposeStage<Ops, 16>(rows, 0x0000FFFF0000FFFFULL, pairs);
    TransposeStage<Ops, 8>(rows, 0x00FF00FF00FF00FFULL, pairs);
    TransposeStage<Ops, 4>(rows, 0x0F0F0F0F0F0F0F0FULL, pairs);
    TransposeStage<Ops, 2>(rows, 0x3333333333333333ULL, pairs);
    TransposeStage<Ops, 1>(rows, 0x5555555555555555ULL, pairs);
}

// One box of one round: target ^= P(S_box(E(source) ^ key)) restricted to this box's bits.
template <class Ops, int Box>
inline void ApplyBox(typename Ops::V* slices, const std::array<int, 32>& source,
                     const std::array<int, 32>& target, const std::uint64_t* roundKey) {
    using V = typename Ops::V;
    constexpr std::size_t first = 6 * (Box - 1);
    auto input = [&](std::size_t i) -> V {
        return slices[source[static_cast<std::size_t>(BoxInputs[first + i])]] ^ Ops::Broadcast(roundKey[first + i]);
    };
    auto output = [&](std::size_t q) -> V& {
        return slices[target[static_cast<std::size_t>(BoxOutputs[4 * (Box - 1) + q])]];
    };
    Ops::template SBox<Box>(input(0), input(1), input(2), input(3), input(4), input(5), output(0),
                            output(1), output(2), output(3));
}

// Half of the Feistel step: target ^= f(source, roundKey), for all eight boxes.
template <class Ops, std::size_t... Boxes>
inline void Feistel(typename Ops::V* slices, const std::array<int, 32>& source,
                    const std::array<int, 32>& target, const std::uint64_t* roundKey,
                    std::index_sequence<Boxes...>) {
    (ApplyBox<Ops, static_cast<int>(Boxes) + 1>(slices, source, target, roundKey), ...);
}

// Transforms `blocks` blocks (1 to 64·Lanes) from input to output under the schedule; input and
// output may be the same storage.
template <class Ops>
void CryptBatch(const Forms::RoundKeyMasks& schedule, const std::uint8_t* input,
                std::uint8_t* output, std::size_t blocks) {
    using V = typename Ops::V;
    constexpr std::size_t batchBytes = 64 * sizeof(V);
    alignas(64) std::uint8_t padded[batchBytes];
    const bool partial = blocks * 8 < batchBytes;
    if (partial) {
        std::memset(padded, 0, batchBytes);
        std::memcpy(padded, input, blocks * 8);
        input = padded;
    }

    alignas(64) V slices[64];
    for (std::size_t r = 0; r < 64; ++r) slices[r] = Ops::Load(input + r * sizeof(V));
    Transpose<Ops>(slices);

    constexpr auto boxes = std::make_index_sequence<8>{};
    for (std::size_t round = 0; round < 16; round += 2) {
        Feistel<Ops>(slices, RightSlice, LeftSlice, schedule[round].data(), boxes);
        Feistel<Ops>(slices, LeftSlice, RightSlice, schedule[round + 1].data(), boxes);
    }
    // The pre-output block is R16 L16: the halves change places, then IP⁻¹ undoes IP by itself,
    // because each slice goes back to the block bit it came from.
    for (std::size_t i = 0; i < 32; ++i) std::swap(slices[LeftSlice[i]], slices[RightSlice[i]]);

    Transpose<Ops>(slices);
    std::uint8_t* destination = partial ? padded : output;
    for (std::size_t r = 0; r < 64; ++r) Ops::Store(destination + r * sizeof(V), slices[r]);
    if (partial) std::memcpy(output, padded, blocks * 8);
}

}  // namespace Unit_DESCrypt::Bitsliced
