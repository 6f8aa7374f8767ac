/*
 * The Ships page: the player edits one ship class design and sees its points cost after every
 * change. Its combo boxes are filled from the active points system; choosing a fleet fills the
 * ship type, speed and turn lists, and choosing a ship type puts in that type's default
 * statistics. Every change ends in RecomputePoints, which copies the list choices and box texts
 * into the design record and prices it. The texts of the boxes pass through the members
 * classNameText, hitsText, pointsText and notesText, by ReadControls and WriteControls. Each user
 * change is noted as an Undo step, and TakeSnapshot and RestoreSnapshot capture and put back the
 * page's whole state.
 */
#include "ui/CDlgShip.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QUndoStack>
#include <QVBoxLayout>
#include <vector>

#include "app/ShipChoices.h"
#include "app/SystemPrices.h"
#include "app/WhatIfPrices.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "rules/TextConventions.h"
#include "ship/PointsCost.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"
#include "ui/CCompactCombo.h"
#include "ui/CDlgCostBreakdown.h"
#include "ui/CDlgSpecials.h"
#include "ui/CDlgWeaponSystem.h"
#include "ui/CListColumns.h"
#include "ui/CSpinButton.h"
#include "ui/DialogControls.h"
#include "ui/DialogRunner.h"
#include "ui/FileChooser.h"
#include "ui/GamePackPrinter.h"
#include "ui/MenuCommands.h"
#include "ui/MessageService.h"
#include "ui/PageActivatedEvent.h"
#include "ui/RecordText.h"
#include "ui/ShipCardPrinter.h"

namespace {

// Each combo entry keeps the bytes the rules spell it with, so choices compare
// and store exactly as the files have them, whatever the display shows.
constexpr int kBytesRole = Qt::UserRole;
// Holds a pointer to the rules record behind an entry, stored as an integer. Only fleetCombo and
// shipTypeCombo carry it. The records belong to the active points system, so these lists are
// refilled when the system changes.
constexpr int kRecordRole = Qt::UserRole + 1;

// The notes field's capacity in bytes. The notes box is cut back to it as the player types.
constexpr std::size_t kNotesLimit = decltype(ShipClass::notes)::capacity;

// Typing in one box, keystroke after keystroke, is one step of Undo.
constexpr int kMergeClassName = 1;
// The ids are passed to NoteChange. Because each box has its own id, typing in the class name and
// typing in the notes never merge into one step.
constexpr int kMergeNotes = 2;

// addItem stores its second argument under Qt::UserRole, which is kBytesRole, so each entry keeps
// its exact bytes. clear() also drops any kRecordRole data, so callers that need record pointers
// set them again after filling.
void FillCombo(QComboBox* list, const std::vector<std::string>& entries) {
    list->clear();
    for (const std::string& entry : entries) {
        list->addItem(FromRecordText(entry), QByteArray::fromStdString(entry));
    }
    // A filled list starts without a selection.
    list->setCurrentIndex(-1);
}

// The stored bytes in list order, so a position found in the result is also an index of the combo.
std::vector<std::string> ComboEntries(const QComboBox* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) {
        entries.push_back(list->itemData(i, kBytesRole).toByteArray().toStdString());
    }
    return entries;
}

bool HasSelection(const QComboBox* list) {
    return list->currentIndex() >= 0;
}

// With no selection, currentData is an invalid variant and this gives an empty string.
std::string SelectedBytes(const QComboBox* list) {
    return list->currentData(kBytesRole).toByteArray().toStdString();
}

// A position outside the list, including -1, clears the selection instead of keeping the old one.
// For example, position 5 in a 3-entry list gives -1. setCurrentIndex does not emit activated, so
// no handler runs and no Undo step is noted.
void SelectPosition(QComboBox* list, int position) {
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

// Gives null for no selection. An entry without record data gives 0 from the variant, which is
// also null.
template <class Record>
const Record* RecordOf(const QComboBox* list, int index) {
    if (index < 0) {
        return nullptr;
    }
    return reinterpret_cast<const Record*>(list->itemData(index, kRecordRole).value<quintptr>());
}

// A label above its control.
QVBoxLayout* Field(QLabel* label, QWidget* control) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    column->addWidget(control);
    return column;
}

// The minimum width is 4 characters; callers raise it for lists with longer entries.
QComboBox* MakeCombo(const char* name, QWidget* parent) {
    auto* combo = new CCompactCombo(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumContentsLength(4);
    return combo;
}

}  // namespace

// The order matters. ConnectControls runs before ConnectHistory, so a change's handler runs before
// its step is noted. shipOpen is still false, so EnableDesignControls disables and clears the
// design controls before the lists are filled. FillFromPointsSystem does nothing while no system
// is active.
CDlgShip::CDlgShip(AppState& appState, QWidget* parent) : QWidget(parent), app(appState) {
    setObjectName(QStringLiteral("shipsPage"));
    ResetShipClass(design);
    CreateControls();
    LayOutControls();
    ConnectControls();
    ConnectHistory();
    // What the page's initialisation does: lists set up, rules filled, no design.
    SetUpLists();
    EnableDesignControls();
    WriteControls();
    FillFromPointsSystem();
}

