/*
 * Turns cost breakdowns into terminal text and JSON: one design's terms as a column of aligned
 * amounts ending in the points, the terms as a JSON array, or two designs compared row by row.
 * MatchTerms pairs the terms of two breakdowns into rows, and PrintComparison lays those rows out
 * in columns padded by Width, which counts the characters a terminal shows rather than bytes.
 * BreakdownOf dereferences the LoadedShip's system, fleet and hull pointers, so they must be set
 * before it is called.
 */
#include "cli/BreakdownText.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cli/CliText.h"

namespace {

// Characters a terminal shows for valid UTF-8: every byte but continuation bytes.
std::size_t Width(const std::string& utf8) {
    // Counts each byte that starts a character, so a two-byte UTF-8 character adds 1, not 2.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Text as wide as `width` or wider comes back unchanged and is never cut; "12" padded to 5 becomes
// three blanks and then "12".
std::string PadLeft(const std::string& text, std::size_t width) {
    const std::size_t shown = Width(text);
    return shown >= width ? text : std::string(width - shown, ' ') + text;
}

std::string PadRight(const std::string& text, std::size_t width) {
    const std::size_t shown = Width(text);
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

// A row of a comparison: the same term of both designs, or of one of them.
struct Row {
    std::string name;
    // This side is empty when its design lacks the term; at least one of `a` and `b` is always
    // set, and the sort below relies on that.
    std::optional<CostTerm> a;
    std::optional<CostTerm> b;
};

// Terms are matched by kind, name and how often that name came before: weapon
// 2 with weapon 2, a heavy-weapon rule with the rule of the same code, even
// when two systems list their rules in different orders.
std::vector<Row> MatchTerms(const CostBreakdown& a, const CostBreakdown& b) {
    using Key = std::tuple<CostTermKind, std::string, int>;
    // The key is kind, name and occurrence, so the second "Laser" of A shares a row with the
    // second "Laser" of B, and a third "Laser" only A has gets a row with no `b`.
    std::map<Key, Row> rows;
    const auto add = [&rows](const CostBreakdown& breakdown, bool first) {
        std::map<std::pair<CostTermKind, std::string>, int> seen;
        for (const CostTerm& term : breakdown.terms) {
            const int occurrence = seen[{term.kind, term.name}]++;
            Row& row = rows[Key{term.kind, term.name, occurrence}];
            row.name = term.name;
            (first ? row.a : row.b) = term;
        }
    };
    add(a, true);
    add(b, false);
    std::vector<Row> ordered;
    for (auto& [key, row] : rows) {
        ordered.push_back(std::move(row));
    }
    // The map orders by kind first; within a kind keep the designs' own order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Row& x, const Row& y) {
        const CostTerm& tx = x.a ? *x.a : *x.b;
        const CostTerm& ty = y.a ? *y.a : *y.b;
        if (tx.kind != ty.kind) {
            return tx.kind < ty.kind;
        }
        // A row takes the smaller index its terms had in their breakdowns, and 1 << 30 stands for
        // a missing side so that side never wins the min; a row at A index 2 and B index 5 sorts
        // at 2.
        const auto position = [](const Row& row) {
            return std::min(row.a ? row.a->index : 1 << 30, row.b ? row.b->index : 1 << 30);
        };
        return position(x) < position(y);
    });
    return ordered;
}

std::string AmountOr(const std::optional<CostTerm>& term, const char* none) {
    return term ? term->amount.ToString() : none;
}

}  // namespace

CostBreakdown BreakdownOf(const LoadedShip& loaded) {
    return ExplainShipPoints(loaded.design, *loaded.system, *loaded.fleet, *loaded.hull);
}

void PrintBreakdown(std::ostream& out, const CostBreakdown& breakdown) {
    // The column is as wide as the widest amount, the total included, measured in bytes of the
    // decimal text.
    std::size_t width = std::to_string(breakdown.points).size();
    for (const CostTerm& term : breakdown.terms) {
        width = std::max(width, term.amount.ToString().size());
    }
    for (const CostTerm& term : breakdown.terms) {
        out << "  " << PadLeft(term.amount.ToString(), width) << "  " << ForDisplay(TermText(term))
            << '\n';
    }
    out << "  " << PadLeft(std::to_string(breakdown.points), width) << "  Points\n";
}

nlohmann::json BreakdownJson(const CostBreakdown& breakdown) {
    nlohmann::json terms = nlohmann::json::array();
    for (const CostTerm& term : breakdown.terms) {
        terms.push_back({{"term", ForDisplay(TermText(term))}, {"amount", term.amount.ToString()}});
    }
    return terms;
}

void PrintComparison(std::ostream& out, const CostBreakdown& a, const CostBreakdown& b) {
    struct Line {
        std::string name, a, b, difference, chosen;
    };
    std::vector<Line> lines{{"term", "A", "B", "B - A", "A | B"}};
    for (const Row& row : MatchTerms(a, b)) {
        // This is B minus A; a term that one design lacks counts as a default Currency on that
        // side.
        const Currency difference =
            (row.b ? row.b->amount : Currency{}) - (row.a ? row.a->amount : Currency{});
        const std::string detailA = row.a ? row.a->detail : "-";
        const std::string detailB = row.b ? row.b->detail : "-";
        // The detail column shows both details when they differ, for example "Fast | -" for a term
        // with detail "Fast" that only A has. It shows one detail when they agree, and nothing
        // when both are empty.
        std::string chosen;
        if (detailA != detailB) {
            chosen = detailA + " | " + detailB;
        } else if (!detailA.empty()) {
            chosen = detailA;
        }
        lines.push_back({ForDisplay(row.name), AmountOr(row.a, "-"), AmountOr(row.b, "-"),
                         SignedAmount(difference), ForDisplay(chosen)});
    }
    lines.push_back({"Points", std::to_string(a.points), std::to_string(b.points),
                     SignedAmount(Currency::FromWhole(b.points) - Currency::FromWhole(a.points)),
                     ""});

    // Only the first four columns are padded; the detail column comes last and is left ragged.
    std::size_t widths[4] = {};
    for (const Line& line : lines) {
        widths[0] = std::max(widths[0], Width(line.name));
        widths[1] = std::max(widths[1], Width(line.a));
        widths[2] = std::max(widths[2], Width(line.b));
        widths[3] = std::max(widths[3], Width(line.difference));
    }
    for (const Line& line : lines) {
        std::string text = PadRight(line.name, widths[0]) + "  " + PadLeft(line.a, widths[1]) +
                           "  " + PadLeft(line.b, widths[2]) + "  " +
                           PadLeft(line.difference, widths[3]);
        if (!line.chosen.empty()) {
            text += "  " + line.chosen;
        }
        out << text << '\n';
    }
}
