#include <QMenuBar>

#include "PageRules.h"
#include "WindowFixture.h"
#include "platform/SettingsStore.h"
#include "ui/OrvalisApplication.h"

namespace {

// The program from start-up to shutdown, with the window handed to the test
// instead of run.
class StartUpTest : public WindowTest {
  protected:
    // Runs the program; `look` sees the window it opens.
    int Run(std::function<void(CWndMain&)> look = {}) {
        onDialog = [look](QDialog& dialog) {
            if (auto* window = qobject_cast<CWndMain*>(&dialog); window != nullptr && look) {
                look(*window);
            }
            dialog.reject();
            return dialog.result();
        };
        return RunOrvalis();
    }
};

TEST_F(StartUpTest, WithoutDefinitionFilesItSaysSoAndOpensNoWindow) {
    dir.Write("Halvren.fls", "Name=Home fleet\r\n");
    EXPECT_NE(Run(), 0);
    EXPECT_EQ(Strings(messages), Strings({"No fleet definition files were found."}));
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(StartUpTest, TheWindowOpensWithTheRememberedSystemActive) {
    dir.Write("A-Test.fdf", kTestRules);
    dir.Write("B-Second.fdf", kSecondRules);
    char remembered[kSettingsSize] = "second RULES";
    ASSERT_TRUE(WriteRegistryValue(kSettingsKey, kSettingsValue, remembered, sizeof remembered));

    std::vector<std::string> fleets;
    std::string menuItem;
    std::string title;
    EXPECT_EQ(Run([&](CWndMain& window) {
                  title = window.windowTitle().toStdString();
                  fleets = Entries(window.findChild<QComboBox*>("fleetCombo"));
                  menuItem = window.CurrentMenuBar()->actions().at(1)->text().toStdString();
              }),
              0);
    EXPECT_EQ(Strings(dialogs), Strings({"mainWindow"}));
    EXPECT_EQ(title, "Orvalis");
    EXPECT_EQ(fleets, Strings({"Tenfold"})) << "the second system's fleets";
    EXPECT_EQ(menuItem, "&Points System");
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
