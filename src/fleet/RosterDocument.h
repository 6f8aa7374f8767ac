#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppState.h"
#include "fleet/Roster.h"
#include "fleet/RosterRules.h"
#include "fleet/ShipPrices.h"

// The roster a player is building: its values, the file it came from or was
// last saved to, whether it differs from that file, its prices and problems,
// and a history of its values to undo and redo. Every edit checks what the
// fleet list allows through RosterRules and answers with the place to select
// next, or nothing when it changed nothing.
class RosterDocument {
  public:
    // Ship files are looked for in `shipDirectory` (`app.programDirectory` when empty).
    explicit RosterDocument(const AppState& app, std::string shipDirectory = {});

    bool IsOpen() const { return open_; }
    const Roster& Value() const { return states_[index_]; }
    const RosterCosts& Costs() const { return costs_; }
    // The roster file's path in bytes; empty until it is saved.
    const std::string& Path() const { return path_; }
    // True while the roster differs from its file (a new one: from how it started).
    bool IsModified() const { return open_ && Value() != saved_; }
    // The file name without folder and extension; empty when never saved.
    std::string Name() const;
    // The loaded list the roster names; null when none.
    const FleetList* List() const;
    ShipPriceBook& Prices() { return prices_; }
    const ShipPriceBook& Prices() const { return prices_; }

    // A fresh history: `roster` as it was read from `path` (empty: a new roster).
    void Open(Roster roster, std::string path = {});
    void Close();
    // The roster was written to `path`: it is what the file holds now.
    void MarkSaved(std::string path);
    // The roster is priced under `system` from now on. Not a step to undo: the
    // whole history takes it, so that undoing an edit keeps the system chosen.
    void AdoptSystem(const std::string& system);
    // Ship files or rules changed: price everything anew.
    void Reprice();

    std::optional<RosterPlace> AddCommander(std::string_view rank);
    std::optional<RosterPlace> AddExtra(int commander, std::string_view extra);
    // To the list's group the squadron belongs to.
    std::optional<RosterPlace> AddSquadron(std::string_view group);
    // A class the squadron holds already gets one ship more on its line.
    std::optional<RosterPlace> AddShip(int squadron, std::string_view shipClass);
    // A copy of the squadron with its ships, after the group's last squadron,
    // when the group takes another.
    std::optional<RosterPlace> DuplicateSquadron(int squadron);
    // Why squadron `squadron` cannot be duplicated; empty when it can.
    std::string WhyNotDuplicate(int squadron) const;
    std::optional<RosterPlace> SetCount(int squadron, int ship, int count);
    // A commander (with its extras), an extra, a squadron (with its ships) or a ship.
    std::optional<RosterPlace> Remove(const RosterPlace& place);
    // What was chosen from the old list stays, checked against the new one.
    std::optional<RosterPlace> ChooseList(std::string_view list);
    std::optional<RosterPlace> SetLimit(int limit);

    // The ship classes squadron `squadron` may take; none when its group is not the list's.
    std::vector<RosterChoice> ShipChoices(int squadron);
    // Why `shipClass` cannot join squadron `squadron`; empty when it can.
    std::string WhyNotShip(int squadron, std::string_view shipClass);

    // The position in the list's groups of the group squadron `squadron` is in; -1 when none.
    int GroupPosition(int squadron) const;

    bool CanUndo() const { return open_ && index_ > 0; }
    bool CanRedo() const { return open_ && index_ + 1 < states_.size(); }
    // The step Undo or Redo would take ("Add Ship"); empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;
    // Each answers with the place the step was about.
    std::optional<RosterPlace> Undo();
    std::optional<RosterPlace> Redo();

  private:
    struct Step {
        std::string name;
        RosterPlace undoSelect;               // where the player was before the step
        RosterPlace redoSelect;               // what the step made or changed
        std::optional<RosterPlace> mergeKey;  // steps on the same key in a row are one
    };

    std::optional<RosterPlace> Commit(Roster next, Step step);
    void Price();
    RosterPlace GroupPlaceOf(int squadron) const;
    bool ValidShip(int squadron, int ship) const;

    const AppState& app_;
    ShipPriceBook prices_;
    bool open_ = false;
    std::string path_;
    Roster saved_;
    // states_[0] is the opened roster; steps_[i] leads from states_[i] to states_[i + 1].
    std::vector<Roster> states_{Roster{}};
    std::vector<Step> steps_;
    std::size_t index_ = 0;
    bool mayMerge_ = false;  // the last thing done was the top step
    RosterCosts costs_;
};
