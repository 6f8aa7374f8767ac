/*
 * Exercises the Rules tab of the main window on the bundled data. The tab edits rules files, reads
 * the edited text in the background after a short pause, and shows the problems found and the
 * price impact on ship files and rosters. It also saves with the file's own encoding and line
 * ends, and reacts to changes made on disk by other programs. `ShowRules` opens the tab by
 * clicking it and waits for the first reading. The helpers type over text, read back the labels,
 * the impact tree and the problems list, and script the message boxes and the name dialog through
 * the fixture's `answer` and `onDialog`.
 */
#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeWidget>

#include "app/RulesReload.h"
#include "support/CutText.h"
#include "support/WindowFixture.h"
#include "ui/NewNameDialog.h"
#include "ui/RulesEditor.h"
#include "ui/RulesPage.h"
#include "ui/RulesWatcher.h"

namespace {

// The window on the bundled data with the Rules tab clicked, as a player
// switches pages, and a short pause after typing so the tests run quickly.
class RulesPageTest : public WindowTest {
  protected:
    void SetUp() override {
        // The bundled files are copied before any window starts. Tests that need extra files write
        // them and then start the window themselves.
        WindowTest::SetUp();
        dir.CopyBundledData();
    }

    void ShowRules() {
        // The window starts only once. A test may start it earlier, or call this again to return
        // to the tab after visiting another page.
        if (!window) {
            StartWindow();
        }
        auto* tabs = Find<QTabWidget>("pages");
        // The Rules page is expected at tab index 3; the click below relies on that index.
        ASSERT_EQ(tabs->tabText(3), "Rules");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(3).center());
        QApplication::processEvents();
        rules = window->RulesPageTab();
        // The page must be built by the time its tab has been clicked and events processed;
        // `Editor()` is only fetched after that.
        ASSERT_TRUE(rules->IsBuilt());
        // A 20 ms pause after typing before a reading starts keeps the waits short.
        rules->SetPause(20);
        editor = rules->Editor();
        // Waiting for the initial reading keeps the first impact and problems from changing under
        // a test's checks.
        ASSERT_TRUE(WaitRead());
    }

    // Until the text typed last has been read and its impact shown.
    testing::AssertionResult WaitRead() {
        // The wait gives up after 20 seconds, for slow machines.
        return WaitUntil(
            "the page to finish reading", [this] { return !rules->IsReading(); }, 20000);
    }

    // Selects the first `from` after the start of the text and types `to` over it.
    void TypeOver(const QString& from, const QString& to) {
        // Starting at the top means `find` matches the first occurrence in the document, not the
        // first after wherever the cursor was.
        QTextCursor start(editor->document());
        editor->setTextCursor(start);
        ASSERT_TRUE(editor->find(from)) << from.toStdString();
        editor->setFocus();
        // `find` has left the match selected, so the typed keys replace it as a user's typing
        // would.
        QTest::keyClicks(editor, to);
        ASSERT_NE(editor->toPlainText().indexOf(to), -1) << "typed";
    }

    QString Label(const char* name) const { return Find<QLabel>(name)->text(); }

    // The impact row whose first column starts with `what`: "before after change".
    QString ImpactRow(const QString& what) const {
        auto* tree = Find<QTreeWidget>("impactTree");
        // The iterator walks every item of the tree, children included, so a row is found at any
        // depth.
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            if ((*it)->text(0).startsWith(what)) {
                return (*it)->text(1) + " " + (*it)->text(2) + " " + (*it)->text(3);
            }
        }
        // A placeholder rather than an empty string, so a missing row fails with its name. It also
        // lets a test check that no row is there yet.
        return QStringLiteral("<no row %1>").arg(what);
    }

    QStringList Problems() const {
        QStringList rows;
        auto* list = Find<QListWidget>("problemsList");
        for (int i = 0; i < list->count(); ++i) {
            rows << list->item(i)->text();
        }
        return rows;
    }

    // Another program rewrites `name`: `from` becomes `to`, written in place as `sed -i` does.
    void ChangeOutside(const char* name, const std::string& from, const std::string& to) {
        // Only the first occurrence is replaced, in the raw bytes, and the file is rewritten where
        // it is for the watcher to notice.
        std::string text = dir.Read(name);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        dir.Write(name, text);
    }

    testing::AssertionResult WaitNotice() {
        return WaitUntil(
            "the notice of an outside change", [this] { return rules->IsDiskNoticeShown(); },
            10000);
    }

    // The name dialog answered with `name`, or with what it suggests when empty.
    void AnswerNameWith(const QString& name) {
        // The handler stays installed for every later dialog. A dialog without the name box is
        // rejected.
        onDialog = [this, name](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("newRulesFileEdit");
            if (edit == nullptr) {
                return static_cast<int>(QDialog::Rejected);
            }
            // The suggestion is captured before it is overwritten, so tests can check the offered
            // name.
            suggestedName = edit->text();
            // An empty `name` accepts the suggested name as it stands.
            if (!name.isEmpty()) {
                edit->setText(name);
            }
            return static_cast<int>(QDialog::Accepted);
        };
    }

    RulesPage* rules = nullptr;
    RulesEditor* editor = nullptr;
    QString suggestedName;
};

