/*
 * Builds the Ships page, its controls and layout, and keeps them in step with the workspace's ship
 * document. Every edit goes the same way: a control's handler tells the document, then AfterChange
 * redraws the history menu and the whole page from the document and enables the design actions.
 * ShowDocument writes values back into the controls with the showing flag set, so their change
 * signals do not feed the document again. File commands, dialogs, printing and the menu are
 * created last in the constructor, so code that runs earlier checks them for null. Workspace
 * events and key presses on the controls also end in AfterChange or in a save.
 */
#include "ui/ShipsPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <vector>

#include "app/ShipChoices.h"
#include "app/SystemPrices.h"
#include "app/WhatIfPrices.h"
#include "ship/ShipFile.h"
#include "ship/ShipProblems.h"
#include "specials/SpecialsCatalogue.h"
#include "ui/ClassNameLimit.h"
#include "ui/CompactCombo.h"
#include "ui/DialogControls.h"
#include "ui/HistoryActions.h"
#include "ui/ListColumns.h"
#include "ui/MessageService.h"
#include "ui/PageActivatedEvent.h"
#include "ui/PageMenuBar.h"
#include "ui/PageToolTips.h"
#include "ui/PrintCommands.h"
#include "ui/RecentFilesMenu.h"
#include "ui/RecordText.h"
#include "ui/RuleCombo.h"
#include "ui/ShipCardPrinter.h"
#include "ui/ShipEditDialogs.h"
#include "ui/ShipFileCommands.h"
#include "ui/SpinButton.h"
#include "ui/WindowCommands.h"

