#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fleet/RosterFile.h"
#include "fleetlists/FleetList.h"
#include "rules/DefinitionFile.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"
#include "support/FailingFiles.h"
#include "support/TestDirectory.h"

namespace {

// Every file-level reader, given a file whose device fails part-way, says so
// and keeps nothing half-read that could pass for the file. Each reader reads
// the same file in full first, so the failure is the only difference.
TEST(ReadFailsPartWay, EveryFileReaderSaysSo) {
    TestDirectory dir;
    dir.CopyBundledData();
    struct Reader {
        const char* file;
        // Reads the file; true when what was read is whole and non-empty.
        std::function<bool(ReadReport&)> read;
    };
    const Reader readers[] = {
        {"Lamplighter.osf",
         [&](ReadReport& report) {
             ShipClass ship{};
             return ReadShipFile(dir.File("Lamplighter.osf"), ship, &report) && !ship.name.empty();
         }},
        {"Greyreach Patrol.ofr",
         [&](ReadReport& report) {
             Roster roster;
             return ReadRosterFile(dir.File("Greyreach Patrol.ofr"), roster, &report) &&
                    !roster.list.empty();
         }},
        {"Concord.fdf",
         [&](ReadReport& report) {
             PointsSystem system;
             return ParseDefinitionFile(system, dir.Path(), "Concord.fdf", &report) &&
                    !system.fleets.empty();
         }},
        {"Halvren.fls",
         [&](ReadReport& report) {
             FleetList list;
             ReadFleetListFile(list, dir.Path(), "Halvren.fls", &report);
             return !list.name.empty();
         }},
        {"Specials.txt",
         [&](ReadReport& report) {
             SpecialsCatalogue catalogue;
             LoadSpecials(catalogue, dir.Path(), &report);
             return !catalogue.empty() && report.issues.empty();
         }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.file);
        ReadReport whole;
        ASSERT_TRUE(reader.read(whole)) << "the file reads in full";
        const FailingFileInPlace failing(reader.file);
        ReadReport report;
        EXPECT_FALSE(reader.read(report));
        bool said = false;
        for (const ReadIssue& issue : report.issues) {
            said |= issue.message.starts_with("reading failed part-way");
        }
        EXPECT_TRUE(said) << report.issues.size() << " notes, none of the failure";
    }
}

}  // namespace