TEST_F(RulesPageTest, OpensTheActiveSystemsFileWithItsMenuAndNothingChanged) {
    ShowRules();
    EXPECT_EQ(Text("fileCombo"), "Concord.fdf");
    // The combo lists both definition files and the fleet list found in the folder.
    EXPECT_EQ(Entries(Combo("fileCombo")), Strings({"Concord.fdf", "Meridian.fdf", "Halvren.fls"}));
    // Byte-for-byte equal to the file on disk: opening alters nothing.
    EXPECT_EQ(editor->toPlainText().toUtf8().toStdString(), dir.Read("Concord.fdf"));
    EXPECT_EQ(Label("problemsLabel"), "No problems");
    EXPECT_EQ(Label("impactSummaryLabel"), "No price changes");
    EXPECT_EQ(ImpactRow("Lamplighter.osf"), "120 120 0");
    EXPECT_EQ(ImpactRow("Greyreach Patrol"), "1190 1190 0");
    // Nothing has been edited, so Save starts out disabled.
    EXPECT_FALSE(Find<QPushButton>("saveButton")->isEnabled());
    QApplication::processEvents();
    // The menu bar changes with the current page; the Rules page brings its own.
    ASSERT_NE(window->CurrentMenuBar(), nullptr);
    EXPECT_EQ(window->CurrentMenuBar()->objectName(), "rulesMenu");
}

// Found at the first-start size: the impact list showed only file names (the
// figures off to the right), and with Find open its boxes were 25 px wide.
TEST_F(RulesPageTest, AtTheFirstStartSizeEveryColumnAndBoxHasRoom) {
    ShowRules();
    // An edit first, so the impact tree holds figures and not only unchanged rows.
    TypeOver("Points=55", "Points=70");
    ASSERT_TRUE(WaitRead());
    Find<QAction>("findAction")->trigger();
    QApplication::processEvents();
    for (const char* box : {"findEdit", "replaceEdit"}) {
        EXPECT_GE(Find<QLineEdit>(box)->width(), 100) << box;
    }
    auto* tree = Find<QTreeWidget>("impactTree");
    for (int column = 0; column < tree->columnCount(); ++column) {
        // The right edge of every column must lie within the viewport, so no figure is off-screen.
        EXPECT_LE(
            tree->header()->sectionViewportPosition(column) + tree->header()->sectionSize(column),
            tree->viewport()->width())
            << "column " << column << " in view";
    }
    EXPECT_EQ(CutTexts(tree), QStringList());
}

TEST_F(RulesPageTest, TypingAnEditChangesTheImpactAndTheTermsThatMoved) {
    ShowRules();
    // The Lamplighter's price moves by 15, from 120 to 135, and the roster that fields it by 45,
    // from 1190 to 1235.
    TypeOver("Points=55", "Points=70");
    ASSERT_TRUE(WaitRead());
    EXPECT_EQ(
        Label("impactSummaryLabel"),
        QString::fromUtf8(
            "1 ship dearer; Greyreach Patrol 1190 \u2192 1235, over its limit, 1 new problem"));
    EXPECT_EQ(ImpactRow("Lamplighter.osf"), "120 135 +15");
    EXPECT_EQ(ImpactRow("Greyreach Patrol"), "1190 1235 +45");
    // Largest change first: the Lamplighter heads the ship files.
    auto* tree = Find<QTreeWidget>("impactTree");
    const QList<QTreeWidgetItem*> ships =
        tree->findItems("Ship files", Qt::MatchExactly | Qt::MatchRecursive, 0);
    ASSERT_EQ(ships.size(), 1);
    ASSERT_GT(ships.front()->childCount(), 0);
    // Selecting the first ship row is what fills the terms label, which names the cost terms that
    // moved.
    tree->setCurrentItem(ships.front()->child(0));
    EXPECT_EQ(Label("termsLabel"), "Lamplighter.osf: hull +15");
    EXPECT_TRUE(Find<QPushButton>("saveButton")->isEnabled());
    // The impact comes from the editor's text alone; the file on disk stays as it was until a
    // save.
    EXPECT_EQ(dir.Read("Concord.fdf").find("Points=70"), std::string::npos) << "not saved";
}

