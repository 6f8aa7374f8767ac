#pragma once

#include <QDialog>
#include <vector>

#include "fleet/RosterRules.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// Picks one of the things a roster command may add: every choice is listed
// with its points, and one that cannot be taken is shown disabled with the
// reason. `explains` tells the player what is offered and what limits it; it
// is the list's tooltip. Controls by objectName: choicesList, okButton,
// cancelButton.
class RosterChoiceDialog : public QDialog {
    Q_OBJECT
  public:
    RosterChoiceDialog(const QString& title, const QString& prompt,
                       const std::vector<RosterChoice>& choices, const QString& explains,
                       QWidget* parent = nullptr);

    // Runs the dialog (through the dialog runner); the index of the choice
    // taken, or -1 on Cancel.
    int Choose();

  private:
    void UpdateOk();

    QLabel* promptLabel;
    QTreeWidget* choicesList;
    QPushButton* okButton;
    QPushButton* cancelButton;
};
