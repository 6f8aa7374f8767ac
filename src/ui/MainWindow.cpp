#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/RulesReload.h"
#include "platform/Settings.h"
#include "ui/AboutDialog.h"
#include "ui/DialogRunner.h"
#include "ui/FilePath.h"
#include "ui/FleetsPage.h"
#include "ui/GuideDialog.h"
#include "ui/LibraryPage.h"
#include "ui/MessageService.h"
#include "ui/PageActivatedEvent.h"
#include "ui/PointSystemsDialog.h"
#include "ui/RecordText.h"
#include "ui/RulesPage.h"
#include "ui/RulesReportDialog.h"
#include "ui/RulesWatcher.h"
#include "ui/ShipsPage.h"
#include "ui/WindowCommands.h"

namespace {

// Long enough to read, short enough not to be mistaken for the state of the file.
constexpr int kSavedNoteMilliseconds = 6000;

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
    commands = new WindowCommands(this);
    ConnectWindowCommands();
    shipsPage = new ShipsPage(*workspace, *commands, tabs);
    tabs->addTab(shipsPage, QStringLiteral("Ships"));
    // Empty until first shown: start-up does not pay for the Fleets page.
    fleetsPage = new FleetsPage(*workspace, *commands, tabs);
    tabs->addTab(fleetsPage, QStringLiteral("Fleets"));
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
    ShowPageMenu(shipsPage->ShipMenu());
    // F5 works on every page, whichever menu bar is up.
    addAction(shipsPage->ReloadRulesAction());
    AddPageTurnKeys();
    resize(sizeHint().expandedTo(QSize(820, 640)));
    RestoreWindowGeometry();

    connect(shipsPage, &ShipsPage::DesignStateChanged, this, [this] { ShowDesignState(); });
    // The title names the active page's document.
    connect(fleetsPage, &FleetsPage::RosterStateChanged, this, [this] { ShowDesignState(); });
    connect(tabs, &QTabWidget::currentChanged, this, [this] { ShowDesignState(); });
    ShowDesignState();
    // Once the window is up: rules files that read with problems say so at once.
    QTimer::singleShot(0, this, [this] { ShowStartProblems(); });

    rulesWatcher = new RulesWatcher(PathText(app.programDirectory), this);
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

void MainWindow::AddPageTurnKeys() {
    // The tabs turn on Ctrl+Tab only while the focus is inside them; the
    // status bar's buttons are the window's too.
    const auto turn = [this](int by) {
        tabs->setCurrentIndex((tabs->currentIndex() + by + tabs->count()) % tabs->count());
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [turn] { turn(1); });
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(-1); });
    }
}

void MainWindow::ConnectWindowCommands() {
    connect(commands, &WindowCommands::Exit, this, &MainWindow::close);
    connect(commands, &WindowCommands::ChoosePointsSystem, this, &MainWindow::OnPointsSystem);
    connect(commands, &WindowCommands::ReloadRules, this, &MainWindow::ReloadRules);
    connect(commands, &WindowCommands::ShowRulesReport, this, &MainWindow::OpenRulesReport);
    connect(commands, &WindowCommands::ShowPriceChanges, this, &MainWindow::OpenPriceChanges);
    connect(commands, &WindowCommands::ShowHelp, this, &MainWindow::OnHelp);
    connect(commands, &WindowCommands::ShowAbout, this, &MainWindow::OnAppAbout);
    connect(commands, &WindowCommands::FileExported, this, [this](const QString& path) {
        ShowFileNote(QStringLiteral("Exported ") + QFileInfo(path).fileName());
    });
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
    ShowFileNote(QStringLiteral("Saved ") + QFileInfo(path).fileName());
}

void MainWindow::ShowFileNote(const QString& note) {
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
    libraryPage = new LibraryPage(*workspace, *commands, tabs);
    tabs->addTab(libraryPage, QStringLiteral("Library"));
    connect(libraryPage, &LibraryPage::OpenRequested, this,
            [this](const QString& path) { OpenFile(path); });
}

void MainWindow::AddRulesPage() {
    // Empty until first shown, as the Library page.
    rulesPage = new RulesPage(app, *commands, tabs);
    tabs->addTab(rulesPage, QStringLiteral("Rules"));
    connect(rulesPage, &RulesPage::Saved, this, [this] { ReloadRules(); });
    connect(rulesPage, &RulesPage::StateChanged, this, [this] { ShowDesignState(); });
    // Its Save goes through the workspace, so the watcher takes in the write and
    // the reload after it is the only one.
    rulesPage->WriteThrough(workspace->Writer());
    rulesPage->SetWatchedPrices([this] { return workspace->WatchedPrices(); });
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
    if (tabs->currentWidget() == rulesPage && rulesPage->IsBuilt()) {
        title = rulesPage->WindowTitle();
    }
    setWindowTitle(title);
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
                             QDir::toNativeSeparators(PathText(app.programDirectory))));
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
    const std::string bytes = Settings().WindowGeometry();
    if (!bytes.empty()) {
        restoreGeometry(QByteArray::fromStdString(bytes));
    }
}

void MainWindow::SaveWindowGeometry() {
    const QByteArray geometry = saveGeometry();
    Settings().SetWindowGeometry(
        std::string_view(geometry.constData(), static_cast<std::size_t>(geometry.size())));
}

QMenuBar* MainWindow::ShipMenu() const {
    return shipsPage->ShipMenu();
}

QMenuBar* MainWindow::CurrentMenuBar() const {
    for (QMenuBar* bar : menuHost->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isHidden()) {
            return bar;
        }
    }
    return nullptr;
}

void MainWindow::OnPointsSystem() {
    // The command acts on the current page's document, and on no other: the
    // dialog opens on that document's system, so Enter keeps it.
    std::optional<DocumentKind> document;
    const PointsSystem* current = nullptr;
    if (tabs->currentWidget() == shipsPage) {
        document = DocumentKind::Ship;
        current = workspace->Ship().System();
    } else if (tabs->currentWidget() == fleetsPage) {
        document = DocumentKind::Roster;
        current = workspace->Roster().System();
    }
    PointSystemsDialog dialog(app, this, current);
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedSystem == nullptr) {
        return;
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
            ShowPageMenu(shipsPage->ShipMenu());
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
