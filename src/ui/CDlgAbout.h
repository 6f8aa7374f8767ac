#pragma once

#include <QDialog>

// The About box: the program's icon, name and version, the folder its files
// are read from, and OK. Controls by objectName: iconLabel, versionLabel,
// descriptionLabel, dataFolderLabel, okButton.
class CDlgAbout : public QDialog {
    Q_OBJECT
  public:
    explicit CDlgAbout(QWidget* parent = nullptr);
};
