/*
 * Tests that the game pack (a roster sheet followed by one record card per ship class) reaches
 * paper correctly through Export PDF, Print and Print Preview. Each test reads the result back as
 * text, word boxes and squares through the support PDF helpers. The fixture copies the bundled
 * data and pack fixtures, writes twenty Picket classes from one template, starts the window and
 * switches to the Fleets tab. Open must run before Export: Open sets the page's locale, which
 * picks the paper, then opens a roster; Export sets saveFile and only then runs the command.
 * ReadCards turns a PDF's word boxes and squares into PrintedCard records, and the layout tests
 * compare those records with the expected ship and hit counts.
 */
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
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>

#include "support/PdfFiles.h"
#include "support/WindowFixture.h"
#include "ui/FleetsPage.h"
#include "ui/GamePackPrinter.h"
#include "ui/Paper.h"

// The game pack on paper: the roster sheet and the record cards, through Export
// PDF, Print and Print Preview, read back with the poppler tools.

namespace {

// Open's default locale; the tests expect A4 from it and letter from kUnitedStates.
const QLocale kGermany(QLocale::German, QLocale::Germany);
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

// Every word of `text`, split at blanks.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    // The check in TheLongestNamesAndFullTablesFit looks up words, not whole lines, so a line
    // wrapped across printed lines still passes. SkipEmptyParts drops the empty pieces that
    // leading or trailing blanks would give.
    for (const QString& word : QString::fromStdString(text).split(
             QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        words.push_back(word.toStdString());
    }
    return words;
}

// Every text the pack shows, as the core gives it.
std::vector<std::string> PackTexts(const GamePack& pack) {
    // Builds lines with CommanderDetailsText, ShipLineText and CardPointsLine rather than from the
    // raw fields. Only their words are compared later, so order and duplicates here do not matter.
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
        // A card's header texts come first, then its statistics as separate label and value texts,
        // then every cell of every weapon and special row.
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

// A record card as the exported PDF shows it, sizes in points.
struct PrintedCard {
    std::string name;
    double nameHeight = 0;      // the class name's box
    double smallestWord = 1e9;  // the smallest box of a word on the card
    double right = 0;           // the right edge of its rightmost word
    std::vector<int> rows;      // the numbers of its rows of hit boxes, in order
    std::vector<int> boxes;     // the boxes of each row
    double smallestBox = 1e9;   // the shorter side of its smallest hit box
};

// Reading order: page first, then top, then left. Two words on one line whose tops differ by a
// fraction compare by top alone.
bool Before(const WordBox& a, const WordBox& b) {
    return std::tie(a.page, a.top, a.left) < std::tie(b.page, b.top, b.left);
}

// The cards of the PDF at `path` from page `from` on, found by their class names
// (one word each) in the order given. A row of hit boxes starts at a number
// just left of a square; its boxes are the squares after it, up to the next.
std::vector<PrintedCard> ReadCards(const std::string& path, int from,
                                   const std::vector<std::string>& names) {
    QSizeF size;
    std::vector<WordBox> words = PdfWordBoxes(path, size);
    // Dropping the sheet's pages keeps its lines, such as "3 x Lamplighter, 120 points each", from
    // being taken as a card's class name.
    std::erase_if(words, [from](const WordBox& word) { return word.page < from; });
    // ReadCards' passes depend on reading order: the head search, cardOf, and the order of labels.
    std::sort(words.begin(), words.end(), Before);
    std::vector<PrintedCard> cards;
    std::vector<WordBox> heads;
    for (const WordBox& word : words) {
        // Only the next expected name is looked for, so each head is the first match that comes
        // after the previous head. With names {Lamplighter, Stormcrown}, a Stormcrown that comes
        // before Lamplighter's head is skipped.
        if (heads.size() < names.size() && word.word == names[heads.size()]) {
            heads.push_back(word);
            PrintedCard card;
            card.name = word.word;
            card.nameHeight = word.Height();
            cards.push_back(card);
        }
    }
    // A missing name leaves cards shorter than names; the caller's ASSERT_EQ on the size then
    // stops the case.
    EXPECT_EQ(heads.size(), names.size()) << "class names found in " << path;
    // Gives the index of the last head that is not after the word, or -1 before the first head.
    // With heads at tops 100 and 400 on one page, a word at top 250 gives 0, and the second head
    // itself gives 1 because Before is false for equal boxes.
    const auto cardOf = [&](const WordBox& word) {
        int card = -1;
        while (card + 1 < static_cast<int>(heads.size()) && !Before(word, heads[card + 1])) {
            ++card;
        }
        return card;
    };
    struct Label {
        WordBox word;
        int card;
    };
    std::vector<Label> labels;
    std::map<int, std::vector<QRectF>> squares;
    for (const WordBox& word : words) {
        const int card = cardOf(word);
        if (card < 0) {
            continue;
        }
        cards[card].smallestWord = std::min(cards[card].smallestWord, word.Height());
        cards[card].right = std::max(cards[card].right, word.right);
        // Squares are read once per page and kept in the map for both passes.
        if (!squares.contains(word.page)) {
            squares[word.page] = PdfSquares(path, word.page);
        }
        const bool number =
            !word.word.empty() && word.word.find_first_not_of("0123456789") == std::string::npos;
        for (const QRectF& square : squares[word.page]) {
            // A number labels a row when a square sits on its line, meaning its centre is within
            // half the square's height of the word's middle, and starts 0 to 8.5 points to the
            // right of it. For a word "3" ending at 100 with its middle at 200, a 12-point square
            // at left 104 with its centre at 201 qualifies. The break keeps a label from being
            // counted once per following square.
            if (number && std::abs(square.center().y() - word.Middle()) < square.height() / 2 &&
                square.left() >= word.right && square.left() - word.right <= 8.5) {
                labels.push_back({word, card});
                cards[card].rows.push_back(std::stoi(word.word));
                cards[card].boxes.push_back(0);
                break;
            }
        }
    }
    // Labels were collected in reading order, so the labels of one card are consecutive and in the
    // card's own order.
    for (const auto& [page, onPage] : squares) {
        for (const QRectF& square : onPage) {
            // The label it follows: the last before it, on its line or above.
            int owner = -1;
            for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
                const WordBox& label = labels[i].word;
                const double below = square.center().y() - label.Middle();
                // A label qualifies when it is on the square's page and either lies above the
                // square's line or on the same line to its left. The last one to qualify wins.
                // That way, squares wrapped onto the next line still belong to the number above
                // them.
                if (label.page == page &&
                    (below > square.height() / 2 ||
                     (std::abs(below) <= square.height() / 2 && label.right <= square.left()))) {
                    owner = i;
                }
            }
            // Squares with no number before them on their page, such as those above a card's first
            // row, count for no card.
            if (owner < 0) {
                continue;
            }
            PrintedCard& card = cards[labels[owner].card];
            // The row is the owner's position among its own card's labels. With labels [card 0,
            // card 0, card 1], owner 2 gives row 0 of card 1.
            int row = 0;
            for (int i = 0; i < owner; ++i) {
                row += labels[i].card == labels[owner].card ? 1 : 0;
            }
            ++card.boxes[row];
            card.smallestBox = std::min({card.smallestBox, square.width(), square.height()});
        }
    }
    return cards;
}

// OneTo(3) is {1, 2, 3}; a count of 0 gives an empty vector.
std::vector<int> OneTo(int count) {
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

class GamePackPrintTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The fixtures are copied after the bundled data, so a fixture with the same name as a
        // bundled file replaces it.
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
            // Zero-padding below 10 gives "Picket 01" to "Picket 20"; SmallCardsGoThreeToAPage
            // builds the same names to find them.
            const std::string name = (i < 10 ? "Picket 0" : "Picket ") + std::to_string(i);
            std::string ship = picket;
            // 13 is the length of "[Name]=Picket". The template must contain that text, because
            // std::string::replace throws when find returns npos.
            ship.replace(ship.find("[Name]=Picket"), 13, "[Name]=" + name);
            dir.Write(name + ".osf", ship);
        }
        // The window starts only after every file is written; tab 1 is clicked the way a player
        // would, and fleets is read after the click.
        StartWindow();
        auto* tabs = Find<QTabWidget>("pages");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        QApplication::processEvents();
        fleets = window->FleetsPageTab();
    }

    void Open(const std::string& roster, const QLocale& locale = kGermany) {
        // The locale is set before the roster opens; the paper follows it, as FollowsTheCountry
        // and SmallCardsGoThreeToAPage check. A failed ASSERT_TRUE ends only Open, and the calling
        // test carries on.
        fleets->setLocale(locale);
        ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File(roster))));
    }

    // Export PDF of the open roster; the file's path.
    std::string Export() {
        // The PDF is written beside the data folder, not inside it. saveFile is set before the
        // command runs, so it is in place when the command asks where to save.
        const std::string path = dir.Path() + "../pack.pdf";
        saveFile = QString::fromStdString(path);
        Command("exportRosterPdfAction");
        // Any message shown during the export fails the test but still returns the path.
        EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
        return path;
    }

    FleetsPage* fleets = nullptr;
};