void CDlgShip::CreateControls() {
    generalGroup = new QGroupBox(QStringLiteral("General Ship Statistics"), this);
    generalGroup->setObjectName(QStringLiteral("generalGroup"));

    fleetCombo = MakeCombo("fleetCombo", generalGroup);
    fleetCombo->setMinimumContentsLength(14);
    classNameEdit = new QLineEdit(generalGroup);
    classNameEdit->setObjectName(QStringLiteral("classNameEdit"));
    fudgeCombo = MakeCombo("fudgeCombo", generalGroup);
    pointsEdit = new QLineEdit(generalGroup);
    pointsEdit->setObjectName(QStringLiteral("pointsEdit"));
    pointsEdit->setReadOnly(true);
    pointsEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = pointsEdit->font();
    bold.setBold(true);
    pointsEdit->setFont(bold);
    // Wide enough for five digits, plus a margin for the frame.
    pointsEdit->setMinimumWidth(
        pointsEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    shipTypeCombo = MakeCombo("shipTypeCombo", generalGroup);
    shipTypeCombo->setMinimumContentsLength(12);

    hitsLabel = new QLabel(generalGroup);
    hitsLabel->setObjectName(QStringLiteral("hitsLabel"));
    hitsLabel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    hitsLabel->setAlignment(Qt::AlignCenter);
    // Wide enough for four digits inside the sunken frame.
    hitsLabel->setMinimumWidth(hitsLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                               8);
    hitsSpin = new CSpinButton(generalGroup);
    hitsSpin->setObjectName(QStringLiteral("hitsSpin"));
    hitsSpin->setAccessibleName(QStringLiteral("Hits up/down"));
    speedCombo = MakeCombo("speedCombo", generalGroup);
    turnCombo = MakeCombo("turnCombo", generalGroup);
    shieldsCombo = MakeCombo("shieldsCombo", generalGroup);
    turretsCombo = MakeCombo("turretsCombo", generalGroup);
    armorCombo = MakeCombo("armorCombo", generalGroup);
    armorCombo->setMinimumContentsLength(10);

    notesEdit = new QPlainTextEdit(generalGroup);
    notesEdit->setObjectName(QStringLiteral("notesEdit"));
    notesEdit->setAccessibleName(QStringLiteral("Notes"));
    notesEdit->setPlaceholderText(QStringLiteral("Notes"));
    notesEdit->setTabChangesFocus(true);
    // A few lines in view; spare height goes to the lists.
    const int line = notesEdit->fontMetrics().lineSpacing();
    notesEdit->setMinimumHeight(line * 3 + 12);
    notesEdit->setMaximumHeight(line * 6 + 12);

    // The two lists and their buttons belong to the page itself, not to the group box, and are
    // laid out below it.
    weaponsList = new CListColumns(this);
    weaponsList->setObjectName(QStringLiteral("weaponsList"));
    addWeaponButton = MakeButton(QStringLiteral("&Add"), "addWeaponButton", this);
    editWeaponButton = MakeButton(QStringLiteral("&Edit"), "editWeaponButton", this);
    deleteWeaponButton = MakeButton(QStringLiteral("&Delete"), "deleteWeaponButton", this);
    specialsList = new CListColumns(this);
    specialsList->setObjectName(QStringLiteral("specialsList"));
    newSpecialButton = MakeButton(QStringLiteral("&New"), "newSpecialButton", this);
    removeSpecialButton = MakeButton(QStringLiteral("&Remove"), "removeSpecialButton", this);

    costBreakdownButton =
        MakeButton(QStringLiteral("Cost &Breakdown"), "costBreakdownButton", generalGroup);
    // Hidden until ShowStalePrice finds that a saved price differs from the current one.
    stalePriceLabel = new QLabel(generalGroup);
    stalePriceLabel->setObjectName(QStringLiteral("stalePriceLabel"));
    stalePriceLabel->setTextFormat(Qt::PlainText);
    stalePriceLabel->hide();

    // The fudge entries are fixed and filled only here. FillFromPointsSystem never refills this
    // list; closing a design only clears its selection.
    std::vector<std::string> fudges(kFudgeEntries.begin(), kFudgeEntries.end());
    FillCombo(fudgeCombo, fudges);
}

void CDlgShip::LayOutControls() {
    // First row: who and what the ship is, and what it costs.
    auto* identity = new QHBoxLayout;
    // The first row shares its width 3:4:1:2:3 among Fleet, Ship Class, Fudge, Points and Ship
    // Type.
    identity->addLayout(
        Field(BuddyLabel(QStringLiteral("Fleet"), fleetCombo, generalGroup), fleetCombo), 3);
    identity->addLayout(
        Field(BuddyLabel(QStringLiteral("Ship Class"), classNameEdit, generalGroup), classNameEdit),
        4);
    identity->addLayout(
        Field(BuddyLabel(QStringLiteral("Fudge"), fudgeCombo, generalGroup), fudgeCombo), 1);
    // Points, and beside it the way to see why.
    auto* pointsBox = new QHBoxLayout;
    pointsBox->setSpacing(4);
    pointsBox->addWidget(pointsEdit, 1);
    pointsBox->addWidget(costBreakdownButton);
    auto* pointsField = new QVBoxLayout;
    pointsField->setSpacing(2);
    pointsField->addWidget(BuddyLabel(QStringLiteral("Points"), pointsEdit, generalGroup));
    pointsField->addLayout(pointsBox);
    identity->addLayout(pointsField, 2);
    identity->addLayout(
        Field(BuddyLabel(QStringLiteral("Ship Type"), shipTypeCombo, generalGroup), shipTypeCombo),
        3);

    // Second row: the statistics.
    auto* hitsBox = new QHBoxLayout;
    hitsBox->setSpacing(2);
    hitsBox->addWidget(hitsLabel, 1);
    hitsBox->addWidget(hitsSpin);
    auto* hitsField = new QVBoxLayout;
    hitsField->setSpacing(2);
    auto* hitsCaption = new QLabel(QStringLiteral("Hits"), generalGroup);
    hitsCaption->setObjectName(QStringLiteral("hitsCaption"));
    hitsCaption->setBuddy(hitsSpin);
    hitsLabel->setAccessibleName(QStringLiteral("Hits"));
    hitsField->addWidget(hitsCaption);
    hitsField->addLayout(hitsBox);

    auto* speedBox = new QHBoxLayout;
    speedBox->setSpacing(4);
    speedBox->addWidget(speedCombo, 1);
    auto* unit = new QLabel(QStringLiteral("cm"), generalGroup);
    unit->setObjectName(QStringLiteral("speedUnitLabel"));
    speedBox->addWidget(unit);
    auto* speedField = new QVBoxLayout;
    speedField->setSpacing(2);
    speedField->addWidget(BuddyLabel(QStringLiteral("Speed"), speedCombo, generalGroup));
    speedField->addLayout(speedBox);

    auto* statistics = new QHBoxLayout;
    statistics->addLayout(hitsField, 2);
    statistics->addLayout(speedField, 2);
    statistics->addLayout(
        Field(BuddyLabel(QStringLiteral("Turn"), turnCombo, generalGroup), turnCombo), 2);
    statistics->addLayout(
        Field(BuddyLabel(QStringLiteral("Shields"), shieldsCombo, generalGroup), shieldsCombo), 2);
    statistics->addLayout(
        Field(BuddyLabel(QStringLiteral("Turrets"), turretsCombo, generalGroup), turretsCombo), 2);
    statistics->addLayout(
        Field(BuddyLabel(QStringLiteral("Armor"), armorCombo, generalGroup), armorCombo), 3);

    auto* group = new QVBoxLayout(generalGroup);
    group->addLayout(identity);
    // A saved price the rules no longer give, said under the Points box.
    auto* stale = new QHBoxLayout;
    // The stretches 8 and 5 match the first row's 3+4+1 and 2+3. This places the stale-price note
    // under the Points and Ship Type columns.
    stale->addStretch(8);
    stale->addWidget(stalePriceLabel, 5);
    group->addLayout(stale);
    group->addSpacing(4);
    group->addLayout(statistics);
    group->addSpacing(4);
    group->addWidget(notesEdit, 1);

    // The two lists, each with its buttons to the right.
    auto listBlock = [this](const QString& title, CListColumns* list,
                            std::initializer_list<QPushButton*> buttons) {
        auto* block = new QGridLayout;
        auto* label = new QLabel(title, this);
        label->setObjectName(list->objectName() + QStringLiteral("Label"));
        label->setBuddy(list);
        list->setAccessibleName(title);
        block->addWidget(label, 0, 0);
        block->addWidget(list, 1, 0);
        auto* column = new QVBoxLayout;
        for (QPushButton* button : buttons) {
            column->addWidget(button);
        }
        column->addStretch(1);
        block->addLayout(column, 1, 1);
        block->setColumnStretch(0, 1);
        return block;
    };
    // The group box takes no spare height. The weapons and specials lists share the spare height
    // 3:2.
    auto* page = new QVBoxLayout(this);
    page->addWidget(generalGroup, 0);
    page->addLayout(listBlock(QStringLiteral("Weapons"), weaponsList,
                              {addWeaponButton, editWeaponButton, deleteWeaponButton}),
                    3);
    page->addLayout(listBlock(QStringLiteral("Specials"), specialsList,
                              {newSpecialButton, removeSpecialButton}),
                    2);

    // Minimum heights of about six weapon rows and four special rows, counting a 6-pixel margin
    // per row.
    const int rowHeight = fontMetrics().height() + 6;
    weaponsList->setMinimumHeight(rowHeight * 6);
    specialsList->setMinimumHeight(rowHeight * 4);

    // Tab order follows the page from left to right, top to bottom.
    QWidget* order[] = {fleetCombo,          classNameEdit, fudgeCombo,       pointsEdit,
                        costBreakdownButton, shipTypeCombo, hitsSpin,         speedCombo,
                        turnCombo,           shieldsCombo,  turretsCombo,     armorCombo,
                        notesEdit,           weaponsList,   addWeaponButton,  editWeaponButton,
                        deleteWeaponButton,  specialsList,  newSpecialButton, removeSpecialButton};
    // Chains each control to the next, pair by pair.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // Every control in the tab chain is filtered, so Enter in any of them saves the design (see
    // eventFilter). hitsLabel is not in the chain and is not filtered.
    for (QWidget* control : order) {
        control->installEventFilter(this);
    }
}

void CDlgShip::ConnectControls() {
    // activated is emitted only for the player's choices, so the lists' programmatic changes
    // elsewhere never re-enter these handlers.
    connect(fleetCombo, &QComboBox::activated, this, [this] { OnFleetChanged(); });
    connect(shipTypeCombo, &QComboBox::activated, this, [this] { OnShipTypeChanged(); });
    for (QComboBox* list :
         {speedCombo, turnCombo, shieldsCombo, turretsCombo, fudgeCombo, armorCombo}) {
        connect(list, &QComboBox::activated, this, [this] { RecomputePoints(); });
    }
    // The spin reports a step count; OnHitsSpin subtracts it from the shown hits.
    connect(hitsSpin, &CSpinButton::DeltaPos, this, [this](int delta) { OnHitsSpin(delta); });
    connect(addWeaponButton, &QPushButton::clicked, this, [this] { OnAddWeapon(); });
    connect(editWeaponButton, &QPushButton::clicked, this, [this] { OnEditWeapon(); });
    connect(deleteWeaponButton, &QPushButton::clicked, this, [this] { OnDeleteWeapon(); });
    connect(weaponsList, &CListColumns::RowDoubleClicked, this, [this] { OnEditWeapon(); });
    connect(newSpecialButton, &QPushButton::clicked, this, [this] { OnNewSpecial(); });
    connect(removeSpecialButton, &QPushButton::clicked, this, [this] { OnRemoveSpecial(); });
    connect(costBreakdownButton, &QPushButton::clicked, this, [this] { OnCostBreakdown(); });
    // Setting the cut text emits textChanged again. That second call is within the limit and
    // returns at once. The cursor is moved to the end because setPlainText puts it at the start.
    connect(notesEdit, &QPlainTextEdit::textChanged, this, [this] {
        // The design holds 2048 bytes of notes; typing stops there, never inside
        // a character.
        const std::string bytes = ToRecordText(notesEdit->toPlainText());
        if (bytes.size() <= kNotesLimit) {
            return;
        }
        // CutLength gives a length of at most kNotesLimit that does not split a character. For
        // example, pasting text of 2100 bytes keeps at most the first 2048.
        const std::size_t kept = decltype(ShipClass::notes)::CutLength(bytes, kNotesLimit);
        notesEdit->setPlainText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(kept)));
        notesEdit->moveCursor(QTextCursor::End);
    });
}

