#pragma once

#include <QObject>

struct AppState;
class CostBreakdownDialog;
class ShipDocument;
struct ShipClass;
class Workspace;

// The dialogs the Ships page opens on its design: a weapon system to add or
// change, a special to add, and the cost breakdown beside the window. Each
// edits a copy; the design takes what was chosen and the page shows it.
class ShipEditDialogs : public QObject {
    Q_OBJECT
  public:
    // `page` parents the dialogs; the cost breakdown opens beside its window.
    ShipEditDialogs(QWidget& page, Workspace& workspace);

    void AddWeapon();
    void EditWeapon(int row);
    void NewSpecial();
    // The cost breakdown beside the page (opened once, then refreshed on every
    // change) and, from it, the prices under every loaded system.
    void ShowCostBreakdown();
    void ShowPricesUnderEverySystem();
    void RefreshCostBreakdown();
    CostBreakdownDialog* BreakdownDialog() const { return breakdownDialog; }

  signals:
    // The design took what a dialog chose, for the page to show; after a new
    // special, the page selects it.
    void Changed();
    void SpecialAdded();

  private:
    // The weapon dialog on `ship`, a copy of the design, for `slot` (-1: a new
    // weapon); true when the player confirmed and the copy holds the choice.
    bool ChooseWeapon(ShipClass& ship, int slot);

    QWidget& page;
    Workspace& workspace;
    ShipDocument& document;
    CostBreakdownDialog* breakdownDialog = nullptr;
};
