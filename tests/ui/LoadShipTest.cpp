#include <gtest/gtest.h>

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "support/TestDirectory.h"
#include "ui/CDlgShip.h"
#include "ui/CWndMain.h"
#include "ui/DialogRunner.h"
#include "ui/FileChooser.h"
#include "ui/MessageService.h"

namespace {

namespace fs = std::filesystem;

struct ShipFileCase {
    std::string path;
    // False only where the rules cannot price the file at all (its fleet is unknown).
    bool priced = true;
};

// The bundled ship files and the odd ones: a hull type, a speed, a fleet or a
// system the rules don't have, armor in another case, turrets not listed, fudge 7.
std::vector<ShipFileCase> ShipFiles() {
    std::vector<ShipFileCase> files;
    for (const char* folder : {ORVALIS_DATA, ORVALIS_FIXTURES "/ui"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".osf") {
                const bool priced = entry.path().filename() != "unknown-fleet.osf";
                files.push_back({entry.path().string(), priced});
            }
        }
    }
    std::sort(files.begin(), files.end(),
              [](const ShipFileCase& a, const ShipFileCase& b) { return a.path < b.path; });
    return files;
}

std::string CaseName(const ::testing::TestParamInfo<ShipFileCase>& info) {
    std::string name = fs::path(info.param.path).stem().string();
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name + "_" + std::to_string(info.index);
}

// The points orvalis-cli prints for the file priced in the folder; "" when unpriced.
QString CliPoints(const std::string& folder, const std::string& file) {
    QProcess cli;
    cli.start(ORVALIS_CLI, {"--dir", QString::fromStdString(folder), "price", "--json",
                            QString::fromStdString(file)});
    if (!cli.waitForFinished(60000)) {
        return "<orvalis-cli did not finish>";
    }
    const QJsonArray ships = QJsonDocument::fromJson(cli.readAllStandardOutput()).array();
    if (ships.size() != 1) {
        return "<no result>";
    }
    const QJsonValue points = ships.first().toObject().value("points");
    return points.isNull() ? QString() : QString::number(points.toInt());
}

class LoadShipTest : public ::testing::TestWithParam<ShipFileCase> {
  protected:
    void SetUp() override {
        dir.CopyBundledData();
        // The design is never left with unsaved changes here.
        SetQuestionHandler([](QWidget*, const QString& text, QMessageBox::StandardButtons) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return QMessageBox::Discard;
        });
        SetMessageHandler(
            [this](QWidget*, const QString& text, QMessageBox::Icon) { messages << text; });
        SetDialogHandler([](QDialog& dialog) {
            ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
            return int(QDialog::Rejected);
        });
    }

    void TearDown() override {
        SetDialogHandler({});
        SetMessageHandler({});
        SetQuestionHandler({});
        SetOpenFileHandler({});
    }

    TestDirectory dir;
    QStringList messages;
};

TEST_P(LoadShipTest, ThePageShowsThePointsOrvalisCliPrints) {
    const ShipFileCase& ship = GetParam();
    AppState app;
    app.programDirectory = dir.Path();
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    QString shown;
    {
        CWndMain window(app);
        window.show();
        SetOpenFileHandler([&](QWidget*, const QString&, const QString&) {
            return QString::fromStdString(ship.path);
        });
        auto* load = window.findChild<QAction*>("loadShipAction");
        ASSERT_NE(load, nullptr);
        load->trigger();
        EXPECT_TRUE(window.ShipsPage()->IsShipOpen());
        auto* points = window.ShipsPage()->findChild<QLineEdit*>("pointsEdit");
        ASSERT_NE(points, nullptr);
        shown = points->text();
    }
    ShutDown(app);

    EXPECT_EQ(shown, CliPoints(dir.Path(), ship.path));
    EXPECT_EQ(!shown.isEmpty(), ship.priced) << "points shown: " << shown.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(ShipFiles, LoadShipTest, ::testing::ValuesIn(ShipFiles()), CaseName);

}  // namespace
