#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/AppState.h"
#include "fleet/GamePack.h"
#include "fleet/Roster.h"
#include "fleet/RosterRules.h"
#include "fleet/ShipPrices.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The Fleets page: the player assembles a fleet for a game from a fleet list and
// the ship classes of the program directory, and sees its total and every rule
// of the list it breaks after each change. The controls are made when the page
// is first shown, so start-up does not pay for them. Controls by objectName:
// fleetListCombo, pointsLimitSpin, totalLabel, rosterTree, addCommanderButton,
// addExtraButton, addSquadronButton, addShipButton, countSpin, removeButton,
// problemsList; the page's menu bar is fleetMenu.
class CDlgFleet : public QWidget {
    Q_OBJECT
  public:
    explicit CDlgFleet(AppState& app, QWidget* parent = nullptr);
    ~CDlgFleet() override;

    // Makes the controls and the menu bar unless they are made already.
    void EnsureBuilt();
    bool IsBuilt() const { return built; }
    // The page's menu bar; the main window puts it up while the page is active.
    QMenuBar* FleetMenu();

    // The File menu's commands. Each that would drop unsaved changes asks first.
    void OnNewFleet();
    void OnLoadFleet();
    bool OnSaveFleet();
    bool OnSaveFleetAs();
    void OnCloseFleet();
    void OnCopyAsText();
    // The game pack: the roster sheet and a record card per ship class.
    void OnPrint();
    void OnPrintPreview();
    void OnExportPdf();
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

    // A ship file was saved, or the active points system changed: price anew.
    void OnShipClassSaved();
    void OnPointsSystemChanged();
    // The rules were read again: the open roster keeps its entries and its
    // system by name, and is priced anew; its unsaved state stays as it was.
    void OnRulesReloaded();

    bool IsRosterOpen() const { return rosterOpen; }
    bool IsModified() const { return modified; }
    const Roster& CurrentRoster() const { return roster; }
    const RosterCosts& Costs() const { return costs; }
    const QString& RosterPath() const { return rosterPath; }

  signals:
    // Exit, Points System and About from the page's own menu bar: the window's.
    void WindowCommand(int command);
    // Load Fleet made the roster's points system the active one.
    void ActiveSystemChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void LayOutControls();
    void ConnectControls();
    void CreateMenu();
    void FillListCombo();
    bool CanOpen(const QString& path);
    bool ReadRoster(const QString& path);
    void OpenRoster(Roster fresh, const QString& path);
    void Reprice();
    void ShowRoster();
    void FillTree();
    void FillCommanders();
    void FillGroups();
    QTreeWidgetItem* AddRow(QTreeWidgetItem* parent, const RosterPlace& place, const QString& name);
    int GroupPosition(const FleetListGroup* group) const;
    void ShowTotal();
    void ShowProblems();
    void UpdateCommands();
    void ShowPointsSystemName();
    void Changed();
    bool SaveTo(const QString& path);
    QString SuggestedPath(const QString& extension) const;
    void OnListChosen(int index);
    void OnLimitChanged(int limit);
    void OnProblemChosen(int row);
    void OnTreeMenu(const QPoint& position);
    const FleetList* CurrentList() const;
    RosterPlace SelectedPlace() const;
    std::optional<RosterChoice> SelectedGroup() const;
    void SelectPlace(const RosterPlace& place);

    AppState& app;
    bool built = false;
    bool rosterOpen = false;
    bool modified = false;
    bool showing = false;  // while the controls are filled from the roster
    Roster roster;
    RosterCosts costs;
    QString rosterPath;
    std::unique_ptr<ShipPriceBook> prices;
    const PointsSystem* pricedUnder = nullptr;
    QHash<QString, QStringList> rowProblems;  // by place, while the tree is filled

    QMenuBar* fleetMenu = nullptr;
    QAction* pointsSystemAction = nullptr;
    QComboBox* fleetListCombo = nullptr;
    QSpinBox* pointsLimitSpin = nullptr;
    QLabel* totalLabel = nullptr;
    QTreeWidget* rosterTree = nullptr;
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
    QList<QAction*> rosterActions;  // those that need an open roster
};
