#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include "app/AppState.h"
#include "app/ShipCard.h"
#include "ship/ShipClass.h"
#include "ship/ShipFile.h"
#include "ui/ShipHistory.h"

class CDlgCostBreakdown;
class CListColumns;
class CSpinButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QUndoStack;
struct ShipSelections;

// The Ships page: the player designs one ship class and sees its points after
// every choice. Controls by objectName: fleetCombo, classNameEdit, fudgeCombo,
// pointsEdit, shipTypeCombo, hitsLabel, hitsSpin, speedCombo, turnCombo,
// shieldsCombo, turretsCombo, armorCombo, notesEdit, weaponsList,
// addWeaponButton, editWeaponButton, deleteWeaponButton, specialsList,
// newSpecialButton, removeSpecialButton, costBreakdownButton, stalePriceLabel.
class CDlgShip : public QWidget {
    Q_OBJECT
  public:
    explicit CDlgShip(AppState& app, QWidget* parent = nullptr);

    // The main window's menu bar for this page, once the window has made it; the
    // Points System item then shows the active system's name.
    void SetShipMenu(QMenuBar* menu) { shipMenu = menu; }

    // Refills the rule lists from the active system, keeping every choice whose
    // text it still has and the hits as they were. Does not recompute.
    void FillFromPointsSystem();
    void OnFleetChanged();
    void OnShipTypeChanged();
    // Reads the controls into the design, prices it and shows the points.
    void RecomputePoints();
    void OnHitsSpin(int delta);
    void EnableDesignControls();

    // Select the first entry equal to `text` (case ignored) or to the decimal text
    // of `n`; nothing changes when none is.
    static void SelectComboText(QComboBox* list, std::string_view text);
    static void SelectComboNumber(QComboBox* list, int n);

    // The four texts to and from their controls. Reading fails only when Save asked
    // for the class name and it is empty.
    bool ReadControls();
    void WriteControls();

    void OnNewShip();
    void OnLoadShip();
    // False when nothing was saved.
    bool OnSaveShip();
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
    CDlgCostBreakdown* CostBreakdownDialog() const { return breakdownDialog; }

    const ShipClass& Design() const { return design; }
    bool IsShipOpen() const { return shipOpen; }

    // Opens a ship file as Load Ship does with the file chosen. A file that
    // cannot be read is named in a message and nothing changes. False when it
    // was not opened.
    bool OpenShipFile(const QString& path);

    // The open design's history: every change is a step of Undo and Redo;
    // New, Load and Close clear it.
    QUndoStack* UndoStack() const { return history.Stack(); }
    ShipSnapshot TakeSnapshot() const;
    void RestoreSnapshot(const ShipSnapshot& snapshot);
    // Records the change just made to the open design as one step of Undo.
    void NoteChange(const QString& what, int mergeId = -1) { history.Note(what, mergeId); }
    // Whether the open design differs from its file (or, never saved, from how
    // it was started).
    bool IsModified() const { return history.IsModified(); }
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
    // A ship file was written: rosters that field the class price it anew.
    void ShipSaved();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void LayOutControls();
    void ConnectControls();
    void SetUpLists();
    void OnSetActive();
    void ShowWeaponRow(const ShipClass& ship, int index);
    void ShowSpecialRow(const ShipClass& ship);
    void ApplyLoadedSelections(const ShipSelections& selections);
    const FleetRules* SelectedFleet() const;
    const HullType* SelectedHull() const;
    void ShowPointsSystemName();
    void RefreshCostBreakdown();
    void ShowStalePrice();
    // Load Ship once the file is chosen; false when it could not be read.
    bool LoadShipFrom(const QString& path);
    void ConnectHistory();

    AppState& app;
    QMenuBar* shipMenu = nullptr;

    QGroupBox* generalGroup;
    QComboBox* fleetCombo;
    QLineEdit* classNameEdit;
    QComboBox* fudgeCombo;
    QLineEdit* pointsEdit;
    QComboBox* shipTypeCombo;
    QLabel* hitsLabel;
    CSpinButton* hitsSpin;
    QComboBox* speedCombo;
    QComboBox* turnCombo;
    QComboBox* shieldsCombo;
    QComboBox* turretsCombo;
    QComboBox* armorCombo;
    QPlainTextEdit* notesEdit;
    CListColumns* weaponsList;
    QPushButton* addWeaponButton;
    QPushButton* editWeaponButton;
    QPushButton* deleteWeaponButton;
    CListColumns* specialsList;
    QPushButton* newSpecialButton;
    QPushButton* removeSpecialButton;
    QPushButton* costBreakdownButton;
    QLabel* stalePriceLabel;
    CDlgCostBreakdown* breakdownDialog = nullptr;

    QString classNameText;
    QString hitsText;
    QString pointsText;
    QString notesText;
    ShipClass design{};
    bool shipOpen = false;
    bool checkNameOnSave = false;
    // The price the open design's file was saved with, to say when the rules
    // now give another one.
    SavedPoints savedPoints;
    ShipHistory history{*this};
};
