/*
 * Lets the user choose a weapon system for one ship slot: weapon type, fire arc, strength and
 * range or speed. EditWeaponSystem stores the ship, fleet, hull and slot, and FillControls fills
 * the type list from the fleet. For the chosen type, RefillWeaponChoices fills the three dependent
 * lists, and each list is backed by a vector whose positions match the combo's indices. Choices
 * made by the user refill the dependent lists when the type changes and refresh the cost line.
 * accept builds the weapon from the selections and writes it into the slot or appends it.
 */
#include "ui/WeaponSystemDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ShipCard.h"
#include "app/ShipChoices.h"
#include "ui/DialogControls.h"
#include "ui/DialogRunner.h"
#include "ui/RecordText.h"

namespace {

QComboBox* MakeCombo(QWidget* parent, const char* objectName, const QString& label) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(objectName));
    combo->setAccessibleName(label);
    combo->setEditable(false);
    // Wide enough for 24 characters whatever the entries hold, so the dialog width does not jump
    // when the lists are refilled.
    combo->setMinimumContentsLength(24);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Empties the combo and lists the entries, selecting the first when there is one.
void FillCombo(QComboBox* combo, const std::vector<std::string>& entries) {
    combo->clear();
    for (const std::string& entry : entries) {
        combo->addItem(FromRecordText(entry));
    }
    // An empty list gets index -1, which CopySelection treats as having no selection.
    combo->setCurrentIndex(entries.empty() ? -1 : 0);
}

// The first entry equal to `text` (case ignored) becomes the selection; without
// one the selection stays as it is.
void SelectEntry(QComboBox* combo, const std::vector<std::string>& entries, std::string_view text) {
    const int position = FindEntry(entries, text);
    if (position >= 0) {
        combo->setCurrentIndex(position);
    }
}

// Copies the selected entry into the field; no selection leaves the field as it is.
template <std::size_t N>
void CopySelection(const QComboBox* combo, const std::vector<std::string>& entries,
                   FixedText<N>& field) {
    const int position = combo->currentIndex();
    // The bounds check relies on each combo and its vector being filled together, so position n is
    // entries[n].
    if (position >= 0 && position < int(entries.size())) {
        field = entries[std::size_t(position)];
    }
}

}  // namespace

