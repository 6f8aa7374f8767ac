#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "app/AppState.h"
#include "fleet/GamePack.h"
#include "fleet/Roster.h"
#include "fleet/RosterDocument.h"
#include "fleet/RosterRules.h"
#include "ui/FleetsPageMenu.h"
#include "workspace/Workspace.h"

class FleetFileCommands;
class PrintCommands;
class WindowCommands;
class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTreeView;
class RosterTreeModel;

// The Fleets page: the player assembles a fleet for a game from a fleet list and
// the ship classes of the program directory, and sees its total and every rule
// of the list it breaks after each change. The page is a view of a
// RosterDocument (the workspace's): it shows the document and sends it the
// player's changes, and follows what the workspace tells it.
// The controls are made when the page is first shown, so start-up does not pay
// for them. Controls by objectName: fleetListCombo, pointsLimitSpin,
// totalLabel, leftLabel, noListLabel, duplicateSquadronAction, rosterTree, addCommanderButton,
// addExtraButton, addSquadronButton, addShipButton, countSpin, removeButton, problemsList; the
// page's menu bar is fleetMenu.
class FleetsPage : public QWidget {
    Q_OBJECT
  public:
    FleetsPage(Workspace& workspace, WindowCommands& commands, QWidget* parent = nullptr);
    ~FleetsPage() override;

    // Makes the controls and the menu bar unless they are made already.
    void EnsureBuilt();
    bool IsBuilt() const { return built; }
    // The page's menu bar; the main window puts it up while the page is active.
    QMenuBar* FleetMenu();

    // New Fleet and Load Fleet (FleetFileCommands): each asks first about unsaved changes.
    void OnNewFleet();
    void OnLoadFleet();
    // The game pack, printed and exported: the roster sheet and a record card per ship class.
    GamePack CurrentPack() const;
    // Opens a roster file given on the command line, asking first about unsaved
    // changes. False when it was not opened; the player is told why.
    bool OpenRosterFile(const QString& path);
    // Asks about unsaved changes: false when the player chose to keep the roster open.
    bool MayCloseRoster();

    // The roster commands of the buttons and the tree's context menu.
    void OnAddCommander();
    void OnAddExtra();
    void OnAddSquadron();
    void OnAddShip();
    void OnRemove();
    void SetSelectedCount(int count);
    // Adds one ship of `shipClass` to squadron `squadron` (the selected one when
    // negative) if the squadron's group may take it; otherwise says why. True
    // when it was added.
    bool AddShipClass(std::string_view shipClass, int squadron = -1);
    void OnUndo();
    void OnRedo();

    // The window's title while the page is active: the roster's file name with a
    // '*' while it differs from its file ("Greyreach Patrol* - Orvalis").
    QString WindowTitle() const;
    // The Recent Rosters submenu; it reads the settings file when it opens.
    QMenu* RecentRostersMenu() const;
    void FillRecentRostersMenu();

    bool IsRosterOpen() const { return document.IsOpen(); }
    bool IsModified() const { return document.IsModified(); }
    const Roster& CurrentRoster() const { return document.Value(); }
    const RosterCosts& Costs() const { return document.Costs(); }
    QString RosterPath() const;
    const RosterDocument& Document() const { return document; }

  signals:
    // The roster was opened, changed, saved or closed: the title may change.
    void RosterStateChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What the page's file commands changed, shown: a roster opened (nothing
    // selected in it), a roster saved.
    void ShowOpened();
    void ShowSaved();
    void FocusListChoice();
    // Shows the document, selecting `select` (else the row selected before) again.
    void ShowRoster(const std::optional<RosterPlace>& select = std::nullopt);

    void CreateControls();
    void LayOutControls();
    void ConnectControls();
    void CreateCommands();
    void FillListCombo();
    void FillTree();
    void ShowTotal();
    void ShowProblems();
    void UpdateCommands();
    void UpdateUndoRedo();
    void ShowPointsSystemName();
    void OnWorkspaceChanged(const WorkspaceEvent& event);
    // Shows the document after an edit, selecting `next` when there is one.
    void Edited(const std::optional<RosterPlace>& next);
    void OnListChosen(int index);
    void OnLimitChanged(int limit);
    void OnProblemChosen(int row);
    void OnTreeMenu(const QPoint& position);
    const FleetList* CurrentList() const;
    RosterPlace SelectedPlace() const;
    std::optional<RosterChoice> SelectedGroup() const;
    void SelectPlace(const RosterPlace& place);

    Workspace& workspace;
    AppState& app;
    bool built = false;
    bool showing = false;  // while the controls are filled from the roster
    RosterDocument& document;
    WorkspaceSubscription subscription;
    WindowCommands& commands;
    FleetFileCommands* files = nullptr;
    PrintCommands* printing = nullptr;
    FleetsPageMenu menu;

    QComboBox* fleetListCombo = nullptr;
    QSpinBox* pointsLimitSpin = nullptr;
    QLabel* totalLabel = nullptr;
    QLabel* leftLabel = nullptr;
    QLabel* noListLabel = nullptr;
    RosterTreeModel* treeModel = nullptr;
    QTreeView* rosterTree = nullptr;
    QPushButton* addCommanderButton = nullptr;
    QPushButton* addExtraButton = nullptr;
    QPushButton* addSquadronButton = nullptr;
    QPushButton* addShipButton = nullptr;
    QSpinBox* countSpin = nullptr;
    QPushButton* removeButton = nullptr;
    QListWidget* problemsList = nullptr;
    QAction* addCommanderAction = nullptr;
    QAction* addExtraAction = nullptr;
    QAction* addSquadronAction = nullptr;
    QAction* addShipAction = nullptr;
    QAction* removeAction = nullptr;
    QAction* duplicateSquadronAction = nullptr;
};
