/*
 * Builds the English texts said of a loaded ship: why one of its file values did not resolve, why
 * it has no price, and what a priced ship's price rests on instead of its own values. Each text
 * compares `fresh`, the ship as the file held it, with the LoadedShip the rules made of it,
 * including its selections, fleet and hull. Field names are the lower-case strings handled here
 * ("system", "fleet", "type", "speed", "turn", "shields", "armor", "turrets", "fudge"). StandIns
 * gathers one text per field or problem and StandInsText joins them.
 */
#include "app/Unresolved.h"

#include "ship/ShipFile.h"

namespace {

// No escaping: a quote inside the text is kept as it is.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

// A missing system reads "(none)", and a nameless one is named by its file; otherwise the name is
// quoted.
std::string SystemName(const LoadedShip& loaded) {
    if (loaded.system == nullptr) {
        return "(none)";
    }
    // A blank or unfinished rules file: named by its file, not as "".
    if (loaded.system->name.view().empty() && !loaded.system->fileName.empty()) {
        return "(no name, in " + loaded.system->fileName + ")";
    }
    return Quoted(loaded.system->name.view());
}

std::string FleetName(const LoadedShip& loaded) {
    return loaded.fleet != nullptr ? Quoted(loaded.fleet->name.view()) : "(none)";
}

// What the page shows for a list whose value did not resolve.
std::string Fallback(int selection, std::string_view designValue) {
    // A negative selection means the list has nothing selected.
    if (selection < 0) {
        return "nothing is selected and the value is kept as read";
    }
    return "the page shows " + Quoted(designValue);
}

}  // namespace

// Only "system" has no brackets. Any other field gets its first letter raised by ASCII arithmetic,
// so it must begin with a lower-case letter: "speed" gives "[Speed]=".
std::string ShipFileKey(std::string_view field) {
    if (field == "system") {
        return "System=";
    }
    std::string key(1, '[');
    key += field;
    key += "]=";
    key[1] = static_cast<char>(key[1] - 'a' + 'A');
    return key;
}

bool IsNumberField(std::string_view field) {
    return field == "turrets" || field == "fudge";
}

// A field not listed here gives an empty string.
std::string ShipFileValue(const ShipClass& fresh, std::string_view field) {
    if (field == "system")
        return fresh.system.str();
    if (field == "fleet")
        return fresh.fleet.str();
    if (field == "type")
        return fresh.type.str();
    if (field == "speed")
        return fresh.speed.str();
    if (field == "turn")
        return fresh.turn.str();
    if (field == "shields")
        return fresh.shields.str();
    if (field == "armor")
        return fresh.armor.str();
    if (field == "turrets")
        return std::to_string(fresh.turrets);
    if (field == "fudge")
        return std::to_string(fresh.fudge);
    return {};
}

std::string UnresolvedMessage(const LoadedShip& loaded, const ShipClass& fresh,
                              std::string_view field) {
    const std::string value = ShipFileValue(fresh, field);
    // Numbers stand bare and text is quoted: [Turrets]= 3 but [Speed]= "Fast".
    const std::string shown = IsNumberField(field) ? value : Quoted(value);
    const std::string head = ShipFileKey(field) + " " + shown;
    const ShipSelections& selected = loaded.selections;
    const ShipClass& design = loaded.design;
    if (field == "system") {
        return head + " is not a loaded points system; " + SystemName(loaded) + " prices it";
    }
    if (field == "fleet") {
        return head + " is not a fleet of " + SystemName(loaded) + "; the ship cannot be priced";
    }
    if (field == "type") {
        // No hull means the fleet offered none; otherwise the message names the hull the loader
        // took in its place.
        if (loaded.hull == nullptr) {
            return head + ": fleet " + FleetName(loaded) +
                   " has no ship types; the ship cannot be priced";
        }
        return head + " is not a ship type of fleet " + FleetName(loaded) + "; the page takes " +
               Quoted(loaded.hull->name.view());
    }
    if (field == "speed") {
        return head + " is not on the speed scale of fleet " + FleetName(loaded) + "; " +
               Fallback(selected.speed, design.speed.view());
    }
    if (field == "turn") {
        return head + " is not on the turn scale of fleet " + FleetName(loaded) + "; " +
               Fallback(selected.turn, design.turn.view());
    }
    if (field == "shields") {
        return head + " is not a shields entry of " + SystemName(loaded) + "; " +
               Fallback(selected.shields, design.shields.view());
    }
    if (field == "armor") {
        return head + " is not an armor entry of " + SystemName(loaded) + "; " +
               Fallback(selected.armor, design.armor.view());
    }
    if (field == "turrets") {
        // Turrets are a number, so the fallback shows the design's count rather than using
        // Fallback's quoted text.
        const std::string fallback = selected.turrets < 0
                                         ? "nothing is selected"
                                         : "the page shows " + std::to_string(design.turrets);
        return head + " matches no turrets entry of " + SystemName(loaded) + "; " + fallback;
    }
    if (field == "fudge") {
        // The fudge value is kept even when it is off the page's steps.
        return head +
               " is not one of the page's fudge entries (-20 to +20 in steps of 5); it "
               "is kept as it is";
    }
    // Any field not handled above gets a generic text.
    return head + " did not resolve";
}

