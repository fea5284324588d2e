// The resynthesis pass of the S-box generator on small hand-built circuits: each row is built to
// need one kind of rewrite (or none), and the pass must reach the expected gate count while every
// output keeps its truth table and every gate still follows its operands.

#include "SBoxCircuit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Unit_DESCrypt::CircuitSearch;

namespace {

// Node numbers of the inputs: MakeCircuit puts six input nodes at 0 to 5, so a row's first gate is
// node 6.
constexpr int X1 = 0, X2 = 1, X3 = 2, X4 = 3, X5 = 4;

// A gate of a hand-built circuit; its table is computed when the circuit is built.
struct Gate {
    Op op;
    // Left out for gates of one or two operands, which never read it; a NOT's b is likewise only a
    // filler 0.
    int a, b, c = 0;
    std::uint8_t function = 0;  // a ternary gate's, bit 4a + 2b + c
};

// Each gate may name only nodes before it; otherwise Evaluate stops there and the remaining tables
// stay 0.
Circuit MakeCircuit(const std::vector<Gate>& gates, std::array<int, 4> outputs) {
    Circuit circuit;
    for (int i = 0; i < 6; ++i) circuit.nodes.push_back({InputTable(i), Op::Input, i, 0, 0, 0});
    for (const Gate& gate : gates)
        circuit.nodes.push_back({0, gate.op, gate.a, gate.b, gate.c, gate.function});
    // Evaluate works from the ops and operands alone, so the 0 tables stored above do no harm.
    const std::vector<TruthTable> tables = Evaluate(circuit);
    for (std::size_t n = 0; n < tables.size(); ++n) circuit.nodes[n].table = tables[n];
    circuit.outputs = outputs;
    circuit.gates = static_cast<int>(gates.size());
    return circuit;
}

std::string Hex(TruthTable table) {
    // Sixteen digits and the terminator take 17 characters.
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(table));
    return text;
}

struct ResynthesisCase {
    const char* name;
    GateSet gateSet;
    std::vector<Gate> gates;  // nodes 6, 7, ...
    std::array<int, 4> outputs;
    int gatesAfter;
};

TEST(SBoxCircuitResynthesis, RemovesTheGatesEachCircuitWasBuiltToLose) {
    // Bit 4a + 2b + c holds the result: 0xC0 sets bits 6 and 7, so a AND b whatever c is. Rows
    // that need two operands repeat the second as c.
    constexpr std::uint8_t andTable = 0xC0, orTable = 0xFC, xor3Table = 0x96, and3Table = 0x80,
                           majorityTable = 0xE8;
    // In the second row node 7 is (X1 & X2) & X3 and becomes X1 & node 8, which leaves node 6
    // unread: three gates become two, and node 8 has to be renumbered ahead of its new reader. In
    // the fourth, (X1 & X2) | X3 fits one ternary gate over X1, X2, X3 with function 0xEA.
    const ResynthesisCase cases[] = {
        {"NOT read by one AND becomes an AND-NOT",
         GateSet::Gates,
         {{Op::Not, X2, 0}, {Op::And, X1, 6}},
         {7, Zero, Zero, Zero},
         1},
        {"AND recomputed over a later gate, which must move before it",
         GateSet::Gates,
         {{Op::And, X1, X2}, {Op::And, 6, X3}, {Op::And, X2, X3}},
         {8, 7, Zero, Zero},
         2},
        {"two-input circuit that cannot shrink",
         GateSet::Gates,
         {{Op::Xor, X1, X2}, {Op::And, 6, X3}},
         {6, 7, Zero, One},
         2},
        {"ternary gate read by one other merges into it",
         GateSet::Ternary,
         {{Op::Ternary, X1, X2, X2, andTable}, {Op::Ternary, 6, X3, X3, orTable}},
         {Zero, 7, Zero, Zero},
         1},
        {"ternary gate merged over a later gate, which must move before it",
         GateSet::Ternary,
         {{Op::Ternary, X1, X2, X2, andTable},
          {Op::Ternary, 6, X3, X4, and3Table},
          {Op::Ternary, X3, X4, X4, andTable}},
         {8, 7, Zero, Zero},
         2},
        {"ternary circuit that cannot shrink",
         GateSet::Ternary,
         {{Op::Ternary, X1, X2, X3, xor3Table}, {Op::Ternary, 6, X4, X5, majorityTable}},
         {6, 7, 6, 7},
         2},
    };
    for (const ResynthesisCase& row : cases) {
        SCOPED_TRACE(row.name);
        Circuit circuit = MakeCircuit(row.gates, row.outputs);
        ASSERT_EQ(Evaluate(circuit).size(), circuit.nodes.size()) << "the row is built wrong";
        // Taken before the pass runs, because it may renumber the nodes that row.outputs names.
        std::array<TruthTable, 4> expected{};
        for (std::size_t q = 0; q < 4; ++q) {
            const int node = row.outputs[q];
            expected[q] = node == Zero  ? 0
                          : node == One ? All
                                        : circuit.nodes[static_cast<std::size_t>(node)].table;
        }
        Resynthesise(circuit, row.gateSet);
        EXPECT_EQ(circuit.gates, row.gatesAfter);
        // The six inputs stay even when no gate reads them. A mismatch ends the whole test, not
        // just this row.
        ASSERT_EQ(circuit.nodes.size(), static_cast<std::size_t>(6 + circuit.gates));
        const std::vector<TruthTable> tables = Evaluate(circuit);
        // Evaluate returns early at a gate whose operand does not come before it, so a full-length
        // result proves the order.
        ASSERT_EQ(tables.size(), circuit.nodes.size()) << "a gate precedes one of its operands";
        // The search matches candidates by their stored tables, so a rewritten gate's table must
        // agree with its op and operands.
        for (std::size_t n = 0; n < tables.size(); ++n)
            EXPECT_EQ(Hex(tables[n]), Hex(circuit.nodes[n].table)) << "node " << n;
        for (std::size_t q = 0; q < 4; ++q) {
            // Outputs are compared by position, not node number: in the second row output 0 moves
            // from node 8 to node 6.
            const int node = circuit.outputs[q];
            const TruthTable table = node == Zero  ? 0
                                     : node == One ? All
                                                   : tables[static_cast<std::size_t>(node)];
            EXPECT_EQ(Hex(table), Hex(expected[q])) << "output " << q;
        }
        for (const Node& node : circuit.nodes)
            if (row.gateSet == GateSet::Ternary)
                EXPECT_TRUE(node.op == Op::Input || node.op == Op::Ternary);
            else
                EXPECT_NE(node.op, Op::Ternary);
    }
}

}  // namespace
