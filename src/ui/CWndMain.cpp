/*
 * Builds the program's window around a tab widget holding the Ships and Fleets pages, with one
 * menu bar made here for the Ships page and the Fleets page supplying its own. Every menu item
 * carries a command number that its triggered signal passes to OnCommand, which hands the command
 * to the Ships page or to a window-level handler; the Fleets page reaches the same switch through
 * its WindowCommand signal. ShowDesignState recomputes the title and the enabled state of the
 * design-only actions whenever either page reports a state change or the current tab changes.
 * OpenFile sends files to a page by their extension, and the Recent Ships list lives in the
 * settings and is read afresh each time it is used. The window's geometry is restored at
 * construction and saved only when reject lets the window close.
 */
#include "ui/CWndMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include "app/RecentShips.h"
#include "platform/ProgramDirectory.h"
#include "platform/SettingsStore.h"
#include "ui/CDlgAbout.h"
#include "ui/CDlgFleet.h"
#include "ui/CDlgGuide.h"
#include "ui/CDlgPointSystems.h"
#include "ui/CDlgShip.h"
#include "ui/DialogRunner.h"
#include "ui/MenuCommands.h"
#include "ui/MessageService.h"
#include "ui/PageActivatedEvent.h"
#include "ui/RecentFilesMenu.h"