// A design whose hull or shields the edit takes away is priced on the fallback,
// and the page says so: in the summary, on its row, in the problems and under
// the roster that fields it. A total that overflows the same.
TEST_F(RulesPageTest, APriceOnWhatTheEditTakesAwayIsNamed) {
    struct Case {
        const char* what;
        QString from;
        QString to;
        QString summary;  // how it begins
        QString note;     // a part of Lamplighter's row and problem
    };
    const QString hull = QStringLiteral(
        "ship type \"Warden\" is not in fleet \"Halvren Dominion\"; priced as \"Bastion "
        "Platform\"");
    // Each case breaks one price input and names how the summary begins and the note that the
    // Lamplighter's row and problem must carry.
    const Case cases[] = {
        {"a hull renamed", "Name=Warden", "Name=Watchrock", "1 ship priced on what its rules lack",
         hull},
        {"shields renamed", "Shields=1,6", "Shields=Shroud,6",
         "1 ship priced on what its rules lack",
         "shields \"1\" are not in points system \"Tidewake Concord\"; priced without shields"},
        {"a total that overflows", "Points=55", "Points=99999999999",
         "1 ship whose total overflows", "the total is too large for a price; priced as 0"},
    };
    ShowRules();
    // The cases share one page, so each ends by typing its change back; this keeps the next case's
    // `from` text findable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeOver(c.from, c.to);
        ASSERT_TRUE(WaitRead());
        EXPECT_TRUE(Label("impactSummaryLabel").startsWith(c.summary))
            << Label("impactSummaryLabel").toStdString();
        // A fallback price must not be reported as a price drop.
        EXPECT_FALSE(Label("impactSummaryLabel").contains("cheaper"));
        const QStringList problems = Problems();
        // The problem for the design must both start with its file name and carry the fallback
        // note.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const QString& problem) {
            return problem.startsWith("Lamplighter.osf: ") && problem.contains(c.note);
        })) << Problems().join("\n").toStdString();
        EXPECT_NE(Label("problemsLabel"), "No problems");
        auto* tree = Find<QTreeWidget>("impactTree");
        const QList<QTreeWidgetItem*> rows =
            tree->findItems("Lamplighter.osf", Qt::MatchStartsWith | Qt::MatchRecursive, 0);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows.front()->text(4).contains(c.note)) << rows.front()->text(4).toStdString();
        const QList<QTreeWidgetItem*> rosterProblems =
            tree->findItems("New problem", Qt::MatchExactly | Qt::MatchRecursive, 0);
        // The same note must also appear under the roster, prefixed by the design's name, on a
        // "New problem" row.
        EXPECT_TRUE(std::any_of(rosterProblems.begin(), rosterProblems.end(), [&](auto* item) {
            return item->parent()->text(0) == "Greyreach Patrol" &&
                   item->text(4).contains("Lamplighter is not priced as designed: " + c.note);
        }));
        TypeOver(c.to, c.from);
        ASSERT_TRUE(WaitRead());
        // Reverting the text clears every problem, so the next case starts from none.
        EXPECT_EQ(Label("problemsLabel"), "No problems");
    }
}