void CDlgShip::SetUpLists() {
    weaponsList->SetLinesPerRow(1);
    weaponsList->AddColumn(0, QStringLiteral("Armament"), CListColumns::FormatLeft, 0);
    weaponsList->AddColumn(1, QStringLiteral("Range/Speed"), CListColumns::FormatCenter, 0);
    weaponsList->AddColumn(2, QStringLiteral("Firepower/Str"), CListColumns::FormatCenter, 0);
    weaponsList->AddColumn(3, QStringLiteral("Fire Arc"), CListColumns::FormatCenter, 0);
    // Each list's column fractions add up to 1: 0.4 + 3 × 0.2 for weapons, and 0.3 + 0.45 + 0.25
    // for specials.
    weaponsList->SetColumnFraction(0, 0.4f);
    weaponsList->SetColumnFraction(1, 0.2f);
    weaponsList->SetColumnFraction(2, 0.2f);
    weaponsList->SetColumnFraction(3, 0.2f);
    weaponsList->SetRowColors(0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF);

    specialsList->SetLinesPerRow(1);
    specialsList->AddColumn(0, QStringLiteral("Name"), CListColumns::FormatLeft, 0);
    specialsList->AddColumn(1, QStringLiteral("Effect"), CListColumns::FormatLeft, 0);
    specialsList->AddColumn(2, QStringLiteral("Points"), CListColumns::FormatCenter, 0);
    specialsList->SetColumnFraction(0, 0.3f);
    specialsList->SetColumnFraction(1, 0.45f);
    specialsList->SetColumnFraction(2, 0.25f);
    specialsList->SetRowColors(0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF);
    // The page can be resized; its columns keep their shares until the player
    // sizes one by hand.
    weaponsList->SetWidthsFollowResize(true);
    specialsList->SetWidthsFollowResize(true);
}

// When the text is not among the entries, the current selection stays as it is.
void CDlgShip::SelectComboText(QComboBox* list, std::string_view text) {
    const int found = FindEntry(ComboEntries(list), text);
    if (found >= 0) {
        list->setCurrentIndex(found);
    }
}

void CDlgShip::SelectComboNumber(QComboBox* list, int n) {
    const int found = FindNumberEntry(ComboEntries(list), n);
    if (found >= 0) {
        list->setCurrentIndex(found);
    }
}

