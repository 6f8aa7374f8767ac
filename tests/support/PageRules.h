#pragma once

#include <string_view>

// Rules for the page's tests. Two fleets whose tables all hold a "0" entry; every
// price is a multiple of five, so each change shows whole in the points. Tenfold
// has ten speeds and six turns (the lines after those are more than a fleet
// keeps); its Drifter starts at a speed position the fleet doesn't have; its
// Runner may mount the one weapon type, a Lance firing forward.
inline constexpr std::string_view kTestRules = R"(Name=Test Rules
Author=Page tests
Firepower=None
Points=RoundNearest
Shields=0,0
Shields=1,5
Turrets=0,0
Turrets=1,5
Armor=Light,0+0/0/0/0
Armor=Heavy,1+3/3/3/3
[Fleets]
Fleet=Tenfold
Speed=5
Speed=10
Speed=15
Speed=20
Speed=25
Speed=30
Speed=35
Speed=40
Speed=45
Speed=50
Speed=55
Turn=15
Turn=30
Turn=45
Turn=60
Turn=75
Turn=90
Turn=105
Hull=1
Name=Runner
Points=20
Hits=2,0,3,5
SpeedIndex=9
SpeedMod=0
TurnIndex=5
TurnMod=0
Arc=Forward
Hull=2
Name=Drifter
Points=30
Hits=3,0,6,5
SpeedIndex=12
SpeedMod=0
TurnIndex=1
TurnMod=0
Fleet=Other
Speed=10
Speed=20
Turn=45
Turn=90
Hull=2
Name=Keel
Points=35
Hits=4,0,6,5
SpeedIndex=1
SpeedMod=0
TurnIndex=0
TurnMod=0
[EndFleets]
[Weapons]
Weapon=LNC
Fleets=Tenfold,Other
Name=Lance
Ratings=1,2
Firepower=5,10
Range=30,1,2,Y,Y,Y,Y,*0
Arc=Forward,Front,*0
[EndWeapons]
)";

// The same fleet names under other prices, for changing the points system.
inline constexpr std::string_view kSecondRules = R"(Name=Second Rules
Author=Page tests
Firepower=None
Points=RoundNearest
Shields=0,0
Shields=1,10
Turrets=0,0
Armor=Light,0+0/0/0/0
[Fleets]
Fleet=Tenfold
Speed=5
Speed=50
Turn=15
Turn=90
Hull=1
Name=Runner
Points=40
Hits=2,0,3,5
SpeedIndex=0
SpeedMod=0
TurnIndex=0
TurnMod=0
[EndFleets]
)";
