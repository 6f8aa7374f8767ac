/*
 * Builds a roster's game pack and renders it as text or Markdown. BuildSheet turns the roster and
 * its RosterCosts into card-ready text, and BuildGamePack adds one RecordCard per distinct ship
 * file with the number of ships that use it. FormatGamePackText and FormatGamePackMarkdown render
 * the same pack in the same order: header, commanders, squadrons, problems, notices, then the
 * cards. Roster entries and cost entries are walked in parallel by index, and each loop stops at
 * the shorter of the two, so entries without a partner are left out.
 */
#include "fleet/GamePack.h"

#include <algorithm>

#include "app/ShipChoices.h"
#include "rules/TextConventions.h"
#include "ship/ShipFile.h"

namespace {

RosterSheet BuildSheet(std::string_view name, const Roster& roster, const RosterCosts& costs) {
    RosterSheet sheet;
    sheet.name = CardText(name);
    sheet.list = CardText(roster.list);
    // Without a system the sheet's system stays empty, and both formatters then leave out the
    // points system line.
    if (costs.system != nullptr) {
        sheet.system = CardText(costs.system->name.view());
    }
    sheet.total = TotalText(roster, costs.total);
    for (std::size_t i = 0; i < roster.commanders.size() && i < costs.commanders.size(); ++i) {
        const CommanderCost& cost = costs.commanders[i];
        SheetCommander commander;
        commander.label = CardText(cost.label);
        commander.points = cost.points;
        if (cost.rank != nullptr) {
            commander.leadership = CardText(cost.rank->leadership.view());
            commander.reRolls = cost.rank->reRolls;
        }
        const auto& extras = roster.commanders[i].extras;
        for (std::size_t j = 0; j < extras.size() && j < cost.extras.size(); ++j) {
            // Effects are listed only when the cost matched a known fleet-list extra; otherwise
            // the extra shows its name and points alone.
            SheetExtra extra{CardText(extras[j].name), cost.extras[j].points, {}};
            if (const FleetListExtra* known = cost.extras[j].extra) {
                for (const FixedText<64>& effect : known->effects) {
                    extra.effects.push_back(CardText(effect.view()));
                }
            }
            commander.extras.push_back(std::move(extra));
        }
        sheet.commanders.push_back(std::move(commander));
    }
    for (std::size_t s = 0; s < roster.squadrons.size() && s < costs.squadrons.size(); ++s) {
        const SquadronCost& cost = costs.squadrons[s];
        SheetSquadron squadron{CardText(cost.label), cost.points, {}};
        const auto& ships = roster.squadrons[s].ships;
        for (std::size_t k = 0; k < ships.size() && k < cost.ships.size(); ++k) {
            const ClassPrice& price = cost.ships[k].price;
            // An unpriced class shows exactly "-". ShipLineText tests for that string, and
            // Markdown prints it as it is.
            squadron.ships.push_back({CardText(ships[k].shipClass), RosterCount(ships[k].count),
                                      price.priced() ? std::to_string(price.points) : "-",
                                      cost.ships[k].points});
        }
        sheet.squadrons.push_back(std::move(squadron));
    }
    for (const RosterProblem& problem : costs.problems) {
        (problem.notice ? sheet.notices : sheet.problems).push_back(CardText(problem.text));
    }
    return sheet;
}

// The class's card from its ship file, resolved under the roster's system as
// the price book priced it.
RecordCard ClassCard(const ClassPrice& price, const RosterCosts& costs, const AppState& app,
                     const std::string& directory) {
    // When there is no file, or the file cannot be read, the card carries just the class name, the
    // reason as notes and the roster's system, and hits keeps its default.
    RecordCard record;
    ShipClass fresh{};
    if (price.file.empty() || !ReadShipFile(directory + price.file, fresh)) {
        record.card.name = CardText(price.shipClass);
        record.card.notes = CardText(price.why);
        record.card.system = costs.system != nullptr ? CardText(costs.system->name.view()) : "";
        return record;
    }
    // Forcing the roster's system name makes the card resolve as the price book priced the class,
    // not as the file's own System= would.
    if (costs.system != nullptr) {
        fresh.system = costs.system->name.view();
    }
    const LoadedShip loaded = ResolveLoadedShip(fresh, app.pointsSystems, costs.system);
    const std::string_view system =
        costs.system != nullptr ? costs.system->name.view() : fresh.system.view();
    record.card = BuildLoadedShipCard(loaded, system);
    // Hits are clamped into 0..kMaxHitBoxes; for example -3 gives 0.
    record.hits = std::clamp(record.card.hits, 0, kMaxHitBoxes);
    return record;
}

// Singular only for exactly 1; 0 gives "0 points".
std::string Points(std::int64_t points) {
    return std::to_string(points) + (points == 1 ? " point" : " points");
}

// The separator goes only between effects, so an empty list gives "" and a single effect comes
// back unchanged.
std::string JoinEffects(const std::vector<std::string>& effects, std::string_view separator) {
    std::string text;
    for (const std::string& effect : effects) {
        text += (text.empty() ? "" : std::string(separator)) + effect;
    }
    return text;
}

std::string InTheFleet(const RecordCard& record) {
    return std::to_string(record.ships) + (record.ships == 1 ? " ship" : " ships");
}

}  // namespace

