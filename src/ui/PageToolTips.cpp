/*
 * Sets the tool tips of the Ships and Fleets pages from tables pairing an object name with a text.
 * Each entry is looked up among the page's descendants, first as a widget and then as an action.
 * An entry matching neither is passed over without a word, so a table may name things a page
 * lacks. After its own table, the Fleets page copies four buttons' tips onto the actions that do
 * the same thing, so the menu items and the buttons read alike.
 */
#include "ui/PageToolTips.h"

#include <QAction>
#include <QWidget>
#include <utility>

namespace {

// One table row: the object name of a widget or action, and its tip text in UTF-8.
struct ToolTip {
    const char* objectName;
    const char* text;
};

// N is deduced from the array, so each table is passed whole and the loop covers every entry.
template <std::size_t N>
void SetToolTips(QWidget* page, const ToolTip (&tips)[N]) {
    for (const ToolTip& tip : tips) {
        // findChild searches the whole tree below the page and returns a single match. If two
        // children share a name, only one of them gets the tip.
        if (auto* widget = page->findChild<QWidget*>(QLatin1String(tip.objectName))) {
            widget->setToolTip(QString::fromUtf8(tip.text));
        } else if (auto* action = page->findChild<QAction*>(QLatin1String(tip.objectName))) {
            action->setToolTip(QString::fromUtf8(tip.text));
        }
    }
}

// Keys are the object names the Ships page's controls carry. A control renamed without its entry
// here simply loses its tip, since an unknown name is skipped.
const ToolTip kShipsPageTips[] = {
    {"fleetCombo",
     "The fleet the ship serves in. Each fleet has its own ship types, speeds, turns and "
     "weapons; choosing another fleet starts from its first ship type."},
    {"classNameEdit",
     "The name of this ship class. Save Ship writes the design to a ship file of this name "
     "in the data folder."},
    {"fudgeCombo",
     "Fudge: points added to or taken off the price by hand, for what the rules do not "
     "price (a famous captain, a refit). It counts before the final rounding."},
    {"pointsEdit",
     "What the design costs under its points system, worked out again after every "
     "change. Cost Breakdown shows how."},
    {"costBreakdownButton",
     "Shows the price term by term, and what each other choice of speed, turn, shields, "
     "turrets, armor, fudge and hits would cost."},
    {"shipTypeCombo",
     "The hull: its base price, hits, speed and turn. Choosing one sets those back to the "
     "hull's own, with no shields, no turrets and the first armor."},
    {"hitsEdit",
     "How much damage the ship takes before it is lost. Type a number, or step it with the "
     "arrows; it stays within what the ship type allows."},
    {"hitsSpin",
     "One hit more or fewer: from 1 up to the ship type's maximum. Each hit above the "
     "hull's own costs the hull's price for a hit; each one below saves it."},
    {"speedCombo",
     "Speed in centimetres a turn. Each step along the list away from the hull's own speed "
     "adds or takes off the hull's price for a step of speed."},
    {"turnCombo",
     "How far the ship turns. Each step along the list away from the hull's own turn adds "
     "or takes off the hull's price for a step of turn."},
    {"shieldsCombo", "Shields, priced from the points system's shields table."},
    {"turretsCombo",
     "Turrets let weapons fire in more directions; each number has its price in the points "
     "system's turrets table."},
    {"armorCombo",
     "Armor: a price for every hit and a fixed price by hull class, from the points "
     "system's armor table."},
    {"notesEdit", "Free notes saved with the design and printed on its card."},
    {"weaponsList",
     "The ship's weapon systems: each is priced from its strength, range and fire arc. "
     "Heavy weapons: when the firepower of one weapon code that bears on any one side "
     "reaches the points system's threshold, its surcharge is added once."},
    {"addWeaponButton",
     "Adds a weapon system (at most 10), chosen from what this fleet and "
     "ship type may mount."},
    {"editWeaponButton", "Changes the selected weapon system (a double click does the same)."},
    {"deleteWeaponButton", "Takes the selected weapon system off the ship."},
    {"specialsList",
     "Special rules of this ship and the points each adds, priced as they are given."},
    {"newSpecialButton",
     "Adds a special (at most 10), from the catalogue of specials or a new one."},
    {"removeSpecialButton", "Takes the selected special off the ship."},
    {"stalePriceLabel", "The ship file holds another price than the points system gives now."},
    {"unpricedLabel", "Why the design has no price under its points system."},
    {"designProblemsLabel",
     "What the points system prices otherwise than the design says: a weapon it does "
     "not know or the hull may not mount, or more hits than the hull takes."},
    {"classNameLimitLabel", "Why the class name takes no more letters."},
};

// The Fleets page's tips. duplicateSquadronAction names an action, so the second lookup in
// SetToolTips is the one that finds it.
const ToolTip kFleetsPageTips[] = {
    {"fleetListCombo",
     "The fleet list the roster is built from: it says which commanders, extras and groups "
     "of squadrons the fleet may have. Only lists for a fleet of the roster's points system "
     "are offered."},
    {"pointsLimitSpin",
     "The most points the fleet may cost in this game, in steps of 50 (None: no limit). A "
     "total above it is listed under Problems."},
    {"totalLabel",
     "What the fleet costs: every commander and extra, plus each ship's price times its "
     "count, priced under the points system named in the menu bar."},
    {"rosterTree",
     "The commanders with their extras, and each group of the fleet list with its squadrons "
     "and their ship classes. A row with a warning sign breaks a rule of the list: point at "
     "it to read which. Drag a design from the Library onto a squadron to add it there."},
    {"addCommanderButton",
     "Add a commander of a rank the fleet list offers. Each rank may appear only as often "
     "as the list's maximum for it allows."},
    {"addExtraButton",
     "Give the selected commander an extra. A commander takes as many extras as its rank "
     "allows, each extra once, and only extras up to its rank's limit level."},
    {"addShipButton",
     "Add a ship class to the selected squadron. Offered are the ship files of the program "
     "directory whose fleet is the list's and whose ship type the squadron's group takes."},
    {"countSpin", "How many ships of the selected class the squadron holds (1 to 999)."},
    {"removeButton",
     "Take the selected commander, extra, squadron or ship out of the roster (Delete); a "
     "commander goes with its extras, a squadron with its ships. Edit > Undo brings it back."},
    {"problemsList",
     "Every rule of the fleet list the roster breaks. Select one to select the row it is "
     "about."},
    {"duplicateSquadronAction",
     "Add a copy of the selected squadron, with its ships, to its group."},
    {"leftLabel", "What the points limit leaves, or how far over it the fleet is."},
};

}  // namespace

// Only children that exist at the time of the call are found. A control created later gets no tip
// from here.
void SetShipsPageToolTips(QWidget* page) {
    SetToolTips(page, kShipsPageTips);
}

void SetFleetsPageToolTips(QWidget* page) {
    // The table goes first because the loop below copies tips the table has just set on the
    // buttons.
    SetToolTips(page, kFleetsPageTips);
    // Each pair holds an action's name and the name of the button whose tip it takes.
    const std::pair<const char*, const char*> sameAsButton[] = {
        {"addCommanderAction", "addCommanderButton"},
        {"addExtraAction", "addExtraButton"},
        {"addShipAction", "addShipButton"},
        {"removeAction", "removeButton"},
    };
    for (const auto& [action, button] : sameAsButton) {
        // Both lookups are used without a null check. The Fleets page must therefore hold all four
        // actions and all four buttons under these names before this runs.
        page->findChild<QAction*>(QLatin1String(action))
            ->setToolTip(page->findChild<QWidget*>(QLatin1String(button))->toolTip());
    }
}
