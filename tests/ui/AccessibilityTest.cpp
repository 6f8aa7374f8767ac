#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "app/AppState.h"
#include "rules/DefinitionFile.h"
#include "ship/ShipClass.h"
#include "specials/SpecialsCatalogue.h"
#include "support/TestDirectory.h"
#include "ui/CDlgPointSystems.h"
#include "ui/CDlgSpecials.h"
#include "ui/CDlgWeaponSystem.h"
#include "ui/CListColumns.h"
#include "ui/DialogRunner.h"

namespace {

// What a screen reader announces a control by: the label that names it (on
// Linux a combo box's own name is its current text, its label comes through
// this relation), else its accessible name.
QString SpokenName(QAccessibleInterface* iface) {
    const auto labels = iface->relations(QAccessible::Label);
    for (const auto& [label, relation] : labels) {
        const QString text = label->text(QAccessible::Name).trimmed();
        if (!text.isEmpty()) {
            return text;
        }
    }
    return iface->text(QAccessible::Name).trimmed();
}

bool IsItemView(const QAccessibleInterface* iface) {
    const QAccessible::Role role = iface->role();
    return role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List;
}

// Every focusable control under `root` that assistive technology cannot name,
// as "objectName (role)". Rows and cells of a list are its content, not controls.
QStringList UnnamedControls(QWidget* root) {
    QStringList unnamed;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
        if (iface == nullptr || iface->state().invisible) {
            return;
        }
        if (iface->state().focusable && SpokenName(iface).isEmpty()) {
            const QObject* object = iface->object();
            unnamed << QStringLiteral("%1 (role %2)")
                           .arg(object != nullptr ? object->objectName() : QStringLiteral("?"))
                           .arg(int(iface->role()));
        }
        if (IsItemView(iface)) {
            return;
        }
        for (int i = 0; i < iface->childCount(); ++i) {
            walk(iface->child(i));
        }
    };
    walk(QAccessible::queryAccessibleInterface(root));
    return unnamed;
}

QString AccessibleName(QWidget* root, const char* objectName) {
    auto* widget = root->findChild<QWidget*>(QLatin1String(objectName));
    if (widget == nullptr) {
        return QStringLiteral("<no %1>").arg(objectName);
    }
    return SpokenName(QAccessible::queryAccessibleInterface(widget));
}

// The controls Tab visits from the first one, by objectName, until it comes back.
QStringList TabOrder(QDialog& dialog, const char* first) {
    QApplication::setActiveWindow(&dialog);
    auto* start = dialog.findChild<QWidget*>(QLatin1String(first));
    if (start == nullptr) {
        return {};
    }
    start->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (QWidget* focus = start; focus != nullptr && order.size() < 40;) {
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        if (focus == start) {
            break;
        }
    }
    return order;
}

// The cells of a list's row as a screen reader gets them.
QStringList AccessibleRow(QWidget* list, int row) {
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(list)->tableInterface();
    if (table == nullptr) {
        return {QStringLiteral("<no table interface>")};
    }
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        cells << (cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("<none>"));
    }
    return cells;
}

QList<int> AccessibleSelectedRows(QWidget* list) {
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(list)->tableInterface();
    return table == nullptr ? QList<int>{-2} : table->selectedRows();
}

class AccessibilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.CopyBundledData();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    }

    void TearDown() override {
        SetDialogHandler({});
        ShutDown(app);
    }

    // Runs `open` with the dialog it opens handed to `check`, then cancels it.
    void Inspect(const std::function<void()>& open, const std::function<void(QDialog&)>& check) {
        bool seen = false;
        SetDialogHandler([&](QDialog& dialog) {
            seen = true;
            dialog.show();
            check(dialog);
            dialog.reject();
            return dialog.result();
        });
        open();
        EXPECT_TRUE(seen);
        SetDialogHandler({});
    }

    TestDirectory dir;
    AppState app;
};

// The walk must reach nested controls, or every check below passes unseen.
TEST(AccessibilityWalkTest, FindsANestedControlWithoutAName) {
    QDialog dialog;
    auto* group = new QWidget(&dialog);
    auto* edit = new QLineEdit(group);
    edit->setObjectName("anonymousEdit");
    auto* named = new QLineEdit(group);
    named->setAccessibleName("Named");
    dialog.show();

    EXPECT_EQ(UnnamedControls(&dialog).size(), 1);
    EXPECT_TRUE(UnnamedControls(&dialog).first().startsWith("anonymousEdit"));
}

