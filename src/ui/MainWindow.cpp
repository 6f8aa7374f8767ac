#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/RecentShips.h"
#include "app/RulesReload.h"
#include "platform/SettingsStore.h"
#include "specials/SpecialsCatalogue.h"
#include "ui/AboutDialog.h"
#include "ui/DialogRunner.h"
#include "ui/FleetsPage.h"
#include "ui/GuideDialog.h"
#include "ui/HistoryActions.h"
#include "ui/LibraryPage.h"
#include "ui/MenuCommands.h"
#include "ui/MessageService.h"
#include "ui/PageActivatedEvent.h"
#include "ui/PageMenuBar.h"
#include "ui/PointSystemsDialog.h"
#include "ui/RecentFilesMenu.h"
#include "ui/RecordText.h"
#include "ui/RulesPage.h"
#include "ui/RulesReportDialog.h"
#include "ui/RulesWatcher.h"
#include "ui/ShipsPage.h"

namespace {

constexpr const char* kWindowGeometryValue = "WindowGeometry";
// Long enough to read, short enough not to be mistaken for the state of the file.
constexpr int kSavedNoteMilliseconds = 6000;

QString PathText(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace

MainWindow::MainWindow(AppState& appState, QWidget* parent)
    : QMainWindow(parent), app(appState), workspace(std::make_unique<Workspace>(appState)) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Orvalis"));
    // The application's icon serves the window: setting it here too would have
    // the window system draw it a second time before the first frame.

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pages"));
    tabs->setAccessibleName(QStringLiteral("Pages"));
    tabs->tabBar()->setAccessibleName(QStringLiteral("Pages"));
    // Holding a drag over a tab opens its page, so a design dragged from the
    // Library can reach the Fleets page.
    tabs->tabBar()->setAcceptDrops(true);
    tabs->tabBar()->setChangeCurrentOnDrag(true);
    // The page fills its lists here, before the menu exists: the Points System
    // item keeps its own text until the first change of system.
    shipsPage = new ShipsPage(*workspace, tabs);
    tabs->addTab(shipsPage, QStringLiteral("Ships"));
    // Empty until first shown: start-up does not pay for the Fleets page.
    fleetsPage = new FleetsPage(*workspace, tabs);
    tabs->addTab(fleetsPage, QStringLiteral("Fleets"));
    connect(fleetsPage, &FleetsPage::WindowCommand, this,
            [this](int command) { OnCommand(command); });
    AddLibraryPage();
    AddRulesPage();

    setCentralWidget(tabs);
    AddStatusBar();
    // Each page has a menu bar of its own; QMainWindow would delete a menu bar
    // it is told to replace, so they live side by side in one host.
    menuHost = new QWidget(this);
    menuHost->setObjectName(QStringLiteral("menuHost"));
    auto* menus = new QVBoxLayout(menuHost);
    menus->setContentsMargins(0, 0, 0, 0);
    menus->setSpacing(0);
    setMenuWidget(menuHost);
    LoadShipMenu();
    ShowPageMenu(shipMenu);
    shipsPage->SetShipMenu(shipMenu);
    resize(sizeHint().expandedTo(QSize(820, 640)));
    RestoreWindowGeometry();

    connect(shipsPage, &ShipsPage::DesignStateChanged, this, [this] { ShowDesignState(); });
    // The title names the active page's document.
    connect(fleetsPage, &FleetsPage::RosterStateChanged, this, [this] { ShowDesignState(); });
    connect(tabs, &QTabWidget::currentChanged, this, [this] { ShowDesignState(); });
    connect(shipsPage, &ShipsPage::ShipFileUsed, this,
            [this](const QString& path) { RememberShipFile(path); });
    ShowDesignState();
    // Once the window is up: rules files that read with problems say so at once.
    QTimer::singleShot(0, this, [this] { ShowStartProblems(); });

    const QString directory = QFile::decodeName(QByteArray::fromStdString(app.programDirectory));
    rulesWatcher = new RulesWatcher(directory, this);
    connect(rulesWatcher, &RulesWatcher::RulesChanged, this, [this] { ReloadRules(); });
    // The program's own writes (Specials.txt on Save Ship, a rules file saved on
    // the Rules page) are no change to take in again; a saved design or roster
    // gets its note in the status bar.
    watcherSubscription = workspace->Subscribe([this](const WorkspaceEvent& event) {
        if (event.kind != WorkspaceEvent::Kind::FileWritten) {
            return;
        }
        const QFileInfo written(PathText(event.path));
        if (QDir(written.absolutePath()) == QDir(PathText(app.programDirectory))) {
            rulesWatcher->TakeInFile(written.fileName());
        }
        if (event.document.has_value()) {
            ShowSaved(written.filePath());
        }
    });
}

MainWindow::~MainWindow() {
    // The pages show the workspace's documents: they go first, and tell the
    // window nothing on their way.
    for (QObject* sender :
         std::initializer_list<QObject*>{tabs, shipsPage, fleetsPage, libraryPage, rulesPage}) {
        disconnect(sender, nullptr, this, nullptr);
    }
    delete tabs;
}

void MainWindow::AddStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setAccessibleName(QStringLiteral("Status"));
    reloadStatusLabel = new QLabel(bar);
    reloadStatusLabel->setObjectName(QStringLiteral("reloadStatusLabel"));
    reloadStatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reloadDetailsButton = new QPushButton(QStringLiteral("Details..."), bar);
    reloadDetailsButton->setObjectName(QStringLiteral("reloadDetailsButton"));
    reloadDetailsButton->setAccessibleName(QStringLiteral("Details..."));
    reloadDetailsButton->setAutoDefault(false);
    connect(reloadDetailsButton, &QPushButton::clicked, this, [this] { OpenRulesReport(); });
    savedStatusLabel = new QLabel(bar);
    savedStatusLabel->setObjectName(QStringLiteral("savedStatusLabel"));
    // Permanent widgets, so a tool tip's passing message never hides them.
    bar->addPermanentWidget(reloadStatusLabel, 1);
    bar->addPermanentWidget(reloadDetailsButton);
    bar->addPermanentWidget(savedStatusLabel);
    savedStatusTimer = new QTimer(this);
    savedStatusTimer->setSingleShot(true);
    savedStatusTimer->setInterval(kSavedNoteMilliseconds);
    connect(savedStatusTimer, &QTimer::timeout, this, [this] {
        savedStatusLabel->clear();
        savedStatusLabel->setAccessibleName(QString());
        savedStatusLabel->hide();
    });
    // Nothing to say until the first reload or save.
    reloadStatusLabel->hide();
    reloadDetailsButton->hide();
    savedStatusLabel->hide();
}

