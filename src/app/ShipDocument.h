#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppState.h"
#include "app/FileWriter.h"
#include "app/History.h"
#include "app/ShipChoices.h"
#include "app/SystemPrices.h"
#include "app/WhatIfPrices.h"
#include "platform/AtomicFile.h"
#include "rules/Utf8.h"
#include "ship/ShipClass.h"
#include "ship/ShipFile.h"

// A weapon system and a special of a design, by the names the rules know them by.
struct DesignWeapon {
    std::string type;
    std::string arc;
    std::string strength;
    std::string range;
    int alternate = 0;

    bool operator==(const DesignWeapon&) const = default;
};

struct DesignSpecial {
    std::string name;
    std::string effect;
    int points = 0;

    bool operator==(const DesignSpecial&) const = default;
};

// A design as the player chose it: names, never records, so the same choices
// can be resolved against any points system and come back unchanged.
struct ShipDesign {
    std::string system;  // the points system it is priced under
    std::string fleet;
    std::string type;
    std::string speed;
    std::string turn;
    std::string shields;
    std::string armor;
    int hits = 0;
    int turrets = 0;  // the number the Turrets entry reads; -1 for none
    int fudge = 0;
    std::vector<DesignWeapon> weapons;
    std::vector<DesignSpecial> specials;
    std::string className;
    std::string notes;

    bool operator==(const ShipDesign&) const = default;
};

ShipClass ToShipClass(const ShipDesign& design);
ShipDesign FromShipClass(const ShipClass& ship);
WeaponSystem ToWeaponSystem(const DesignWeapon& weapon);
DesignWeapon FromWeaponSystem(const WeaponSystem& weapon);
DesignSpecial FromShipSpecial(const ShipSpecial& special);

inline constexpr std::size_t kClassNameLimit = decltype(ShipClass::name)::capacity;
inline constexpr std::size_t kNotesLimit = decltype(ShipClass::notes)::capacity;
inline constexpr int kShipUndoLimit = 200;

// The class name a save takes: the one typed, without the blanks around it, so
// the file, the class and the rosters that name it agree.
std::string ClassNameToSave(std::string_view typed);

// What the Ships page's lists offer under the rules the design resolves to.
struct ShipLists {
    std::vector<std::string> fleets, hulls, speeds, turns, shields, turrets, armor;
};

// The design being edited: its choices, the points system it is priced under
// (its own, by name), the file it came from or was last saved to, whether it
// differs from that file, and its history. Every change is an operation here;
// the design is resolved after each one through the code Load Ship and
// orvalis-cli price use, under the design's own system.
class ShipDocument {
  public:
    explicit ShipDocument(AppState& app);

    // New Ship: under the default system, the first fleet's first ship type
    // with its defaults, fudge 0.
    void New();
    // Load Ship: reads the file (its specials go to the catalogue) and resolves
    // it under the loaded system the file names, else the default one. False
    // when the file could not be read in full (`why` says why): an empty design
    // is open then, never a cut-short one. A file that is no ship file changes
    // nothing: the design that was open stays as it was.
    struct Opened {
        ShipFileState state = ShipFileState::Read;
        explicit operator bool() const { return state == ShipFileState::Read; }
    };
    Opened Open(const std::string& path, std::string* why = nullptr);
    void Close();
    bool IsOpen() const { return open_; }

    // The changes the page offers. Each one that changes something is one step
    // of Undo; one that changes nothing leaves no step.
    void ChooseFleet(std::string_view fleet);  // its first ship type and that type's defaults
    void ChooseType(std::string_view type);    // the type's hits, speed, turn, shields 0, ...
    void Choose(ChoiceList list, std::string_view entry);
    void ChangeHits(int by);  // kept within 1 and the ship type's maximum
    // Typed hits, kept within the same range; consecutive typing is one step.
    // Returns the hits taken, which differ from `hits` when they were kept in.
    int SetHits(int hits);
    // Typing: consecutive changes of one box are one step.
    void SetClassName(std::string_view name);    // kept within kClassNameLimit bytes
    void SetNotes(std::string_view notes);       // kept within kNotesLimit bytes
    bool AddWeapon(const DesignWeapon& weapon);  // false at the limit
    void ReplaceWeapon(int index, const DesignWeapon& weapon);
    void RemoveWeapon(int index);
    bool AddSpecial(const DesignSpecial& special);
    void RemoveSpecial(int index);
    // The design is priced under `system` from now on: the same choices,
    // resolved by their names under it, as Load Ship resolves a file; one step
    // of Undo. With no design open, the lists follow it.
    void ChangeSystem(const PointsSystem* system);
    // The rules were read again: resolve the same choices under the system of
    // the same name (else the default one) as it is now. No step of Undo; the
    // modified state stays.
    void ResolveAgain();

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // Undo and Redo put the document values back, the system they name included.
    void Undo();
    void Redo();
    std::size_t StepCount() const { return history_.StepCount(); }
    std::size_t StepIndex() const { return history_.StepIndex(); }  // steps done
    const std::string& StepName(std::size_t i) const { return history_.StepName(i); }
    const HistorySteps& Steps() const { return history_; }
    void ClearHistory() { history_.Clear(); }