TEST(GamePackPaper, FollowsTheCountry) {
    // Letter for the three North American locales; A4 for the others, including the C locale.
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
        // Each of the four margins, in millimetres, must lie between 6.35 and 20.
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
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(QString::fromStdString(path), copy));
    }
    const PdfInfo info = ReadPdfInfo(path);
    // At least one card page must exist for the loop from page 2 to read.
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
    // "Points: 120" appears only on a card, so finding it on page 1 would mean a card shared the
    // sheet's page.
    EXPECT_EQ(sheet.find("Points: 120"), std::string::npos) << "no card on the sheet's page";
}

// Every card at one readable size, whatever else is on its page: class names
// alike and at least 12 pt, no word under 8 pt, hit boxes at least 4 mm, the
// card as wide as the page's print area. And a numbered row of boxes for each
// ship of the class: rows 1 to N of the pack, row 1 of the Ships page's card,
// a track too long for one line carried on below its number.
TEST_F(GamePackPrintTest, EveryCardPrintsAtOneReadableSizeWithARowPerShip) {
    struct Expected {
        std::string name;
        int ships;
        int hits;
    };
    struct Case {
        const char* what;
        std::function<std::string()> exported;
        int from;  // the first page of cards
        std::vector<Expected> cards;
    };
    // One ship per class, each in its own squadron, so each card expects rows {1}.
    dir.Write("Two Ships.ofr",
              "Version=1.0\nList=Halvren Home Fleet, Tidewake Concord\nSystem=Tidewake Concord\n"
              "Limit=1200\n[Squadron]=Line of Battle\n[Ship]=1,Lamplighter\n"
              "[Squadron]=Line of Battle\n[Ship]=1,Stormcrown\n");
    // Returns a lambda so that Open and Export run only when the case's turn comes, one export per
    // case.
    const auto roster = [this](const char* file) {
        return [this, file] {
            Open(file);
            return Export();
        };
    };
    const Case cases[] = {
        {"the bundled roster",
         roster("Greyreach Patrol.ofr"),
         2,
         {{"Lamplighter", 3, 5}, {"Stormcrown", 2, 9}, {"Emberwick", 8, 2}}},
        {"a roster of two ships",
         roster("Two Ships.ofr"),
         2,
         {{"Lamplighter", 1, 5}, {"Stormcrown", 1, 9}}},
        {"the Ships page's card",
         [this] {
             // The Ships page is tab 0; its export must be a single page, so that case reads its
             // cards from page 1.
             Find<QTabWidget>("pages")->setCurrentIndex(0);
             QApplication::processEvents();
             openFile = QString::fromStdString(dir.File("Emberwick.osf"));
             Command("loadShipAction");
             EXPECT_TRUE(page->IsShipOpen());
             const std::string path = dir.Path() + "../card.pdf";
             saveFile = QString::fromStdString(path);
             Command("exportPdfAction");
             EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
             EXPECT_EQ(ReadPdfInfo(path).pages, 1);
             return path;
         },
         1,
         {{"Emberwick", 1, 2}}},
        {"a long track",
         [this] {
             Open("Greyreach Patrol.ofr");
             // Only the copy is changed, to kMaxHitBoxes hits and 2 ships. It is painted alone
             // onto A4 through PaintRecordCards, without the sheet, so its card starts on page 1.
             RecordCard card = fleets->CurrentPack().cards.at(0);
             card.hits = kMaxHitBoxes;
             card.ships = 2;
             const std::string path = dir.Path() + "../long.pdf";
             QPdfWriter writer(QString::fromStdString(path));
             writer.setPageLayout(PrintPageLayout(kGermany));
             EXPECT_TRUE(PaintRecordCards(writer, {card}));
             return path;
         },
         1,
         {{"Lamplighter", 2, kMaxHitBoxes}}},
    };
    // Points per millimetre: 72 points to the inch over 25.4 mm.
    const double mm = 72 / 25.4;
    // The first card's name height becomes the reference for every later card in every case. Names
    // must therefore match within 0.05 points across different exports.
    std::optional<double> nameHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.exported();
        std::vector<std::string> names;
        for (const Expected& card : c.cards) {
            names.push_back(card.name);
        }
        const std::vector<PrintedCard> printed = ReadCards(path, c.from, names);
        ASSERT_EQ(printed.size(), c.cards.size());
        QSizeF page;
        // Called again only to fill page with the page size.
        PdfWordBoxes(path, page);
        for (std::size_t i = 0; i < printed.size(); ++i) {
            const PrintedCard& card = printed[i];
            SCOPED_TRACE(card.name);
            if (!nameHeight) {
                nameHeight = card.nameHeight;
                EXPECT_GE(card.nameHeight, 12);
            }
            EXPECT_NEAR(card.nameHeight, *nameHeight, 0.05);
            // The smallest word must be at least 8/12 of the name's height. A 12-point name gives
            // 8 points, and a 13.5-point name gives 9, less 0.05 slack.
            EXPECT_GE(card.smallestWord, card.nameHeight * 8 / 12 - 0.05);
            // The points line ends at the card's right, inside its padding.
            EXPECT_GE(card.right, page.width() - (12 + 2.5 + 1) * mm);
            EXPECT_EQ(card.rows, OneTo(c.cards[i].ships));
            // Every row holds the class's full hits: for Stormcrown, 2 rows of 9 boxes each.
            EXPECT_EQ(card.boxes, std::vector<int>(c.cards[i].ships, c.cards[i].hits));
            EXPECT_GE(card.smallestBox, 3.8 * mm);
        }
    }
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
            // The page counts assume a roster without problems, since problems are part of the
            // sheet's texts.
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
        // Every word of every text from PackTexts must occur somewhere in the whole PDF's text; a
        // clipped or broken word is missing.
        for (const std::string& shown : PackTexts(pack)) {
            for (const std::string& word : Words(shown)) {
                if (text.find(word) == std::string::npos) {
                    missing.insert(word);
                }
            }
        }
        // gtest builds the message only on failure, when missing has a first word to print.
        EXPECT_TRUE(missing.empty())
            << "missing: " << *missing.begin() << " and " << missing.size() - 1 << " more";

        QSizeF page;
        const std::vector<WordBox> boxes = PdfWordBoxes(path, page);
        ASSERT_FALSE(boxes.empty());
        // 12 mm in points, about 34.02, less 0.5 of slack, gives about 33.52.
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
    // 400 ships give the card more rows than one page holds.
    card.ships = 400;
    const std::vector<CardPlace> places =
        PlaceRecordCards(writer, {small, card, small, small, small});
    ASSERT_EQ(places.size(), 5u);
    // A place reads as "page:third+thirds", plus "smaller" when the scale is under 1.
    const auto described = [](const CardPlace& place) {
        return std::to_string(place.page) + ":" + std::to_string(place.third) + "+" +
               std::to_string(place.thirds) + (place.scale < 1 ? " smaller" : "");
    };
    std::vector<std::string> texts;
    for (const CardPlace& place : places) {
        texts.push_back(described(place));
    }
    // The large card takes a whole page of its own, drawn smaller. The small card before it keeps
    // its page to itself, and the three after it fill the next page one third each.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"0:0+1", "1:0+3 smaller", "2:0+1", "2:1+1", "2:2+1"}));
}

