/*
 * Keeps one ship design open for the Ships page: an undo history of ShipDesign values, the values
 * last saved, the file they came from, and the points system that prices them. Every edit goes
 * through Change, which copies the current values, applies an edit, records the result in the
 * history and, for a choice rather than typing, resolves it again into resolved_. Open and New
 * start a document through Start; Save writes Shown() and records what was saved. The free
 * functions convert between the page's ShipDesign and the ShipClass record that the files and the
 * pricing use.
 */
#include "app/ShipDocument.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/ShipCard.h"
#include "platform/ProgramDirectory.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"

namespace {

// Merge keys for the history: steps that share one of these keys are recorded with it, so repeated
// typing in one field and repeated hits entries stay apart from the other fields' steps; Save ends
// the merge.
constexpr int kMergeClassName = 1;
constexpr int kMergeNotes = 2;
constexpr int kMergeHits = 3;

// Casts the size to int so that a negative index, such as the -1 the Find functions return, counts
// as invalid rather than wrapping round.
template <class List>
bool ValidIndex(const List& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

// What choosing a ship type sets, so a new type starts from its own defaults: its
// hits, the speed and turn at its positions (where the fleet has them), shields
// and turrets "0" and the first armor (where the system lists them).
void ApplyHullDefaults(ShipDesign& design, const PointsSystem& system, const FleetRules& fleet,
                       const HullType& hull) {
    design.type = hull.name.str();
    design.hits = hull.baseHits;
    const std::vector<std::string> speeds = SpeedEntries(fleet);
    // speedIndex is a position in the fleet's speed list; a position outside it leaves the speed
    // the design had before.
    if (ValidIndex(speeds, hull.speedIndex)) {
        design.speed = speeds[static_cast<std::size_t>(hull.speedIndex)];
    }
    const std::vector<std::string> turns = TurnEntries(fleet);
    if (ValidIndex(turns, hull.turnIndex)) {
        design.turn = turns[static_cast<std::size_t>(hull.turnIndex)];
    }
    const std::vector<std::string> shields = ShieldEntries(system);
    // FindNumberEntry matches the text "0" without regard to case.
    if (const int zero = FindNumberEntry(shields, 0); zero >= 0) {
        design.shields = shields[static_cast<std::size_t>(zero)];
    } else if (!shields.empty()) {
        // Shields named rather than numbered ("None", "Light"): the first, as
        // Armor takes, so no design is saved without shields.
        design.shields = shields.front();
    }
    const std::vector<std::string> turrets = TurretEntries(system);
    // Turrets are held as a number read from the entry, not as its text; with no "0" entry the old
    // count stays.
    if (const int zero = FindNumberEntry(turrets, 0); zero >= 0) {
        design.turrets = TurretsOf(turrets, zero);
    }
    const std::vector<std::string> armor = ArmorEntries(system);
    if (!armor.empty()) {
        design.armor = armor.front();
    }
}

// Free texts from older files may be 8-bit; the page shows and saves them as UTF-8.
std::string TypedText(std::string_view bytes, std::size_t limit) {
    // Converts to UTF-8 first and then limits the bytes, so the limit counts the bytes that are
    // shown and saved.
    const std::string text = Utf8Text(bytes);
    return std::string(LimitBytes(text, limit));
}

}  // namespace

// Copies field by field; the weapon's texts go into the record's own text fields.
WeaponSystem ToWeaponSystem(const DesignWeapon& weapon) {
    WeaponSystem system{};
    system.weaponType = weapon.type;
    system.fireArc = weapon.arc;
    system.strength = weapon.strength;
    system.range = weapon.range;
    system.alternate = weapon.alternate;
    return system;
}

// Fields in the order DesignWeapon declares them: type, arc, strength, range, then alternate.
DesignWeapon FromWeaponSystem(const WeaponSystem& weapon) {
    return {weapon.weaponType.str(), weapon.fireArc.str(), weapon.strength.str(),
            weapon.range.str(), weapon.alternate};
}

DesignSpecial FromShipSpecial(const ShipSpecial& special) {
    return {special.name.str(), special.effect.str(), special.points};
}

// Points are not set here; ResolveUnder prices the record it is given. Weapons and specials go
// through AppendWeaponSystem and AppendSpecial, and AddWeapon and AddSpecial keep their counts
// within kMaxWeaponSystems and kMaxSpecials.
ShipClass ToShipClass(const ShipDesign& design) {
    ShipClass ship{};
    ship.system = design.system;
    ship.fleet = design.fleet;
    ship.type = design.type;
    ship.speed = design.speed;
    ship.turn = design.turn;
    ship.shields = design.shields;
    ship.armor = design.armor;
    ship.hits = design.hits;
    ship.turrets = design.turrets;
    ship.fudge = design.fudge;
    ship.name = design.className;
    ship.notes = design.notes;
    for (const DesignWeapon& weapon : design.weapons) {
        AppendWeaponSystem(ship, ToWeaponSystem(weapon));
    }
    for (const DesignSpecial& special : design.specials) {
        ShipSpecial entry{};
        entry.name = special.name;
        entry.effect = special.effect;
        entry.points = special.points;
        AppendSpecial(ship, entry);
    }
    return ship;
}

// Only the entries InUse counts are copied, and the record's points are not carried over, because
// the design is priced again after it resolves.
ShipDesign FromShipClass(const ShipClass& ship) {
    ShipDesign design;
    design.system = ship.system.str();
    design.fleet = ship.fleet.str();
    design.type = ship.type.str();
    design.speed = ship.speed.str();
    design.turn = ship.turn.str();
    design.shields = ship.shields.str();
    design.armor = ship.armor.str();
    design.hits = ship.hits;
    design.turrets = ship.turrets;
    design.fudge = ship.fudge;
    design.className = ship.name.str();
    design.notes = ship.notes.str();
    for (int i = 0; i < InUse(ship.weaponCount, ship.weapons); ++i) {
        design.weapons.push_back(FromWeaponSystem(ship.weapons[i]));
    }
    for (int i = 0; i < InUse(ship.specialCount, ship.specials); ++i) {
        design.specials.push_back(FromShipSpecial(ship.specials[i]));
    }
    return design;
}

// Trims spaces and tabs at both ends, so "  Ajax \t" gives "Ajax"; a name of only blanks gives an
// empty string. Other whitespace is kept.
std::string ClassNameToSave(std::string_view typed) {
    const std::size_t start = typed.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    return std::string(typed.substr(start, typed.find_last_not_of(" \t") - start + 1));
}

// Until a design opens, the document prices under the system that was active when it was made.
ShipDocument::ShipDocument(AppState& app) : app_(app), system_(app.activeSystem) {}

// saved_ takes its copy before the values move into the history, so a design that has just been
// opened or created counts as saved. Resolve runs last so resolved_ matches the new values.
void ShipDocument::Start(ShipDesign values, std::string file, SavedPoints savedPoints) {
    open_ = true;
    fileGone_ = false;
    saved_ = values;
    history_.Start(std::move(values));
    file_ = std::move(file);
    savedPoints_ = savedPoints;
    Resolve();
}

// New follows the active system again, whatever system the last design used.
void ShipDocument::New() {
    system_ = app_.activeSystem;
    ShipDesign design;
    // The fudge starts at the value of the "0" entry, so the Fudge list selects its middle
    // position.
    design.fudge = ParseWholeNumber(kFudgeEntries[kFudgeZeroPosition]);
    if (system_ != nullptr) {
        design.system = system_->name.str();
        const std::vector<std::string> fleets = FleetEntries(*system_);
        // With no system, or a system that lists no fleet, the design keeps empty names and stays
        // unpriced.
        if (const FleetRules* fleet =
                fleets.empty() ? nullptr : FindFleetRules(system_, fleets.front())) {
            design.fleet = fleet->name.str();
            if (const HullType* first = HullAt(*fleet, 0); first != nullptr) {
                ApplyHullDefaults(design, *system_, *fleet, *first);
            }
        }
    }
    Start(std::move(design), {}, {});
}

// why receives a message for every state, including a clean read.
ShipDocument::Opened ShipDocument::Open(const std::string& path, std::string* why) {
    ShipClass fresh{};
    SavedPoints savedPoints;
    const ShipFileState state = ReadDesignFile(path, fresh, nullptr, &savedPoints);
    if (why != nullptr) {
        *why = ShipFileProblem(state);
    }
    // A file that is not a ship file returns before anything changes, so the open design stays as
    // it was.
    if (state == ShipFileState::NotAShipFile) {
        return {state};
    }
    const bool read = state == ShipFileState::Read;
    if (read) {
        // The specials of a file that was read completely are stored in app_.specials.
        StoreShipSpecials(app_.specials, fresh);
    } else {
        // What was read before the failure is no design to save over the file.
        fresh = ShipClass{};
    }
    // Which system prices it: the one the file names, else the default one.
    // Neither the default nor any other document changes.
    const LoadedShip loaded = ResolveLoadedShip(fresh, app_.pointsSystems, app_.activeSystem);
    system_ = !fresh.system.empty() && loaded.system != nullptr ? loaded.system : app_.activeSystem;
    ShipDesign design = FromShipClass(fresh);
    design.className = TypedText(design.className, kClassNameLimit);
    design.notes = TypedText(design.notes, kNotesLimit);
    if (system_ != nullptr) {
        design.system = system_->name.str();
    }
    // A failed read opens with no file and no saved points, so the half-read file is not taken as
    // the design's own.
    Start(std::move(design), read ? path : std::string(), read ? savedPoints : SavedPoints{});
    return {state};
}

// system_ is kept, so the lists still show the last system after closing.
void ShipDocument::Close() {
    open_ = false;
    fileGone_ = false;
    history_.Start({});
    saved_ = {};
    file_.clear();
    savedPoints_ = {};
    resolved_ = {};
}

void ShipDocument::Resolve() {
    // Prices under the system_ record itself rather than by the name in the values, which matters
    // when two loaded systems share a name.
    resolved_ = ResolveUnder(ToShipClass(Values()), system_, app_.pointsSystems);
}

template <class Edit>
void ShipDocument::Change(std::string name, std::optional<int> mergeKey, bool reprice, Edit edit) {
    if (!open_) {
        return;
    }
    ShipDesign next = Values();
    edit(next);
    history_.Record(std::move(name), std::move(next), {}, mergeKey);
    // Every choice is priced anew, also one that changed nothing; typing is not.
    if (reprice) {
        Resolve();
    }
}

void ShipDocument::ChooseFleet(std::string_view name) {
    // An unknown fleet name records no step.
    const FleetRules* fleet = system_ != nullptr ? FindFleetRules(system_, name) : nullptr;
    if (fleet == nullptr) {
        return;
    }
    Change("Change Fleet", std::nullopt, true, [&](ShipDesign& design) {
        design.fleet = fleet->name.str();
        if (const HullType* first = HullAt(*fleet, 0); first != nullptr) {
            ApplyHullDefaults(design, *system_, *fleet, *first);
        } else {
            design.type.clear();
        }
    });
}

void ShipDocument::ChooseType(std::string_view name) {
    // Type names come from the fleet the last resolution found, not from the fleet name in the
    // values.
    const FleetRules* fleet = resolved_.fleet;
    if (fleet == nullptr || system_ == nullptr) {
        return;
    }
    // An unmatched name gives FindEntry's -1; when HullAt gives no hull, no step is recorded.
    const HullType* hull = HullAt(*fleet, FindEntry(HullEntries(*fleet), name));
    if (hull == nullptr) {
        return;
    }
    Change("Change Ship Type", std::nullopt, true,
           [&](ShipDesign& design) { ApplyHullDefaults(design, *system_, *fleet, *hull); });
}

void ShipDocument::Choose(ChoiceList list, std::string_view entry) {
    Change(std::string("Change ") + ChoiceListTitle(list), std::nullopt, true,
           [&](ShipDesign& design) { SetChoice(design, list, entry); });
}

void ShipDocument::ChangeHits(int by) {
    // Needs the resolved hull for its limits. Each call is its own step, and a step is recorded
    // even when the limit keeps the hits unchanged: with maxHits 12 and hits 12, +1 records 12
    // again.
    const HullType* hull = resolved_.hull;
    if (hull == nullptr) {
        return;
    }
    Change("Change Hits", std::nullopt, true,
           [&](ShipDesign& design) { design.hits = ClampHits(design.hits + by, *hull); });
}

// Returns the hits that were kept, so the caller can show the clamped value; a typed 0 becomes 1.
// Without a resolved hull it changes nothing and returns the current hits.
int ShipDocument::SetHits(int hits) {
    const HullType* hull = resolved_.hull;
    if (hull == nullptr) {
        return Values().hits;
    }
    const int kept = ClampHits(hits, *hull);
    Change("Change Hits", kMergeHits, true, [&](ShipDesign& design) { design.hits = kept; });
    return kept;
}

void ShipDocument::SetClassName(std::string_view name) {
    // The name is only limited in bytes here; ClassNameToSave and ShipNameProblem handle the rest.
    Change("Edit Class Name", kMergeClassName, false,
           [&](ShipDesign& design) { design.className = LimitBytes(name, kClassNameLimit); });
}

void ShipDocument::SetNotes(std::string_view notes) {
    Change("Edit Notes", kMergeNotes, false,
           [&](ShipDesign& design) { design.notes = LimitBytes(notes, kNotesLimit); });
}

// Returns false when no design is open or the list already holds kMaxWeaponSystems, so the caller
// knows nothing was added.
bool ShipDocument::AddWeapon(const DesignWeapon& weapon) {
    if (!open_ || Values().weapons.size() >= static_cast<std::size_t>(kMaxWeaponSystems)) {
        return false;
    }
    Change("Add Weapon", std::nullopt, true,
           [&](ShipDesign& design) { design.weapons.push_back(weapon); });
    return true;
}

void ShipDocument::ReplaceWeapon(int index, const DesignWeapon& weapon) {
    // When no design is open the history holds empty values, so every index is invalid.
    if (!ValidIndex(Values().weapons, index)) {
        return;
    }
    Change("Edit Weapon", std::nullopt, true,
           [&](ShipDesign& design) { design.weapons[static_cast<std::size_t>(index)] = weapon; });
}

void ShipDocument::RemoveWeapon(int index) {
    if (!ValidIndex(Values().weapons, index)) {
        return;
    }
    Change("Delete Weapon", std::nullopt, true,
           [&](ShipDesign& design) { design.weapons.erase(design.weapons.begin() + index); });
}

bool ShipDocument::AddSpecial(const DesignSpecial& special) {
    if (!open_ || Values().specials.size() >= static_cast<std::size_t>(kMaxSpecials)) {
        return false;
    }
    Change("Add Special", std::nullopt, true,
           [&](ShipDesign& design) { design.specials.push_back(special); });
    return true;
}

void ShipDocument::RemoveSpecial(int index) {
    if (!ValidIndex(Values().specials, index)) {
        return;
    }
    Change("Remove Special", std::nullopt, true,
           [&](ShipDesign& design) { design.specials.erase(design.specials.begin() + index); });
}

// system_ changes even when no design is open; then only the lists follow it.
void ShipDocument::ChangeSystem(const PointsSystem* system) {
    if (system == nullptr) {
        return;
    }
    system_ = system;
    if (!open_) {
        return;
    }
    Change("Change Points System", std::nullopt, true,
           [&](ShipDesign& design) { design.system = system->name.str(); });
}

// Finds the design's system again by the name in its values, falling back to the active system.
// The fallback's name is written into the current state through CurrentForFixUp, which records no
// undo step.
void ShipDocument::ResolveAgain() {
    if (!open_) {
        system_ = app_.activeSystem;
        resolved_ = {};
        return;
    }
    const PointsSystem* named = FindPointsSystem(Values().system, app_.pointsSystems);
    system_ = named != nullptr ? named : app_.activeSystem;
    if (system_ != nullptr) {
        history_.CurrentForFixUp().system = system_->name.str();
    }
    Resolve();
}

// Switches only when the step's system name differs from the current one and is loaded; if two
// loaded systems share a name, the current record is kept.
void ShipDocument::Restore() {
    // A step made under another system brings that system back for this design.
    const std::string& wanted = Values().system;
    const bool sameSystem = system_ != nullptr && system_->name.view() == wanted;
    if (!sameSystem) {
        if (const PointsSystem* named = FindPointsSystem(wanted, app_.pointsSystems)) {
            system_ = named;
        }
    }
    Resolve();
}

// Restore runs only when the history actually moved.
void ShipDocument::Undo() {
    if (open_ && history_.Undo() != nullptr) {
        Restore();
    }
}

void ShipDocument::Redo() {
    if (open_ && history_.Redo() != nullptr) {
        Restore();
    }
}

// Every state in the history that still carries the name the file was saved under takes the new
// name; states with another name keep theirs. saved_ follows, so Values() == saved_ still holds
// for an unchanged design.
void ShipDocument::FollowRename(const std::string& path, std::string_view className) {
    if (!open_) {
        return;
    }
    // The name the file held is the renamed one wherever the design still has it.
    const std::string was = saved_.className;
    const std::string now(LimitBytes(className, kClassNameLimit));
    history_.ChangeEveryState([&](ShipDesign& state) {
        if (state.className == was) {
            state.className = now;
        }
    });
    saved_.className = now;
    file_ = path;
}

// Clearing savedPoints_ means StaleSavedPrice reports nothing for a file that is gone.
void ShipDocument::LoseFile() {
    if (!open_) {
        return;
    }
    file_.clear();
    savedPoints_ = {};
    fileGone_ = true;
}

// Fleets, shields, turrets and armor follow the system alone; ship types, speeds and turns appear
// only for an open design whose fleet resolved.
ShipLists ShipDocument::Lists() const {
    ShipLists lists;
    if (system_ == nullptr) {
        return lists;
    }
    lists.fleets = FleetEntries(*system_);
    lists.shields = ShieldEntries(*system_);
    lists.turrets = TurretEntries(*system_);
    lists.armor = ArmorEntries(*system_);
    if (open_ && resolved_.fleet != nullptr) {
        lists.hulls = HullEntries(*resolved_.fleet);
        lists.speeds = SpeedEntries(*resolved_.fleet);
        lists.turns = TurnEntries(*resolved_.fleet);
    }
    return lists;
}

// Gives no points at all, rather than 0, when the design is not priced.
std::optional<std::int32_t> ShipDocument::Points() const {
    if (!IsPriced()) {
        return std::nullopt;
    }
    return resolved_.design.points;
}

// The reasons are tried in order: no system, then a fleet that is known but unpriced, then no
// fleet chosen, then a fleet the system does not have.
std::string ShipDocument::UnpricedReason() const {
    if (!open_ || resolved_.priced) {
        return {};
    }
    if (system_ == nullptr) {
        return "No points system is loaded.";
    }
    const std::string system = system_->name.str();
    if (resolved_.fleet != nullptr) {
        return resolved_.fleet->name.str() + " has no ship types in " + system;
    }
    if (Values().fleet.empty()) {
        return "Choose a fleet to price this design.";
    }
    return Values().fleet + " is not a fleet of " + system;
}

// The priced record when there is one, otherwise the values converted. The name and notes always
// come from the values, because typing does not resolve again.
ShipClass ShipDocument::Shown() const {
    ShipClass shown = resolved_.priced ? resolved_.design : ToShipClass(Values());
    shown.name = Values().className;
    shown.notes = Values().notes;
    if (system_ != nullptr) {
        shown.system = system_->name.view();
    }
    if (!resolved_.priced) {
        // A file saved with 0 holds no price.
        shown.points = 0;
    }
    return shown;
}

// Builds the explanation from the system, fleet and hull records the last resolution found.
std::optional<PriceExplanation> ShipDocument::Explanation() const {
    if (!IsPriced()) {
        return std::nullopt;
    }
    return ExplainPrice(resolved_.design, *resolved_.system, *resolved_.fleet, *resolved_.hull);
}

// Prices what the page shows, names included, under each loaded system.
std::vector<SystemPrice> ShipDocument::PricesUnderEverySystem() const {
    return ::PricesUnderEverySystem(Shown(), app_.pointsSystems);
}

std::optional<ShipDocument::StalePrice> ShipDocument::StaleSavedPrice() const {
    if (!open_ || !savedPoints_.present) {
        return std::nullopt;
    }
    // An edit changes the price on purpose; only the rules make the file's own
    // design cost something else than it was saved at.
    std::optional<std::int32_t> now;
    // An unchanged design has its current price; an edited one has the saved design priced under
    // system_ instead. For example, a file saved at 120 whose saved design the rules now price at
    // 125 gives {120, 125} when IsStalePrice judges it stale.
    if (Values() == saved_) {
        now = Points();
    } else {
        if (const LoadedShip loaded =
                ResolveUnder(ToShipClass(saved_), system_, app_.pointsSystems);
            loaded.priced) {
            now = loaded.design.points;
        }
    }
    if (!now || !IsStalePrice(savedPoints_, *now)) {
        return std::nullopt;
    }
    return StalePrice{savedPoints_.points, *now};
}

std::string ShipDocument::SavePath(std::string_view className) const {
    return ShipFilePath(app_.programDirectory, className);
}

std::string ShipDocument::SaveProblem(std::string_view className) const {
    return ShipNameProblem(className);
}

// equivalent compares the files themselves, so another spelling of the same path still counts as
// our own file; any error, such as a missing file, gives false.
bool ShipDocument::IsOwnFile(const std::string& path) const {
    if (file_.empty()) {
        return false;
    }
    // A file we cannot compare with our own is treated as another design's.
    std::error_code error;
    const bool own = std::filesystem::equivalent(path, file_, error);
    return !error && own;
}

// Lists the files in the program directory whose names match the class name plus the ship
// extension without regard to case, but not exactly; for Ajax, a file named AJAX with that
// extension is a variant.
std::vector<std::string> ShipDocument::CaseVariants(std::string_view className) const {
    const std::string folder = DirectoryWithSlash(app_.programDirectory);
    const std::string exact = std::string(className) + kShipFileExtension;
    std::vector<std::string> variants;
    for (const std::string& file : ListFilesWithExtension(folder, kShipFileExtension)) {
        if (file != exact && EqualsNoCase(file, exact)) {
            variants.push_back(folder + file);
        }
    }
    return variants;
}

// An exact file wins: the result is empty if it is our own file, otherwise its name. Otherwise it
// is the first case variant that is not our own file. An empty result means saving would overwrite
// no other design's file.
std::string ShipDocument::FileToReplace(std::string_view className) const {
    const std::string target = SavePath(className);
    std::error_code error;
    if (std::filesystem::exists(target, error)) {
        return IsOwnFile(target) ? std::string()
                                 : std::filesystem::path(target).filename().string();
    }
    for (const std::string& variant : CaseVariants(className)) {
        if (!IsOwnFile(variant)) {
            return std::filesystem::path(variant).filename().string();
        }
    }
    return {};
}

bool ShipDocument::WouldReplaceAnother(std::string_view className) const {
    return !FileToReplace(className).empty();
}

// The name is checked on what will be written, but the path comes from the values; the two class
// names are the same, since Shown() takes its name from the values.
WriteResult ShipDocument::Save(const FileWriter& write) {
    const ShipClass shown = Shown();
    if (const std::string problem = ShipNameProblem(shown.name.view()); !problem.empty()) {
        return WriteResult::Failure(problem);
    }
    const std::string path = SavePath(Values().className);
    const WriteResult written = write(path, FormatShipFile(shown));
    // A failed write leaves the file, saved_ and the saved points as they were.
    if (!written) {
        return written;
    }
    file_ = path;
    fileGone_ = false;
    // Removes the other case spellings after a successful write, so one file per class name
    // remains; errors from the removal are ignored.
    for (const std::string& variant : CaseVariants(Values().className)) {
        // Where case is ignored the variant is the file just written.
        std::error_code error;
        if (!std::filesystem::equivalent(variant, file_, error) && !error) {
            std::filesystem::remove(variant, error);
        }
    }
    saved_ = Values();
    savedPoints_ = {true, shown.points, 0};
    // Ends the merge, so the next typing after a save starts a new undo step.
    history_.EndMerge();
    return written;
}
