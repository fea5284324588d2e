// Derives Boolean circuits for DES's eight S-boxes from the standard's tables (DesTables.h) and
// writes them as a C++ header for the bitsliced engine. Run at build time; its output is never
// edited by hand.
//
// A circuit computes the four output bits of one box from its six input bits. Every function of
// the six inputs is held as a 64-bit truth table: bit v is the function's value for the input
// v = 32·x1 + 16·x2 + 8·x3 + 4·x4 + 2·x5 + x6, x1 being the first of the box's six bits (the
// standard's row is x1 x6, its column x2..x5).
//
// The search grows one pool of gates per box, shared by its four outputs. To realise a function f
// on a set of inputs that matter (the care set), it first looks for a pool gate, or one new gate
// over pool gates, that agrees with f on the care set. Otherwise it splits the care set on an
// input bit: it realises f as A on one half, the other half being don't-care, and then on the
// other half as A ⊙ B, picking the join ⊙ (XOR, OR, AND-NOT, and with ternary gates also AND,
// OR-NOT or a plain select) that leaves B the fewest inputs to care about. The halves are split
// in turn. Don't-cares let later outputs reuse earlier gates; taking the split bits in one order
// per trial makes that reuse likely. Choices are random; many seeded trials are run and the
// smallest circuit is kept, so the output is the same on every run.
//
// Two gate sets:
//   gates:   AND, OR, XOR, AND-NOT (a & ~b) and NOT, for 64-bit words and AVX2;
//   ternary: any function of three inputs, one AVX-512 vpternlog each (its immediate is the
//            function's 8-bit truth table, bit 4a + 2b + c).
//
// With the default 400 trials a box (a few seconds), the circuits have, for S1 to S8:
//   two-input gates: 79, 65, 72, 55, 78, 73, 71, 72 (565 in all, 70.6 a box);
//   ternary gates:   36, 35, 34, 24, 36, 33, 33, 33 (264 in all, 33 a box);
// each box also takes six key XORs on its inputs and four XORs into the other half.
//
// Usage: SBoxCircuitGenerator GATES.h TERNARY.h [TRIALS]

#include "DesTables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

// Output bit q (0 is the value-8 bit) of box b as a truth table.
TruthTable OutputTable(int box, int q) {
    TruthTable table = 0;
    for (unsigned v = 0; v < 64; ++v) {
        const unsigned row = ((v >> 4) & 2U) | (v & 1U);
        const unsigned column = (v >> 1) & 0xFU;
        if ((Unit_DESCrypt::Tables::S[box][row][column] >> (3 - q)) & 1U)
            table |= TruthTable{1} << v;
    }
    return table;
}

// The table of the ternary function `function` applied to the tables a, b, c.
TruthTable ApplyTernary(std::uint8_t function, TruthTable a, TruthTable b, TruthTable c) {
    TruthTable result = 0;
    for (unsigned index = 0; index < 8; ++index) {
        if (!((unsigned{function} >> index) & 1U)) continue;
        result |= ((index & 4U) ? a : ~a) & ((index & 2U) ? b : ~b) & ((index & 1U) ? c : ~c);
    }
    return result;
}

// The function of the given regions, or -1 when f is not constant on one of them: region k (the
// inputs where the operands take the bit pattern k) must be all ones or all zeros of f.
int FunctionOnRegions(TruthTable f, const TruthTable* regions, int count) {
    int function = 0;
    for (int k = 0; k < count; ++k) {
        if ((f & regions[k]) == 0) continue;
        if ((~f & regions[k]) != 0) return -1;
        function |= 1 << k;
    }
    return function;
}

class CircuitBuilder {
public:
    CircuitBuilder(GateSet gateSet, std::mt19937_64& random) : gateSet_(gateSet), random_(random) {
        for (int i = 0; i < 6; ++i) nodes_.push_back({InputTable(i), Op::Input, i, 0, 0, 0});
        std::shuffle(inputOrder_.begin(), inputOrder_.end(), random_);
    }

