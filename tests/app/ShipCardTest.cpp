/*
 * Tests the ship card: BuildShipCard turns a resolved design into a ShipCard, which FormatCardText
 * and FormatCardMarkdown render. ShipCardOfBundledShips starts the app on a copy of the bundled
 * data and loads files through ResolveLoadedShip, as Load Ship does, so the expected texts follow
 * the bundled files and systems. Designs built by Design() cover an unpriced ship, missing values
 * and Markdown escaping, and CardText is checked on raw bytes. A last group checks per-weapon
 * costs from CostOfWeapon and their wording from WeaponCostText.
 */
#include "app/ShipCard.h"

#include <gtest/gtest.h>

#include <string>

#include "app/AppState.h"
#include "app/ShipChoices.h"
#include "ship/CostBreakdown.h"
#include "ship/ShipFile.h"
#include "support/TestDirectory.h"

namespace {

class ShipCardOfBundledShips : public ::testing::Test {
  protected:
    // Each test gets its own copy of the bundled data, and StartUp must report Ready on it before
    // any card is built.
    void SetUp() override {
        dir.CopyBundledData();
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    }
    // Pairs with StartUp in SetUp for every test of the fixture.
    void TearDown() override { ShutDown(app); }

    // The card of a ship file as the page holds it after Load Ship.
    ShipCard Load(const std::string& name) {
        ShipClass fresh{};
        EXPECT_TRUE(ReadShipFile(dir.File(name), fresh)) << name;
        // The app's loaded systems and active system decide the price, as they would for the page.
        const LoadedShip loaded = ResolveLoadedShip(fresh, app.pointsSystems, app.activeSystem);
        // loaded.system is dereferenced without a check, so this helper needs at least one loaded
        // system.
        return BuildShipCard(loaded.design, loaded.system->name.view(), loaded.fleet,
                             loaded.priced);
    }

