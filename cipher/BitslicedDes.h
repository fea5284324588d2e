#pragma once
// The bitsliced DES engine, shared by every form (portable 64-bit words, AVX2, AVX-512, and
// WebAssembly's 128-bit SIMD in the page's core).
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
// SBoxTernaryCircuits.h, derived from the standard's tables by tools/sbox-circuits). A round
// key bit enters as a mask word of all ones or all zeros, so XOR-ing it into a slice needs no
// branch.
//
// Getting blocks in and out of slices is a transpose of a 64 × 64 bit matrix in each 64-bit lane
// of V: row r of the matrix is the word loaded from bytes 8·lanes·r onwards, one block per lane.
// Two ways are built (MaskedSwapTurn and InterleaveTurn below): the usual six stages of masked
// swaps (rows 32, 16, 8, 4, 2, 1 apart), which every form can do and which are their own inverse,
// and, where the CPU has GFNI, byte interleaves with one bit-matrix step, about half the work.
// Each way puts DES bit n in a slice of its own (SlicePosition).
//
// Cost per batch: 16 rounds of 48 key XORs and eight S-box circuits (two-input gates in the
// portable and AVX2 forms, three-input gates with AVX-512's vpternlog; the committed headers
// give each box's count), 32 XORs into the other half, and the turns into slices and back.
//
// `Ops` supplies the vector type and the few operations that differ per instruction set:
//   V                         the word type, a batch being 8·sizeof(V) blocks; &, |, ^, ~ act on
//                             it bit by bit;
//   Load(p), Store(p, v)      sizeof(V) bytes, unaligned;
//   Broadcast(mask)           V with every 64-bit lane equal to mask;
//   SBox<box>(x1..x6, y1..y4) y1..y4 ^= the four outputs of S-box `box` (1..8);
//   SlicesInMemoryBetweenBoxes  whether each box reads its inputs from and writes its outputs to
//                             the slice array in memory (it pays where registers are few);
//   InterleavesBytes          which way the batch is turned into slices; with false:
//     SwapBits<n>(a, b, mask) within each 64-bit lane, exchanges the bits of a at mask << n with
//                             the bits of b at mask;
//   with true:
//     Interleave<f>(a, b)     within each 128-bit lane, a takes the low halves' fields of f bytes
//                             (1 or 4) of a and b in turn, b the high halves' (vpunpckl/h);
//     FlipBitMatrix(v)        within each 64-bit lane, the bit of byte i at value 2^k moves to byte
//                             7 - k at value 2^(7 - i) (one GFNI affine step).

#include "DesTables.h"
#include "EngineForms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// The AVX2 and AVX-512 files include this header under their own instruction-set pragma, so
// everything here is a template over Ops, a compile-time function or constant data: nothing that
// the linker could merge with a copy compiled for another instruction set.

namespace Unit_DESCrypt::Bitsliced {

// The slice that holds DES bit n (1..64) of a block read as a little-endian 64-bit word, the
// value-128 bit of each byte coming first. The masked swaps leave it at its word bit; the byte
// interleaves at that place's six bits in reverse order (see InterleaveTurn).
template <bool InterleavesBytes>
constexpr int SlicePosition(int n) {
    if constexpr (InterleavesBytes) {
        int reversed = 0;
        for (int bit = 0; bit < 6; ++bit) reversed |= (((n - 1) >> bit) & 1) << (5 - bit);
        return reversed;
    } else {
        return 8 * ((n - 1) / 8) + 7 - (n - 1) % 8;
    }
}

// The slices of the 32 bits of a half: entry i is the slice of block bit IP[firstEntry + i].
template <bool InterleavesBytes>
constexpr std::array<int, 32> SlicesOfHalf(std::size_t firstEntry) {
    std::array<int, 32> slices{};
    for (std::size_t i = 0; i < 32; ++i)
        slices[i] = SlicePosition<InterleavesBytes>(Tables::IP[firstEntry + i]);
    return slices;
}

// LeftSlice[i] is the slice holding bit i + 1 of the left half L0, i.e. block bit IP[i];
// RightSlice[i] the slice of bit i + 1 of R0, block bit IP[32 + i]. The halves trade roles
// every round, so these name slots, not fixed halves.
template <bool InterleavesBytes>
inline constexpr std::array<int, 32> LeftSlice = SlicesOfHalf<InterleavesBytes>(0);
template <bool InterleavesBytes>
inline constexpr std::array<int, 32> RightSlice = SlicesOfHalf<InterleavesBytes>(32);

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
    for (std::size_t d = 0; d < 32; ++d) bits[Tables::P[d] - 1U] = static_cast<int>(d);
    return bits;
}();