namespace {

// The settings value under kSettingsKey that holds the bytes from saveGeometry;
// RestoreWindowGeometry reads it and SaveWindowGeometry writes it.
constexpr const char* kWindowGeometryValue = "WindowGeometry";

// Turns a stored path, kept as bytes in the file system's encoding as RememberShipFile writes them
// with QFile::encodeName, back into a QString.
QString PathText(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace

CWndMain::CWndMain(AppState& appState, QWidget* parent) : QDialog(parent), app(appState) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Orvalis"));
    // The application's icon serves the window: setting it here too would have
    // the window system draw it a second time before the first frame.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pages"));
    tabs->setAccessibleName(QStringLiteral("Pages"));
    tabs->tabBar()->setAccessibleName(QStringLiteral("Pages"));
    // The page fills its lists here, before the menu exists: the Points System
    // item keeps its own text until the first change of system.
    shipsPage = new CDlgShip(app, tabs);
    tabs->addTab(shipsPage, QStringLiteral("Ships"));
    // Empty until first shown: start-up does not pay for the Fleets page.
    fleetsPage = new CDlgFleet(app, tabs);
    tabs->addTab(fleetsPage, QStringLiteral("Fleets"));
    // The Fleets page's menu commands run through the same switch as this window's own menu, so
    // both pages share one set of handlers.
    connect(fleetsPage, &CDlgFleet::WindowCommand, this,
            [this](int command) { OnCommand(command); });
    // When the Fleets page changes the active system, the Ships page is refilled from that system
    // first and only then has its points recomputed.
    connect(fleetsPage, &CDlgFleet::ActiveSystemChanged, this, [this] {
        shipsPage->FillFromPointsSystem();
        shipsPage->RecomputePoints();
    });
    // Saving a ship class tells the Fleets page, so that rosters fielding the class can price it
    // anew.
    connect(shipsPage, &CDlgShip::ShipSaved, fleetsPage, &CDlgFleet::OnShipClassSaved);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    // The menu must exist before it becomes the layout's menu bar and before the Ships page is
    // given it. LoadShipMenu also reads the Ships page's undo stack, so the page must already be
    // made.
    LoadShipMenu();
    layout->setMenuBar(shipMenu);
    shipsPage->SetShipMenu(shipMenu);
    // The window is at least 820 by 640; a stored geometry restored on the next line overrides
    // this size.
    resize(sizeHint().expandedTo(QSize(820, 640)));
    RestoreWindowGeometry();

    connect(shipsPage, &CDlgShip::DesignStateChanged, this, [this] { ShowDesignState(); });
    // The title names the active page's document.
    connect(fleetsPage, &CDlgFleet::RosterStateChanged, this, [this] { ShowDesignState(); });
    connect(tabs, &QTabWidget::currentChanged, this, [this] { ShowDesignState(); });
    connect(shipsPage, &CDlgShip::ShipFileUsed, this,
            [this](const QString& path) { RememberShipFile(path); });
    // Sets the first title and disables the design actions while no design is open.
    ShowDesignState();
}

void CWndMain::LoadShipMenu() {
    shipMenu = new QMenuBar(this);
    shipMenu->setObjectName(QStringLiteral("shipMenu"));
    // Kept inside the window rather than given to a platform-wide menu bar, so that ShowPageMenu
    // can swap it for the Fleets page's bar.
    shipMenu->setNativeMenuBar(false);
    shipMenu->setAccessibleName(QStringLiteral("Menu bar"));
    // Each action stores its command number in its data and passes that number to OnCommand when
    // triggered; the action is parented to its menu, which deletes it.
    auto addCommand = [this](QWidget* menu, const char* text, const char* name, int command) {
        auto* action = new QAction(QString::fromUtf8(text), menu);
        action->setObjectName(QLatin1String(name));
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        menu->addAction(action);
        return action;
    };

    QMenu* file = shipMenu->addMenu(QString::fromUtf8(kMenuFile));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->menuAction()->setObjectName(QStringLiteral("fileMenuAction"));
    addCommand(file, kMenuNewShip, "newShipAction", kCommandNewShip)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addCommand(file, kMenuLoadShip, "loadShipAction", kCommandLoadShip)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addCommand(file, kMenuSaveShip, "saveShipAction", kCommandSaveShip)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(file, kMenuCloseShip, "closeShipAction", kCommandCloseShip)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator()->setObjectName(QStringLiteral("fileSeparator"));
    addCommand(file, kMenuExit, "exitAction", kCommandExit)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    file->addSeparator()->setObjectName(QStringLiteral("cardSeparator"));
    QAction* print = addCommand(file, kMenuPrint, "printAction", kCommandPrint);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Print and Export PDF join designActions, which ShowDesignState enables only while a design
    // is open.
    designActions << print
                  << addCommand(file, kMenuExportPdf, "exportPdfAction", kCommandExportPdf);
    file->addSeparator()->setObjectName(QStringLiteral("recentSeparator"));
    recentShipsMenu = file->addMenu(QString::fromUtf8(kMenuRecentShips));
    recentShipsMenu->setObjectName(QStringLiteral("recentShipsMenu"));
    recentShipsMenu->menuAction()->setObjectName(QStringLiteral("recentShipsMenuAction"));
    // Read when opened: the list may have grown in another window since.
    connect(recentShipsMenu, &QMenu::aboutToShow, this, [this] { FillRecentShipsMenu(); });

    QMenu* edit = shipMenu->addMenu(QString::fromUtf8(kMenuEdit));
    edit->setObjectName(QStringLiteral("editMenu"));
    edit->menuAction()->setObjectName(QStringLiteral("editMenuAction"));
    // The stack names the step: "Undo Change Fleet".
    QUndoStack* stack = shipsPage->UndoStack();
    // Undo and Redo come from the Ships page's stack, which keeps their text and enabled state
    // itself. They are not connected to OnCommand; their data only tags them with a command
    // number.
    QAction* undo = stack->createUndoAction(edit, QString::fromUtf8(kMenuUndo));
    undo->setObjectName(QStringLiteral("undoAction"));
    undo->setData(kCommandUndo);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addAction(undo);
    QAction* redo = stack->createRedoAction(edit, QString::fromUtf8(kMenuRedo));
    redo->setObjectName(QStringLiteral("redoAction"));
    redo->setData(kCommandRedo);
    // Redo answers to either Ctrl+Shift+Z or Ctrl+Y.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(redo);
    edit->addSeparator()->setObjectName(QStringLiteral("editSeparator"));
    designActions << addCommand(edit, kMenuCopyAsText, "copyAsTextAction", kCommandCopyAsText);

    // Points System sits directly on the bar as an item of its own, not inside a menu.
    addCommand(shipMenu, kMenuPointsSystem, "pointsSystemAction", kCommandPointsSystem);

    QMenu* cost = shipMenu->addMenu(QString::fromUtf8(kMenuCost));
    cost->setObjectName(QStringLiteral("costMenu"));
    cost->menuAction()->setObjectName(QStringLiteral("costMenuAction"));
    addCommand(cost, kMenuCostBreakdown, "costBreakdownAction", kCommandCostBreakdown);
    addCommand(cost, kMenuEverySystem, "everySystemAction", kCommandEverySystem);

    QMenu* help = shipMenu->addMenu(QString::fromUtf8(kMenuHelp));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->menuAction()->setObjectName(QStringLiteral("helpMenuAction"));
    addCommand(help, kMenuGuide, "helpAction", kCommandHelp)->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator()->setObjectName(QStringLiteral("helpSeparator"));
    addCommand(help, kMenuAbout, "aboutAction", kCommandAppAbout);
}

// Rebuilds the submenu from the list stored now. Picking an entry gives its index to OnRecentShip,
// and the clear item runs the clear command through OnCommand.
void CWndMain::FillRecentShipsMenu() {
    FillRecentFilesMenu(
        recentShipsMenu, ReadRecentShips(),
        {"recentShipAction", "noRecentShipsAction", "clearRecentShipsAction", kCommandRecentShip,
         kCommandClearRecentShips},
        [this](int index) { OnRecentShip(index); },
        [this] { OnCommand(kCommandClearRecentShips); });
}

void CWndMain::OnRecentShip(int index) {
    // The list is read again here, so the index is checked against the list as it is now; an index
    // outside it does nothing.
    const std::vector<std::string> paths = ReadRecentShips();
    if (index < 0 || index >= static_cast<int>(paths.size())) {
        return;
    }
    const std::string path = paths[static_cast<std::size_t>(index)];
    // The Ships page is brought forward even when the file turns out to be gone.
    tabs->setCurrentWidget(shipsPage);
    const QFileInfo info(PathText(path));
    if (!info.exists()) {
        // Gone for good: it leaves the list, with a word why.
        WriteRecentShips(WithoutRecentShip(paths, path));
        ShowMessage(this, QStringLiteral("The ship file %1 no longer exists; it was removed from "
                                         "the Recent Ships list.")
                              .arg(QDir::toNativeSeparators(info.filePath())));
        return;
    }
    // OpenShipFile reports an unreadable file itself; this method leaves the entry in the list in
    // that case.
    shipsPage->OpenShipFile(info.filePath());
}

void CWndMain::RememberShipFile(const QString& path) {
    // The path is stored as an absolute path in the file-name encoding, so an entry does not
    // depend on the working directory; WithRecentShip decides the order and how duplicates are
    // handled.
    const std::string bytes = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    WriteRecentShips(WithRecentShip(ReadRecentShips(), bytes));
}

// The title reads "Frigate* - Orvalis" for a modified design named Frigate, "Untitled - Orvalis"
// when the name box is empty, and "Orvalis" with no design open; the Fleets page's own title
// replaces it while that tab is current.
void CWndMain::ShowDesignState() {
    const bool open = shipsPage->IsShipOpen();
    QString title = QStringLiteral("Orvalis");
    if (open) {
        const QString name = shipsPage->ClassNameShown();
        title = (name.isEmpty() ? QStringLiteral("Untitled") : name) +
                (shipsPage->IsModified() ? QStringLiteral("*") : QString()) +
                QStringLiteral(" - Orvalis");
    }
    if (tabs->currentWidget() == fleetsPage) {
        title = fleetsPage->WindowTitle();
    }
    setWindowTitle(title);
    // The design actions follow the Ships page even while the Fleets tab is current.
    for (QAction* action : designActions) {
        action->setEnabled(open);
    }
}

// A failure on one path does not stop the rest, since each OpenFile call shows its own message.
void CWndMain::OpenFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        OpenFile(path);
    }
}