// A tighter fleet list changes no price but breaks the roster's squadrons.
TEST_F(RulesPageTest, AFleetListEditShowsTheRosterProblemsItBrings) {
    ShowRules();
    // Switching to the fleet list starts a new reading, which is awaited before any check.
    Choose("fileCombo", "Halvren.fls");
    ASSERT_TRUE(WaitRead());
    EXPECT_EQ(Label("impactSummaryLabel"), "No price changes");
    // Lowering MaxShips from 4 to 1 changes no price, yet yields two new problems in the roster.
    TypeOver("MaxShips=4", "MaxShips=1");
    ASSERT_TRUE(WaitRead());
    EXPECT_EQ(Label("impactSummaryLabel"), "Greyreach Patrol: 2 new problems");
    EXPECT_EQ(ImpactRow("Greyreach Patrol"), "1190 1190 0");
    auto* tree = Find<QTreeWidget>("impactTree");
    EXPECT_EQ(tree->findItems("New problem", Qt::MatchExactly | Qt::MatchRecursive, 0).size(), 2);
}

TEST_F(RulesPageTest, ANewerEditSupersedesTheOneBeingRead) {
    ShowRules();
    TypeOver("Points=55", "Points=70");
    // Typed at once, before the first reading can be shown.
    TypeOver("Points=70", "Points=50");
    ASSERT_TRUE(WaitRead());
    // Only the later edit is shown: 55 became 50, so the Lamplighter drops by 5 from 120 to 115
    // and the roster by 15 from 1190 to 1175. The stale reading of 70 never appears.
    EXPECT_EQ(ImpactRow("Lamplighter.osf"), "120 115 -5");
    EXPECT_EQ(Label("impactSummaryLabel"),
              QString::fromUtf8("1 ship cheaper; Greyreach Patrol 1190 \u2192 1175"));
}

TEST_F(RulesPageTest, ProblemsAreMarkedListedAndReachedByF8AndEnter) {
    ShowRules();
    editor->moveCursor(QTextCursor::Start);
    editor->setFocus();
    QTest::keyClicks(editor, "Bogus=1");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(WaitRead());
    EXPECT_EQ(Label("problemsLabel"), "1 problem");
    EXPECT_EQ(Problems(), QStringList({"Line 1: unknown key 'Bogus='"}));
    EXPECT_EQ(editor->ProblemLines(), QSet<int>({1}));

    editor->GoToLine(40);
    QTest::keyClick(editor, Qt::Key_F8);
    EXPECT_EQ(editor->CurrentLine(), 1);

    editor->GoToLine(40);
    auto* list = Find<QListWidget>("problemsList");
    list->setCurrentRow(0);
    list->setFocus();
    // Return on the selected problem in the list also moves the editor to that problem's line.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(editor->CurrentLine(), 1);
}

