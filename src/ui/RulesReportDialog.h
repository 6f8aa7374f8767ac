#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "app/RulesReload.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

// The Rules Report: what the readers skipped or cut in the rules files (the
// lines `orvalis-cli check` prints for them) and, above, what the last reload
// changed. It stays open beside the window and follows every reload. Controls
// by objectName: reloadSummaryLabel, reloadMovesList, rulesReportList,
// copyLineButton, openFileButton, editorEdit, closeButton. Open File opens a
// finding's file at its line in the editor the player names in editorEdit
// (kept in the settings); else a points system or fleet list on the Rules page
// (OpenRulesFileRequested); else $VISUAL or $EDITOR, else the desktop's.
class RulesReportDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RulesReportDialog(QWidget* parent = nullptr);

    // `directory` is where the files the findings name lie.
    void ShowReload(const ReloadResult& result, const std::string& directory);
    // Before the first reload there are no price moves to show.
    void ShowNoReloadYet();

    void OnCopyLine();
    void OnOpenFile();

  signals:
    // A rules file of the program directory to edit on the Rules page, at `line`
    // (0: its start).
    void OpenRulesFileRequested(const QString& fileName, int line);

  private:
    void UpdateButtons();

    QLabel* reloadSummaryLabel;
    QListWidget* reloadMovesList;
    QListWidget* rulesReportList;
    QPushButton* copyLineButton;
    QPushButton* openFileButton;
    QLineEdit* editorEdit;
    QPushButton* closeButton;
    std::vector<QString> findingFiles;  // the full path of each finding's file
    std::vector<QString> findingNames;  // its name in the program directory
    std::vector<int> findingLines;      // its line, 0 for the whole file
};

// Price Changes: every ship file of the folder whose price the last reload
// changed, before and after, largest change first. Controls by objectName:
// priceChangesTree, priceChangesLabel, closeButton.
class PriceChangesDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PriceChangesDialog(QWidget* parent = nullptr);

    void ShowChanges(const std::vector<ShipPriceChange>& changes);
    void ShowNoReloadYet();

  private:
    QLabel* priceChangesLabel;
    QTreeWidget* priceChangesTree;
    QPushButton* closeButton;
};
