#pragma once

#include <QDialog>

// The About box: the program's icon, name and version, and OK. Controls by
// objectName: iconLabel, versionLabel, descriptionLabel, okButton.
class CDlgAbout : public QDialog {
    Q_OBJECT
  public:
    explicit CDlgAbout(QWidget* parent = nullptr);
};
