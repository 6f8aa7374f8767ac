#pragma once

#include <QDialog>

#include "app/AppState.h"
#include "ship/ShipClass.h"

class QPushButton;
class QTreeWidget;

// "Prices under every system": the open design's price under each loaded
// points system, as Load Ship would price it there ("-" where that system has
// not its fleet or ship type). Controls by objectName: systemPricesTree,
// closeButton.
class EverySystemDialog : public QDialog {
    Q_OBJECT
  public:
    EverySystemDialog(const AppState& app, const ShipClass& design, QWidget* parent = nullptr);

  private:
    QTreeWidget* systemPricesTree;
    QPushButton* closeButton;
};