std::string UnpricedMessage(const LoadedShip& loaded, const ShipClass& fresh) {
    // Checked in order: not a ship file, then no system, then unknown fleet, then a fleet with no
    // ship types. The unknown fleet is quoted from `fresh`, since no fleet record exists to name
    // it.
    if (!HoldsDesign(fresh)) {
        return kNotAShipFile;
    }
    if (loaded.system == nullptr) {
        return "no points system is loaded";
    }
    if (loaded.fleet == nullptr) {
        return "fleet " + Quoted(fresh.fleet.view()) + " is not in points system " +
               SystemName(loaded);
    }
    return "fleet " + FleetName(loaded) + " has no ship types in points system " +
           SystemName(loaded);
}

namespace {

// What a list the design's value is not in leaves the price with.
std::string PricedAs(int selection, std::string_view designValue, const char* without) {
    // A list that selects something priced that entry; otherwise the caller's `without` text says
    // what the price did instead.
    return selection >= 0 ? "priced as " + Quoted(designValue) : std::string(without);
}

// Fields not listed here give an empty text, which StandIns drops. Fudge is among them, since an
// off-step fudge is priced as it is.
std::string StandIn(const LoadedShip& loaded, const ShipClass& fresh, std::string_view field) {
    const ShipClass& design = loaded.design;
    const ShipSelections& selected = loaded.selections;
    const std::string value = Quoted(ShipFileValue(fresh, field));
    if (field == "system") {
        return "points system " + value + " is not loaded; priced under " + SystemName(loaded);
    }
    if (field == "type") {
        return "ship type " + value + " is not in fleet " + FleetName(loaded) + "; priced as " +
               Quoted(design.type.view());
    }
    if (field == "speed") {
        return "speed " + value + " is not on the speed scale of fleet " + FleetName(loaded) +
               "; " +
               PricedAs(selected.speed, design.speed.view(), "priced one step past the scale");
    }
    if (field == "turn") {
        return "turn " + value + " is not on the turn scale of fleet " + FleetName(loaded) + "; " +
               PricedAs(selected.turn, design.turn.view(), "priced one step past the scale");
    }
    if (field == "shields") {
        return "shields " + value + " are not in points system " + SystemName(loaded) + "; " +
               PricedAs(selected.shields, design.shields.view(), "priced without shields");
    }
    if (field == "armor") {
        return "armor " + value + " is not in points system " + SystemName(loaded) + "; " +
               PricedAs(selected.armor, design.armor.view(), "priced without armor");
    }
    if (field == "turrets") {
        return std::to_string(fresh.turrets) + " turrets are not in points system " +
               SystemName(loaded) + "; " +
               (selected.turrets >= 0 ? "priced as " + std::to_string(design.turrets)
                                      : std::string("priced without turrets"));
    }
    return {};
}

}  // namespace

std::vector<std::string> StandIns(const LoadedShip& loaded, const ShipClass& fresh) {
    std::vector<std::string> standIns;
    // An unpriced ship rests on nothing; UnpricedMessage says why it has no price.
    if (!loaded.priced) {
        return standIns;
    }
    for (const std::string& field : loaded.unresolved) {
        // A value the file leaves out names nothing the rules could lack: the
        // page takes the hull's default or none, as a new design does.
        if (field != "type" && !IsNumberField(field) && ShipFileValue(fresh, field).empty()) {
            continue;
        }
        // A fudge off the page's steps is priced as it is.
        if (std::string text = StandIn(loaded, fresh, field); !text.empty()) {
            standIns.push_back(std::move(text));
        }
    }
    // Problems and then the overflow note follow the field texts, in that order.
    for (const ShipProblem& problem : loaded.problems) {
        standIns.push_back(problem.message);
    }
    if (loaded.overflowed) {
        standIns.push_back("the total is too large for a price; priced as 0");
    }
    return standIns;
}

std::string StandInsText(const std::vector<std::string>& standIns) {
    std::string text;
    for (const std::string& standIn : standIns) {
        // The first text takes no separator: {"a", "b"} gives "a; b".
        text.append(text.empty() ? "" : "; ").append(standIn);
    }
    return text;
}
