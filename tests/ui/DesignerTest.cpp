/*
 * Drives the main window's Ships page with Qt Test as a user would, and checks its desktop
 * behaviour. Before the window starts, DesignerTest writes a points system and two ship files into
 * the test directory, so every test begins with Vigil and Warden on disk and an active window.
 * Tests answer modal prompts through fixture fields: openFile and saveFile are what the file
 * choosers return, and answer is the reply to a question. Fields such as questions, messages and
 * dialogs record what was shown. Load, Restart and RecentShips wrap the sequences that several
 * tests repeat.
 */
#include <sys/stat.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <filesystem>
#include <string>

#include "support/PageRules.h"
#include "support/PdfFiles.h"
#include "support/WindowFixture.h"

// The habits of a desktop program on the Ships page: the window title and the
// unsaved-changes question, the ship card, recent files, shortcuts, the window's
// place, and files given on the command line.

namespace {

// A ship file of Tenfold's Runner under Test Rules (25 points: 20 and its Lance), named
// `name`.
std::string ShipFile(const std::string& name) {
    // Lines end in CRLF and only [Name] varies, so Vigil and Warden price the same; the save check
    // in the drop-question test searches the saved text for the literal "[Fudge]=10\r\n", which
    // relies on this line form.
    return "Version=1.0\r\n[Fleet]=Tenfold\r\nSystem=Test Rules\r\n[Type]=Runner\r\n"
           "[Name]=" +
           name +
           "\r\n[Speed]=50\r\n[Hits]=2\r\n[Armor]=Light\r\n[Turn]=90\r\n"
           "[Shields]=0\r\n[Turrets]=0\r\n[Weapon]=Lance,1,30,Forward\r\n[Fudge]=0\r\n"
           "[Notes]=Picket of the outer ring.\r\n";
}

// Every test starts from the same state: a directory holding A-Test.fdf, Vigil.osf and Warden.osf,
// and a started window that has keyboard focus.
class DesignerTest : public WindowTest {
  protected:
    // The files are written before StartWindow because the program reads points systems when it
    // starts. The wait for activation lets key clicks and focus-dependent shortcuts reach the
    // window.
    void SetUp() override {
        WindowTest::SetUp();
        dir.Write("A-Test.fdf", kTestRules);
        dir.Write("Vigil.osf", ShipFile("Vigil"));
        dir.Write("Warden.osf", ShipFile("Warden"));
        StartWindow();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Sets the chooser's answer before triggering the load command, then checks that the class
    // name plus ".osf" equals the file name. It therefore only suits files whose [Name] matches
    // the file stem, as ShipFile's Vigil and Warden do.
    void Load(const char* name) {
        openFile = QString::fromStdString(dir.File(name));
        Command("loadShipAction");
        ASSERT_TRUE(page->IsShipOpen());
        ASSERT_EQ(Find<QLineEdit>("classNameEdit")->text().toStdString() + ".osf", name);
    }

    std::string Title() const { return window->windowTitle().toStdString(); }

    // A restart: this window gone, the program's state freed, a new window.
    void Restart() {
        // The window is destroyed before ShutDown frees the program's state, and started is reset
        // so StartWindow builds a new window. Only what the program stored persistently survives,
        // which the recent-ships and geometry tests rely on.
        window.reset();
        ShutDown(app);
        started = false;
        StartWindow();
    }

    // Emits aboutToShow so the menu fills itself as it would when opened, then flattens its
    // actions into texts with "-" for separators. Texts keep their Qt mnemonics, where "&&" stands
    // for a literal ampersand.
    QStringList RecentShips() {
        QMenu* menu = page->RecentShipsMenu();
        emit menu->aboutToShow();
        QStringList entries;
        for (QAction* action : menu->actions()) {
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return entries;
    }
};

// Title states in order: the bare program name with nothing open; "name - Orvalis" for a loaded
// file; a star while the design differs from its file. The star goes again as soon as the design
// matches the file, whether by choosing the old value back or by undo, even without a save.
TEST_F(DesignerTest, TheTitleNamesTheClassAndStarsItWhileItDiffersFromItsFile) {
    EXPECT_EQ(Title(), "Orvalis");
    Load("Vigil.osf");
    EXPECT_EQ(Title(), "Vigil - Orvalis");
    Choose("fudgeCombo", "+5");
    EXPECT_EQ(Title(), "Vigil* - Orvalis");
    Choose("fudgeCombo", "0");
    EXPECT_EQ(Title(), "Vigil - Orvalis") << "chosen back, the design is its file again";
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), " II");
    EXPECT_EQ(Title(), "Vigil II* - Orvalis");
    // The three typed characters undo as one step, so a single undo clears both the text and the
    // star.
    Command("undoAction");
    EXPECT_EQ(Title(), "Vigil - Orvalis");
    Command("redoAction");
    // Redo restores " II" before the save, so the file is written as "Vigil II.osf": the file name
    // follows the class name.
    Command("saveShipAction");
    EXPECT_EQ(Title(), "Vigil II - Orvalis");
    EXPECT_TRUE(dir.Exists("Vigil II.osf"));
    Command("closeShipAction");
    EXPECT_EQ(Title(), "Orvalis");
    Command("newShipAction");
    EXPECT_EQ(Title(), "Untitled - Orvalis");
    // Each drop in this test happened with nothing unsaved, so no command had anything to ask
    // about.
    EXPECT_TRUE(questions.isEmpty()) << questions.join("; ").toStdString();
}

// Each command that would drop the design asks first, and each answer does what
// it says: Save saves and goes on, Discard goes on, Cancel keeps the design open
// as it was.
TEST_F(DesignerTest, EveryCommandThatDropsAChangedDesignAsksAndHeedsTheAnswer) {
    // Each pass rewrites Vigil.osf from this copy, so a Save answer in one pass cannot leak into
    // the next pass's comparison.
    const std::string fileBefore = dir.Read("Vigil.osf");
    // The local struct shares its name with the fixture's Command method, which is why the lambdas
    // call the method as this->Command. wentOn reports whether the command went through.
    struct Command {
        const char* name;
        std::function<void()> run;
        std::function<bool()> wentOn;
    };
    // Five ways to drop a design, each with its own sign of having gone on. New leaves an open
    // ship with an empty name, Load shows Warden, Close leaves no ship open, and Exit and the
    // close box hide the window.
    const Command commands[] = {
        {"New Ship", [&] { this->Command("newShipAction"); },
         [&] { return page->IsShipOpen() && Find<QLineEdit>("classNameEdit")->text().isEmpty(); }},
        {"Load Ship",
         [&] {
             openFile = QString::fromStdString(dir.File("Warden.osf"));
             this->Command("loadShipAction");
         },
         [&] { return Find<QLineEdit>("classNameEdit")->text() == "Warden"; }},
        {"Close Ship", [&] { this->Command("closeShipAction"); },
         [&] { return !page->IsShipOpen(); }},
        {"Exit", [&] { this->Command("exitAction"); }, [&] { return !window->isVisible(); }},
        {"the close box", [&] { window->close(); }, [&] { return !window->isVisible(); }},
    };
    // Fifteen passes in all: five commands, each answered in three ways.
    const QMessageBox::StandardButton answers[] = {QMessageBox::Save, QMessageBox::Discard,
                                                   QMessageBox::Cancel};
    for (const Command& command : commands) {
        for (const QMessageBox::StandardButton given : answers) {
            SCOPED_TRACE(std::string(command.name) + " answered " + std::to_string(given));
            dir.Write("Vigil.osf", fileBefore);
            // Shown again because Exit or the close box hid the window in the previous pass; Load
            // then reopens Vigil from the restored file.
            window->show();
            Load("Vigil.osf");
            // +10 makes the design differ from its file, so every command must ask before dropping
            // it.
            Choose("fudgeCombo", "+10");
            questions.clear();
            answer = given;

            command.run();
            EXPECT_EQ(Strings(questions), Strings({"Save changes to Vigil?"}));
            // questionButtons holds the buttons the question offered; all three must be there
            // whatever the answer.
            EXPECT_EQ(questionButtons,
                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            const std::string file = dir.Read("Vigil.osf");
            // Save must have written the new fudge to disk; Discard and Cancel must leave the file
            // identical, byte for byte.
            if (given == QMessageBox::Save) {
                EXPECT_NE(file.find("[Fudge]=10\r\n"), std::string::npos) << file;
            } else {
                EXPECT_EQ(file, fileBefore);
            }
            // Cancel must leave no trace of the command: window visible, name and fudge as they
            // were, and the star still in the title.
            if (given == QMessageBox::Cancel) {
                EXPECT_FALSE(command.wentOn());
                EXPECT_TRUE(window->isVisible());
                EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Vigil");
                EXPECT_EQ(Text("fudgeCombo"), "+10");
                EXPECT_EQ(Title(), "Vigil* - Orvalis");
            } else {
                EXPECT_TRUE(command.wentOn());
            }
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

// A new ship has no name, so answering Save starts a save that fails with the name prompt. The
// question uses a general wording because there is no class name to put in it.
TEST_F(DesignerTest, SavingThatFailsWhenAskedKeepsTheDesignOpen) {
    Command("newShipAction");
    Choose("fudgeCombo", "+5");
    answer = QMessageBox::Save;
    Command("closeShipAction");
    EXPECT_EQ(Strings(questions), Strings({"Save changes to this ship class?"}));
    EXPECT_EQ(Strings(messages), Strings({"Please enter a name for this ship class."}));
    EXPECT_TRUE(page->IsShipOpen()) << "nothing was saved, so nothing is dropped";
}

// Saving makes the design equal its file, so Close asks nothing. The reload is unchanged from its
// file, so Exit asks nothing either.
TEST_F(DesignerTest, AnUnchangedDesignGoesWithoutAQuestion) {
    Load("Vigil.osf");
    Choose("fudgeCombo", "+5");
    Command("saveShipAction");
    Command("closeShipAction");
    Load("Vigil.osf");
    Command("exitAction");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(questions.isEmpty()) << questions.join("; ").toStdString();
}

// Load, New and Close each start the history afresh.
TEST_F(DesignerTest, LoadNewAndCloseClearTheUndoHistory) {
    // The reference is taken once; the checks after each command rely on the page keeping this
    // same ShipDocument across Load, New and Close.
    const ShipDocument& history = page->Document();
    for (const char* command : {"loadShipAction", "newShipAction", "closeShipAction"}) {
        SCOPED_TRACE(command);
        // Only the first pass finds no ship open, since Load and New each leave one open for the
        // next pass.
        if (!page->IsShipOpen()) {
            Command("newShipAction");
        }
        Choose("fudgeCombo", "+5");
        ASSERT_TRUE(history.CanUndo());
        // Needed only by the Load pass; set on every pass so the loop body stays the same.
        openFile = QString::fromStdString(dir.File("Vigil.osf"));
        Command(command);
        EXPECT_FALSE(history.CanUndo());
        EXPECT_FALSE(history.CanRedo());
        // The Undo and Redo actions follow the history and are disabled along with it.
        EXPECT_FALSE(Find<QAction>("undoAction")->isEnabled());
        EXPECT_FALSE(Find<QAction>("redoAction")->isEnabled());
    }
}

TEST_F(DesignerTest, CtrlZInTheClassNameBoxUndoesTheDesignNotJustTheBox) {
    Load("Vigil.osf");
    Choose("fudgeCombo", "+5");
    auto* name = Find<QLineEdit>("classNameEdit");
    name->setFocus();
    QTest::keyClicks(name, " Mk");
    // The first Ctrl+Z takes back the typing; the second goes on to the fudge change. This shows
    // the keys reach the design's history rather than QLineEdit's own undo.
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "Vigil") << "the typing, as one step";
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text("fudgeCombo"), "0");
    // The points returning to 25 with fudge 0 shows the step was undone in the design, not just in
    // the combo's text.
    EXPECT_EQ(Points(), "25");
    // Two redos replay both steps in their original order.
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "Vigil Mk");
    EXPECT_EQ(Text("fudgeCombo"), "+5");

    // Typed after the last step and taken back by the box itself, the name would
    // lose what the history says it holds; with nothing to undo the keys do nothing.
    window->Work().Ship().ClearHistory();
    QTest::keyClicks(name, "!");
    // Cleared again after typing, so the typed "!" has no step of its own that Ctrl+Z could take
    // back.
    window->Work().Ship().ClearHistory();
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "Vigil Mk!");
}

// The card on paper: through the print dialog into a PDF file, and through
// Export PDF. Both are one-page PDFs whose text names the class and its price.
TEST_F(DesignerTest, PrintAndExportPdfWriteTheCardAsAPdf) {
    Load("Vigil.osf");
    // The path is built by appending to dir.Path(), which ends in a separator, so "../" leads out
    // of the test directory.
    const std::string printed = dir.Path() + "../printed.pdf";
    // Stands in for the user at the modal dialog: a print dialog is pointed at a PDF file and
    // accepted. Any other dialog fails the test and is rejected, so nothing is printed.
    onDialog = [&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        EXPECT_NE(print, nullptr) << dialog.objectName().toStdString();
        if (print == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(QString::fromStdString(printed));
        return static_cast<int>(QDialog::Accepted);
    };
    Command("printAction");
    // dialogs lists the object names of the dialogs shown; exactly one print dialog is expected.
    EXPECT_EQ(Strings(dialogs), Strings({"printDialog"}));

    saveFile = QString::fromStdString(dir.Path() + "../exported.pdf");
    Command("exportPdfAction");
    // The suggested name is the class name with .pdf, offered with a PDF-only filter.
    EXPECT_TRUE(saveSuggested.endsWith("/Vigil.pdf")) << saveSuggested.toStdString();
    EXPECT_EQ(chooserFilter, "PDF Files (*.pdf)");
    // Said where a save is said; a screen reader reads it as the label's name.
    EXPECT_EQ(window->SavedStatusLabel()->text(), "Exported exported.pdf");
    EXPECT_EQ(window->SavedStatusLabel()->accessibleName(), "Exported exported.pdf");

    // Both outputs must begin with the PDF header and carry the card's text. "25 (Test Rules)" is
    // the price followed by its system's name.
    for (const std::string& path : {printed, saveFile.toStdString()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadWholeFile(path).substr(0, 5), "%PDF-");
        const std::string text = PdfText(path);
        for (const char* shown : {"Vigil", "Tenfold", "Runner", "25 (Test Rules)", "Forward Lance",
                                  "Picket of the outer ring."}) {
            EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

TEST_F(DesignerTest, ExportPdfIntoAFolderThatCannotTakeItSaysWhy) {
    Load("Vigil.osf");
    saveFile = QString::fromStdString(dir.Path() + "no such folder/Vigil.pdf");
    // The chooser returns a path in a folder that does not exist. The export fails with a single
    // message carrying the fixed prefix, the status label makes no export claim, and no file is
    // left behind.
    Command("exportPdfAction");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The card was not saved. ")) << messages[0].toStdString();
    EXPECT_FALSE(window->SavedStatusLabel()->text().startsWith("Exported"));
    EXPECT_FALSE(std::filesystem::exists(saveFile.toStdString()));
}

// Copy as Text gives what orvalis-cli card prints for the same file, also after
// changes the card shows as they are on the page.
TEST_F(DesignerTest, CopyAsTextIsTheCardOrvalisCliPrints) {
    Load("Vigil.osf");
    Command("copyAsTextAction");
    // Runs the command-line tool on the same directory and file, and compares its whole stdout
    // with the clipboard. The 60 second wait bounds a process that hangs.
    QProcess cli;
    cli.start(ORVALIS_CLI, {"--dir", QString::fromStdString(dir.Path()), "card",
                            QString::fromStdString(dir.File("Vigil.osf"))});
    ASSERT_TRUE(cli.waitForFinished(60000));
    const QString printed = QString::fromUtf8(cli.readAllStandardOutput());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), printed.toStdString());
    EXPECT_TRUE(printed.startsWith("Vigil\nFleet: Tenfold\n")) << printed.toStdString();

    // +20 fudge on a 25-point ship gives 45. The copied text shows the page's unsaved state, not
    // the file on disk.
    Choose("fudgeCombo", "+20");
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), " II");
    Command("copyAsTextAction");
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("Vigil II\n")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("Points: 45 (Test Rules)\n")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("Fudge: +20\n")) << copied.toStdString();
}

