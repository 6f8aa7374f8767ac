#pragma once

#include <QList>

class FleetFileCommands;
class FleetsPage;
class HistoryActions;
class PrintCommands;
class QAction;
class QMenuBar;
class RecentFilesMenu;
class WindowCommands;

// The Fleets page's menu bar, "fleetMenu": File, Edit, Points System, Rules and
// Help, with the Ships page's shortcuts for the same commands on rosters (only
// the menu bar shown takes them). Object names start with "fleet" where the
// Ships page has the same item: fleetFileMenu, fleetUndoAction, fleetExitAction, ...
struct FleetsPageMenu {
    QMenuBar* bar = nullptr;
    QAction* pointsSystem = nullptr;
    HistoryActions* history = nullptr;
    RecentFilesMenu* recentRosters = nullptr;
    QList<QAction*> rosterActions;  // those that need an open roster
};

FleetsPageMenu BuildFleetsPageMenu(FleetsPage* page, FleetFileCommands* files,
                                   PrintCommands* printing, QAction* duplicateSquadron,
                                   WindowCommands* commands);
