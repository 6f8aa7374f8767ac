#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>
#include <set>

#include "support/PdfFiles.h"
#include "support/WindowFixture.h"
#include "ui/FleetsPage.h"
#include "ui/GamePackPrinter.h"
#include "ui/Paper.h"

// The game pack on paper: the roster sheet and the record cards, through Export
// PDF, Print and Print Preview, read back with the poppler tools.

namespace {

const QLocale kGermany(QLocale::German, QLocale::Germany);
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

// Every word of `text`, split at blanks.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    for (const QString& word : QString::fromStdString(text).split(
             QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        words.push_back(word.toStdString());
    }
    return words;
}

// Every text the pack shows, as the core gives it.
std::vector<std::string> PackTexts(const GamePack& pack) {
    const RosterSheet& sheet = pack.sheet;
    std::vector<std::string> texts{sheet.name, sheet.list, sheet.system, sheet.total};
    for (const SheetCommander& commander : sheet.commanders) {
        texts.push_back(commander.label);
        texts.push_back(CommanderDetailsText(commander));
        for (const SheetExtra& extra : commander.extras) {
            texts.push_back(extra.name);
            texts.insert(texts.end(), extra.effects.begin(), extra.effects.end());
        }
    }
    for (const SheetSquadron& squadron : sheet.squadrons) {
        texts.push_back(squadron.label);
        for (const SheetShip& ship : squadron.ships) {
            texts.push_back(ShipLineText(ship));
        }
    }
    texts.insert(texts.end(), sheet.problems.begin(), sheet.problems.end());
    for (const RecordCard& record : pack.cards) {
        const ShipCard& card = record.card;
        texts.insert(texts.end(),
                     {card.name, card.fleet, card.type, CardPointsLine(card), card.notes});
        for (const auto& [label, value] : card.statistics) {
            texts.insert(texts.end(), {label, value});
        }
        for (const auto& row : card.weapons) {
            texts.insert(texts.end(), row.begin(), row.end());
        }
        for (const auto& row : card.specials) {
            texts.insert(texts.end(), row.begin(), row.end());
        }
    }
    return texts;
}

struct WordBox {
    std::string word;
    double left, top, right, bottom;
};

// Every word pdftotext finds, with its box in points, and the page's size.
std::vector<WordBox> WordBoxes(const std::string& path, QSizeF& page) {
    const QString html = QString::fromStdString(
        RunPdfTool("pdftotext", {"-bbox", QString::fromStdString(path), "-"}));
    const auto size =
        QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"))
            .match(html);
    page = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    std::vector<WordBox> boxes;
    QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        boxes.push_back({m.captured(5).toStdString(), m.captured(1).toDouble(),
                         m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return boxes;
}

class GamePackPrintTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir.CopyBundledData();
        for (const char* file :
             {"Pack.fls", "One Class.ofr", "Six Classes.ofr", "Twenty Classes.ofr", "Longest.fdf",
              "Longest.fls", "Unyielding Sentinel of Evermore.osf",
              "The Everwatch Reserve at the Siege of the Longest Night.ofr"}) {
            dir.CopyFixture(std::string("pack/") + file);
        }
        // Twenty classes alike but for their names.
        const std::string picket = ReadWholeFile(FixturePath("pack/Picket.osf"));
        for (int i = 1; i <= 20; ++i) {
            const std::string name = (i < 10 ? "Picket 0" : "Picket ") + std::to_string(i);
            std::string ship = picket;
            ship.replace(ship.find("[Name]=Picket"), 13, "[Name]=" + name);
            dir.Write(name + ".osf", ship);
        }
        StartWindow();
        auto* tabs = Find<QTabWidget>("pages");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        QApplication::processEvents();
        fleets = window->FleetsPageTab();
    }

    void Open(const std::string& roster, const QLocale& locale = kGermany) {
        fleets->setLocale(locale);
        ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File(roster))));
    }

    // Export PDF of the open roster; the file's path.
    std::string Export() {
        const std::string path = dir.Path() + "../pack.pdf";
        saveFile = QString::fromStdString(path);
        Command("exportRosterPdfAction");
        EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
        return path;
    }

    FleetsPage* fleets = nullptr;
};

TEST(GamePackPaper, FollowsTheCountry) {
    struct Case {
        QLocale locale;
        QPageSize::PageSizeId paper;
    } cases[] = {
        {kUnitedStates, QPageSize::Letter},
        {QLocale(QLocale::French, QLocale::Canada), QPageSize::Letter},
        {QLocale(QLocale::Spanish, QLocale::Mexico), QPageSize::Letter},
        {kGermany, QPageSize::A4},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QPageSize::A4},
        {QLocale::c(), QPageSize::A4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(PaperForLocale(c.locale).id(), c.paper);
        const QPageLayout layout = PrintPageLayout(c.locale);
        EXPECT_EQ(layout.pageSize().id(), c.paper);
        // Inside what ordinary printers leave unprinted, and not wasteful.
        const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
        for (double margin : {margins.left(), margins.top(), margins.right(), margins.bottom()}) {
            EXPECT_GE(margin, 6.35);
            EXPECT_LE(margin, 20);
        }
    }
}

