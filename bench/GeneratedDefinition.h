/*
 * Builds, in memory, the text of one points-system definition file from a number, so a benchmark
 * can write many files with the same layout that differ only in their name tag. Every line ends in
 * CRLF. The text runs: header comments, system-wide settings and tables, a [Fleets] section closed
 * by [EndFleets], then a [Weapons] section closed by [EndWeapons].
 */
#pragma once

#include <string>

// About 10 KB: the shape of a real points system, with comments, four fleets of
// six hulls and eight weapon types each handed to two or three fleets.
inline std::string GeneratedDefinition(int number) {
    const std::string tag = std::to_string(number);
    std::string text;
    text += "; Generated points system " + tag + " for the loading benchmark.\r\n";
    // Sixteen comment lines of padding, so the reader's skipping of comments is part of what gets
    // timed.
    for (int k = 0; k < 16; ++k) {
        text +=
            "; Comments explain the format to players, line by line; the reader skips "
            "them.\r\n";
    }
    text += "Name=Benchmark System " + tag + "\r\nAuthor=\"Bench, the generator\"\r\n";
    text += "Firepower=RoundNearest\r\nPoints=RoundDown\r\n";
    for (int k = 0; k < 8; ++k) {
        // For k = 3 this writes Shields=Level 3,18 and Armor=Grade 3,3+6/12/18/24.
        text += "Shields=Level " + std::to_string(k) + "," + std::to_string(k * 6) + "\r\n";
        text += "Armor=Grade " + std::to_string(k) + "," + std::to_string(k) + "+" +
                std::to_string(k * 2) + "/" + std::to_string(k * 4) + "/" + std::to_string(k * 6) +
                "/" + std::to_string(k * 8) + "\r\n";
    }
    for (int k = 0; k < 7; ++k) {
        text += "Turrets=" + std::to_string(k) + "," + std::to_string(k * k) + "\r\n";
    }
    // W0 and W3 are codes of weapon types written later in the [Weapons] section.
    text += "HeavyWeapon=W0,6,10\r\nHeavyWeapon=W3,12,5\r\n\r\n[Fleets]\r\n";
    for (int fleet = 0; fleet < 4; ++fleet) {
        text += "; Fleet " + std::to_string(fleet) +
                ": its speeds in cm per turn, its turns, then its hulls.\r\nFleet=Fleet " +
                std::to_string(fleet) + "\r\n";
        for (int k = 0; k < 6; ++k) {
            text += "Speed=" + std::to_string(10 + 5 * k) + "\r\n";
        }
        for (int k = 0; k < 4; ++k) {
            text += "Turn=" + std::to_string(45 * (k + 1)) + "\r\n";
        }
        for (int hull = 0; hull < 6; ++hull) {
            // hull % 4 gives hull classes 0,1,2,3,0,1, and points step by 25 from 20 to 145.
            text += "\r\nHull=" + std::to_string(hull % 4) + "\r\nName=Hull " +
                    std::to_string(fleet) + "-" + std::to_string(hull) +
                    "\r\nPoints=" + std::to_string(20 + 25 * hull) +
                    "\r\nHits=4,0,8,10\r\nSpeedIndex=2\r\nSpeedMod=4\r\nTurnIndex=1\r\n"
                    "TurnMod=3\r\nArc=Forward\r\nArc=Port\r\nArc=Starboard\r\nArc=Turret\r\n";
        }
    }
    text += "[EndFleets]\r\n\r\n[Weapons]\r\n";
    for (int weapon = 0; weapon < 8; ++weapon) {
        text += "; Weapon type " + std::to_string(weapon) +
                ": strengths, their base points, the range bands and the arcs.\r\nWeapon=W" +
                std::to_string(weapon) + "\r\n";
        // Odd types go to fleets 0, 1 and 3 and even types to fleets 1 and 2, so fleet 1 gets all
        // eight types and fleet 2 only the four even ones.
        text += weapon % 2 ? "Fleets=Fleet 0,Fleet 1,Fleet 3\r\n" : "Fleets=Fleet 1,Fleet 2\r\n";
        text += "Name=Weapon " + std::to_string(weapon) +
                "\r\nRatings=1,2,3,4,5,6,7,8\r\nFirepower=2,4,6,8,10,12,14,16\r\n";
        for (int range = 0; range < 4; ++range) {
            // For range = 2 this writes Range=45,1,8,Y,Y,Y,Y,*2.5.
            text += "Range=" + std::to_string(15 * (range + 1)) + ",1,8,Y,Y,Y,Y,*" +
                    std::to_string(range) + ".5\r\n";
        }
        text +=
            "Arc=Forward,Front,*0\r\nArc=Port,Left,*0\r\nArc=Starboard,Right,*0\r\n"
            "Arc=Aft,Rear,*0\r\nArc=Turret,All Round,*1\r\n";
    }
    text += "[EndWeapons]\r\n";
    return text;
}
