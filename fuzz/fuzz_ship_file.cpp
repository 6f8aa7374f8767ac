// The ship-file reader on arbitrary bytes. Whatever it reads must survive a
// save: writing the record and reading it back gives the same design (the
// points are recomputed and the hull class is not saved, so those two aside;
// a line break inside a one-line field becomes a blank).
// Every special read must also be in the catalogue as the last line gave it,
// and a report changes nothing that is read.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "rules/TextConventions.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"

namespace {

void CheckFields(const ShipClass& ship) {
    CheckedLength(ship.fleet);
    CheckedLength(ship.name);
    CheckedLength(ship.system);
    CheckedLength(ship.type);
    CheckedLength(ship.turn);
    CheckedLength(ship.speed);
    CheckedLength(ship.armor);
    CheckedLength(ship.shields);
    CheckedLength(ship.notes);
    FUZZ_CHECK(ship.hullClass >= 0 && ship.hullClass <= 3);
    FUZZ_CHECK(ship.weaponCount >= 0 && ship.weaponCount <= kMaxWeaponSystems);
    FUZZ_CHECK(ship.specialCount >= 0 && ship.specialCount <= kMaxSpecials);
    for (int i = 0; i < ship.weaponCount; ++i) {
        const WeaponSystem& weapon = ship.weapons[i];
        CheckedLength(weapon.weaponType);
        CheckedLength(weapon.fireArc);
        CheckedLength(weapon.range);
        CheckedLength(weapon.strength);
        FUZZ_CHECK(weapon.alternate == 0);
    }
    for (int i = 0; i < ship.specialCount; ++i) {
        CheckedLength(ship.specials[i].name);
        CheckedLength(ship.specials[i].effect);
    }
}

// A one-line text keeps its saved form; it may only be cut when its line would
// not fit one read of a ship file.
void CheckSavedText(std::string_view key, std::string_view read, std::string_view reread) {
    const std::string saved = SavedForm(read);
    const bool quoted = saved.find(',') != std::string::npos || saved.starts_with('"');
    const std::size_t lineSize = key.size() + saved.size() + (quoted ? 2 : 0) + 2;
    if (lineSize <= kShipLineCapacity) {
        FUZZ_CHECK(reread == saved);
    } else {
        FUZZ_CHECK(std::string_view(saved).starts_with(reread));
    }
}

void CheckSameDesign(const ShipClass& a, const ShipClass& b) {
    CheckSavedText("[Fleet]=", a.fleet.view(), b.fleet.view());
    CheckSavedText("[Name]=", a.name.view(), b.name.view());
    CheckSavedText("System=", a.system.view(), b.system.view());
    CheckSavedText("[Type]=", a.type.view(), b.type.view());
    CheckSavedText("[Turn]=", a.turn.view(), b.turn.view());
    CheckSavedText("[Speed]=", a.speed.view(), b.speed.view());
    FUZZ_CHECK(a.hits == b.hits);
    FUZZ_CHECK(a.turrets == b.turrets);
    CheckSavedText("[Armor]=", a.armor.view(), b.armor.view());
    CheckSavedText("[Shields]=", a.shields.view(), b.shields.view());
    FUZZ_CHECK(a.weaponCount == b.weaponCount);
    for (int i = 0; i < a.weaponCount; ++i) {
        FUZZ_CHECK(SavedForm(a.weapons[i].weaponType.view()) == b.weapons[i].weaponType.view());
        FUZZ_CHECK(SavedForm(a.weapons[i].strength.view()) == b.weapons[i].strength.view());
        FUZZ_CHECK(SavedForm(a.weapons[i].range.view()) == b.weapons[i].range.view());
        FUZZ_CHECK(SavedForm(a.weapons[i].fireArc.view()) == b.weapons[i].fireArc.view());
    }
    FUZZ_CHECK(a.specialCount == b.specialCount);
    for (int i = 0; i < a.specialCount; ++i) {
        FUZZ_CHECK(SavedForm(a.specials[i].name.view()) == b.specials[i].name.view());
        FUZZ_CHECK(SavedForm(a.specials[i].effect.view()) == b.specials[i].effect.view());
        FUZZ_CHECK(a.specials[i].points == b.specials[i].points);
    }
    FUZZ_CHECK(a.fudge == b.fudge);
    // Notes carry their line breaks.
    FUZZ_CHECK(a.notes.view() == b.notes.view());
}

const ShipSpecial* FindInCatalogue(const SpecialsCatalogue& catalogue, std::string_view name) {
    for (const ShipSpecial& special : Records(catalogue)) {
        if (EqualsNoCase(special.name.view(), name)) {
            return &special;
        }
    }
    return nullptr;
}

// The catalogue holds, per name, what the last special of that name said.
void CheckCatalogue(const SpecialsCatalogue& catalogue, const ShipClass& ship) {
    for (int i = 0; i < ship.specialCount; ++i) {
        const ShipSpecial& special = ship.specials[i];
        const ShipSpecial* stored = FindInCatalogue(catalogue, special.name.view());
        FUZZ_CHECK(stored != nullptr);
        const ShipSpecial* last = &special;
        for (int j = i + 1; j < ship.specialCount; ++j) {
            if (EqualsNoCase(ship.specials[j].name.view(), special.name.view())) {
                last = &ship.specials[j];
            }
        }
        FUZZ_CHECK(stored->name.view() == last->name.view());
        FUZZ_CHECK(stored->effect.view() == last->effect.view());
        FUZZ_CHECK(stored->points == last->points);
    }
}

std::string Describe(const ShipClass& ship) {
    Description d;
    d << ship.fleet << ship.name << ship.system << ship.type << ship.hullClass << ship.turn
      << ship.speed << ship.hits << ship.turrets << ship.armor << ship.shields << ship.weaponCount;
    for (const WeaponSystem& weapon : ship.weapons) {
        d << weapon.weaponType << weapon.fireArc << weapon.range << weapon.strength
          << weapon.alternate;
    }
    d << ship.specialCount;
    for (const ShipSpecial& special : ship.specials) {
        d << special.name << special.effect << special.points;
    }
    d << ship.fudge << ship.notes << ship.points;
    return d.str();
}

std::string ReadQuietly(const std::string& bytes, SpecialsCatalogue& catalogue) {
    auto* ship = new ShipClass{};
    std::istringstream in(bytes, std::ios::binary);
    ReadShipStream(in, *ship, "Fuzz.osf", nullptr, nullptr, &catalogue);
    std::string description = Describe(*ship);
    delete ship;
    return description;
}

// Every special read is stored in `catalogue`, as Load Ship stores them.
ShipClass* ReadShip(const std::string& bytes, SpecialsCatalogue& catalogue) {
    auto* ship = new ShipClass{};
    std::istringstream in(bytes, std::ios::binary);
    ReadReport report;
    ReadShipStream(in, *ship, "Fuzz.osf", &report, nullptr, &catalogue);
    FUZZ_CHECK(Describe(*ship) == ReadQuietly(bytes, catalogue));
    for (const ReadIssue& issue : report.issues) {
        FUZZ_CHECK(issue.line >= 0);
    }
    return ship;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SpecialsCatalogue catalogue;
    ShipClass* read = ReadShip(std::string(AsText(data, size)), catalogue);
    CheckFields(*read);
    CheckCatalogue(catalogue, *read);

    const std::string saved = FormatShipFile(*read);
    SpecialsCatalogue again;
    ShipClass* reread = ReadShip(saved, again);
    CheckFields(*reread);
    CheckSameDesign(*read, *reread);
    // Reading never touches a catalogue it was not given.
    CheckCatalogue(catalogue, *read);

    delete read;
    delete reread;
    return 0;
}