// The mask of the bits that the transpose stage `distance` rows apart moves: the low `distance`
// bits of every 2·distance.
constexpr std::uint64_t TransposeMask(int distance) {
    return distance == 32   ? 0x00000000FFFFFFFFULL
           : distance == 16 ? 0x0000FFFF0000FFFFULL
           : distance == 8  ? 0x00FF00FF00FF00FFULL
           : distance == 4  ? 0x0F0F0F0F0F0F0F0FULL
           : distance == 2  ? 0x3333333333333333ULL
                            : 0x5555555555555555ULL;
}

// One stage on eight rows held in registers, the rows `Step` apart in the matrix: rows i and
// i + Local (local numbering) swap their bit blocks, for the four i with the Local bit clear.
template <class Ops, int Step, int Local, std::size_t... Pairs>
inline void TransposeStage(typename Ops::V* rows, std::index_sequence<Pairs...>) {
    constexpr auto row = [](std::size_t pair) { return pair / Local * 2 * Local + pair % Local; };
    (Ops::template SwapBits<Local * Step>(rows[row(Pairs)], rows[row(Pairs) + Local],
                                          TransposeMask(Local * Step)),
     ...);
}

// Three of the six stages of the transpose, on eight rows `Step` apart: the stages 4, 2 and 1
// rows apart when Step is 1, those 32, 16 and 8 apart when Step is 8. The stages commute, so a
// transpose is one pass over the 64 rows in eight groups of consecutive rows and one in eight
// groups of rows 8 apart, in either order, each group loaded into registers once.
template <class Ops, int Step>
inline void TransposeEight(typename Ops::V* rows) {
    constexpr auto pairs = std::make_index_sequence<4>{};
    TransposeStage<Ops, Step, 4>(rows, pairs);
    TransposeStage<Ops, Step, 2>(rows, pairs);
    TransposeStage<Ops, Step, 1>(rows, pairs);
}

// Byte interleaves of eight rows held in registers: Interleave<FieldBytes> on the pairs of rows
// whose local numbers differ in bit `Bit`, the one with the bit clear taking the low halves.
template <class Ops, int FieldBytes, int Bit>
inline void InterleavePairs(typename Ops::V* rows) {
    constexpr std::size_t apart = std::size_t{1} << Bit;
    for (std::size_t i = 0; i < 8; ++i)
        if ((i & apart) == 0) Ops::template Interleave<FieldBytes>(rows[i], rows[i + apart]);
}

// A turn is one pass over the 64 rows in eight groups of consecutive rows and one in eight groups
// of rows 8 apart, each group loaded into registers once; these are the steps of each pass, into
// slices and out of them. The masked swaps do three of their six stages in each pass, which is
// its own inverse.
template <class Ops>
struct MaskedSwapTurn {
    using V = typename Ops::V;
    static void GroupIn(V* rows) { TransposeEight<Ops, 1>(rows); }
    static void ColumnIn(V* rows) { TransposeEight<Ops, 8>(rows); }
    static void ColumnOut(V* rows) { TransposeEight<Ops, 8>(rows); }
    static void GroupOut(V* rows) { TransposeEight<Ops, 1>(rows); }
};