TEST_F(GamePackPrintTest, PrintAndPreviewShowThePackExportPdfWrites) {
    Open("Greyreach Patrol.ofr");
    const int pages = ReadPdfInfo(Export()).pages;

    const std::string printed = dir.Path() + "../printed.pdf";
    // A print dialog is answered by sending its output to a PDF file. Any other dialog is
    // rejected, so nothing is printed.
    onDialog = [&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        EXPECT_NE(print, nullptr) << dialog.objectName().toStdString();
        if (print == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        // The printer starts on A4 because Open used the default kGermany.
        EXPECT_EQ(print->printer()->pageLayout().pageSize().id(), QPageSize::A4);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(QString::fromStdString(printed));
        return static_cast<int>(QDialog::Accepted);
    };
    Command("printRosterAction");
    // dialogs records the name of every dialog opened so far, so the print dialog comes first in
    // the list.
    EXPECT_EQ(Strings(dialogs), Strings({"printDialog"}));
    EXPECT_EQ(ReadPdfInfo(printed).pages, pages);
    EXPECT_NE(PdfText(printed).find("4 x Emberwick, 25 points each"), std::string::npos);

    int previewed = 0;
    onDialog = [&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        EXPECT_NE(preview, nullptr) << dialog.objectName().toStdString();
        if (preview != nullptr) {
            // updatePreview lays the pages out before pageCount is read; rejecting the dialog then
            // closes it.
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
        // All three commands stay disabled until a roster is open, and become enabled once one is.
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
    // The Ships page is tab 0. Its preview command opens the preview alone, with no print dialog
    // before it.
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
