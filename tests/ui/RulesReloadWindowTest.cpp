#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/EditorCommand.h"
#include "platform/Settings.h"
#include "rules/PointsSystem.h"
#include "support/ScopedEnv.h"
#include "support/WindowFixture.h"
#include "ui/DesktopService.h"
#include "ui/FleetsPage.h"
#include "ui/GuideDialog.h"
#include "ui/RulesEditor.h"
#include "ui/RulesPage.h"
#include "ui/RulesReportDialog.h"
#include "ui/RulesWatcher.h"

namespace {

// The bundled data, the window on it, and Lamplighter (120 points) loaded.
class RulesReloadWindow : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        SetDesktopOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        SetProgramStarter([this](const QString& program, const QStringList& arguments) {
            started << (QStringList{program} + arguments).join(' ');
            return true;
        });
        dir.CopyBundledData();
        StartWindow();
        window->Watcher()->SetSettleTime(50);
        openFile = QString::fromStdString(dir.File("Lamplighter.osf"));
        Command("loadShipAction");
        ASSERT_EQ(Points(), "120");
    }
    void TearDown() override {
        SetDesktopOpener({});
        SetProgramStarter({});
        WindowTest::TearDown();
    }

    // As an editor saves: a new file renamed over the old one.
    void Rewrite(const std::string& name, const std::string& from, const std::string& to) {
        std::string text = dir.Read(name);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        dir.Write(name + ".new", text);
        std::filesystem::rename(dir.File(name + ".new"), dir.File(name));
    }

    std::string StatusLine() const { return window->ReloadStatusLabel()->text().toStdString(); }

    QStringList opened;
    QStringList started;
};

TEST_F(RulesReloadWindow, AnEditedDefinitionFileRepricesTheOpenDesignKeepingItsChoices) {
    Choose("fudgeCombo", QStringLiteral("+5"));
    ASSERT_EQ(Points(), "125");
    ASSERT_TRUE(page->IsModified());

    Rewrite("Concord.fdf", "Points=55", "Points=60");
    ASSERT_EVENTUALLY_EQ(Points(), "130");
    EXPECT_EQ(Text("fudgeCombo"), "+5");
    EXPECT_EQ(Text("shipTypeCombo"), "Warden");
    EXPECT_TRUE(page->IsModified()) << "the unsaved change stays unsaved";
    EXPECT_EQ(StatusLine(),
              "Tidewake Concord reloaded: Lamplighter 125 -> 130 points, 1 ship "
              "file changes price");
    EXPECT_EQ(window->ReloadStatusLabel()->accessibleName().toStdString(), StatusLine());

    Command("priceChangesAction");
    auto* tree = Find<QTreeWidget>("priceChangesTree");
    ASSERT_GE(tree->topLevelItemCount(), 1);
    const QTreeWidgetItem* first = tree->topLevelItem(0);
    EXPECT_EQ(first->text(0).toStdString() + " " + first->text(1).toStdString() + " " +
                  first->text(2).toStdString() + " " + first->text(3).toStdString(),
              "Lamplighter.osf 120 125 +5");

    // The steps hold the design's names, not the old rules: Undo still puts the
    // fudge back, priced under the new rules.
    ASSERT_TRUE(Find<QAction>("undoAction")->isEnabled());
    Command("undoAction");
    EXPECT_EQ(Points(), "125");
    EXPECT_FALSE(page->IsModified());
}