// Copies the boxes' texts into the members. checkNameOnSave is a one-shot request from OnSaveShip.
// It is cleared before the check, so later reads never complain. An empty name then shows a
// message, puts the focus in the name box, and gives false.
bool CDlgShip::ReadControls() {
    classNameText = classNameEdit->text();
    hitsText = hitsLabel->text();
    pointsText = pointsEdit->text();
    notesText = notesEdit->toPlainText();
    if (checkNameOnSave) {
        checkNameOnSave = false;
        if (classNameText.isEmpty()) {
            ShowMessage(this, QStringLiteral("Please enter a name for this ship class."));
            classNameEdit->setFocus();
            return false;
        }
    }
    return true;
}

// The name and notes are set only when they differ. Setting them moves the cursor and emits
// textChanged, and for the notes that would note an Edit Notes step. The hits label and the
// read-only points box are always written.
void CDlgShip::WriteControls() {
    if (classNameEdit->text() != classNameText) {
        classNameEdit->setText(classNameText);
    }
    hitsLabel->setText(hitsText);
    pointsEdit->setText(pointsText);
    if (notesEdit->toPlainText() != notesText) {
        notesEdit->setPlainText(notesText);
    }
}

const FleetRules* CDlgShip::SelectedFleet() const {
    return RecordOf<FleetRules>(fleetCombo, fleetCombo->currentIndex());
}

const HullType* CDlgShip::SelectedHull() const {
    return RecordOf<HullType>(shipTypeCombo, shipTypeCombo->currentIndex());
}

// Refilling clears the lists, so each list's choice is first remembered by its bytes and then
// looked up again by text among the new entries. A choice the new system lacks keeps whatever
// OnFleetChanged or OnShipTypeChanged selected. The hits text is copied because OnShipTypeChanged
// resets it to the type's base hits.
void CDlgShip::FillFromPointsSystem() {
    if (app.activeSystem == nullptr) {
        return;
    }
    const PointsSystem& system = *app.activeSystem;
    ReadControls();
    const QString hitsCopy = hitsText;

    struct Remembered {
        QComboBox* list;
        bool has;
        std::string text;
    };
    auto remember = [](QComboBox* list) {
        return Remembered{list, HasSelection(list), SelectedBytes(list)};
    };
    const Remembered fleet = remember(fleetCombo);
    const Remembered shipType = remember(shipTypeCombo);
    const Remembered kept[] = {remember(speedCombo), remember(shieldsCombo), remember(turretsCombo),
                               remember(turnCombo), remember(armorCombo)};

    FillCombo(fleetCombo, FleetEntries(system));
    int position = 0;
    // Pairs the i-th record with the i-th entry. FleetEntries and Records(system.fleets) must
    // therefore list the fleets in the same order.
    for (const FleetRules& rules : Records(system.fleets)) {
        fleetCombo->setItemData(position++, QVariant::fromValue(reinterpret_cast<quintptr>(&rules)),
                                kRecordRole);
    }
    FillCombo(shieldsCombo, ShieldEntries(system));
    FillCombo(turretsCombo, TurretEntries(system));
    FillCombo(armorCombo, ArmorEntries(system));

    // Fleet and ship type are restored first. Each of their handlers resets the lists below it,
    // and the remembered choices of those lists are then put back over the resets.
    if (fleet.has) {
        SelectComboText(fleetCombo, fleet.text);
    }
    OnFleetChanged();
    if (shipType.has) {
        SelectComboText(shipTypeCombo, shipType.text);
    }
    OnShipTypeChanged();
    for (const Remembered& choice : kept) {
        if (choice.has) {
            SelectComboText(choice.list, choice.text);
        }
    }

    hitsText = hitsCopy;
    WriteControls();
    ShowPointsSystemName();
}