// The turn by byte interleaves, followed bit by bit. Give each bit of a batch an address: six bits
// for its row (the register) and the rest for its place in the row, of which three pick the bit
// in its byte, three the byte in its 64-bit lane, one the lane in its 128-bit part and the rest
// that part. Loaded, the row and lane bits name the block and the byte and bit bits the DES bit;
// the turn must leave the DES bit in the row bits and the block in the place bits, in any order.
//   Interleave<1> on row bit x moves that bit to the lowest byte bit, each byte bit up by one (the
// top one becoming the lane bit) and the lane bit to row bit x. Four of them, on row bits 0, 0,
// 1, 2, leave the three byte bits, in reverse order, in row bits 0 to 2 and only block bits in
// the place (the second step puts the lane bit that the first took back). FlipBitMatrix swaps
// the byte bits with the bit-in-byte bits (both inverted), and the same four steps on row bits 3
// to 5 move those into the rows. So slice s holds DES bit n where s is n - 1 with its six bits
// reversed (SlicePosition). On the way out, Interleave<1> on bits 0 and 1, Interleave<4> on
// bit 1 and Interleave<1> on bit 2 undo the four steps (Deinterleave; a search over such steps
// found it), and FlipBitMatrix undoes itself.
template <class Ops>
struct InterleaveTurn {
    using V = typename Ops::V;
    static void GroupIn(V* rows) {
        Interleave(rows);
        FlipBitMatrices(rows);
    }
    static void ColumnIn(V* rows) { Interleave(rows); }
    static void ColumnOut(V* rows) { Deinterleave(rows); }
    static void GroupOut(V* rows) {
        FlipBitMatrices(rows);
        Deinterleave(rows);
    }

private:
    static void Interleave(V* rows) {
        InterleavePairs<Ops, 1, 0>(rows);
        InterleavePairs<Ops, 1, 0>(rows);
        InterleavePairs<Ops, 1, 1>(rows);
        InterleavePairs<Ops, 1, 2>(rows);
    }
    static void Deinterleave(V* rows) {
        InterleavePairs<Ops, 1, 0>(rows);
        InterleavePairs<Ops, 1, 1>(rows);
        InterleavePairs<Ops, 4, 1>(rows);
        InterleavePairs<Ops, 1, 2>(rows);
    }
    static void FlipBitMatrices(V* rows) {
        for (std::size_t i = 0; i < 8; ++i) rows[i] = Ops::FlipBitMatrix(rows[i]);
    }
};

template <class Ops>
using Turn = std::conditional_t<Ops::InterleavesBytes, InterleaveTurn<Ops>, MaskedSwapTurn<Ops>>;

// Applies `step` to the eight groups of slices 8 apart, in place.
template <class Ops, class Step>
inline void ForEachColumn(typename Ops::V* slices, Step step) {
    for (std::size_t column = 0; column < 8; ++column) {
        typename Ops::V rows[8];
        for (std::size_t i = 0; i < 8; ++i) rows[i] = slices[column + 8 * i];
        step(rows);
        for (std::size_t i = 0; i < 8; ++i) slices[column + 8 * i] = rows[i];
    }
}

// One box of one round: target ^= P(S_box(E(source) ^ key)) restricted to this box's bits.
template <class Ops, int Box>
inline void ApplyBox(typename Ops::V* slices, const std::array<int, 32>& source,
                     const std::array<int, 32>& target, const std::uint64_t* roundKey) {
    using V = typename Ops::V;
    constexpr std::size_t first = 6 * (Box - 1);
    auto input = [&](std::size_t i) -> V {
        return slices[source[static_cast<std::size_t>(BoxInputs[first + i])]] ^
               Ops::Broadcast(roundKey[first + i]);
    };
    auto output = [&](std::size_t q) -> V& {
        return slices[target[static_cast<std::size_t>(BoxOutputs[4 * (Box - 1) + q])]];
    };
    Ops::template SBox<Box>(input(0), input(1), input(2), input(3), input(4), input(5), output(0),
                            output(1), output(2), output(3));
    if constexpr (Ops::SlicesInMemoryBetweenBoxes) {
        // An empty statement that the compiler must assume reads and writes every slice: each box
        // then loads its inputs and stores its outputs, instead of the compiler spilling a choice
        // of its own across the whole round.
        __asm__ volatile("" ::"r"(slices) : "memory");
    }
}

