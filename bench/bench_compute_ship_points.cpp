/*
 * Times, with no files touched, the pricing of one large ship design and the breakdown with
 * what-if prices that the page shows for it. Scenario builds a points system in memory with one
 * fleet, one hull, ten weapon types and a full set of heavy-weapon rules. It then builds a ship
 * whose weapon systems and specials name the entries it made. BM_ExplainPrice fills every shield,
 * turret, armor, speed and turn row to its maximum before timing, so each list it prices is as
 * long as it can be. Each benchmark builds its own Scenario.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "app/WhatIfPrices.h"
#include "rules/PointsSystem.h"
#include "ship/PointsCost.h"
#include "ship/ShipClass.h"

namespace {

constexpr int kWeaponTypes = 10;

// Numbered("W", 3) gives "W3"; with an empty prefix it gives the bare number.
std::string Numbered(const char* prefix, int n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

// A fleet of ten weapon types, each with the tables a full definition file
// gives, ten heavy-weapon rules, and a ship that mounts ten weapon systems and
// ten specials: the largest design the page allows.
class Scenario {
  public:
    Scenario() {
        // The fleet and hull are made first because AddWeaponType, called below, dereferences
        // fleet.
        fleet = &system->fleets.emplace_back();
        hull = &fleet->hulls.emplace_back();
        system->pointsRounding = RoundNearest;
        system->firepowerRounding = RoundUp;
        system->shields[0].name = "Light";
        system->shields[0].cost = "2.5";
        system->turrets[0].count = "1";
        system->turrets[0].cost = "4";
        system->armor[0].name = "Plate";
        system->armor[0].cost = "1.5+5/10/15/20";
        fleet->name = "Vessari Reach";
        const char* speeds[] = {"10", "15", "20", "25", "30"};
        for (int i = 0; i < 5; ++i) {
            fleet->speeds[i] = speeds[i];
        }
        fleet->turns[0] = "45";
        fleet->turns[1] = "90";

        hull->hullClass = Cruiser;
        hull->points = 120;
        hull->speedIndex = 2;
        hull->speedMod = 5;
        hull->turnIndex = 0;
        hull->turnMod = 4;
        hull->baseHits = 6;
        hull->pointsPerExtraHit = 8;

        for (int w = 0; w < kWeaponTypes; ++w) {
            AddWeaponType(w);
        }
        // Thresholds cycle 4, 5, 6: rule r = 4 has code W4, threshold 5 and points 9.
        for (int r = 0; r < kMaxHeavyWeapons; ++r) {
            HeavyWeaponRule& rule = system->heavyWeapons.emplace_back();
            rule.weaponCode = Numbered("W", r);
            rule.threshold = std::to_string(4 + r % 3);
            rule.points = 5 + r;
        }

        ship.hullClass = Cruiser;
        ship.speed = "25";
        ship.turn = "90";
        ship.hits = 8;
        ship.turrets = 1;
        ship.shields = "light";
        ship.armor = "Plate";
        ship.fudge = 5;
        // Weapon i takes type i, alternates between Forward and Broadside, and uses band i % 8 and
        // strength 1 to 6. For i = 9 that is Broadside, Band 1 and strength 4, and special 9 costs
        // 12.
        for (int i = 0; i < kMaxWeaponSystems; ++i) {
            // The later weapon types sit deeper in the list, as they would.
            WeaponSystem weapon{};
            weapon.weaponType = Numbered("Weapon type ", i);
            weapon.fireArc = i % 2 == 0 ? "Forward" : "Broadside";
            weapon.range = Numbered("Band ", i % 8);
            weapon.strength = std::to_string(1 + i % 6);
            AppendWeaponSystem(ship, weapon);
            ShipSpecial special{};
            special.name = Numbered("Special ", i);
            special.points = 3 + i;
            AppendSpecial(ship, special);
        }
    }
    // Copying is deleted because system points at this object's own rules_, and a copy would keep
    // pointing at the original's.
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

  private:
    PointsSystem rules_;

  public:
    PointsSystem* system = &rules_;
    FleetRules* fleet = nullptr;
    HullType* hull = nullptr;
    ShipClass ship{};

  private:
    void AddWeaponType(int w) {
        WeaponType* weapon = &system->weaponTypes.emplace_back();
        weapon->code = Numbered("W", w);
        weapon->name = Numbered("Weapon type ", w);
        // Six ratings named 1 to 6, each with a firepower half a point above its name: 1.5 to 6.5.
        weapon->ratings.resize(6);
        for (int r = 0; r < 6; ++r) {
            weapon->ratings[r].name = std::to_string(1 + r);
            weapon->ratings[r].firepower = Numbered("", 1 + r) + ".5";
        }
        // Each of the eight bands has two rows that split the ratings into 1 to 3 and 4 to 6, and
        // each row is open to every hull class but Defense.
        for (int b = 0; b < 8; ++b) {
            for (int half = 0; half < 2; ++half) {
                RangeRow& row = weapon->ranges.emplace_back();
                row.rangeSpeed = Numbered("Band ", b);
                row.minRating = half == 0 ? "1" : "4";
                row.maxRating = half == 0 ? "3" : "6";
                row.cost = half == 0 ? "*1.25+1" : "*0.75+2";
                for (int c = 0; c < kHullClassCount; ++c) {
                    row.allowed[c] = c == Defense ? 0 : 1;
                }
            }
        }
        const char* arcs[][3] = {{"Forward", "Front", "+0.5"},
                                 {"Broadside", "Left/Right", "*0.5"},
                                 {"Aft", "Rear", "-1"},
                                 {"Turret", "All Round", "*1+1"}};
        for (const auto& arc : arcs) {
            ArcRow& row = weapon->arcs.emplace_back();
            row.name = arc[0];
            row.facing = arc[1];
            row.cost = arc[2];
        }
        // Each type is also handed to the fleet, so fleet must be set before this runs.
        AddFleetWeapon(*fleet, *weapon);
    }
};

void BM_ComputeShipPoints(benchmark::State& state) {
    Scenario scenario;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ComputeShipPoints(scenario.ship, *scenario.system, *scenario.fleet, *scenario.hull));
    }
    // The counter shows the ship's points field once the runs are done.
    state.counters["points"] = scenario.ship.points;
}
BENCHMARK(BM_ComputeShipPoints);

// What the page recomputes on every change when its breakdown is open: the
// breakdown and the what-if price of every entry of every list, with the lists
// as long as a definition file makes them.
void BM_ExplainPrice(benchmark::State& state) {
    Scenario scenario;
    PointsSystem& system = *scenario.system;
    // Every list is filled to its maximum length. Names become Shield 0 and Armor 0 onward, so the
    // ship's Shield 2 and Armor 3 below name real rows.
    for (int i = 0; i < kMaxShieldRows; ++i) {
        system.shields[i].name = Numbered("Shield ", i);
        system.shields[i].cost = std::to_string(i * 5);
    }
    for (int i = 0; i < kMaxTurretRows; ++i) {
        system.turrets[i].count = std::to_string(i);
        system.turrets[i].cost = std::to_string(i * 4);
    }
    for (int i = 0; i < kMaxArmorRows; ++i) {
        system.armor[i].name = Numbered("Armor ", i);
        system.armor[i].cost = "1.5+5/10/15/20";
    }
    for (int i = 0; i < kMaxSpeeds; ++i) {
        scenario.fleet->speeds[i] = std::to_string(10 + 5 * i);
    }
    for (int i = 0; i < kMaxTurns; ++i) {
        scenario.fleet->turns[i] = std::to_string(45 * (i + 1));
    }
    scenario.ship.shields = "Shield 2";
    scenario.ship.armor = "Armor 3";
    scenario.hull->maxHits = 12;
    std::size_t entries = 0;
    for (auto _ : state) {
        const PriceExplanation explanation =
            ExplainPrice(scenario.ship, system, *scenario.fleet, *scenario.hull);
        // The count is reset on each pass, so the counter reports one explanation's entry count
        // rather than a running sum.
        entries = 0;
        for (const WhatIfList& list : explanation.lists) {
            entries += list.entries.size();
        }
        benchmark::DoNotOptimize(explanation.breakdown.points);
    }
    // The term count comes from one more call made outside the timed loop.
    state.counters["terms"] =
        static_cast<double>(ExplainPrice(scenario.ship, system, *scenario.fleet, *scenario.hull)
                                .breakdown.terms.size());
    state.counters["what_if"] = static_cast<double>(entries);
}
BENCHMARK(BM_ExplainPrice);

}  // namespace
