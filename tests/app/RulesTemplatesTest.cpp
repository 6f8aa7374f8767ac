/*
 * Checks that the starting texts New offers, a definition file and a fleet list, parse without any
 * reported issue, hold one record of each kind, and agree on the fleet and hull names they use.
 */
#include "app/RulesTemplates.h"

#include <gtest/gtest.h>

#include "fleetlists/FleetList.h"
#include "rules/DefinitionFile.h"

namespace {

// Joins every issue as "line: message" so a failing expectation shows them all; gives "" when
// there are none.
std::string Lines(const ReadReport& report) {
    std::string text;
    for (const ReadIssue& issue : report.issues) {
        text += std::to_string(issue.line) + ": " + issue.message + "\n";
    }
    return text;
}

// What New gives must read without a finding and give something to price.
TEST(RulesTemplates, EachReadsCleanAndHoldsARecordOfEveryKind) {
    PointsSystem system;
    ReadReport systemReport;
    ParseDefinitionText(system, DefinitionFileTemplate(), "New.fdf", &systemReport);
    EXPECT_EQ(Lines(systemReport), "");
    EXPECT_FALSE(system.name.empty());
    ASSERT_EQ(system.fleets.size(), 1u);
    ASSERT_EQ(system.fleets.front().hulls.size(), 1u);
    EXPECT_EQ(system.fleets.front().weaponTypes.size(), 1u) << "the weapon reaches the fleet";
    EXPECT_FALSE(system.heavyWeapons.empty());

    FleetList list;
    ReadReport listReport;
    ReadFleetListText(list, FleetListTemplate(), "New.fls", &listReport);
    EXPECT_EQ(Lines(listReport), "");
    EXPECT_EQ(list.fleet.view(), system.fleets.front().name.view());
    EXPECT_EQ(list.commanders.size(), 1u);
    EXPECT_EQ(list.extras.size(), 1u);
    ASSERT_EQ(list.groups.size(), 1u);
    EXPECT_EQ(list.groups.front().ships.front().view(),
              system.fleets.front().hulls.front().name.view());

    for (const std::string& text : {DefinitionFileTemplate(), FleetListTemplate()}) {
        // The first LF must follow the first CR directly. With no CR, npos + 1 wraps to 0 and the
        // check fails. Only the first line break is tested.
        EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1) << "written files end lines in CR LF";
    }
}

}  // namespace