namespace {

// A label above its control.
QVBoxLayout* Field(QLabel* label, QWidget* control) {
    // The two-pixel spacing keeps each caption close to its own control rather than the row above.
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    column->addWidget(control);
    return column;
}

QComboBox* MakeCombo(const char* name, QWidget* parent) {
    // Four characters is only a floor; callers widen the combos that show longer entries.
    auto* combo = new CompactCombo(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumContentsLength(4);
    return combo;
}

QLabel* MakeNote(const char* name, QWidget* parent) {
    auto* note = new QLabel(parent);
    note->setObjectName(QLatin1String(name));
    // Plain text, so a note quoting a record's text is never read as rich text; each note starts
    // hidden until there is something to say.
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->hide();
    return note;
}

QString FudgeText(int fudge) {
    // A positive fudge gets its sign: 3 gives "+3", while 0 gives "0" and -2 gives "-2".
    return fudge > 0 ? QStringLiteral("+%1").arg(fudge) : QString::number(fudge);
}

QString SystemName(const PointsSystem* system) {
    // Empty when there is no system.
    return system != nullptr ? FromRecordText(system->name.view()) : QString();
}

}  // namespace

ShipsPage::ShipsPage(Workspace& work, WindowCommands& commands, QWidget* parent)
    : QWidget(parent), workspace(work), document(work.Ship()) {
    setObjectName(QStringLiteral("shipsPage"));
    // Subscribed before the controls exist, so any callback during construction would reach a page
    // still being built.
    subscription =
        workspace.Subscribe([this](const WorkspaceEvent& event) { OnWorkspaceChanged(event); });
    CreateControls();
    LayOutControls();
    ConnectControls();
    SetUpLists();
    SetShipsPageToolTips(this);
    // What the page's initialisation does: lists set up, rules filled, no design.
    EnableDesignControls(false);
    ShowClosed();
    CreateCommands(commands);
}

ShipsPage::~ShipsPage() = default;

void ShipsPage::CreateCommands(WindowCommands& commands) {
    // Both objects take the page as their Qt parent, so the page deletes them.
    files = new ShipFileCommands(*this, workspace, [this] { return ClassNameShown(); });
    dialogs = new ShipEditDialogs(*this, workspace);
    connect(files, &ShipFileCommands::Created, this, [this] {
        ShowOpened();
        FocusClassName();
    });
    connect(files, &ShipFileCommands::Loaded, this, [this] {
        NameTheSystem();
        ShowOpened();
        // As each special was shown, the last one stays selected.
        SelectLastSpecial();
    });
    connect(files, &ShipFileCommands::Closed, this, &ShipsPage::ShowClosedDesign);
    connect(files, &ShipFileCommands::Changed, this, &ShipsPage::AfterChange);
    connect(files, &ShipFileCommands::ClassNameWanted, this, &ShipsPage::FocusClassName);
    connect(dialogs, &ShipEditDialogs::Changed, this, &ShipsPage::AfterChange);
    connect(dialogs, &ShipEditDialogs::SpecialAdded, this, [this] {
        AfterChange();
        SelectLastSpecial();
    });
    // The print job reads the document through these lambdas each time it runs, not once now.
    printing = new PrintCommands(this, ShipCardPrintJob([this] { return document.IsOpen(); },
                                                        [this] { return CurrentCard(); }));
    connect(printing, &PrintCommands::Exported, &commands, &WindowCommands::FileExported);
    menu = BuildShipsPageMenu(this, files, printing, dialogs, &commands);
    // Every successful load or save is remembered in Recent Ships.
    connect(files, &ShipFileCommands::FileUsed, menu.recentShips, &RecentFilesMenu::Remember);
    ShowHistory();
    // The same enabling runs after every change in AfterChange; here it sets the initial state
    // before any change.
    for (QAction* action : menu.designActions) {
        action->setEnabled(document.IsOpen());
    }
}

QMenu* ShipsPage::RecentShipsMenu() const {
    return menu.recentShips->Menu();
}

void ShipsPage::FillRecentShipsMenu() {
    menu.recentShips->Fill();
}

bool ShipsPage::OpenShipFile(const QString& path) {
    return files->Open(path);
}

bool ShipsPage::MaySaveChanges() {
    return files->MaySaveChanges();
}

CostBreakdownDialog* ShipsPage::BreakdownDialog() const {
    return dialogs->BreakdownDialog();
}

void ShipsPage::ShowOpened() {
    // Rows are cleared first so no row or selection of the previous design carries over; ShowRows
    // on its own reuses existing rows in place.
    ClearRows();
    EnableDesignControls(true);
    AfterChange();
}

void ShipsPage::ShowClosedDesign() {
    EnableDesignControls(false);
    AfterChange();
}

void ShipsPage::FocusClassName() {
    classNameEdit->setFocus();
}

void ShipsPage::SelectLastSpecial() {
    // On an empty list this passes -1.
    specialsList->SelectRow(specialsList->RowCount() - 1);
}

void ShipsPage::CreateControls() {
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
    // Wide enough for five digits plus room for the frame.
    pointsEdit->setMinimumWidth(
        pointsEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    shipTypeCombo = MakeCombo("shipTypeCombo", generalGroup);
    shipTypeCombo->setMinimumContentsLength(12);

    // Typed or stepped; what is typed is kept to the ship type's range.
    hitsEdit = new QLineEdit(generalGroup);
    hitsEdit->setObjectName(QStringLiteral("hitsEdit"));
    hitsEdit->setAlignment(Qt::AlignCenter);
    // Only up to four digits can be typed and an empty box is accepted, so no sign or letter
    // reaches OnHitsTyped.
    hitsEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}")), hitsEdit));
    hitsEdit->setMinimumWidth(hitsEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                              8);
    hitsSpin = new SpinButton(generalGroup);
    hitsSpin->setObjectName(QStringLiteral("hitsSpin"));
    hitsSpin->setAccessibleName(QStringLiteral("Hits up/down"));
    hitsSpin->SetArrowNames(QStringLiteral("One hit more"), QStringLiteral("One hit less"));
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
    // Tab leaves the box instead of inserting a tab character.
    notesEdit->setTabChangesFocus(true);
    // The boxes' own undo would take back typing behind the document's back.
    notesEdit->setUndoRedoEnabled(false);
    // A few lines in view; spare height goes to the lists.
    const int line = notesEdit->fontMetrics().lineSpacing();
    // Between three and six lines of text, plus twelve pixels for the frame.
    notesEdit->setMinimumHeight(line * 3 + 12);
    notesEdit->setMaximumHeight(line * 6 + 12);

    weaponsList = new ListColumns(this);
    weaponsList->setObjectName(QStringLiteral("weaponsList"));
    addWeaponButton = MakeButton(QStringLiteral("&Add"), "addWeaponButton", this);
    editWeaponButton = MakeButton(QStringLiteral("&Edit"), "editWeaponButton", this);
    deleteWeaponButton = MakeButton(QStringLiteral("&Delete"), "deleteWeaponButton", this);
    specialsList = new ListColumns(this);
    specialsList->setObjectName(QStringLiteral("specialsList"));
    newSpecialButton = MakeButton(QStringLiteral("&New"), "newSpecialButton", this);
    removeSpecialButton = MakeButton(QStringLiteral("&Remove"), "removeSpecialButton", this);

    costBreakdownButton =
        MakeButton(QStringLiteral("Cost &Breakdown"), "costBreakdownButton", generalGroup);
    stalePriceLabel = MakeNote("stalePriceLabel", generalGroup);
    // Kept on one line, unlike the other notes.
    stalePriceLabel->setWordWrap(false);
    unpricedLabel = MakeNote("unpricedLabel", generalGroup);
    classNameLimitLabel = MakeNote("classNameLimitLabel", generalGroup);
    hitsNoteLabel = MakeNote("hitsNoteLabel", generalGroup);
    problemsLabel = MakeNote("designProblemsLabel", generalGroup);

    // The fudge entries are copied into a vector because FillCombo takes one; the list is filled
    // once and never changes with the rules.
    std::vector<std::string> fudges(kFudgeEntries.begin(), kFudgeEntries.end());
    FillCombo(fudgeCombo, fudges);
}

void ShipsPage::LayOutControls() {
    // First row: who and what the ship is, and what it costs.
    auto* identity = new QHBoxLayout;
    // Stretch factors 3, 4, 1, 2 and 3 share the row's spare width among Fleet, Ship Class, Fudge,
    // Points and Ship Type.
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
    hitsBox->addWidget(hitsEdit, 1);
    hitsBox->addWidget(hitsSpin);
    auto* hitsField = new QVBoxLayout;
    hitsField->setSpacing(2);
    auto* hitsCaption = new QLabel(QStringLiteral("Hits"), generalGroup);
    hitsCaption->setObjectName(QStringLiteral("hitsCaption"));
    hitsCaption->setBuddy(hitsEdit);
    hitsEdit->setAccessibleName(QStringLiteral("Hits"));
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
    // Under the class name why it takes no more; under the Points box why there is
    // no price, or that the file was saved at another.
    auto* notes = new QHBoxLayout;
    // The stretches before and between the labels place the class-name note roughly under the
    // class name, while the stale-price and unpriced notes share the place after it.
    notes->addStretch(3);
    notes->addWidget(classNameLimitLabel, 5);
    notes->addStretch(1);
    notes->addWidget(stalePriceLabel, 5);
    notes->addWidget(unpricedLabel, 5);
    group->addLayout(notes);
    group->addWidget(problemsLabel);
    group->addSpacing(4);
    group->addLayout(statistics);
    group->addWidget(hitsNoteLabel);
    group->addSpacing(4);
    group->addWidget(notesEdit, 1);

    // The two lists, each with its buttons to the right.
    auto listBlock = [this](const QString& title, ListColumns* list,
                            std::initializer_list<QPushButton*> buttons) {
        // The caption sits above the list in column 0 and the buttons stand to the right in column
        // 1; only column 0 stretches, so the list takes the width.
        auto* block = new QGridLayout;
        auto* label = new QLabel(title, this);
        // The caption's object name is derived from the list's, for example weaponsListLabel.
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
    auto* page = new QVBoxLayout(this);
    page->addWidget(generalGroup, 0);
    // Spare height is split three to two between the weapon and special lists.
    page->addLayout(listBlock(QStringLiteral("Weapons"), weaponsList,
                              {addWeaponButton, editWeaponButton, deleteWeaponButton}),
                    3);
    page->addLayout(listBlock(QStringLiteral("Specials"), specialsList,
                              {newSpecialButton, removeSpecialButton}),
                    2);

    // Room for about six weapon rows and four special rows before they scroll.
    const int rowHeight = fontMetrics().height() + 6;
    weaponsList->setMinimumHeight(rowHeight * 6);
    specialsList->setMinimumHeight(rowHeight * 4);

    // Tab order follows the page from left to right, top to bottom.
    QWidget* order[] = {fleetCombo,          classNameEdit,      fudgeCombo,   pointsEdit,
                        costBreakdownButton, shipTypeCombo,      hitsEdit,     hitsSpin,
                        speedCombo,          turnCombo,          shieldsCombo, turretsCombo,
                        armorCombo,          notesEdit,          weaponsList,  addWeaponButton,
                        editWeaponButton,    deleteWeaponButton, specialsList, newSpecialButton,
                        removeSpecialButton};
    // Each widget is chained after the one before it, giving twenty calls for the twenty-one
    // widgets.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // Every control in the tab order is filtered, so the undo keys and Enter are handled the same
    // way wherever focus is.
    for (QWidget* control : order) {
        control->installEventFilter(this);
    }
}

void ShipsPage::ConnectControls() {
    // activated fires only when the player chooses, not when ShowDocument sets the index, so
    // redrawing never writes back to the document.
    connect(fleetCombo, &QComboBox::activated, this, [this](int index) {
        document.ChooseFleet(EntryBytes(fleetCombo, index));
        AfterChange();
    });
    connect(shipTypeCombo, &QComboBox::activated, this, [this](int index) {
        document.ChooseType(EntryBytes(shipTypeCombo, index));
        AfterChange();
    });
    // Six combos share one handler that passes the document the list each one stands for.
    const std::pair<QComboBox*, ChoiceList> lists[] = {
        {speedCombo, ChoiceList::Speed},     {turnCombo, ChoiceList::Turn},
        {shieldsCombo, ChoiceList::Shields}, {turretsCombo, ChoiceList::Turrets},
        {armorCombo, ChoiceList::Armor},     {fudgeCombo, ChoiceList::Fudge}};
    for (const auto& [list, choice] : lists) {
        // The structured bindings are copied into named captures, since the loop variables cannot
        // be captured directly.
        connect(list, &QComboBox::activated, this, [this, list = list, choice = choice](int index) {
            document.Choose(choice, EntryBytes(list, index));
            AfterChange();
        });
    }
    connect(hitsSpin, &SpinButton::DeltaPos, this, [this](int delta) { OnHitsSpin(delta); });
    // textEdited fires only for typing, so ShowDocument's setText does not reach OnHitsTyped.
    connect(hitsEdit, &QLineEdit::textEdited, this, &ShipsPage::OnHitsTyped);
    // A box left empty shows the hits the design kept.
    connect(hitsEdit, &QLineEdit::editingFinished, this, [this] {
        // Only an emptied box is refilled; a typed number was already handed to the document.
        if (hitsEdit->text().isEmpty() && document.IsOpen()) {
            hitsEdit->setText(QString::number(document.Shown().hits));
        }
    });
    connect(addWeaponButton, &QPushButton::clicked, this, [this] { dialogs->AddWeapon(); });
    // One handler serves both the button and a double-click; with no row selected, EditWeapon
    // shows the message.
    const auto editWeapon = [this] { dialogs->EditWeapon(weaponsList->SelectedRow()); };
    connect(editWeaponButton, &QPushButton::clicked, this, editWeapon);
    connect(deleteWeaponButton, &QPushButton::clicked, this, [this] { OnDeleteWeapon(); });
    connect(weaponsList, &ListColumns::RowDoubleClicked, this, editWeapon);
    connect(newSpecialButton, &QPushButton::clicked, this, [this] { dialogs->NewSpecial(); });
    connect(removeSpecialButton, &QPushButton::clicked, this, [this] { OnRemoveSpecial(); });
    connect(costBreakdownButton, &QPushButton::clicked, this,
            [this] { dialogs->ShowCostBreakdown(); });
    connect(classNameEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { OnClassNameEdited(text); });
    // textChanged also fires when ShowDocument sets the text, so listeners hear of it either way.
    connect(classNameEdit, &QLineEdit::textChanged, this, [this] { emit DesignStateChanged(); });
    // textChanged fires for setPlainText too; OnNotesChanged ignores the calls made while the page
    // is being shown.
    connect(notesEdit, &QPlainTextEdit::textChanged, this, [this] { OnNotesChanged(); });
}

void ShipsPage::OnClassNameEdited(const QString&) {
    // The document takes the box's text as it stands after FitTypedText has run and the limit note
    // has been updated.
    ShowClassNameLimit(classNameLimitLabel, FitTypedText(classNameEdit, kClassNameLimit));
    document.SetClassName(ToRecordText(classNameEdit->text()));
    AfterChange();
}

void ShipsPage::OnNotesChanged() {
    // Without this guard, writing the design's notes into the box would send them back to the
    // document during a redraw.
    if (showing) {
        return;
    }
    // The design holds 2048 bytes of notes; typing stops there, never inside a
    // character.
    const std::string bytes = ToRecordText(notesEdit->toPlainText());
    // Setting the cut text fires textChanged again; that inner call finds the text within the
    // limit and passes it to the document, so this outer call only returns.
    if (bytes.size() > kNotesLimit) {
        notesEdit->setPlainText(FromRecordText(LimitBytes(bytes, kNotesLimit)));
        notesEdit->moveCursor(QTextCursor::End);
        return;
    }
    document.SetNotes(bytes);
    AfterChange();
}

void ShipsPage::SetUpLists() {
    weaponsList->SetLinesPerRow(1);
    // Column shares add up to the full width: 0.4 plus three times 0.2 for weapons.
    weaponsList->SetColumns({{QStringLiteral("Armament"), ListColumns::FormatLeft, 0.4f},
                             {QStringLiteral("Range/Speed"), ListColumns::FormatCenter, 0.2f},
                             {QStringLiteral("Firepower/Str"), ListColumns::FormatCenter, 0.2f},
                             {QStringLiteral("Fire Arc"), ListColumns::FormatCenter, 0.2f}});
    weaponsList->SetRowColors(Qt::white, Qt::black, Qt::black, Qt::white);

    specialsList->SetLinesPerRow(1);
    // For specials the shares 0.3, 0.45 and 0.25 also add up to the whole width.
    specialsList->SetColumns({{QStringLiteral("Name"), ListColumns::FormatLeft, 0.3f},
                              {QStringLiteral("Effect"), ListColumns::FormatLeft, 0.45f},
                              {QStringLiteral("Points"), ListColumns::FormatCenter, 0.25f}});
    specialsList->SetRowColors(Qt::white, Qt::black, Qt::black, Qt::white);
    // The page can be resized; its columns keep their shares until the player
    // sizes one by hand.
    weaponsList->SetWidthsFollowResize(true);
    specialsList->SetWidthsFollowResize(true);
}

// Every edit, undo, file command and workspace event ends here, so the history, the controls, the
// action states and listeners are brought up to date together.
void ShipsPage::AfterChange() {
    ShowHistory();
    ShowDocument();
    for (QAction* action : menu.designActions) {
        action->setEnabled(document.IsOpen());
    }
    emit DesignStateChanged();
}

void ShipsPage::ShowHistory() {
    if (menu.history != nullptr) {
        // The history menu exists only once CreateCommands has built it.
        menu.history->Show(document.Steps());
    }
}

void ShipsPage::Undo() {
    document.Undo();
    AfterChange();
}

void ShipsPage::Redo() {
    document.Redo();
    AfterChange();
}

void ShipsPage::ShowDocument() {
    if (!document.IsOpen()) {
        ShowClosed();
        return;
    }
    // Every control is written while showing is set, which tells OnNotesChanged to ignore the
    // signals this produces.
    showing = true;
    const ShipLists lists = document.Lists();
    const ShipSelections& selected = document.Selections();
    const ShipClass shown = document.Shown();
    // A value the rules don't offer stays in view as the design holds it.
    const QString keptTip =
        QStringLiteral("Not offered by %1: the design's own choice, kept as it stands")
            .arg(SystemName(document.System()));
    // The wrapper adds the shared tooltip; the :: prefix calls the free ShowChoice function.
    const auto showChoice = [&keptTip](QComboBox* list, const std::vector<std::string>& entries,
                                       int selection, std::string_view value) {
        ::ShowChoice(list, entries, selection, value, keptTip);
    };
    showChoice(fleetCombo, lists.fleets, selected.fleet, shown.fleet.view());
    showChoice(shipTypeCombo, lists.hulls, selected.hull, shown.type.view());
    showChoice(speedCombo, lists.speeds, selected.speed, shown.speed.view());
    showChoice(turnCombo, lists.turns, selected.turn, shown.turn.view());
    showChoice(shieldsCombo, lists.shields, selected.shields, shown.shields.view());
    // A negative turret count is passed as an empty value.
    showChoice(turretsCombo, lists.turrets, selected.turrets,
               shown.turrets >= 0 ? std::to_string(shown.turrets) : std::string());
    showChoice(armorCombo, lists.armor, selected.armor, shown.armor.view());
    // A fudge the list doesn't offer (a file's 7) is shown but chosen from nowhere.
    fudgeCombo->setCurrentIndex(selected.fudge);
    // Index -1 makes the combo show its placeholder, so an unlisted fudge such as 7 appears as
    // "+7" while no entry is selected.
    fudgeCombo->setPlaceholderText(selected.fudge < 0 ? FudgeText(shown.fudge) : QString());

    // Only a differing text is written, so the box keeps its cursor while the player types.
    if (hitsEdit->text() != QString::number(shown.hits)) {
        hitsEdit->setText(QString::number(shown.hits));
    }
    const ShipDesign& values = document.Values();
    // Compared in the record's own bytes, so text that converts to the same bytes is not
    // rewritten.
    if (ToRecordText(classNameEdit->text()) != values.className) {
        classNameEdit->setText(FromRecordText(values.className));
    }
    if (ToRecordText(notesEdit->toPlainText()) != values.notes) {
        notesEdit->setPlainText(FromRecordText(values.notes));
    }
    // An unpriced design shows an empty Points box and the reason beside it instead.
    const std::optional<std::int32_t> points = document.Points();
    pointsEdit->setText(points ? QString::number(*points) : QString());
    unpricedLabel->setText(FromRecordText(document.UnpricedReason()));
    unpricedLabel->setVisible(!points);
    const std::optional<ShipDocument::StalePrice> stale = document.StaleSavedPrice();
    if (stale) {
        stalePriceLabel->setText(FromRecordText(
            StalePriceText(stale->saved, stale->now, document.System()->name.view())));
    }
    stalePriceLabel->setVisible(stale.has_value());
    // A design the rules price otherwise than it reads says where, rather than
    // letting a weapon cost nothing without a word.
    const std::string problems =
        document.IsPriced() && document.Fleet() != nullptr && document.Hull() != nullptr
            ? ProblemsLine(DesignProblems(document.Priced(), *document.Fleet(), *document.Hull()))
            : std::string();
    problemsLabel->setText(FromRecordText(problems));
    // The accessible name follows the text, so assistive tools read the current problems.
    problemsLabel->setAccessibleName(problemsLabel->text());
    problemsLabel->setVisible(!problems.empty());
    ShowRows(shown);
    ShowPointsSystemName();
    showing = false;
    // Null only while the constructor is still running.
    if (dialogs != nullptr) {
        dialogs->RefreshCostBreakdown();
    }
}

void ShipsPage::ShowRuleLists() {
    // With no system, the lists keep whatever entries they had.
    if (document.System() == nullptr) {
        return;
    }
    const PointsSystem& system = *document.System();
    const std::pair<QComboBox*, std::vector<std::string>> lists[] = {
        {fleetCombo, FleetEntries(system)},
        {shieldsCombo, ShieldEntries(system)},
        {turretsCombo, TurretEntries(system)},
        {armorCombo, ArmorEntries(system)}};
    for (const auto& [list, entries] : lists) {
        ShowEntries(list, entries);
    }
    // The fleet's lists keep their entries, less what only the design held.
    for (QComboBox* list : {shipTypeCombo, speedCombo, turnCombo}) {
        DropKeptEntry(list);
    }
}

void ShipsPage::ShowClosed() {
    showing = true;
    ShowRuleLists();
    for (QComboBox* list : {fleetCombo, shipTypeCombo, turnCombo, speedCombo, shieldsCombo,
                            turretsCombo, fudgeCombo, armorCombo}) {
        // Index -1 leaves every combo showing nothing.
        list->setCurrentIndex(-1);
    }
    fudgeCombo->setPlaceholderText(QString());
    hitsEdit->clear();
    classNameEdit->clear();
    notesEdit->clear();
    pointsEdit->clear();
    for (QLabel* note :
         {stalePriceLabel, unpricedLabel, classNameLimitLabel, hitsNoteLabel, problemsLabel}) {
        note->hide();
    }
    ClearRows();
    ShowPointsSystemName();
    showing = false;
    if (dialogs != nullptr) {
        dialogs->RefreshCostBreakdown();
    }
}

// Builds the texts for each row, then brings both lists to that many rows and rewrites only cells
// whose text differs. For example, a list of five rows showing a design with three weapons loses
// rows 4 and 3; a fourth weapon later inserts row 3 again. Selections therefore survive redraws
// that leave a row's texts unchanged.
void ShipsPage::ShowRows(const ShipClass& shown) {
    std::vector<QStringList> weapons;
    for (int i = 0; i < shown.weaponCount && i < kMaxWeaponSystems; ++i) {
        QStringList cells;
        for (const std::string& text : WeaponRowTexts(document.Fleet(), shown.weapons[i])) {
            cells << FromRecordText(text);
        }
        weapons.push_back(cells);
    }
    std::vector<QStringList> specials;
    for (int i = 0; i < shown.specialCount && i < kMaxSpecials; ++i) {
        const ShipSpecial& special = shown.specials[i];
        specials.push_back({FromRecordText(special.name.view()),
                            FromRecordText(special.effect.view()),
                            QString::number(special.points)});
    }
    // Each pair holds the list and a pointer to its rows, so handling weapons and specials shares
    // one loop without copying the row texts.
    for (auto [list, rows] :
         {std::pair{weaponsList, &weapons}, std::pair{specialsList, &specials}}) {
        const int count = static_cast<int>(rows->size());
        while (list->RowCount() > count) {
            list->DeleteRow(list->RowCount() - 1);
        }
        for (int row = 0; row < count; ++row) {
            if (row >= list->RowCount()) {
                list->InsertRow(row);
            }
            const QStringList& cells = (*rows)[static_cast<std::size_t>(row)];
            for (int column = 0; column < cells.size(); ++column) {
                if (list->CellText(row, 0, column) != cells[column]) {
                    list->SetCellText(row, 0, column, cells[column]);
                }
            }
        }
    }
}

void ShipsPage::ClearRows() {
    for (ListColumns* list : {weaponsList, specialsList}) {
        // Removing row 0 repeatedly empties the list whatever its length.
        while (list->RowCount() > 0) {
            list->DeleteRow(0);
        }
    }
}

// Nineteen controls follow the open state here; the cost breakdown button follows it too.
void ShipsPage::EnableDesignControls(bool open) {
    QWidget* controls[] = {
        fleetCombo,   classNameEdit,    shipTypeCombo,       turnCombo,        speedCombo,
        hitsEdit,     hitsSpin,         shieldsCombo,        turretsCombo,     fudgeCombo,
        weaponsList,  armorCombo,       addWeaponButton,     editWeaponButton, deleteWeaponButton,
        specialsList, newSpecialButton, removeSpecialButton, notesEdit};
    for (QWidget* control : controls) {
        control->setEnabled(open);
    }
    costBreakdownButton->setEnabled(open);
}

void ShipsPage::ShowPointsSystemName() {
    // The member of the same name calls the free function through ::, and only once namesSystem
    // has been set by a workspace event.
    if (namesSystem) {
        ::ShowPointsSystemName(menu.pointsSystem, document.System());
    }
}

void ShipsPage::OnWorkspaceChanged(const WorkspaceEvent& event) {
    using Kind = WorkspaceEvent::Kind;
    // Each kind either returns early or falls through to a single AfterChange: a system change
    // counts only for the ship document, a default system only while no design is open, reread
    // rules always, a rename or deletion only for a ship file, and a written file never.
    switch (event.kind) {
        case Kind::SystemChanged:
            if (event.document != DocumentKind::Ship) {
                return;
            }
            // The item names the system once one is chosen, also the one it had.
            namesSystem = true;
            break;
        case Kind::DefaultSystemChanged:
            // Only the lists of a page without a design follow the default.
            if (document.IsOpen()) {
                return;
            }
            namesSystem = true;
            break;
        case Kind::RulesReloaded:
            break;
        case Kind::FileRenamed:
        case Kind::FileDeleted:
            if (event.document != DocumentKind::Ship) {
                return;
            }
            break;
        case Kind::FileWritten:
            return;
    }
    AfterChange();
}

void ShipsPage::OnHitsSpin(int delta) {
    // Up is -1 and adds a hit.
    document.ChangeHits(-delta);
    hitsNoteLabel->hide();
    AfterChange();
}

void ShipsPage::OnHitsTyped(const QString& text) {
    // An emptied box is typing in progress, not a value.
    if (text.isEmpty() || document.Hull() == nullptr) {
        return;
    }
    bool number = false;
    const int typed = text.toInt(&number);
    // A text that does not parse counts as 0; SetHits returns the value it kept.
    const int kept = document.SetHits(number ? typed : 0);
    if (kept != typed) {
        // With a hull whose maxHits is 0 or less, std::max still gives a range of 1 to 1.
        const QString note = QStringLiteral("Hits are kept to 1 to %1 for this ship type.")
                                 .arg(std::max(1, document.Hull()->maxHits));
        hitsNoteLabel->setText(note);
        hitsNoteLabel->setAccessibleName(note);
        hitsNoteLabel->show();
    } else {
        hitsNoteLabel->hide();
    }
    AfterChange();
}

void ShipsPage::OnDeleteWeapon() {
    const int row = weaponsList->SelectedRow();
    if (row < 0) {
        ShowMessage(this, QStringLiteral("Please select a weapon."));
        return;
    }
    // The list moves its selection to the row now in that place.
    weaponsList->DeleteRow(row);
    document.RemoveWeapon(row);
    AfterChange();
}

void ShipsPage::OnRemoveSpecial() {
    const int row = specialsList->SelectedRow();
    if (row < 0) {
        ShowMessage(this, QStringLiteral("Please select a special."));
        return;
    }
    specialsList->DeleteRow(row);
    document.RemoveSpecial(row);
    AfterChange();
}

bool ShipsPage::eventFilter(QObject* watched, QEvent* event) {
    // Only the three text boxes are checked, since they have undo stacks of their own.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        (watched == classNameEdit || watched == notesEdit || watched == hitsEdit)) {
        // The boxes would undo their own typing; Undo is the design's, and
        // takes back typing too. With nothing to undo the keys do nothing.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
            // Ignoring the ShortcutOverride leaves the key to the window's Undo and Redo
            // shortcuts; returning true keeps the box from acting on it. Ctrl+Y is caught
            // explicitly whatever key sequence Redo has on the platform.
            event->ignore();
            return true;
        }
    }
    // Enter is handled only while a design is open; otherwise it reaches the control as usual.
    if (event->type() == QEvent::KeyPress && document.IsOpen()) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        // Shift+Enter is the Notes box's line break; Enter alone saves.
        const bool lineBreak =
            watched == notesEdit && press->modifiers().testFlag(Qt::ShiftModifier);
        // Both the main Return key and the keypad Enter are caught.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (lineBreak) {
                // A plain line end, as the file keeps it, not the box's soft break.
                notesEdit->insertPlainText(QStringLiteral("\n"));
            } else {
                // Enter in any filtered control, combos included, runs Save, and the key goes no
                // further.
                files->Save();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShipsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every time the page is shown, the window is told again.
    PostActivated();
}

void ShipsPage::PostActivated() {
    // Posted, so the window puts up the menu once the activation is complete.
    if (QWidget* mainWindow = window(); mainWindow != this) {
        QCoreApplication::postEvent(mainWindow, new PageActivatedEvent(this));
    }
}

QString ShipsPage::ClassNameShown() const {
    // Empty while no design is open, so the save questions name no class.
    return document.IsOpen() ? classNameEdit->text() : QString();
}

ShipCard ShipsPage::CurrentCard() const {
    const PointsSystem* system = document.System();
    ShipCard card = BuildShipCard(document.Shown(),
                                  system != nullptr ? system->name.view() : std::string_view(),
                                  document.Fleet(), document.IsPriced());
    // Weapon points are added only when the design is priced and the system, fleet and hull all
    // exist, since AddWeaponPoints takes them by reference.
    if (document.IsPriced() && system != nullptr && document.Fleet() != nullptr &&
        document.Hull() != nullptr) {
        AddWeaponPoints(card, document.Priced(), *system, *document.Fleet(), *document.Hull());
    }
    return card;
}