    const ShipDesign& Values() const { return history_.Current(); }
    bool IsModified() const { return open_ && (fileGone_ || Values() != saved_); }
    // The file it was loaded from or last saved to; empty for a new design, and
    // once its file was deleted.
    const std::string& File() const { return file_; }

    // The file was renamed (the Library renames class and file together): the
    // design follows it, and Save writes the new file.
    void FollowRename(const std::string& path, std::string_view className);
    // The file was deleted: the design stays open, modified, with no file.
    void LoseFile();

    // The rules it is priced under and what they make of it.
    const PointsSystem* System() const { return system_; }
    ShipLists Lists() const;
    const ShipSelections& Selections() const { return resolved_.selections; }
    const FleetRules* Fleet() const { return resolved_.fleet; }
    const HullType* Hull() const { return resolved_.hull; }
    bool IsPriced() const { return open_ && resolved_.priced; }
    std::optional<std::int32_t> Points() const;
    // Why it has no price: "Sable Compact is not a fleet of Ashen Meridian".
    std::string UnpricedReason() const;
    // Whether Save would write a price: the unsaved-changes question offers
    // saving as its answer only then.
    bool SavesAPrice() const { return IsPriced(); }
    // The design as last priced (typing a name or notes prices nothing).
    const ShipClass& Priced() const { return resolved_.design; }
    // The design as the page shows it and Save writes it: what the rules
    // resolved, where they priced it, else the choices as they stand.
    ShipClass Shown() const;
    std::optional<PriceExplanation> Explanation() const;
    std::vector<SystemPrice> PricesUnderEverySystem() const;
    // The price the file was saved with, when the rules now give its design
    // (as the file holds it, not as edited since) another one.
    struct StalePrice {
        std::int32_t saved = 0;
        std::int32_t now = 0;
    };
    std::optional<StalePrice> StaleSavedPrice() const;

    // Saving: under the class name (or `className`), in the program directory.
    std::string SavePath(std::string_view className) const;
    // Why the name cannot name a ship file; empty when it can.
    std::string SaveProblem(std::string_view className) const;
    // Whether saving under the name would replace a file that is not this
    // design's own.
    bool WouldReplaceAnother(std::string_view className) const;
    // The file's name that saving under the name would replace, in whatever
    // letter case it has ("Stormcrown.osf" for "stormcrown"): on a file system
    // that ignores case it is the same file. Empty when it is none or this
    // design's own.
    std::string FileToReplace(std::string_view className) const;
    // Writes Shown() under the class name through `write`; then that file is the
    // design's, and a file of the name in another letter case is gone, so one
    // class has one file.
    WriteResult Save(const FileWriter& write = WriteFileUntold);

  private:
    template <class Edit>
    void Change(std::string name, std::optional<int> mergeKey, bool reprice, Edit edit);
    void Resolve();
    void Restore();
    void Start(ShipDesign values, std::string file, SavedPoints savedPoints);
    // The files that name the class in another letter case than `className`.
    std::vector<std::string> CaseVariants(std::string_view className) const;
    bool IsOwnFile(const std::string& path) const;

    AppState& app_;
    const PointsSystem* system_ = nullptr;
    bool open_ = false;
    bool fileGone_ = false;
    History<ShipDesign> history_{static_cast<std::size_t>(kShipUndoLimit)};
    ShipDesign saved_;
    std::string file_;
    SavedPoints savedPoints_;
    LoadedShip resolved_;
};