TEST_F(RulesPageTest, SaveKeepsTheBytesAsTheyWereAndTheShipsPageFollows) {
    // A Latin-1 fleet list with CR LF line ends, and the bundled LF definition file.
    dir.Write("Flotte.fls", "Name=Flotte d'\xE9t\xE9\r\nFleet=Halvren Dominion\r\n");
    StartWindow();
    ASSERT_TRUE(page->OpenShipFile(QString::fromStdString(dir.File("Lamplighter.osf"))));
    // The design is open on the Ships page at its price before any rules edit, to be checked again
    // after the saves.
    EXPECT_EQ(Points(), "120");
    ShowRules();
    // A 50 ms settle time lets the watcher report the writes quickly.
    window->Watcher()->SetSettleTime(50);
    // The page's saves take the program's one way of writing, so the window
    // knows them as its own and reloads once for each.
    QStringList heard;
    const WorkspaceSubscription listening =
        window->Work().Subscribe([&heard](const WorkspaceEvent& event) {
            // Only file writes and rules reloads are recorded, by file name, to check their order.
            if (event.kind == WorkspaceEvent::Kind::FileWritten) {
                heard << QFileInfo(QString::fromStdString(event.path)).fileName();
            } else if (event.kind == WorkspaceEvent::Kind::RulesReloaded) {
                heard << QStringLiteral("reloaded");
            }
        });

    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* format;
    };
    const Case cases[] = {
        {"Flotte.fls", "Fleet=Halvren Dominion", "Fleet=Halvren Realm", "Latin-1, CR LF"},
        {"Concord.fdf", "Points=55", "Points=70", "UTF-8, LF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string before = dir.Read(c.file);
        // Each file is opened on the page in turn, and the format label must name the file's
        // encoding and line ends.
        ASSERT_TRUE(rules->OpenRulesFile(QString::fromLatin1(c.file)));
        EXPECT_EQ(Label("formatLabel"), c.format);
        TypeOver(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        ASSERT_TRUE(rules->IsModified());
        QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
        EXPECT_FALSE(rules->IsModified());
        std::string expected = before;
        // The expected bytes are the old bytes with only the first `from` replaced: encoding and
        // line ends are untouched.
        expected.replace(expected.find(c.from), std::string(c.from).size(), c.to);
        EXPECT_EQ(dir.Read(c.file), expected);
    }
    // Saving Concord.fdf with Points=70 reprices the open design from 120 to 135.
    EXPECT_EQ(Points(), "135") << "the rules reloaded and the open design repriced";
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    // The pause gives the reload events time to arrive before their order is checked.
    QTest::qWait(300);
    EXPECT_EQ(heard.join(", ").toStdString(), "Flotte.fls, reloaded, Concord.fdf, reloaded");
}

TEST_F(RulesPageTest, UnsavedEditsAreAskedAboutAndRevertAsksToo) {
    ShowRules();
    TypeOver("Points=55", "Points=70");
    answer = QMessageBox::Cancel;
    // The next file by keyboard; Cancel keeps the edited one chosen.
    QTest::keyClick(Combo("fileCombo"), Qt::Key_Down);
    EXPECT_EQ(Text("fileCombo"), "Concord.fdf");
    EXPECT_EQ(Strings(questions), Strings({"Save your changes to Concord.fdf?"}));
    EXPECT_TRUE(rules->IsModified());

    // With the answer set to Discard, `Revert` drops the edit, and the text matches the file
    // again.
    answer = QMessageBox::Discard;
    EXPECT_TRUE(rules->Revert());
    EXPECT_FALSE(rules->IsModified());
    EXPECT_EQ(editor->toPlainText().toUtf8().toStdString(), dir.Read("Concord.fdf"));

    TypeOver("Points=55", "Points=70");
    // The answer is still Discard, so switching files drops this edit without writing it.
    Choose("fileCombo", "Meridian.fdf");
    EXPECT_EQ(Text("fileCombo"), "Meridian.fdf");
    EXPECT_EQ(dir.Read("Concord.fdf").find("Points=70"), std::string::npos) << "discarded";
}

TEST_F(RulesPageTest, ASaveThatLeavesNoPointsSystemAsksFirst) {
    ShowRules();
    // The whole text is replaced by a single comment line, leaving no points system in the file.
    editor->selectAll();
    editor->setFocus();
    QTest::keyClicks(editor, "; nothing left");
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(rules->Save());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.front().startsWith("Saved like this, Concord.fdf is no points system"))
        << questions.front().toStdString();
    // Cancelling left the file on disk as it was, with its system name intact.
    EXPECT_NE(dir.Read("Concord.fdf").find("Name=Tidewake Concord"), std::string::npos);
}

TEST_F(RulesPageTest, NewFromATemplateIsSavedAsANewSystem) {
    ShowRules();
    ASSERT_TRUE(rules->NewDefinitionFile());
    // The new file gets a default name and starts out modified, so it is unsaved until a name is
    // given.
    EXPECT_EQ(Text("fileCombo"), "New Points System.fdf");
    EXPECT_TRUE(rules->IsModified());
    ASSERT_TRUE(WaitRead());
    EXPECT_EQ(Label("problemsLabel"), "No problems");
    // Its first save asks for the name, the numbered one offered.
    AnswerNameWith({});
    ASSERT_TRUE(rules->Save());
    EXPECT_EQ(dialogs, QStringList({"newRulesFileDialog"}));
    EXPECT_EQ(suggestedName, "New Points System");
    EXPECT_TRUE(dir.Exists("New Points System.fdf"));
    bool loaded = false;
    for (const PointsSystem& system : app.pointsSystems) {
        // After the save, the reloaded rules include a system of the new name.
        loaded = loaded || system.name.view() == "New Points System";
    }
    EXPECT_TRUE(loaded) << "the rules reloaded with the new file";
}

TEST_F(RulesPageTest, ShipFilesSavedMeanwhileAreThereWhenThePageIsShownAgain) {
    ShowRules();
    // The copy does not exist yet, so there is no row for it.
    EXPECT_EQ(ImpactRow("Copy.osf"), "<no row Copy.osf>");
    // Leaving the tab, so showing it again builds the impact from the folder as it is then.
    Find<QTabWidget>("pages")->setCurrentIndex(0);
    dir.Write("Copy.osf", dir.Read("Lamplighter.osf"));
    ShowRules();
    EXPECT_EQ(ImpactRow("Copy.osf"), "120 120 0");
}

