// Derives Boolean circuits for DES's eight S-boxes from the standard's tables (DesTables.h) and
// prints them as a C++ header for the bitsliced engine. The headers it made are committed
// (SBoxGateCircuits.h, SBoxTernaryCircuits.h) and a test regenerates them; they are never edited
// by hand.
//
// A circuit computes the four output bits of one box from its six input bits. Every function of
// the six inputs is held as a 64-bit truth table: bit v is the function's value for the input
// v = 32·x1 + 16·x2 + 8·x3 + 4·x4 + 2·x5 + x6, x1 being the first of the box's six bits (the
// standard's row is x1 x6, its column x2..x5).
//
// The search grows one pool of gates per box, shared by its four outputs, built one after the
// other. To realise a function f on a set of inputs that matter (the care set), it first looks for
// a pool gate, or one new gate over pool gates, that agrees with f on the care set. Otherwise it
// splits the care set on an input bit: it realises f as A on one half, the other half being
// don't-care, and then on the other half as A ⊙ B, the join ⊙ being XOR, OR or AND-NOT (with
// ternary gates also AND, OR-NOT or a plain select). A whole output (care set everything) may
// also be split on any gate of the pool, which is how later outputs build on earlier ones. Once
// A is known, f may also be one gate over A and pool gates on the whole care set (with two-input
// gates, A ⊙ B for a B that a lookup finds), which needs no gate confining B to the second half.
// Every selector, either half first and every join are tried, each on its own copy of the pool,
// and the copy with the fewest gates wins; the halves are split in turn the same way.
// Don't-cares let later outputs reuse earlier gates. When all four outputs are built, each is
// rebuilt in turn on the gates the other three need, for the first outputs were built with
// nothing to share, and the rebuilding is repeated a few times. A last pass then recomputes
// single gates over other nodes where that leaves gates unread (see SBoxCircuit.h).
//
// A trial takes the outputs in a random order and breaks ties between equally small copies at
// random. Trials are numbered and each has its own seed, so `--search` runs many of them offline
// and the header records the winning trial of each box; `--trials` replays just those, which is
// what the committed headers' first lines name and what `--check` reruns. The random numbers come
// from this file's own generator and shuffle, so every compiler and standard library gives the
// same circuits.
//
// Two gate sets:
//   gates:   AND, OR, XOR, AND-NOT (a & ~b) and NOT, for 64-bit words and AVX2;
//   ternary: any function of three inputs, one AVX-512 vpternlog each (its immediate is the
//            function's 8-bit truth table, bit 4a + 2b + c).
// Each box also takes six key XORs on its inputs and four XORs into the other half (with
// ternary gates, an output gate of two operands takes that XOR itself).
//
// Usage: see Usage() below; the committed headers name their own command.

#include "DesTables.h"
#include "SBoxCircuit.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Unit_DESCrypt::CircuitSearch;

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

// SplitMix64, with its own uniform draw and shuffle: every number it gives is fixed by this code,
// so the circuits are the same under every compiler and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A number below `bound` (1 to 2^32); its bias of at most 2^-32 does not matter here.
    std::size_t Below(std::size_t bound) {
        return static_cast<std::size_t>(((Next() >> 32) * bound) >> 32);
    }

    // Fisher and Yates's shuffle.
    template <class T>
    void Shuffle(T* items, std::size_t count) {
        for (std::size_t i = count; i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
    }

private:
    std::uint64_t state_;
};

class CircuitBuilder {
public:
    CircuitBuilder(GateSet gateSet, Random& random) : gateSet_(gateSet), random_(&random) {
        for (int i = 0; i < 6; ++i) nodes_.push_back({InputTable(i), Op::Input, i, 0, 0, 0});
    }

    // A node (or constant) that equals f wherever care is set.
    int Build(TruthTable f, TruthTable care) {
        if (const int node = Lookup(f, care); node != NoGate) return node;
        return Split(f, care);
    }

    const std::vector<Node>& Nodes() const { return nodes_; }
    int GateCount() const { return Size() - 6; }