// Before a design is open all four card commands are disabled; loading one enables each of them.
TEST_F(DesignerTest, TheCardCommandsWaitForAnOpenDesign) {
    const char* const actions[] = {"printAction", "printPreviewAction", "exportPdfAction",
                                   "copyAsTextAction"};
    for (const char* action : actions) {
        EXPECT_FALSE(Find<QAction>(action)->isEnabled()) << action;
    }
    Load("Vigil.osf");
    for (const char* action : actions) {
        EXPECT_TRUE(Find<QAction>(action)->isEnabled()) << action;
    }
}

TEST_F(DesignerTest, ShortcutsReachTheirCommands) {
    struct Case {
        const char* what;
        QKeyCombination keys;
        std::function<bool()> happened;
    } cases[] = {
        {"Ctrl+N: New Ship", Qt::CTRL | Qt::Key_N, [&] { return page->IsShipOpen(); }},
        {"Ctrl+S: Save Ship", Qt::CTRL | Qt::Key_S,
         [&] { return messages.contains("Please enter a name for this ship class."); }},
        {"Ctrl+W: Close Ship", Qt::CTRL | Qt::Key_W, [&] { return !page->IsShipOpen(); }},
        {"Ctrl+O: Load Ship", Qt::CTRL | Qt::Key_O, [&] { return !chooserFilter.isEmpty(); }},
        {"Ctrl+P: Print", Qt::CTRL | Qt::Key_P, [&] { return dialogs.contains("printDialog"); }},
        {"Ctrl+Q: Exit", Qt::CTRL | Qt::Key_Q, [&] { return !window->isVisible(); }},
    };
    // The cases run in order on one window, each leaving state for the next. Ctrl+N opens an
    // unnamed ship, so Ctrl+S gives the name prompt; Ctrl+W closes it; Ctrl+O shows the chooser.
    // Ctrl+P needs a design, so Vigil is loaded first, and Ctrl+Q comes last because it hides the
    // window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string_view(c.what).starts_with("Ctrl+P")) {
            Load("Vigil.osf");
        }
        // Checked false before the key, so a condition that was already true cannot pass the case.
        EXPECT_FALSE(c.happened());
        QTest::keyClick(window.get(), c.keys.key(), c.keys.keyboardModifiers());
        EXPECT_TRUE(c.happened());
    }
}

