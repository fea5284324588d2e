#include "SBoxCircuit.h"

#include <cstddef>
#include <utility>

namespace Unit_DESCrypt::CircuitSearch {

namespace {

// The operands a gate reads (a NOT reads one; a two-input gate two).
std::vector<int> OperandsOf(const Node& node) {
    switch (node.op) {
    case Op::Input: return {};
    case Op::Not: return {node.a};
    case Op::Ternary: return {node.a, node.b, node.c};
    default: return {node.a, node.b};
    }
}

// The number of gates the outputs need when gate `changed` is `replacement`, which may read
// nodes numbered after it.
int LiveGates(const Circuit& circuit, int changed, const Node& replacement) {
    std::vector<bool> live(circuit.nodes.size(), false);
    std::vector<int> pending;
    for (int node : circuit.outputs)
        if (node >= 0) pending.push_back(node);
    int count = 0;
    while (!pending.empty()) {
        const int n = pending.back();
        pending.pop_back();
        if (live[static_cast<std::size_t>(n)]) continue;
        live[static_cast<std::size_t>(n)] = true;
        if (n < 6) continue;
        ++count;
        for (int operand :
             OperandsOf(n == changed ? replacement : circuit.nodes[static_cast<std::size_t>(n)]))
            pending.push_back(operand);
    }
    return count;
}

// Puts the nodes in an order where each follows its operands (keeping the given order where it
// already is one) and drops the gates no output needs.
void SortAndPrune(Circuit& circuit) {
    const std::size_t size = circuit.nodes.size();
    std::vector<bool> live(size, false);
    for (int node : circuit.outputs)
        if (node >= 0) live[static_cast<std::size_t>(node)] = true;
    // Operands may now follow their readers, so liveness spreads until nothing changes.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t n = 6; n < size; ++n) {
            if (!live[n]) continue;
            for (int operand : OperandsOf(circuit.nodes[n]))
                if (!live[static_cast<std::size_t>(operand)]) {
                    live[static_cast<std::size_t>(operand)] = true;
                    grew = true;
                }
        }
    }
    std::vector<int> renumbered(size, -1);
    std::vector<Node> sorted;
    for (std::size_t n = 0; n < 6; ++n) {
        renumbered[n] = static_cast<int>(n);
        sorted.push_back(circuit.nodes[n]);
    }
    for (bool placed = true; placed;) {
        placed = false;
        for (std::size_t n = 6; n < size; ++n) {
            if (!live[n] || renumbered[n] >= 0) continue;
            bool ready = true;
            for (int operand : OperandsOf(circuit.nodes[n]))
                ready = ready && renumbered[static_cast<std::size_t>(operand)] >= 0;
            if (!ready) continue;
            Node node = circuit.nodes[n];
            node.a = renumbered[static_cast<std::size_t>(node.a)];
            node.b = node.op == Op::Not ? 0 : renumbered[static_cast<std::size_t>(node.b)];
            node.c = node.op == Op::Ternary ? renumbered[static_cast<std::size_t>(node.c)] : 0;
            renumbered[n] = static_cast<int>(sorted.size());
            sorted.push_back(node);
            placed = true;
            break;  // the earliest ready node goes next, which keeps an order that is valid
        }
    }
    for (int& node : circuit.outputs)
        if (node >= 0) node = renumbered[static_cast<std::size_t>(node)];
    circuit.nodes = std::move(sorted);
    circuit.gates = static_cast<int>(circuit.nodes.size()) - 6;
}

// A ternary gate of `function` over `operands` whose truth table counts only at the indices in
// `present` (the others never occur): an operand the function need not read is replaced by one
// it reads, so that the gate keeps no node alive for nothing.
Node ReadingOnlyWhatItNeeds(unsigned function, unsigned present, std::array<int, 3> operands,
                            TruthTable table) {
    std::array<bool, 3> reads{};
    for (unsigned position = 0; position < 3; ++position) {
        const unsigned bit = 4U >> position;
        bool needed = false;
        for (unsigned index = 0; index < 8; ++index)
            if (!(index & bit) && ((present >> index) & 1U) && ((present >> (index | bit)) & 1U) &&
                ((function >> index) & 1U) != ((function >> (index | bit)) & 1U))
                needed = true;
        reads[position] = needed;
        if (needed) continue;
        // Both indices of each pair get the value of the one that occurs.
        for (unsigned index = 0; index < 8; ++index) {
            if (index & bit) continue;
            const unsigned pair = (1U << index) | (1U << (index | bit));
            if (!(present & pair)) continue;
            const unsigned from = ((present >> index) & 1U) ? index : index | bit;
            const unsigned value = (function >> from) & 1U;
            function = (function & ~pair) | (value << index) | (value << (index | bit));
            present |= pair;
        }
    }
    int kept = Zero;
    for (std::size_t position = 0; position < 3; ++position)
        if (reads[position]) kept = operands[position];
    for (std::size_t position = 0; position < 3; ++position)
        if (!reads[position]) operands[position] = kept;
    return {table,       Op::Ternary, operands[0],
            operands[1], operands[2], static_cast<std::uint8_t>(function)};
}