    // A copy that keeps only the gates the given outputs read, renumbered in place; a negative
    // output (a constant) reads none. Clearing an output first drops the gates only it needed.
    CircuitBuilder Keeping(std::array<int, 4>& outputs) const {
        std::vector<bool> live(nodes_.size(), false);
        for (int node : outputs)
            if (node >= 0) live[static_cast<std::size_t>(node)] = true;
        for (std::size_t n = nodes_.size(); n-- > 6;) {
            if (!live[n]) continue;
            const Node& gate = nodes_[n];
            for (int operand : {gate.a, gate.b, gate.c})
                live[static_cast<std::size_t>(operand)] = true;
        }
        CircuitBuilder kept = *this;
        kept.nodes_.clear();
        std::vector<int> renumbered(nodes_.size(), Zero);
        for (std::size_t n = 0; n < nodes_.size(); ++n) {
            if (n >= 6 && !live[n]) continue;
            Node node = nodes_[n];
            if (n >= 6) {
                node.a = renumbered[static_cast<std::size_t>(node.a)];
                node.b = renumbered[static_cast<std::size_t>(node.b)];
                node.c = renumbered[static_cast<std::size_t>(node.c)];
            }
            renumbered[n] = kept.Size();
            kept.nodes_.push_back(node);
        }
        for (int& node : outputs)
            if (node >= 0) node = renumbered[static_cast<std::size_t>(node)];
        return kept;
    }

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

    // A constant, a pool node or one new gate over pool nodes that equals f on care, or NoGate.
    int Lookup(TruthTable f, TruthTable care) {
        if ((f & care) == 0) return Zero;
        if ((~f & care) == 0) return One;
        for (int n = 0; n < Size(); ++n)
            if (((At(n).table ^ f) & care) == 0) return n;
        return OneNewGate(f, care);
    }

