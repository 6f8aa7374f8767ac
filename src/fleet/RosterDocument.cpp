/*
 * Holds the roster being edited: an undo history of Roster values, the last saved copy, the file's
 * path and the prices of the current value. Each edit method copies Value(), changes the copy and
 * hands it to Commit, which records it in history_ and prices again, then returns the place to
 * select, or nullopt when nothing was recorded. Undo and Redo also price again. Several methods
 * index costs_.squadrons with indexes checked against Value().squadrons, which relies on costs_
 * having been priced from the current value. Reprice forgets the price book before pricing; Price
 * reuses it.
 */
#include "fleet/RosterDocument.h"

#include <algorithm>
#include <filesystem>

#include "fleet/RosterFile.h"
#include "rules/TextConventions.h"

namespace {

// The choice of that name, when it may be taken.
std::optional<RosterChoice> Allowed(const std::vector<RosterChoice>& choices,
                                    std::string_view name) {
    // Letter case is ignored, and the choice itself is returned, so the roster stores the list's
    // own spelling of the name. A choice with a whyNot text is refused like one that is missing.
    const auto found = std::find_if(choices.begin(), choices.end(), [&](const RosterChoice& c) {
        return EqualsNoCase(c.name, name);
    });
    if (found == choices.end() || !found->whyNot.empty()) {
        return std::nullopt;
    }
    return *found;
}

// -1 when no choice has the name.
int PositionOf(const std::vector<RosterChoice>& choices, std::string_view name) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (EqualsNoCase(choices[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Negative indexes fail before the comparison, which is done in int so that they are not cast to
// huge sizes.
template <class T>
bool Within(const std::vector<T>& entries, int index) {
    return index >= 0 && index < static_cast<int>(entries.size());
}

}  // namespace

// An empty ship directory makes the price book read ship files from the program directory.
RosterDocument::RosterDocument(const AppState& app, std::string shipDirectory)
    : app_(app), prices_(shipDirectory.empty() ? app.programDirectory : shipDirectory) {}

// The file's stem; empty for a roster never saved or one whose file was lost.
std::string RosterDocument::Name() const {
    return path_.empty() ? std::string() : std::filesystem::path(path_).stem().string();
}

const FleetList* RosterDocument::List() const {
    return open_ ? FindFleetList(Value().list, app_.fleetLists) : nullptr;
}

// With no roster open, this gives the system that RosterSystem picks for an empty roster.
const PointsSystem* RosterDocument::System() const {
    return open_ ? costs_.system : RosterSystem(Roster{}, app_);
}

// True only when a system priced the roster, a chosen list has fleet rules under that system, and
// no ship entry came out Unpriced. A roster without a list (costs_.list null) passes the second
// test.
bool RosterDocument::SystemPricesIt() const {
    if (!open_ || costs_.system == nullptr) {
        return false;
    }
    if (costs_.list != nullptr && costs_.fleetRules == nullptr) {
        return false;
    }
    for (const SquadronCost& squadron : costs_.squadrons) {
        for (const ShipCost& ship : squadron.ships) {
            if (ship.price.state == ClassPrice::State::Unpriced) {
                return false;
            }
        }
    }
    return true;
}

// saved_ is copied before the roster moves into the history, so both start equal; opening always
// prices through Reprice, never Price.
void RosterDocument::Open(Roster roster, std::string path) {
    open_ = true;
    fileGone_ = false;
    path_ = std::move(path);
    saved_ = roster;
    history_.Start(std::move(roster));
    Reprice();
}

// On failure the document is left as it was; `why` gets the reader's last issue, or a general text
// when it reported none.
bool RosterDocument::OpenFile(const std::string& path, std::string* why) {
    Roster fresh;
    ReadReport report;
    if (!ReadRosterFile(path, fresh, &report)) {
        if (why != nullptr) {
            *why = report.issues.empty() ? std::string("it could not be read")
                                         : report.issues.back().message;
        }
        return false;
    }
    Open(std::move(fresh), path);
    return true;
}

// The history restarts with an empty roster, so Undo after Close finds nothing to undo.
void RosterDocument::Close() {
    open_ = false;
    fileGone_ = false;
    path_.clear();
    saved_ = Roster{};
    history_.Start(Roster{});
    costs_ = RosterCosts{};
}

// When the system that priced the roster differs from the name the roster holds (empty or unknown,
// so another system priced it), that name is first adopted into every history state. The file then
// records the system behind its total, and costs_.total is the repriced one. MarkSaved runs only
// on success, so a failed write keeps the old path and saved copy.
WriteResult RosterDocument::Save(const std::string& path, const FileWriter& write) {
    if (!open_) {
        return WriteResult::Failure("No roster is open.");
    }
    if (costs_.system != nullptr && costs_.system->name.str() != Value().system) {
        AdoptSystem(costs_.system->name.str());
    }
    const WriteResult written = write(path, FormatRosterFile(Value(), costs_.total));
    if (written) {
        MarkSaved(path);
    }
    return written;
}

// saved_ takes the current value, and fileGone_ clears because the roster has a file again.
void RosterDocument::MarkSaved(std::string path) {
    path_ = std::move(path);
    fileGone_ = false;
    saved_ = Value();
    history_.EndMerge();
}

void RosterDocument::FollowRename(std::string path) {
    if (open_) {
        path_ = std::move(path);
    }
}

// The roster stays open and editable but has no path, and fileGone_ records why.
void RosterDocument::LoseFile() {
    if (open_) {
        path_.clear();
        fileGone_ = true;
    }
}

// `findsIt` decides which entries named the renamed design. Each one in the current value takes
// `newClass`, and with `fileToo` so does the saved copy, matching a roster file rewritten the same
// way. The change is one undo step that selects nothing.
std::optional<RosterPlace> RosterDocument::FollowShipRename(
    const std::function<bool(std::string_view)>& findsIt, std::string_view newClass, bool fileToo) {
    if (!open_) {
        return std::nullopt;
    }
    const auto rename = [&](Roster& roster) {
        for (RosterSquadron& squadron : roster.squadrons) {
            for (RosterShip& ship : squadron.ships) {
                if (findsIt(ship.shipClass)) {
                    ship.shipClass = newClass;
                }
            }
        }
    };
    Roster next = Value();
    rename(next);
    if (fileToo) {
        rename(saved_);
    }
    // The old name's price no longer holds: its file is gone.
    prices_.Forget();
    const std::optional<RosterPlace> place =
        Commit(std::move(next), "Rename Ship Class", {RosterPlace{}, RosterPlace{}});
    // When the history declines the step, Commit does not price, so Price runs here to price with
    // the emptied book.
    if (!place) {
        Price();
    }
    return place;
}

// Every state in the history changes rather than a new step being added, so undo and redo keep the
// adopted system; Reprice then prices under it.
void RosterDocument::AdoptSystem(const std::string& system) {
    history_.ChangeEveryState([&](Roster& state) { state.system = system; });
    Reprice();
}

void RosterDocument::Reprice() {
    prices_.Forget();
    Price();
}

// A closed document gets empty costs.
void RosterDocument::Price() {
    costs_ = open_ ? PriceRoster(Value(), app_, prices_) : RosterCosts{};
}

// mergeKey is passed only by count and limit changes. The result is places.redoSelect, the place
// to select after the change.
std::optional<RosterPlace> RosterDocument::Commit(Roster next, std::string name, Places places,
                                                  std::optional<RosterPlace> mergeKey) {
    if (!open_ || !history_.Record(std::move(name), std::move(next), places, mergeKey)) {
        return std::nullopt;
    }
    Price();
    return places.redoSelect;
}

std::optional<RosterPlace> RosterDocument::AddCommander(std::string_view rank) {
    const FleetList* list = List();
    if (list == nullptr) {
        return std::nullopt;
    }
    const std::optional<RosterChoice> choice = Allowed(RankChoices(Value(), *list), rank);
    if (!choice) {
        return std::nullopt;
    }
    Roster next = Value();
    next.commanders.push_back(RosterCommander{choice->name, {}, 0});
    // The new commander is the last one; the undo selection Commander(-1) selects no commander.
    const int added = static_cast<int>(next.commanders.size()) - 1;
    return Commit(std::move(next), "Add Commander",
                  {RosterPlace::Commander(-1), RosterPlace::Commander(added)});
}

std::optional<RosterPlace> RosterDocument::AddExtra(int commander, std::string_view extra) {
    const FleetList* list = List();
    if (list == nullptr || !Within(Value().commanders, commander)) {
        return std::nullopt;
    }
    const std::optional<RosterChoice> choice =
        Allowed(ExtraChoices(Value(), *list, commander), extra);
    if (!choice) {
        return std::nullopt;
    }
    Roster next = Value();
    auto& extras = next.commanders[static_cast<std::size_t>(commander)].extras;
    extras.push_back(RosterExtra{choice->name, 0});
    const int added = static_cast<int>(extras.size()) - 1;
    return Commit(std::move(next), "Add Extra",
                  {RosterPlace::Commander(commander), RosterPlace::Extra(commander, added)});
}

std::optional<RosterPlace> RosterDocument::AddSquadron(std::string_view group) {
    const FleetList* list = List();
    if (list == nullptr) {
        return std::nullopt;
    }
    const std::vector<RosterChoice> groups = GroupChoices(Value(), *list);
    const std::optional<RosterChoice> choice = Allowed(groups, group);
    if (!choice) {
        return std::nullopt;
    }
    Roster next = Value();
    next.squadrons.push_back(RosterSquadron{choice->name, {}, 0});
    const int added = static_cast<int>(next.squadrons.size()) - 1;
    return Commit(
        std::move(next), "Add Squadron",
        {RosterPlace::Group(PositionOf(groups, choice->name)), RosterPlace::Squadron(added)});
}

// Needs costs_ to have resolved the squadron's group; not const because choices are priced through
// prices_.
std::vector<RosterChoice> RosterDocument::ShipChoices(int squadron) {
    const FleetList* list = List();
    if (list == nullptr || !Within(costs_.squadrons, squadron)) {
        return {};
    }
    const FleetListGroup* group = costs_.squadrons[static_cast<std::size_t>(squadron)].group;
    if (group == nullptr) {
        return {};
    }
    return ShipClassChoices(*list, *group, app_, costs_.system, prices_,
                            &Value().squadrons[static_cast<std::size_t>(squadron)]);
}

// Reasons are checked in this order: no squadron, list not loaded, group not in the list, the
// offered choice's own whyNot, the class's price problem, and finally not a class of the group. An
// empty result means AddShip will add the class.
std::string RosterDocument::WhyNotShip(int squadron, std::string_view shipClass) {
    if (!open_ || !Within(Value().squadrons, squadron)) {
        return "there is no such squadron";
    }
    const std::string& group = Value().squadrons[static_cast<std::size_t>(squadron)].group;
    if (List() == nullptr) {
        return "the roster's fleet list is not loaded";
    }
    if (costs_.squadrons[static_cast<std::size_t>(squadron)].group == nullptr) {
        return group + " is not a group of the fleet list";
    }
    const std::vector<RosterChoice> choices = ShipChoices(squadron);
    const auto offered = std::find_if(choices.begin(), choices.end(), [&](const RosterChoice& c) {
        return EqualsNoCase(c.name, shipClass);
    });
    if (offered != choices.end()) {
        return offered->whyNot;
    }
    const ClassPrice& price = prices_.Price(shipClass, app_.pointsSystems, costs_.system);
    if (!price.priced()) {
        return price.why;
    }
    return std::string(shipClass) + " is not among the ship classes " + group + " takes";
}

std::optional<RosterPlace> RosterDocument::AddShip(int squadron, std::string_view shipClass) {
    // An empty WhyNotShip means the class is an offered choice with no whyNot, so `choice` is set
    // when it is used below.
    if (!WhyNotShip(squadron, shipClass).empty()) {
        return std::nullopt;
    }
    const std::optional<RosterChoice> choice = Allowed(ShipChoices(squadron), shipClass);
    Roster next = Value();
    auto& ships = next.squadrons[static_cast<std::size_t>(squadron)].ships;
    // One line a class: a second line of it would only split its count.
    const auto same = std::find_if(ships.begin(), ships.end(), [&](const RosterShip& ship) {
        return EqualsNoCase(ship.shipClass, choice->name);
    });
    // A class already in the squadron gets its count raised instead: "Raven" x3 becomes x4. At
    // kMaxRosterShipCount (999) a new line of 1 is added instead.
    if (same != ships.end() && same->count < kMaxRosterShipCount) {
        same->count = RosterCount(same->count + 1);
        const RosterPlace place =
            RosterPlace::Ship(squadron, static_cast<int>(same - ships.begin()));
        return Commit(std::move(next), "Add Ship", {RosterPlace::Squadron(squadron), place});
    }
    ships.push_back(RosterShip{choice->name, 1, 0});
    const int added = static_cast<int>(ships.size()) - 1;
    return Commit(std::move(next), "Add Ship",
                  {RosterPlace::Squadron(squadron), RosterPlace::Ship(squadron, added)});
}

// A squadron may be copied only when its group could be added again now; the choice's whyNot
// follows "<group> takes".
std::string RosterDocument::WhyNotDuplicate(int squadron) const {
    const FleetList* list = List();
    if (list == nullptr || !Within(Value().squadrons, squadron)) {
        return "no squadron of a loaded fleet list is chosen";
    }
    const std::string& group = Value().squadrons[static_cast<std::size_t>(squadron)].group;
    for (const RosterChoice& choice : GroupChoices(Value(), *list)) {
        if (EqualsNoCase(choice.name, group)) {
            return choice.whyNot.empty() ? std::string() : group + " takes " + choice.whyNot;
        }
    }
    return group + " is not a group of this fleet list";
}

std::optional<RosterPlace> RosterDocument::DuplicateSquadron(int squadron) {
    if (!open_ || !WhyNotDuplicate(squadron).empty()) {
        return std::nullopt;
    }
    Roster next = Value();
    RosterSquadron copy = next.squadrons[static_cast<std::size_t>(squadron)];
    copy.line = 0;
    for (RosterShip& ship : copy.ships) {
        ship.line = 0;
    }
    // After the last squadron of its group, so the copies number in order.
    std::size_t at = static_cast<std::size_t>(squadron) + 1;
    for (std::size_t s = at; s < next.squadrons.size(); ++s) {
        if (EqualsNoCase(next.squadrons[s].group, copy.group)) {
            at = s + 1;
        }
    }
    next.squadrons.insert(next.squadrons.begin() + static_cast<std::ptrdiff_t>(at),
                          std::move(copy));
    return Commit(std::move(next), "Duplicate Squadron",
                  {RosterPlace::Squadron(squadron), RosterPlace::Squadron(static_cast<int>(at))});
}

bool RosterDocument::ValidShip(int squadron, int ship) const {
    return Within(Value().squadrons, squadron) &&
           Within(Value().squadrons[static_cast<std::size_t>(squadron)].ships, ship);
}

// The count is clamped, so 0 becomes 1 and 1500 becomes 999; the ship's place is passed as
// mergeKey.
std::optional<RosterPlace> RosterDocument::SetCount(int squadron, int ship, int count) {
    if (!ValidShip(squadron, ship)) {
        return std::nullopt;
    }
    Roster next = Value();
    next.squadrons[static_cast<std::size_t>(squadron)].ships[static_cast<std::size_t>(ship)].count =
        RosterCount(count);
    const RosterPlace place = RosterPlace::Ship(squadron, ship);
    return Commit(std::move(next), "Change Count", {place, place}, place);
}

// -1 when no list is loaded, the index is out of range, or the squadron's group did not resolve.
int RosterDocument::GroupPosition(int squadron) const {
    const FleetList* list = List();
    if (list == nullptr || !Within(costs_.squadrons, squadron) ||
        costs_.squadrons[static_cast<std::size_t>(squadron)].group == nullptr) {
        return -1;
    }
    return PositionOf(GroupChoices(Value(), *list),
                      Value().squadrons[static_cast<std::size_t>(squadron)].group);
}

std::optional<RosterPlace> RosterDocument::Remove(const RosterPlace& place) {
    if (!open_) {
        return std::nullopt;
    }
    Roster next = Value();
    RosterPlace select;
    switch (place.kind) {
        case RosterPlace::Kind::Commander:
            if (!Within(next.commanders, place.commander)) {
                return std::nullopt;
            }
            next.commanders.erase(next.commanders.begin() + place.commander);
            select = RosterPlace::Commander(-1);
            break;
        case RosterPlace::Kind::Extra: {
            if (!Within(next.commanders, place.commander)) {
                return std::nullopt;
            }
            auto& extras = next.commanders[static_cast<std::size_t>(place.commander)].extras;
            if (!Within(extras, place.extra)) {
                return std::nullopt;
            }
            extras.erase(extras.begin() + place.extra);
            select = RosterPlace::Commander(place.commander);
            break;
        }
        case RosterPlace::Kind::Squadron:
            if (!Within(next.squadrons, place.squadron)) {
                return std::nullopt;
            }
            // The group position is read before the erase, while `place.squadron` still indexes
            // both Value() and costs_.
            select = RosterPlace::Group(GroupPosition(place.squadron));
            next.squadrons.erase(next.squadrons.begin() + place.squadron);
            break;
        case RosterPlace::Kind::Ship: {
            if (!ValidShip(place.squadron, place.ship)) {
                return std::nullopt;
            }
            auto& ships = next.squadrons[static_cast<std::size_t>(place.squadron)].ships;
            ships.erase(ships.begin() + place.ship);
            select = RosterPlace::Squadron(place.squadron);
            break;
        }
        default:
            return std::nullopt;
    }
    // Undo reselects the removed place; redo selects its parent or, for a commander, none.
    return Commit(std::move(next), "Remove", {place, select});
}

std::optional<RosterPlace> RosterDocument::ChooseList(std::string_view list) {
    Roster next = Value();
    // Value() is read even when no roster is open; Commit then records nothing and returns
    // nullopt.
    next.list = std::string(list);
    return Commit(std::move(next), "Choose Fleet List", {RosterPlace{}, RosterPlace{}});
}

std::optional<RosterPlace> RosterDocument::SetLimit(int limit) {
    Roster next = Value();
    // A negative limit is stored as 0, meaning no limit.
    next.limit = std::max(limit, 0);
    const RosterPlace place{RosterPlace::Kind::Limit};
    return Commit(std::move(next), "Change Points Limit", {place, place}, place);
}

std::optional<RosterPlace> RosterDocument::ChooseSystem(std::string_view system) {
    Roster next = Value();
    // The system name is cut to kRosterSystemNameBytes, with line breaks made blanks, before it is
    // stored.
    next.system = RosterName(system, kRosterSystemNameBytes);
    return Commit(std::move(next), "Change Points System", {RosterPlace{}, RosterPlace{}});
}

std::optional<RosterPlace> RosterDocument::Undo() {
    if (!open_) {
        return std::nullopt;
    }
    // A null step means there is nothing to undo, and the prices are left as they are.
    const Places* step = history_.Undo();
    if (step == nullptr) {
        return std::nullopt;
    }
    Price();
    return step->undoSelect;
}

std::optional<RosterPlace> RosterDocument::Redo() {
    if (!open_) {
        return std::nullopt;
    }
    // Like Undo, but returns the selection recorded for redoing the step.
    const Places* step = history_.Redo();
    if (step == nullptr) {
        return std::nullopt;
    }
    Price();
    return step->redoSelect;
}