void MainWindow::ShowSaved(const QString& path) {
    const QString note = QStringLiteral("Saved ") + QFileInfo(path).fileName();
    savedStatusLabel->setText(note);
    savedStatusLabel->setAccessibleName(note);
    savedStatusLabel->show();
    savedStatusTimer->start();
}

void MainWindow::ReloadRules() {
    // A dialog running its own loop holds on to the rules; the watcher tries
    // again once it is closed. The main window itself is never modal.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) {
        return;
    }
    if (folderPrices == nullptr) {
        folderPrices = std::make_unique<ShipPriceBook>(app.programDirectory);
    }
    // The files as they are before the read are the ones taken in, so a save
    // landing while they are read is seen afterwards.
    const RulesWatcher::Stamps before = rulesWatcher->Now();
    // The pages let go of the old rules, told by the workspace, before they are freed.
    ReloadResult result = workspace->ReloadRules(folderPrices.get());
    result.retired.Free();
    rulesWatcher->TakeIn(before);
    lastReload = std::move(result);
    reloaded = true;

    const QString summary = FromRecordText(lastReload.summary);
    reloadStatusLabel->setText(summary);
    reloadStatusLabel->setAccessibleName(summary);
    reloadStatusLabel->show();
    reloadDetailsButton->show();
    if (rulesReport != nullptr) {
        rulesReport->ShowReload(lastReload, app.programDirectory);
    }
    if (priceChanges != nullptr) {
        priceChanges->ShowChanges(lastReload.ships);
    }
}

void MainWindow::ShowStartProblems() {
    if (reloaded) {
        return;
    }
    const std::string line = ReportStatusLine(ReadRulesReport(app.programDirectory));
    if (line.empty()) {
        return;
    }
    const QString text = FromRecordText(line);
    reloadStatusLabel->setText(text);
    reloadStatusLabel->setAccessibleName(text);
    reloadStatusLabel->show();
    reloadDetailsButton->show();
}