    TestDirectory dir;
    AppState app;
};

TEST_F(ShipCardOfBundledShips, PlainTextHoldsTheWholeDesign) {
    // The expected text follows the bundled Nightfall Sovereign file and the system that prices
    // it; editing either changes this string.
    EXPECT_EQ(FormatCardText(Load("Nightfall Sovereign.osf")),
              "Nightfall Sovereign\n"
              "Fleet: Sable Compact\n"
              "Type: Dusk Regent\n"
              "Points: 290 (Tidewake Concord)\n"
              "\n"
              "Hits: 8, Speed: 25 cm, Turn: 90, Shields: 2, Turrets: 2, Armor: Reinforced, "
              "Fudge: +5\n"
              "\n"
              "Weapons:\n"
              "- Broadside Graviton Ram: Range/Speed 20, Firepower/Str 3, Fire Arc Left/Right\n"
              "- Turret Lance Battery: Range/Speed 60, Firepower/Str 8, Fire Arc All Round\n"
              "- Forward Torpedo Salvo: Range/Speed 20, Firepower/Str 6, Fire Arc Front\n"
              "\n"
              "Specials:\n"
              "- Mist Veil: Enemy fire beyond 40cm needs a 6 to hit (12 points)\n"
              "- Signal Mast: Re-roll one command check per turn (8 points)\n"
              "\n"
              "Notes:\n"
              "Compact flagship; the ram is for finishing cripples.\n");
}

TEST_F(ShipCardOfBundledShips, MarkdownHasTablesAndKeepsTheNotesLineBreaks) {
    // In the notes, a single line break becomes a backslash line end and a blank line stays a
    // paragraph break. Two spaces end the Fleet and Type lines, and an empty specials list prints
    // "None.".
    EXPECT_EQ(FormatCardMarkdown(Load("Lamplighter.osf")),
              "## Lamplighter\n"
              "\n"
              "**Fleet:** Halvren Dominion  \n"
              "**Type:** Warden  \n"
              "**Points:** 120 (Tidewake Concord)\n"
              "\n"
              "| Hits | Speed | Turn | Shields | Turrets | Armor | Fudge |\n"
              "|:-:|:-:|:-:|:-:|:-:|:-:|:-:|\n"
              "| 5 | 20 cm | 135 | 1 | 1 | Plated | 0 |\n"
              "\n"
              "### Weapons\n"
              "\n"
              "| Armament | Range/Speed | Firepower/Str | Fire Arc |\n"
              "|---|:-:|:-:|:-:|\n"
              "| Broadside Lance Battery | 45 | 6 | Left/Right |\n"
              "| Forward Torpedo Salvo | 30 | 4 | Front |\n"
              "| Turret Flak Screen | 15 | B | All Round |\n"
              "\n"
              "### Specials\n"
              "\n"
              "None.\n"
              "\n"
              "### Notes\n"
              "\n"
              "Line cruiser of the Halvren home squadrons.\\\n"
              "Keep her at 45cm and let the broadside lances do the work; the torpedoes are for "
              "ships that close in.\n"
              "\n"
              "Refit notes: the flak screen was added after the Greyreach losses.\n");
}

// A design made by hand: what the card does with odd and missing values.
ShipClass Design() {
    ShipClass ship{};
    // Starts from the reset defaults so that only the fields below differ.
    ResetShipClass(ship);
    ship.name = "Vigil";
    ship.fleet = "Harbour League";
    ship.type = "Warden";
    ship.hits = 4;
    ship.speed = "15";
    ship.turn = "90";
    ship.shields = "1";
    // A negative turret count, which the card shows as a dash.
    ship.turrets = -1;
    ship.armor = "Plated";
    ship.fudge = -10;
    ship.points = 75;
    return ship;
}

TEST(ShipCard, AnUnpricedShipSaysSoAndMissingValuesShowADash) {
    ShipClass ship = Design();
    // An empty speed shows a dash and an empty name "(no class name)".
    ship.speed = "";
    ship.name = "";
    WeaponSystem weapon{};
    weapon.weaponType = "Spar Torpedo";
    // The arc "Forward" still prefixes the weapon name, but without a fleet the Fire Arc column
    // shows a dash.
    weapon.fireArc = "Forward";
    weapon.range = "10";
    weapon.strength = "2";
    AppendWeaponSystem(ship, weapon);
    // A null fleet and priced false: the points line names the system passed in and prices
    // nothing.
    const std::string text = FormatCardText(BuildShipCard(ship, "Harbour Rules", nullptr, false));
    EXPECT_EQ(text,
              "(no class name)\n"
              "Fleet: Harbour League\n"
              "Type: Warden\n"
              "Points: not priced under Harbour Rules\n"
              "\n"
              "Hits: 4, Speed: -, Turn: 90, Shields: 1, Turrets: -, Armor: Plated, Fudge: -10\n"
              "\n"
              "Weapons:\n"
              "- Forward Spar Torpedo: Range/Speed 10, Firepower/Str 2, Fire Arc -\n"
              "\n"
              "Specials: none\n");
}

TEST(ShipCard, RecordBytesBecomeOneLineOfUtf8) {
    struct Case {
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"Vigil", "Vigil"},
        {"Fl\xC3\xA8"
         "che",
         "Fl\xC3\xA8"
         "che"},  // UTF-8 stays
        {"Fl\xE8"
         "che",
         "Fl\xC3\xA8"
         "che"},                                     // Latin-1 is converted
        {"Tab\there\r\nand\x7F", "Tab here  and "},  // control characters: blanks
        {"\xE8\x85", "\xC3\xA8 "},                   // Latin-1's C1 range: a blank
        {"", ""},
    };
    for (const Case& c : cases) {
        // UTF-8 is kept and Latin-1 becomes UTF-8. Every control character, and every byte in
        // Latin-1's C1 range, turns into one blank, so CR LF gives two.
        EXPECT_EQ(CardText(c.bytes), c.shown) << c.bytes;
    }
}