GamePack BuildGamePack(std::string_view name, const Roster& roster, const RosterCosts& costs,
                       const AppState& app, const ShipPriceBook& prices) {
    GamePack pack;
    pack.sheet = BuildSheet(name, roster, costs);
    // One card per ship file: the roster may spell a class in another case.
    std::vector<std::string> keys;
    for (std::size_t s = 0; s < roster.squadrons.size() && s < costs.squadrons.size(); ++s) {
        const auto& ships = roster.squadrons[s].ships;
        for (std::size_t k = 0; k < ships.size() && k < costs.squadrons[s].ships.size(); ++k) {
            const ClassPrice& price = costs.squadrons[s].ships[k].price;
            const std::string& key = price.file.empty() ? price.shipClass : price.file;
            const auto known = std::find_if(keys.begin(), keys.end(), [&](const std::string& seen) {
                return EqualsNoCase(seen, key);
            });
            const int count = RosterCount(ships[k].count);
            if (known != keys.end()) {
                // A class seen again adds its count to the existing card instead of making a
                // second one.
                pack.cards[static_cast<std::size_t>(known - keys.begin())].ships += count;
                continue;
            }
            keys.push_back(key);
            pack.cards.push_back(ClassCard(price, costs, app, prices.Directory()));
            pack.cards.back().ships = count;
        }
    }
    return pack;
}

// A lone ship's record: the card with clamped hits and a fleet count of 1.
RecordCard SingleShipRecordCard(const ShipCard& card) {
    return {card, std::clamp(card.hits, 0, kMaxHitBoxes), 1};
}

std::string ExtraEffectsText(const SheetExtra& extra) {
    return JoinEffects(extra.effects, "; ");
}

std::string CommanderDetailsText(const SheetCommander& commander) {
    // Empty when there is nothing to show, so callers add no separator. For example, leadership
    // "8" with 2 re-rolls gives "Leadership 8, Re-Rolls 2".
    if (commander.leadership.empty() && commander.reRolls == 0) {
        return {};
    }
    std::string text;
    if (!commander.leadership.empty()) {
        text = "Leadership " + commander.leadership;
    }
    if (commander.reRolls != 0) {
        text += (text.empty() ? "" : ", ") + std::string("Re-Rolls ") +
                std::to_string(commander.reRolls);
    }
    return text;
}

std::string ShipLineText(const SheetShip& ship) {
    // For example, 3 ships at 45 give "3 x Viper, 45 points each".
    return std::to_string(ship.count) + " x " + ship.shipClass + ", " +
           (ship.price == "-" ? "not priced" : ship.price + " points each");
}