RulesReportDialog* MainWindow::OpenRulesReport() {
    if (rulesReport == nullptr) {
        rulesReport = new RulesReportDialog(this);
        connect(rulesReport, &RulesReportDialog::OpenRulesFileRequested, this,
                [this](const QString& fileName, int line) {
                    tabs->setCurrentWidget(rulesPage);
                    rulesPage->OpenRulesFile(fileName, line);
                });
        if (reloaded) {
            rulesReport->ShowReload(lastReload, app.programDirectory);
        } else {
            ReloadResult asLoaded;
            asLoaded.summary = "The rules as loaded";
            asLoaded.report = ReadRulesReport(app.programDirectory);
            rulesReport->ShowReload(asLoaded, app.programDirectory);
            rulesReport->ShowNoReloadYet();
        }
    }
    rulesReport->show();
    rulesReport->raise();
    return rulesReport;
}

PriceChangesDialog* MainWindow::OpenPriceChanges() {
    if (priceChanges == nullptr) {
        priceChanges = new PriceChangesDialog(this);
        if (reloaded) {
            priceChanges->ShowChanges(lastReload.ships);
        } else {
            priceChanges->ShowNoReloadYet();
        }
    }
    priceChanges->show();
    priceChanges->raise();
    return priceChanges;
}

void MainWindow::AddLibraryPage() {
    // Empty until first shown, as the Fleets page.
    libraryPage = new LibraryPage(*workspace, tabs);
    tabs->addTab(libraryPage, QStringLiteral("Library"));
    connect(libraryPage, &LibraryPage::WindowCommand, this,
            [this](int command) { OnCommand(command); });
    connect(libraryPage, &LibraryPage::OpenRequested, this,
            [this](const QString& path) { OpenFile(path); });
}

void MainWindow::AddRulesPage() {
    // Empty until first shown, as the Library page.
    rulesPage = new RulesPage(app, tabs);
    tabs->addTab(rulesPage, QStringLiteral("Rules"));
    connect(rulesPage, &RulesPage::WindowCommand, this,
            [this](int command) { OnCommand(command); });
    connect(rulesPage, &RulesPage::Saved, this, [this] { ReloadRules(); });
    // Its Save goes through the workspace, so the watcher takes in the write and
    // the reload after it is the only one.
    rulesPage->WriteThrough(workspace->Writer());
    rulesPage->SetWatchedPrices([this] { return workspace->WatchedPrices(); });
}

