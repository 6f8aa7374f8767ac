#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <utility>

#include "app/FileWriter.h"
#include "ship/ShipClass.h"
#include "specials/SpecialsCatalogue.h"

class SpinButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// Adds a special to the ship being designed and maintains the specials catalogue
// on the way: picking a row copies it into the fields, OK stores the fields in
// the catalogue (found by name or added) and saves it as Specials.txt of
// `directory`, Delete on the list (or Delete Entry) removes the row's special
// from the catalogue, Update Entry puts the fields into the selected entry.
// Controls by objectName: nameEdit, descriptionEdit, limitLabel, pointsEdit,
// pointsSpin, specialsList, updateButton, deleteButton, okButton, cancelButton.
class SpecialsDialog : public QDialog {
    Q_OBJECT

  public:
    SpecialsDialog(SpecialsCatalogue& catalogue, std::string directory, QWidget* parent = nullptr);
    ~SpecialsDialog() override;

    // Runs the dialog for ship->specials[slot], or for a new special when slot is
    // -1, through RunDialog. Returns QDialog::Accepted once the ship has been
    // changed in place, else QDialog::Rejected.
    int EditSpecial(ShipClass* ship, int slot);
    // How OK writes Specials.txt: the window's one save path.
    void WriteThrough(FileWriter writer) { write = std::move(writer); }

  public slots:
    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillControls();
    void SetUpColumns();
    void ApplyColumnWidths();
    void FillList();
    void OnRowSelected(int row);
    void OnPointsSpin(int delta);
    void DeleteSelectedSpecial();
    void UpdateSelectedSpecial();
    // Keeps typing within the field's limit and says so when it is reached.
    void FitTyped(QLineEdit* edit);
    ShipSpecial* RowRecord(int row) const;

    QTreeWidget* specialsList;
    QLineEdit* descriptionEdit;
    QLineEdit* nameEdit;
    QLineEdit* pointsEdit;
    SpinButton* pointsSpin;
    QLabel* limitLabel;
    QPushButton* updateButton;
    QPushButton* deleteButton;
    QPushButton* okButton;
    QPushButton* cancelButton;

    SpecialsCatalogue& catalogue;
    const std::string directory;
    FileWriter write = WriteFileUntold;
    ShipClass* ship = nullptr;
    bool listReady = false;
    // Bytes each field may hold: its limit, or more for a longer text from the file.
    std::size_t nameRoom = 0;
    std::size_t descriptionRoom = 0;
    int slot = -1;
};
