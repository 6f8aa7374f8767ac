/*
 * Hands out the two starter files a rules author gets from New: a points system definition and a
 * fleet list. Each is kept here as a commented raw string with '\n' line ends and returned with CR
 * LF ends. The fleet list names the same fleet and ship type ("New Fleet", "New Cruiser") as the
 * definition file, so the two read together as a small working set.
 */
#include "app/RulesTemplates.h"

namespace {

// Puts a '\r' before every '\n', so "A\nB\n" becomes "A\r\nB\r\n". The text must hold bare '\n'
// only, since a '\r\n' already in it would come out as '\r\r\n'.
std::string WithCrLf(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            out += '\r';
        }
        out += *c;
    }
    return out;
}

// Every key the reader takes appears once, and each section has one example entry. The comment
// lines above a key explain its value's fields. The raw string starts right after R"( so the file
// has no leading blank line.
constexpr const char* kDefinitionFile = R"(; A points system for Orvalis
; ------------------------------------------------------------------
; Every line is KEY=value or a [Section] marker; keys start in the
; first column. A line starting with ';' or a blank is a comment.
; Values are separated by commas, without blanks after them; a value
; holding a comma is written in double quotes. Points may have
; decimals written with a dot: 2.5

; The name shown in the Point Systems dialog, and who wrote the file.
Name=New Points System
Author=Your name

; Shields=name,cost (at most 8 lines)
Shields=None,0
Shields=1,6
; Turrets=number of turrets,cost (at most 7 lines)
Turrets=0,0
Turrets=1,4
; Armor=name,per-hit cost+Defense/Escort/Cruiser/Battleship cost
Armor=None,0+0/0/0/0
Armor=Plated,1+2/4/6/8

; How the weapons subtotal is rounded to a multiple of 5, and how the
; total is rounded: RoundUp, RoundDown or RoundNearest.
Firepower=RoundUp
Points=RoundUp

; HeavyWeapon=weapon code,firepower one facing must reach,points added
HeavyWeapon=LNC,12,5

[Fleets]
; Fleet= starts a fleet; Speed= and Turn= are its lists (cm, degrees).
Fleet=New Fleet
Speed=10
Speed=20
Speed=30
Turn=45
Turn=90

; Hull= starts a hull: 0 Defense, 1 Escort, 2 Cruiser, 3 Battleship.
; Hits=base hits,(not used),most hits,points per hit above base
; SpeedIndex=/TurnIndex= where in the lists the hull starts (from 0);
; SpeedMod=/TurnMod= points per step after it. Arc= a fire arc it may mount.
Hull=2
Name=New Cruiser
Points=50
Hits=4,0,8,8
SpeedIndex=1
SpeedMod=4
TurnIndex=0
TurnMod=3
Arc=Forward
Arc=Turret
[EndFleets]

[Weapons]
; Weapon= starts a weapon type by its code; Fleets= the fleets above
; that may mount it; Ratings= its strengths; Firepower= their base points.
; Range=range or speed,lowest strength,highest strength,
;   Defense,Escort,Cruiser,Battleship (Y or N),cost
; Arc=arc name,facing (Left, Right, Front, Rear, All Round),cost
; A cost is a row of terms: *1.5 times the base points, +2 adds two.
Weapon=LNC
Fleets=New Fleet
Name=Lance Battery
Ratings=1,2,3,4
Firepower=2,4,6,8
Range=30,1,4,Y,Y,Y,Y,*0
Range=60,2,4,N,N,Y,Y,*1
Arc=Forward,Front,*0
Arc=Turret,All Round,*1
[EndWeapons]
)";

// Fleet= must name a fleet of a points system for the list to apply. Here it names the template
// system's fleet, and the group's Ship= names that fleet's one hull.
constexpr const char* kFleetList = R"(; A fleet list for Orvalis
; ------------------------------------------------------------------
; Keys start in the first column; a line starting with ';' or a blank
; is a comment. Name= outside the sections is the list's name, the
; whole line; Fleet= names a fleet of a points system.
Name=New Fleet List
Fleet=New Fleet

; A commander rank: Max= how many, Extras= how many extras it may take,
; LimitLevel= the highest extra level. MaxPerPoints= is optional.
[CommanderBegin]
Name=Captain
Leadership=8
Required=
Re-Rolls=1
Max=1
MaxPerPoints=1 per 1000
LimitLevel=1
Extras=1
Points=40
[CommanderEnd]

; An extra a commander may take: up to 10 Effect= lines.
[ExtraBegin]
Name=Signal Kites
Effect="Once per battle, re-roll one failed order"
LimitLevel=0
Points=10
[ExtraEnd]

; A group of squadrons: Min=/Max= squadrons, Ship= the ship types it
; takes (up to 20). The limits below it are optional.
[GroupBegin]
Name=Line of Battle
Min=1
Max=3
Requirements=Two to four ships of one type
MaxPerPoints=1 per 500
MinPerPoints=1 per 1000
MinShips=2
MaxShips=4
SameClass=No
SameType=Yes
Ship=New Cruiser
[GroupEnd]
)";

}  // namespace

// Returns a fresh string on each call; the constant itself is never changed.
std::string DefinitionFileTemplate() {
    return WithCrLf(kDefinitionFile);
}

std::string FleetListTemplate() {
    return WithCrLf(kFleetList);
}