    // A node (or constant) that equals f wherever care is set.
    int Build(TruthTable f, TruthTable care) {
        if ((f & care) == 0) return Zero;
        if ((~f & care) == 0) return One;
        for (int n = 0; n < Size(); ++n)
            if (((At(n).table ^ f) & care) == 0) return n;
        if (const int gate = OneNewGate(f, care); gate != NoGate) return gate;
        return Split(f, care);
    }

    const std::vector<Node>& Nodes() const { return nodes_; }
    int GateCount() const { return Size() - 6; }

private:
    static constexpr int NoGate = -3;

    int Size() const { return static_cast<int>(nodes_.size()); }
    const Node& At(int node) const { return nodes_[static_cast<std::size_t>(node)]; }
    TruthTable TableOf(int operand) const {
        return operand == Zero ? 0 : operand == One ? All : At(operand).table;
    }

    // Appends a gate unless a node with the same table exists already.
    int Add(Node node) {
        if (node.table == 0) return Zero;
        if (node.table == All) return One;
        for (int n = 0; n < Size(); ++n)
            if (At(n).table == node.table) return n;
        nodes_.push_back(node);
        return Size() - 1;
    }

    // A gate of the current gate set computing `function` of up to three operands (constants
    // allowed); constants are folded into the function.
    int MakeTernary(std::uint8_t function, int a, int b, int c) {
        const TruthTable table = ApplyTernary(function, TableOf(a), TableOf(b), TableOf(c));
        if (table == 0) return Zero;
        if (table == All) return One;
        for (int n = 0; n < Size(); ++n)
            if (At(n).table == table) return n;
        // Fold constants: an operand that is constant is replaced by any node, and the function
        // reads the constant's value in its place.
        int operands[3] = {a, b, c};
        int firstNode = Zero;
        for (int operand : operands)
            if (operand >= 0) firstNode = operand;
        std::uint8_t folded = 0;
        for (unsigned index = 0; index < 8; ++index) {
            unsigned source = 0;
            for (int position = 0; position < 3; ++position) {
                const unsigned bit = (index >> (2 - position)) & 1U;
                const unsigned value = operands[position] == Zero  ? 0U
                                       : operands[position] == One ? 1U
                                                                   : bit;
                source |= value << (2 - position);
            }
            if ((unsigned{function} >> source) & 1U)
                folded = static_cast<std::uint8_t>(folded | (1U << index));
        }
        for (int& operand : operands)
            if (operand < 0) operand = firstNode;
        return Add({table, Op::Ternary, operands[0], operands[1], operands[2], folded});
    }

    int MakeGate(Op op, int a, int b = Zero) {
        if (gateSet_ == GateSet::Ternary) {
            // a is the first operand (value-4 index bit), b the second (value-2 bit).
            const std::uint8_t function = op == Op::And      ? 0xC0
                                          : op == Op::Or     ? 0xFC
                                          : op == Op::Xor    ? 0x3C
                                          : op == Op::AndNot ? 0x30
                                                             : 0x0F;  // Not
            return MakeTernary(function, a, b, Zero);
        }
        const TruthTable x = TableOf(a), y = TableOf(b);
        switch (op) {
        case Op::And:
            if (a == Zero || b == Zero) return Zero;
            if (a == One) return b;
            if (b == One || a == b) return a;
            return Add({x & y, op, a, b, 0, 0});
        case Op::Or:
            if (a == One || b == One) return One;
            if (a == Zero) return b;
            if (b == Zero || a == b) return a;
            return Add({x | y, op, a, b, 0, 0});
        case Op::Xor:
            if (a == Zero) return b;
            if (b == Zero) return a;
            if (a == One) return MakeGate(Op::Not, b);
            if (b == One) return MakeGate(Op::Not, a);
            return Add({x ^ y, op, a, b, 0, 0});
        case Op::AndNot:
            if (a == Zero || b == One || a == b) return Zero;
            if (b == Zero) return a;
            if (a == One) return MakeGate(Op::Not, b);
            return Add({x & ~y, op, a, b, 0, 0});
        case Op::Not:
            if (a == Zero) return One;
            if (a == One) return Zero;
            return Add({~x, op, a, 0, 0, 0});
        default: std::abort();
        }
    }

