#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppState.h"
#include "app/ShipCard.h"
#include "fleet/Roster.h"
#include "fleet/RosterRules.h"
#include "fleet/ShipPrices.h"

// What a player takes to the game table: the roster sheet and a record card per
// ship class, the same content for paper, PDF and `orvalis-cli sheet`. Every
// text is UTF-8 on one line, as on the ship card.

struct SheetExtra {
    std::string name;
    std::int32_t points = 0;
    std::vector<std::string> effects;  // the list's Effect= lines
};

struct SheetCommander {
    std::string label;        // the rank, numbered when it is there twice
    std::int32_t points = 0;  // the rank's own
    std::string leadership;   // empty when the list has no such rank
    int reRolls = 0;
    std::vector<SheetExtra> extras;
};

struct SheetShip {
    std::string shipClass;
    int count = 1;
    std::string price;        // one ship's points, or "-" when not priced
    std::int64_t points = 0;  // count x price
};

struct SheetSquadron {
    std::string label;  // "Line of Battle, squadron 1"
    std::int64_t points = 0;
    std::vector<SheetShip> ships;
};

struct RosterSheet {
    std::string name;    // the roster's own name (its file's, without ".ofr")
    std::string list;    // the fleet list
    std::string system;  // the points system that priced it; empty when none
    std::string total;   // "1190 / 1200 points"
    std::vector<SheetCommander> commanders;
    std::vector<SheetSquadron> squadrons;
    std::vector<std::string> problems;
    std::vector<std::string> notices;  // what was not checked; no problem
};

// A ship card with a row of hit boxes for every ship of its class in the fleet.
struct RecordCard {
    ShipCard card;
    int hits = 0;   // boxes in a row
    int ships = 0;  // rows
};

struct GamePack {
    RosterSheet sheet;
    std::vector<RecordCard> cards;  // one per ship class, in the roster's order
};

// Hostile files can claim any number of hits; a row never holds more boxes.
inline constexpr int kMaxHitBoxes = 100;

// The pack of `roster` as PriceRoster priced it in `costs`; the classes' ship
// files are read from the price book's directory and resolved under the system
// that priced the roster. A class whose file cannot be read still gets a card
// that says why, without hit boxes.
GamePack BuildGamePack(std::string_view name, const Roster& roster, const RosterCosts& costs,
                       const AppState& app, const ShipPriceBook& prices);

// The Ships page's card: one row of boxes for the one ship.
RecordCard SingleShipRecordCard(const ShipCard& card);

// A forum post: the roster sheet, then every card as the ship card's text gives
// it, with how many of the class the fleet has.
std::string FormatGamePackText(const GamePack& pack);
// The same in Markdown; every text from the files is escaped.
std::string FormatGamePackMarkdown(const GamePack& pack);

// A commander's leadership and re-rolls ("Leadership 9, Re-Rolls 2"), and an
// extra's effects on one line.
std::string ExtraEffectsText(const SheetExtra& extra);
std::string CommanderDetailsText(const SheetCommander& commander);
// "3 x Lamplighter, 120 points each", "2 x Phantom, not priced".
std::string ShipLineText(const SheetShip& ship);
