/*
 * Turns a ship design into a ShipCard and renders that card as plain text or Markdown.
 * BuildShipCard fills every text from the design's fixed fields through CardText.
 * BuildLoadedShipCard then adds per-weapon points from ExplainShipPoints and marks the rows that
 * have problems. Both formatters read only the card, so a card must be complete before it is
 * formatted. CostOfWeapon prices a ship twice, with and without one weapon.
 */
#include "app/ShipCard.h"

#include <algorithm>

#include "app/ShipChoices.h"
#include "rules/Utf8.h"
#include "ship/CostBreakdown.h"

namespace {

// "1 point", "-1 point", "2.5 points".
std::string PointsOf(const std::string& amount) {
    // Only exactly "1" or "-1" is singular; "0" and "1.0" take "points".
    return amount + (amount == "1" || amount == "-1" ? " point" : " points");
}

// Bytes below 0x20 and DEL always count. Bytes 0x80 to 0x9F count only when the text is read as
// Latin-1, because in UTF-8 they are continuation bytes of a longer character.
bool IsControl(unsigned char c, bool latin1) {
    return c < 0x20 || c == 0x7F || (latin1 && c >= 0x80 && c < 0xA0);
}

std::string Or(std::string text, std::string_view fallback) {
    return text.empty() ? std::string(fallback) : text;
}

std::string SignedNumber(int n) {
    return n > 0 ? "+" + std::to_string(n) : std::to_string(n);
}

// The notes with every line break as '\n' and no blank lines at either end.
std::string CardNotes(std::string_view bytes) {
    std::string lines;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
            lines += '\n';
        } else {
            lines += bytes[i];
        }
    }
    std::string text;
    std::size_t start = 0;
    // The `<=` runs once more after the last '\n', so the text after it, even if empty, is still a
    // line. Each line is tested for UTF-8 on its own by CardText, which also turns tabs and other
    // control bytes into blanks.
    while (start <= lines.size()) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        text += CardText(std::string_view(lines).substr(start, end - start));
        text += '\n';
        start = end + 1;
    }
    // Trims blanks and line breaks at both ends only: "a\r\n\r\nb  \r\n" becomes "a\n\nb", and the
    // first line's leading blanks go too. Text that is all blank gives an empty string.
    const std::size_t first = text.find_first_not_of(" \n");
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \n");
    return text.substr(first, last - first + 1);
}

// A line of notes: also what would make it a list, a quote or a heading rule.
std::string EscapeMarkdownLine(std::string_view line) {
    // Leading blanks would make a code block.
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    std::string out = EscapeMarkdown(line);
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) {
        return out;
    }
    // EscapeMarkdown already covers '#', '>' and the like. A line starting with '-', '+' or '='
    // would still read as a bullet or a heading underline, so that character is escaped too.
    if (std::string_view("-+=").find(out[first]) != std::string_view::npos) {
        out.insert(first, 1, '\\');
        return out;
    }
    // A run of digits followed by '.' or ')' would start a numbered list, so "12. rounds" becomes
    // "12\. rounds". Digits alone, or digits followed by anything else, stay as they are.
    std::size_t digits = first;
    while (digits < out.size() && out[digits] >= '0' && out[digits] <= '9') {
        ++digits;
    }
    if (digits > first && digits < out.size() && (out[digits] == '.' || out[digits] == ')')) {
        out.insert(digits, 1, '\\');
    }
    return out;
}

template <std::size_t N>
void MarkdownRow(std::string& out, const std::array<std::string, N>& cells) {
    out += '|';
    for (const std::string& cell : cells) {
        out += ' ' + EscapeMarkdown(cell) + " |";
    }
    out += '\n';
}

template <std::size_t N>
void MarkdownHeader(std::string& out, const std::array<const char*, N>& columns,
                    std::string_view firstRule, std::string_view otherRule) {
    std::array<std::string, N> cells;
    for (std::size_t i = 0; i < N; ++i) {
        cells[i] = columns[i];
    }
    MarkdownRow(out, cells);
    // The second row sets the alignment: firstRule goes under the first column and otherRule under
    // each other one, so "|---|:-:|:-:|" centres every column but the first.
    out += '|';
    for (std::size_t i = 0; i < N; ++i) {
        out += i == 0 ? firstRule : otherRule;
        out += '|';
    }
    out += '\n';
}

}  // namespace

