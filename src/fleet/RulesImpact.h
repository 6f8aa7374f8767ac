#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppState.h"
#include "app/RulesReload.h"
#include "fleet/RosterRules.h"
#include "fleet/ShipPrices.h"
#include "rules/PointsSystem.h"
#include "rules/ReadReport.h"
#include "ship/ShipClass.h"

// What one set of rules does against another: the price of every ship file and
// the total of every roster of a folder, before and after.

// A ship file priced under two versions of a points system.
struct ShipImpact {
    std::string file;                    // its name in the folder, or as given
    std::string shipClass;               // the class name the file holds
    std::optional<std::int32_t> before;  // nullopt: not priced, `whyBefore` says why
    std::optional<std::int32_t> after;
    std::string whyBefore;
    std::string whyAfter;
    // Where priced: what the price stands on that its rules lack (StandIns).
    std::vector<std::string> standInsBefore;
    std::vector<std::string> standInsAfter;
    bool overflowBefore = false;  // the total overflowed: 0 points, no price
    bool overflowAfter = false;

    bool changed() const { return before != after; }
};

// How a player reads a ship's line of the impact.
enum class ImpactKind {
    Unchanged,  // the same price, standing on the same
    Dearer,
    Cheaper,
    LostPrice,    // priced before only
    GainedPrice,  // priced after only
    StandIn,      // a side is priced on what its rules lack: no plain change
    Overflow,     // a side's total overflowed: no price to compare
};
ImpactKind KindOf(const ShipImpact& ship);

// What the line says besides the figures: why a side has no price, what a side
// stands on that its rules lack ("ship type "Watchrock" is not in fleet ...;
// priced as "Gullwing""); empty for a plain price.
std::string ImpactNote(const ShipImpact& ship);

// The lines for a problems list: one per ship whose price the edit leaves on
// what its rules lack, "Watchrock.osf: ship type ...".
std::vector<std::string> StandInProblems(const std::vector<ShipImpact>& ships);

// `fresh` priced under `before` and under `after` alone, whatever system the
// file names, as `orvalis-cli impact` prices it. A null system prices nothing
// ("the points system is not there").
ShipImpact ImpactOnShip(const ShipClass& fresh, const PointsSystem* before,
                        const PointsSystem* after);

// Whether a ship file of a folder is about either system: it names one of them,
// or none.
bool AboutEither(const ShipClass& ship, const PointsSystem* before, const PointsSystem* after);

// What the price of `fresh` is made of that differs between the two systems,
// by kind of term: "hull +8, weapons -3"; empty when nothing moved or either
// system cannot price it.
std::string MovedTerms(const ShipClass& fresh, const PointsSystem* before,
                       const PointsSystem* after);

// A roster file's total under two sets of rules.
struct RosterImpact {
    std::string file;                    // its name in the folder
    std::string name;                    // the file name without ".ofr"
    std::optional<std::int64_t> before;  // nullopt: the file cannot be read
    std::optional<std::int64_t> after;
    int limit = 0;    // the roster's points limit; 0: none
    std::string why;  // why there is no total
    // Problems (not notices) that the new rules bring, and those they end.
    std::vector<std::string> newProblems;
    std::vector<std::string> goneProblems;

    bool changed() const { return before != after; }
    bool problemsChanged() const { return !newProblems.empty() || !goneProblems.empty(); }
    bool overLimit() const { return limit > 0 && after && *after > limit; }
};

// The problems of `after` that `before` does not have, and the reverse, by
// their texts; notices are no problems.
void MoveProblems(const std::vector<RosterProblem>& before, const std::vector<RosterProblem>& after,
                  RosterImpact& impact);

// Every roster (.ofr) of `directory`, in file-name order, totalled as the
// Fleets page totals it under `before` and under `after`.
std::vector<RosterImpact> ImpactOnRosters(const std::string& directory, const AppState& before,
                                          const AppState& after);

struct RulesImpact {
    std::vector<ShipImpact> ships;      // largest change first, unchanged last
    std::vector<RosterImpact> rosters;  // file-name order
    std::vector<PriceMove> watched;     // the open design's and roster's prices
};

// Prices that gained or lost a price, or stand on what their rules lack, first, then by the size of
// the change (largest first), then unchanged ones; by file name within each.
void SortByChange(std::vector<ShipImpact>& ships);

// "12 ships dearer, 3 cheaper, 2 no longer priced, 1 priced on what its rules
// lack; Greyreach Patrol 1190 → 1215, over its limit, 1 new problem", or "No
// price changes".
std::string ImpactSummary(const RulesImpact& impact);

// An edit of one rules file of a folder, not saved.
struct RulesEdit {
    std::string directory;
    std::string fileName;    // "Concord.fdf" or "Halvren.fls"
    std::string text;        // the bytes the file would hold
    std::string activeName;  // the active points system's name
    std::vector<WatchedPrice> watched;
};

struct RulesEditImpact {
    RulesImpact impact;
    // What the readers say about the edited text, its lines in file order.
    std::vector<ReadIssue> problems;
    // A definition file that would give a points system (it has a name or a
    // fleet); always true for a fleet list.
    bool readsAsSystem = true;
};

// The rules of the folder as saved against the same with the edit: every ship
// file about the edited points system (a definition file's edit) priced under
// both, every roster totalled under both, the watched prices. `ships` holds
// the folder's ship files, read once across edits.
RulesEditImpact ImpactOfEdit(const RulesEdit& edit, ShipPriceBook& ships);