TEST_F(DesignerTest, RecentShipsSurviveARestartAndOpenTheirFile) {
    // "(none)" is the single placeholder entry of an empty list.
    EXPECT_EQ(Strings(RecentShips()), Strings({"(none)"}));
    Load("Vigil.osf");
    Load("Warden.osf");
    Choose("fudgeCombo", "+5");
    // " & Co" puts an ampersand in the file name, which the menu must escape as "&&" so it is not
    // read as a mnemonic.
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), " & Co");
    Command("saveShipAction");
    ASSERT_TRUE(dir.Exists("Warden & Co.osf"));
    // Newest first, numbered &1 onward, and listed by file name. Saving under a new name puts that
    // file on top without dropping the one it was loaded from.
    const QStringList listed = {"&1 Warden && Co.osf", "&2 Warden.osf", "&3 Vigil.osf", "-",
                                "&Clear List"};
    EXPECT_EQ(Strings(RecentShips()), Strings(listed));

    Restart();
    EXPECT_EQ(Strings(RecentShips()), Strings(listed));
    // The tooltip carries the full path; recentShipAction3 is the third entry, Vigil.
    EXPECT_EQ(Find<QAction>("recentShipAction3")->toolTip().toStdString(), dir.File("Vigil.osf"));
    Command("recentShipAction3");
    ASSERT_TRUE(page->IsShipOpen());
    EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Vigil");
    EXPECT_EQ(Points(), "25");
    // Opening an entry moves its file to the top.
    EXPECT_EQ(Strings(RecentShips()).front(), "&1 Vigil.osf");

    // A file that is gone leaves the list, with a word why.
    std::filesystem::remove(dir.File("Warden.osf"));
    // After Vigil moved up, Warden is third, so the same action now points at the deleted file.
    ASSERT_EQ(RecentShips().at(2), "&3 Warden.osf");
    Command("recentShipAction3");
    EXPECT_EQ(Strings(messages),
              std::vector<std::string>({"The ship file " + dir.File("Warden.osf") +
                                        " no longer exists; it was removed from the Recent "
                                        "Ships list."}));
    EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Vigil") << "the open design stays";
    // Warden is gone and the entries that remain are renumbered from &1.
    EXPECT_EQ(Strings(RecentShips()),
              Strings({"&1 Vigil.osf", "&2 Warden && Co.osf", "-", "&Clear List"}));

    Command("clearRecentShipsAction");
    EXPECT_EQ(Strings(RecentShips()), Strings({"(none)"}));
}

