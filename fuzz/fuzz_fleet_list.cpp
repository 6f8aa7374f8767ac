// The fleet-list reader on arbitrary bytes: counts stay within their tables and
// every text inside its field, a report changes nothing that is read, and the
// lists free completely.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "fleetlists/FleetList.h"

namespace {

// Checks every text of the list, its commanders, extras and groups through CheckedLength, and
// holds each extra's effects and each group's ships to kMaxExtraEffects and kMaxGroupShips.
void WalkFleetList(const FleetList& list) {
    CheckedLength(list.name);
    CheckedLength(list.fleet);
    for (const FleetListCommander& commander : Records(list.commanders)) {
        CheckedLength(commander.name);
        CheckedLength(commander.required);
        CheckedLength(commander.leadership);
    }
    for (const FleetListExtra& extra : Records(list.extras)) {
        CheckedLength(extra.name);
        FUZZ_CHECK(int(extra.effects.size()) >= 0 && int(extra.effects.size()) <= kMaxExtraEffects);
        for (int k = 0; k < int(extra.effects.size()); ++k) {
            CheckedLength(extra.effects[k]);
        }
    }
    for (const FleetListGroup& group : Records(list.groups)) {
        CheckedLength(group.name);
        CheckedLength(group.requirements);
        FUZZ_CHECK(int(group.ships.size()) >= 0 && int(group.ships.size()) <= kMaxGroupShips);
        for (int k = 0; k < int(group.ships.size()); ++k) {
            CheckedLength(group.ships[k]);
        }
    }
}

// Flattens the whole list, numbers included, for comparing two reads. Marker words start each
// record and sizes precede effects and ships, so shifting an entry between records alters the
// text.
std::string Describe(const FleetList& list) {
    Description d;
    d << list.name << list.fleet;
    for (const FleetListCommander& commander : Records(list.commanders)) {
        d << "commander" << commander.name << commander.required << commander.leadership
          << commander.reRolls << commander.max << commander.limitLevel << commander.extraCount
          << commander.points;
    }
    for (const FleetListExtra& extra : Records(list.extras)) {
        d << "extra" << extra.name << int(extra.effects.size());
        for (const auto& effect : extra.effects) {
            d << effect;
        }
        d << extra.limitLevel << extra.points;
    }
    for (const FleetListGroup& group : Records(list.groups)) {
        d << "group" << group.name << group.min << group.max << group.requirements
          << int(group.ships.size());
        for (const auto& ship : group.ships) {
            d << ship;
        }
    }
    return d.str();
}

// The same bytes read into a fresh FleetList with no report.
std::string ReadQuietly(const std::string& bytes) {
    std::istringstream in(bytes, std::ios::binary);
    FleetList list;
    ReadFleetListStream(list, in, "Fuzz.fls");
    return Describe(list);
}

}  // namespace

// Reads once with a report, walks the result, and requires the read without a report to describe
// the same list; report lines may be 0 or more.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(AsText(data, size));
    std::istringstream in(bytes, std::ios::binary);
    FleetList list;
    ReadReport report;
    ReadFleetListStream(list, in, "Fuzz.fls", &report);
    WalkFleetList(list);
    // Both reads start from an empty FleetList with the same bytes and name, so the only
    // difference between the two calls is the report pointer.
    FUZZ_CHECK(Describe(list) == ReadQuietly(bytes));
    for (const ReadIssue& issue : report.issues) {
        FUZZ_CHECK(issue.line >= 0);
    }
    return 0;
}