// The sheet comes first with every entry of the roster; then a card per class.
TEST_F(GamePackPrintTest, ExportPdfWritesTheSheetThenEveryCard) {
    Open("Greyreach Patrol.ofr");
    const std::string path = Export();
    // For the README's picture of a page.
    if (const QString copy = qEnvironmentVariable("ORVALIS_PACK_PDF_TO"); !copy.isEmpty()) {
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(QString::fromStdString(path), copy));
    }
    const PdfInfo info = ReadPdfInfo(path);
    ASSERT_GE(info.pages, 2);
    EXPECT_TRUE(info.pageSize.ends_with("(A4)")) << info.pageSize;

    const std::string sheet = PdfText(path, 1);
    for (const char* shown : {"Greyreach Patrol",
                              "Halvren Home Fleet, Tidewake Concord",
                              "Tidewake Concord",
                              "1190 / 1200 points",
                              "Lord of the Tide",
                              "Leadership 9, Re-Rolls 2",
                              "Veteran Gunnery Crew",
                              "One Lance Battery hits on 4+, not 5+",
                              "Lost when the flagship is crippled",
                              "Tide Charts",
                              "Harbour Captain",
                              "Signal Kites",
                              "Once per battle, re-roll one failed order",
                              "Line of Battle, squadron 1",
                              "3 x Lamplighter, 120 points each",
                              "Line of Battle, squadron 2",
                              "2 x Stormcrown, 240 points each",
                              "Lantern Screen, squadron 1",
                              "Lantern Screen, squadron 2",
                              "4 x Emberwick, 25 points each"}) {
        EXPECT_NE(sheet.find(shown), std::string::npos) << shown << " in:\n" << sheet;
    }
    std::string cards;
    for (int page = 2; page <= info.pages; ++page) {
        cards += PdfText(path, page);
    }
    for (const char* shown :
         {"Lamplighter", "Points: 120 (Tidewake Concord)", "Stormcrown",
          "Points: 240 (Tidewake Concord)", "Emberwick", "Points: 25 (Tidewake Concord)",
          "Broadside Lance Battery", "Line cruiser of the Halvren home squadrons."}) {
        EXPECT_NE(cards.find(shown), std::string::npos) << shown << " in:\n" << cards;
    }
    EXPECT_EQ(sheet.find("Points: 120"), std::string::npos) << "no card on the sheet's page";
}

// A card takes a third of a page or more; these small ones take a third each,
// after a one-page sheet, on either paper.
TEST_F(GamePackPrintTest, SmallCardsGoThreeToAPage) {
    struct Case {
        const char* roster;
        int classes;
        int pages;
    } cases[] = {
        {"One Class.ofr", 1, 2},
        {"Six Classes.ofr", 6, 3},
        {"Twenty Classes.ofr", 20, 8},
    };
    for (const QLocale& locale : {kGermany, kUnitedStates}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.roster) + " " + locale.name().toStdString());
            Open(c.roster, locale);
            ASSERT_TRUE(fleets->Costs().problems.empty());
            const std::string path = Export();
            const PdfInfo info = ReadPdfInfo(path);
            EXPECT_EQ(info.pages, c.pages);
            EXPECT_TRUE(info.pageSize.ends_with(locale == kGermany ? "(A4)" : "(letter)"))
                << info.pageSize;
            std::string cards;
            for (int page = 2; page <= info.pages; ++page) {
                cards += PdfText(path, page);
            }
            for (int i = 1; i <= c.classes; ++i) {
                const std::string name = (i < 10 ? "Picket 0" : "Picket ") + std::to_string(i);
                EXPECT_NE(cards.find(name), std::string::npos) << name;
            }
            EXPECT_NE(cards.find("May drag a crippled ally 5cm each turn"), std::string::npos);
        }
    }
}