// Does nothing before the menu exists or while no system is active.
void CDlgShip::ShowPointsSystemName() {
    if (shipMenu == nullptr || app.activeSystem == nullptr) {
        return;
    }
    const QList<QAction*> items = shipMenu->actions();
    // The menu item at kPointsSystemMenuPosition shows the system's name. A menu with fewer items
    // is left alone.
    if (items.size() > kPointsSystemMenuPosition) {
        // The name is shown as it is; an ampersand in it is no mnemonic.
        QString name = FromRecordText(app.activeSystem->name.view());
        // Doubling each ampersand makes Qt show one literal ampersand instead of a mnemonic: "A&B"
        // becomes "A&&B" and is displayed as "A&B".
        items[kPointsSystemMenuPosition]->setText(
            name.replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

// The fleet is looked up by the bytes of its name in the active system. When the name is not
// found, the lists below it are left as they were. Otherwise the ship type list is refilled with
// record pointers, its first entry is chosen, speed and turn are refilled, and OnShipTypeChanged
// applies that type's defaults.
void CDlgShip::OnFleetChanged() {
    if (!HasSelection(fleetCombo) || app.activeSystem == nullptr) {
        return;
    }
    const FleetRules* fleet = FindFleetRules(app.activeSystem, SelectedBytes(fleetCombo));
    if (fleet == nullptr) {
        return;
    }
    FillCombo(shipTypeCombo, HullEntries(*fleet));
    for (int i = 0; i < shipTypeCombo->count(); ++i) {
        shipTypeCombo->setItemData(
            i, QVariant::fromValue(reinterpret_cast<quintptr>(HullAt(*fleet, i))), kRecordRole);
    }
    SelectPosition(shipTypeCombo, 0);
    FillCombo(speedCombo, SpeedEntries(*fleet));
    FillCombo(turnCombo, TurnEntries(*fleet));
    OnShipTypeChanged();
}

// ReadControls runs first, so WriteControls below does not write back stale name or notes over
// what the player typed. The hull's speed and turn positions go through SelectPosition, so an
// index outside the new list clears the selection. Shields and turrets go to the entry for the
// number 0, and armor goes to its first entry.
void CDlgShip::OnShipTypeChanged() {
    const HullType* hull = SelectedHull();
    if (hull == nullptr) {
        return;
    }
    ReadControls();
    hitsText = QString::number(hull->baseHits);
    SelectPosition(speedCombo, hull->speedIndex);
    SelectPosition(turnCombo, hull->turnIndex);
    WriteControls();
    SelectComboNumber(shieldsCombo, 0);
    SelectComboNumber(turretsCombo, 0);
    if (armorCombo->count() > 0) {
        armorCombo->setCurrentIndex(0);
    }
    RecomputePoints();
}

// Without a fleet, a ship type or an active system, the design is left untouched and only the
// breakdown window is refreshed. Otherwise the boxes' texts are read first, so the name and hits
// priced are what the player sees now.
void CDlgShip::RecomputePoints() {
    ReadControls();
    const FleetRules* fleet = SelectedFleet();
    const HullType* hull = SelectedHull();
    if (fleet == nullptr || hull == nullptr || app.activeSystem == nullptr) {
        RefreshCostBreakdown();
        return;
    }
    design.system = app.activeSystem->name.view();
    design.fleet = fleet->name.view();
    design.name = ToRecordText(classNameText);
    design.type = SelectedBytes(shipTypeCombo);
    design.hullClass = hull->hullClass;
    // The hits text is parsed as a whole number from the label, which OnShipTypeChanged,
    // OnHitsSpin or a load has set.
    design.hits = ParseWholeNumber(ToRecordText(hitsText));
    // What a list puts into the design is the core's rule, which the what-if
    // prices use too. A list without selection leaves its value as it was, except
    // Turrets: none chosen is -1.
    const std::pair<QComboBox*, ChoiceList> lists[] = {
        {speedCombo, ChoiceList::Speed},     {turnCombo, ChoiceList::Turn},
        {shieldsCombo, ChoiceList::Shields}, {armorCombo, ChoiceList::Armor},
        {turretsCombo, ChoiceList::Turrets}, {fudgeCombo, ChoiceList::Fudge}};
    for (const auto& [list, choice] : lists) {
        if (HasSelection(list)) {
            ApplyChoice(design, choice, SelectedBytes(list));
        }
    }
    // Overrides any value left from an earlier choice, so clearing the turrets list prices the
    // design as having none chosen.
    if (!HasSelection(turretsCombo)) {
        design.turrets = -1;
    }
    pointsText = QString::number(ComputeShipPoints(design, *app.activeSystem, *fleet, *hull));
    WriteControls();
    ShowStalePrice();
    RefreshCostBreakdown();
}

// The note shows only while a design is open, a system is active, a ship type is chosen, and
// IsStalePrice finds the price read from the file differs from the current one. savedPoints comes
// from ReadShipFile, is set to the shown price on save, and is reset when the design closes.
void CDlgShip::ShowStalePrice() {
    const bool stale = shipOpen && app.activeSystem != nullptr &&
                       IsStalePrice(savedPoints, design.points) && SelectedHull() != nullptr;
    if (stale) {
        stalePriceLabel->setText(FromRecordText(
            StalePriceText(savedPoints.points, design.points, app.activeSystem->name.view())));
    }
    stalePriceLabel->setVisible(stale);
}

// Does nothing while the breakdown window has not been made or is hidden. That is why
// OnCostBreakdown calls this after show(). Otherwise the window shows one of three states: no
// design, no fleet and ship type to price by, or the design's breakdown.
void CDlgShip::RefreshCostBreakdown() {
    if (breakdownDialog == nullptr || !breakdownDialog->isVisible()) {
        return;
    }
    const FleetRules* fleet = SelectedFleet();
    const HullType* hull = SelectedHull();
    if (!shipOpen) {
        breakdownDialog->ShowNothing(QStringLiteral("No design is open."));
    } else if (fleet == nullptr || hull == nullptr || app.activeSystem == nullptr) {
        breakdownDialog->ShowNothing(
            QStringLiteral("This design has no fleet and ship type to price it by."));
    } else {
        breakdownDialog->ShowDesign(design, *app.activeSystem, *fleet, *hull);
    }
}

// The window is made once, is owned by the page, and is shown and raised again on later requests.
void CDlgShip::OnCostBreakdown() {
    if (breakdownDialog == nullptr) {
        // Made when first asked for, so start-up does not pay for it.
        breakdownDialog = new CDlgCostBreakdown(app, this);
    }
    breakdownDialog->show();
    breakdownDialog->raise();
    breakdownDialog->activateWindow();
    RefreshCostBreakdown();
}

// Opens the breakdown window first, so the window exists before it is asked for every system's
// price.
void CDlgShip::OnPricesUnderEverySystem() {
    OnCostBreakdown();
    breakdownDialog->OnEverySystem();
}

// The step is subtracted from the hits shown, so with 6 hits a step of 1 gives 5 before ClampHits
// bounds it by the hull. Without a ship type nothing changes.
void CDlgShip::OnHitsSpin(int delta) {
    hitsText = hitsLabel->text();
    const int n = ParseWholeNumber(ToRecordText(hitsText)) - delta;
    const HullType* hull = SelectedHull();
    if (hull == nullptr) {
        return;
    }
    hitsText = QString::number(ClampHits(n, *hull));
    hitsLabel->setText(hitsText);
    RecomputePoints();
}

// Enables or disables every design control by shipOpen. On closing it also empties the lists and
// selections, forgets the saved price, and clears the text members. Those texts reach the boxes
// only through a later WriteControls, so each caller calls WriteControls next.
void CDlgShip::EnableDesignControls() {
    QWidget* controls[] = {fleetCombo,       classNameEdit,       shipTypeCombo,      turnCombo,
                           speedCombo,       hitsLabel,           hitsSpin,           shieldsCombo,
                           turretsCombo,     fudgeCombo,          weaponsList,        armorCombo,
                           addWeaponButton,  editWeaponButton,    deleteWeaponButton, specialsList,
                           newSpecialButton, removeSpecialButton, notesEdit};
    for (QWidget* control : controls) {
        control->setEnabled(shipOpen);
    }
    costBreakdownButton->setEnabled(shipOpen);
    if (shipOpen) {
        return;
    }
    savedPoints = {};
    stalePriceLabel->hide();
    // With shipOpen false, an open breakdown window now says that no design is open.
    RefreshCostBreakdown();
    while (weaponsList->GetRowCount() > 0) {
        weaponsList->DeleteRow(0);
    }
    while (specialsList->GetRowCount() > 0) {
        specialsList->DeleteRow(0);
    }
    for (QComboBox* list : {fleetCombo, shipTypeCombo, turnCombo, speedCombo, shieldsCombo,
                            turretsCombo, fudgeCombo, armorCombo}) {
        list->setCurrentIndex(-1);
    }
    hitsText.clear();
    classNameText.clear();
    pointsText.clear();
    notesText.clear();
}

// Indexes outside the design's weapons or kMaxWeaponSystems are ignored. A row is inserted only
// past the end of the list; otherwise the existing row is rewritten. This lets one method both
// append a new weapon and redisplay an edited one.
void CDlgShip::ShowWeaponRow(const ShipClass& ship, int index) {
    if (index < 0 || index >= ship.weaponCount || index >= kMaxWeaponSystems) {
        return;
    }
    if (index >= weaponsList->GetRowCount()) {
        weaponsList->InsertRow(index);
    }
    // The fleet may be null; the row texts are then made without it.
    const auto texts = WeaponRowTexts(SelectedFleet(), ship.weapons[index]);
    for (int column = 0; column < static_cast<int>(texts.size()); ++column) {
        weaponsList->SetCellText(index, 0, column,
                                 FromRecordText(texts[static_cast<std::size_t>(column)]));
    }
}

// Always shows the special at the list's current row count and appends it. Calling this N times on
// an empty list shows specials 0 to N-1 in order, which LoadShipFrom relies on. The new row is
// selected.
void CDlgShip::ShowSpecialRow(const ShipClass& ship) {
    const int row = specialsList->GetRowCount();
    if (row >= ship.specialCount || row >= kMaxSpecials) {
        return;
    }
    const ShipSpecial& special = ship.specials[row];
    specialsList->InsertRow(row);
    specialsList->SetCellText(row, 0, 0, FromRecordText(special.name.view()));
    specialsList->SetCellText(row, 0, 1, FromRecordText(special.effect.view()));
    specialsList->SetCellText(row, 0, 2, QString::number(special.points));
    specialsList->SelectRow(row);
}

// The page is closed first so all its state clears, then reopened on a reset design with the first
// fleet, its first ship type, and fudge at kFudgeZeroPosition. History is restarted only after
// these programmatic changes, so none of them becomes an Undo step.
void CDlgShip::OnNewShip() {
    if (!MaySaveChanges()) {
        return;
    }
    shipOpen = false;
    EnableDesignControls();
    WriteControls();
    ResetShipClass(design);
    SelectPosition(fleetCombo, 0);
    OnFleetChanged();
    fudgeCombo->setCurrentIndex(kFudgeZeroPosition);
    shipOpen = true;
    EnableDesignControls();
    WriteControls();
    RecomputePoints();
    history.Reset();
    emit DesignStateChanged();
    classNameEdit->setFocus();
}

// The current design is closed before the file is chosen, so cancelling the file dialog leaves the
// page with no design open.
void CDlgShip::OnLoadShip() {
    if (!MaySaveChanges()) {
        return;
    }
    shipOpen = false;
    EnableDesignControls();
    WriteControls();
    history.Reset();
    emit DesignStateChanged();

    const QString path =
        ChooseFileToOpen(this, QFile::decodeName(QByteArray::fromStdString(GetProgramDirectory())),
                         QStringLiteral("Orvalis Ship Files (*.osf)"));
    if (path.isEmpty()) {
        return;
    }
    LoadShipFrom(path);
}

// The file is checked before the player is asked about unsaved changes, so a file that cannot be
// opened closes nothing.
bool CDlgShip::OpenShipFile(const QString& path) {
    if (const QString problem = OpenProblem(path); !problem.isEmpty()) {
        ShowMessage(this, QStringLiteral("The ship file %1 could not be opened: %2.")
                              .arg(QDir::toNativeSeparators(path), problem));
        return false;
    }
    if (!MaySaveChanges()) {
        return false;
    }
    shipOpen = false;
    EnableDesignControls();
    WriteControls();
    return LoadShipFrom(path);
}

// The file is read into a reset record. A failed read still opens the page with whatever that
// record holds and gives false; ShipFileUsed is emitted only after a successful read.
bool CDlgShip::LoadShipFrom(const QString& path) {
    ShipClass fresh{};
    ResetShipClass(fresh);
    ResetShipClass(design);
    const bool read =
        ReadShipFile(QFile::encodeName(path).toStdString(), fresh, nullptr, &savedPoints);

    // The same resolution orvalis-cli prices a file with, so both always agree.
    const LoadedShip loaded = ResolveLoadedShip(fresh, app.pointsSystems, app.activeSystem);
    // The active system changes only when the file names a system and it resolves.
    // FillFromPointsSystem then refills the lists before the loaded selections are applied to
    // them.
    if (!fresh.system.empty() && loaded.system != nullptr) {
        // Active for this session only; the remembered choice stays as it was.
        app.activeSystem = loaded.system;
        FillFromPointsSystem();
    }

    shipOpen = true;
    EnableDesignControls();
    // Choosing the fleet and ship type reprices, and so rewrites design. The file's record is
    // therefore copied into design only after the rows and selections are in place, and the final
    // RecomputePoints writes the restored selections into it.
    ApplyLoadedSelections(loaded.selections);

    hitsText = QString::number(fresh.hits);
    classNameText = FromRecordText(fresh.name.view());
    notesText = FromRecordText(fresh.notes.view());
    for (int i = 0; i < fresh.weaponCount && i < kMaxWeaponSystems; ++i) {
        ShowWeaponRow(fresh, i);
    }
    for (int i = 0; i < fresh.specialCount && i < kMaxSpecials; ++i) {
        ShowSpecialRow(fresh);
    }
    design = fresh;
    WriteControls();
    RecomputePoints();
    history.Reset();
    emit DesignStateChanged();
    if (read) {
        emit ShipFileUsed(path);
    }
    return read;
}

// The fleet goes first because it fills the ship type, speed and turn lists. A ship type is
// applied only when the file has one. The remaining positions then override the defaults
// OnShipTypeChanged set. A position outside a list clears that list's selection.
void CDlgShip::ApplyLoadedSelections(const ShipSelections& selections) {
    SelectPosition(fleetCombo, selections.fleet);
    OnFleetChanged();
    if (selections.hull >= 0) {
        SelectPosition(shipTypeCombo, selections.hull);
        OnShipTypeChanged();
    }
    SelectPosition(fudgeCombo, selections.fudge);
    SelectPosition(speedCombo, selections.speed);
    SelectPosition(shieldsCombo, selections.shields);
    SelectPosition(turretsCombo, selections.turrets);
    SelectPosition(turnCombo, selections.turn);
    SelectPosition(armorCombo, selections.armor);
}

// An empty name stops here with a message from ReadControls, before anything is written. A name
// ShipNameProblem rejects is reported, and the design stays open and unsaved.
bool CDlgShip::OnSaveShip() {
    checkNameOnSave = true;
    if (!ReadControls()) {
        return false;
    }
    // A name the file system would refuse, or cut short, is the player's to mend:
    // say so rather than lose the design.
    const std::string name = ToRecordText(classNameText);
    const std::string problem = ShipNameProblem(name);
    bool shipSaved = false;
    if (!problem.empty()) {
        ShowMessage(this, QStringLiteral("This ship class was not saved. ") +
                              QString::fromStdString(problem));
        classNameEdit->setFocus();
    } else {
        // Reprices so the file gets the price shown. The name and notes are then set here because
        // RecomputePoints changes the design only when a fleet and ship type are chosen.
        RecomputePoints();
        // Saved under the name shown, also while no fleet is chosen to recompute with.
        design.name = name;
        design.notes = ToRecordText(notesText);
        if (const WriteResult saved = SaveShipFile(design); !saved) {
            ShowMessage(this, QStringLiteral("This ship class was not saved. ") +
                                  QString::fromStdString(saved.error));
        } else {
            // The file now holds the price shown.
            savedPoints = {true, design.points, 0};
            ShowStalePrice();
            shipSaved = true;
            emit ShipSaved();
        }
    }
    // Specials that came in with a loaded ship live only in memory until the
    // catalogue is written, whatever became of the ship file.
    if (const WriteResult saved = SaveSpecials(); !saved) {
        ShowMessage(this, QStringLiteral("The specials catalogue was not saved. ") +
                              QString::fromStdString(saved.error));
    }
    // History is marked saved and the file reported only when the ship file was written, so a
    // failed save keeps the design counted as modified.
    if (!shipSaved) {
        return false;
    }
    history.MarkSaved();
    emit DesignStateChanged();
    emit ShipFileUsed(
        QFile::decodeName(QByteArray::fromStdString(ShipFilePath(design.name.view()))));
    return true;
}

void CDlgShip::OnCloseShip() {
    if (!MaySaveChanges()) {
        return;
    }
    shipOpen = false;
    EnableDesignControls();
    WriteControls();
    history.Reset();
    emit DesignStateChanged();
}

void CDlgShip::OnAddWeapon() {
    // The limit is checked against the rows shown, which match the design's weapons.
    if (weaponsList->GetRowCount() >= kMaxWeaponSystems) {
        ShowMessage(this, QString::asprintf("Only %d weapon systems may be added to a single ship.",
                                            kMaxWeaponSystems));
        return;
    }
    const FleetRules* fleet = SelectedFleet();
    const HullType* hull = SelectedHull();
    if (fleet == nullptr || hull == nullptr) {
        return;
    }
    // The ship type's bytes are copied into the design before the dialog sees it.
    design.type = SelectedBytes(shipTypeCombo);
    CDlgWeaponSystem dialog(this);
    if (dialog.EditWeaponSystem(&design, fleet, hull, -1) == QDialog::Accepted) {
        // An accepted dialog has appended the weapon to the design, so the new row is its last
        // index.
        ShowWeaponRow(design, design.weaponCount - 1);
        RecomputePoints();
        NoteChange(QStringLiteral("Add Weapon"));
    }
}

void CDlgShip::OnEditWeapon() {
    const int row = weaponsList->GetSelectedRow();
    if (row < 0) {
        ShowMessage(this, QStringLiteral("Please select a weapon."));
        return;
    }
    // Reprices first, so the dialog edits a design that matches the controls.
    RecomputePoints();
    const FleetRules* fleet = SelectedFleet();
    const HullType* hull = SelectedHull();
    if (fleet == nullptr || hull == nullptr) {
        return;
    }
    design.type = SelectedBytes(shipTypeCombo);
    CDlgWeaponSystem dialog(this);
    dialog.EditWeaponSystem(&design, fleet, hull, row);
    ShowWeaponRow(design, row);
    RecomputePoints();
    NoteChange(QStringLiteral("Edit Weapon"));
}

void CDlgShip::OnDeleteWeapon() {
    const int row = weaponsList->GetSelectedRow();
    if (row < 0) {
        ShowMessage(this, QStringLiteral("Please select a weapon."));
        return;
    }
    // The row and the design's entry are removed at the same index. This keeps row i showing
    // weapons[i].
    weaponsList->DeleteRow(row);
    RemoveWeaponSystem(design, row);
    RecomputePoints();
    NoteChange(QStringLiteral("Delete Weapon"));
}

void CDlgShip::OnNewSpecial() {
    if (specialsList->GetRowCount() >= kMaxSpecials) {
        ShowMessage(this, QString::asprintf("Only %d specials may be added to a single ship.",
                                            kMaxSpecials));
        return;
    }
    CDlgSpecials dialog(this);
    if (dialog.EditSpecial(&design, -1) == QDialog::Accepted) {
        ShowSpecialRow(design);
        RecomputePoints();
        NoteChange(QStringLiteral("Add Special"));
    }
}

void CDlgShip::OnRemoveSpecial() {
    const int row = specialsList->GetSelectedRow();
    if (row < 0) {
        ShowMessage(this, QStringLiteral("Please select a special."));
        return;
    }
    // As with weapons, the row and the design's special go together, so rows stay in step with the
    // design.
    specialsList->DeleteRow(row);
    RemoveSpecial(design, row);
    RecomputePoints();
    NoteChange(QStringLiteral("Remove Special"));
}

bool CDlgShip::eventFilter(QObject* watched, QEvent* event) {
    // For ShortcutOverride, ignoring the event lets the Undo, Redo and Ctrl+Y shortcuts go to the
    // page's own commands instead of the box. For KeyPress, returning true keeps the box from
    // running its own undo.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        (watched == classNameEdit || watched == notesEdit)) {
        // The boxes would undo their own typing; Undo is the design's, and
        // takes back typing too. With nothing to undo the keys do nothing.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
            event->ignore();
            return true;
        }
    }
    // While a design is open, Enter in any filtered control saves the design, including in the
    // notes box, where it therefore does not start a new line. Returning true keeps the key from
    // the control.
    if (event->type() == QEvent::KeyPress && shipOpen) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnSaveShip();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CDlgShip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    OnSetActive();
}

// When the page is itself the top-level window, no event is posted.
void CDlgShip::OnSetActive() {
    // Posted, so the window puts up the menu once the activation is complete.
    if (QWidget* mainWindow = window(); mainWindow != this) {
        QCoreApplication::postEvent(mainWindow, new PageActivatedEvent(this));
    }
}

void CDlgShip::ConnectHistory() {
    // Connected after the handlers, so each step is recorded once the change is
    // complete.
    struct Named {
        QComboBox* list;
        const char* what;
    };
    for (const Named& named :
         {Named{fleetCombo, "Change Fleet"}, Named{shipTypeCombo, "Change Ship Type"},
          Named{speedCombo, "Change Speed"}, Named{turnCombo, "Change Turn"},
          Named{shieldsCombo, "Change Shields"}, Named{turretsCombo, "Change Turrets"},
          Named{armorCombo, "Change Armor"}, Named{fudgeCombo, "Change Fudge"}}) {
        const QString what = QString::fromLatin1(named.what);
        // Each list's step is named after the choice it changes.
        connect(named.list, &QComboBox::activated, this, [this, what] { NoteChange(what); });
    }
    connect(hitsSpin, &CSpinButton::DeltaPos, this,
            [this] { NoteChange(QStringLiteral("Change Hits")); });
    // textEdited is emitted only for the player's typing, so setText in WriteControls records no
    // step. textChanged below covers both kinds of change, so the window's state follows either.
    connect(classNameEdit, &QLineEdit::textEdited, this,
            [this] { NoteChange(QStringLiteral("Edit Class Name"), kMergeClassName); });
    connect(classNameEdit, &QLineEdit::textChanged, this, [this] { emit DesignStateChanged(); });
    // Programmatic changes of the notes are either restored steps (ignored) or
    // part of New and Load, which start the history afresh when they are done.
    connect(notesEdit, &QPlainTextEdit::textChanged, this,
            [this] { NoteChange(QStringLiteral("Edit Notes"), kMergeNotes); });
    connect(history.Stack(), &QUndoStack::indexChanged, this,
            [this] { emit DesignStateChanged(); });
    // The notes box's own undo is off, so only the design's history takes back typing.
    notesEdit->setUndoRedoEnabled(false);
}

// Captures the active system, the design, each list's selected position, the boxes' texts, and
// every cell of both lists. Restoring can then rebuild the page without repricing.
ShipSnapshot CDlgShip::TakeSnapshot() const {
    ShipSnapshot snapshot;
    snapshot.system = app.activeSystem;
    snapshot.design = design;
    // The positions are given in the field order of ShipSelections; RestoreSnapshot reads them
    // back by name.
    snapshot.selections = {fleetCombo->currentIndex(),   shipTypeCombo->currentIndex(),
                           speedCombo->currentIndex(),   turnCombo->currentIndex(),
                           shieldsCombo->currentIndex(), turretsCombo->currentIndex(),
                           armorCombo->currentIndex(),   fudgeCombo->currentIndex()};
    snapshot.className = classNameEdit->text();
    snapshot.hits = hitsLabel->text();
    snapshot.points = pointsEdit->text();
    snapshot.notes = notesEdit->toPlainText();
    for (auto [list, rows] : {std::pair{weaponsList, &snapshot.weaponRows},
                              std::pair{specialsList, &snapshot.specialRows}}) {
        for (int row = 0; row < list->GetRowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->model()->columnCount(); ++column) {
                cells << list->GetCellText(row, 0, column);
            }
            rows->push_back(cells);
        }
    }
    snapshot.weaponRow = weaponsList->GetSelectedRow();
    snapshot.specialRow = specialsList->GetSelectedRow();
    return snapshot;
}

