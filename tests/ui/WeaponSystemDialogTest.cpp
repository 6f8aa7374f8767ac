/*
 * Drives `WeaponSystemDialog` through the dialog handler, as a user would, against rules parsed
 * afresh for each test from `weapons.fdf`. `Edit` sets the ship's type and hull class, then
 * installs a handler that shows the dialog and passes it, wrapped in `Dialog`, to a test lambda
 * that picks entries and closes it. `EditWeaponSystem` returns the dialog's result. Tests then
 * check the lists that were offered, what was written into `ship.weapons`, and, for rejected
 * edits, that the weapons are byte-for-byte unchanged.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <fstream>
#include <functional>

#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"
#include "ship/ShipClass.h"
#include "support/TestDirectory.h"
#include "support/WidgetSteps.h"
#include "ui/DialogRunner.h"
#include "ui/WeaponSystemDialog.h"

namespace {

// Collects item texts in list order and keeps duplicates, so a list such as "30", "45", "30"
// compares exactly.
QStringList Entries(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries << combo->itemText(i);
    }
    return entries;
}

// Seeds a stored slot the way a loaded file would, before the dialog opens on it; `alternate`
// defaults to 0.
void SetWeapon(WeaponSystem& weapon, const char* type, const char* arc, const char* range,
               const char* strength, int alternate = 0) {
    weapon.weaponType = type;
    weapon.fireArc = arc;
    weapon.range = range;
    weapon.strength = strength;
    weapon.alternate = alternate;
}

// The dialog as the test's user sees it while it runs.
struct Dialog {
    // Refers to the dialog shown by the handler and is only valid while the test lambda runs.
    QDialog& dialog;

    // Uses EXPECT rather than ASSERT because ASSERT_* can only be used in functions returning
    // void; a missing combo is reported by its object name.
    QComboBox* Combo(const char* name) const {
        auto* combo = dialog.findChild<QComboBox*>(QLatin1String(name));
        EXPECT_NE(combo, nullptr) << name;
        return combo;
    }
    QComboBox* WeaponType() const { return Combo("weaponTypeCombo"); }
    QComboBox* FireArc() const { return Combo("fireArcCombo"); }
    QComboBox* Strength() const { return Combo("strengthCombo"); }
    QComboBox* RangeSpeed() const { return Combo("rangeSpeedCombo"); }
    // The ASSERT returns from `Click` only, not from the test. The simulated mouse click goes
    // through Qt, so the button's signal fires as it would for a user.
    void Click(const char* button) const {
        auto* found = dialog.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }
    void Ok() const { Click("okButton"); }
    void Cancel() const { Click("cancelButton"); }
};

class WeaponSystemDialogTest : public ::testing::Test {
  protected:
    // Opened in binary so the file's line endings reach the parser unchanged; each test parses its
    // own `system`, so no change carries over between tests.
    void SetUp() override {
        std::ifstream in(FixturePath("ui/weapons.fdf"), std::ios::binary);
        ParseDefinitionStream(system, in, "weapons.fdf");
        fleet = FindFleetRules(&system, "Test Fleet");
        ASSERT_NE(fleet, nullptr);
        ResetShipClass(ship);
    }

    // The handler captures `Edit`'s `user` parameter by reference, so it must not outlive the
    // test.
    void TearDown() override { SetDialogHandler({}); }

    // Searches by exact name. When no hull matches, it records a nonfatal failure and returns
    // null; `Edit` then uses hull class 0 and passes the null on.
    const HullType* Hull(const FleetRules* rules, std::string_view name) const {
        for (const HullType& hull : Records(rules->hulls)) {
            if (hull.name.view() == name) {
                return &hull;
            }
        }
        ADD_FAILURE() << "no hull " << name;
        return nullptr;
    }

    // Opens the dialog for `slot` on a ship of the named type; `user` acts on
    // the shown dialog and closes it.
    int Edit(int slot, std::string_view hullName, const std::function<void(const Dialog&)>& user,
             const FleetRules* rules = nullptr) {
        // The rules default to "Test Fleet"; only the empty-fleet test passes others.
        rules = rules == nullptr ? fleet : rules;
        const HullType* hull = Hull(rules, hullName);
        ship.hullClass = hull == nullptr ? 0 : hull->hullClass;
        ship.type = hullName;
        // Reset on each call so a test can tell the dialog was never shown for a refused slot.
        opened = false;
        SetDialogHandler([&](QDialog& dialog) {
            opened = true;
            dialog.show();
            user(Dialog{dialog});
            // After Ok, Cancel, Escape or close, this is Accepted or Rejected, and
            // `EditWeaponSystem` returns it.
            return dialog.result();
        });
        WeaponSystemDialog dialog;
        // A slot of -1 asks for a new weapon system; 0 and up edit an existing slot.
        return dialog.EditWeaponSystem(&ship, rules, hull, slot);
    }

    // Compares the whole `weapons` array, including slots past `weaponCount`, so leftovers in
    // unused slots must be untouched too.
    bool WeaponsEqual(const ShipClass& other) const {
        return ship.weaponCount == other.weaponCount &&
               std::memcmp(ship.weapons, other.weapons, sizeof ship.weapons) == 0;
    }

    PointsSystem system;
    FleetRules* fleet = nullptr;
    ShipClass ship{};
    bool opened = false;
};

TEST_F(WeaponSystemDialogTest, NewWeaponSystemOffersTheFleetsTypesAndStoresTheFirstChoices) {
    const int result = Edit(-1, "Frigate", [](const Dialog& d) {
        EXPECT_EQ(d.dialog.windowTitle(), "Weapon System");
        EXPECT_EQ(Entries(d.WeaponType()),
                  QStringList({"Beam", "Heavy Graviton Ram Battery Mark Seven", "Lance"}));
        EXPECT_EQ(d.WeaponType()->currentText(), "Beam");
        // The hull spells its arcs "front" and "rear"; the weapon type's spelling is shown.
        EXPECT_EQ(Entries(d.FireArc()), QStringList({"Front", "Rear"}));
        EXPECT_EQ(Entries(d.Strength()), QStringList({"1", "2", "3"}));
        // Two rules rows both give 30, and both are listed; neither is merged away.
        EXPECT_EQ(Entries(d.RangeSpeed()), QStringList({"30", "45", "30"}));
        auto* unit = d.dialog.findChild<QLabel*>("unitLabel");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->text(), "cm/turn");
        // True because the handler calls `show()` before handing the dialog over.
        EXPECT_TRUE(unit->isVisible());
        auto* alternate = d.dialog.findChild<QCheckBox*>("alternateCheck");
        ASSERT_NE(alternate, nullptr);
        EXPECT_FALSE(alternate->isVisible());
        d.Ok();
    });

    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(ship.weaponCount, 1);
    EXPECT_EQ(ship.weapons[0].weaponType.str(), "Beam");
    EXPECT_EQ(ship.weapons[0].fireArc.str(), "Front");
    EXPECT_EQ(ship.weapons[0].strength.str(), "1");
    EXPECT_EQ(ship.weapons[0].range.str(), "30");
    // The Alternate box is hidden for this choice, so a new slot stores 0.
    EXPECT_EQ(ship.weapons[0].alternate, 0);
}

TEST_F(WeaponSystemDialogTest, ArcsFollowTheShipTypeAndRangesTheShipsHullClass) {
    struct Case {
        const char* hull;
        QStringList arcs;
        QStringList ranges;
    };
    const Case cases[] = {
        // Escort: the second 30 row is closed to it, yet 30 is not listed twice in a row.
        {"Frigate", {"Front", "Rear"}, {"30", "45", "30"}},
        // Cruiser: only its own flag opens the 60 row.
        {"Cruiser", {"Front", "Left", "Rear"}, {"30", "45", "30", "60"}},
        // A ship type with no arcs permits none.
        {"Bare Platform", {}, {"30", "45", "30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hull);
        // Each case calls `Edit` again, which sets the type and hull class anew; Cancel keeps the
        // ship unchanged between cases.
        Edit(-1, c.hull, [&](const Dialog& d) {
            EXPECT_EQ(Entries(d.FireArc()), c.arcs);
            EXPECT_EQ(Entries(d.RangeSpeed()), c.ranges);
            d.Cancel();
        });
    }
}

TEST_F(WeaponSystemDialogTest, ChangingTheWeaponTypeResetsTheOtherChoicesToTheFirst) {
    Edit(-1, "Frigate", [](const Dialog& d) {
        Pick(d.Strength(), "3");
        Pick(d.RangeSpeed(), "45");
        Pick(d.FireArc(), "Rear");

        // Switching type refills all three lists from the new type. The earlier picks of 3, 45 and
        // Rear are dropped.
        Pick(d.WeaponType(), "Heavy Graviton Ram Battery Mark Seven");
        EXPECT_EQ(Entries(d.FireArc()), QStringList({"Forward Starboard"}));
        EXPECT_EQ(Entries(d.Strength()), QStringList({"Heavy"}));
        EXPECT_EQ(Entries(d.RangeSpeed()), QStringList({"15"}));

        Pick(d.WeaponType(), "Beam");
        // Switching back shows each list's first entry, not the choices made before the switch.
        EXPECT_EQ(d.FireArc()->currentText(), "Front");
        EXPECT_EQ(d.Strength()->currentText(), "1");
        EXPECT_EQ(d.RangeSpeed()->currentText(), "30");
        d.Cancel();
    });
}

TEST_F(WeaponSystemDialogTest, OnlyTheUsersChoiceOfTypeRefillsTheLists) {
    Edit(-1, "Frigate", [](const Dialog& d) {
        // Index 2 is Lance, but `setCurrentIndex` is not a user action; the lists still hold
        // Beam's entries, so only the user's choice refills them.
        d.WeaponType()->setCurrentIndex(2);
        EXPECT_EQ(Entries(d.FireArc()), QStringList({"Front", "Rear"}));
        EXPECT_EQ(Entries(d.Strength()), QStringList({"1", "2", "3"}));
        d.Cancel();
    });
}

TEST_F(WeaponSystemDialogTest, LongTextsAreCutToTheirFields) {
    Edit(-1, "Frigate", [](const Dialog& d) {
        Pick(d.WeaponType(), "Heavy Graviton Ram Battery Mark Seven");
        d.Ok();
    });

    ASSERT_EQ(ship.weaponCount, 1);
    // The weapon type keeps its first 31 characters and the fire arc, "Forward Starboard", its
    // first 15.
    EXPECT_EQ(ship.weapons[0].weaponType.str(), "Heavy Graviton Ram Battery Mark");
    EXPECT_EQ(ship.weapons[0].fireArc.str(), "Forward Starboa");
    EXPECT_EQ(ship.weapons[0].range.str(), "15");
    EXPECT_EQ(ship.weapons[0].strength.str(), "Heavy");
}

TEST_F(WeaponSystemDialogTest, EditingShowsTheStoredChoicesWhateverTheirCase) {
    ship.weaponCount = 1;
    // Stored in other letter cases ("beam", "REAR"), yet shown in the rules' spelling.
    SetWeapon(ship.weapons[0], "beam", "REAR", "45", "2", 1);
    const ShipClass before = ship;

    EXPECT_EQ(Edit(0, "Frigate",
                   [](const Dialog& d) {
                       EXPECT_EQ(d.WeaponType()->currentText(), "Beam");
                       EXPECT_EQ(d.FireArc()->currentText(), "Rear");
                       EXPECT_EQ(d.Strength()->currentText(), "2");
                       EXPECT_EQ(d.RangeSpeed()->currentText(), "45");
                       d.Cancel();
                   }),
              QDialog::Rejected);
    // Cancel leaves the stored lowercase spelling and the flag exactly as they were.
    EXPECT_TRUE(WeaponsEqual(before));

    EXPECT_EQ(Edit(0, "Frigate", [](const Dialog& d) { d.Ok(); }), QDialog::Accepted);
    ASSERT_EQ(ship.weaponCount, 1);
    // Ok rewrites the fields in the spelling the dialog shows.
    EXPECT_EQ(ship.weapons[0].weaponType.str(), "Beam");
    EXPECT_EQ(ship.weapons[0].fireArc.str(), "Rear");
    EXPECT_EQ(ship.weapons[0].range.str(), "45");
    EXPECT_EQ(ship.weapons[0].strength.str(), "2");
    EXPECT_EQ(ship.weapons[0].alternate, 1) << "the hidden Alternate box keeps the flag";
}

TEST_F(WeaponSystemDialogTest, AnArcTheShipTypeNoLongerPermitsBecomesTheFirstPermitted) {
    ship.weaponCount = 1;
    SetWeapon(ship.weapons[0], "Beam", "Left", "30", "1");

    Edit(0, "Frigate", [](const Dialog& d) {
        // Left is not among the Frigate's arcs, so the first permitted one is selected.
        EXPECT_EQ(d.FireArc()->currentText(), "Front");
        d.Ok();
    });

    EXPECT_EQ(ship.weapons[0].fireArc.str(), "Front");
}

TEST_F(WeaponSystemDialogTest, AWeaponTypeTheFleetDoesNotOfferShowsEmptyListsAndKeepsTheSlot) {
    ship.weaponCount = 1;
    SetWeapon(ship.weapons[0], "Plasma Lance", "Front", "30", "9", 1);
    const ShipClass before = ship;

    const int result = Edit(0, "Frigate", [](const Dialog& d) {
        // No entry matches "Plasma Lance", so nothing is selected and the other lists stay empty.
        EXPECT_EQ(d.WeaponType()->currentIndex(), -1);
        EXPECT_EQ(d.FireArc()->count(), 0);
        EXPECT_EQ(d.Strength()->count(), 0);
        EXPECT_EQ(d.RangeSpeed()->count(), 0);
        d.Ok();
    });

    EXPECT_EQ(result, QDialog::Accepted);
    // Ok with nothing selected writes nothing: the slot keeps its unknown type and its flag.
    EXPECT_TRUE(WeaponsEqual(before));
}

TEST_F(WeaponSystemDialogTest, ANewSlotStartsEmptyWhereTheFleetOffersNothing) {
    // What a deleted weapon system left behind in the next slot.
    ship.weaponCount = 1;
    SetWeapon(ship.weapons[0], "Beam", "Front", "30", "1");
    // Slot 1 lies past `weaponCount` but holds leftover values that a new slot must not inherit.
    SetWeapon(ship.weapons[1], "Lance", "Turret", "90", "5", 1);
    const FleetRules* empty = FindFleetRules(&system, "Empty Fleet");
    ASSERT_NE(empty, nullptr);

    const int result = Edit(
        -1, "Scout",
        [](const Dialog& d) {
            EXPECT_EQ(d.WeaponType()->count(), 0);
            EXPECT_EQ(d.FireArc()->count(), 0);
            d.Ok();
        },
        empty);

    EXPECT_EQ(result, QDialog::Accepted);
    // The new slot becomes slot 1, every text field is cleared and the flag set to 0, since the
    // empty fleet offers nothing to choose.
    ASSERT_EQ(ship.weaponCount, 2);
    EXPECT_EQ(ship.weapons[1].weaponType.str(), "");
    EXPECT_EQ(ship.weapons[1].fireArc.str(), "");
    EXPECT_EQ(ship.weapons[1].range.str(), "");
    EXPECT_EQ(ship.weapons[1].strength.str(), "");
    EXPECT_EQ(ship.weapons[1].alternate, 0);
}

TEST_F(WeaponSystemDialogTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    const std::pair<const char*, std::function<void(const Dialog&)>> ways[] = {
        {"Cancel", [](const Dialog& d) { d.Cancel(); }},
        {"Escape", [](const Dialog& d) { QTest::keyClick(d.WeaponType(), Qt::Key_Escape); }},
        {"close box", [](const Dialog& d) { d.dialog.close(); }},
    };
    // Each way of closing starts from the ship as the previous one left it; Lance is picked first,
    // so an unsaved change is discarded.
    for (const auto& [way, user] : ways) {
        SCOPED_TRACE(way);
        const ShipClass before = ship;
        EXPECT_EQ(Edit(-1, "Frigate",
                       [&](const Dialog& d) {
                           Pick(d.WeaponType(), "Lance");
                           user(d);
                       }),
                  QDialog::Rejected);
        EXPECT_TRUE(WeaponsEqual(before));
    }
}

TEST_F(WeaponSystemDialogTest, ASlotOutsideTheShipIsRefused) {
    ship.weaponCount = 1;
    // Slot 3 is past `weaponCount` 1, so the call is rejected before any dialog is shown.
    EXPECT_EQ(Edit(3, "Frigate", [](const Dialog& d) { d.Ok(); }), QDialog::Rejected);
    EXPECT_FALSE(opened);
    EXPECT_EQ(ship.weaponCount, 1);

    // The page opens the dialog only below the limit; a full ship must still not overflow.
    ship.weaponCount = kMaxWeaponSystems;
    // A new slot on a ship already holding `kMaxWeaponSystems` is refused, and the count stays at
    // the limit.
    EXPECT_EQ(Edit(-1, "Frigate", [](const Dialog& d) { d.Ok(); }), QDialog::Rejected);
    EXPECT_EQ(ship.weaponCount, kMaxWeaponSystems);
}

}  // namespace
