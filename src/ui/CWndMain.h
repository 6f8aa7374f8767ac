#pragma once

#include <QDialog>
#include <memory>

#include "app/AppState.h"
#include "app/RulesReload.h"
#include "workspace/Workspace.h"

class CDlgFleet;
class CDlgLibrary;
class CDlgGuide;
class CDlgPriceChanges;
class CDlgRulesReport;
class CDlgShip;
class QLabel;
class QPushButton;
class RulesWatcher;
class QMenu;
class QMenuBar;
class QTabWidget;

// The program's window: the "Ships", "Fleets" and "Library" tabs and the menu bar of the
// active page.
// There is no OK, Cancel or Apply; "E&xit" and the close box end it.
class CWndMain : public QDialog {
    Q_OBJECT
  public:
    explicit CWndMain(AppState& app, QWidget* parent = nullptr);
    ~CWndMain() override;

    // The open documents and the rules the pages show.
    Workspace& Work() { return *workspace; }

    CDlgShip* ShipsPage() const { return shipsPage; }
    CDlgFleet* FleetsPage() const { return fleetsPage; }
    CDlgLibrary* LibraryPage() const { return libraryPage; }
    QMenuBar* ShipMenu() const { return shipMenu; }
    // The player's guide, once Help > Orvalis Help has shown it.
    CDlgGuide* GuideWindow() const { return guideWindow; }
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

    // The Recent Ships submenu as it is now (it reads the settings file when it
    // opens).
    QMenu* RecentShipsMenu() const { return recentShipsMenu; }
    void FillRecentShipsMenu();

    // Reads the rules files again (Reload Rules, F5, and whenever the watcher
    // sees them change): the open design and roster keep their choices and are
    // priced anew; the line under the pages says what changed.
    void ReloadRules();
    RulesWatcher* Watcher() const { return rulesWatcher; }
    QLabel* ReloadStatusLabel() const { return reloadStatusLabel; }
    // The Rules Report and Price Changes windows, made when first opened.
    CDlgRulesReport* OpenRulesReport();
    CDlgPriceChanges* OpenPriceChanges();

    // Exit and the close box: the open design's unsaved changes are asked about
    // first, and the window's place is remembered.
    void reject() override;

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void LoadShipMenu();
    void OnCommand(int command);
    void OnPointsSystem();
    void OnAppAbout();
    void OnHelp();
    void ShowPageMenu(QMenuBar* menu);
    void AddLibraryPage();
    void ShowDesignState();
    void OnRecentShip(int index);
    void RememberShipFile(const QString& path);
    void RestoreWindowGeometry();
    void SaveWindowGeometry();
    void AddReloadLine(QLayout* layout);

    AppState& app;
    // Made before the pages and kept until they are gone.
    std::unique_ptr<Workspace> workspace;
    WorkspaceSubscription watcherSubscription;
    QTabWidget* tabs;
    CDlgShip* shipsPage;
    CDlgFleet* fleetsPage;
    CDlgLibrary* libraryPage = nullptr;
    QMenuBar* shipMenu = nullptr;
    QMenu* recentShipsMenu = nullptr;
    CDlgGuide* guideWindow = nullptr;
    QList<QAction*> designActions;  // useful only while a design is open
    RulesWatcher* rulesWatcher = nullptr;
    QLabel* reloadStatusLabel = nullptr;
    QPushButton* reloadDetailsButton = nullptr;
    CDlgRulesReport* rulesReport = nullptr;
    CDlgPriceChanges* priceChanges = nullptr;
    // The ship files of the program directory, kept for pricing after a reload.
    std::unique_ptr<ShipFolderPrices> folderPrices;
    ReloadResult lastReload;  // its old rules already freed
    bool reloaded = false;    // whether lastReload holds a reload
};