    // One new gate over pool nodes that equals f on care, or NoGate.
    int OneNewGate(TruthTable f, TruthTable care) {
        const int size = Size();
        if (gateSet_ == GateSet::Gates) {
            for (int i = 0; i < size; ++i) {
                const TruthTable x = At(i).table;
                if (((~x ^ f) & care) == 0) return MakeGate(Op::Not, i);
                for (int j = 0; j < size; ++j) {
                    if (j == i) continue;
                    const TruthTable y = At(j).table;
                    if ((((x & ~y) ^ f) & care) == 0) return MakeGate(Op::AndNot, i, j);
                    if (j < i) continue;
                    if ((((x & y) ^ f) & care) == 0) return MakeGate(Op::And, i, j);
                    if ((((x | y) ^ f) & care) == 0) return MakeGate(Op::Or, i, j);
                    if ((((x ^ y) ^ f) & care) == 0) return MakeGate(Op::Xor, i, j);
                }
            }
            return NoGate;
        }
        for (int i = 0; i < size; ++i) {
            const TruthTable x = At(i).table;
            const TruthTable one[2] = {care & ~x, care & x};
            if (const int function = FunctionOnRegions(f, one, 2); function >= 0)
                return MakeTernary(static_cast<std::uint8_t>(function == 1 ? 0x0F : 0xF0), i, i, i);
            for (int j = i + 1; j < size; ++j) {
                const TruthTable y = At(j).table;
                const TruthTable two[4] = {one[0] & ~y, one[0] & y, one[1] & ~y, one[1] & y};
                if (const int function = FunctionOnRegions(f, two, 4); function >= 0) {
                    std::uint8_t ternary = 0;  // Third operand ignored: bit 4a+2b+c from bit 2a+b.
                    for (unsigned index = 0; index < 8; ++index)
                        if ((function >> (index >> 1)) & 1)
                            ternary = static_cast<std::uint8_t>(ternary | (1U << index));
                    return MakeTernary(ternary, i, j, j);
                }
                for (int k = j + 1; k < size; ++k) {
                    const TruthTable z = At(k).table;
                    TruthTable three[8];
                    for (int r = 0; r < 4; ++r) {
                        three[2 * r] = two[r] & ~z;
                        three[2 * r + 1] = two[r] & z;
                    }
                    if (const int function = FunctionOnRegions(f, three, 8); function >= 0)
                        return MakeTernary(static_cast<std::uint8_t>(function), i, j, k);
                }
            }
        }
        return NoGate;
    }

    // How the second half is joined to the first: f = A ⊙ B there, A alone on the first half.
    enum class Join { Xor, Or, AndNot, And, OrNot, Select };

    // Splits the care set on an input bit: f is first realised as A on one half (the other half
    // don't-care), then on the other half as A ⊙ B, with the join ⊙ that leaves B the fewest
    // inputs to care about.
    int Split(TruthTable f, TruthTable care) {
        const int selector = ChooseSelector(f, care);
        const TruthTable s = At(selector).table;
        const bool lowFirst = (random_() & 1U) != 0;
        const TruthTable first = care & (lowFirst ? ~s : s);
        const TruthTable second = care & (lowFirst ? s : ~s);
        const int a = Build(f, first);
        const TruthTable x = TableOf(a);
        if (((x ^ f) & second) == 0) return a;

        struct Option {
            Join join;
            TruthTable target, care;
        };
        std::vector<Option> options = {{Join::Xor, f ^ x, second}};
        const bool fBelowA = (~x & f & second) == 0, fAboveA = (x & ~f & second) == 0;
        if (fAboveA) options.push_back({Join::Or, f, second & ~x});
        if (fBelowA) options.push_back({Join::AndNot, ~f, second & x});
        if (gateSet_ == GateSet::Ternary) {
            if (fBelowA) options.push_back({Join::And, f, second & x});
            if (fAboveA) options.push_back({Join::OrNot, ~f, second & ~x});
            options.push_back({Join::Select, f, second});
        }
        std::shuffle(options.begin(), options.end(), random_);
        const Option chosen =
            *std::min_element(options.begin(), options.end(), [](const Option& l, const Option& r) {
                return std::popcount(l.care) < std::popcount(r.care);
            });
        const int b = Build(chosen.target, chosen.care);

        if (gateSet_ == GateSet::Ternary) {
            // Operands (selector, A, B); the selector's value on the second half picks the join.
            const unsigned secondValue = lowFirst ? 1U : 0U;
            std::uint8_t function = 0;
            for (unsigned index = 0; index < 8; ++index) {
                const unsigned sel = index >> 2, av = (index >> 1) & 1U, bv = index & 1U;
                unsigned value = av;
                if (sel == secondValue) {
                    switch (chosen.join) {
                    case Join::Xor: value = av ^ bv; break;
                    case Join::Or: value = av | bv; break;
                    case Join::AndNot: value = av & (bv ^ 1U); break;
                    case Join::And: value = av & bv; break;
                    case Join::OrNot: value = av | (bv ^ 1U); break;
                    case Join::Select: value = bv; break;
                    }
                }
                function = static_cast<std::uint8_t>(function | (value << index));
            }
            return MakeTernary(function, selector, a, b);
        }
        // B counts on the second half only: s & B, or B & ~s when the second half is s = 0.
        const int onSecond =
            lowFirst ? MakeGate(Op::And, b, selector) : MakeGate(Op::AndNot, b, selector);
        switch (chosen.join) {
        case Join::Xor: return MakeGate(Op::Xor, a, onSecond);
        case Join::Or: return MakeGate(Op::Or, a, onSecond);
        default: return MakeGate(Op::AndNot, a, onSecond);
        }
    }

