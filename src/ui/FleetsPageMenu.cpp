/*
 * Builds the Fleets page's menu bar. AddFileMenu fills File with the roster file commands, the
 * print commands, the recent-rosters submenu and Exit. BuildFleetsPageMenu then adds Edit, with
 * undo, redo and the duplicate-squadron action it is given, and finally the system and help menus.
 * Actions that need an open roster are gathered in rosterActions while they are made. The returned
 * struct holds the bar and the pieces the page works with later.
 */
#include "ui/FleetsPageMenu.h"

#include <QMenu>
#include <QMenuBar>

#include "app/RecentShips.h"
#include "ui/FleetFileCommands.h"
#include "ui/FleetsPage.h"
#include "ui/HistoryActions.h"
#include "ui/MenuTexts.h"
#include "ui/PageMenuBar.h"
#include "ui/PrintCommands.h"
#include "ui/RecentFilesMenu.h"

namespace {

// New and Load work with no roster open, so they stay out of rosterActions. Save, Save As, Close
// and the four print and export items are appended to it in menu order.
void AddFileMenu(FleetsPageMenu& menu, FleetsPage* page, FleetFileCommands* files,
                 PrintCommands* printing, WindowCommands* commands) {
    QMenu* file = AddNamedMenu(menu.bar, kMenuFile, QStringLiteral("fleetFileMenu"));
    AddCommandItem(file, "&New Fleet", "newFleetAction", files, &FleetFileCommands::New,
                   QKeySequence(Qt::CTRL | Qt::Key_N));
    AddCommandItem(file, "&Load Fleet", "loadFleetAction", files, &FleetFileCommands::Load,
                   QKeySequence(Qt::CTRL | Qt::Key_O));
    menu.rosterActions << AddCommandItem(file, "&Save Fleet", "saveFleetAction", files,
                                         &FleetFileCommands::Save,
                                         QKeySequence(Qt::CTRL | Qt::Key_S))
                       << AddCommandItem(file, "Save Fleet &As...", "saveFleetAsAction", files,
                                         &FleetFileCommands::SaveAs,
                                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S))
                       << AddCommandItem(file, "&Close Fleet", "closeFleetAction", files,
                                         &FleetFileCommands::Close,
                                         QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator();
    menu.rosterActions << AddCommandItem(file, "Copy as &Text", "copyRosterAction", printing,
                                         &PrintCommands::CopyAsText)
                       << AddCommandItem(file, kMenuPrint, "printRosterAction", printing,
                                         &PrintCommands::Print, QKeySequence(Qt::CTRL | Qt::Key_P))
                       << AddCommandItem(file, kMenuPrintPreview, "printRosterPreviewAction",
                                         printing, &PrintCommands::Preview)
                       << AddCommandItem(file, kMenuExportPdf, "exportRosterPdfAction", printing,
                                         &PrintCommands::ExportPdf);
    file->addSeparator()->setObjectName(QStringLiteral("fleetRecentSeparator"));
    // The submenu reads and writes its list through ReadRecentRosters and WriteRecentRosters, and
    // opens a chosen path through files->Open. The message, with %1 taking the path, is the text
    // given for an entry whose file no longer exists.
    menu.recentRosters = new RecentFilesMenu(
        file, kMenuRecentRosters,
        {"recentRostersMenu", "recentRosterAction", "noRecentRostersAction",
         "clearRecentRostersAction"},
        {ReadRecentRosters, WriteRecentRosters,
         QStringLiteral("The fleet roster %1 no longer exists; it was removed from the Recent "
                        "Rosters list.")},
        [files](const QString& path) { files->Open(path); }, page);
    file->addSeparator();
    AddExitItem(file, QStringLiteral("fleet"), commands);
}

}  // namespace

FleetsPageMenu BuildFleetsPageMenu(FleetsPage* page, FleetFileCommands* files,
                                   PrintCommands* printing, QAction* duplicateSquadron,
                                   WindowCommands* commands) {
    FleetsPageMenu menu;
    menu.bar = NewPageMenuBar(page, QStringLiteral("fleetMenu"));
    AddFileMenu(menu, page, files, printing, commands);
    // Edit has the same letter on every page; Alt+E is the Roster's.
    QMenu* edit = AddNamedMenu(menu.bar, kMenuEdit, QStringLiteral("fleetEditMenu"));
    // The undo and redo callbacks capture the raw `page` pointer, so they rely on the page still
    // existing whenever these actions fire.
    menu.history = new HistoryActions(
        edit, "fleetUndoAction", "fleetRedoAction", [page] { page->OnUndo(); },
        [page] { page->OnRedo(); });
    edit->addSeparator();
    // The action is made by the caller and only placed here, below the separator that follows
    // Redo.
    edit->addAction(duplicateSquadron);
    // menu.pointsSystem keeps the action that AddSystemAndHelpMenus hands back after it has added
    // the remaining menus to the bar.
    menu.pointsSystem = AddSystemAndHelpMenus(menu.bar, QStringLiteral("fleet"), commands);
    return menu;
}
