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

// The Ships page: the view of the design being edited (a ShipDocument). It shows
// the document and sends it the player's changes; Undo and Redo are the
// document's. Controls by objectName: fleetCombo, classNameEdit, fudgeCombo,
// pointsEdit, shipTypeCombo, hitsEdit, hitsNoteLabel, hitsSpin, speedCombo, turnCombo,
// shieldsCombo, turretsCombo, armorCombo, notesEdit, weaponsList,
// addWeaponButton, editWeaponButton, deleteWeaponButton, specialsList,
// newSpecialButton, removeSpecialButton, costBreakdownButton, stalePriceLabel,
// unpricedLabel, classNameLimitLabel.
class CDlgShip : public QWidget {
    Q_OBJECT
  public:
    explicit CDlgShip(AppState& app, QWidget* parent = nullptr);
    ~CDlgShip() override;

    // The main window's menu bar for this page, once the window has made it; the
    // Points System item then shows the active system's name.
    void SetShipMenu(QMenuBar* menu) { shipMenu = menu; }

    // The active points system changed: the open design is resolved under it by
    // its names (one step of Undo); with none open the rule lists follow it.
    void OnActiveSystemChanged();
    // The rules were read again: the open design is resolved anew, its choices
    // and history kept.
    void OnRulesReloaded();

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
    CDlgCostBreakdown* CostBreakdownDialog() const { return breakdownDialog; }

    const ShipDocument& Document() const { return document; }
    // The design as last priced.
    const ShipClass& Design() const { return document.Priced(); }
    bool IsShipOpen() const { return document.IsOpen(); }

    // Opens a ship file as Load Ship does with the file chosen. A file that
    // cannot be read is named in a message and nothing changes. False when it
    // was not opened.
    bool OpenShipFile(const QString& path);

    // The document's history as the Edit menu shows it: every change is a step
    // of Undo and Redo; New, Load and Close clear it.
    QUndoStack* UndoStack() const { return undoStack; }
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
    // A ship file was written: rosters that field the class price it anew.
    void ShipSaved();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    friend class DocumentStep;

    void CreateControls();
    void LayOutControls();
    void ConnectControls();
    void SetUpLists();
    void SetToolTips();
    void OnSetActive();
    void OnClassNameEdited(const QString& text);
    void OnNotesChanged();

    // After each change of the document: the Edit menu's steps, the controls,
    // the window's title.
    void AfterChange();
    void MirrorHistory();
    void UndoStep();
    void RedoStep();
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

    AppState& app;
    ShipDocument document;
    QUndoStack* undoStack;  // owned; no Qt parent, so it goes before the page's widgets
    QMenuBar* shipMenu = nullptr;
    // The system whose name the menu item shows.
    const PointsSystem* namedSystem = nullptr;
    // The controls are being set from the document: what they report is no change.
    bool showing = false;
    // The Edit menu's steps are being made to match the document's.
    bool mirroring = false;

    QGroupBox* generalGroup;
    QComboBox* fleetCombo;
    QLineEdit* classNameEdit;
    QComboBox* fudgeCombo;
    QLineEdit* pointsEdit;
    QComboBox* shipTypeCombo;
    QLineEdit* hitsEdit;
    QLabel* hitsNoteLabel;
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
    QLabel* unpricedLabel;
    QLabel* classNameLimitLabel;
    CDlgCostBreakdown* breakdownDialog = nullptr;
};
