#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/PointsSystem.h"
#include "ship/Currency.h"
#include "ship/ShipClass.h"
#include "ship/ShipProblems.h"

// A ship class as players share it: the content of the printed card, of "Copy as
// Text" and of `orvalis-cli card`. Every text is UTF-8 on one line (the notes
// excepted, whose lines end in '\n'): a record's bytes are taken as UTF-8 when
// they are valid UTF-8 and as Latin-1 otherwise, as the window shows them.
struct ShipCard {
    std::string name;
    std::string fleet;
    std::string type;
    // Label and value: Hits, Speed, Turn, Shields, Turrets, Armor, Fudge.
    std::vector<std::pair<std::string, std::string>> statistics;
    std::vector<std::array<std::string, 4>> weapons;  // the Weapons list's columns
    // Each weapon's own points (its firepower, range and arc, before the ship's
    // rounding and heavy-weapon rules), "12.5"; none when the ship is not priced.
    std::vector<std::string> weaponPoints;
    std::vector<std::array<std::string, 3>> specials;  // the Specials list's columns
    std::string notes;
    // What the rules price otherwise than the design says (DesignProblems); a
    // weapon row with one is marked "(!)".
    std::vector<std::string> problems;
    int hits = 0;  // the design's, for its row of hit boxes
    bool priced = false;
    int points = 0;
    std::string system;  // the points system it was priced under
};

inline constexpr std::array<const char*, 4> kCardWeaponColumns = {"Armament", "Range/Speed",
                                                                  "Firepower/Str", "Fire Arc"};
inline constexpr std::array<const char*, 3> kCardSpecialColumns = {"Name", "Effect", "Points"};

// The card of `design` as the Ships page holds it after its recomputation.
// `fleet` names the weapons (null: each weapon shows what the ship itself says);
// `priced` says whether design.points is a price under `systemName`.
ShipCard BuildShipCard(const ShipClass& design, std::string_view systemName,
                       const FleetRules* fleet, bool priced);

struct LoadedShip;
// The card of a ship file as Load Ship resolved it, with each weapon's points
// when it is priced.
ShipCard BuildLoadedShipCard(const LoadedShip& loaded, std::string_view systemName);

// The card's weaponPoints, from the price of `design` under these rules.
void AddWeaponPoints(ShipCard& card, const ShipClass& design, const PointsSystem& system,
                     const FleetRules& fleet, const HullType& hull);

// What a weapon system costs on a ship: its own points, and how much the
// ship's price changes with it against without it (roundings and heavy-weapon
// rules included).
struct WeaponCost {
    Currency own;
    std::int32_t change = 0;
};
// `weapon` put in `slot` of `ship` (-1: added after its weapons).
WeaponCost CostOfWeapon(const ShipClass& ship, int slot, const WeaponSystem& weapon,
                        const PointsSystem& system, const FleetRules& fleet, const HullType& hull);
// "12.5 points for the weapon; the ship's price goes up by 15"
std::string WeaponCostText(const WeaponCost& cost);
// Adds the problems to the card and marks the weapon rows they concern.
void MarkCardProblems(ShipCard& card, const std::vector<ShipProblem>& problems);

// "120 (Tidewake Concord)", or "not priced under Tidewake Concord".
std::string CardPointsLine(const ShipCard& card);

// Plain text that reads well in any forum post or mail: labelled lines and
// bulleted lists, no columns to line up.
std::string FormatCardText(const ShipCard& card);
// The same card in Markdown: a heading, tables for the statistics, weapons and
// specials. Every text from the design is escaped, so none of it can become
// markup.
std::string FormatCardMarkdown(const ShipCard& card);

// Markdown: every ASCII punctuation character may be escaped with a backslash;
// these are the ones that can start or end markup anywhere in a line.
std::string EscapeMarkdown(std::string_view text);

// A record's bytes as the card shows them (see ShipCard); control characters
// become blanks.
std::string CardText(std::string_view bytes);
// A record's bytes as UTF-8: kept when they are UTF-8, else read as Latin-1.
std::string Utf8Text(std::string_view bytes);