TEST_F(DesignerTest, TheWindowOpensWhereAndAsLargeAsItWasLeft) {
    // geometry() is read back after the set rather than reusing the literal, so the comparison
    // uses the values the window actually took.
    window->setGeometry(120, 90, 900, 700);
    const QRect left = window->geometry();
    Command("exitAction");
    Restart();
    EXPECT_EQ(window->geometry(), left);
}

TEST_F(DesignerTest, FilesGivenToTheWindowOpenByTheirKind) {
    // One ship path opens on the Ships page, with no message, and goes to the top of Recent Ships.
    window->OpenFiles({QString::fromStdString(dir.File("Vigil.osf"))});
    ASSERT_TRUE(page->IsShipOpen());
    EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Vigil");
    EXPECT_EQ(Points(), "25");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    EXPECT_EQ(Strings(RecentShips()).front(), "&1 Vigil.osf");

    // Each case gives a path OpenFile refuses, together with its exact message: a missing ship, a
    // folder and a named pipe with .osf names, a missing roster, an unknown extension, and a
    // points system file. The last shows that an upper-case .FDF is still taken as a points
    // system.
    struct Case {
        std::string file;
        std::string says;
    } cases[] = {
        {dir.File("Missing.osf"), "The ship file " + dir.File("Missing.osf") +
                                      " could not be opened: No such file or directory."},
        {dir.Path() + "Folder.osf",
         "The ship file " + dir.Path() + "Folder.osf could not be opened: it is a folder."},
        {dir.File("Pipe.osf"), "The ship file " + dir.File("Pipe.osf") +
                                   " could not be opened: it is not a regular file."},
        {dir.File("Home.ofr"), "The fleet roster " + dir.File("Home.ofr") +
                                   " could not be opened: No such file or directory."},
        {dir.File("Specials.txt"), dir.File("Specials.txt") +
                                       " was not opened: Orvalis opens ship files (.osf) and "
                                       "fleet rosters (.ofr)."},
        {dir.Path() + "../Downloads/Harbour.FDF",
         dir.Path() +
             "../Downloads/Harbour.FDF is a points system. Orvalis reads the points "
             "systems in " +
             dir.Path() +
             " when it starts: copy the file there and start Orvalis again to price ships "
             "under it."},
    };
    // Real directory and FIFO objects exercise the kind-of-file checks; mkfifo comes from
    // sys/stat.h and must succeed for those cases to mean anything.
    std::filesystem::create_directory(dir.Path() + "Folder.osf");
    ASSERT_EQ(mkfifo(dir.File("Pipe.osf").c_str(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        // Each refusal returns false, raises exactly one message, and leaves Vigil open.
        EXPECT_FALSE(window->OpenFile(QString::fromStdString(c.file)));
        EXPECT_EQ(Strings(messages), std::vector<std::string>({c.says}));
        EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Vigil") << "the open design stays";
    }
}

}  // namespace