// A pipe splits a table cell; other characters turn text into markup. Whatever
// a player types must come out as the text itself.
TEST(ShipCard, MarkdownEscapesEveryTextFromTheDesign) {
    ShipClass ship = Design();
    // Name, special and notes all carry Markdown metacharacters, and each must come out
    // backslash-escaped.
    ship.name = "Vigil | Mk *II*";
    ShipSpecial special{};
    special.name = "Hull_Plate";
    special.effect = "Ignores <b>one</b> hit | [link](x) #1 & ~2~";
    special.points = 5;
    AppendSpecial(ship, special);
    // Line starts that would make a list, a numbered list, a code block, a heading and a quote.
    // The expected output escapes each leading mark and drops the four-space indent.
    ship.notes =
        "- not a list\n1. nor a numbered one\n    nor code\n# nor a heading\n> nor a quote";
    const std::string markdown = FormatCardMarkdown(BuildShipCard(ship, "Rules", nullptr, true));

    EXPECT_NE(markdown.find("## Vigil \\| Mk \\*II\\*\n"), std::string::npos) << markdown;
    EXPECT_NE(markdown.find("| Hull\\_Plate | Ignores \\<b\\>one\\</b\\> hit \\| \\[link\\](x) "
                            "\\#1 \\& \\~2\\~ | 5 |\n"),
              std::string::npos)
        << markdown;
    EXPECT_NE(markdown.find("\\- not a list\\\n"
                            "1\\. nor a numbered one\\\n"
                            "nor code\\\n"
                            "\\# nor a heading\\\n"
                            "\\> nor a quote\n"),
              std::string::npos)
        << markdown;
}

}  // namespace

namespace {

// What a weapon costs on a ship: its own term of the breakdown, and what the
// ship's price does with it, roundings and heavy-weapon rules included.
TEST_F(ShipCardOfBundledShips, AWeaponsCostIsItsTermAndWhatTheShipsPriceDoes) {
    ShipClass fresh{};
    ASSERT_TRUE(ReadShipFile(dir.File("Lamplighter.osf"), fresh));
    const LoadedShip loaded = ResolveLoadedShip(fresh, app.pointsSystems, app.activeSystem);
    ASSERT_TRUE(loaded.priced);
    const ShipCard card = BuildLoadedShipCard(loaded, loaded.system->name.view());
    // Per-weapon points in weapon order, kept to the half point as 1.5 shows.
    ASSERT_EQ(card.weaponPoints, (std::vector<std::string>{"24", "4", "1.5"}));

    const ShipClass& ship = loaded.design;
    ShipClass without = ship;
    // Only the count is zeroed, so ship.weapons[0] is still at hand to add back.
    without.weaponCount = 0;
    // A weapon already on the ship, and the same one added to a ship without weapons.
    const WeaponCost onShip =
        CostOfWeapon(ship, 0, ship.weapons[0], *loaded.system, *loaded.fleet, *loaded.hull);
    EXPECT_EQ(onShip.own.ToString(), "24");
    const WeaponCost added =
        CostOfWeapon(without, -1, ship.weapons[0], *loaded.system, *loaded.fleet, *loaded.hull);
    EXPECT_EQ(added.own.ToString(), "24");
    ShipClass withFirst = without;
    ASSERT_TRUE(AppendWeaponSystem(withFirst, ship.weapons[0]));
    // change is the rise in ship points from adding the weapon, checked against two full
    // breakdowns.
    EXPECT_EQ(added.change,
              ExplainShipPoints(withFirst, *loaded.system, *loaded.fleet, *loaded.hull).points -
                  ExplainShipPoints(without, *loaded.system, *loaded.fleet, *loaded.hull).points);
    EXPECT_GT(added.change, 0);

    // 15000 units show as 1.5 and 240000 as 24, so 10000 units make one point.
    EXPECT_EQ(WeaponCostText({Currency::FromUnits(15000), 0}),
              "1.5 points for the weapon; the ship's price stays as it is");
    EXPECT_EQ(WeaponCostText({Currency::FromUnits(240000), 25}),
              "24 points for the weapon; the ship's price goes up by 25");
}

}  // namespace

// Found: a special of one point printed "(1 points)".
TEST(ShipCardText, OnePointIsSingular) {
    // Built field by field without a design. Exactly 1 and -1 must read "point"; 2.5 and 11 read
    // "points".
    ShipCard card;
    card.name = "Skiff";
    card.weapons = {{"Lance", "20", "1", "Front"}, {"Ram", "10", "2", "Front"}};
    card.weaponPoints = {"1", "2.5"};
    card.specials = {{"Lamp", "", "1"}, {"Drag", "", "-1"}, {"Mast", "", "11"}};
    const std::string text = FormatCardText(card);
    for (const char* shown : {"Front (1 point)", "Front (2.5 points)", "Lamp (1 point)",
                              "Drag (-1 point)", "Mast (11 points)"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
    }
}
