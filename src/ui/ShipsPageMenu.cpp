/*
 * Builds the Ships page's menu bar and hands its parts back in a ShipsPageMenu. BuildShipsPageMenu
 * adds, in bar order, File, Edit, a Points System item, Rules, Cost and Help. Each command is
 * wired to one of the helpers passed in: ShipFileCommands for New, Load, Save and Close,
 * PrintCommands for printing, PDF export and copying, ShipEditDialogs for the cost dialogs,
 * WindowCommands for the items every page shares, and the page itself for Undo and Redo. The
 * struct keeps the bar, the Recent Ships and history objects, the Points System and Reload Rules
 * actions, and designActions for the page to reach later.
 */
#include "ui/ShipsPageMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/RecentShips.h"
#include "ui/HistoryActions.h"
#include "ui/MenuTexts.h"
#include "ui/PageMenuBar.h"
#include "ui/PrintCommands.h"
#include "ui/RecentFilesMenu.h"
#include "ui/ShipEditDialogs.h"
#include "ui/ShipFileCommands.h"
#include "ui/ShipsPage.h"

namespace {

void AddFileMenu(ShipsPageMenu& menu, ShipsPage* page, ShipFileCommands* files,
                 PrintCommands* printing, WindowCommands* commands) {
    QMenu* file = AddNamedMenu(menu.bar, kMenuFile, QStringLiteral("fileMenu"));
    AddCommandItem(file, kMenuNewShip, "newShipAction", files, &ShipFileCommands::New,
                   QKeySequence(Qt::CTRL | Qt::Key_N));
    AddCommandItem(file, kMenuLoadShip, "loadShipAction", files, &ShipFileCommands::Load,
                   QKeySequence(Qt::CTRL | Qt::Key_O));
    AddCommandItem(file, kMenuSaveShip, "saveShipAction", files, &ShipFileCommands::Save,
                   QKeySequence(Qt::CTRL | Qt::Key_S));
    // Save As goes into designActions while Save does not; the list ends up holding Save As,
    // Print, Print Preview, Export PDF and Copy as Text.
    menu.designActions << AddCommandItem(file, kMenuSaveShipAs, "saveShipAsAction", files,
                                         &ShipFileCommands::SaveAs,
                                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    AddCommandItem(file, kMenuCloseShip, "closeShipAction", files, &ShipFileCommands::Close,
                   QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator()->setObjectName(QStringLiteral("cardSeparator"));
    menu.designActions << AddCommandItem(file, kMenuPrint, "printAction", printing,
                                         &PrintCommands::Print, QKeySequence(Qt::CTRL | Qt::Key_P))
                       << AddCommandItem(file, kMenuPrintPreview, "printPreviewAction", printing,
                                         &PrintCommands::Preview)
                       << AddCommandItem(file, kMenuExportPdf, "exportPdfAction", printing,
                                         &PrintCommands::ExportPdf);
    file->addSeparator()->setObjectName(QStringLiteral("recentSeparator"));
    // Choosing an entry opens its path through ShipFileCommands::Open. The list is read and
    // written by ReadRecentShips and WriteRecentShips. The message, with the path put in at %1, is
    // what the player is told when an entry's file has gone.
    menu.recentShips = new RecentFilesMenu(
        file, kMenuRecentShips,
        {"recentShipsMenu", "recentShipAction", "noRecentShipsAction", "clearRecentShipsAction"},
        {ReadRecentShips, WriteRecentShips,
         QStringLiteral("The ship file %1 no longer exists; it was removed from the Recent Ships "
                        "list.")},
        [files](const QString& path) { files->Open(path); }, page);
    // Every page's File menu ends the same way: the recent files, then Exit.
    file->addSeparator()->setObjectName(QStringLiteral("fileSeparator"));
    AddExitItem(file, QString(), commands);
}

void AddEditMenu(ShipsPageMenu& menu, ShipsPage* page, PrintCommands* printing) {
    QMenu* edit = AddNamedMenu(menu.bar, kMenuEdit, QStringLiteral("editMenu"));
    // The items name the step: "Undo Change Fleet".
    menu.history = new HistoryActions(
        edit, "undoAction", "redoAction", [page] { page->Undo(); }, [page] { page->Redo(); });
    edit->addSeparator()->setObjectName(QStringLiteral("editSeparator"));
    menu.designActions << AddCommandItem(edit, kMenuCopyAsText, "copyAsTextAction", printing,
                                         &PrintCommands::CopyAsText);
}

}  // namespace

ShipsPageMenu BuildShipsPageMenu(ShipsPage* page, ShipFileCommands* files, PrintCommands* printing,
                                 ShipEditDialogs* dialogs, WindowCommands* commands) {
    ShipsPageMenu menu;
    menu.bar = NewPageMenuBar(page, QStringLiteral("shipMenu"));
    AddFileMenu(menu, page, files, printing, commands);
    AddEditMenu(menu, page, printing);
    menu.pointsSystem = AddPointsSystemItem(menu.bar, QString(), commands);

    menu.reloadRules = AddRulesMenu(menu.bar, QString(), commands);
    // Whatever context AddRulesMenu gave the action, its shortcut is set to fire anywhere in the
    // window that holds it.
    menu.reloadRules->setShortcutContext(Qt::WindowShortcut);

    QMenu* cost = AddNamedMenu(menu.bar, kMenuCost, QStringLiteral("costMenu"));
    AddCommandItem(cost, kMenuCostBreakdown, "costBreakdownAction", dialogs,
                   &ShipEditDialogs::ShowCostBreakdown);
    AddCommandItem(cost, kMenuEverySystem, "everySystemAction", dialogs,
                   &ShipEditDialogs::ShowPricesUnderEverySystem);

    AddHelpMenu(menu.bar, QString(), commands);
    return menu;
}