// The longest names every record holds, ten weapons, ten specials, 2,000
// characters of notes and a dozen rows of thirty hit boxes: every word is
// printed whole, and inside the margins.
TEST_F(GamePackPrintTest, TheLongestNamesAndFullTablesFit) {
    for (const QLocale& locale : {kGermany, kUnitedStates}) {
        SCOPED_TRACE(locale.name().toStdString());
        Open("The Everwatch Reserve at the Siege of the Longest Night.ofr", locale);
        const GamePack pack = fleets->CurrentPack();
        ASSERT_EQ(pack.cards.size(), 1u);
        const RecordCard& record = pack.cards[0];
        ASSERT_TRUE(record.card.priced) << CardPointsLine(record.card);
        ASSERT_EQ(record.card.weapons.size(), 10u);
        ASSERT_EQ(record.card.specials.size(), 10u);
        EXPECT_EQ(record.ships, 12);
        EXPECT_EQ(record.hits, 30);

        const std::string path = Export();
        const std::string text = PdfText(path);
        std::set<std::string> missing;
        for (const std::string& shown : PackTexts(pack)) {
            for (const std::string& word : Words(shown)) {
                if (text.find(word) == std::string::npos) {
                    missing.insert(word);
                }
            }
        }
        EXPECT_TRUE(missing.empty())
            << "missing: " << *missing.begin() << " and " << missing.size() - 1 << " more";

        QSizeF page;
        const std::vector<WordBox> boxes = WordBoxes(path, page);
        ASSERT_FALSE(boxes.empty());
        const double margin = 12 / 25.4 * 72 - 0.5;
        for (const WordBox& box : boxes) {
            EXPECT_TRUE(box.left >= margin && box.top >= margin &&
                        box.right <= page.width() - margin && box.bottom <= page.height() - margin)
                << box.word << " at " << box.left << "," << box.top << " to " << box.right << ","
                << box.bottom;
        }
    }
}

TEST_F(GamePackPrintTest, ACardTooLongForAPageIsDrawnSmallerNeverSplit) {
    Open("The Everwatch Reserve at the Siege of the Longest Night.ofr");
    GamePack pack = fleets->CurrentPack();
    RecordCard card = pack.cards[0];
    QPdfWriter writer(QString::fromStdString(dir.Path() + "../cards.pdf"));
    writer.setPageLayout(PrintPageLayout(kGermany));
    // A small card, a card for a whole fleet of the class, then small ones again.
    RecordCard small = card;
    small.card.weapons.resize(1);
    small.card.specials.clear();
    small.card.notes.clear();
    small.ships = 1;
    small.hits = 2;
    card.ships = 400;
    const std::vector<CardPlace> places =
        PlaceRecordCards(writer, {small, card, small, small, small});
    ASSERT_EQ(places.size(), 5u);
    const auto described = [](const CardPlace& place) {
        return std::to_string(place.page) + ":" + std::to_string(place.third) + "+" +
               std::to_string(place.thirds) + (place.scale < 1 ? " smaller" : "");
    };
    std::vector<std::string> texts;
    for (const CardPlace& place : places) {
        texts.push_back(described(place));
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"0:0+1", "1:0+3 smaller", "2:0+1", "2:1+1", "2:2+1"}));
}

TEST_F(GamePackPrintTest, PrintAndPreviewShowThePackExportPdfWrites) {
    Open("Greyreach Patrol.ofr");
    const int pages = ReadPdfInfo(Export()).pages;

    const std::string printed = dir.Path() + "../printed.pdf";
    onDialog = [&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        EXPECT_NE(print, nullptr) << dialog.objectName().toStdString();
        if (print == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        EXPECT_EQ(print->printer()->pageLayout().pageSize().id(), QPageSize::A4);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(QString::fromStdString(printed));
        return static_cast<int>(QDialog::Accepted);
    };
    Command("printRosterAction");
    EXPECT_EQ(Strings(dialogs), Strings({"printDialog"}));
    EXPECT_EQ(ReadPdfInfo(printed).pages, pages);
    EXPECT_NE(PdfText(printed).find("4 x Emberwick, 25 points each"), std::string::npos);

    int previewed = 0;
    onDialog = [&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        EXPECT_NE(preview, nullptr) << dialog.objectName().toStdString();
        if (preview != nullptr) {
            preview->updatePreview();
            previewed = preview->pageCount();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    Command("printRosterPreviewAction");
    EXPECT_EQ(Strings(dialogs), Strings({"printDialog", "printPreviewDialog"}));
    EXPECT_EQ(previewed, pages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

TEST_F(GamePackPrintTest, ThePackCommandsWaitForAnOpenRoster) {
    const char* const actions[] = {"printRosterAction", "printRosterPreviewAction",
                                   "exportRosterPdfAction"};
    for (const char* action : actions) {
        EXPECT_FALSE(Find<QAction>(action)->isEnabled()) << action;
    }
    Open("Greyreach Patrol.ofr");
    for (const char* action : actions) {
        EXPECT_TRUE(Find<QAction>(action)->isEnabled()) << action;
    }
}

// The Ships page's card is the pack's record card: one page, previewed first.
TEST_F(GamePackPrintTest, TheShipsPageCardIsPreviewedBeforePrinting) {
    auto* tabs = Find<QTabWidget>("pages");
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    openFile = QString::fromStdString(dir.File("Lamplighter.osf"));
    Command("loadShipAction");
    ASSERT_TRUE(page->IsShipOpen());
    int previewed = 0;
    onDialog = [&](QDialog& dialog) {
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
            preview->updatePreview();
            previewed = preview->pageCount();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    Command("printPreviewAction");
    EXPECT_EQ(Strings(dialogs), Strings({"printPreviewDialog"}));
    EXPECT_EQ(previewed, 1);
}

}  // namespace
