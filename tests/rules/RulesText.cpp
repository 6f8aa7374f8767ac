/*
 * Turns a PointsSystems list into indented text with one item per line. DescribeSystems writes
 * each system's header, then its shield, turret and armor rows and its heavy weapon rules. It
 * hands each fleet to DescribeFleet, which prints speeds, turns and hulls and hands each weapon
 * type to DescribeWeapon, each level indented further. Text fields are quoted in most places, so
 * empty values and trailing spaces stay visible in a diff. DescribeReport flattens a ReadReport
 * into "file:line: message" lines.
 */
#include "RulesText.h"

#include <sstream>

namespace {

void DescribeWeapon(std::ostringstream& out, const WeaponType& weapon) {
    out << "    weapon " << weapon.code.view() << " '" << weapon.name.view() << "'\n";
    // Ratings, ranges and arcs are walked by index up to size(), so only stored rows appear.
    for (int k = 0; k < int(weapon.ratings.size()); ++k) {
        out << "      rating " << weapon.ratings[k].name.view() << " = "
            << weapon.ratings[k].firepower.view() << "\n";
    }
    for (int k = 0; k < int(weapon.ranges.size()); ++k) {
        const RangeRow& row = weapon.ranges[k];
        // A range prints its speed, the rating span as min..max, the four allowed entries back to
        // back (for example 1111) and the cost.
        out << "      range " << row.rangeSpeed.view() << " " << row.minRating.view() << ".."
            << row.maxRating.view() << " " << row.allowed[0] << row.allowed[1] << row.allowed[2]
            << row.allowed[3] << " " << row.cost.view() << "\n";
    }
    for (int k = 0; k < int(weapon.arcs.size()); ++k) {
        const ArcRow& arc = weapon.arcs[k];
        out << "      arc " << arc.name.view() << " " << arc.facing.view() << " " << arc.cost.view()
            << "\n";
    }
}

void DescribeFleet(std::ostringstream& out, const FleetRules& fleet) {
    out << "  fleet '" << fleet.name.view() << "'\n   speeds";
    // Every row the speed table iterates is printed, an empty one as ''.
    for (const auto& speed : fleet.speeds) {
        out << " '" << speed.view() << "'";
    }
    out << "\n   turns";
    for (const auto& turn : fleet.turns) {
        out << " '" << turn.view() << "'";
    }
    out << "\n";
    for (const HullType& hull : Records(fleet.hulls)) {
        // Hits print as base/max/points per extra hit; turn and speed each print as index/mod.
        out << "    hull " << hull.hullClass << " '" << hull.name.view() << "' " << hull.points
            << " hits " << hull.baseHits << "/" << hull.maxHits << "/" << hull.pointsPerExtraHit
            << " turn " << hull.turnIndex << "/" << hull.turnMod << " speed " << hull.speedIndex
            << "/" << hull.speedMod << " arcs";
        // The hull's arc names follow on the same line, each quoted.
        for (int k = 0; k < int(hull.arcs.size()); ++k) {
            out << " '" << hull.arcs[k].view() << "'";
        }
        out << "\n";
    }
    for (const WeaponType& weapon : Records(fleet.weaponTypes)) {
        DescribeWeapon(out, weapon);
    }
}

}  // namespace

std::string DescribeSystems(const PointsSystems& systems) {
    std::ostringstream out;
    // The header gives name, author and both roundings as firepower/points.
    for (const PointsSystem& system : Records(systems)) {
        out << "system '" << system.name.view() << "' by '" << system.author.view() << "' rounding "
            << system.firepowerRounding << "/" << system.pointsRounding << "\n";
        for (const ShieldRow& row : system.shields) {
            out << "  shield '" << row.name.view() << "' " << row.cost.view() << "\n";
        }
        for (const TurretRow& row : system.turrets) {
            out << "  turret '" << row.count.view() << "' " << row.cost.view() << "\n";
        }
        for (const ArmorRow& row : system.armor) {
            out << "  armor '" << row.name.view() << "' " << row.cost.view() << "\n";
        }
        // Heavy weapon rules print their weapon code, threshold text and whole points.
        for (int k = 0; k < int(system.heavyWeapons.size()); ++k) {
            const HeavyWeaponRule& rule = system.heavyWeapons[k];
            out << "  heavy " << rule.weaponCode.view() << " " << rule.threshold.view() << " "
                << rule.points << "\n";
        }
        for (const FleetRules& fleet : Records(system.fleets)) {
            DescribeFleet(out, fleet);
        }
    }
    return out.str();
}

std::string DescribeReport(const ReadReport& report) {
    std::string text;
    for (const ReadIssue& issue : report.issues) {
        // Each issue becomes one line, and the result is empty when the report has no issues.
        text += issue.file + ":" + std::to_string(issue.line) + ": " + issue.message + "\n";
    }
    return text;
}