TEST_F(RulesPageTest, FindReplaceAndGoToLine) {
    ShowRules();
    rules->ShowReplace();
    Find<QLineEdit>("findEdit")->setText("Points=55");
    Find<QLineEdit>("replaceEdit")->setText("Points=70");
    // `ReplaceAll` returns the number of replacements; the bundled file holds one match.
    EXPECT_EQ(rules->ReplaceAll(), 1);
    EXPECT_NE(editor->toPlainText().indexOf("Points=70"), -1);
    editor->undo();
    // A single undo reverses the whole replace-all.
    EXPECT_EQ(editor->toPlainText().indexOf("Points=70"), -1) << "one step to undo";

    // The search text is back in the document after the undo, so Find Next selects it.
    EXPECT_TRUE(rules->FindNext());
    EXPECT_EQ(editor->textCursor().selectedText(), "Points=55");

    editor->setFocus();
    // Ctrl+G moves the focus into the line box.
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
    auto* line = Find<QLineEdit>("lineEdit");
    EXPECT_TRUE(line->hasFocus());
    line->selectAll();
    QTest::keyClicks(line, "110");
    QTest::keyClick(line, Qt::Key_Return);
    // Return in the line box goes to the line and gives the focus back to the editor.
    EXPECT_EQ(editor->CurrentLine(), 110);
    EXPECT_TRUE(editor->hasFocus());
}

TEST_F(RulesPageTest, ANewFileTakesTheNameThePlayerGivesAtItsFirstSave) {
    // A file with the default name already exists, so the name offered at the first save gets the
    // number 2.
    dir.Write("New Points System.fdf", dir.Read("Concord.fdf"));
    ShowRules();
    ASSERT_TRUE(rules->NewDefinitionFile());
    ASSERT_TRUE(WaitRead());

    // Cancel: nothing is written, the new text stays.
    EXPECT_FALSE(rules->Save());
    EXPECT_EQ(dialogs, QStringList({"newRulesFileDialog"}));
    EXPECT_FALSE(dir.Exists("New Points System 2.fdf"));
    EXPECT_TRUE(rules->IsModified());

    // A name a file of the folder has already is refused.
    AnswerNameWith("Concord");
    EXPECT_FALSE(rules->Save());
    // The suggestion is numbered because "New Points System.fdf" is taken.
    EXPECT_EQ(suggestedName, "New Points System 2");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith("The program directory holds Concord.fdf already"))
        << messages.front().toStdString();

    AnswerNameWith("Frontier Rules");
    ASSERT_TRUE(rules->Save());
    EXPECT_TRUE(dir.Exists("Frontier Rules.fdf"));
    // The name given replaces the suggestion; no file is written under the numbered name.
    EXPECT_FALSE(dir.Exists("New Points System 2.fdf"));
    EXPECT_EQ(Text("fileCombo"), "Frontier Rules.fdf");
    EXPECT_FALSE(rules->IsModified());
}

TEST_F(RulesPageTest, AnOutsideChangeToEditedTextIsToldAndKeepMakesSaveAsk) {
    ShowRules();
    TypeOver("Points=55", "Points=70");
    // The file on disk changes while the page holds unsaved edits to it.
    ChangeOutside("Concord.fdf", "Points=55", "Points=60");
    ASSERT_TRUE(WaitNotice()) << "no notice of the outside change";
    EXPECT_TRUE(Label("diskNoticeLabel").startsWith("Concord.fdf was changed on disk"))
        << Label("diskNoticeLabel").toStdString();
    // The notice is only a label on the page; no message box is shown.
    EXPECT_TRUE(questions.isEmpty()) << "the notice blocks nothing";
    EXPECT_NE(editor->toPlainText().indexOf("Points=70"), -1) << "the page's text stays";
    EXPECT_TRUE(rules->IsModified());

    // Keeping the page's text hides the notice and returns the focus to the editor, ready for
    // Ctrl+S.
    QTest::mouseClick(Find<QPushButton>("keepTextButton"), Qt::LeftButton);
    EXPECT_FALSE(rules->IsDiskNoticeShown());
    ASSERT_TRUE(editor->hasFocus());

    // Ctrl+S asks before writing over the version the page has not seen.
    answer = QMessageBox::Cancel;
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.front().startsWith("Concord.fdf was changed on disk by another program"))
        << questions.front().toStdString();
    EXPECT_NE(dir.Read("Concord.fdf").find("Points=60"), std::string::npos) << "not overwritten";
    EXPECT_TRUE(rules->IsModified());

    answer = QMessageBox::Save;
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    // The Save answer is the second question asked; the page's text is then written over the
    // outside change.
    EXPECT_EQ(questions.size(), 2);
    EXPECT_NE(dir.Read("Concord.fdf").find("Points=70"), std::string::npos) << "saved when told";
    EXPECT_FALSE(rules->IsModified());

    // The page's own save is the version it has seen: the next save asks nothing.
    TypeOver("Points=70", "Points=75");
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    // Still two questions: after its own save the page knows the version on disk.
    EXPECT_EQ(questions.size(), 2);
    EXPECT_NE(dir.Read("Concord.fdf").find("Points=75"), std::string::npos);
}