std::string EscapeMarkdown(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Each of these characters gets a backslash before it, so "a_b|c" becomes "a\_b\|c". Other
        // bytes, including non-ASCII ones, pass through unchanged.
        if (std::string_view("\\`*_[]<>|#~&!").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string CardText(std::string_view bytes) {
    // The choice is made once for the whole string, so one invalid byte makes every byte in it
    // read as Latin-1, not just that one.
    const bool latin1 = !IsValidUtf8(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (IsControl(byte, latin1)) {
            out += ' ';
        } else if (latin1) {
            AppendLatin1(out, byte);
        } else {
            out += c;
        }
    }
    return out;
}

std::string Utf8Text(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    for (const char c : bytes) {
        AppendLatin1(out, static_cast<unsigned char>(c));
    }
    return out;
}

ShipCard BuildShipCard(const ShipClass& design, std::string_view systemName,
                       const FleetRules* fleet, bool priced) {
    ShipCard card;
    card.name = CardText(design.name.view());
    card.fleet = CardText(design.fleet.view());
    card.type = CardText(design.type.view());
    const std::string speed = CardText(design.speed.view());
    // The order here is the order both formats print. An empty speed, turn, shields or armor shows
    // "-", as do negative turrets, and a speed gets its " cm" unit.
    card.statistics = {
        {"Hits", std::to_string(design.hits)},
        {"Speed", speed.empty() ? "-" : speed + " cm"},
        {"Turn", Or(CardText(design.turn.view()), "-")},
        {"Shields", Or(CardText(design.shields.view()), "-")},
        {"Turrets", design.turrets >= 0 ? std::to_string(design.turrets) : "-"},
        {"Armor", Or(CardText(design.armor.view()), "-")},
        {"Fudge", SignedNumber(design.fudge)},
    };
    // Each row's four cells come from WeaponRowTexts and then pass through CardText, so a name
    // taken from the rules is cleaned like one taken from the design.
    for (int i = 0; i < InUse(design.weaponCount, design.weapons); ++i) {
        std::array<std::string, 4> row = WeaponRowTexts(fleet, design.weapons[i]);
        for (std::string& cell : row) {
            cell = CardText(cell);
        }
        card.weapons.push_back(std::move(row));
    }
    for (int i = 0; i < InUse(design.specialCount, design.specials); ++i) {
        const ShipSpecial& special = design.specials[i];
        card.specials.push_back({CardText(special.name.view()), CardText(special.effect.view()),
                                 std::to_string(special.points)});
    }
    card.notes = CardNotes(design.notes.view());
    card.hits = design.hits;
    card.priced = priced;
    card.points = design.points;
    card.system = CardText(systemName);
    return card;
}

ShipCard BuildLoadedShipCard(const LoadedShip& loaded, std::string_view systemName) {
    ShipCard card = BuildShipCard(loaded.design, systemName, loaded.fleet, loaded.priced);
    // Weapon points need a price and all three rules records. Without them weaponPoints stays
    // empty and neither format prints per-weapon points.
    if (loaded.priced && loaded.system != nullptr && loaded.fleet != nullptr &&
        loaded.hull != nullptr) {
        AddWeaponPoints(card, loaded.design, *loaded.system, *loaded.fleet, *loaded.hull);
    }
    MarkCardProblems(card, loaded.problems);
    return card;
}

void AddWeaponPoints(ShipCard& card, const ShipClass& design, const PointsSystem& system,
                     const FleetRules& fleet, const HullType& hull) {
    // Makes one entry per weapon row, blank until a Weapon term with that index fills it. The
    // equal sizes are what lets FormatCardMarkdown add its Points column.
    card.weaponPoints.assign(card.weapons.size(), std::string());
    for (const CostTerm& term : ExplainShipPoints(design, system, fleet, hull).terms) {
        if (term.kind == CostTermKind::Weapon && term.index >= 0 &&
            term.index < static_cast<int>(card.weaponPoints.size())) {
            card.weaponPoints[static_cast<std::size_t>(term.index)] = term.amount.ToString();
        }
    }
}

void MarkCardProblems(ShipCard& card, const std::vector<ShipProblem>& problems) {
    for (const ShipProblem& problem : problems) {
        card.problems.push_back(CardText(problem.message));
        // A problem with no weapon, or with a weapon past the card's rows, is listed but marks no
        // row. Several problems on one weapon mark it only once.
        if (problem.weapon >= 0 && problem.weapon < static_cast<int>(card.weapons.size())) {
            std::string& armament = card.weapons[static_cast<std::size_t>(problem.weapon)][0];
            if (!armament.ends_with(" (!)")) {
                armament += " (!)";
            }
        }
    }
}

WeaponCost CostOfWeapon(const ShipClass& ship, int slot, const WeaponSystem& weapon,
                        const PointsSystem& system, const FleetRules& fleet, const HullType& hull) {
    // Prices two copies of the ship: `with` holds the weapon at `index`. `without` lacks the
    // weapon in `slot`, or is the ship as it stands when adding.
    const int count = InUse(ship.weaponCount, ship.weapons);
    ShipClass with = ship;
    ShipClass without = ship;
    int index = slot;
    // When adding, the weapon goes after the last one in use, or onto the last slot when all
    // kMaxWeaponSystems are full. For example, 3 weapons in use give index 3 and with.weaponCount
    // 4.
    if (slot < 0 || slot >= count) {
        index = std::min(count, kMaxWeaponSystems - 1);
        with.weaponCount = index + 1;
    } else {
        // When replacing, later weapons move down one slot and the freed last slot is cleared.
        // With weapons A,B,C and slot 1, `without` holds A,C.
        std::copy(without.weapons + slot + 1, without.weapons + count, without.weapons + slot);
        without.weapons[count - 1] = WeaponSystem{};
        without.weaponCount = count - 1;
    }
    with.weapons[index] = weapon;
    WeaponCost cost;
    const CostBreakdown priced = ExplainShipPoints(with, system, fleet, hull);
    for (const CostTerm& term : priced.terms) {
        if (term.kind == CostTermKind::Weapon && term.index == index) {
            cost.own = term.amount;
        }
    }
    // `change` compares the two totals, so it includes the roundings and heavy-weapon rules the
    // weapon triggers. `own` is only the weapon's term and stays default when no term carries that
    // index.
    cost.change = priced.points - ExplainShipPoints(without, system, fleet, hull).points;
    return cost;
}

std::string WeaponCostText(const WeaponCost& cost) {
    const std::string own = cost.own.ToString();
    // For example, own 12.5 and change -5 give "12.5 points for the weapon; the ship's price goes
    // down by 5".
    std::string text = own + (own == "1" ? " point" : " points") + " for the weapon; ";
    if (cost.change == 0) {
        return text + "the ship's price stays as it is";
    }
    return text + "the ship's price goes " + (cost.change > 0 ? "up" : "down") + " by " +
           std::to_string(cost.change > 0 ? cost.change : -cost.change);
}

std::string CardPointsLine(const ShipCard& card) {
    if (!card.priced) {
        return "not priced under " + card.system;
    }
    return std::to_string(card.points) + " (" + card.system + ")";
}

std::string FormatCardText(const ShipCard& card) {
    std::string out = Or(card.name, "(no class name)") + "\n";
    out += "Fleet: " + Or(card.fleet, "-") + "\n";
    out += "Type: " + Or(card.type, "-") + "\n";
    out += "Points: " + CardPointsLine(card) + "\n";
    for (const std::string& problem : card.problems) {
        out += "(!) " + problem + "\n";
    }
    out += "\n";

    std::string statistics;
    for (const auto& [label, value] : card.statistics) {
        statistics += (statistics.empty() ? "" : ", ") + label + ": " + value;
    }
    out += statistics + "\n\n";

    if (card.weapons.empty()) {
        out += "Weapons: none\n";
    } else {
        out += "Weapons:\n";
        for (std::size_t i = 0; i < card.weapons.size(); ++i) {
            const auto& row = card.weapons[i];
            // Each line gives the armament, then labels the other cells from kCardWeaponColumns,
            // as in "- Forward Lance Battery: Range/Speed 30, Firepower/Str 2, Fire Arc Front (6
            // points)". Empty cells show "-".
            out += "- " + Or(row[0], "-") + ": ";
            for (std::size_t column = 1; column < row.size(); ++column) {
                out += std::string(column > 1 ? ", " : "") + kCardWeaponColumns[column] + " " +
                       Or(row[column], "-");
            }
            if (i < card.weaponPoints.size() && !card.weaponPoints[i].empty()) {
                out += " (" + PointsOf(card.weaponPoints[i]) + ")";
            }
            out += "\n";
        }
    }
    out += "\n";
    if (card.specials.empty()) {
        out += "Specials: none\n";
    } else {
        out += "Specials:\n";
        for (const auto& row : card.specials) {
            out += "- " + Or(row[0], "-") + (row[1].empty() ? "" : ": " + row[1]) + " (" +
                   PointsOf(row[2]) + ")\n";
        }
    }
    if (!card.notes.empty()) {
        out += "\nNotes:\n" + card.notes + "\n";
    }
    return out;
}

std::string FormatCardMarkdown(const ShipCard& card) {
    std::string out = "## " + EscapeMarkdown(Or(card.name, "(no class name)")) + "\n\n";
    out += "**Fleet:** " + EscapeMarkdown(Or(card.fleet, "-")) + "  \n";
    out += "**Type:** " + EscapeMarkdown(Or(card.type, "-")) + "  \n";
    out += "**Points:** " + EscapeMarkdown(CardPointsLine(card)) + "\n\n";
    for (const std::string& problem : card.problems) {
        out += "> (!) " + EscapeMarkdown(problem) + "\n";
    }
    if (!card.problems.empty()) {
        out += "\n";
    }

    std::string labels = "|";
    std::string rule = "|";
    std::string values = "|";
    for (const auto& [label, value] : card.statistics) {
        labels += ' ' + label + " |";
        rule += ":-:|";
        values += ' ' + EscapeMarkdown(value) + " |";
    }
    out += labels + "\n" + rule + "\n" + values + "\n\n";

    out += "### Weapons\n\n";
    if (card.weapons.empty()) {
        out += "None.\n\n";
    } else {
        // The Points column appears only when weaponPoints has one entry per row, as after
        // AddWeaponPoints. It fills the fifth place of an array whose first four come from the
        // weapon columns.
        if (card.weaponPoints.size() == card.weapons.size()) {
            std::array<const char*, 5> columns{};
            std::copy(kCardWeaponColumns.begin(), kCardWeaponColumns.end(), columns.begin());
            columns.back() = "Points";
            MarkdownHeader(out, columns, "---", ":-:");
            for (std::size_t i = 0; i < card.weapons.size(); ++i) {
                std::array<std::string, 5> cells;
                std::copy(card.weapons[i].begin(), card.weapons[i].end(), cells.begin());
                cells.back() = card.weaponPoints[i];
                MarkdownRow(out, cells);
            }
        } else {
            MarkdownHeader(out, kCardWeaponColumns, "---", ":-:");
            for (const auto& row : card.weapons) {
                MarkdownRow(out, row);
            }
        }
        out += "\n";
    }
    out += "### Specials\n\n";
    if (card.specials.empty()) {
        out += "None.\n";
    } else {
        MarkdownHeader(out, kCardSpecialColumns, "---", "---");
        for (const auto& row : card.specials) {
            MarkdownRow(out, row);
        }
    }
    if (!card.notes.empty()) {
        out += "\n### Notes\n\n";
        // A line break inside a paragraph is kept as a hard break.
        std::size_t start = 0;
        while (start <= card.notes.size()) {
            const std::size_t end = std::min(card.notes.find('\n', start), card.notes.size());
            const std::string_view line = std::string_view(card.notes).substr(start, end - start);
            // A line gets a trailing backslash, a hard break, unless it is empty, the last one, or
            // followed by a blank line where the paragraph ends anyway. Notes "a\nb\n\nc" give the
            // lines "a\", "b", "" and "c".
            const bool last = end >= card.notes.size();
            const bool nextBlank =
                !last && (end + 1 >= card.notes.size() || card.notes[end + 1] == '\n');
            out += EscapeMarkdownLine(line);
            out += line.empty() || last || nextBlank ? "\n" : "\\\n";
            start = end + 1;
        }
    }
    return out;
}
