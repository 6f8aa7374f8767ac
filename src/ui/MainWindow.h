#pragma once

#include <QMainWindow>
#include <memory>

#include "app/AppState.h"
#include "app/RulesReload.h"
#include "workspace/Workspace.h"

class FleetsPage;
class LibraryPage;
class GuideDialog;
class PriceChangesDialog;
class RulesPage;
class RulesReportDialog;
class ShipsPage;
class QCloseEvent;
class QLabel;
class QPushButton;
class RulesWatcher;
class WindowCommands;
class QMenu;
class QMenuBar;
class QTabWidget;
class QTimer;

// The program's window: the "Ships", "Fleets" and "Library" tabs, the menu bar of
// the active page, and a status bar for the reload line and the last save.
// Run by the application's event loop, so only the dialogs it opens are modal.
// There is no OK, Cancel or Apply; "E&xit" and the close box end it.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(AppState& app, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The open documents and the rules the pages show.
    Workspace& Work() { return *workspace; }

    ShipsPage* ShipsPageTab() const { return shipsPage; }
    FleetsPage* FleetsPageTab() const { return fleetsPage; }
    LibraryPage* LibraryPageTab() const { return libraryPage; }
    RulesPage* RulesPageTab() const { return rulesPage; }
    QMenuBar* ShipMenu() const;
    // The player's guide, once Help > Orvalis Help has shown it.
    GuideDialog* GuideWindow() const { return guideWindow; }
    // The menu bar on show now.
    QMenuBar* CurrentMenuBar() const;

    // Files named on the command line, or handed over by the desktop, in order:
    // each goes where its extension says. One that cannot be opened gets a
    // message; the others are opened all the same.
    void OpenFiles(const QStringList& paths);
    bool OpenFile(const QString& path);
    // A fleet roster (.ofr): opened on the Fleets page, after asking about the
    // unsaved changes of the roster open there.
    bool OpenRoster(const QString& path);

    // Reads the rules files again (Reload Rules, F5, and whenever the watcher
    // sees them change): the open design and roster keep their choices and are
    // priced anew; the line under the pages says what changed.
    void ReloadRules();
    RulesWatcher* Watcher() const { return rulesWatcher; }
    QLabel* ReloadStatusLabel() const { return reloadStatusLabel; }
    // The short note after a save ("Saved Vigil.osf"); empty once it has gone.
    QLabel* SavedStatusLabel() const { return savedStatusLabel; }
    // The Rules Report and Price Changes windows, made when first opened.
    RulesReportDialog* OpenRulesReport();
    PriceChangesDialog* OpenPriceChanges();

  protected:
    // Exit and the close box: the open design's and roster's unsaved changes
    // are asked about first, and the window's place is remembered.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void ConnectWindowCommands();
    void OnPointsSystem();
    void OnAppAbout();
    void OnHelp();
    void ShowPageMenu(QMenuBar* menu);
    void AddLibraryPage();
    void AddRulesPage();
    void ShowDesignState();
    void RestoreWindowGeometry();
    void SaveWindowGeometry();
    void AddStatusBar();
    void AddPageTurnKeys();
    void ShowFileNote(const QString& note);
    void ShowStartProblems();
    void ShowSaved(const QString& path);

    AppState& app;
    // Made before the pages and kept until they are gone.
    std::unique_ptr<Workspace> workspace;
    WorkspaceSubscription watcherSubscription;
    QTabWidget* tabs;
    ShipsPage* shipsPage;
    FleetsPage* fleetsPage;
    LibraryPage* libraryPage = nullptr;
    RulesPage* rulesPage = nullptr;
    WindowCommands* commands = nullptr;  // what every page's menu bar asks of the window
    GuideDialog* guideWindow = nullptr;
    RulesWatcher* rulesWatcher = nullptr;
    QLabel* reloadStatusLabel = nullptr;
    QPushButton* reloadDetailsButton = nullptr;
    QLabel* savedStatusLabel = nullptr;
    QTimer* savedStatusTimer = nullptr;
    QWidget* menuHost = nullptr;  // holds every page's menu bar; the active one shows
    RulesReportDialog* rulesReport = nullptr;
    PriceChangesDialog* priceChanges = nullptr;
    // The ship files of the program directory, kept for pricing after a reload.
    std::unique_ptr<ShipFolderPrices> folderPrices;
    ReloadResult lastReload;  // its old rules already freed
    bool reloaded = false;    // whether lastReload holds a reload
};