std::string FormatGamePackText(const GamePack& pack) {
    const RosterSheet& sheet = pack.sheet;
    std::string out = sheet.name + "\n";
    out += "Fleet list: " + sheet.list + "\n";
    if (!sheet.system.empty()) {
        out += "Points system: " + sheet.system + "\n";
    }
    out += "Total: " + sheet.total + "\n\n";

    out += sheet.commanders.empty() ? "Commanders: none\n" : "Commanders:\n";
    for (const SheetCommander& commander : sheet.commanders) {
        const std::string details = CommanderDetailsText(commander);
        out += "- " + commander.label + " (" + Points(commander.points) + ")" +
               (details.empty() ? "" : ", " + details) + "\n";
        for (const SheetExtra& extra : commander.extras) {
            const std::string effects = ExtraEffectsText(extra);
            out += "  - " + extra.name + " (" + Points(extra.points) + ")" +
                   (effects.empty() ? "" : ": " + effects) + "\n";
        }
    }
    // The leading newline makes a blank line after the last commander.
    out += sheet.squadrons.empty() ? "\nSquadrons: none\n" : "\nSquadrons:\n";
    for (const SheetSquadron& squadron : sheet.squadrons) {
        out += "- " + squadron.label + " (" + Points(squadron.points) + ")\n";
        for (const SheetShip& ship : squadron.ships) {
            out += "  - " + ShipLineText(ship) + "\n";
        }
    }
    if (!sheet.problems.empty()) {
        out += "\nProblems:\n";
        for (const std::string& problem : sheet.problems) {
            out += "- " + problem + "\n";
        }
    }
    // Each notice is its own paragraph, ending with an added period.
    for (const std::string& notice : sheet.notices) {
        out += "\nNote: " + notice + ".\n";
    }
    for (const RecordCard& record : pack.cards) {
        out += "\n---\n\n" + FormatCardText(record.card);
        out += "\nIn the fleet: " + InTheFleet(record) + "\n";
    }
    return out;
}

std::string FormatGamePackMarkdown(const GamePack& pack) {
    const RosterSheet& sheet = pack.sheet;
    // The two trailing spaces force a Markdown line break while keeping the header lines in one
    // paragraph.
    std::string out = "# " + EscapeMarkdown(sheet.name) + "\n\n";
    out += "**Fleet list:** " + EscapeMarkdown(sheet.list) + "  \n";
    if (!sheet.system.empty()) {
        out += "**Points system:** " + EscapeMarkdown(sheet.system) + "  \n";
    }
    out += "**Total:** " + EscapeMarkdown(sheet.total) + "\n\n";

    out += "## Commanders\n\n";
    if (sheet.commanders.empty()) {
        out += "None.\n\n";
    } else {
        // "--:" right-aligns the points column.
        out += "| Commander | Points | What it does |\n|---|--:|---|\n";
        for (const SheetCommander& commander : sheet.commanders) {
            out += "| " + EscapeMarkdown(commander.label) + " | " +
                   std::to_string(commander.points) + " | " +
                   EscapeMarkdown(CommanderDetailsText(commander)) + " |\n";
            for (const SheetExtra& extra : commander.extras) {
                out += "| + " + EscapeMarkdown(extra.name) + " | " + std::to_string(extra.points) +
                       " | " + EscapeMarkdown(ExtraEffectsText(extra)) + " |\n";
            }
        }
        out += "\n";
    }
    out += "## Squadrons\n\n";
    if (sheet.squadrons.empty()) {
        out += "None.\n\n";
    } else {
        out += "| Squadron | Ships | Each | Points |\n|---|---|--:|--:|\n";
        for (const SheetSquadron& squadron : sheet.squadrons) {
            // The squadron row puts the bold label and the squadron total in one row, with the two
            // middle cells empty, above its ship rows.
            out += "| **" + EscapeMarkdown(squadron.label) + "** | | | " +
                   std::to_string(squadron.points) + " |\n";
            for (const SheetShip& ship : squadron.ships) {
                out += "| | " + std::to_string(ship.count) + " x " +
                       EscapeMarkdown(ship.shipClass) + " | " + ship.price + " | " +
                       std::to_string(ship.points) + " |\n";
            }
        }
        out += "\n";
    }
    if (!sheet.problems.empty()) {
        out += "## Problems\n\n";
        for (const std::string& problem : sheet.problems) {
            out += "- " + EscapeMarkdown(problem) + "\n";
        }
        out += "\n";
    }
    for (const std::string& notice : sheet.notices) {
        out += "Note: " + EscapeMarkdown(notice) + ".\n\n";
    }
    for (const RecordCard& record : pack.cards) {
        // Each card is preceded by a horizontal rule and followed by its fleet count.
        out += "---\n\n" + FormatCardMarkdown(record.card);
        out += "\n**In the fleet:** " + InTheFleet(record) + "\n\n";
    }
    return out;
}
