#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include <vector>

#include "app/ShipCard.h"
#include "app/ShipDocument.h"
#include "ship/ShipClass.h"
#include "ui/ShipsPageMenu.h"
#include "workspace/Workspace.h"

class CostBreakdownDialog;
class ListColumns;
class PrintCommands;
class ShipEditDialogs;
class ShipFileCommands;
class SpinButton;
class WindowCommands;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

// The Ships page: the view of the design being edited (the workspace's
// ShipDocument). It shows the document and sends it the player's changes; Undo
// and Redo are the document's. It follows what the workspace tells it. Its File
// commands, its printing and its edit dialogs are helpers of their own; its menu
// bar is shipMenu (ShipsPageMenu.h). Controls
// by objectName: fleetCombo, classNameEdit, fudgeCombo, pointsEdit, shipTypeCombo,
// hitsEdit, hitsNoteLabel, hitsSpin, speedCombo, turnCombo, shieldsCombo,
// turretsCombo, armorCombo, notesEdit, weaponsList,
// addWeaponButton, editWeaponButton, deleteWeaponButton, specialsList,
// newSpecialButton, removeSpecialButton, costBreakdownButton, stalePriceLabel, designProblemsLabel,
// unpricedLabel, classNameLimitLabel.
class ShipsPage : public QWidget {
    Q_OBJECT
  public:
    ShipsPage(Workspace& workspace, WindowCommands& commands, QWidget* parent = nullptr);
    ~ShipsPage() override;

    // The page's menu bar; the main window puts it up while the page is active.
    QMenuBar* ShipMenu() const { return menu.bar; }
    // Reload Rules, whose F5 the window takes for every page.
    QAction* ReloadRulesAction() const { return menu.reloadRules; }
    // The Recent Ships submenu as it is now (it reads the settings file when it opens).
    QMenu* RecentShipsMenu() const;
    void FillRecentShipsMenu();

    // The hits spin: up is -1, down +1.
    void OnHitsSpin(int delta);
    void OnHitsTyped(const QString& text);
    void Undo();
    void Redo();

    const ShipDocument& Document() const { return document; }
    // The design as last priced.
    const ShipClass& Design() const { return document.Priced(); }
    bool IsShipOpen() const { return document.IsOpen(); }
    // Whether the open design differs from its file (or, never saved, from how
    // it was started).
    bool IsModified() const { return document.IsModified(); }
    // The class name as typed; empty when no design is open.
    QString ClassNameShown() const;
    CostBreakdownDialog* BreakdownDialog() const;

    // Opens a ship file as Load Ship does with the file chosen; false when it
    // was not opened, and the player was told why.
    bool OpenShipFile(const QString& path);
    // Asks about the unsaved changes of the design. False: keep it open.
    bool MaySaveChanges();

    // The open design's card (what is printed, exported and copied).
    ShipCard CurrentCard() const;

  signals:
    // The design was opened, changed, saved or closed: the window's title follows.
    void DesignStateChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // What the page's commands changed, shown: a design opened (its rows
    // filled afresh), the design closed, any other change.
    void ShowOpened();
    void ShowClosedDesign();
    void AfterChange();
    // The Points System item names the design's system from now on.
    void NameTheSystem() { namesSystem = true; }
    void FocusClassName();
    void SelectLastSpecial();

    void CreateControls();
    void LayOutControls();
    void ConnectControls();
    void SetUpLists();
    void CreateCommands(WindowCommands& commands);
    void PostActivated();
    void OnClassNameEdited(const QString& text);
    void OnNotesChanged();
    void OnDeleteWeapon();
    void OnRemoveSpecial();

    void ShowHistory();
    void OnWorkspaceChanged(const WorkspaceEvent& event);
    void ShowDocument();
    void ShowClosed();
    void ShowRuleLists();
    void ShowRows(const ShipClass& shown);
    void ClearRows();
    void EnableDesignControls(bool open);
    void ShowPointsSystemName();

    Workspace& workspace;
    ShipDocument& document;
    WorkspaceSubscription subscription;
    ShipFileCommands* files = nullptr;
    PrintCommands* printing = nullptr;
    ShipEditDialogs* dialogs = nullptr;
    ShipsPageMenu menu;
    // The menu item names the design's system from the first load or choice on.
    bool namesSystem = false;
    // The controls are being set from the document: what they report is no change.
    bool showing = false;

    QGroupBox* generalGroup;
    QComboBox* fleetCombo;
    QLineEdit* classNameEdit;
    QComboBox* fudgeCombo;
    QLineEdit* pointsEdit;
    QComboBox* shipTypeCombo;
    QLineEdit* hitsEdit;
    QLabel* hitsNoteLabel;
    SpinButton* hitsSpin;
    QComboBox* speedCombo;
    QComboBox* turnCombo;
    QComboBox* shieldsCombo;
    QComboBox* turretsCombo;
    QComboBox* armorCombo;
    QPlainTextEdit* notesEdit;
    ListColumns* weaponsList;
    QPushButton* addWeaponButton;
    QPushButton* editWeaponButton;
    QPushButton* deleteWeaponButton;
    ListColumns* specialsList;
    QPushButton* newSpecialButton;
    QPushButton* removeSpecialButton;
    QPushButton* costBreakdownButton;
    QLabel* stalePriceLabel;
    QLabel* problemsLabel;  // what the rules price otherwise than the design reads
    QLabel* unpricedLabel;
    QLabel* classNameLimitLabel;
};
