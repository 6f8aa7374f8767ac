#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppState.h"
#include "app/FileWriter.h"
#include "app/History.h"
#include "fleet/Roster.h"
#include "fleet/RosterRules.h"
#include "fleet/ShipPrices.h"

// The roster a player is building: its values, the points system it is priced
// under (its own System=, else the default one), the file it came from or was
// last saved to, whether it differs from that file, its prices and problems,
// and a history of its values to undo and redo. Every edit checks what the
// fleet list allows through RosterRules and answers with the place to select
// next, or nothing when it changed nothing.
class RosterDocument {
  public:
    // Ship files are looked for in `shipDirectory` (`app.programDirectory` when empty).
    explicit RosterDocument(const AppState& app, std::string shipDirectory = {});

    bool IsOpen() const { return open_; }
    const Roster& Value() const { return history_.Current(); }
    const RosterCosts& Costs() const { return costs_; }
    // The roster file's path in bytes; empty until it is saved, and once its
    // file was deleted.
    const std::string& Path() const { return path_; }
    // True while the roster differs from its file (a new one: from how it
    // started; one whose file was deleted: always).
    bool IsModified() const { return open_ && (fileGone_ || Value() != saved_); }
    // The file name without folder and extension; empty when never saved.
    std::string Name() const;
    // The loaded list the roster names; null when none.
    const FleetList* List() const;
    // The system that prices it: its own, else the default one; null when none.
    const PointsSystem* System() const;
    // Whether its system can price what it fields: the list's fleet is in the
    // system and every ship class found is priced there. The unsaved-changes
    // question offers saving as its answer only then.
    bool SystemPricesIt() const;
    ShipPriceBook& Prices() { return prices_; }
    const ShipPriceBook& Prices() const { return prices_; }

    // A fresh history: `roster` as it was read from `path` (empty: a new roster).
    void Open(Roster roster, std::string path = {});
    // Reads the roster file and opens it. False, with the open roster left as
    // it was, when it cannot be read in full; `why` says why.
    bool OpenFile(const std::string& path, std::string* why = nullptr);
    void Close();
    // Writes the roster to `path` through `write`, naming the system that
    // priced it so its [Points]= reads back true; then it is what the file holds.
    WriteResult Save(const std::string& path, const FileWriter& write = WriteFileUntold);
    // The roster was written to `path`: it is what the file holds now.
    void MarkSaved(std::string path);
    // The roster is priced under `system` from now on. Not a step to undo: the
    // whole history takes it, so that undoing an edit keeps the system chosen.
    void AdoptSystem(const std::string& system);
    // Ship files or rules changed: price everything anew.
    void Reprice();
    // The file was renamed: the roster follows it. Deleted: it stays open,
    // modified, with no file.
    void FollowRename(std::string path);
    void LoseFile();
    // A design the roster may field was renamed `newClass`: the entries for
    // which `findsIt` holds name it so, as one step of Undo. `fileToo`: the
    // roster's file was rewritten the same way, so it is as modified as before.
    std::optional<RosterPlace> FollowShipRename(
        const std::function<bool(std::string_view)>& findsIt, std::string_view newClass,
        bool fileToo);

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
    // The Points System command on this roster: one step of Undo.
    std::optional<RosterPlace> ChooseSystem(std::string_view system);

    // The ship classes squadron `squadron` may take; none when its group is not the list's.
    std::vector<RosterChoice> ShipChoices(int squadron);
    // Why `shipClass` cannot join squadron `squadron`; empty when it can.
    std::string WhyNotShip(int squadron, std::string_view shipClass);

    // The position in the list's groups of the group squadron `squadron` is in; -1 when none.
    int GroupPosition(int squadron) const;

    bool CanUndo() const { return open_ && history_.CanUndo(); }
    bool CanRedo() const { return open_ && history_.CanRedo(); }
    // The step Undo or Redo would take ("Add Ship"); empty when there is none.
    std::string UndoName() const { return open_ ? history_.UndoName() : std::string(); }
    std::string RedoName() const { return open_ ? history_.RedoName() : std::string(); }
    const HistorySteps& Steps() const { return history_; }
    // Each answers with the place the step was about.
    std::optional<RosterPlace> Undo();
    std::optional<RosterPlace> Redo();

  private:
    struct Places {
        RosterPlace undoSelect;  // where the player was before the step
        RosterPlace redoSelect;  // what the step made or changed
    };

    std::optional<RosterPlace> Commit(Roster next, std::string name, Places places,
                                      std::optional<RosterPlace> mergeKey = std::nullopt);
    void Price();
    bool ValidShip(int squadron, int ship) const;

    const AppState& app_;
    ShipPriceBook prices_;
    bool open_ = false;
    bool fileGone_ = false;
    std::string path_;
    Roster saved_;
    History<Roster, Places, RosterPlace> history_;
    RosterCosts costs_;
};