TEST_F(RulesReloadWindow, ReloadRulesPricesTheOpenRosterAndKeepsItSaved) {
    ASSERT_TRUE(window->OpenRoster(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    FleetsPage* fleets = window->FleetsPageTab();
    ASSERT_EQ(fleets->Costs().total, 1190);
    // Written in place and undone by nothing: F5 does not wait for the watcher.
    window->Watcher()->SetSettleTime(60000);
    dir.Write("Halvren.fls", [&] {
        std::string text = dir.Read("Halvren.fls");
        return text.replace(text.find("Points=95"), 9, "Points=105");
    }());
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(fleets->Costs().total, 1200);
    EXPECT_FALSE(fleets->IsModified());
    EXPECT_FALSE(page->IsModified());
    EXPECT_EQ(Points(), "120");
    EXPECT_EQ(StatusLine(), "Tidewake Concord reloaded: Greyreach Patrol 1190 -> 1200 points");
}

// The guide says a new definition file is read at once: so it is.
TEST_F(RulesReloadWindow, ANewDefinitionFileIsReadAtOnceAsTheGuideSays) {
    const QString guide = GuideDialog::GuideHtml(dir.Path());
    EXPECT_FALSE(guide.contains("reads it at its next start"));
    EXPECT_TRUE(guide.contains("Orvalis reads it at once")) << "the guide's word";
    std::string text = dir.Read("Concord.fdf");
    text.replace(text.find("Name=Tidewake Concord"), 21, "Name=Frontier Rules");
    dir.Write("Frontier.fdf", text);
    const auto loaded = [this] {
        for (const PointsSystem& system : app.pointsSystems) {
            if (system.name.view() == "Frontier Rules") {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(WaitUntil("the new file to be read", loaded, 10000));
}

TEST_F(RulesReloadWindow, RulesWithoutAFleetAreNotTakenIn) {
    dir.Write("Concord.fdf", "Name=Tidewake Concord\r\n");
    dir.Write("Meridian.fdf", "Name=Ashen Meridian\r\n");
    Command("reloadRulesAction");
    EXPECT_EQ(StatusLine(),
              "Rules not reloaded: no definition file gives a points system with "
              "a fleet; the rules loaded before stay");
    EXPECT_EQ(Points(), "120");
    EXPECT_EQ(Text("shipTypeCombo"), "Warden");
    // Choosing again still prices under the rules that stayed.
    Choose("fudgeCombo", QStringLiteral("+5"));
    EXPECT_EQ(Points(), "125");
}

TEST_F(RulesReloadWindow, TheRulesReportListsFindingsToCopyAndOpen) {
    Rewrite("Concord.fdf", "Name=Tidewake Concord", "Colour=Blue\r\nName=Tidewake Concord");
    Command("reloadRulesAction");
    EXPECT_EQ(StatusLine(), "Tidewake Concord reloaded: no price changed, 1 line skipped");
    QTest::mouseClick(Find<QPushButton>("reloadDetailsButton"), Qt::LeftButton);
    auto* list = Find<QListWidget>("rulesReportList");
    ASSERT_EQ(list->count(), 1);
    const QString line = list->item(0)->text();
    EXPECT_EQ(line.toStdString(), "Concord.fdf:30: unknown key 'Colour='");

    list->setCurrentRow(0);
    QTest::mouseClick(Find<QPushButton>("copyLineButton"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), line);
    {
        // With no editor named, the Rules page opens the file at its line, to
        // mend it with its problems marked, whatever $EDITOR says.
        const ScopedEnv visual("VISUAL", nullptr);
        const ScopedEnv editor("EDITOR", "nano");
        QTest::mouseClick(Find<QPushButton>("openFileButton"), Qt::LeftButton);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(started.isEmpty());
        RulesPage* rules = window->RulesPageTab();
        EXPECT_TRUE(rules->isVisible());
        EXPECT_EQ(rules->FileName().toStdString(), "Concord.fdf");
        EXPECT_EQ(rules->Editor()->textCursor().blockNumber() + 1, 30);
    }
    // The command the player names wins, and is kept for the next start.
    {
        const ScopedEnv visual("VISUAL", nullptr);
        const ScopedEnv editor("EDITOR", "nano");
        auto* edit = Find<QLineEdit>("editorEdit");
        edit->setText(QStringLiteral("kate --line {line} {file}"));
        emit edit->editingFinished();
        QTest::mouseClick(Find<QPushButton>("openFileButton"), Qt::LeftButton);
        const QString file = QString::fromStdString(dir.File("Concord.fdf"));
        EXPECT_EQ(started, (QStringList{"kate --line 30 " + file}));
        EXPECT_EQ(Settings().EditorCommand(), "kate --line {line} {file}");
        edit->setText({});
        emit edit->editingFinished();
    }

    // Mended and reloaded: the open report follows.
    Rewrite("Concord.fdf", "Colour=Blue\r\n", "");
    Command("reloadRulesAction");
    EXPECT_EQ(StatusLine(), "Tidewake Concord reloaded: no price changed");
    ASSERT_EQ(list->count(), 1);
    EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsSelectable) << "a note, not a finding";
    EXPECT_FALSE(Find<QPushButton>("openFileButton")->isEnabled());
}

// A rules file saved while a reload reads the files: the stamps taken in are
// those from before the read, so the save is seen and read in turn.
TEST_F(RulesReloadWindow, ASaveLandingDuringAReloadIsReadAfterIt) {
    bool saved = false;
    const WorkspaceSubscription duringReload =
        window->Work().Subscribe([&](const WorkspaceEvent& event) {
            if (event.kind == WorkspaceEvent::Kind::RulesReloaded && !saved) {
                saved = true;
                Rewrite("Concord.fdf", "Points=55", "Points=60");
            }
        });
    Command("reloadRulesAction");
    ASSERT_TRUE(saved);
    EXPECT_EQ(Points(), "120") << "read before the save";
    EXPECT_EVENTUALLY_EQ(Points(), "125");
}

// Editors save in ways a file watch alone misses: a file removed and made anew
// is seen only through the folder, and after a file is replaced by a rename its
// new self must be watched for the next save in place.
TEST_F(RulesReloadWindow, EditorStyleSavesAreEachReadAgain) {
    int reloads = 0;
    const WorkspaceSubscription counter = window->Work().Subscribe([&](const WorkspaceEvent& e) {
        reloads += e.kind == WorkspaceEvent::Kind::RulesReloaded ? 1 : 0;
    });
    const auto systems = [this] {
        std::vector<std::string> names;
        for (const PointsSystem& system : window->Work().App().pointsSystems) {
            names.push_back(system.name.str());
        }
        return names;
    };
    const std::vector<std::string> both = systems();
    ASSERT_EQ(both.size(), 2u);

    const std::string meridian = dir.Read("Meridian.fdf");
    std::filesystem::remove(dir.File("Meridian.fdf"));
    ASSERT_EVENTUALLY_EQ(reloads, 1);
    EXPECT_EQ(systems(), std::vector<std::string>{"Tidewake Concord"});
    dir.Write("Meridian.fdf", meridian);
    ASSERT_EVENTUALLY_EQ(reloads, 2) << "a file written back where one was removed";
    EXPECT_EQ(systems(), both);

    Rewrite("Concord.fdf", "Points=55", "Points=60");
    ASSERT_EVENTUALLY_EQ(Points(), "125");
    std::string concord = dir.Read("Concord.fdf");
    concord.replace(concord.find("Points=60"), 9, "Points=65");
    dir.Write("Concord.fdf", concord);  // in place, as some editors save
    EXPECT_EVENTUALLY_EQ(Points(), "130") << "a save in place after a rename-over save";
}

// The program's own writes of Specials.txt, from Save Ship and from the Specials
// dialog alike, are no change of the rules to read again.
TEST_F(RulesReloadWindow, TheProgramsOwnWritesReloadNothing) {
    SetDialogHandler([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("nameEdit")->setText(QStringLiteral("Lantern Mast"));
        dialog.findChild<QLineEdit*>("descriptionEdit")->setText(QStringLiteral("Lights"));
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(Find<QPushButton>("newSpecialButton"), Qt::LeftButton);
    ASSERT_NE(dir.Read("Specials.txt").find("Lantern Mast"), std::string::npos);
    QTest::qWait(300);
    EXPECT_FALSE(window->ReloadStatusLabel()->isVisible()) << StatusLine();
    Command("saveShipAction");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(window->ReloadStatusLabel()->isVisible()) << StatusLine();
}

// Before any reload the windows say so, rather than speak of a reload that did
// not happen or of no design being open.
TEST_F(RulesReloadWindow, BeforeAnyReloadTheReportsSayThereWasNone) {
    Command("rulesReportAction");
    auto* moves = Find<QListWidget>("reloadMovesList");
    ASSERT_EQ(moves->count(), 1);
    EXPECT_TRUE(moves->item(0)->text().startsWith("No reload yet"))
        << moves->item(0)->text().toStdString();
    Command("priceChangesAction");
    auto* label = Find<QLabel>("priceChangesLabel");
    EXPECT_TRUE(label->text().startsWith("No reload yet")) << label->text().toStdString();
    EXPECT_EQ(label->accessibleName(), label->text());

    Command("reloadRulesAction");
    EXPECT_EQ(label->text().toStdString(), "No ship file changed price at the last reload.");
    EXPECT_FALSE(moves->item(0)->text().startsWith("No reload yet"));
}

TEST_F(RulesReloadWindow, TheStatusBarNamesTheFileJustSaved) {
    QLabel* saved = window->SavedStatusLabel();
    EXPECT_FALSE(saved->isVisible());
    Command("saveShipAction");
    EXPECT_TRUE(saved->isVisible());
    EXPECT_EQ(saved->text().toStdString(), "Saved Lamplighter.osf");
    EXPECT_EQ(saved->accessibleName(), saved->text());
}

// A start on rules with problems says so in the status bar, Details at hand.
class RulesProblemsAtStart : public WindowTest {};

TEST_F(RulesProblemsAtStart, TheStatusBarNamesTheFileWithProblems) {
    dir.CopyBundledData();
    std::string rules = dir.Read("Concord.fdf");
    rules.replace(rules.find("Name=Tidewake Concord"), 21, "Colour=Blue\nName=Tidewake Concord");
    dir.Write("Concord.fdf", rules);
    StartWindow();
    QLabel* status = window->ReloadStatusLabel();
    ASSERT_EVENTUALLY(status->isVisible());
    EXPECT_TRUE(status->text().startsWith("Concord.fdf: 1 problem"))
        << status->text().toStdString();
    EXPECT_EQ(status->accessibleName(), status->text());
    EXPECT_TRUE(Find<QPushButton>("reloadDetailsButton")->isVisible());

    // Found: from the Details button Ctrl+Tab turned no page.
    auto* details = Find<QPushButton>("reloadDetailsButton");
    auto* tabs = Find<QTabWidget>("pages");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    details->setFocus();
    ASSERT_EVENTUALLY(details->hasFocus());
    const int before = tabs->currentIndex();
    QTest::keyClick(details, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), (before + 1) % tabs->count());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), before);
}

// A screen reader reads an item's name and its shortcut apart: found, a
// literal tab in "Reload Rules\tF5" on the Fleets and Rules pages.
TEST_F(RulesProblemsAtStart, ReloadRulesShowsF5OutsideItsName) {
    dir.CopyBundledData();
    StartWindow();
    auto* tabs = Find<QTabWidget>("pages");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);  // each page is built when first shown
    }
    for (const char* name : {"reloadRulesAction", "fleetReloadRulesAction",
                             "libraryReloadRulesAction", "rulesReloadRulesAction"}) {
        const auto* action = window->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        SCOPED_TRACE(name);
        EXPECT_EQ(action->text(), "Re&load Rules");
        EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F5));
    }
}

}  // namespace
