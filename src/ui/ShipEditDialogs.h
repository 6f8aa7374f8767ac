#pragma once

#include <QObject>

struct AppState;
class CostBreakdownDialog;
class ShipDocument;
struct ShipClass;
class ShipsPage;
class Workspace;

// The dialogs the Ships page opens on its design: a weapon system to add or
// change, a special to add, and the cost breakdown beside the window. Each
// edits a copy; the design takes what was chosen and the page shows it.
class ShipEditDialogs : public QObject {
    Q_OBJECT
  public:
    ShipEditDialogs(ShipsPage& page, Workspace& workspace);

    void AddWeapon();
    void EditWeapon(int row);
    void NewSpecial();
    // The cost breakdown beside the page (opened once, then refreshed on every
    // change) and, from it, the prices under every loaded system.
    void ShowCostBreakdown();
    void ShowPricesUnderEverySystem();
    void RefreshCostBreakdown();
    CostBreakdownDialog* BreakdownDialog() const { return breakdownDialog; }

  private:
    // The weapon dialog on `ship`, a copy of the design, for `slot` (-1: a new
    // weapon); true when the player confirmed and the copy holds the choice.
    bool ChooseWeapon(ShipClass& ship, int slot);

    ShipsPage& page;
    Workspace& workspace;
    ShipDocument& document;
    CostBreakdownDialog* breakdownDialog = nullptr;
};
