// A whole program directory priced the way `orvalis-cli price` prices a ship:
// the definition files loaded from the directory, the ship file read from it,
// the loaded ship resolved and priced against the systems. Input: up to three
// definition files and a ship file, separated by lines "--8<--".
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "app/ShipChoices.h"
#include "app/WhatIfPrices.h"
#include "rules/DefinitionFile.h"
#include "ship/CostBreakdown.h"
#include "ship/PointsCost.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"

namespace {

namespace fs = std::filesystem;

// The newlines on both sides belong to the separator, so it only splits at a line of its own, and
// the parts keep no newline at that cut.
constexpr std::string_view kSeparator = "\n--8<--\n";
constexpr const char* kDefinitionNames[] = {"A.fdf", "B.fdf", "C.fdf"};
constexpr const char* kShipName = "Fuzz.osf";

// The path lives in a function-local static so ProgramDirectory and the exit handler share it;
// empty means the directory has not been made yet.
fs::path& Directory() {
    static fs::path directory;
    return directory;
}

// Registered with atexit; the error_code overload keeps a failed removal from throwing.
void RemoveDirectory() {
    std::error_code ignored;
    fs::remove_all(Directory(), ignored);
}

// Made once per process; every input replaces the files in it.
const fs::path& ProgramDirectory() {
    // mkdtemp replaces the X characters in place, so it is handed the writable buffer of a
    // std::string, which then holds the created name.
    if (Directory().empty()) {
        std::string name = (fs::temp_directory_path() / "orvalis-fuzz-XXXXXX").string();
        FUZZ_CHECK(mkdtemp(name.data()) != nullptr);
        Directory() = name;
        std::atexit(RemoveDirectory);
    }
    return Directory();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

// Cuts the input at each separator. The result always has at least one part: input with no
// separator, even empty input, gives one part. For example, a, separator, b gives the two parts
// "a" and "b".
std::vector<std::string_view> Split(std::string_view input) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = input.find(kSeparator);
        if (at == std::string_view::npos) {
            parts.push_back(input);
            return parts;
        }
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kSeparator.size());
    }
}

int Count(const std::vector<std::string>& entries) {
    return static_cast<int>(entries.size());
}

// Compares addresses, so a record counts only when it is an element of that list itself, not a
// copy with equal contents.
template <class T, class List>
bool InList(const T* record, const List& list) {
    for (const T& candidate : list) {
        if (&candidate == record) {
            return true;
        }
    }
    return false;
}

// Follows the chain of system, fleet and hull. A missing system or fleet means the ship must be
// unpriced, and it ends the checks. Selections are indexes into the entry lists, where -1 is
// allowed as well as the valid range.
void CheckResolved(const LoadedShip& loaded, const PointsSystems& systems) {
    FUZZ_CHECK(loaded.system == nullptr || InList<PointsSystem>(loaded.system, systems));
    if (loaded.system == nullptr) {
        FUZZ_CHECK(!loaded.priced);
        return;
    }
    const PointsSystem& system = *loaded.system;
    const ShipSelections& selected = loaded.selections;
    FUZZ_CHECK(selected.fleet >= -1 && selected.fleet < Count(FleetEntries(system)));
    FUZZ_CHECK(selected.shields >= -1 && selected.shields < Count(ShieldEntries(system)));
    FUZZ_CHECK(selected.turrets >= -1 && selected.turrets < Count(TurretEntries(system)));
    FUZZ_CHECK(selected.armor >= -1 && selected.armor < Count(ArmorEntries(system)));
    FUZZ_CHECK(selected.fudge >= -1 && selected.fudge < static_cast<int>(kFudgeEntries.size()));
    if (loaded.fleet == nullptr) {
        FUZZ_CHECK(!loaded.priced);
        return;
    }
    FUZZ_CHECK(InList<FleetRules>(loaded.fleet, system.fleets));
    const FleetRules& fleet = *loaded.fleet;
    FUZZ_CHECK(selected.hull >= -1 && selected.hull < Count(HullEntries(fleet)));
    FUZZ_CHECK(selected.speed >= -1 && selected.speed < Count(SpeedEntries(fleet)));
    FUZZ_CHECK(selected.turn >= -1 && selected.turn < Count(TurnEntries(fleet)));
    FUZZ_CHECK(loaded.hull == nullptr || InList<HullType>(loaded.hull, fleet.hulls));
    if (!loaded.priced) {
        return;
    }
    FUZZ_CHECK(loaded.hull != nullptr);
    // Every points rounding rounds to a multiple of 5.
    FUZZ_CHECK(loaded.design.points % 5 == 0);
    // Pricing a copy again must give the stored points.
    ShipClass again = loaded.design;
    FUZZ_CHECK(ComputeShipPoints(again, system, fleet, *loaded.hull) == loaded.design.points);

    // The breakdown adds up to the price, whatever the rules hold; each what-if
    // price is the price after choosing that entry.
    const PriceExplanation explanation = ExplainPrice(loaded.design, system, fleet, *loaded.hull);
    FUZZ_CHECK(explanation.breakdown.points == loaded.design.points);
    // The terms are summed as Currency and must equal the whole-number price exactly.
    const Currency sum = SumOfTerms(explanation.breakdown.terms);
    FUZZ_CHECK(sum.IsValid() && sum == Currency::FromWhole(loaded.design.points));
    for (const WhatIfList& list : explanation.lists) {
        for (const WhatIfEntry& entry : list.entries) {
            // A fresh copy per entry keeps one what-if choice from carrying into the next.
            ShipClass chosen = loaded.design;
            ApplyChoice(chosen, list.list, entry.entry);
            FUZZ_CHECK(ComputeShipPoints(chosen, system, fleet, *loaded.hull) == entry.points);
        }
    }

    // What the page and its dialogs list for this ship stays within the tables.
    for (int i = 0; i < loaded.design.weaponCount; ++i) {
        WeaponRowTexts(&fleet, loaded.design.weapons[i]);
    }
    for (const WeaponType& type : Records(fleet.weaponTypes)) {
        AllowedArcs(type, *loaded.hull);
        StrengthEntries(type);
        RangeEntries(type, loaded.design.hullClass);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& directory = ProgramDirectory();
    const std::vector<std::string_view> parts = Split(AsText(data, size));
    // Split always gives at least one part, so size minus one does not wrap. The last part is the
    // ship file, and up to three parts before it are definitions. For example, five parts write A,
    // B and C from parts 0 to 2, drop part 3, and take part 4 as the ship.
    const std::size_t definitions = std::min<std::size_t>(parts.size() - 1, 3);
    for (std::size_t i = 0; i < std::size(kDefinitionNames); ++i) {
        const fs::path path = directory / kDefinitionNames[i];
        if (i < definitions) {
            WriteFile(path, parts[i]);
        } else {
            // Definition files that an earlier input wrote are removed, so only this input's
            // definitions are in the directory.
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    }
    WriteFile(directory / kShipName, parts.back());

    PointsSystems systems = LoadPointsSystems(directory.string());
    ShipClass* fresh = new ShipClass{};
    // Reading the ship file must succeed for any bytes.
    FUZZ_CHECK(ReadShipFile((directory / kShipName).string(), *fresh));
    const LoadedShip loaded =
        ResolveLoadedShip(*fresh, systems, systems.empty() ? nullptr : &systems.front());
    CheckResolved(loaded, systems);

    delete fresh;
    return 0;
}
