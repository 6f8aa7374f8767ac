#pragma once

class QWidget;

// What each control of a page does and what limits it, for a player who has not
// read the rules: its tool tip, set on the control of that object name.
void SetShipsPageToolTips(QWidget* page);
// The Fleets page's, its tree's context-menu commands saying what their buttons
// say. Add Squadron's tip follows the selected group, so the page sets it.
void SetFleetsPageToolTips(QWidget* page);
