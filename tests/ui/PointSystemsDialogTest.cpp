/*
 * Drives the points-system chooser as a user would, against an AppState filled by hand with
 * made-up systems. `Load` builds the systems and keeps pointers to them in `systems`, so each test
 * can compare against `app.activeSystem` and list row data by identity. `OnOpen` installs a dialog
 * handler that shows the dialog, runs a scripted user through the `Dialog` helper and returns the
 * dialog's result, so `RunPointsSystemCommand` sees an accepted or rejected dialog. `TearDown`
 * nulls the active pointer before clearing the systems, so no dangling pointer outlives a test.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "platform/Settings.h"
#include "rules/DefinitionFile.h"
#include "support/DialogFixture.h"
#include "support/TestDirectory.h"
#include "ui/DialogRunner.h"
#include "ui/ListColumns.h"
#include "ui/MessageService.h"
#include "ui/PointSystemsDialog.h"

namespace {

// The dialog as the test's user sees it while it runs.
struct Dialog {
    // A reference to a dialog that is open; a `Dialog` must not outlive it.
    QDialog& dialog;

    ListColumns* List() const {
        auto* list = dialog.findChild<ListColumns*>("systemList");
        // EXPECT rather than ASSERT, because gtest's ASSERT can only return from a function that
        // returns void; callers that need the list check it themselves.
        EXPECT_NE(list, nullptr);
        return list;
    }
    QPoint RowCenter(int row) const {
        // The center of column 0's cell, so clicks land inside the row whatever the column widths
        // are.
        return List()->visualRect(List()->model()->index(row, 0)).center();
    }
    void ClickRow(int row) const {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(row));
    }
    // As the platform delivers it: the first click, then the double-click.
    void DoubleClickRow(int row) const {
        ClickRow(row);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(row));
    }
    void Click(const char* name) const {
        auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
        // The fatal assert only leaves this helper; the test goes on, and its later checks fail
        // with the missing button's name.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Ok() const { Click("okButton"); }
    void Cancel() const { Click("cancelButton"); }
};

class PointSystemsDialogTest : public DialogTest {
  protected:
    void TearDown() override {
        DialogTest::TearDown();
        app.activeSystem = nullptr;
        app.pointsSystems.clear();
    }

    // Loaded systems of these names, the first one active, none remembered.
    void Load(const std::vector<const char*>& names) {
        // `reserve` must come before the `emplace_back` calls: `systems` keeps pointers into this
        // vector, and a reallocation would leave them dangling.
        app.pointsSystems.clear();
        app.pointsSystems.reserve(names.size());
        systems.clear();
        for (const char* name : names) {
            PointsSystem& system = app.pointsSystems.emplace_back();
            system.name = name;
            system.author = std::string("Author of ") + name;
            system.fileName = std::string(name) + ".fdf";
            systems.push_back(&system);
        }
        // With no names there is no active system; otherwise the first one is active, as at
        // start-up.
        app.activeSystem = app.pointsSystems.empty() ? nullptr : &app.pointsSystems.front();
        // An empty name stands for nothing remembered; the cases that need a name call `Remember`
        // after this.
        Remember("");
    }

    void Remember(const char* name) { app.activeSystemName = name; }

    void OnOpen(const std::function<void(const Dialog&)>& user) {
        SetDialogHandler([user](QDialog& dialog) {
            // The dialog is shown before the scripted user runs, so mouse clicks and key presses
            // reach widgets that are visible and laid out.
            dialog.show();
            user(Dialog{dialog});
            // Accepted or Rejected, as left by the user's OK, Cancel, Escape or close; the command
            // reads this as the outcome.
            return dialog.result();
        });
    }

    TestDirectory dir;
    AppState app;
    std::vector<PointsSystem*> systems;
};

TEST_F(PointSystemsDialogTest, ListsEverySystemWithItsAuthorAndSelectsTheRememberedOne) {
    struct Case {
        std::vector<const char*> names;
        const char* remembered;
        int active;
        int expectedRow;
    };
    // Each case gives the loaded names, the remembered name, the index of the active system (-1
    // for none) and the row expected to be selected.
    const Case cases[] = {
        {{"Concord", "Meridian", "Hollow"}, "Meridian", 0, 1},
        // Start-up makes the first of two same-named systems active; the list shows the later.
        {{"Concord", "Meridian", "MERIDIAN"}, "meridian", 1, 2},
        {{"Concord", "Meridian", "Hollow"}, "Lost Rules", 0, 0},
        // A loaded ship made another system active; the remembered one is still the choice.
        {{"Concord", "Meridian", "Hollow"}, "Meridian", 2, 1},
        {{}, "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        Load(c.names);
        Remember(c.remembered);
        app.activeSystem = c.active < 0 ? nullptr : systems[std::size_t(c.active)];

        PointSystemsDialog dialog(app);
        ListColumns* list = Dialog{dialog}.List();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Point Systems");
        ASSERT_EQ(list->RowCount(), int(c.names.size()));
        for (int row = 0; row < list->RowCount(); ++row) {
            EXPECT_EQ(list->CellText(row, 0, 0), c.names[std::size_t(row)]);
            EXPECT_EQ(list->CellText(row, 0, 1),
                      QStringLiteral("Author of %1").arg(c.names[std::size_t(row)]));
            // Same-named systems are told apart by their files.
            EXPECT_EQ(list->CellText(row, 0, 2),
                      QStringLiteral("%1.fdf").arg(c.names[std::size_t(row)]));
            // Each row's data is an index into `app.pointsSystems`, so it must lead back to the
            // very system object that was loaded for that row.
            EXPECT_EQ(&app.pointsSystems.at(list->RowData(row).toUInt()),
                      systems[std::size_t(row)]);
        }
        EXPECT_EQ(list->SelectedRow(), c.expectedRow);
        EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal), "System");
        EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal), "Author");
        EXPECT_EQ(list->model()->headerData(2, Qt::Horizontal), "File");
        // Building the dialog chooses nothing: `selectedSystem` is only set when the user confirms
        // a row.
        EXPECT_EQ(dialog.selectedSystem, nullptr);
    }
}

// Name and author share the list alike; the list is wide enough that a long
// author is not cut.
TEST_F(PointSystemsDialogTest, ALongAuthorFitsItsShareOfTheList) {
    Load({"Concord"});
    systems[0]->author = "Orvalis sample rules, autumn league";
    OnOpen([](const Dialog& d) {
        ListColumns* list = d.List();
        // The author's text width plus 4 pixels of margin; the column must be at least this wide.
        const int wanted = list->fontMetrics().horizontalAdvance(list->CellText(0, 0, 1)) + 4;
        EXPECT_GE(list->header()->sectionSize(1), wanted);
        EXPECT_EQ(list->header()->sectionSize(0), list->header()->sectionSize(1));
        d.Cancel();
    });
    PointSystemsDialog dialog(app);
    RunDialog(dialog);
}

TEST_F(PointSystemsDialogTest, RowsAreLightYellowAndWhiteInTurn) {
    Load({"Concord", "Meridian", "Hollow"});

    PointSystemsDialog dialog(app);
    dialog.show();
    ListColumns* list = Dialog{dialog}.List();
    ASSERT_NE(list, nullptr);
    // Row 0 is the active system and so is selected. Its highlight would hide its background, so
    // only rows 1 and 2 are sampled.
    ASSERT_EQ(list->SelectedRow(), 0);
    const QImage image = list->viewport()->grab().toImage();
    // The right end of the System column holds no text.
    auto background = [&](int row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        return image.pixelColor(rect.right() - 2, rect.center().y());
    };
    // Rows alternate: row 1 is plain white and row 2 light yellow (255, 255, 192).
    EXPECT_EQ(background(1), QColor(255, 255, 255));
    EXPECT_EQ(background(2), QColor(255, 255, 192));
}

TEST_F(PointSystemsDialogTest, OkWithoutASelectedRowAsksForOne) {
    Load({"Concord", "Meridian"});
    PointSystemsDialog* opened = nullptr;
    OnOpen([&](const Dialog& d) {
        opened = static_cast<PointSystemsDialog*>(&d.dialog);
        // Row -1 clears the selection that the dialog made on opening.
        d.List()->SelectRow(-1);
        d.Ok();
        EXPECT_EQ(messages, QStringList({"Please select a points system to use."}));
        // The message does not close the dialog, so the user can still pick a row and confirm it.
        EXPECT_TRUE(d.dialog.isVisible());
        EXPECT_EQ(opened->selectedSystem, nullptr);
        d.ClickRow(1);
        d.Ok();
    });

    // The command returns true because the second OK was accepted with row 1 selected.
    EXPECT_TRUE(RunPointsSystemCommand(app, nullptr));
    EXPECT_EQ(app.activeSystem, systems[1]);
}

TEST_F(PointSystemsDialogTest, ChoosingASystemMakesItActiveAndRemembersIt) {
    const std::pair<const char*, std::function<void(const Dialog&)>> ways[] = {
        {"click and OK",
         [](const Dialog& d) {
             d.ClickRow(2);
             d.Ok();
         }},
        {"double-click", [](const Dialog& d) { d.DoubleClickRow(2); }},
        {"keys and Enter",
         [](const Dialog& d) {
             d.List()->setFocus();
             QTest::keyClick(d.List(), Qt::Key_Down);
             QTest::keyClick(d.List(), Qt::Key_Down);
             QTest::keyClick(d.List(), Qt::Key_Return);
         }},
    };
    for (const auto& [way, user] : ways) {
        SCOPED_TRACE(way);
        // Each way starts from fresh systems, so the earlier way's choice does not carry over.
        Load({"Concord", "Meridian", "Hollow"});
        OnOpen(user);

        EXPECT_TRUE(RunPointsSystemCommand(app, nullptr));

        EXPECT_EQ(app.activeSystem, systems[2]);
        EXPECT_EQ(app.activeSystemName, "Hollow");
        // The choice is also written to the stored settings, not only to `app`.
        EXPECT_EQ(Settings().PointsSystemName(), "Hollow");
        EXPECT_TRUE(messages.isEmpty());
    }
}

TEST_F(PointSystemsDialogTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    const std::pair<const char*, std::function<void(const Dialog&)>> ways[] = {
        {"Cancel", [](const Dialog& d) { d.Cancel(); }},
        {"Escape", [](const Dialog& d) { QTest::keyClick(d.List(), Qt::Key_Escape); }},
        {"close box", [](const Dialog& d) { d.dialog.close(); }},
    };
    for (const auto& [way, user] : ways) {
        SCOPED_TRACE(way);
        Load({"Concord", "Meridian", "Hollow"});
        // "Meridian" is remembered both in `app` and in the settings, while `systems[0]` is
        // active, so each kind of state can be checked as unchanged.
        Remember("Meridian");
        ASSERT_TRUE(Settings().SetPointsSystemName(app.activeSystemName));
        app.activeSystem = systems[0];
        OnOpen([&](const Dialog& d) {
            // A row is clicked before the dialog is dismissed, so this checks that a selection
            // alone commits nothing.
            d.ClickRow(2);
            user(d);
        });

        // False means the dialog was rejected and no system was applied.
        EXPECT_FALSE(RunPointsSystemCommand(app, nullptr));

        EXPECT_EQ(app.activeSystem, systems[0]);
        EXPECT_EQ(app.activeSystemName, "Meridian");
        EXPECT_EQ(Settings().PointsSystemName(), "Meridian");
    }
}

}  // namespace
