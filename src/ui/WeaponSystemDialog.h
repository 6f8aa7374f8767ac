#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "rules/PointsSystem.h"
#include "ship/ShipClass.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// Adds a weapon system to the ship being designed, or changes one, offering only
// what the ship's fleet, ship type and hull class allow. Controls by objectName:
// weaponTypeCombo, fireArcCombo, strengthCombo, rangeSpeedCombo, unitLabel,
// costLabel, alternateCheck (never shown), okButton, cancelButton.
class WeaponSystemDialog : public QDialog {
    Q_OBJECT

  public:
    explicit WeaponSystemDialog(QWidget* parent = nullptr);

    // Runs the dialog for ship->weapons[slot], or for a new weapon system when
    // slot is -1, through RunDialog. Returns QDialog::Accepted once the ship has
    // been changed in place, else QDialog::Rejected (the ship is untouched).
    int EditWeaponSystem(ShipClass* ship, const FleetRules* fleet, const HullType* hull, int slot);
    // The rules the ship is priced under, so the dialog can say what the
    // weapon costs on it; without them it says nothing of cost.
    void SetPointsSystem(const PointsSystem* rules) { system = rules; }

  public slots:
    void accept() override;

  private:
    void FillControls();
    void FillWeaponTypes();
    void RefillWeaponChoices();
    const WeaponType* SelectedWeaponType() const;
    WeaponSystem ChosenWeapon() const;
    void ShowCost();

    QComboBox* weaponTypeCombo;
    QComboBox* strengthCombo;
    QComboBox* rangeSpeedCombo;
    QComboBox* fireArcCombo;
    QLabel* unitLabel;
    QLabel* costLabel;
    QCheckBox* alternateCheck;
    QPushButton* okButton;
    QPushButton* cancelButton;

    // What each combo holds, as the rules spell it (bytes), entry by entry.
    std::vector<const WeaponType*> weaponTypes;
    std::vector<std::string> weaponTypeNames;
    std::vector<std::string> fireArcs;
    std::vector<std::string> strengths;
    std::vector<std::string> ranges;

    int alternateChecked = 0;
    ShipClass* ship = nullptr;
    const FleetRules* fleet = nullptr;
    const HullType* shipType = nullptr;
    const PointsSystem* system = nullptr;
    int slot = -1;
};
