#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ShipFolderPrices.h"
#include "rules/PointsSystem.h"
#include "ship/ShipClass.h"

// What one ship class of a roster costs: its ship file in the program
// directory, priced as Load Ship and `orvalis-cli price --system` price it.
struct ClassPrice {
    enum class State {
        Priced,
        BadName,     // the name cannot be a file name of the program directory
        NoFile,      // no <class>.osf there
        Unreadable,  // there, but not a readable file
        Unpriced,    // read, but its fleet (or the fleet's ship types) are not in the rules
    };

    std::string shipClass;  // as asked for
    std::string file;       // the file's name in the directory, when there is one
    State state = State::NoFile;
    std::int32_t points = 0;  // one ship; 0 unless priced
    std::string fleet;        // the ship's fleet and ship type, as the rules spell
    std::string type;         // them once resolved, else as the file does
    std::string why;          // when not priced: a sentence without a full stop
    // When priced: what the price stands on that the rules lack (StandIns).
    std::vector<std::string> standIns;

    bool priced() const { return state == State::Priced; }
};

// `fresh`, read from a ship file, priced under `system` whatever system the file
// names, as `orvalis-cli price --system` prices it; `systems` is every loaded
// system. Fills the state, points, fleet, type and why of `price`.
void PriceShipUnder(ShipClass& fresh, const PointsSystems& systems, const PointsSystem* system,
                    ClassPrice& price);

// `fresh` priced as opening its file prices it (Load Ship, `orvalis-cli
// price`): under the system the file names where that one is loaded, else as
// Load Ship chooses from `active`. Returns that system; null when none is loaded.
const PointsSystem* PriceShipAsOpened(const ShipClass& fresh, const PointsSystems& systems,
                                      const PointsSystem* active, ClassPrice& price);

// The ship files of one folder, read and priced once, for every page and
// command that prices them. Two ways in, each with what keeps it fast:
// - by ship class (a roster's entries): the price is remembered, so a roster
//   edited on the page is not read from disk again on every change; Forget()
//   when ship files or the rules change;
// - the whole folder (a reload's price changes, the Rules page's impact): each
//   file is read once and again only when it changed on disk, so new rules
//   reprice the folder without reading it; a file gone is dropped.
class ShipPriceBook : public ShipFolderPrices {
  public:
    // Ship files are looked for in `directory`.
    explicit ShipPriceBook(const std::string& directory);

    // The class priced under `system`; `systems` is every loaded system.
    const ClassPrice& Price(std::string_view shipClass, const PointsSystems& systems,
                            const PointsSystem* system);

    // Every ship file of the directory, priced, in file-name order.
    std::vector<ClassPrice> AllClasses(const PointsSystems& systems, const PointsSystem* system);

    void Forget();
    // Forgets the classes whose file was missing or unreadable, so one that is
    // back is found: pricing a roster anew starts here.
    void ForgetMissing();

    // Every ship file of the folder in file-name order, priced as Load Ship
    // prices it under `systems` (`active` for a file that names no system).
    std::vector<ShipFilePrice> Prices(const PointsSystems& systems,
                                      const PointsSystem* active) override;

    // A ship file of the folder as read; `ship` is null when it could not be read.
    struct FolderShip {
        std::string file;
        const ShipClass* ship = nullptr;
    };
    // Every ship file of the folder in file-name order, read anew only when it
    // changed; the records stay valid until the next call.
    std::vector<FolderShip> Ships();

    // Where the ship files are looked for, ending in '/'.
    const std::string& Directory() const { return directory_; }

  private:
    std::string FindFileIgnoringCase(std::string_view shipClass);
    ClassPrice ReadAndPrice(std::string_view shipClass, const PointsSystems& systems,
                            const PointsSystem* system);

    struct FolderEntry {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool readable = false;
        ShipClass ship{};
    };
    // Reads what is new or changed; the folder's ship files in file-name order.
    std::vector<std::string> RefreshFolder();

    std::string directory_;
    // By ship class, under one system.
    const PointsSystem* system_ = nullptr;
    std::map<std::string, ClassPrice, std::less<>> prices_;
    std::optional<std::vector<std::string>> files_;
    // The whole folder, by file name.
    std::map<std::string, FolderEntry> folder_;
};
