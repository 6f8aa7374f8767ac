// The fleet-list reader on arbitrary bytes: counts stay within their tables and
// every text inside its field; the lists free completely.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "fleetlists/FleetList.h"

namespace {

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
        FUZZ_CHECK(extra.effectCount >= 0 && extra.effectCount <= kMaxExtraEffects);
        for (int k = 0; k < extra.effectCount; ++k) {
            CheckedLength(extra.effects[k]);
        }
    }
    for (const FleetListGroup& group : Records(list.groups)) {
        CheckedLength(group.name);
        CheckedLength(group.requirements);
        FUZZ_CHECK(group.shipCount >= 0 && group.shipCount <= kMaxGroupShips);
        for (int k = 0; k < group.shipCount; ++k) {
            CheckedLength(group.ships[k]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(AsText(data, size)), std::ios::binary);
    FleetList* lists = nullptr;
    AppendRecord(new FleetList{}, lists);
    ReadReport report;
    ReadFleetListStream(*lists, in, "Fuzz.fls", &report);
    WalkFleetList(*lists);
    for (const ReadIssue& issue : report.issues) {
        FUZZ_CHECK(issue.line >= 0);
    }
    FreeFleetLists(lists);
    FUZZ_CHECK(lists == nullptr);
    return 0;
}
