#pragma once

#include <QList>

class HistoryActions;
class PrintCommands;
class QAction;
class QMenuBar;
class RecentFilesMenu;
class ShipEditDialogs;
class ShipFileCommands;
class ShipsPage;
class WindowCommands;

// The Ships page's menu bar, "shipMenu": File, Edit, Points System, Rules, Cost
// and Help. Its object names carry no page prefix: fileMenu, newShipAction,
// undoAction, pointsSystemAction, rulesMenu, costBreakdownAction, helpAction, ...
struct ShipsPageMenu {
    QMenuBar* bar = nullptr;
    QAction* pointsSystem = nullptr;
    // Its F5 works on every page: the window takes the item too.
    QAction* reloadRules = nullptr;
    HistoryActions* history = nullptr;
    RecentFilesMenu* recentShips = nullptr;
    QList<QAction*> designActions;  // useful only while a design is open
};

ShipsPageMenu BuildShipsPageMenu(ShipsPage* page, ShipFileCommands* files, PrintCommands* printing,
                                 ShipEditDialogs* dialogs, WindowCommands* commands);