TEST_F(AccessibilityTest, TheWeaponSystemDialogNamesItsControlsInTabOrder) {
    const FleetRules* fleet = app.activeSystem->fleets;
    ShipClass ship{};
    ship.hullClass = fleet->hulls->hullClass;
    Inspect([&] { CDlgWeaponSystem().EditWeaponSystem(&ship, fleet, fleet->hulls, -1); },
            [](QDialog& dialog) {
                EXPECT_EQ(UnnamedControls(&dialog), QStringList());
                EXPECT_EQ(AccessibleName(&dialog, "weaponTypeCombo"), "Weapon Type");
                EXPECT_EQ(AccessibleName(&dialog, "fireArcCombo"), "Fire Arc");
                EXPECT_EQ(AccessibleName(&dialog, "strengthCombo"), "Strength");
                EXPECT_EQ(AccessibleName(&dialog, "rangeSpeedCombo"), "Range/Speed");
                EXPECT_EQ(AccessibleName(&dialog, "okButton"), "OK");
                EXPECT_EQ(AccessibleName(&dialog, "cancelButton"), "Cancel");
                EXPECT_EQ(TabOrder(dialog, "weaponTypeCombo"),
                          QStringList({"weaponTypeCombo", "fireArcCombo", "strengthCombo",
                                       "rangeSpeedCombo", "okButton", "cancelButton"}));
            });
}

TEST_F(AccessibilityTest, TheSpecialsDialogNamesItsControlsAndReadsItsRows) {
    StoreSpecial("Cloak", "Hidden beyond 30cm", 15);
    StoreSpecial("Decoy", "Draws fire", 5);
    ShipClass ship{};
    ship.specialCount = 1;
    ship.specials[0].name = "Decoy";
    ship.specials[0].effect = "Draws fire";
    ship.specials[0].points = 5;
    Inspect(
        [&] { CDlgSpecials().EditSpecial(&ship, 0); },
        [](QDialog& dialog) {
            EXPECT_EQ(UnnamedControls(&dialog), QStringList());
            EXPECT_EQ(AccessibleName(&dialog, "nameEdit"), "Name");
            EXPECT_EQ(AccessibleName(&dialog, "descriptionEdit"), "Description");
            EXPECT_EQ(AccessibleName(&dialog, "pointsEdit"), "Points");
            EXPECT_EQ(AccessibleName(&dialog, "pointsSpin"), "Points up/down");
            EXPECT_EQ(AccessibleName(&dialog, "specialsList"), "Specials");
            EXPECT_EQ(TabOrder(dialog, "nameEdit"),
                      QStringList({"nameEdit", "descriptionEdit", "pointsEdit", "pointsSpin",
                                   "specialsList", "okButton", "cancelButton"}));
            auto* list = dialog.findChild<QWidget*>("specialsList");
            EXPECT_EQ(AccessibleRow(list, 0), QStringList({"Cloak", "Hidden beyond 30cm", "15"}));
            EXPECT_EQ(AccessibleSelectedRows(list), QList<int>({1}));
        });
}

TEST_F(AccessibilityTest, ThePointSystemsDialogNamesItsControlsAndReadsItsRows) {
    Inspect([&] { RunPointsSystemCommand(app, nullptr); },
            [](QDialog& dialog) {
                EXPECT_EQ(UnnamedControls(&dialog), QStringList());
                EXPECT_EQ(AccessibleName(&dialog, "systemList"), "Point Systems");
                EXPECT_EQ(TabOrder(dialog, "systemList"),
                          QStringList({"systemList", "okButton", "cancelButton"}));
                auto* list = dialog.findChild<CListColumns*>("systemList");
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(AccessibleRow(list, 1),
                          QStringList({list->GetCellText(1, 0, 0), list->GetCellText(1, 0, 1)}));
                EXPECT_FALSE(AccessibleRow(list, 1).first().isEmpty());
                EXPECT_EQ(AccessibleSelectedRows(list), QList<int>({list->GetSelectedRow()}));
            });
}

}  // namespace
