#pragma once

#include <QDialog>

#include "app/AppState.h"
#include "rules/PointsSystem.h"

class ListColumns;
class QPushButton;

// Lists every loaded points system with its author and lets the user pick the
// one a document is priced under. It opens on `current`, the system of the
// page's document, else on the remembered one. Controls by objectName:
// systemList, okButton, cancelButton.
class PointSystemsDialog : public QDialog {
    Q_OBJECT

  public:
    explicit PointSystemsDialog(AppState& app, QWidget* parent = nullptr,
                                const PointsSystem* current = nullptr);

    // The system chosen; set only when the dialog ends with OK.
    PointsSystem* selectedSystem = nullptr;

  public slots:
    void accept() override;

  private:
    void FillControls(const PointsSystem* current);

    AppState& app;
    ListColumns* systemList;
    QPushButton* okButton;
    QPushButton* cancelButton;
};

// The Points System command: runs the chooser through RunDialog and, on OK, makes
// the chosen system active and remembers it (ChooseActiveSystem). Returns true
// then, and the caller refills the Ships page and recomputes; Cancel changes
// nothing and returns false.
bool RunPointsSystemCommand(AppState& app, QWidget* parent);
