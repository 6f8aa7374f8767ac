/*
 * Runs the whole program against a scratch directory, from start-up to exit, and checks what it
 * does before and after its main window appears. The fixture's `Run` installs a main-window
 * handler that records the object name of each window shown. For a `MainWindow` it also gives the
 * window to a test lambda, then returns at once instead of running. Tests write definition and
 * ship files into `dir` first, and may set `files` as command-line arguments, before calling
 * `Run`. They then compare `messages`, `dialogs` and whatever the lambda captured.
 */
#include <QMenuBar>

#include "platform/Settings.h"
#include "support/PageRules.h"
#include "support/WindowFixture.h"
#include "ui/OrvalisApplication.h"

namespace {

// The program from start-up to shutdown, with the window handed to the test
// instead of run.
class StartUpTest : public WindowTest {
  protected:
    // Runs the program; `look` sees the window it opens.
    int Run(std::function<void(MainWindow&)> look = {}) {
        // The handler runs once per shown window; `look` only runs for a `MainWindow`, so other
        // widgets are merely named in `dialogs`, and the 0 it returns is the status these tests
        // expect back when a window opens.
        SetMainWindowHandler([this, look](QWidget& shown) {
            dialogs << shown.objectName();
            if (auto* window = qobject_cast<MainWindow*>(&shown); window != nullptr && look) {
                look(*window);
            }
            return 0;
        });
        const int status = RunOrvalis(files, dir.Path());
        // Clears the handler so a later test never calls a lambda whose captured `this` and `look`
        // belong to a finished test.
        SetMainWindowHandler({});
        return status;
    }

    // Passed to `RunOrvalis` as the files named on the command line; empty unless a test fills it.
    QStringList files;
};

TEST_F(StartUpTest, WithoutDefinitionFilesItSaysSoAndOpensNoWindow) {
    // Only a `.fls` file is written and no `.fdf`, so start-up finds no definition file, returns a
    // nonzero status and shows no window.
    dir.Write("Halvren.fls", "Name=Home fleet\r\n");
    EXPECT_NE(Run(), 0);
    EXPECT_EQ(Strings(messages), Strings({"No fleet definition files were found."}));
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(StartUpTest, TheWindowOpensWithTheRememberedSystemActive) {
    dir.Write("A-Test.fdf", kTestRules);
    dir.Write("B-Second.fdf", kSecondRules);
    // The remembered name is given in mixed case; the fleet list checked below shows the second
    // file's system is the one made active.
    ASSERT_TRUE(Settings().SetPointsSystemName("second RULES"));

    std::vector<std::string> fleets;
    std::string menuItem;
    std::string title;
    EXPECT_EQ(Run([&](MainWindow& window) {
                  title = window.windowTitle().toStdString();
                  fleets = Entries(window.findChild<QComboBox*>("fleetCombo"));
                  // Index 2 of the menu bar is expected to be the Points System menu.
                  menuItem = window.CurrentMenuBar()->actions().at(2)->text().toStdString();
              }),
              0);
    EXPECT_EQ(Strings(dialogs), Strings({"mainWindow"}));
    EXPECT_EQ(title, "Orvalis");
    EXPECT_EQ(fleets, Strings({"Tenfold"})) << "the second system's fleets";
    EXPECT_EQ(menuItem, "&Points System");
    EXPECT_TRUE(messages.isEmpty());
}

// `orvalis Ship.osf`: the window opens with the ship loaded; a file that cannot
// be read is named in a message and the program goes on as usual.
TEST_F(StartUpTest, FilesGivenOnTheCommandLineOpenOnceTheWindowIsUp) {
    dir.Write("A-Test.fdf", kTestRules);
    dir.Write("Vigil.osf",
              "Version=1.0\r\n[Fleet]=Tenfold\r\nSystem=Test Rules\r\n[Type]=Runner\r\n"
              "[Name]=Vigil\r\n[Speed]=50\r\n[Hits]=2\r\n[Turn]=90\r\n");
    // The unreadable file comes first, so the test also shows that a failure on one file does not
    // stop the next from loading.
    files = {QString::fromStdString(dir.File("Missing.osf")),
             QString::fromStdString(dir.File("Vigil.osf"))};
    QString className;
    EXPECT_EQ(Run([&](MainWindow& window) {
                  // The ship loads only after the window is up, so the test waits for it rather
                  // than checking at once.
                  EXPECT_EVENTUALLY(window.ShipsPageTab()->IsShipOpen());
                  className = window.findChild<QLineEdit*>("classNameEdit")->text();
              }),
              0);
    EXPECT_EQ(className, "Vigil");
    EXPECT_EQ(Strings(messages),
              std::vector<std::string>({"The ship file " + dir.File("Missing.osf") +
                                        " could not be opened: No such file "
                                        "or directory."}));
}

}  // namespace