WeaponSystemDialog::WeaponSystemDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("weaponSystemDialog"));
    setWindowTitle(QStringLiteral("Weapon System"));

    weaponTypeCombo = MakeCombo(this, "weaponTypeCombo", QStringLiteral("Weapon Type"));
    fireArcCombo = MakeCombo(this, "fireArcCombo", QStringLiteral("Fire Arc"));
    strengthCombo = MakeCombo(this, "strengthCombo", QStringLiteral("Strength"));
    rangeSpeedCombo = MakeCombo(this, "rangeSpeedCombo", QStringLiteral("Range/Speed"));

    unitLabel = new QLabel(QStringLiteral("cm/turn"), this);
    unitLabel->setObjectName(QStringLiteral("unitLabel"));

    costLabel = new QLabel(this);
    costLabel->setObjectName(QStringLiteral("costLabel"));
    costLabel->setWordWrap(true);

    // Kept for the record's flag; the user never sees or changes it.
    alternateCheck = new QCheckBox(QStringLiteral("Alternate"), this);
    alternateCheck->setObjectName(QStringLiteral("alternateCheck"));
    alternateCheck->setAccessibleName(QStringLiteral("Alternate"));
    alternateCheck->setVisible(false);

    QHBoxLayout* buttons = OkCancelRow(this, okButton, cancelButton);

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, QStringLiteral("Weapon Type"), weaponTypeCombo), 0, 0);
    grid->addWidget(weaponTypeCombo, 0, 1);
    grid->addWidget(MakeLabel(this, QStringLiteral("Fire Arc"), fireArcCombo), 1, 0);
    grid->addWidget(fireArcCombo, 1, 1);
    grid->addWidget(MakeLabel(this, QStringLiteral("Strength"), strengthCombo), 2, 0);
    grid->addWidget(strengthCombo, 2, 1);
    grid->addWidget(MakeLabel(this, QStringLiteral("Range/Speed"), rangeSpeedCombo), 3, 0);
    grid->addWidget(rangeSpeedCombo, 3, 1);
    grid->addWidget(unitLabel, 3, 2);
    grid->addWidget(alternateCheck, 4, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(costLabel);
    layout->addLayout(buttons);

    setTabOrder(weaponTypeCombo, fireArcCombo);
    setTabOrder(fireArcCombo, strengthCombo);
    setTabOrder(strengthCombo, rangeSpeedCombo);
    setTabOrder(rangeSpeedCombo, okButton);
    setTabOrder(okButton, cancelButton);

    weaponTypeCombo->setToolTip(
        QStringLiteral("The weapons this fleet may mount. Choosing one offers its own fire arcs, "
                       "strengths and ranges."));
    fireArcCombo->setToolTip(
        QStringLiteral("Where the weapon fires: only the arcs both the weapon and the ship type "
                       "allow. A wider arc may cost more."));
    strengthCombo->setToolTip(
        QStringLiteral("How strong the weapon is; its firepower is what the weapon costs before "
                       "range and arc."));
    rangeSpeedCombo->setToolTip(
        QStringLiteral("Range, or a torpedo's speed, in centimetres a turn: only the bands open "
                       "to this hull class. A longer range may cost more."));
    okButton->setToolTip(QStringLiteral("Puts the weapon system on the ship."));
    cancelButton->setToolTip(QStringLiteral("Leaves the ship as it was."));

    connect(okButton, &QPushButton::clicked, this, &WeaponSystemDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &WeaponSystemDialog::reject);
    // User changes only: the dialog's own selections must not refill the lists.
    connect(weaponTypeCombo, &QComboBox::activated, this, &WeaponSystemDialog::RefillWeaponChoices);
    for (QComboBox* combo : {weaponTypeCombo, fireArcCombo, strengthCombo, rangeSpeedCombo}) {
        // Slots run in the order they were connected, so a type change refills the lists before
        // ShowCost reads them.
        connect(combo, &QComboBox::activated, this, &WeaponSystemDialog::ShowCost);
    }
}

int WeaponSystemDialog::EditWeaponSystem(ShipClass* ship, const FleetRules* fleet,
                                         const HullType* hull, int slot) {
    const int count = ship == nullptr ? 0 : std::min(ship->weaponCount, kMaxWeaponSystems);
    if (ship == nullptr || slot < -1 || slot >= count) {
        return QDialog::Rejected;
    }
    this->ship = ship;
    this->fleet = fleet;
    this->shipType = hull;
    this->slot = slot;
    FillControls();
    return RunDialog(*this);
}

void WeaponSystemDialog::FillControls() {
    FillWeaponTypes();
    if (slot < 0) {
        if (!weaponTypes.empty()) {
            // FillWeaponTypes left the type unselected, so a new slot starts on the fleet's first
            // weapon type, if it offers any.
            weaponTypeCombo->setCurrentIndex(0);
        }
        RefillWeaponChoices();
        alternateChecked = 0;
    } else {
        const WeaponSystem& weapon = ship->weapons[slot];
        // If the fleet does not offer the stored type, the type stays unselected and the refill
        // leaves all three lists empty.
        SelectEntry(weaponTypeCombo, weaponTypeNames, weapon.weaponType.view());
        RefillWeaponChoices();
        // An arc, strength or range missing from its list leaves that list on its first entry, as
        // FillCombo set it.
        SelectEntry(fireArcCombo, fireArcs, weapon.fireArc.view());
        SelectEntry(strengthCombo, strengths, weapon.strength.view());
        SelectEntry(rangeSpeedCombo, ranges, weapon.range.view());
        // The flag is read from the stored weapon so accept can write it back unchanged through
        // the hidden check box.
        alternateChecked = weapon.alternate;
    }
    alternateCheck->setChecked(alternateChecked != 0);
    ShowCost();
}