void MainWindow::LoadShipMenu() {
    shipMenu = new QMenuBar(this);
    shipMenu->setObjectName(QStringLiteral("shipMenu"));
    shipMenu->setNativeMenuBar(false);
    shipMenu->setAccessibleName(QStringLiteral("Menu bar"));
    auto addCommand = [this](QWidget* menu, const char* text, const char* name, int command) {
        auto* action = new QAction(QString::fromUtf8(text), menu);
        action->setObjectName(QLatin1String(name));
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        menu->addAction(action);
        return action;
    };

    QMenu* file = AddNamedMenu(shipMenu, kMenuFile, QStringLiteral("fileMenu"));
    addCommand(file, kMenuNewShip, "newShipAction", kCommandNewShip)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addCommand(file, kMenuLoadShip, "loadShipAction", kCommandLoadShip)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addCommand(file, kMenuSaveShip, "saveShipAction", kCommandSaveShip)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* saveAs = addCommand(file, kMenuSaveShipAs, "saveShipAsAction", kCommandSaveShipAs);
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    designActions << saveAs;
    addCommand(file, kMenuCloseShip, "closeShipAction", kCommandCloseShip)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator()->setObjectName(QStringLiteral("fileSeparator"));
    addCommand(file, kMenuExit, "exitAction", kCommandExit)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    file->addSeparator()->setObjectName(QStringLiteral("cardSeparator"));
    QAction* print = addCommand(file, kMenuPrint, "printAction", kCommandPrint);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    designActions << print
                  << addCommand(file, kMenuPrintPreview, "printPreviewAction", kCommandPrintPreview)
                  << addCommand(file, kMenuExportPdf, "exportPdfAction", kCommandExportPdf);
    file->addSeparator()->setObjectName(QStringLiteral("recentSeparator"));
    recentShipsMenu = file->addMenu(QString::fromUtf8(kMenuRecentShips));
    recentShipsMenu->setObjectName(QStringLiteral("recentShipsMenu"));
    recentShipsMenu->menuAction()->setObjectName(QStringLiteral("recentShipsMenuAction"));
    // Read when opened: the list may have grown in another window since.
    connect(recentShipsMenu, &QMenu::aboutToShow, this, [this] { FillRecentShipsMenu(); });

    QMenu* edit = AddNamedMenu(shipMenu, kMenuEdit, QStringLiteral("editMenu"));
    // The items name the step: "Undo Change Fleet".
    HistoryActions* history = shipsPage->AddHistoryActions(edit);
    history->Undo()->setData(kCommandUndo);
    history->Redo()->setData(kCommandRedo);
    edit->addSeparator()->setObjectName(QStringLiteral("editSeparator"));
    designActions << addCommand(edit, kMenuCopyAsText, "copyAsTextAction", kCommandCopyAsText);

    addCommand(shipMenu, kMenuPointsSystem, "pointsSystemAction", kCommandPointsSystem);

    QMenu* rules = AddNamedMenu(shipMenu, kMenuRules, QStringLiteral("rulesMenu"));
    QAction* reload = addCommand(rules, kMenuReloadRules, "reloadRulesAction", kCommandReloadRules);
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works on every page, whichever menu bar is up.
    reload->setShortcutContext(Qt::WindowShortcut);
    addAction(reload);
    addCommand(rules, kMenuRulesReport, "rulesReportAction", kCommandRulesReport);
    addCommand(rules, kMenuPriceChanges, "priceChangesAction", kCommandPriceChanges);

    QMenu* cost = AddNamedMenu(shipMenu, kMenuCost, QStringLiteral("costMenu"));
    addCommand(cost, kMenuCostBreakdown, "costBreakdownAction", kCommandCostBreakdown);
    addCommand(cost, kMenuEverySystem, "everySystemAction", kCommandEverySystem);

    QMenu* help = AddNamedMenu(shipMenu, kMenuHelp, QStringLiteral("helpMenu"));
    addCommand(help, kMenuGuide, "helpAction", kCommandHelp)->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator()->setObjectName(QStringLiteral("helpSeparator"));
    addCommand(help, kMenuAbout, "aboutAction", kCommandAppAbout);
}

void MainWindow::FillRecentShipsMenu() {
    FillRecentFilesMenu(
        recentShipsMenu, ReadRecentShips(),
        {"recentShipAction", "noRecentShipsAction", "clearRecentShipsAction", kCommandRecentShip,
         kCommandClearRecentShips},
        [this](int index) { OnRecentShip(index); },
        [this] { OnCommand(kCommandClearRecentShips); });
}

void MainWindow::OnRecentShip(int index) {
    const std::vector<std::string> paths = ReadRecentShips();
    if (index < 0 || index >= static_cast<int>(paths.size())) {
        return;
    }
    const std::string path = paths[static_cast<std::size_t>(index)];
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
    shipsPage->OpenShipFile(info.filePath());
}

void MainWindow::RememberShipFile(const QString& path) {
    const std::string bytes = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    WriteRecentShips(WithRecentShip(ReadRecentShips(), bytes));
}

void MainWindow::ShowDesignState() {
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
    for (QAction* action : designActions) {
        action->setEnabled(open);
    }
}

void MainWindow::OpenFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        OpenFile(path);
    }
}

bool MainWindow::OpenFile(const QString& path) {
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
                                 QByteArray::fromStdString(app.programDirectory)))));
        return false;
    }
    ShowMessage(this, QStringLiteral("%1 was not opened: Orvalis opens ship files (.osf) and "
                                     "fleet rosters (.ofr).")
                          .arg(QDir::toNativeSeparators(path)));
    return false;
}