TEST_F(RulesPageTest, ReloadFromDiskAsksThenShowsTheDisksText) {
    ShowRules();
    TypeOver("Points=55", "Points=70");
    ChangeOutside("Concord.fdf", "Points=55", "Points=60");
    ASSERT_TRUE(WaitNotice());

    answer = QMessageBox::Cancel;
    // Reloading discards the edits, so it asks first; Cancel leaves both the text and the notice.
    QTest::mouseClick(Find<QPushButton>("reloadFromDiskButton"), Qt::LeftButton);
    EXPECT_EQ(Strings(questions),
              Strings({"Discard your changes to Concord.fdf and load it as it is on disk now?"}));
    EXPECT_NE(editor->toPlainText().indexOf("Points=70"), -1) << "kept on Cancel";
    EXPECT_TRUE(rules->IsDiskNoticeShown());

    answer = QMessageBox::Discard;
    QTest::mouseClick(Find<QPushButton>("reloadFromDiskButton"), Qt::LeftButton);
    // With Discard, the editor takes the disk's text, now holding Points=60, and the notice goes.
    EXPECT_EQ(editor->toPlainText().toUtf8().toStdString(), dir.Read("Concord.fdf"));
    EXPECT_FALSE(rules->IsModified());
    EXPECT_FALSE(rules->IsDiskNoticeShown());
    // What the page shows now is what it has seen: a save asks nothing.
    TypeOver("Points=60", "Points=65");
    ASSERT_TRUE(rules->Save());
    // The save asks nothing; the two questions counted are the two reload prompts.
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(RulesPageTest, WithoutEditsAnOutsideChangeIsSimplyShown) {
    ShowRules();
    ChangeOutside("Concord.fdf", "Points=55", "Points=60");
    // With no edits, the page takes the new text on its own; the check polls for up to 10 seconds.
    ASSERT_EVENTUALLY(editor->toPlainText().contains("Points=60"), 10000)
        << "the page's text did not follow its file";
    EXPECT_EQ(editor->toPlainText().toUtf8().toStdString(), dir.Read("Concord.fdf"));
    EXPECT_FALSE(rules->IsModified());
    EXPECT_FALSE(rules->IsDiskNoticeShown());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(RulesPageTest, ReplaceStartsInFindUntilThereIsSomethingToFind) {
    ShowRules();
    auto* find = Find<QLineEdit>("findEdit");
    auto* replace = Find<QLineEdit>("replaceEdit");
    editor->setFocus();
    // Ctrl+H with an empty find box focuses that box first.
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(find->hasFocus()) << "an empty Find box comes first";

    // With a word selected, it is what to find: on to what replaces it.
    find->clear();
    editor->moveCursor(QTextCursor::Start);
    ASSERT_TRUE(editor->find("Points=55"));
    editor->setFocus();
    // This time the selected text fills the find box, and the focus goes on to the replace box.
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "Points=55");
    EXPECT_TRUE(replace->hasFocus());
}

TEST_F(RulesPageTest, TheWindowTitleNamesTheFileAndItsUnsavedEdits) {
    ShowRules();
    EXPECT_EQ(window->windowTitle(), "Concord.fdf - Orvalis");
    TypeOver("Points=55", "Points=70");
    // Unsaved edits add an asterisk after the file name in the title.
    EXPECT_EQ(window->windowTitle(), "Concord.fdf* - Orvalis");
    ASSERT_TRUE(rules->OpenRulesFile("Halvren.fls"));
    EXPECT_EQ(window->windowTitle(), "Halvren.fls - Orvalis");
    Find<QTabWidget>("pages")->setCurrentIndex(0);
    // On the Ships page the title is that page's again.
    EXPECT_FALSE(window->windowTitle().contains("Halvren")) << "the Ships page's title again";
}

TEST_F(RulesPageTest, ALongProblemIsShownWhole) {
    ShowRules();
    // A narrow window, so the problem text is wider than the list.
    window->resize(720, 600);
    editor->moveCursor(QTextCursor::Start);
    editor->setFocus();
    QTest::keyClicks(editor, "ThisKeyIsLongerThanAnyNarrowListOfProblemsCouldShowOnOneLine=1");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(WaitRead());
    auto* list = Find<QListWidget>("problemsList");
    ASSERT_EQ(list->count(), 1);
    QListWidgetItem* item = list->item(0);
    EXPECT_TRUE(item->text().startsWith("Line 1: unknown key 'ThisKeyIsLonger"))
        << item->text().toStdString();
    // The tooltip holds the full text as well.
    EXPECT_EQ(item->toolTip(), item->text());
    QApplication::processEvents();
    const QRect shown = list->visualItemRect(item);
    // Checked first, so the later checks really test wrapping.
    ASSERT_GT(list->fontMetrics().horizontalAdvance(item->text()), list->viewport()->width())
        << "the text is wider than the list";
    EXPECT_LE(shown.right(), list->viewport()->width()) << "it stays within the list";
    // The item stays within the list's width and is at least two text lines tall, so its text
    // wraps instead of being cut.
    EXPECT_GE(shown.height(), 2 * list->fontMetrics().height()) << "on more lines than one";
}

// A file whose lines end in more than one way: the page numbers and reads its
// lines as `check` does, so both report the same.
TEST_F(RulesPageTest, MixedLineEndsGiveThePageTheSameProblemsAsCheck) {
    std::string text = dir.Read("Concord.fdf");
    // 10 is the length of "Points=55\n"; the line now ends in a bare CR, followed by a stray key
    // ending in LF.
    text.replace(text.find("Points=55\n"), 10, "Points=55\rBogus=1\n");
    // 12 is the length of "Name=Warden\n"; that line now ends in CR LF.
    text.replace(text.find("Name=Warden\n"), 12, "Name=Warden\r\n");
    // A stray key on a line of its own, just before the Monarch entry.
    text.insert(text.find("Name=Monarch"), "Wrong=2\n");
    dir.Write("Concord.fdf", text);
    ShowRules();
    // `ReadRulesReport` is the reading behind `check`; its issues are the reference for the page.
    ReadReport report = ReadRulesReport(dir.Path());
    // Sorted by line, as the page lists its problems. The stable sort keeps issues on the same
    // line in their original order.
    std::stable_sort(report.issues.begin(), report.issues.end(),
                     [](const ReadIssue& a, const ReadIssue& b) { return a.line < b.line; });
    QStringList expected;
    QSet<int> lines;
    for (const ReadIssue& issue : report.issues) {
        // Only Concord.fdf's issues count, since the page shows only the open file.
        if (issue.file == "Concord.fdf") {
            expected << QStringLiteral("Line %1: %2")
                            .arg(issue.line)
                            .arg(QString::fromStdString(issue.message));
            lines.insert(issue.line);
        }
    }
    ASSERT_FALSE(expected.isEmpty()) << "check finds the stray key";
    EXPECT_EQ(Problems(), expected);
    EXPECT_EQ(editor->ProblemLines(), lines);
    // The line the page marks is the one holding the stray key.
    const int wrong = editor->document()->find("Wrong=2").blockNumber() + 1;
    EXPECT_TRUE(lines.contains(wrong)) << wrong;

    // Edited elsewhere, the text read is the one a save writes: the same lines.
    TypeOver("Name=Tidewake Concord", "Name=Tidewake Concord");
    ASSERT_TRUE(rules->IsModified());
    ASSERT_TRUE(WaitRead());
    // The reading of the edited text reports the same problems as the reading of the file.
    EXPECT_EQ(Problems(), expected);
}

}  // namespace
