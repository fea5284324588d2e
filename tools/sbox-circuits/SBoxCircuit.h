#pragma once
// The circuits the S-box generator (SBoxCircuitGenerator.cpp) searches for, and what it does to
// a finished one: its truth tables, evaluation and the resynthesis pass. Plain C++, used only by
// the generator and its tests.
//
// Every function of a box's six inputs is held as a 64-bit truth table: bit v is the function's
// value for the input v = 32·x1 + 16·x2 + 8·x3 + 4·x4 + 2·x5 + x6.

#include <array>
#include <cstdint>
#include <vector>

namespace Unit_DESCrypt::CircuitSearch {

using TruthTable = std::uint64_t;

enum class GateSet { Gates, Ternary };

enum class Op { Input, And, Or, Xor, AndNot, Not, Ternary };

// One node of a circuit: an input or a gate over earlier nodes. `function` is a ternary gate's
// truth table over (a, b, c).
struct Node {
    TruthTable table = 0;
    Op op = Op::Input;
    int a = 0, b = 0, c = 0;
    std::uint8_t function = 0;
};

constexpr int Zero = -1;  // The constant functions are operands, never nodes.
constexpr int One = -2;
constexpr TruthTable All = ~TruthTable{0};

// The truth table of input x(i + 1), i from 0 to 5.
constexpr TruthTable InputTable(int i) {
    TruthTable table = 0;
    for (unsigned v = 0; v < 64; ++v)
        if ((v >> (5 - i)) & 1U) table |= TruthTable{1} << v;
    return table;
}

// The table of the ternary function `function` applied to the tables a, b, c.
inline TruthTable ApplyTernary(std::uint8_t function, TruthTable a, TruthTable b, TruthTable c) {
    TruthTable result = 0;
    for (unsigned index = 0; index < 8; ++index) {
        if (!((unsigned{function} >> index) & 1U)) continue;
        result |= ((index & 4U) ? a : ~a) & ((index & 2U) ? b : ~b) & ((index & 1U) ? c : ~c);
    }
    return result;
}

// The function of the given regions, or -1 when f is not constant on one of them: region k (the
// inputs where the operands take the bit pattern k) must be all ones or all zeros of f.
inline int FunctionOnRegions(TruthTable f, const TruthTable* regions, int count) {
    int function = 0;
    for (int k = 0; k < count; ++k) {
        if ((f & regions[k]) == 0) continue;
        if ((~f & regions[k]) != 0) return -1;
        function |= 1 << k;
    }
    return function;
}

// A circuit of one box: its nodes, inputs x1..x6 first and each gate after its operands, and the
// node (or constant) of each of its four outputs.
struct Circuit {
    std::vector<Node> nodes;
    std::array<int, 4> outputs{};
    int gates = 0;
};

// The table of every node of the circuit, computed gate by gate from the inputs; shorter than
// the circuit when a gate reads a node that does not come before it.
std::vector<TruthTable> Evaluate(const Circuit& circuit);

// Removes gates without changing any node's table: each gate in turn is recomputed, where it can
// be, as one gate of the set over other nodes that do not read it (two for AND, OR, XOR, AND-NOT,
// one for NOT, three for a ternary gate), choosing the operands that leave the most gates that no
// output needs any more. Those gates go, the nodes are sorted again so that each gate follows its
// operands, and the pass repeats until no gate can be recomputed to a gain. A NOT read by one
// AND-NOT or AND, or a ternary gate read by one other whose operands together are at most three
// nodes, is merged this way. Deterministic: the same circuit always gives the same result.
void Resynthesise(Circuit& circuit, GateSet gateSet);

}  // namespace Unit_DESCrypt::CircuitSearch