WeaponSystem WeaponSystemDialog::ChosenWeapon() const {
    // A new slot starts empty, so a list without entries leaves its field empty
    // instead of carrying over an earlier weapon's text.
    WeaponSystem weapon = slot < 0 ? WeaponSystem{} : ship->weapons[slot];
    CopySelection(weaponTypeCombo, weaponTypeNames, weapon.weaponType);
    CopySelection(fireArcCombo, fireArcs, weapon.fireArc);
    CopySelection(strengthCombo, strengths, weapon.strength);
    CopySelection(rangeSpeedCombo, ranges, weapon.range);
    return weapon;
}

void WeaponSystemDialog::ShowCost() {
    // With any of the four pointers null there is no cost to show, so the label is hidden instead
    // of showing a stale value.
    if (ship == nullptr || system == nullptr || fleet == nullptr || shipType == nullptr) {
        costLabel->clear();
        costLabel->setVisible(false);
        return;
    }
    const WeaponCost cost = CostOfWeapon(*ship, slot, ChosenWeapon(), *system, *fleet, *shipType);
    const QString text = FromRecordText(WeaponCostText(cost) + ".");
    costLabel->setText(text);
    costLabel->setAccessibleName(text);
    costLabel->setVisible(true);
}

void WeaponSystemDialog::FillWeaponTypes() {
    weaponTypes.clear();
    weaponTypeNames.clear();
    weaponTypeCombo->clear();
    if (fleet != nullptr) {
        for (const WeaponType& type : Records(fleet->weaponTypes)) {
            // weaponTypes, weaponTypeNames and the combo items are appended in step, so one index
            // addresses all three.
            weaponTypes.push_back(&type);
            weaponTypeNames.push_back(type.name.str());
            weaponTypeCombo->addItem(FromRecordText(type.name.view()));
        }
    }
    // A weapon type the fleet doesn't offer must leave the type unselected.
    weaponTypeCombo->setCurrentIndex(-1);
}

const WeaponType* WeaponSystemDialog::SelectedWeaponType() const {
    const int position = weaponTypeCombo->currentIndex();
    // With no selection, or an index outside the list, the result is null, and RefillWeaponChoices
    // then leaves the dependent lists empty.
    if (position < 0 || position >= int(weaponTypes.size())) {
        return nullptr;
    }
    return weaponTypes[std::size_t(position)];
}

void WeaponSystemDialog::RefillWeaponChoices() {
    fireArcs.clear();
    strengths.clear();
    ranges.clear();
    if (const WeaponType* type = SelectedWeaponType(); type != nullptr && ship != nullptr) {
        if (shipType != nullptr) {
            // Arcs need the hull type, while strengths and ranges need only the weapon type and
            // the ship's hull class, so without a hull only the arc list stays empty.
            fireArcs = AllowedArcs(*type, *shipType);
        }
        strengths = StrengthEntries(*type);
        ranges = RangeEntries(*type, ship->hullClass);
    }
    FillCombo(fireArcCombo, fireArcs);
    FillCombo(strengthCombo, strengths);
    FillCombo(rangeSpeedCombo, ranges);
}

void WeaponSystemDialog::accept() {
    if (ship == nullptr) {
        reject();
        return;
    }
    WeaponSystem weapon = ChosenWeapon();
    // The hidden check box only carries the value FillControls set, so an existing weapon keeps
    // its flag and a new one gets 0.
    alternateChecked = alternateCheck->isChecked() ? 1 : 0;
    weapon.alternate = alternateChecked;
    if (slot < 0) {
        // The page opens the dialog only below the limit; a full ship stays as it is.
        if (!AppendWeaponSystem(*ship, weapon)) {
            reject();
            return;
        }
        // slot now names the appended weapon system.
        slot = ship->weaponCount - 1;
    } else {
        ship->weapons[slot] = weapon;
    }
    QDialog::accept();
}