bool MainWindow::OpenRoster(const QString& path) {
    tabs->setCurrentWidget(fleetsPage);
    fleetsPage->EnsureBuilt();
    return fleetsPage->OpenRosterFile(path);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!shipsPage->MaySaveChanges()) {
        event->ignore();
        return;
    }
    // Nor is a roster the player has not saved dropped without asking.
    if (fleetsPage->IsBuilt() && !fleetsPage->MayCloseRoster()) {
        event->ignore();
        return;
    }
    // And a rules file being edited is not thrown away unasked.
    if (rulesPage->IsBuilt() && !rulesPage->MayLeaveFile()) {
        event->ignore();
        return;
    }
    SaveWindowGeometry();
    // The windows beside it (guide, Rules Report) go with it, so the program ends.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible()) {
            child->close();
        }
    }
    event->accept();
}

void MainWindow::RestoreWindowGeometry() {
    std::string bytes;
    if (ReadSettingsBytes(kSettingsKey, kWindowGeometryValue, bytes) && !bytes.empty()) {
        restoreGeometry(QByteArray::fromStdString(bytes));
    }
}

void MainWindow::SaveWindowGeometry() {
    const QByteArray geometry = saveGeometry();
    WriteRegistryValue(kSettingsKey, kWindowGeometryValue, geometry.constData(),
                       static_cast<std::size_t>(geometry.size()));
}

QMenuBar* MainWindow::CurrentMenuBar() const {
    for (QMenuBar* bar : menuHost->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isHidden()) {
            return bar;
        }
    }
    return nullptr;
}

void MainWindow::OnCommand(int command) {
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
        case kCommandSaveShipAs:
            shipsPage->OnSaveShipAs();
            break;
        case kCommandCloseShip:
            shipsPage->OnCloseShip();
            break;
        case kCommandExit:
            close();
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
        case kCommandPrintPreview:
            shipsPage->OnPrintPreview();
            break;
        case kCommandExportPdf:
            shipsPage->OnExportPdf();
            break;
        case kCommandCopyAsText:
            shipsPage->OnCopyAsText();
            break;
        case kCommandClearRecentShips:
            WriteRecentShips({});
            break;
        case kCommandCostBreakdown:
            shipsPage->OnCostBreakdown();
            break;
        case kCommandEverySystem:
            shipsPage->OnPricesUnderEverySystem();
            break;
        case kCommandReloadRules:
            ReloadRules();
            break;
        case kCommandRulesReport:
            OpenRulesReport();
            break;
        case kCommandPriceChanges:
            OpenPriceChanges();
            break;
        default:
            break;
    }
}

void MainWindow::OnPointsSystem() {
    PointSystemsDialog dialog(app, this);
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedSystem == nullptr) {
        return;
    }
    // The command acts on the current page's document, and on no other.
    std::optional<DocumentKind> document;
    if (tabs->currentWidget() == shipsPage) {
        document = DocumentKind::Ship;
    } else if (tabs->currentWidget() == fleetsPage) {
        document = DocumentKind::Roster;
    }
    workspace->ChooseSystem(document, dialog.selectedSystem);
}

void MainWindow::OnAppAbout() {
    AboutDialog about(app.programDirectory, this);
    RunDialog(about);
}

void MainWindow::OnHelp() {
    if (guideWindow == nullptr) {
        // Made when first asked for, so start-up does not pay for it.
        guideWindow = new GuideDialog(app.programDirectory, this);
    }
    guideWindow->show();
    guideWindow->raise();
    guideWindow->activateWindow();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == PageActivatedEvent::EventType()) {
        // Each page has its menu bar; anything else changes nothing.
        QWidget* page = static_cast<PageActivatedEvent*>(event)->Page();
        if (page == shipsPage) {
            ShowPageMenu(shipMenu);
        } else if (page == fleetsPage) {
            ShowPageMenu(fleetsPage->FleetMenu());
        } else if (page == libraryPage) {
            ShowPageMenu(libraryPage->LibraryMenu());
        } else if (page == rulesPage) {
            ShowPageMenu(rulesPage->RulesMenu());
        }
        event->accept();
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::ShowPageMenu(QMenuBar* menu) {
    if (menu == nullptr) {
        return;
    }
    if (menu->parentWidget() != menuHost) {
        menu->setParent(menuHost);
        menuHost->layout()->addWidget(menu);
    }
    for (QMenuBar* bar : menuHost->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar != menu) {
            bar->hide();
        }
    }
    menu->show();
}
