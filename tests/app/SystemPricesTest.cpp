#include "app/SystemPrices.h"

#include <gtest/gtest.h>

#include <sstream>

#include "rules/DefinitionFile.h"

namespace {

// Three systems: one that prices the ship, one without its fleet, and a second
// file with the first one's name and dearer hulls.
constexpr const char* kSystems[] = {
    R"(Name=Keel Rules
Points=NoRounding
Shields=Screen,10
[Fleets]
Fleet=Alpha
Speed=15
Turn=90
Hull=2
Name=Warden
Points=100
Hits=4,0,8,10
[EndFleets]
)",
    R"(Name=Bare Rules
[Fleets]
Fleet=Beta
Hull=2
Name=Warden
Points=60
[EndFleets]
)",
    R"(Name=KEEL RULES
Points=NoRounding
Shields=Screen,20
[Fleets]
Fleet=Alpha
Speed=15
Turn=90
Hull=2
Name=Warden
Points=150
Hits=4,0,8,10
[EndFleets]
)"};

PointsSystems LoadSystems() {
    PointsSystems systems;
    for (const char* text : kSystems) {
        std::istringstream in(text);
        ParseDefinitionStream(systems.emplace_back(), in, "rules.fdf");
    }
    return systems;
}

ShipClass Warden(const char* system) {
    ShipClass ship{};
    ship.system = system;
    ship.fleet = "Alpha";
    ship.type = "Warden";
    ship.speed = "15";
    ship.turn = "90";
    ship.hits = 5;
    ship.shields = "screen";
    return ship;
}

TEST(PricesUnderEverySystem, EachSystemInOrderWhateverTheFileNames) {
    const PointsSystems systems = LoadSystems();
    // The file's own system, another one, or none changes nothing: every system
    // prices the ship as if the file named it.
    for (const char* named : {"Keel Rules", "Bare Rules", "", "Nowhere"}) {
        SCOPED_TRACE(named);
        const std::vector<SystemPrice> prices = PricesUnderEverySystem(Warden(named), systems);
        ASSERT_EQ(prices.size(), 3u);
        EXPECT_EQ(prices[0].system, &systems[0]);
        EXPECT_EQ(prices[0].points, 100 + 10 + 10);  // hull, shields, one extra hit
        EXPECT_EQ(prices[1].points, std::nullopt);   // no fleet Alpha there
        // The same name twice: each file is priced by its own rules.
        EXPECT_EQ(prices[2].system, &systems[2]);
        EXPECT_EQ(prices[2].points, 150 + 20 + 10);
    }
    EXPECT_TRUE(PricesUnderEverySystem(Warden(""), PointsSystems{}).empty());
}

TEST(StalePrice, OnlyASavedNonZeroFigureThatDiffers) {
    struct Case {
        SavedPoints saved;
        int now;
        bool stale;
    };
    const Case cases[] = {
        {{true, 120, 3}, 125, true}, {{true, 120, 3}, 120, false},
        {{true, 0, 3}, 125, false},   // saved before it was ever priced
        {{false, 0, 0}, 125, false},  // no [Points]= line
        {{true, -5, 3}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.points);
        EXPECT_EQ(IsStalePrice(c.saved, c.now), c.stale);
    }
    EXPECT_EQ(StalePriceText(120, 125, "Tidewake Concord"),
              "Saved at 120 points; 125 under Tidewake Concord now");
    EXPECT_EQ(StalePriceText(1, 0, "Keel Rules"), "Saved at 1 point; 0 under Keel Rules now");
}

}  // namespace
