#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include <vector>

#include "app/AppState.h"
#include "app/ShipCard.h"
#include "app/ShipDocument.h"
#include "ship/ShipClass.h"
#include "workspace/Workspace.h"

class CostBreakdownDialog;
class ListColumns;
class HistoryActions;
class SpinButton;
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
// and Redo are the document's. It follows what the workspace tells it. Controls
// by objectName: fleetCombo, classNameEdit, fudgeCombo, pointsEdit, shipTypeCombo,
// hitsEdit, hitsNoteLabel, hitsSpin, speedCombo, turnCombo, shieldsCombo,
// turretsCombo, armorCombo, notesEdit, weaponsList,
// addWeaponButton, editWeaponButton, deleteWeaponButton, specialsList,
// newSpecialButton, removeSpecialButton, costBreakdownButton, stalePriceLabel, designProblemsLabel,
// unpricedLabel, classNameLimitLabel.
class ShipsPage : public QWidget {
    Q_OBJECT
  public:
    explicit ShipsPage(Workspace& workspace, QWidget* parent = nullptr);
    ~ShipsPage() override;

    // The main window's menu bar for this page, once the window has made it; the
    // Points System item then shows the design's system once one was loaded or
    // chosen.
    void SetShipMenu(QMenuBar* menu) { shipMenu = menu; }
    // Undo and Redo of the design, added to the window's Edit menu for this page.
    HistoryActions* AddHistoryActions(QMenu* edit);

    // The hits spin: up is -1, down +1.
    void OnHitsSpin(int delta);
    void OnHitsTyped(const QString& text);

    void OnNewShip();
    void OnLoadShip();
    // False when nothing was saved.
    bool OnSaveShip();
    // Asks for a class name and saves the design under it.
    bool OnSaveShipAs();
    void OnCloseShip();
    void OnAddWeapon();
    void OnEditWeapon();
    void OnDeleteWeapon();
    void OnNewSpecial();
    void OnRemoveSpecial();
    // The cost breakdown beside the page (opened once, then refreshed on every
    // change) and, from it, the prices under every loaded system.
    void OnCostBreakdown();
    void OnPricesUnderEverySystem();
    CostBreakdownDialog* BreakdownDialog() const { return breakdownDialog; }

    const ShipDocument& Document() const { return document; }
    // The design as last priced.
    const ShipClass& Design() const { return document.Priced(); }
    bool IsShipOpen() const { return document.IsOpen(); }

    // Opens a ship file as Load Ship does with the file chosen. A file that
    // cannot be read is named in a message and nothing changes. False when it
    // was not opened.
    bool OpenShipFile(const QString& path);

    // Whether the open design differs from its file (or, never saved, from how
    // it was started).
    bool IsModified() const { return document.IsModified(); }
    // Asks "Save changes to <class>?" about a modified design. False: keep it
    // open (Cancel, or the save failed).
    bool MaySaveChanges();
    // The class name as typed; empty when no design is open.
    QString ClassNameShown() const;

    // The open design's card (what is printed, exported and copied).
    ShipCard CurrentCard() const;
    void OnPrint();
    void OnPrintPreview();
    void OnExportPdf();
    void OnCopyAsText();

  signals:
    // The design was opened, changed, saved or closed: the window's title and
    // commands follow.
    void DesignStateChanged();
    // A ship file was loaded from or saved to `path`.
    void ShipFileUsed(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void LayOutControls();
    void ConnectControls();
    void SetUpLists();
    void SetToolTips();
    void PostActivated();
    void OnClassNameEdited(const QString& text);
    void OnNotesChanged();

    // After each change of the document: the Edit menu's steps, the controls,
    // the window's title.
    void AfterChange();
    void ShowHistory();
    void UndoStep();
    void RedoStep();
    void OnWorkspaceChanged(const WorkspaceEvent& event);
    void ShowDocument();
    void ShowClosed();
    void ShowRuleLists();
    void ShowChoice(QComboBox* list, const std::vector<std::string>& entries, int selection,
                    std::string_view value);
    void ShowRows(const ShipClass& shown);
    void ClearRows();
    void EnableDesignControls(bool open);
    void ShowPointsSystemName();
    void RefreshCostBreakdown();
    // Load Ship once the file is chosen; false when it could not be read.
    bool LoadShipFrom(const QString& path);
    // Save under `name`, asking before another design's file is replaced.
    bool SaveUnder(const std::string& name);

    Workspace& workspace;
    AppState& app;
    ShipDocument& document;
    WorkspaceSubscription subscription;
    HistoryActions* history = nullptr;
    QMenuBar* shipMenu = nullptr;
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
    CostBreakdownDialog* breakdownDialog = nullptr;
};
