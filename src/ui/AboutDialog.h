#pragma once

#include <QDialog>
#include <string>

// The About box: the program's icon, name and version, the folder its files
// are read from (`programDirectory`), and OK. Controls by objectName:
// iconLabel, versionLabel, descriptionLabel, dataFolderLabel, okButton.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(const std::string& programDirectory, QWidget* parent = nullptr);
};