// Uses SelectPosition throughout, which emits no activated signal, so restoring notes no new Undo
// steps.
void CDlgShip::RestoreSnapshot(const ShipSnapshot& snapshot) {
    if (snapshot.system != nullptr && snapshot.system != app.activeSystem) {
        // For this session only, as Load Ship makes a system active.
        app.activeSystem = snapshot.system;
        FillFromPointsSystem();
    }
    // Choosing the fleet fills its lists; what choosing it also resets is
    // overwritten below.
    const ShipSelections& selected = snapshot.selections;
    // Choosing the fleet refills its lists. Without a fleet, the lists keep their entries and only
    // their selections are set.
    SelectPosition(fleetCombo, selected.fleet);
    if (selected.fleet >= 0) {
        OnFleetChanged();
    }
    SelectPosition(shipTypeCombo, selected.hull);
    SelectPosition(speedCombo, selected.speed);
    SelectPosition(turnCombo, selected.turn);
    SelectPosition(shieldsCombo, selected.shields);
    SelectPosition(turretsCombo, selected.turrets);
    SelectPosition(armorCombo, selected.armor);
    SelectPosition(fudgeCombo, selected.fudge);

    // The rows are rebuilt from the saved cell texts rather than from the design, so they read
    // exactly as they did.
    for (auto [list, rows] : {std::pair{weaponsList, &snapshot.weaponRows},
                              std::pair{specialsList, &snapshot.specialRows}}) {
        while (list->GetRowCount() > 0) {
            list->DeleteRow(0);
        }
        for (int row = 0; row < static_cast<int>(rows->size()); ++row) {
            list->InsertRow(row);
            const QStringList& cells = (*rows)[static_cast<std::size_t>(row)];
            for (int column = 0; column < cells.size(); ++column) {
                list->SetCellText(row, 0, column, cells[column]);
            }
        }
    }
    weaponsList->SelectRow(snapshot.weaponRow);
    specialsList->SelectRow(snapshot.specialRow);

    // Points come from the snapshot's text, so no repricing is needed.
    design = snapshot.design;
    classNameText = snapshot.className;
    hitsText = snapshot.hits;
    pointsText = snapshot.points;
    notesText = snapshot.notes;
    WriteControls();
    ShowStalePrice();
    RefreshCostBreakdown();
    emit DesignStateChanged();
}