    // The first input, in this trial's order, on which f depends within care (any input that
    // splits care when f depends on none). One order for all splits lets outputs share parts.
    int ChooseSelector(TruthTable f, TruthTable care) const {
        for (int i : inputOrder_) {
            const unsigned shift = 1U << (5 - i);
            const TruthTable pairsInCare = care & (care >> shift) & ~At(i).table;
            if (((f ^ (f >> shift)) & pairsInCare) != 0) return i;
        }
        for (int i : inputOrder_)
            if ((care & At(i).table) != 0 && (care & ~At(i).table) != 0) return i;
        std::abort();  // f is constant on care, which Build handles before splitting
    }

    GateSet gateSet_;
    std::mt19937_64& random_;
    std::array<int, 6> inputOrder_ = {0, 1, 2, 3, 4, 5};
    std::vector<Node> nodes_;
};

struct Circuit {
    std::vector<Node> nodes;
    std::array<int, 4> outputs{};
    int gates = 0;
};

Circuit BestCircuit(int box, GateSet gateSet, int trials) {
    std::mt19937_64 random(0x5D35u + 977u * static_cast<unsigned>(box) +
                           (gateSet == GateSet::Ternary ? 1u : 0u));
    Circuit best;
    best.gates = 1 << 30;
    for (int trial = 0; trial < trials; ++trial) {
        CircuitBuilder builder(gateSet, random);
        std::array<int, 4> order = {0, 1, 2, 3};
        std::shuffle(order.begin(), order.end(), random);
        Circuit circuit;
        for (int q : order)
            circuit.outputs[static_cast<std::size_t>(q)] = builder.Build(OutputTable(box, q), All);
        circuit.gates = builder.GateCount();
        if (circuit.gates < best.gates) {
            circuit.nodes = builder.Nodes();
            best = circuit;
        }
    }
    for (int q = 0; q < 4; ++q) {
        const int node = best.outputs[static_cast<std::size_t>(q)];
        const TruthTable table = node == Zero  ? 0
                                 : node == One ? All
                                               : best.nodes[static_cast<std::size_t>(node)].table;
        if (table != OutputTable(box, q)) {
            std::fprintf(stderr, "S%d output %d: circuit does not match the table\n", box + 1, q);
            std::exit(1);
        }
    }
    return best;
}

std::string Operand(int node) {
    std::string name(1, node < 6 ? 'x' : 't');
    name += std::to_string(node < 6 ? node + 1 : node);
    return name;
}