bool CWndMain::OpenFile(const QString& path) {
    // The extension is compared in lower case, so "Frigate.OSF" opens as a ship file.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("osf")) {
        tabs->setCurrentWidget(shipsPage);
        return shipsPage->OpenShipFile(path);
    }
    if (suffix == QStringLiteral("ofr")) {
        return OpenRoster(path);
    }
    if (suffix == QStringLiteral("fdf")) {
        // The desktop offers Orvalis for points systems too; they are read from
        // the data folder at start-up, never from elsewhere.
        ShowMessage(this,
                    QStringLiteral("%1 is a points system. Orvalis reads the points systems in %2 "
                                   "when it starts: copy the file there and start Orvalis again "
                                   "to price ships under it.")
                        .arg(QDir::toNativeSeparators(path),
                             QDir::toNativeSeparators(QFile::decodeName(
                                 QByteArray::fromStdString(GetProgramDirectory())))));
        return false;
    }
    // Any other extension, or none, is refused with a message.
    ShowMessage(this, QStringLiteral("%1 was not opened: Orvalis opens ship files (.osf) and "
                                     "fleet rosters (.ofr).")
                          .arg(QDir::toNativeSeparators(path)));
    return false;
}

bool CWndMain::OpenRoster(const QString& path) {
    tabs->setCurrentWidget(fleetsPage);
    // The Fleets page is built on demand, and it must be built before a roster can be opened into
    // it.
    fleetsPage->EnsureBuilt();
    return fleetsPage->OpenRosterFile(path);
}

// Either page can keep the window open. The design is asked about first, then an unsaved roster,
// but only when the Fleets page has been built; the geometry is saved only once both agree.
void CWndMain::reject() {
    if (!shipsPage->MaySaveChanges()) {
        return;
    }
    // Nor is a roster the player has not saved dropped without asking.
    if (fleetsPage->IsBuilt() && !fleetsPage->MayCloseRoster()) {
        return;
    }
    SaveWindowGeometry();
    QDialog::reject();
}

