#pragma once

#include <QDialog>

#include "app/AppState.h"
#include "ship/ShipClass.h"

class QBoxLayout;
class QLabel;
struct PriceExplanation;
class QPushButton;
class QTreeWidget;

// The open design's price term by term, and beside each entry of the Speed,
// Turn, Shields, Turrets, Armor and Fudge lists (and a hit more or fewer) what
// the price would be with it. Shown beside the page, not modal: the page
// refreshes it on every change. Controls by objectName: summaryLabel,
// breakdownTree, whatIfTree, everySystemButton, closeButton.
class CostBreakdownDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CostBreakdownDialog(const AppState& app, QWidget* parent = nullptr);

    // The design as the page priced it with these rules.
    void ShowDesign(const ShipClass& design, const PointsSystem& system, const FleetRules& fleet,
                    const HullType& hull);
    // Nothing priced: no design open, or one without fleet or ship type.
    void ShowNothing(const QString& why);

    // "Prices under every system" for the design shown.
    void OnEverySystem();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowBreakdown(const PriceExplanation& explanation);
    void ShowWhatIf(const PriceExplanation& explanation);

    const AppState& app;
    QLabel* summaryLabel;
    QTreeWidget* breakdownTree;
    QTreeWidget* whatIfTree;
    QPushButton* everySystemButton;
    QPushButton* closeButton;
    QBoxLayout* lists;
    ShipClass design{};
};