std::string Hex8(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// `function` with its operands taken in `order`: operand k of the new gate is operand order[k]
// of the old one.
std::uint8_t Reordered(std::uint8_t function, const std::array<int, 3>& order) {
    std::uint8_t reordered = 0;
    for (unsigned index = 0; index < 8; ++index) {
        unsigned old = 0;
        for (unsigned k = 0; k < 3; ++k) {
            const unsigned bit = (index >> (2 - k)) & 1U;
            old |= bit << (2 - static_cast<unsigned>(order[k]));
        }
        if ((unsigned{function} >> old) & 1U)
            reordered = static_cast<std::uint8_t>(reordered | (1U << index));
    }
    return reordered;
}

// The C++ text of one box's function.
std::string Emit(const Circuit& circuit, int box, GateSet gateSet) {
    const bool ternary = gateSet == GateSet::Ternary;
    std::ostringstream out;
    // A ternary output gate of two operands that nothing else reads takes the XOR into y itself.
    std::vector<int> readers(circuit.nodes.size(), 0);
    for (const Node& node : circuit.nodes) {
        if (node.op == Op::Input) continue;
        ++readers[static_cast<std::size_t>(node.a)];
        if (node.op != Op::Not) ++readers[static_cast<std::size_t>(node.b)];
        if (node.op == Op::Ternary) ++readers[static_cast<std::size_t>(node.c)];
    }
    for (int node : circuit.outputs)
        if (node >= 0) ++readers[static_cast<std::size_t>(node)];
    auto foldsIntoOutput = [&](int node) {
        if (!ternary || node < 6) return false;
        if (std::find(circuit.outputs.begin(), circuit.outputs.end(), node) ==
            circuit.outputs.end())
            return false;
        const Node& gate = circuit.nodes[static_cast<std::size_t>(node)];
        return readers[static_cast<std::size_t>(node)] == 1 && gate.c == gate.b;
    };

    // Where each node is read last: gate n at position n, output q (and a gate folded into it)
    // at position size + q. vpternlog overwrites its first operand, so a gate puts an operand
    // that dies there first, sparing the compiler a register copy.
    const std::size_t size = circuit.nodes.size();
    std::vector<std::size_t> lastRead(size, 0);
    auto markReads = [&](const Node& gate, std::size_t position) {
        for (int operand : {gate.a, gate.b, gate.c})
            lastRead[static_cast<std::size_t>(operand)] = position;
    };
    for (std::size_t n = 6; n < size; ++n)
        if (!foldsIntoOutput(static_cast<int>(n))) markReads(circuit.nodes[n], n);
    for (std::size_t q = 0; q < 4; ++q) {
        const int node = circuit.outputs[q];
        if (node < 0) continue;
        if (foldsIntoOutput(node))
            markReads(circuit.nodes[static_cast<std::size_t>(node)], size + q);
        else
            lastRead[static_cast<std::size_t>(node)] = size + q;
    }

    int instructions = 0;
    out << "// S" << box + 1 << ": ";
    std::ostringstream body;
    for (std::size_t n = 6; n < size; ++n) {
        const Node& g = circuit.nodes[n];
        if (foldsIntoOutput(static_cast<int>(n))) continue;
        ++instructions;
        body << "    const V t" << n << " = ";
        switch (g.op) {
        case Op::And: body << Operand(g.a) << " & " << Operand(g.b); break;
        case Op::Or: body << Operand(g.a) << " | " << Operand(g.b); break;
        case Op::Xor: body << Operand(g.a) << " ^ " << Operand(g.b); break;
        case Op::AndNot: body << Operand(g.a) << " & ~" << Operand(g.b); break;
        case Op::Not: body << "~" << Operand(g.a); break;
        case Op::Ternary: {
            std::array<int, 3> operands = {g.a, g.b, g.c};
            std::array<int, 3> order = {0, 1, 2};
            for (int k = 1; k < 3; ++k)
                if (lastRead[static_cast<std::size_t>(operands[static_cast<std::size_t>(k)])] ==
                        n &&
                    lastRead[static_cast<std::size_t>(g.a)] != n)
                    order = {k, k == 1 ? 0 : 1, k == 1 ? 2 : 0};
            const std::uint8_t function = Reordered(g.function, order);
            body << "TernaryLogic<" << Hex8(function) << ">("
                 << Operand(operands[static_cast<std::size_t>(order[0])]) << ", "
                 << Operand(operands[static_cast<std::size_t>(order[1])]) << ", "
                 << Operand(operands[static_cast<std::size_t>(order[2])]) << ")";
            break;
        }
        case Op::Input: break;
        }
        body << ";\n";
    }
    for (int q = 0; q < 4; ++q) {
        const int node = circuit.outputs[static_cast<std::size_t>(q)];
        std::string y = "y";
        y += std::to_string(q + 1);
        ++instructions;
        if (node == Zero) {
            --instructions;
        } else if (node == One) {
            body << "    " << y << " = ~" << y << ";\n";
        } else if (foldsIntoOutput(node)) {
            // y ^ g(a, b): the function of (a, b, y) whose table is g's table over a, b XOR y.
            // y is the first operand, the gate's a and b the others; its c reads b.
            const Node& g = circuit.nodes[static_cast<std::size_t>(node)];
            std::uint8_t function = 0;
            for (unsigned index = 0; index < 8; ++index) {
                const unsigned a = (index >> 1) & 1U, b = index & 1U;
                const unsigned value = ((g.function >> (4 * a + 2 * b + b)) & 1U) ^ (index >> 2);
                function = static_cast<std::uint8_t>(function | (value << index));
            }
            body << "    " << y << " = TernaryLogic<" << Hex8(function) << ">(" << y << ", "
                 << Operand(g.a) << ", " << Operand(g.b) << ");\n";
        } else {
            body << "    " << y << " ^= " << Operand(node) << ";\n";
        }
    }
    out << circuit.gates << (ternary ? " ternary gates" : " gates") << ", " << instructions
        << " instructions with the XOR into the left half.\n";
    out << "template <class V>\ninline void S" << box + 1
        << "(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {\n"
        << body.str() << "}\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GATES.h TERNARY.h [TRIALS]\n", argv[0]);
        return 2;
    }
    const int trials = argc > 3 ? std::atoi(argv[3]) : 400;
    const GateSet sets[2] = {GateSet::Gates, GateSet::Ternary};
    for (GateSet gateSet : sets) {
        const bool ternary = gateSet == GateSet::Ternary;
        const char* space = ternary ? "TernaryCircuits" : "GateCircuits";
        std::ostringstream header;
        header << "#pragma once\n"
                  "// Generated by SBoxCircuitGenerator from the S-box tables of DesTables.h; do "
                  "not edit.\n"
                  "//\n"
                  "// S<b>(x1..x6, y1..y4) XORs the four output bits of box b (y1 is the value-8 "
                  "bit) into\n"
                  "// y1..y4, given the box's six input bits x1..x6 (x1 x6 select the row, x2..x5 "
                  "the\n"
                  "// column). V is a word type with bitwise operators; each bit position is one "
                  "block.\n"
               << (ternary ? "// Gates: TernaryLogic<F>(a, b, c), bit 4a + 2b + c of F, one "
                             "vpternlog; the including\n"
                             "// file defines it before this header.\n"
                           : "// Gates: AND, OR, XOR, AND-NOT and NOT.\n")
               << "\nnamespace Unit_DESCrypt::" << space << " {\n\n";
        int total = 0;
        for (int box = 0; box < 8; ++box) {
            const Circuit circuit = BestCircuit(box, gateSet, trials);
            total += circuit.gates;
            header << Emit(circuit, box, gateSet) << "\n";
        }
        header << "// All eight boxes: " << total << " gates.\n\n"
               << "template <int Box, class V>\n"
                  "inline void SBox(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& "
                  "y4) {\n";
        for (int box = 1; box <= 8; ++box)
            header << "    " << (box > 1 ? "else if" : "if") << " constexpr (Box == " << box
                   << ") S" << box << "(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);\n";
        header << "}\n\n}  // namespace Unit_DESCrypt::" << space << "\n";
        std::printf("%s: %d gates in all eight boxes\n", ternary ? "ternary" : "two-input", total);
        std::ofstream file(argv[ternary ? 2 : 1]);
        file << header.str();
        if (!file) return 1;
    }
    return 0;
}