void CWndMain::RestoreWindowGeometry() {
    std::string bytes;
    // An absent or empty value leaves the size chosen in the constructor.
    if (ReadSettingsBytes(kSettingsKey, kWindowGeometryValue, bytes) && !bytes.empty()) {
        restoreGeometry(QByteArray::fromStdString(bytes));
    }
}

void CWndMain::SaveWindowGeometry() {
    const QByteArray geometry = saveGeometry();
    WriteRegistryValue(kSettingsKey, kWindowGeometryValue, geometry.constData(),
                       static_cast<std::size_t>(geometry.size()));
}

// Null when the window has no layout or when the layout's menu bar is not a QMenuBar.
QMenuBar* CWndMain::CurrentMenuBar() const {
    return layout() != nullptr ? qobject_cast<QMenuBar*>(layout()->menuBar()) : nullptr;
}

// Commands not listed here, including Undo, Redo and the recent-ship number, fall through to
// default and do nothing.
void CWndMain::OnCommand(int command) {
    switch (command) {
        case kCommandNewShip:
            shipsPage->OnNewShip();
            break;
        case kCommandLoadShip:
            shipsPage->OnLoadShip();
            break;
        case kCommandSaveShip:
            shipsPage->OnSaveShip();
            break;
        case kCommandCloseShip:
            shipsPage->OnCloseShip();
            break;
        case kCommandExit:
            reject();
            break;
        case kCommandPointsSystem:
            OnPointsSystem();
            break;
        case kCommandAppAbout:
            OnAppAbout();
            break;
        case kCommandHelp:
            OnHelp();
            break;
        case kCommandPrint:
            shipsPage->OnPrint();
            break;
        case kCommandExportPdf:
            shipsPage->OnExportPdf();
            break;
        case kCommandCopyAsText:
            shipsPage->OnCopyAsText();
            break;
        case kCommandClearRecentShips:
            // Writes an empty list; the submenu shows it the next time it opens.
            WriteRecentShips({});
            break;
        case kCommandCostBreakdown:
            shipsPage->OnCostBreakdown();
            break;
        case kCommandEverySystem:
            shipsPage->OnPricesUnderEverySystem();
            break;
        default:
            break;
    }
}

// Only when the dialog reports a change is the Ships page refilled, repriced and given a change
// named "Change Points System", after which the Fleets page is told.
void CWndMain::OnPointsSystem() {
    if (RunPointsSystemCommand(app, this)) {
        shipsPage->FillFromPointsSystem();
        shipsPage->RecomputePoints();
        shipsPage->NoteChange(QStringLiteral("Change Points System"));
        fleetsPage->OnPointsSystemChanged();
    }
}

void CWndMain::OnAppAbout() {
    // The dialog lives on the stack, so it is destroyed when this method returns.
    CDlgAbout about(this);
    RunDialog(about);
}

void CWndMain::OnHelp() {
    if (guideWindow == nullptr) {
        // Made when first asked for, so start-up does not pay for it.
        guideWindow = new CDlgGuide(this);
    }
    // The one instance is reused: every later Help shows it again, raises it and gives it focus.
    guideWindow->show();
    guideWindow->raise();
    guideWindow->activateWindow();
}

bool CWndMain::event(QEvent* event) {
    // A PageActivatedEvent puts the activated page's menu bar on show; the event is accepted and
    // consumed even for a page that is neither of these.
    if (event->type() == PageActivatedEvent::EventType()) {
        // Each page has its menu bar; anything else changes nothing.
        QWidget* page = static_cast<PageActivatedEvent*>(event)->Page();
        if (page == shipsPage) {
            ShowPageMenu(shipMenu);
        } else if (page == fleetsPage) {
            ShowPageMenu(fleetsPage->FleetMenu());
        }
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

// Hides the bar on show before setting the new one, so only one bar is visible at a time; a null
// menu changes nothing.
void CWndMain::ShowPageMenu(QMenuBar* menu) {
    if (layout() == nullptr || menu == nullptr) {
        return;
    }
    if (QMenuBar* shown = CurrentMenuBar(); shown != nullptr && shown != menu) {
        shown->hide();
    }
    layout()->setMenuBar(menu);
    menu->show();
}

void CWndMain::keyPressEvent(QKeyEvent* event) {
    // Escape would close the window like Cancel and throw away the open design;
    // the window is left through E&xit or the close box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
