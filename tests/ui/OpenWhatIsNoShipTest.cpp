#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <string>

#include "support/FailingFiles.h"
#include "support/WindowFixture.h"
#include "ui/LibraryModel.h"
#include "ui/LibraryPage.h"

namespace {

// Found: an empty file or other bytes opened by Load Ship, the command line or
// the Library showed "Untitled" with an empty fleet in place of the open design,
// without a word; the Library listed such a file as a blank row priced under
// the page's system. And no test could make a file's read fail part-way.
class OpenWhatIsNoShipTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir.CopyBundledData();
        dir.Write("Empty.osf", "");
        dir.Write("Junk.osf", std::string("\x89PNG\r\n\x1a\n\x01\x02 not a ship at all", 26));
    }

    // Lamplighter loaded and renamed, so the design differs from every file.
    void OpenADesign() {
        ASSERT_NO_FATAL_FAILURE(StartWindow());
        openFile = QString::fromStdString(dir.File("Lamplighter.osf"));
        Command("loadShipAction");
        QTest::keyClicks(Find<QLineEdit>("classNameEdit"), " Mk II");
        ASSERT_EQ(page->ClassNameShown(), "Lamplighter Mk II");
        ASSERT_FALSE(Points().empty());
        messages.clear();
    }

    QString Shown(const std::string& file) const {
        return QDir::toNativeSeparators(QString::fromStdString(dir.File(file)));
    }

    void ShowLibrary() {
        auto* tabs = Find<QTabWidget>("pages");
        tabs->setCurrentWidget(window->LibraryPageTab());
        QApplication::processEvents();
        ships = Find<QTableView>("shipsView");
    }

    // The file's row of the Library's ship list, selected.
    QModelIndex SelectRow(const QString& file) {
        QAbstractItemModel* model = ships->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, LibraryShipsModel::SystemColumn);
            if (index.data(kFileRole).toString() == file) {
                ships->setCurrentIndex(index);
                return index;
            }
        }
        ADD_FAILURE() << "no row for " << file.toStdString();
        return {};
    }

    QTableView* ships = nullptr;
};

TEST_F(OpenWhatIsNoShipTest, TheOpenDesignStaysAndTheFileIsNamed) {
    ASSERT_NO_FATAL_FAILURE(OpenADesign());
    const std::string points = Points();
    const struct {
        const char* how;
        const char* file;
        std::function<void(const QString&)> open;
    } ways[] = {
        {"Load Ship", "Junk.osf",
         [this](const QString& path) {
             openFile = path;
             Command("loadShipAction");
         }},
        {"the command line", "Empty.osf", [this](const QString& path) { window->OpenFile(path); }},
        {"the Library", "Junk.osf",
         [this](const QString&) {
             ShowLibrary();
             SelectRow("Junk.osf");
             Find<QPushButton>("openButton")->click();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        messages.clear();
        way.open(QString::fromStdString(dir.File(way.file)));
        EXPECT_EQ(Strings(messages),
                  std::vector<std::string>{
                      Shown(way.file).toStdString() +
                      " is not a ship file: it has no [Fleet]=, [Type]= or [Name]= line."});
        EXPECT_TRUE(page->IsShipOpen());
        EXPECT_EQ(page->ClassNameShown(), "Lamplighter Mk II");
        EXPECT_EQ(Points(), points);
        EXPECT_EQ(window->windowTitle(), "Lamplighter Mk II* - Orvalis");
    }
}

TEST_F(OpenWhatIsNoShipTest, TheLibraryListsItAsUnreadableWithTheReason) {
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    ShowLibrary();
    for (const char* file : {"Empty.osf", "Junk.osf"}) {
        SCOPED_TRACE(file);
        const QModelIndex row = SelectRow(file);
        EXPECT_EQ(row.data().toString(), "unreadable");
        EXPECT_EQ(row.siblingAtColumn(LibraryShipsModel::PointsColumn).data().toString(), "");
        EXPECT_EQ(
            row.siblingAtColumn(LibraryShipsModel::PointsColumn).data(Qt::ToolTipRole).toString(),
            QString(file) +
                " cannot be read: not a ship file: it has no [Fleet]=, [Type]= or [Name]= "
                "line.");
    }
    const QModelIndex lamplighter = SelectRow("Lamplighter.osf");
    EXPECT_EQ(lamplighter.data().toString(), "Tidewake Concord");
}

// A file whose device fails part-way, opened by Load Ship or from the Library:
// the page says so and holds an empty design with no price, never what was read.
TEST_F(OpenWhatIsNoShipTest, AReadThatFailsPartWayLeavesAnEmptyUnpricedDesign) {
    ASSERT_NO_FATAL_FAILURE(OpenADesign());
    const FailingFileInPlace failing("Stormcrown.osf");
    const QString expected =
        "The ship file " + Shown("Stormcrown.osf") + " was not loaded: reading failed part-way.";
    const struct {
        const char* how;
        std::function<void()> open;
    } ways[] = {
        {"Load Ship",
         [this] {
             openFile = QString::fromStdString(dir.File("Stormcrown.osf"));
             Command("loadShipAction");
         }},
        {"the Library",
         [this] {
             ShowLibrary();
             const QModelIndex row = SelectRow("Stormcrown.osf");
             EXPECT_EQ(row.data().toString(), "unreadable");
             EXPECT_TRUE(row.data(Qt::ToolTipRole).toString().endsWith("reading failed part-way."))
                 << row.data(Qt::ToolTipRole).toString().toStdString();
             Find<QPushButton>("openButton")->click();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        messages.clear();
        answer = QMessageBox::Discard;
        way.open();
        EXPECT_EQ(Strings(messages), std::vector<std::string>{expected.toStdString()});
        EXPECT_TRUE(page->IsShipOpen());
        EXPECT_EQ(page->ClassNameShown(), "");
        EXPECT_EQ(Points(), "");
        EXPECT_EQ(Text("fleetCombo"), "");
    }
}

}  // namespace