// The single gates over the candidates that compute `table`, each passed to `use` until it
// returns true.
template <class Use>
void GatesComputing(TruthTable table, const std::vector<Node>& nodes,
                    const std::vector<int>& candidates, GateSet gateSet, Use use) {
    const std::size_t count = candidates.size();
    auto tableOf = [&](std::size_t k) {
        return nodes[static_cast<std::size_t>(candidates[k])].table;
    };
    if (gateSet == GateSet::Gates) {
        for (std::size_t i = 0; i < count; ++i) {
            const int p = candidates[i];
            const TruthTable x = tableOf(i);
            if (~x == table && use(Node{table, Op::Not, p, 0, 0, 0})) return;
            for (std::size_t j = 0; j < count; ++j) {
                if (j == i) continue;
                const int q = candidates[j];
                const TruthTable y = tableOf(j);
                if ((x & ~y) == table && use(Node{table, Op::AndNot, p, q, 0, 0})) return;
                if (j < i) continue;
                if ((x & y) == table && use(Node{table, Op::And, p, q, 0, 0})) return;
                if ((x | y) == table && use(Node{table, Op::Or, p, q, 0, 0})) return;
                if ((x ^ y) == table && use(Node{table, Op::Xor, p, q, 0, 0})) return;
            }
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const TruthTable x = tableOf(i);
        const TruthTable one[2] = {~x, x};
        for (std::size_t j = i + 1; j < count; ++j) {
            const TruthTable y = tableOf(j);
            const TruthTable two[4] = {one[0] & ~y, one[0] & y, one[1] & ~y, one[1] & y};
            for (std::size_t k = j + 1; k < count; ++k) {
                const TruthTable z = tableOf(k);
                TruthTable three[8];
                for (int r = 0; r < 4; ++r) {
                    three[2 * r] = two[r] & ~z;
                    three[2 * r + 1] = two[r] & z;
                }
                const int function = FunctionOnRegions(table, three, 8);
                if (function < 0) continue;
                unsigned present = 0;
                for (unsigned r = 0; r < 8; ++r)
                    if (three[r] != 0) present |= 1U << r;
                if (use(ReadingOnlyWhatItNeeds(static_cast<unsigned>(function), present,
                                               {candidates[i], candidates[j], candidates[k]},
                                               table)))
                    return;
            }
        }
    }
}

// Recomputes one gate, the first that can be recomputed to a gain, to the largest gain; true
// when the circuit changed.
bool ResynthesiseOneGate(Circuit& circuit, GateSet gateSet) {
    const int size = static_cast<int>(circuit.nodes.size());
    const int before = LiveGates(circuit, -1, Node{});
    for (int g = 6; g < size; ++g) {
        // The nodes that read g, directly or not, cannot be its operands.
        std::vector<bool> readsG(static_cast<std::size_t>(size), false);
        readsG[static_cast<std::size_t>(g)] = true;
        for (int n = g + 1; n < size; ++n)
            for (int operand : OperandsOf(circuit.nodes[static_cast<std::size_t>(n)]))
                if (readsG[static_cast<std::size_t>(operand)])
                    readsG[static_cast<std::size_t>(n)] = true;
        std::vector<int> candidates;
        for (int n = 0; n < size; ++n)
            if (!readsG[static_cast<std::size_t>(n)]) candidates.push_back(n);
        int fewest = before;
        Node best{};
        GatesComputing(circuit.nodes[static_cast<std::size_t>(g)].table, circuit.nodes, candidates,
                       gateSet, [&](const Node& replacement) {
                           const int live = LiveGates(circuit, g, replacement);
                           if (live < fewest) {
                               fewest = live;
                               best = replacement;
                           }
                           return false;
                       });
        if (fewest < before) {
            circuit.nodes[static_cast<std::size_t>(g)] = best;
            SortAndPrune(circuit);
            return true;
        }
    }
    return false;
}

}  // namespace

void Resynthesise(Circuit& circuit, GateSet gateSet) {
    while (ResynthesiseOneGate(circuit, gateSet)) {
    }
}

std::vector<TruthTable> Evaluate(const Circuit& circuit) {
    std::vector<TruthTable> tables;
    for (const Node& node : circuit.nodes) {
        const int before = static_cast<int>(tables.size());
        for (int operand : OperandsOf(node))
            if (operand < 0 || operand >= before) return tables;
        auto at = [&](int operand) { return tables[static_cast<std::size_t>(operand)]; };
        switch (node.op) {
        case Op::Input: tables.push_back(InputTable(node.a)); break;
        case Op::And: tables.push_back(at(node.a) & at(node.b)); break;
        case Op::Or: tables.push_back(at(node.a) | at(node.b)); break;
        case Op::Xor: tables.push_back(at(node.a) ^ at(node.b)); break;
        case Op::AndNot: tables.push_back(at(node.a) & ~at(node.b)); break;
        case Op::Not: tables.push_back(~at(node.a)); break;
        case Op::Ternary:
            tables.push_back(ApplyTernary(node.function, at(node.a), at(node.b), at(node.c)));
            break;
        }
    }
    return tables;
}

}  // namespace Unit_DESCrypt::CircuitSearch