// True means the caller may go on. With Save, the answer is OnSaveShip's result, so a failed or
// refused save keeps the design open. Discard goes on without saving, and Cancel or closing the
// question gives false.
bool CDlgShip::MaySaveChanges() {
    if (!IsModified()) {
        return true;
    }
    const QString name = classNameEdit->text();
    const QString question = name.isEmpty() ? QStringLiteral("Save changes to this ship class?")
                                            : QStringLiteral("Save changes to %1?").arg(name);
    switch (AskQuestion(this, question,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        QMessageBox::Save)) {
        case QMessageBox::Save:
            return OnSaveShip();
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

// Empty while no design is open, even though the box may still hold text.
QString CDlgShip::ClassNameShown() const {
    return shipOpen ? classNameEdit->text() : QString();
}

// The card counts as priced only when both a fleet and a ship type are chosen. Without an active
// system the card's system name is empty.
ShipCard CDlgShip::CurrentCard() const {
    // The design is priced after every change; its name and notes are what the
    // boxes show now.
    ShipClass shown = design;
    shown.name = ToRecordText(classNameEdit->text());
    shown.notes = ToRecordText(notesEdit->toPlainText());
    const FleetRules* fleet = SelectedFleet();
    const bool priced = fleet != nullptr && SelectedHull() != nullptr;
    const std::string_view system =
        app.activeSystem != nullptr ? app.activeSystem->name.view() : std::string_view();
    return BuildShipCard(shown, system, fleet, priced);
}

void CDlgShip::OnPrint() {
    if (!shipOpen) {
        return;
    }
    const ShipCard card = CurrentCard();
    // The card's name serves as the print job's title. Only a failed print is reported; other
    // results pass silently.
    const PrintResult printed =
        PrintPages(this, QString::fromStdString(card.name), locale(),
                   [&card](QPagedPaintDevice& device) { return PaintShipCard(device, card); });
    if (printed == PrintResult::Failed) {
        ShowMessage(this, QStringLiteral("The card could not be printed."));
    }
}

void CDlgShip::OnPrintPreview() {
    if (!shipOpen) {
        return;
    }
    const ShipCard card = CurrentCard();
    PreviewPages(this, QString::fromStdString(card.name), locale(),
                 [&card](QPagedPaintDevice& device) { return PaintShipCard(device, card); });
}

void CDlgShip::OnExportPdf() {
    if (!shipOpen) {
        return;
    }
    const ShipCard card = CurrentCard();
    // Falls back to the home folder when the system has no usable Documents folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    // A name the file system would take apart is no file name.
    QString name = QString::fromStdString(card.name);
    // For example, "Escort/Mk II" becomes "Escort-Mk II". A name that is empty or only dots
    // becomes "Ship".
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        name = QStringLiteral("Ship");
    }
    const QString path =
        ChooseFileToSave(this, QDir(folder).filePath(name + QStringLiteral(".pdf")),
                         QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty()) {
        return;
    }
    if (const WriteResult written = ExportShipCardPdf(path, card, locale()); !written) {
        ShowMessage(this, QStringLiteral("The card was not saved. ") +
                              QString::fromStdString(written.error));
    }
}

void CDlgShip::OnCopyAsText() {
    if (!shipOpen) {
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(FormatCardText(CurrentCard())));
}
