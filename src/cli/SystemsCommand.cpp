/*
 * RunSystems prints every loaded points system with its author, its fleets and each fleet's ship
 * types. The active system is marked by comparing addresses with app.activeSystem. HullNameWidth
 * scans every system before anything is printed, so the hull rows of all systems share one column
 * width. A missing name, an empty fleet list or an empty hull list each print a placeholder line
 * instead. The result is always kExitOk.
 */
#include "cli/SystemsCommand.h"

#include <algorithm>
#include <iomanip>
#include <string>

#include "cli/CliText.h"

// Numbers from 0 up to kHullClassCount index the name table; any other number, such as -1, gives
// "class -1".
std::string HullClassName(int hullClass) {
    static const char* const names[] = {"Defense", "Escort", "Cruiser", "Battleship"};
    if (hullClass >= 0 && hullClass < kHullClassCount) {
        return names[hullClass];
    }
    return "class " + std::to_string(hullClass);
}

namespace {

// The widest ship type name of every system, so all tables line up.
std::size_t HullNameWidth(const PointsSystems& systems) {
    // Widths are measured on the ForDisplay text that PrintHulls prints, so width - name.size()
    // never goes below zero.
    std::size_t width = 0;
    for (const PointsSystem& system : Records(systems)) {
        for (const FleetRules& fleet : Records(system.fleets)) {
            for (const HullType& hull : Records(fleet.hulls)) {
                width = std::max(width, ForDisplay(hull.name.view()).size());
            }
        }
    }
    return width;
}

void PrintHulls(const FleetRules& fleet, std::size_t width, std::ostream& out) {
    if (fleet.hulls.empty()) {
        out << "      (no ship types)\n";
        return;
    }
    for (const HullType& hull : Records(fleet.hulls)) {
        const std::string name = ForDisplay(hull.name.view());
        // The name is padded to width plus two spaces. For example, with width 10, "Frigate" (7)
        // gets 5 spaces. Then comes the class left-aligned in 11 columns and the points
        // right-aligned in 5.
        out << "      " << name << std::string(width - name.size() + 2, ' ') << std::left
            << std::setw(11) << HullClassName(hull.hullClass) << std::right << std::setw(5)
            << hull.points << " points  " << hull.baseHits << " hits (at most " << hull.maxHits
            << ")\n";
    }
}

}  // namespace

int RunSystems(const AppState& app, std::ostream& out) {
    const std::size_t width = HullNameWidth(app.pointsSystems);
    for (const PointsSystem& system : Records(app.pointsSystems)) {
        // The test is identity, not name equality, so two systems with the same name still mark
        // only the active one.
        const bool active = &system == app.activeSystem;
        out << (active ? "* " : "  ")
            << (system.name.empty() ? std::string("(no name)") : ForDisplay(system.name.view()))
            << (active ? " (active)" : "") << "\n";
        if (!system.author.empty()) {
            out << "    author: " << ForDisplay(system.author.view()) << "\n";
        }
        if (system.fleets.empty()) {
            out << "    (no fleets)\n";
        }
        for (const FleetRules& fleet : Records(system.fleets)) {
            out << "    fleet " << ForDisplay(fleet.name.view()) << "\n";
            PrintHulls(fleet, width, out);
        }
    }
    return kExitOk;
}