// Half of the Feistel step: target ^= f(source, roundKey), for all eight boxes.
template <class Ops, std::size_t... Boxes>
inline void Feistel(typename Ops::V* slices, const std::array<int, 32>& source,
                    const std::array<int, 32>& target, const std::uint64_t* roundKey,
                    std::index_sequence<Boxes...>) {
    (ApplyBox<Ops, static_cast<int>(Boxes) + 1>(slices, source, target, roundKey), ...);
}

// Transforms `blocks` blocks (1 to 8·sizeof(V)) from input to output under the schedule; input and
// output may be the same storage.
template <class Ops>
void CryptBatch(const Forms::RoundKeyMasks& schedule, const std::uint8_t* input,
                std::uint8_t* output, std::size_t blocks) {
    using V = typename Ops::V;
    constexpr std::size_t batchBytes = 64 * sizeof(V);
    // The groups of eight rows that hold a block. A short batch leaves out the others: they are
    // all zeros going in, and not wanted coming out. The count of blocks is public, so the
    // branches on it tell nothing about a key or a text.
    constexpr std::size_t groupBytes = 8 * sizeof(V);
    const std::size_t groups = (blocks * 8 + groupBytes - 1) / groupBytes;
    alignas(64) std::uint8_t padded[batchBytes];
    const bool partial = blocks * 8 < batchBytes;
    if (partial) {
        std::memset(padded, 0, groups * groupBytes);
        std::memcpy(padded, input, blocks * 8);
        input = padded;
    }

    // Into slices: row r of the matrix is the word at input + r·sizeof(V).
    alignas(64) V slices[64];
    for (std::size_t group = 0; group < 8; ++group) {
        V rows[8] = {};
        if (group < groups) {
            for (std::size_t i = 0; i < 8; ++i)
                rows[i] = Ops::Load(input + (8 * group + i) * sizeof(V));
            Turn<Ops>::GroupIn(rows);
        }
        for (std::size_t i = 0; i < 8; ++i) slices[8 * group + i] = rows[i];
    }
    ForEachColumn<Ops>(slices, Turn<Ops>::ColumnIn);
    constexpr auto& left = LeftSlice<Ops::InterleavesBytes>;
    constexpr auto& right = RightSlice<Ops::InterleavesBytes>;

    constexpr auto boxes = std::make_index_sequence<8>{};
    for (std::size_t round = 0; round < 16; round += 2) {
        // A full batch is likely followed by another: its input is fetched a few lines per step,
        // so that the next transpose finds it in cache. A prefetch never faults, so the address
        // may lie past the input's end.
        if (!partial) {
            constexpr std::size_t linesPerStep = batchBytes / 64 / 8;
            for (std::size_t line = 0; line < linesPerStep; ++line)
                __builtin_prefetch(reinterpret_cast<const void*>(
                    reinterpret_cast<std::uintptr_t>(input) + batchBytes +
                    64 * (round / 2 * linesPerStep + line)));
        }
        Feistel<Ops>(slices, right, left, schedule[round].data(), boxes);
        Feistel<Ops>(slices, left, right, schedule[round + 1].data(), boxes);
    }
    // The pre-output block is R16 L16: the halves change places, then IP⁻¹ undoes IP by itself,
    // because each slice goes back to the block bit it came from.
    for (std::size_t i = 0; i < 32; ++i) std::swap(slices[left[i]], slices[right[i]]);

    // Back into blocks, the same passes the other way round.
    std::uint8_t* destination = partial ? padded : output;
    ForEachColumn<Ops>(slices, Turn<Ops>::ColumnOut);
    for (std::size_t group = 0; group < groups; ++group) {
        V rows[8];
        for (std::size_t i = 0; i < 8; ++i) rows[i] = slices[8 * group + i];
        Turn<Ops>::GroupOut(rows);
        for (std::size_t i = 0; i < 8; ++i)
            Ops::Store(destination + (8 * group + i) * sizeof(V), rows[i]);
    }
    if (partial) std::memcpy(output, padded, blocks * 8);
}

}  // namespace Unit_DESCrypt::Bitsliced
