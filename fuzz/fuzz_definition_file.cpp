// The definition-file reader on arbitrary bytes: the tables it fills must keep
// their counts within bounds and every text inside its field, the lookups must
// find what the reader stored, and asking for a report (as orvalis-cli check
// does) must not change what is read (the window asks for none).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"

namespace {

// Checks one weapon type. Each text field goes through CheckedLength, and the three tables are
// held to their kMax limits. Each lookup by name must land on a record with that name. Two records
// can share a name, so a lookup need not return this very record; the checks ask only for a
// matching name or an earlier row.
void WalkWeaponType(const FleetRules& fleet, const WeaponType& weapon) {
    CheckedLength(weapon.code);
    CheckedLength(weapon.name);
    FUZZ_CHECK(int(weapon.ratings.size()) >= 0 && int(weapon.ratings.size()) <= kMaxRatings);
    FUZZ_CHECK(int(weapon.ranges.size()) >= 0 && int(weapon.ranges.size()) <= kMaxRanges);
    FUZZ_CHECK(int(weapon.arcs.size()) >= 0 && int(weapon.arcs.size()) <= kMaxWeaponArcs);

    // FindWeaponType searches the whole fleet, so a repeated name may lead to another weapon; only
    // the name is compared, without case.
    const WeaponType* found = FindWeaponType(fleet, weapon.name.view());
    FUZZ_CHECK(found != nullptr && EqualsNoCase(found->name.view(), weapon.name.view()));

    for (int k = 0; k < int(weapon.ratings.size()); ++k) {
        const RatingRow& rating = weapon.ratings[k];
        CheckedLength(rating.name);
        CheckedLength(rating.firepower);
        const RatingRow* first = FindRating(weapon, rating.name.view());
        // With repeated rating names the lookup may return an earlier row of that name but never a
        // later one, so this row's address is the upper bound.
        FUZZ_CHECK(first != nullptr && first <= &rating);
    }
    for (int k = 0; k < int(weapon.ranges.size()); ++k) {
        const RangeRow& range = weapon.ranges[k];
        CheckedLength(range.rangeSpeed);
        CheckedLength(range.minRating);
        CheckedLength(range.maxRating);
        CheckedLength(range.cost);
        // Each row is tried against every hull class. FindRange may find nothing, because this row
        // itself may be barred for that class. When it does find a row, it may be a different one;
        // it must still have the same speed text and the allowed flag set for that class.
        for (int hullClass = 0; hullClass < kHullClassCount; ++hullClass) {
            FUZZ_CHECK(range.allowed[hullClass] == 0 || range.allowed[hullClass] == 1);
            const RangeRow* match =
                FindRange(weapon, range.rangeSpeed.view(), range.maxRating.view(), hullClass);
            FUZZ_CHECK(match == nullptr ||
                       (EqualsNoCase(match->rangeSpeed.view(), range.rangeSpeed.view()) &&
                        match->allowed[hullClass] == 1));
        }
    }
    for (int k = 0; k < int(weapon.arcs.size()); ++k) {
        const ArcRow& arc = weapon.arcs[k];
        CheckedLength(arc.name);
        CheckedLength(arc.facing);
        CheckedLength(arc.cost);
        const ArcRow* first = FindArc(weapon, arc.name.view());
        FUZZ_CHECK(first != nullptr && first <= &arc);
    }
}

// Checks a fleet's texts, each hull's arc list against kMaxHullArcs, and then each weapon type
// through WalkWeaponType. As with weapons, the fleet lookup only has to find a fleet with the same
// name.
void WalkFleet(const PointsSystem& system, const FleetRules& fleet) {
    CheckedLength(fleet.name);
    const FleetRules* first = FindFleetRules(&system, fleet.name.view());
    FUZZ_CHECK(first != nullptr && EqualsNoCase(first->name.view(), fleet.name.view()));
    for (const auto& turn : fleet.turns) {
        CheckedLength(turn);
    }
    for (const auto& speed : fleet.speeds) {
        CheckedLength(speed);
    }
    for (const HullType& hull : Records(fleet.hulls)) {
        CheckedLength(hull.name);
        FUZZ_CHECK(int(hull.arcs.size()) >= 0 && int(hull.arcs.size()) <= kMaxHullArcs);
        for (int k = 0; k < int(hull.arcs.size()); ++k) {
            CheckedLength(hull.arcs[k]);
        }
    }
    for (const WeaponType& weapon : Records(fleet.weaponTypes)) {
        WalkWeaponType(fleet, weapon);
    }
}

void WalkSystem(const PointsSystem& system) {
    CheckedLength(system.name);
    CheckedLength(system.author);
    for (const ShieldRow& row : system.shields) {
        CheckedLength(row.name);
        CheckedLength(row.cost);
    }
    for (const TurretRow& row : system.turrets) {
        CheckedLength(row.count);
        CheckedLength(row.cost);
    }
    for (const ArmorRow& row : system.armor) {
        CheckedLength(row.name);
        CheckedLength(row.cost);
    }
    // The two roundings have different ranges: firepower may be anything from RoundUp to
    // NoRounding, points only from RoundUp to RoundNearest.
    FUZZ_CHECK(system.firepowerRounding >= RoundUp && system.firepowerRounding <= NoRounding);
    FUZZ_CHECK(system.pointsRounding >= RoundUp && system.pointsRounding <= RoundNearest);
    FUZZ_CHECK(int(system.heavyWeapons.size()) >= 0 &&
               int(system.heavyWeapons.size()) <= kMaxHeavyWeapons);
    for (int k = 0; k < int(system.heavyWeapons.size()); ++k) {
        CheckedLength(system.heavyWeapons[k].weaponCode);
        CheckedLength(system.heavyWeapons[k].threshold);
    }
    for (const FleetRules& fleet : Records(system.fleets)) {
        WalkFleet(system, fleet);
    }
}

// Flattens everything the reader stores into one text, including the numbers the walk does not
// check, so two reads can be compared with ==. Each variable list is preceded by its size and each
// record by a marker word. A row moved from one list to the next therefore changes the text even
// when the values are the same.
std::string Describe(const PointsSystem& system) {
    Description d;
    d << system.name << system.author;
    for (const ShieldRow& row : system.shields) {
        d << row.name << row.cost;
    }
    for (const TurretRow& row : system.turrets) {
        d << row.count << row.cost;
    }
    for (const ArmorRow& row : system.armor) {
        d << row.name << row.cost;
    }
    d << system.firepowerRounding << system.pointsRounding << int(system.heavyWeapons.size());
    for (const HeavyWeaponRule& rule : system.heavyWeapons) {
        d << rule.weaponCode << rule.threshold << rule.points;
    }
    for (const FleetRules& fleet : Records(system.fleets)) {
        d << "fleet" << fleet.name;
        for (const auto& turn : fleet.turns) {
            d << turn;
        }
        for (const auto& speed : fleet.speeds) {
            d << speed;
        }
        for (const HullType& hull : Records(fleet.hulls)) {
            d << "hull" << hull.hullClass << hull.name << hull.points << hull.baseHits
              << hull.maxHits << hull.pointsPerExtraHit << hull.turnIndex << hull.turnMod
              << hull.speedIndex << hull.speedMod << int(hull.arcs.size());
            for (const auto& arc : hull.arcs) {
                d << arc;
            }
        }
        for (const WeaponType& weapon : Records(fleet.weaponTypes)) {
            d << "weapon" << weapon.code << weapon.name << int(weapon.ratings.size());
            for (const RatingRow& row : weapon.ratings) {
                d << row.name << row.firepower;
            }
            d << int(weapon.ranges.size());
            for (const RangeRow& row : weapon.ranges) {
                d << row.rangeSpeed << row.minRating << row.maxRating << row.cost;
                // Every hull-class flag goes in, so a difference in what a range allows shows up
                // in the text.
                for (const std::int32_t allowed : row.allowed) {
                    d << allowed;
                }
            }
            d << int(weapon.arcs.size());
            for (const ArcRow& row : weapon.arcs) {
                d << row.name << row.facing << row.cost;
            }
        }
    }
    return d.str();
}

// The reader's result for `bytes`, described; with or without a report.
std::string ReadQuietly(const std::string& bytes) {
    // Same bytes and file name as the checked read, but with no report pointer.
    std::istringstream in(bytes, std::ios::binary);
    PointsSystem system;
    ParseDefinitionStream(system, in, "Fuzz.fdf");
    return Describe(system);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(AsText(data, size));
    std::istringstream in(bytes, std::ios::binary);
    // A list of one system, so FindPointsSystem has a single place to look and must answer with
    // it.
    PointsSystems systems(1);
    ReadReport report;
    ParseDefinitionStream(systems.front(), in, "Fuzz.fdf", &report);
    WalkSystem(systems.front());
    FUZZ_CHECK(Describe(systems.front()) == ReadQuietly(bytes));
    FUZZ_CHECK(FindPointsSystem(systems.front().name.view(), systems) == &systems.front());
    for (const ReadIssue& issue : report.issues) {
        FUZZ_CHECK(issue.line >= 0);
    }
    return 0;
}