    // One new gate over pool nodes that equals f on care, or NoGate; given `first`, a gate that
    // reads that node.
    int OneNewGate(TruthTable f, TruthTable care, int first = NoGate) {
        const int size = Size();
        const bool anyFirst = first == NoGate;
        if (gateSet_ == GateSet::Gates) {
            for (int i = anyFirst ? 0 : first; i < (anyFirst ? size : first + 1); ++i) {
                const TruthTable x = At(i).table;
                if (((~x ^ f) & care) == 0) return MakeGate(Op::Not, i);
                // x & y and x & ~y need f below x, y & ~x needs f apart from x, and x | y
                // needs f above x; the gates that cannot give f are not tried.
                const bool fBelowX = (f & ~x & care) == 0, fApartFromX = (f & x & care) == 0;
                const bool fAboveX = (x & ~f & care) == 0;
                for (int j = 0; j < size; ++j) {
                    if (j == i) continue;
                    const TruthTable y = At(j).table;
                    if (fBelowX && (((x & ~y) ^ f) & care) == 0) return MakeGate(Op::AndNot, i, j);
                    if (!anyFirst && fApartFromX && (((y & ~x) ^ f) & care) == 0)
                        return MakeGate(Op::AndNot, j, i);
                    if (anyFirst && j < i) continue;
                    if (fBelowX && (((x & y) ^ f) & care) == 0) return MakeGate(Op::And, i, j);
                    if (fAboveX && (((x | y) ^ f) & care) == 0) return MakeGate(Op::Or, i, j);
                    if ((((x ^ y) ^ f) & care) == 0) return MakeGate(Op::Xor, i, j);
                }
            }
            return NoGate;
        }
        for (int i = anyFirst ? 0 : first; i < (anyFirst ? size : first + 1); ++i) {
            const TruthTable x = At(i).table;
            const TruthTable one[2] = {care & ~x, care & x};
            if (const int function = FunctionOnRegions(f, one, 2); function >= 0)
                return MakeTernary(static_cast<std::uint8_t>(function == 1 ? 0x0F : 0xF0), i, i, i);
            for (int j = anyFirst ? i + 1 : 0; j < size; ++j) {
                if (j == i) continue;
                const TruthTable y = At(j).table;
                const TruthTable two[4] = {one[0] & ~y, one[0] & y, one[1] & ~y, one[1] & y};
                if (const int function = FunctionOnRegions(f, two, 4); function >= 0) {
                    std::uint8_t ternary = 0;  // Third operand ignored: bit 4a+2b+c from bit 2a+b.
                    for (unsigned index = 0; index < 8; ++index)
                        if ((function >> (index >> 1)) & 1)
                            ternary = static_cast<std::uint8_t>(ternary | (1U << index));
                    return MakeTernary(ternary, i, j, j);
                }
                // A third operand must split each region of (x, y) where f varies exactly
                // into f's ones and zeros; testing that first spares building its regions.
                TruthTable varying[4];
                int varyingCount = 0;
                for (const TruthTable region : two)
                    if ((f & region) != 0 && (~f & region) != 0) varying[varyingCount++] = region;
                for (int k = j + 1; k < size; ++k) {
                    if (k == i) continue;
                    const TruthTable z = At(k).table;
                    bool splits = true;
                    for (int r = 0; r < varyingCount && splits; ++r) {
                        const TruthTable differing = (z ^ f) & varying[r];
                        splits = differing == 0 || differing == varying[r];
                    }
                    if (!splits) continue;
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

    // One way to finish a split once A is known: B is built for `target` on `care`.
    struct JoinOption {
        Join join;
        TruthTable target, care;
    };

    // The joins that can give f on the second half from A's table x there.
    std::vector<JoinOption> JoinOptions(TruthTable f, TruthTable x, TruthTable second) const {
        std::vector<JoinOption> options = {{Join::Xor, f ^ x, second}};
        const bool fBelowA = (~x & f & second) == 0, fAboveA = (x & ~f & second) == 0;
        if (fAboveA) options.push_back({Join::Or, f, second & ~x});
        if (fBelowA) options.push_back({Join::AndNot, ~f, second & x});
        if (gateSet_ == GateSet::Ternary) {
            if (fBelowA) options.push_back({Join::And, f, second & x});
            if (fAboveA) options.push_back({Join::OrNot, ~f, second & ~x});
            options.push_back({Join::Select, f, second});
        }
        return options;
    }

    // Splits the care set on a selector: f is first realised as A on one half (the other half
    // don't-care), then on the other half as A ⊙ B, or over the whole care set with a join that
    // needs no selector. Every selector, both halves first and every join are tried, each on a
    // copy of the pool, and a copy with the fewest gates is kept (one at random among equals, so
    // that trials differ).
    int Split(TruthTable f, TruthTable care) {
        CircuitBuilder best = *this;
        int bestNode = NoGate;
        std::size_t ties = 0;  // candidates of the best size so far; one of them is kept at random
        auto consider = [&](CircuitBuilder& candidate, int node) {
            if (bestNode == NoGate || candidate.Size() < best.Size()) {
                ties = 0;
            } else if (candidate.Size() > best.Size()) {
                return;
            }
            if (random_->Below(++ties) == 0) {
                best = candidate;
                bestNode = node;
            }
        };
        for (int selector : Selectors(f, care)) {
            const TruthTable s = At(selector).table;
            for (bool lowFirst : {false, true}) {
                CircuitBuilder withA = *this;
                const int a = withA.Build(f, care & (lowFirst ? ~s : s));
                const TruthTable second = care & (lowFirst ? s : ~s);
                const TruthTable x = withA.TableOf(a);
                if (((x ^ f) & second) == 0) {
                    consider(withA, a);
                    continue;
                }
                for (const JoinOption& option : JoinOptions(f, x, second)) {
                    CircuitBuilder withB = withA;
                    const int b = withB.Build(option.target, option.care);
                    const int node = withB.JoinHalves(option, selector, lowFirst, a, b);
                    consider(withB, node);
                }
                JoinOverWholeCare(f, care, a, withA, consider);
            }
        }
        *this = best;
        return bestNode;
    }

    // Tries to finish f from A with one gate whose other operand is a pool node or one new gate
    // over the pool, with no selector: the gate's other operand must then fit the whole care set,
    // which a lookup may still find, sparing the gate that would confine B to the second half.
    template <class Consider>
    void JoinOverWholeCare(TruthTable f, TruthTable care, int a, const CircuitBuilder& withA,
                           Consider& consider) const {
        if (a < 0) return;
        if (gateSet_ == GateSet::Ternary) {
            CircuitBuilder withB = withA;
            if (const int node = withB.OneNewGate(f, care, a); node != NoGate)
                consider(withB, node);
            return;
        }
        // f = A op B: where A is 1 or 0 the op leaves B free, fixes it to f or ~f, or cannot
        // give f at all.
        const TruthTable x = withA.TableOf(a), on = care & x, off = care & ~x;
        struct WholeJoin {
            Op op;
            bool bFirst;  // B & ~A rather than A & ~B
            bool possible;
            TruthTable target, care;
        };
        const WholeJoin joins[] = {
            {Op::Xor, false, true, f ^ x, care},       {Op::Or, false, (on & ~f) == 0, f, off},
            {Op::And, false, (off & f) == 0, f, on},   {Op::AndNot, false, (off & f) == 0, ~f, on},
            {Op::AndNot, true, (on & f) == 0, f, off},
        };
        for (const WholeJoin& join : joins) {
            if (!join.possible) continue;
            CircuitBuilder withB = withA;
            const int b = withB.Lookup(join.target, join.care);
            if (b == NoGate) continue;
            const int node =
                join.bFirst ? withB.MakeGate(join.op, b, a) : withB.MakeGate(join.op, a, b);
            consider(withB, node);
        }
    }

    // The gates that give f from A (first half) and B (second half), split on `selector`.
    int JoinHalves(const JoinOption& option, int selector, bool lowFirst, int a, int b) {
        if (gateSet_ == GateSet::Ternary) {
            // Operands (selector, A, B); the selector's value on the second half picks the join.
            const unsigned secondValue = lowFirst ? 1U : 0U;
            std::uint8_t function = 0;
            for (unsigned index = 0; index < 8; ++index) {
                const unsigned sel = index >> 2, av = (index >> 1) & 1U, bv = index & 1U;
                unsigned value = av;
                if (sel == secondValue) {
                    switch (option.join) {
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
        switch (option.join) {
        case Join::Xor: return MakeGate(Op::Xor, a, onSecond);
        case Join::Or: return MakeGate(Op::Or, a, onSecond);
        default: return MakeGate(Op::AndNot, a, onSecond);
        }
    }

    // The inputs f depends on within care; when it depends on none of them alone, the inputs
    // that split care. A whole output may also be split on any pool gate.
    std::vector<int> Selectors(TruthTable f, TruthTable care) const {
        std::vector<int> selectors;
        for (int i = 0; i < 6; ++i) {
            const unsigned shift = 1U << (5 - i);
            const TruthTable pairsInCare = care & (care >> shift) & ~At(i).table;
            if (((f ^ (f >> shift)) & pairsInCare) != 0) selectors.push_back(i);
        }
        if (care == All)
            for (int n = 6; n < Size(); ++n) selectors.push_back(n);
        if (!selectors.empty()) return selectors;
        for (int i = 0; i < 6; ++i)
            if ((care & At(i).table) != 0 && (care & ~At(i).table) != 0) selectors.push_back(i);
        return selectors;
    }

    GateSet gateSet_;
    Random* random_;
    std::vector<Node> nodes_;
};

// The seed of one trial: trials are numbered, and each replays alone from its number.
std::uint64_t TrialSeed(int box, GateSet gateSet, std::uint64_t trial) {
    Random mix(std::uint64_t{0x5D35} + 977 * static_cast<std::uint64_t>(box) +
               (gateSet == GateSet::Ternary ? 0x10000ULL : 0ULL));
    return mix.Next() ^ (trial * 0xD1B54A32D192ED03ULL);
}

// How often every output is rebuilt. A rebuild is kept unless larger, so more passes never make
// a trial's circuit larger; a ternary trial is quick enough to rebuild more often.
int RebuildPasses(GateSet gateSet) {
    return gateSet == GateSet::Ternary ? 8 : 2;
}

// One randomised trial: the outputs in a random order, sharing one pool.
Circuit RunTrial(int box, GateSet gateSet, std::uint64_t trial) {
    Random random(TrialSeed(box, gateSet, trial));
    CircuitBuilder builder(gateSet, random);
    std::array<int, 4> order = {0, 1, 2, 3};
    random.Shuffle(order.data(), order.size());
    Circuit circuit;
    for (int q : order)
        circuit.outputs[static_cast<std::size_t>(q)] = builder.Build(OutputTable(box, q), All);
    // The first outputs were built with little to share; each is rebuilt in turn on the pool of
    // the other three, and the rebuilt circuit is kept unless it is larger.
    for (int pass = 0; pass < RebuildPasses(gateSet); ++pass) {
        for (int q : order) {
            std::array<int, 4> outputs = circuit.outputs;
            outputs[static_cast<std::size_t>(q)] = Zero;
            CircuitBuilder rebuilt = builder.Keeping(outputs);
            outputs[static_cast<std::size_t>(q)] = rebuilt.Build(OutputTable(box, q), All);
            if (rebuilt.GateCount() > builder.GateCount()) continue;
            builder = rebuilt;
            circuit.outputs = outputs;
        }
    }
    builder = builder.Keeping(circuit.outputs);
    circuit.nodes = builder.Nodes();
    circuit.gates = builder.GateCount();
    Resynthesise(circuit, gateSet);
    return circuit;
}

// Stops the program when a circuit's outputs, evaluated gate by gate from its inputs, differ
// from the box's table.
void Verify(const Circuit& circuit, int box) {
    const std::vector<TruthTable> tables = Evaluate(circuit);
    for (int q = 0; q < 4; ++q) {
        const int node = circuit.outputs[static_cast<std::size_t>(q)];
        const bool evaluated = tables.size() == circuit.nodes.size();
        const TruthTable table = node == Zero  ? 0
                                 : node == One ? All
                                 : evaluated   ? tables[static_cast<std::size_t>(node)]
                                               : ~OutputTable(box, q);
        if (table != OutputTable(box, q)) {
            std::fprintf(stderr, "S%d output %d: circuit does not match the table\n", box + 1, q);
            std::exit(1);
        }
    }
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

// ---- Register plan --------------------------------------------------------------------------
// Decisions about registers, made before any text is printed. vpternlog overwrites its first
// operand, so a ternary gate puts first an operand that is read there for the last time, sparing
// the compiler a register copy; and a ternary output gate of two operands that nothing else reads
// takes the XOR into its output word itself.

struct RegisterPlan {
    std::vector<bool> foldsIntoOutput;  // by node
    // Where each node is read last: gate n at position n, output q (and a gate folded into it)
    // at position nodes + q.
    std::vector<std::size_t> lastRead;
    // Per ternary gate, the order of its operands in the printed call (see Reordered).
    std::vector<std::array<int, 3>> operandOrder;
};

std::vector<bool> GatesFoldingIntoOutputs(const Circuit& circuit, GateSet gateSet) {
    const std::size_t size = circuit.nodes.size();
    std::vector<bool> folds(size, false);
    if (gateSet != GateSet::Ternary) return folds;
    std::vector<int> readers(size, 0);
    for (const Node& node : circuit.nodes) {
        if (node.op == Op::Input) continue;
        ++readers[static_cast<std::size_t>(node.a)];
        if (node.op != Op::Not) ++readers[static_cast<std::size_t>(node.b)];
        if (node.op == Op::Ternary) ++readers[static_cast<std::size_t>(node.c)];
    }
    for (int node : circuit.outputs)
        if (node >= 0) ++readers[static_cast<std::size_t>(node)];
    for (int node : circuit.outputs) {
        if (node < 6) continue;
        const Node& gate = circuit.nodes[static_cast<std::size_t>(node)];
        folds[static_cast<std::size_t>(node)] =
            readers[static_cast<std::size_t>(node)] == 1 && gate.c == gate.b;
    }
    return folds;
}

RegisterPlan PlanRegisters(const Circuit& circuit, GateSet gateSet) {
    const std::size_t size = circuit.nodes.size();
    RegisterPlan plan;
    plan.foldsIntoOutput = GatesFoldingIntoOutputs(circuit, gateSet);
    plan.lastRead.assign(size, 0);
    auto markReads = [&](const Node& gate, std::size_t position) {
        for (int operand : {gate.a, gate.b, gate.c})
            plan.lastRead[static_cast<std::size_t>(operand)] = position;
    };
    for (std::size_t n = 6; n < size; ++n)
        if (!plan.foldsIntoOutput[n]) markReads(circuit.nodes[n], n);
    for (std::size_t q = 0; q < 4; ++q) {
        const int node = circuit.outputs[q];
        if (node < 0) continue;
        if (plan.foldsIntoOutput[static_cast<std::size_t>(node)])
            markReads(circuit.nodes[static_cast<std::size_t>(node)], size + q);
        else
            plan.lastRead[static_cast<std::size_t>(node)] = size + q;
    }
    plan.operandOrder.assign(size, {0, 1, 2});
    for (std::size_t n = 6; n < size; ++n) {
        const Node& gate = circuit.nodes[n];
        if (gate.op != Op::Ternary) continue;
        const std::array<int, 3> operands = {gate.a, gate.b, gate.c};
        auto diesHere = [&](int k) {
            return plan.lastRead[static_cast<std::size_t>(operands[static_cast<std::size_t>(k)])] ==
                   n;
        };
        if (diesHere(0)) continue;
        for (int k = 1; k < 3; ++k)
            if (diesHere(k)) plan.operandOrder[n] = {k, k == 1 ? 0 : 1, k == 1 ? 2 : 0};
    }
    return plan;
}

// ---- Printing -------------------------------------------------------------------------------

// The expression of gate n.
std::string GateExpression(const Node& gate, const std::array<int, 3>& order) {
    switch (gate.op) {
    case Op::And: return Operand(gate.a) + " & " + Operand(gate.b);
    case Op::Or: return Operand(gate.a) + " | " + Operand(gate.b);
    case Op::Xor: return Operand(gate.a) + " ^ " + Operand(gate.b);
    case Op::AndNot: return Operand(gate.a) + " & ~" + Operand(gate.b);
    case Op::Not: return "~" + Operand(gate.a);
    case Op::Ternary: {
        const std::array<int, 3> operands = {gate.a, gate.b, gate.c};
        auto at = [&](std::size_t k) {
            return Operand(operands[static_cast<std::size_t>(order[k])]);
        };
        return "TernaryLogic<" + Hex8(Reordered(gate.function, order)) + ">(" + at(0) + ", " +
               at(1) + ", " + at(2) + ")";
    }
    case Op::Input: break;
    }
    std::abort();
}

// The statement that XORs node (or constant) `node` into output word y; empty for Zero.
std::string OutputStatement(const Circuit& circuit, const RegisterPlan& plan, int q) {
    const int node = circuit.outputs[static_cast<std::size_t>(q)];
    const std::string y = "y" + std::to_string(q + 1);
    if (node == Zero) return "";
    if (node == One) return "    " + y + " = ~" + y + ";\n";
    if (!plan.foldsIntoOutput[static_cast<std::size_t>(node)])
        return "    " + y + " ^= " + Operand(node) + ";\n";
    // y ^ g(a, b) as one gate of (a, b, y), y last, where a memory operand may stand; an operand
    // that dies here goes first, for the gate's result overwrites it. The gate's third operand
    // reads b.
    const Node& gate = circuit.nodes[static_cast<std::size_t>(node)];
    const std::size_t here = circuit.nodes.size() + static_cast<std::size_t>(q);
    const bool swap = plan.lastRead[static_cast<std::size_t>(gate.a)] != here &&
                      plan.lastRead[static_cast<std::size_t>(gate.b)] == here;
    std::uint8_t function = 0;
    for (unsigned index = 0; index < 8; ++index) {
        unsigned a = index >> 2, b = (index >> 1) & 1U;
        if (swap) std::swap(a, b);
        const unsigned value = ((gate.function >> (4 * a + 2 * b + b)) & 1U) ^ (index & 1U);
        function = static_cast<std::uint8_t>(function | (value << index));
    }
    return "    " + y + " = TernaryLogic<" + Hex8(function) + ">(" +
           Operand(swap ? gate.b : gate.a) + ", " + Operand(swap ? gate.a : gate.b) + ", " + y +
           ");\n";
}

// The C++ text of one box's function, after a comment with its counts.
std::string EmitBox(const Circuit& circuit, int box, GateSet gateSet) {
    const RegisterPlan plan = PlanRegisters(circuit, gateSet);
    std::string body;
    int instructions = 0;
    for (std::size_t n = 6; n < circuit.nodes.size(); ++n) {
        if (plan.foldsIntoOutput[n]) continue;
        ++instructions;
        body += "    const V t" + std::to_string(n) + " = " +
                GateExpression(circuit.nodes[n], plan.operandOrder[n]) + ";\n";
    }
    for (int q = 0; q < 4; ++q) {
        const std::string statement = OutputStatement(circuit, plan, q);
        instructions += statement.empty() ? 0 : 1;
        body += statement;
    }
    return "// S" + std::to_string(box + 1) + ": " + std::to_string(circuit.gates) +
           (gateSet == GateSet::Ternary ? " ternary gates" : " gates") + ", " +
           std::to_string(instructions) + " instructions with the XOR into the left half.\n" +
           "template <class V>\ninline void S" + std::to_string(box + 1) +
           "(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {\n" + body + "}\n";
}

constexpr const char* GeneratorName = "quillmere_sbox_circuit_generator";

std::string SetName(GateSet gateSet) {
    return gateSet == GateSet::Ternary ? "ternary" : "gates";
}

std::string HeaderName(GateSet gateSet) {
    return gateSet == GateSet::Ternary ? "SBoxTernaryCircuits.h" : "SBoxGateCircuits.h";
}

// The whole header for the circuits of the given trials, one a box.
std::string Header(GateSet gateSet, const std::array<std::uint64_t, 8>& trials) {
    const bool ternary = gateSet == GateSet::Ternary;
    const char* space = ternary ? "TernaryCircuits" : "GateCircuits";
    std::string trialList;
    for (std::uint64_t trial : trials)
        trialList += (trialList.empty() ? "" : ",") + std::to_string(trial);
    std::string boxes;
    int total = 0;
    for (int box = 0; box < 8; ++box) {
        const Circuit circuit = RunTrial(box, gateSet, trials[static_cast<std::size_t>(box)]);
        Verify(circuit, box);
        total += circuit.gates;
        boxes += EmitBox(circuit, box, gateSet) + "\n";
    }
    std::string header =
        "#pragma once\n"
        "// Generated from the S-box tables of DesTables.h by SBoxCircuitGenerator.cpp; do not "
        "edit. Made by\n"
        "//   " +
        std::string(GeneratorName) + " " + SetName(gateSet) + " --trials " + trialList +
        " > cipher/" + HeaderName(gateSet) +
        "\n"
        "// whose trials, one a box, are the smallest circuits its --search mode found.\n"
        "//\n"
        "// S<b>(x1..x6, y1..y4) XORs the four output bits of box b (y1 is the value-8 bit) into\n"
        "// y1..y4, given the box's six input bits x1..x6 (x1 x6 select the row, x2..x5 the\n"
        "// column). V is a word type with bitwise operators; each bit position is one block.\n";
    header += ternary ? "// Gates: TernaryLogic<F>(a, b, c), bit 4a + 2b + c of F, one vpternlog; "
                        "the including\n// file defines it before this header.\n"
                      : "// Gates: AND, OR, XOR, AND-NOT and NOT.\n";
    header += "\nnamespace Unit_DESCrypt::" + std::string(space) + " {\n\n" + boxes +
              "// All eight boxes: " + std::to_string(total) + " gates.\n\n" +
              "template <int Box, class V>\n"
              "inline void SBox(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) "
              "{\n";
    for (int box = 1; box <= 8; ++box)
        header += "    " + std::string(box > 1 ? "else if" : "if") +
                  " constexpr (Box == " + std::to_string(box) + ") S" + std::to_string(box) +
                  "(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);\n";
    header += "}\n\n}  // namespace Unit_DESCrypt::" + std::string(space) + "\n";
    return header;
}

// For each box, the first of trials 0 .. count - 1 with the fewest gates.
std::array<std::uint64_t, 8> Search(GateSet gateSet, std::uint64_t count) {
    std::array<std::uint64_t, 8> best{};
    for (int box = 0; box < 8; ++box) {
        int fewest = 1 << 30;
        for (std::uint64_t trial = 0; trial < count; ++trial) {
            const int gates = RunTrial(box, gateSet, trial).gates;
            if (gates < fewest) {
                fewest = gates;
                best[static_cast<std::size_t>(box)] = trial;
                std::fprintf(stderr, "S%d: %d gates at trial %llu\n", box + 1, gates,
                             static_cast<unsigned long long>(trial));
            }
        }
    }
    return best;
}

bool ParseSet(const std::string& name, GateSet& gateSet) {
    if (name != "gates" && name != "ternary") return false;
    gateSet = name == "ternary" ? GateSet::Ternary : GateSet::Gates;
    return true;
}

bool ParseTrials(const std::string& list, std::array<std::uint64_t, 8>& trials) {
    std::istringstream fields(list);
    std::string field;
    std::size_t box = 0;
    while (std::getline(fields, field, ',')) {
        if (box == 8 || field.empty() || field.find_first_not_of("0123456789") != std::string::npos)
            return false;
        trials[box++] = std::stoull(field);
    }
    return box == 8;
}

// Regenerates a committed header from the command in its first lines and compares.
int Check(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    const std::string committed = contents.str();
    std::istringstream lines(committed);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string comment, program, set, option, trialList;
        words >> comment >> program >> set >> option >> trialList;
        GateSet gateSet{};
        std::array<std::uint64_t, 8> trials{};
        if (comment != "//" || program != GeneratorName) continue;
        if (!ParseSet(set, gateSet) || option != "--trials" || !ParseTrials(trialList, trials))
            break;
        if (Header(gateSet, trials) == committed) return 0;
        std::fprintf(stderr, "%s differs from what its command generates\n", path);
        return 1;
    }
    std::fprintf(stderr, "%s names no generator command\n", path);
    return 1;
}

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s gates|ternary --search COUNT    find the best of COUNT trials a box\n"
                 "       %s gates|ternary --trials T1,...,T8 print the header of these trials\n"
                 "       %s --check HEADER                  regenerate HEADER and compare\n",
                 program, program, program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") return Check(argv[2]);
    GateSet gateSet{};
    if (argc != 4 || !ParseSet(argv[1], gateSet)) return Usage(argv[0]);
    const std::string option = argv[2];
    std::array<std::uint64_t, 8> trials{};
    if (option == "--search") {
        const std::string count = argv[3];
        if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos)
            return Usage(argv[0]);
        trials = Search(gateSet, std::stoull(count));
    } else if (option != "--trials" || !ParseTrials(argv[3], trials)) {
        return Usage(argv[0]);
    }
    std::fputs(Header(gateSet, trials).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
