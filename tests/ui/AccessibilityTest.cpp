/*
 * Checks that the main window's pages and its dialogs expose names, a sensible Tab order and
 * readable list contents through Qt's accessibility interfaces. Local helpers walk the
 * QAccessibleInterface tree to collect focusable controls that have no spoken name, press Tab to
 * record the focus order, compare widget positions to check reading order, and read rows, headers
 * and selection through the table interface. The fixture starts the app from copied bundled data.
 * Modal dialogs are reached through the fixture's onDialog hook, which Inspect installs for one
 * call and removes afterwards; windows that are not modal are read directly.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "app/AppState.h"
#include "rules/DefinitionFile.h"
#include "ship/ShipClass.h"
#include "specials/SpecialsCatalogue.h"
#include "support/TestDirectory.h"
#include "support/WindowFixture.h"
#include "ui/CostBreakdownDialog.h"
#include "ui/DialogRunner.h"
#include "ui/FleetsPage.h"
#include "ui/GuideDialog.h"
#include "ui/LibraryPage.h"
#include "ui/ListColumns.h"
#include "ui/MainWindow.h"
#include "ui/MessageService.h"
#include "ui/PointSystemsDialog.h"
#include "ui/RulesEditor.h"
#include "ui/RulesPage.h"
#include "ui/ShipsPage.h"
#include "ui/SpecialsDialog.h"
#include "ui/WeaponSystemDialog.h"

namespace {

// Yields null both for a null interface and for an accessible object that is not a widget, since
// qobject_cast returns null on a type mismatch.
QWidget* WidgetOf(QAccessibleInterface* iface) {
    return iface == nullptr ? nullptr : qobject_cast<QWidget*>(iface->object());
}

// What a screen reader announces a control by. On Linux a combo box's own name
// is its current text; its label comes through the Label relation (a buddy) or
// the accessible name set on it.
QString SpokenName(QAccessibleInterface* iface) {
    // Every role except a combo box is announced by its own Name, so trimmed whitespace alone
    // counts as no name.
    if (iface->role() != QAccessible::ComboBox) {
        return iface->text(QAccessible::Name).trimmed();
    }
    // A combo's Name is its current item, which is a value and not a label, so only a Label
    // relation or the widget's accessibleName counts. The first non-empty label wins.
    for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
        const QString text = label->text(QAccessible::Name).trimmed();
        if (!text.isEmpty()) {
            return text;
        }
    }
    QWidget* widget = WidgetOf(iface);
    // Without a backing widget there is nothing left to ask, and the empty result marks the
    // control as unnamed.
    return widget == nullptr ? QString() : widget->accessibleName().trimmed();
}

// These three roles are the views the walk stops at, because their rows and cells are content
// rather than separate controls.
bool IsItemView(const QAccessibleInterface* iface) {
    const QAccessible::Role role = iface->role();
    return role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List;
}

// Every focusable control under `root` that assistive technology cannot name,
// as "objectName (role)". Rows and cells of a list are its content, not controls.
QStringList UnnamedControls(QWidget* root) {
    QStringList unnamed;
    // The walk is held in a std::function so that the lambda can call itself, and it captures
    // `unnamed` by reference to collect its results.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
        // An invisible node ends the whole branch, so controls on hidden tab pages or in hidden
        // dialogs are neither reported nor descended into.
        if (iface == nullptr || iface->state().invisible) {
            return;
        }
        // A widget with a focus proxy (a tab widget's tab bar) never has the focus itself.
        const QWidget* widget = WidgetOf(iface);
        // A node with no widget behind it counts as taking focus, so it is still checked by its
        // focusable state alone.
        const bool takesFocus = widget == nullptr || widget->focusProxy() == nullptr;
        if (iface->state().focusable && takesFocus && SpokenName(iface).isEmpty()) {
            const QObject* object = iface->object();
            // Gives entries such as "anonymousEdit (role 42)". An object without a QObject is
            // shown as "?", and the role is printed as its integer value, which is why tests match
            // only the prefix.
            unnamed << QStringLiteral("%1 (role %2)")
                           .arg(object != nullptr ? object->objectName() : QStringLiteral("?"))
                           .arg(int(iface->role()));
        }
        // The view itself has already been checked above; only its children are skipped.
        if (IsItemView(iface)) {
            return;
        }
        for (int i = 0; i < iface->childCount(); ++i) {
            walk(iface->child(i));
        }
    };
    // The walk starts at the root itself, so a focusable root without a name is reported too.
    walk(QAccessible::queryAccessibleInterface(root));
    return unnamed;
}

// findChild searches all descendants. A missing object comes back as "<no name>", so the EXPECT_EQ
// failure message names the absent control instead of dereferencing null.
QString AccessibleName(QWidget* root, const char* objectName) {
    auto* widget = root->findChild<QWidget*>(QLatin1String(objectName));
    if (widget == nullptr) {
        return QStringLiteral("<no %1>").arg(objectName);
    }
    return SpokenName(QAccessible::queryAccessibleInterface(widget));
}

// The controls Tab visits from `first` on, by objectName, until it comes back.
QStringList TabOrder(QWidget* window, const char* first) {
    // The window is made active first so that setFocus and the Tab key act within it, and so that
    // focusWidget reports the control Tab moved to.
    QApplication::setActiveWindow(window);
    auto* start = window->findChild<QWidget*>(QLatin1String(first));
    if (start == nullptr) {
        return {};
    }
    // If the first control is missing, an empty list comes back and the caller's indexOf check
    // fails with the order printed.
    start->setFocus(Qt::TabFocusReason);
    QStringList order;
    // The cap of 60 entries ends the loop if Tab cycles without returning to `start`. A null focus
    // widget also ends it.
    for (QWidget* focus = start; focus != nullptr && order.size() < 60;) {
        order << focus->objectName();
        // The Tab key is sent to the control that currently has focus, and the next focus is read
        // back from the application rather than assumed.
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        // Returning to `start` closes the cycle, so no name is listed twice. Callers still cut the
        // list at their last expected control, because other controls of the window follow it.
        if (focus == start) {
            break;
        }
    }
    return order;
}

// Pairs of neighbours in `order` where the second does not come after the first
// in reading order: further right on the same line, or on a lower line.
QStringList OutOfReadingOrder(QWidget* window, const QStringList& order) {
    QStringList wrong;
    for (int i = 1; i < order.size(); ++i) {
        auto* before = window->findChild<QWidget*>(order[i - 1]);
        auto* after = window->findChild<QWidget*>(order[i]);
        if (before == nullptr || after == nullptr) {
            // A name that cannot be found is reported as a wrong pair, so a missing control fails
            // the check instead of being skipped.
            wrong << order[i - 1] + " > " + order[i];
            continue;
        }
        const QPoint a = before->mapTo(window, QPoint(0, 0));
        const QPoint b = after->mapTo(window, QPoint(0, 0));
        // The tolerance for "the same line" is half the shorter widget's height. For example,
        // heights of 24 and 30 give 12: a widget 10 px lower counts as the same line and must lie
        // further right, while one 20 px lower counts as a lower line.
        const int sameLine = std::min(before->height(), after->height()) / 2;
        const bool lower = b.y() > a.y() + sameLine;
        // Positions are each widget's top-left corner mapped into window coordinates, so widgets
        // in different layouts compare directly.
        const bool rightOnSameLine = std::abs(b.y() - a.y()) <= sameLine && b.x() > a.x();
        if (!lower && !rightOnSameLine) {
            wrong << order[i - 1] + " > " + order[i];
        }
    }
    return wrong;
}

// Null when the widget has no accessible interface or that interface is not a table, as happens
// for plain controls.
QAccessibleTableInterface* TableOf(QWidget* list) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    return iface == nullptr ? nullptr : iface->tableInterface();
}

// The cells of a list's row as a screen reader gets them.
QStringList AccessibleRow(QWidget* list, int row) {
    QAccessibleTableInterface* table = TableOf(list);
    if (table == nullptr) {
        // A one-cell marker row makes a comparison with the expected cells fail visibly rather
        // than crash.
        return {QStringLiteral("<no table interface>")};
    }
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        cells << (cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("<none>"));
    }
    return cells;
}

QStringList AccessibleColumns(QWidget* list) {
    QAccessibleTableInterface* table = TableOf(list);
    QStringList columns;
    // A null table simply yields an empty header list, since the loop condition checks the table
    // first.
    for (int column = 0; table != nullptr && column < table->columnCount(); ++column) {
        columns << table->columnDescription(column);
    }
    return columns;
}

QList<int> AccessibleSelectedRows(QWidget* list) {
    QAccessibleTableInterface* table = TableOf(list);
    // -2 is a sentinel that cannot be a row index and is distinct from an empty selection, so a
    // missing table interface never matches an expected selection.
    return table == nullptr ? QList<int>{-2} : table->selectedRows();
}

// Reads the same row through the widget's own CellText for every model column, giving the
// reference that AccessibleRow is compared against.
QStringList ListRow(ListColumns* list, int row) {
    QStringList cells;
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        cells << list->CellText(row, 0, column);
    }
    return cells;
}

// The walk must reach nested controls, or every check below passes unseen.
TEST(AccessibilityWalkTest, FindsANestedControlWithoutAName) {
    QDialog dialog;
    auto* group = new QWidget(&dialog);
    auto* edit = new QLineEdit(group);
    edit->setObjectName("anonymousEdit");
    auto* named = new QLineEdit(group);
    named->setAccessibleName("Named");
    auto* combo = new QComboBox(group);
    combo->setObjectName("valueOnlyCombo");
    combo->addItem("A value is not a name");
    // Showing the dialog is required: while it is hidden the root reports invisible, and the walk
    // would return at once with nothing found.
    dialog.show();

    const QStringList unnamed = UnnamedControls(&dialog);
    ASSERT_EQ(unnamed.size(), 2) << unnamed.join("; ").toStdString();
    EXPECT_TRUE(unnamed[0].startsWith("anonymousEdit"));
    EXPECT_TRUE(unnamed[1].startsWith("valueOnlyCombo"));
}

// Builds on WindowTest. Each test gets bundled data copied into its own directory, with the app
// state started from it; SetUp asserts that start-up reports Ready.
class AccessibilityTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir.CopyBundledData();
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        started = true;
    }

    void TearDown() override {
        // The design is never left with unsaved changes here.
        EXPECT_TRUE(questions.isEmpty()) << questions.join("; ").toStdString();
        WindowTest::TearDown();
    }

    // Runs `open` with the dialog it opens handed to `check`, then closes it the
    // way `close` says (Cancel when none is given).
    void Inspect(const std::function<void()>& open, const std::function<void(QDialog&)>& check,
                 const std::function<void(QDialog&)>& close = {}) {
        bool seen = false;
        onDialog = [&](QDialog& dialog) {
            seen = true;
            // Showing the dialog makes its controls visible to the accessibility walk and lets
            // them take keyboard focus for TabOrder.
            dialog.show();
            check(dialog);
            if (close) {
                close(dialog);
            } else {
                // Rejecting gives the dialog the Rejected result, which is returned to the code
                // that opened it as if the player had pressed Cancel.
                dialog.reject();
            }
            return dialog.result();
        };
        open();
        EXPECT_TRUE(seen);
        // The hook is cleared because its lambda refers to `seen` and to the callers' functions,
        // which go out of scope when Inspect returns.
        onDialog = nullptr;
    }

    // The window with a new design open, so that every control is enabled.
    ShipsPage* OpenWindowWithNewShip() {
        window = std::make_unique<MainWindow>(app);
        window->show();
        Trigger("newShipAction");
        return window->ShipsPageTab();
    }

    void Trigger(const char* action) {
        // The ASSERT returns from this void helper early, naming the missing action, instead of
        // calling trigger on null.
        auto* found = window->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
};

TEST_F(AccessibilityTest, TheMainWindowAndTheShipsPageNameEveryControl) {
    ShipsPage* page = OpenWindowWithNewShip();
    ASSERT_TRUE(page->IsShipOpen());

    // An empty list means every focusable control in the whole window, not only on the Ships page,
    // has a spoken name.
    EXPECT_EQ(UnnamedControls(window.get()), QStringList());
    const std::pair<const char*, const char*> names[] = {
        {"fleetCombo", "Fleet"},           {"classNameEdit", "Ship Class"},
        {"fudgeCombo", "Fudge"},           {"pointsEdit", "Points"},
        {"shipTypeCombo", "Ship Type"},    {"hitsEdit", "Hits"},
        {"speedCombo", "Speed"},           {"turnCombo", "Turn"},
        {"shieldsCombo", "Shields"},       {"turretsCombo", "Turrets"},
        {"armorCombo", "Armor"},           {"notesEdit", "Notes"},
        {"weaponsList", "Weapons"},        {"addWeaponButton", "Add"},
        {"editWeaponButton", "Edit"},      {"deleteWeaponButton", "Delete"},
        {"specialsList", "Specials"},      {"newSpecialButton", "New"},
        {"removeSpecialButton", "Remove"}, {"costBreakdownButton", "Cost Breakdown"},
    };
    for (const auto& [objectName, name] : names) {
        EXPECT_EQ(AccessibleName(page, objectName), name) << objectName;
    }
    // Only the prefix is checked for the hits spin box; whatever follows "Hits" is not fixed here.
    EXPECT_TRUE(AccessibleName(page, "hitsSpin").startsWith("Hits"));

    // The Points box reads its number as its text.
    auto* points = page->findChild<QLineEdit*>("pointsEdit");
    ASSERT_NE(points, nullptr);
    EXPECT_FALSE(points->text().isEmpty());
    // The Value text must equal the shown number, so the points are read as the box's content and
    // not only as its label.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(points)->text(QAccessible::Value),
              points->text());
}

TEST_F(AccessibilityTest, TabFollowsTheShipsPageFromLeftToRightAndTopToBottom) {
    OpenWindowWithNewShip();

    QStringList order = TabOrder(window.get(), "fleetCombo");
    // The Tab cycle goes on into the rest of the window, so it is cut after removeSpecialButton. A
    // failed lookup prints the whole order to show where it went wrong.
    const qsizetype last = order.indexOf("removeSpecialButton");
    ASSERT_GE(last, 0) << order.join(", ").toStdString();
    order = order.first(last + 1);

    EXPECT_EQ(order,
              QStringList(
                  {"fleetCombo",          "classNameEdit",      "fudgeCombo",   "pointsEdit",
                   "costBreakdownButton", "shipTypeCombo",      "hitsEdit",     "hitsSpin",
                   "speedCombo",          "turnCombo",          "shieldsCombo", "turretsCombo",
                   "armorCombo",          "notesEdit",          "weaponsList",  "addWeaponButton",
                   "editWeaponButton",    "deleteWeaponButton", "specialsList", "newSpecialButton",
                   "removeSpecialButton"}));
    EXPECT_EQ(OutOfReadingOrder(window.get(), order), QStringList());
}

TEST_F(AccessibilityTest, TheFleetsPageNamesEveryControlAndTabsInReadingOrder) {
    window = std::make_unique<MainWindow>(app);
    window->show();
    ASSERT_TRUE(window->OpenRoster(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    FleetsPage* page = window->FleetsPageTab();
    // A ship row selected: every command but Add Extra (a commander's) is open.
    auto* tree = page->findChild<QTreeView*>("rosterTree");
    ASSERT_NE(tree, nullptr);
    // A recursive match finds the ship row at any depth of the roster tree, and exactly one row is
    // expected.
    const QModelIndexList stormcrown = tree->model()->match(
        tree->model()->index(0, 0), Qt::DisplayRole, "Stormcrown", 1, Qt::MatchRecursive);
    ASSERT_EQ(stormcrown.size(), 1);
    tree->setCurrentIndex(stormcrown[0]);
    // The enabled Count box confirms that selection took effect. The expected Tab order below
    // leaves out addExtraButton, which stays disabled for a ship row.
    ASSERT_TRUE(page->findChild<QWidget*>("countSpin")->isEnabled());

    EXPECT_EQ(UnnamedControls(window.get()), QStringList());
    const std::pair<const char*, const char*> names[] = {
        {"fleetListCombo", "Fleet List"},   {"pointsLimitSpin", "Points Limit"},
        {"rosterTree", "Roster"},           {"addCommanderButton", "Add Commander..."},
        {"addExtraButton", "Add Extra..."}, {"addSquadronButton", "Add Squadron"},
        {"addShipButton", "Add Ship..."},   {"countSpin", "Count"},
        {"removeButton", "Remove"},         {"problemsList", "Problems"},
    };
    for (const auto& [objectName, name] : names) {
        EXPECT_EQ(AccessibleName(page, objectName), name) << objectName;
    }
    EXPECT_EQ(AccessibleColumns(tree), QStringList({"Name", "Count", "Points", "Notes"}));

    // Every value reads as the page shows it: the total by its own text (its
    // caption names it), the spin boxes by their values, the tree by its cells.
    auto* total = page->findChild<QLabel*>("totalLabel");
    ASSERT_NE(total, nullptr);
    QAccessibleInterface* totalReader = QAccessible::queryAccessibleInterface(total);
    // The label's own Name carries the total as text, and its caption is then found through the
    // Label relation.
    EXPECT_EQ(totalReader->text(QAccessible::Name), "1190 / 1200 points");
    QStringList captions;
    for (const auto& [label, relation] : totalReader->relations(QAccessible::Label)) {
        captions << label->text(QAccessible::Name);
    }
    EXPECT_EQ(captions, QStringList({"Total"}));
    for (const char* spin : {"pointsLimitSpin", "countSpin"}) {
        auto* box = page->findChild<QSpinBox*>(spin);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), box->text())
            << spin;
    }
    EXPECT_EQ(page->findChild<QSpinBox*>("pointsLimitSpin")->text(), "1200 points");
    QAccessibleTableInterface* cells = TableOf(tree);
    ASSERT_NE(cells, nullptr);
    QStringList shipRow;
    // Every accessible row is scanned, and the last row whose first cell is Stormcrown is the one
    // kept.
    for (int row = 0; row < cells->rowCount(); ++row) {
        if (AccessibleRow(tree, row).first() == "Stormcrown") {
            shipRow = AccessibleRow(tree, row);
        }
    }
    ASSERT_EQ(shipRow.size(), 4);
    // Only Name, Count and Points are compared; the fourth column, Notes, is required to exist but
    // is not checked.
    EXPECT_EQ(shipRow.mid(0, 3), QStringList({"Stormcrown", "2", "480"}));

    // Pending events are processed before focus is moved, so that the Tab walk starts from a
    // settled window.
    QApplication::processEvents();
    QStringList order = TabOrder(window.get(), "fleetListCombo");
    const qsizetype last = order.indexOf("problemsList");
    ASSERT_GE(last, 0) << order.join(", ").toStdString();
    order = order.first(last + 1);
    EXPECT_EQ(order.join(", ").toStdString(),
              "fleetListCombo, pointsLimitSpin, rosterTree, addCommanderButton, "
              "addSquadronButton, addShipButton, countSpin, removeButton, problemsList");
    EXPECT_EQ(OutOfReadingOrder(window.get(), order), QStringList());
}

TEST_F(AccessibilityTest, TheLibraryPageNamesEveryControlAndTabsInReadingOrder) {
    window = std::make_unique<MainWindow>(app);
    window->show();
    auto* tabs = window->findChild<QTabWidget*>("pages");
    ASSERT_NE(tabs, nullptr);
    // The Library tab is made current so its controls are visible; a hidden page would be skipped
    // by the walk.
    tabs->setCurrentWidget(window->LibraryPageTab());
    ASSERT_TRUE(window->LibraryPageTab()->SelectFile("Lamplighter.osf"));
    QWidget* page = window->LibraryPageTab();

    EXPECT_EQ(UnnamedControls(window.get()), QStringList());
    // The filter edit's name is expected with the trailing colon, exactly as its label text reads.
    const std::pair<const char*, const char*> names[] = {
        {"filterEdit", "Filter:"},           {"shipsView", "Ships"},
        {"rostersView", "Rosters"},          {"openButton", "Open"},
        {"duplicateButton", "Duplicate..."}, {"renameButton", "Rename..."},
        {"deleteButton", "Delete..."},       {"refreshButton", "Refresh"},
    };
    for (const auto& [objectName, name] : names) {
        EXPECT_EQ(AccessibleName(page, objectName), name) << objectName;
    }
    // The count reads its text as its name.
    auto* count = page->findChild<QLabel*>("countLabel");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(AccessibleName(page, "countLabel"), count->text());
    EXPECT_EQ(
        AccessibleColumns(page->findChild<QWidget*>("shipsView")),
        QStringList({"Class", "Fleet", "Type", "Points", "System", "Saved", "File", "Changed"}));

    QApplication::processEvents();
    QStringList order = TabOrder(window.get(), "filterEdit");
    const qsizetype last = order.indexOf("refreshButton");
    ASSERT_GE(last, 0) << order.join(", ").toStdString();
    order = order.first(last + 1);
    EXPECT_EQ(order.join(", ").toStdString(),
              "filterEdit, shipsView, rostersView, openButton, duplicateButton, renameButton, "
              "deleteButton, refreshButton");
    EXPECT_EQ(OutOfReadingOrder(window.get(), order), QStringList());
}

TEST_F(AccessibilityTest, TheRulesPageNamesEveryControlAndTabsInReadingOrder) {
    window = std::make_unique<MainWindow>(app);
    window->show();
    auto* tabs = window->findChild<QTabWidget*>("pages");
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentWidget(window->RulesPageTab());
    QWidget* page = window->RulesPageTab();
    // The rules file must finish reading before the editor is changed, or the appended note could
    // come before or be lost in the loaded text.
    ASSERT_EVENTUALLY(!window->RulesPageTab()->IsReading(), 20000);
    // An edit, so Save and Revert take the focus too.
    window->RulesPageTab()->Editor()->appendPlainText(QStringLiteral("; a note"));

    EXPECT_EQ(UnnamedControls(window.get()), QStringList());
    const std::pair<const char*, const char*> names[] = {
        {"fileCombo", "File"},        {"saveButton", "Save"},
        {"revertButton", "Revert"},   {"rulesEditor", "Rules text"},
        {"problemsList", "Problems"}, {"impactTree", "What the edit does"},
    };
    for (const auto& [objectName, name] : names) {
        EXPECT_EQ(AccessibleName(page, objectName), name) << objectName;
    }
    // Labels that show a value read it as their name.
    for (const char* label : {"formatLabel", "problemsLabel", "impactSummaryLabel"}) {
        auto* shown = page->findChild<QLabel*>(label);
        ASSERT_NE(shown, nullptr) << label;
        EXPECT_FALSE(shown->text().isEmpty()) << label;
        EXPECT_EQ(AccessibleName(page, label), shown->text()) << label;
    }

    QApplication::processEvents();
    QStringList order = TabOrder(window.get(), "fileCombo");
    const qsizetype last = order.indexOf("impactTree");
    ASSERT_GE(last, 0) << order.join(", ").toStdString();
    order = order.first(last + 1);
    EXPECT_EQ(order.join(", ").toStdString(),
              "fileCombo, saveButton, revertButton, rulesEditor, problemsList, impactTree");
    EXPECT_EQ(OutOfReadingOrder(window.get(), order), QStringList());
}

TEST_F(AccessibilityTest, AScreenReaderReadsTheWeaponAndSpecialRows) {
    ShipsPage* page = OpenWindowWithNewShip();
    auto* weapons = page->findChild<ListColumns*>("weaponsList");
    auto* specials = page->findChild<ListColumns*>("specialsList");
    ASSERT_NE(weapons, nullptr);
    ASSERT_NE(specials, nullptr);
    // Two weapons are added by accepting the weapon dialog unchanged each time, so row 1 exists
    // for the check of a row other than the first.
    for (int i = 0; i < 2; ++i) {
        Inspect(
            [&] {
                QTest::mouseClick(page->findChild<QPushButton*>("addWeaponButton"), Qt::LeftButton);
            },
            [](QDialog&) {}, [](QDialog& dialog) { dialog.accept(); });
    }
    Inspect(
        [&] {
            QTest::mouseClick(page->findChild<QPushButton*>("newSpecialButton"), Qt::LeftButton);
        },
        [](QDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>("nameEdit"), "Ghost Drive");
        },
        [](QDialog& dialog) { dialog.accept(); });
    ASSERT_EQ(weapons->RowCount(), 2);
    ASSERT_EQ(specials->RowCount(), 1);
    weapons->SelectRow(1);

    EXPECT_EQ(AccessibleColumns(weapons),
              QStringList({"Armament", "Range/Speed", "Firepower/Str", "Fire Arc"}));
    EXPECT_EQ(AccessibleRow(weapons, 1), ListRow(weapons, 1));
    EXPECT_FALSE(AccessibleRow(weapons, 1).first().isEmpty());
    // The selection made through SelectRow must also be what the table interface reports as
    // selected.
    EXPECT_EQ(AccessibleSelectedRows(weapons), QList<int>({1}));

    EXPECT_EQ(AccessibleColumns(specials), QStringList({"Name", "Effect", "Points"}));
    // A new special with only a name reads with an empty effect and "0" points.
    EXPECT_EQ(AccessibleRow(specials, 0), QStringList({"Ghost Drive", "", "0"}));
}

TEST_F(AccessibilityTest, TheWeaponSystemDialogNamesItsControlsInTabOrder) {
    // Uses the active system's first fleet and gives the ship that fleet's first hull class, so
    // the dialog has real rules to fill its lists from.
    const FleetRules* fleet = &app.activeSystem->fleets.front();
    ShipClass ship{};
    ship.hullClass = fleet->hulls.front().hullClass;
    Inspect([&] { WeaponSystemDialog().EditWeaponSystem(&ship, fleet, &fleet->hulls.front(), -1); },
            [](QDialog& dialog) {
                EXPECT_EQ(UnnamedControls(&dialog), QStringList());
                EXPECT_EQ(AccessibleName(&dialog, "weaponTypeCombo"), "Weapon Type");
                EXPECT_EQ(AccessibleName(&dialog, "fireArcCombo"), "Fire Arc");
                EXPECT_EQ(AccessibleName(&dialog, "strengthCombo"), "Strength");
                EXPECT_EQ(AccessibleName(&dialog, "rangeSpeedCombo"), "Range/Speed");
                EXPECT_EQ(AccessibleName(&dialog, "okButton"), "OK");
                EXPECT_EQ(AccessibleName(&dialog, "cancelButton"), "Cancel");
                const QStringList order = TabOrder(&dialog, "weaponTypeCombo");
                EXPECT_EQ(order, QStringList({"weaponTypeCombo", "fireArcCombo", "strengthCombo",
                                              "rangeSpeedCombo", "okButton", "cancelButton"}));
                EXPECT_EQ(OutOfReadingOrder(&dialog, order), QStringList());
            });
}

TEST_F(AccessibilityTest, TheSpecialsDialogNamesItsControlsAndReadsItsRows) {
    // The catalogue is rebuilt from two known entries, so row 0 is Cloak. The ship's own Decoy,
    // stored second, is expected to be the selected row 1.
    app.specials.clear();
    StoreSpecial(app.specials, "Cloak", "Hidden beyond 30cm", 15);
    StoreSpecial(app.specials, "Decoy", "Draws fire", 5);
    ShipClass ship{};
    ship.specialCount = 1;
    ship.specials[0].name = "Decoy";
    ship.specials[0].effect = "Draws fire";
    ship.specials[0].points = 5;
    Inspect(
        [&] { SpecialsDialog(app.specials, app.programDirectory).EditSpecial(&ship, 0); },
        [](QDialog& dialog) {
            EXPECT_EQ(UnnamedControls(&dialog), QStringList());
            EXPECT_EQ(AccessibleName(&dialog, "nameEdit"), "Name");
            EXPECT_EQ(AccessibleName(&dialog, "descriptionEdit"), "Description");
            EXPECT_EQ(AccessibleName(&dialog, "pointsEdit"), "Points");
            EXPECT_EQ(AccessibleName(&dialog, "pointsSpin"), "Points up/down");
            EXPECT_EQ(AccessibleName(&dialog, "specialsList"), "Specials");
            const QStringList order = TabOrder(&dialog, "nameEdit");
            EXPECT_EQ(order, QStringList({"nameEdit", "descriptionEdit", "pointsEdit", "pointsSpin",
                                          "specialsList", "updateButton", "deleteButton",
                                          "okButton", "cancelButton"}));
            EXPECT_EQ(OutOfReadingOrder(&dialog, order), QStringList());
            auto* list = dialog.findChild<QWidget*>("specialsList");
            EXPECT_EQ(AccessibleColumns(list), QStringList({"Name", "Description", "Points"}));
            EXPECT_EQ(AccessibleRow(list, 0), QStringList({"Cloak", "Hidden beyond 30cm", "15"}));
            EXPECT_EQ(AccessibleSelectedRows(list), QList<int>({1}));
        });
}

TEST_F(AccessibilityTest, ThePointSystemsDialogNamesItsControlsAndReadsItsRows) {
    // Opens the point-systems dialog with no parent window, and the check runs inside the hook
    // while the dialog is open.
    Inspect([&] { RunPointsSystemCommand(app, nullptr); },
            [](QDialog& dialog) {
                EXPECT_EQ(UnnamedControls(&dialog), QStringList());
                EXPECT_EQ(AccessibleName(&dialog, "systemList"), "Point Systems");
                const QStringList order = TabOrder(&dialog, "systemList");
                EXPECT_EQ(order, QStringList({"systemList", "okButton", "cancelButton"}));
                EXPECT_EQ(OutOfReadingOrder(&dialog, order), QStringList());
                auto* list = dialog.findChild<ListColumns*>("systemList");
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(AccessibleColumns(list), QStringList({"System", "Author", "File"}));
                EXPECT_EQ(AccessibleRow(list, 1), ListRow(list, 1));
                EXPECT_FALSE(AccessibleRow(list, 1).first().isEmpty());
                // The selection is compared with the list's own SelectedRow, so the check holds
                // whichever system is active.
                EXPECT_EQ(AccessibleSelectedRows(list), QList<int>({list->SelectedRow()}));
            });
}

TEST_F(AccessibilityTest, TheCostBreakdownAndItsSystemPricesNameTheirControlsInTabOrder) {
    ShipsPage* page = OpenWindowWithNewShip();
    // The breakdown is reached through the page and checked directly, without Inspect; its Every
    // System button then opens a dialog that goes through the hook.
    Trigger("costBreakdownAction");
    QDialog* breakdown = page->BreakdownDialog();
    ASSERT_NE(breakdown, nullptr);
    EXPECT_EQ(UnnamedControls(breakdown), QStringList());
    EXPECT_EQ(AccessibleName(breakdown, "breakdownTree"), "Cost breakdown");
    EXPECT_EQ(AccessibleName(breakdown, "whatIfTree"), "What if");
    EXPECT_EQ(AccessibleName(breakdown, "everySystemButton"), "Prices under Every System...");
    EXPECT_EQ(AccessibleName(breakdown, "closeButton"), "Close");
    const QStringList order = TabOrder(breakdown, "breakdownTree");
    EXPECT_EQ(order,
              QStringList({"breakdownTree", "whatIfTree", "everySystemButton", "closeButton"}));
    EXPECT_EQ(OutOfReadingOrder(breakdown, order), QStringList());

    Inspect(
        [&] {
            QTest::mouseClick(breakdown->findChild<QPushButton*>("everySystemButton"),
                              Qt::LeftButton);
        },
        [](QDialog& dialog) {
            EXPECT_EQ(UnnamedControls(&dialog), QStringList());
            EXPECT_EQ(AccessibleName(&dialog, "systemPricesTree"), "Points systems");
            EXPECT_EQ(TabOrder(&dialog, "systemPricesTree"),
                      QStringList({"systemPricesTree", "closeButton"}));
        });
}

TEST_F(AccessibilityTest, TheGuideNamesItsControls) {
    window = std::make_unique<MainWindow>(app);
    window->show();
    Trigger("helpAction");
    // The guide is likewise read from the window after the action, not through the dialog hook.
    QDialog* guide = window->GuideWindow();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(UnnamedControls(guide), QStringList());
    EXPECT_EQ(AccessibleName(guide, "guideBrowser"), "Orvalis Help");
    EXPECT_EQ(AccessibleName(guide, "closeButton"), "Close");
}

TEST_F(AccessibilityTest, TheAboutBoxNamesItsControls) {
    window = std::make_unique<MainWindow>(app);
    window->show();
    // The About box goes through the hook and is closed with reject after the check.
    Inspect([&] { Trigger("aboutAction"); },
            [](QDialog& dialog) {
                EXPECT_EQ(UnnamedControls(&dialog), QStringList());
                EXPECT_EQ(AccessibleName(&dialog, "okButton"), "OK");
            });
}

}  // namespace
