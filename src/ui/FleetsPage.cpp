/*
 * Builds and runs the Fleets page, which edits the workspace's roster through a tree, buttons
 * mirrored by actions, a fleet list box, a points limit and a problems list. The controls are made
 * lazily by EnsureBuilt, on the first show or when a file command or menu needs them. Edits go
 * through Edited, which takes the place the document returns and calls ShowRoster, the routine
 * that refills every control from the document and then decides which commands are enabled. The
 * showing flag is set while controls are refilled so the signals they emit are not taken as the
 * player's edits. Workspace events redraw the page only once it is built.
 */
#include "ui/FleetsPage.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <optional>

#include "fleet/RosterFile.h"
#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"
#include "ui/DialogControls.h"
#include "ui/FilePath.h"
#include "ui/FleetEditDialogs.h"
#include "ui/FleetFileCommands.h"
#include "ui/GamePackPrinter.h"
#include "ui/HistoryActions.h"
#include "ui/MessageService.h"
#include "ui/PageActivatedEvent.h"
#include "ui/PageMenuBar.h"
#include "ui/PageToolTips.h"
#include "ui/PrintCommands.h"
#include "ui/RecentFilesMenu.h"
#include "ui/RecordText.h"
#include "ui/RosterTreeModel.h"
#include "ui/WindowCommands.h"

namespace {

// The Points Limit spin box steps by 50 up to a million; its 0 reads as None.
constexpr int kLimitStep = 50;
constexpr int kLimitMaximum = 1000000;
// Add Squadron's tip while the selected group can take another squadron.
constexpr const char* kAddSquadronTip =
    "Add a squadron to the selected group. A group takes at most as many squadrons as the "
    "fleet list allows, and some groups must have at least one.";

// The same for equal places, as a key of a set.
QString PlaceKey(const RosterPlace& place) {
    // Joins the kind and all five indexes with colons, so two places share a key only when all six
    // fields match; FillTree keeps folded rows by these keys because the model's indexes do not
    // survive its refill.
    return QStringLiteral("%1:%2:%3:%4:%5:%6")
        .arg(static_cast<int>(place.kind))
        .arg(place.commander)
        .arg(place.extra)
        .arg(place.group)
        .arg(place.squadron)
        .arg(place.ship);
}

// Every row of the tree under `parent`, depth first.
template <class Visit>
void ForEachRow(const QAbstractItemModel* model, const QModelIndex& parent, const Visit& visit) {
    // Each row is visited before its children, so a parent always comes before anything under it.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        visit(index);
        ForEachRow(model, index, visit);
    }
}

}  // namespace

FleetsPage::FleetsPage(Workspace& work, WindowCommands& windowCommands, QWidget* parent)
    : QWidget(parent),
      workspace(work),
      app(work.App()),
      document(work.Roster()),
      commands(windowCommands) {
    // Nothing else here: the controls are made when the page is first shown.
    setObjectName(QStringLiteral("fleetsPage"));
    // Subscribed before any control exists; OnWorkspaceChanged ignores events until the page is
    // built.
    subscription =
        workspace.Subscribe([this](const WorkspaceEvent& event) { OnWorkspaceChanged(event); });
    // The commands are parented to the page, and their signals drive its redraws; PageNeeded
    // builds the controls before a command touches them.
    files = new FleetFileCommands(*this, workspace);
    connect(files, &FleetFileCommands::PageNeeded, this, &FleetsPage::EnsureBuilt);
    connect(files, &FleetFileCommands::Opened, this, &FleetsPage::ShowOpened);
    // A new roster is shown like an opened one, then the list box takes the focus so the player
    // can pick its fleet list.
    connect(files, &FleetFileCommands::Created, this, [this] {
        ShowOpened();
        FocusListChoice();
    });
    connect(files, &FleetFileCommands::Saved, this, &FleetsPage::ShowSaved);
    // With the roster closed, ShowRoster empties the controls and disables the commands.
    connect(files, &FleetFileCommands::Closed, this, [this] { ShowRoster(); });
}

FleetsPage::~FleetsPage() = default;

void FleetsPage::EnsureBuilt() {
    if (built) {
        return;
    }
    // Set before building, so a call that arrives during the build returns at once instead of
    // building twice.
    built = true;
    CreateControls();
    LayOutControls();
    SetFleetsPageToolTips(this);
    ConnectControls();
    // The commands come after the controls because the menu is handed duplicateSquadronAction,
    // made in CreateControls; ShowRoster comes last, once every control and menu exists.
    CreateCommands();
    ShowRoster();
    // Made while the page is being shown: its children missed the showing.
    if (isVisible()) {
        // Only direct children the code has not itself shown or hidden are shown, so noListLabel,
        // hidden on purpose in CreateControls, stays hidden.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                child->show();
            }
        }
    }
}

QMenuBar* FleetsPage::FleetMenu() {
    // The menu bar is made in CreateCommands, so the page is built first.
    EnsureBuilt();
    return menu.bar;
}

void FleetsPage::CreateCommands() {
    // The print job reads the roster through callbacks, so it prints whatever is open when it
    // runs, and its PDF path starts beside the roster's file.
    printing = new PrintCommands(
        this,
        GamePackPrintJob([this] { return IsRosterOpen(); }, [this] { return CurrentPack(); },
                         [this] { return FromRecordText(RosterText(CurrentRoster(), Costs())); },
                         [this] { return files->SuggestedPath(QStringLiteral("pdf")); }));
    connect(printing, &PrintCommands::Exported, &commands, &WindowCommands::FileExported);
    menu = BuildFleetsPageMenu(this, files, printing, duplicateSquadronAction, &commands);
    // Every path a roster is read from or saved to goes into the Recent Rosters menu.
    connect(files, &FleetFileCommands::FileUsed, menu.recentRosters, &RecentFilesMenu::Remember);
    ShowPointsSystemName();
    UpdateUndoRedo();
}

void FleetsPage::OnNewFleet() {
    files->New();
}

void FleetsPage::OnLoadFleet() {
    files->Load();
}

bool FleetsPage::OpenRosterFile(const QString& path) {
    return files->Open(path);
}

bool FleetsPage::MayCloseRoster() {
    return files->MayClose();
}

QString FleetsPage::RosterPath() const {
    return files->Path();
}

QMenu* FleetsPage::RecentRostersMenu() const {
    // Null until the page is built, since the menu is created in CreateCommands.
    return menu.recentRosters != nullptr ? menu.recentRosters->Menu() : nullptr;
}

void FleetsPage::FillRecentRostersMenu() {
    EnsureBuilt();
    menu.recentRosters->Fill();
}

void FleetsPage::ShowOpened() {
    // ShowRoster reselects the current place; clearing it first keeps an opened roster from
    // selecting the row at the old roster's place.
    rosterTree->setCurrentIndex(QModelIndex());
    ShowPointsSystemName();
    ShowRoster();
}

void FleetsPage::ShowSaved() {
    emit RosterStateChanged();
}

void FleetsPage::FocusListChoice() {
    fleetListCombo->setFocus();
}

GamePack FleetsPage::CurrentPack() const {
    const QString path = RosterPath();
    // An unsaved roster's pack is named Untitled; otherwise the file name loses only its last
    // suffix, so "Home Fleet.ofr" gives "Home Fleet".
    const QString name =
        path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).completeBaseName();
    return BuildGamePack(name.toStdString(), CurrentRoster(), Costs(), app, document.Prices());
}

QString FleetsPage::WindowTitle() const {
    if (!document.IsOpen()) {
        return QStringLiteral("Orvalis");
    }
    // A roster named Raiders reads "Raiders - Orvalis", and "Raiders* - Orvalis" while it has
    // unsaved changes; with no name it is "Untitled".
    const std::string name = document.Name();
    return (name.empty() ? QStringLiteral("Untitled") : PathText(name)) +
           (document.IsModified() ? QStringLiteral("*") : QString()) + QStringLiteral(" - Orvalis");
}

void FleetsPage::CreateControls() {
    fleetListCombo = new QComboBox(this);
    fleetListCombo->setObjectName(QStringLiteral("fleetListCombo"));
    // The box is sized for 24 characters whatever the lengths of the list names.
    fleetListCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fleetListCombo->setMinimumContentsLength(24);

    pointsLimitSpin = new QSpinBox(this);
    pointsLimitSpin->setObjectName(QStringLiteral("pointsLimitSpin"));
    // 0 shows as None; ShowTotal flags a total as over only against a limit above 0.
    pointsLimitSpin->setRange(0, kLimitMaximum);
    pointsLimitSpin->setSingleStep(kLimitStep);
    pointsLimitSpin->setSpecialValueText(QStringLiteral("None"));
    pointsLimitSpin->setSuffix(QStringLiteral(" points"));
    pointsLimitSpin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    totalLabel = new QLabel(this);
    totalLabel->setObjectName(QStringLiteral("totalLabel"));
    totalLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = totalLabel->font();
    bold.setBold(true);
    totalLabel->setFont(bold);
    leftLabel = new QLabel(this);
    leftLabel->setObjectName(QStringLiteral("leftLabel"));
    noListLabel = new QLabel(this);
    noListLabel->setObjectName(QStringLiteral("noListLabel"));
    noListLabel->setWordWrap(true);
    noListLabel->hide();

    treeModel = new RosterTreeModel(this);
    rosterTree = new QTreeView(this);
    rosterTree->setObjectName(QStringLiteral("rosterTree"));
    rosterTree->setModel(treeModel);
    rosterTree->setUniformRowHeights(true);
    rosterTree->setAlternatingRowColors(true);
    rosterTree->setContextMenuPolicy(Qt::CustomContextMenu);
    rosterTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    rosterTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rosterTree->header()->setStretchLastSection(true);
    // Tall enough for about 14 lines of the page's font.
    rosterTree->setMinimumHeight(fontMetrics().height() * 14);
    // A design dragged from the Library lands on a squadron row or on any of its
    // ships, so the whole row is the target rather than the gaps between rows.
    rosterTree->setDragDropMode(QAbstractItemView::DropOnly);
    rosterTree->setDragDropOverwriteMode(true);
    rosterTree->setDropIndicatorShown(true);

    addCommanderButton =
        MakeButton(QStringLiteral("Add &Commander..."), "addCommanderButton", this);
    addExtraButton = MakeButton(QStringLiteral("Add E&xtra..."), "addExtraButton", this);
    addSquadronButton = MakeButton(QStringLiteral("Add S&quadron"), "addSquadronButton", this);
    // Alt+H is the Help menu's.
    addShipButton = MakeButton(QStringLiteral("Add &Ship..."), "addShipButton", this);
    // Ranges from 1 to kMaxRosterShipCount while a ship is selected; UpdateCommands lowers the
    // minimum to 0, shown blank, on any other row.
    countSpin = new QSpinBox(this);
    countSpin->setObjectName(QStringLiteral("countSpin"));
    countSpin->setRange(1, kMaxRosterShipCount);
    removeButton = MakeButton(QStringLiteral("&Remove"), "removeButton", this);

    problemsList = new QListWidget(this);
    problemsList->setObjectName(QStringLiteral("problemsList"));
    problemsList->setMinimumHeight(fontMetrics().height() * 5);

    // The same commands on the tree's context menu.
    const auto action = [this](QPushButton* button, const char* name) {
        // Each action copies its button's text, mnemonic included; ConnectControls then makes the
        // button trigger the action, so button and context menu run one handler.
        auto* command = new QAction(button->text(), this);
        command->setObjectName(QLatin1String(name));
        return command;
    };
    addCommanderAction = action(addCommanderButton, "addCommanderAction");
    addExtraAction = action(addExtraButton, "addExtraAction");
    addSquadronAction = action(addSquadronButton, "addSquadronAction");
    addShipAction = action(addShipButton, "addShipAction");
    removeAction = action(removeButton, "removeAction");
    // Duplicate has no button; it appears on the context menu and is handed to the page menu in
    // CreateCommands.
    duplicateSquadronAction = new QAction(QStringLiteral("&Duplicate Squadron"), this);
    duplicateSquadronAction->setObjectName(QStringLiteral("duplicateSquadronAction"));
}

void FleetsPage::LayOutControls() {
    auto* top = new QGridLayout;
    // Alt+I is Edit's, on every page.
    top->addWidget(BuddyLabel(QStringLiteral("Fleet Lis&t"), fleetListCombo, this), 0, 0);
    top->addWidget(fleetListCombo, 1, 0);
    top->addWidget(BuddyLabel(QStringLiteral("Points &Limit"), pointsLimitSpin, this), 0, 1);
    top->addWidget(pointsLimitSpin, 1, 1);
    // The caption names the total; the total reads its own text, as a value should.
    auto* totalCaption = new QLabel(QStringLiteral("Total"), this);
    totalCaption->setObjectName(QStringLiteral("totalCaption"));
    totalCaption->setBuddy(totalLabel);
    top->addWidget(totalCaption, 0, 2);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(totalLabel);
    totalRow->addWidget(leftLabel);
    totalRow->addStretch(1);
    top->addLayout(totalRow, 1, 2);
    top->addWidget(noListLabel, 2, 0, 1, 3);
    top->setColumnStretch(0, 3);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(2, 1);

    auto* commands = new QVBoxLayout;
    commands->addWidget(addCommanderButton);
    commands->addWidget(addExtraButton);
    commands->addWidget(addSquadronButton);
    commands->addWidget(addShipButton);
    commands->addSpacing(8);
    commands->addWidget(BuddyLabel(QStringLiteral("C&ount"), countSpin, this));
    commands->addWidget(countSpin);
    commands->addSpacing(8);
    commands->addWidget(removeButton);
    commands->addStretch(1);

    auto* middle = new QGridLayout;
    middle->addWidget(BuddyLabel(QStringLiteral("Rost&er"), rosterTree, this), 0, 0);
    middle->addWidget(rosterTree, 1, 0);
    middle->addLayout(commands, 1, 1);
    middle->setColumnStretch(0, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addSpacing(6);
    page->addLayout(middle, 4);
    // Alt+P is the Points System item's.
    page->addWidget(BuddyLabel(QStringLiteral("Pro&blems"), problemsList, this));
    page->addWidget(problemsList, 1);

    // Tab follows reading order: list, limit, tree, the buttons and count from top to bottom, and
    // the problems last.
    QWidget* order[] = {fleetListCombo, pointsLimitSpin,   rosterTree,    addCommanderButton,
                        addExtraButton, addSquadronButton, addShipButton, countSpin,
                        removeButton,   problemsList};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // Lets eventFilter see the tree's key presses, for Delete.
    rosterTree->installEventFilter(this);
}

void FleetsPage::ConnectControls() {
    // activated comes only from the player's choice, not from setCurrentIndex, so FillListCombo
    // can set the box without making an edit.
    connect(fleetListCombo, &QComboBox::activated, this,
            [this](int index) { OnListChosen(index); });
    // valueChanged also fires on setValue, so OnLimitChanged ignores it while showing is set.
    connect(pointsLimitSpin, &QSpinBox::valueChanged, this,
            [this](int limit) { OnLimitChanged(limit); });
    // The same guard here keeps UpdateCommands' setValue from changing the selected ship's count.
    connect(countSpin, &QSpinBox::valueChanged, this, [this](int count) {
        if (!showing) {
            SetSelectedCount(count);
        }
    });
    // Moving the current row only updates the commands; it edits nothing.
    connect(rosterTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateCommands(); });
    // Queued: a refusal's message must not open inside the drop, while the drag
    // still holds the mouse.
    connect(
        treeModel, &RosterTreeModel::ShipClassDropped, this,
        [this](const QByteArray& shipClass, int squadron) {
            // A dropped squadron index goes to AddShipClass, which still asks the document whether
            // the ship may join.
            AddShipClass(shipClass.toStdString(), squadron);
        },
        Qt::QueuedConnection);
    connect(rosterTree, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint& position) { OnTreeMenu(position); });
    connect(problemsList, &QListWidget::currentRowChanged, this,
            [this](int row) { OnProblemChosen(row); });

    const std::pair<QPushButton*, QAction*> commands[] = {
        {addCommanderButton, addCommanderAction},
        {addExtraButton, addExtraAction},
        {addSquadronButton, addSquadronAction},
        {addShipButton, addShipAction},
        {removeButton, removeAction},
    };
    for (const auto& [button, action] : commands) {
        // Buttons trigger their actions rather than the handlers, so a command behaves the same
        // from a button or the context menu.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
    connect(addCommanderAction, &QAction::triggered, this, [this] { OnAddCommander(); });
    connect(addExtraAction, &QAction::triggered, this, [this] { OnAddExtra(); });
    connect(addSquadronAction, &QAction::triggered, this, [this] { OnAddSquadron(); });
    connect(addShipAction, &QAction::triggered, this, [this] { OnAddShip(); });
    connect(removeAction, &QAction::triggered, this, [this] { OnRemove(); });
    connect(duplicateSquadronAction, &QAction::triggered, this, [this] {
        // Runs only on a row with a squadron index; Edited selects the place DuplicateSquadron
        // returns, or leaves the page as it is on an empty result.
        const RosterPlace place = SelectedPlace();
        if (IsRosterOpen() && place.squadron >= 0) {
            Edited(document.DuplicateSquadron(place.squadron));
        }
    });
}

void FleetsPage::ShowPointsSystemName() {
    ::ShowPointsSystemName(menu.pointsSystem, document.System());
}

const FleetList* FleetsPage::CurrentList() const {
    // The list the current costs were priced with; while it is null, Add Commander, Add Extra, Add
    // Ship and Add Squadron stay disabled.
    return Costs().list;
}

void FleetsPage::FillListCombo() {
    // Lists come from the roster's system, unlike New, which uses the active one; the explanation
    // label shows only when its text is not empty.
    const QString noList =
        FromRecordText(NoListForSystemText(app.fleetLists, app.pointsSystems, document.System()));
    noListLabel->setText(noList);
    noListLabel->setAccessibleName(noList);
    noListLabel->setVisible(!noList.isEmpty());
    fleetListCombo->clear();
    for (const FleetList* list : ListsForSystem(app.fleetLists, document.System())) {
        fleetListCombo->addItem(FromRecordText(list->name.view()),
                                QByteArray::fromStdString(list->name.str()));
    }
    if (!IsRosterOpen()) {
        // With no roster the box lists the system's fleets but selects none.
        fleetListCombo->setCurrentIndex(-1);
        return;
    }
    const std::string& name = CurrentRoster().list;
    for (int i = 0; i < fleetListCombo->count(); ++i) {
        // Names match without regard to case, so a roster naming "raiders" selects the list named
        // "Raiders".
        if (EqualsNoCase(fleetListCombo->itemData(i).toByteArray().toStdString(), name)) {
            fleetListCombo->setCurrentIndex(i);
            return;
        }
    }
    // A list this system cannot use (or that is not loaded) is shown as the roster names it.
    const QString why = FindFleetList(name, app.fleetLists) != nullptr
                            ? QStringLiteral(" (not for this points system)")
                            : QStringLiteral(" (not loaded)");
    // The added entry keeps the roster's exact name as its data, so choosing it again passes that
    // name, not the note, to ChooseList.
    fleetListCombo->addItem(FromRecordText(name) + why, QByteArray::fromStdString(name));
    fleetListCombo->setCurrentIndex(fleetListCombo->count() - 1);
}

void FleetsPage::showEvent(QShowEvent* event) {
    // Building comes before the base showEvent, so the first show already has every control in
    // place.
    EnsureBuilt();
    QWidget::showEvent(event);
    ShowPointsSystemName();
    // The window learns of the page later, through a posted PageActivatedEvent; a page that is its
    // own window posts nothing.
    if (QWidget* mainWindow = window(); mainWindow != this) {
        QCoreApplication::postEvent(mainWindow, new PageActivatedEvent(this));
    }
}

bool FleetsPage::eventFilter(QObject* watched, QEvent* event) {
    // Delete on the tree removes the selection only while Remove is enabled, and then the key goes
    // no further; every other key reaches the tree as usual.
    if (watched == rosterTree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && removeAction->isEnabled()) {
        OnRemove();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FleetsPage::ShowRoster(const std::optional<RosterPlace>& select) {
    // showing is cleared before UpdateCommands, which skips its work while the flag is set.
    showing = true;
    // The selection is taken before the tree is refilled, so the same place is selected again
    // afterwards; a place passed in is selected instead.
    const RosterPlace selected = select ? *select : SelectedPlace();
    // The roster's system may have changed with it (Undo, a reload).
    ShowPointsSystemName();
    FillListCombo();
    // A closed roster shows 0, which the spin box reads as None.
    pointsLimitSpin->setValue(IsRosterOpen() ? CurrentRoster().limit : 0);
    FillTree();
    ShowTotal();
    ShowProblems();
    SelectPlace(selected);
    showing = false;
    UpdateCommands();
    UpdateUndoRedo();
    emit RosterStateChanged();
}

void FleetsPage::FillTree() {
    // Rows the player folded stay folded.
    QSet<QString> folded;
    // Before the refill, records the key of each parent row the player has collapsed.
    ForEachRow(treeModel, QModelIndex(), [&](const QModelIndex& index) {
        if (treeModel->rowCount(index) > 0 && !rosterTree->isExpanded(index)) {
            folded << PlaceKey(treeModel->PlaceAt(index));
        }
    });
    treeModel->Show(IsRosterOpen() ? &CurrentRoster() : nullptr, Costs(),
                    style()->standardIcon(QStyle::SP_MessageBoxWarning));
    if (!IsRosterOpen()) {
        return;
    }
    // Expanding all and then collapsing the recorded keys leaves rows new to the tree open and
    // folded ones folded.
    rosterTree->expandAll();
    ForEachRow(treeModel, QModelIndex(), [&](const QModelIndex& index) {
        if (folded.contains(PlaceKey(treeModel->PlaceAt(index)))) {
            rosterTree->collapse(index);
        }
    });
    for (const int column : {RosterTreeModel::NameColumn, RosterTreeModel::CountColumn,
                             RosterTreeModel::PointsColumn}) {
        rosterTree->resizeColumnToContents(column);
    }
}

void FleetsPage::ShowTotal() {
    if (!IsRosterOpen()) {
        leftLabel->clear();
        totalLabel->clear();
        totalLabel->setAccessibleDescription(QString());
        // Default palettes take away the red of a roster that was over its limit.
        totalLabel->setPalette(QPalette());
        leftLabel->setPalette(QPalette());
        return;
    }
    const Roster& roster = CurrentRoster();
    const std::int64_t total = Costs().total;
    totalLabel->setText(QString::fromStdString(TotalText(roster, total)));
    const QString left = QString::fromStdString(PointsLeftText(roster, total));
    leftLabel->setText(left);
    leftLabel->setAccessibleName(left);
    // Over only with a limit set: a limit of 500 and a total of 520 turn both labels red and
    // describe the total as over, while a limit of 0 is never exceeded.
    const bool over = roster.limit > 0 && total > roster.limit;
    QPalette palette;
    if (over) {
        palette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    }
    totalLabel->setPalette(palette);
    leftLabel->setPalette(palette);
    totalLabel->setAccessibleDescription(over ? QStringLiteral("Over the points limit")
                                              : QString());
}

void FleetsPage::ShowProblems() {
    problemsList->clear();
    if (!IsRosterOpen()) {
        return;
    }
    for (const RosterProblem& problem : Costs().problems) {
        problemsList->addItem(FromRecordText(problem.text));
    }
    // With no problems a single placeholder with no flags is added, so it cannot be selected, and
    // OnProblemChosen ignores its row because the problem list is empty.
    if (Costs().problems.empty()) {
        auto* none = new QListWidgetItem(
            QStringLiteral("None: the fleet keeps every rule of its list."), problemsList);
        none->setFlags(Qt::NoItemFlags);
    }
}

RosterPlace FleetsPage::SelectedPlace() const {
    return treeModel->PlaceAt(rosterTree->currentIndex());
}

void FleetsPage::SelectPlace(const RosterPlace& place) {
    const QModelIndex index = treeModel->IndexOf(place);
    // A place missing from the refilled tree leaves the current row as it is.
    if (!index.isValid()) {
        return;
    }
    rosterTree->setCurrentIndex(index);
    rosterTree->scrollTo(index);
}

void FleetsPage::OnProblemChosen(int row) {
    const std::vector<RosterProblem>& problems = Costs().problems;
    // Ignored while showing, for the clear and refill that move the current row, and for any row
    // past the problems, such as the placeholder.
    if (showing || row < 0 || row >= static_cast<int>(problems.size())) {
        return;
    }
    const RosterPlace& place = problems[static_cast<std::size_t>(row)].place;
    switch (place.kind) {
        // Problems of the whole roster or its limit have no row of their own, so the tree's
        // selection is cleared instead.
        case RosterPlace::Kind::Roster:
        case RosterPlace::Kind::Limit:
            rosterTree->setCurrentIndex(QModelIndex());
            break;
        default:
            SelectPlace(place);
            break;
    }
}

void FleetsPage::UpdateCommands() {
    // ShowRoster updates them once the tree is filled and the row selected again;
    // a control disabled meanwhile would lose the focus.
    if (showing) {
        return;
    }
    const bool open = IsRosterOpen();
    const RosterPlace place = SelectedPlace();
    using Kind = RosterPlace::Kind;
    // A commander row or one of its extras counts as on a commander; a squadron row or one of its
    // ships counts as on a squadron.
    const bool onCommander = open && (place.kind == Kind::Commander || place.kind == Kind::Extra) &&
                             place.commander >= 0;
    const std::optional<RosterChoice> group = SelectedGroup();
    const bool onSquadron =
        open && (place.kind == Kind::Squadron || place.kind == Kind::Ship) && place.squadron >= 0;
    const bool onShip = open && place.kind == Kind::Ship && place.ship >= 0;
    const bool removable = onShip || onSquadron || onCommander;

    addCommanderAction->setEnabled(open && CurrentList() != nullptr);
    addExtraAction->setEnabled(onCommander && CurrentList() != nullptr);
    // A group at its maximum takes no more squadrons; the button says why.
    addSquadronAction->setEnabled(group && group->whyNot.empty());
    // A group with a reason gets a tip that joins its name and the reason, as in "Escorts: full";
    // otherwise the general tip. The accessible description is set only while there is a reason.
    const QString squadronTip = group && !group->whyNot.empty()
                                    ? QStringLiteral("%1: %2").arg(FromRecordText(group->name),
                                                                   FromRecordText(group->whyNot))
                                    : QString::fromUtf8(kAddSquadronTip);
    addSquadronAction->setToolTip(squadronTip);
    addSquadronButton->setToolTip(squadronTip);
    addSquadronButton->setAccessibleDescription(group && !group->whyNot.empty() ? squadronTip
                                                                                : QString());
    addShipAction->setEnabled(onSquadron);
    // WhyNotDuplicate is asked only on a squadron; an empty answer enables Duplicate and restores
    // its general tip.
    const std::string whyNotCopy = onSquadron ? document.WhyNotDuplicate(place.squadron) : "";
    duplicateSquadronAction->setEnabled(onSquadron && whyNotCopy.empty());
    duplicateSquadronAction->setToolTip(
        whyNotCopy.empty()
            ? QStringLiteral("Add a copy of the selected squadron, with its ships, to its group.")
            : FromRecordText(whyNotCopy));
    removeAction->setEnabled(removable);
    // The menu's roster actions only need a roster to be open.
    for (QAction* action : menu.rosterActions) {
        action->setEnabled(open);
    }
    const std::pair<QPushButton*, QAction*> buttons[] = {
        {addCommanderButton, addCommanderAction},
        {addExtraButton, addExtraAction},
        {addSquadronButton, addSquadronAction},
        {addShipButton, addShipAction},
        {removeButton, removeAction},
    };
    // Buttons copy their actions' state, so each button and its context-menu entry agree.
    for (const auto& [button, action] : buttons) {
        button->setEnabled(action->isEnabled());
    }
    fleetListCombo->setEnabled(open);
    pointsLimitSpin->setEnabled(open);
    rosterTree->setEnabled(open);
    problemsList->setEnabled(open);

    // Raised around the count spin box so its new range and value do not reach SetSelectedCount
    // through valueChanged.
    showing = true;
    countSpin->setEnabled(onShip);
    // Blank off a ship: a number there would be some other entry's count.
    countSpin->setMinimum(onShip ? 1 : 0);
    countSpin->setSpecialValueText(onShip ? QString() : QStringLiteral(" "));
    countSpin->setValue(onShip ? CurrentRoster()
                                     .squadrons[static_cast<std::size_t>(place.squadron)]
                                     .ships[static_cast<std::size_t>(place.ship)]
                                     .count
                               : 0);
    showing = false;
}

void FleetsPage::UpdateUndoRedo() {
    // Null until the menu is built in CreateCommands.
    if (menu.history != nullptr) {
        menu.history->Show(document.Steps());
    }
}

void FleetsPage::OnTreeMenu(const QPoint& position) {
    if (!IsRosterOpen()) {
        return;
    }
    // Made for each request and deleted on close; it holds the page's own actions, so their
    // enabled state and tips from UpdateCommands carry over.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rosterContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(addCommanderAction);
    menu->addAction(addExtraAction);
    menu->addAction(addSquadronAction);
    menu->addAction(addShipAction);
    menu->addAction(duplicateSquadronAction);
    menu->addSeparator();
    menu->addAction(removeAction);
    menu->popup(rosterTree->viewport()->mapToGlobal(position));
}

void FleetsPage::Edited(const std::optional<RosterPlace>& next) {
    // An empty result from the document leaves the page as it is, with no redraw.
    if (!next) {
        return;
    }
    // A change of list or limit keeps the row selected.
    if (next->kind == RosterPlace::Kind::Roster || next->kind == RosterPlace::Kind::Limit) {
        ShowRoster();
    } else {
        ShowRoster(next);
    }
}

void FleetsPage::OnUndo() {
    Edited(document.Undo());
}

void FleetsPage::OnRedo() {
    Edited(document.Redo());
}

void FleetsPage::OnListChosen(int index) {
    // index is negative when the box has no entry.
    if (showing || !IsRosterOpen() || index < 0) {
        return;
    }
    // The item data carries the list's name, so an entry shown with a note such as "(not loaded)"
    // passes only the name.
    Edited(document.ChooseList(fleetListCombo->itemData(index).toByteArray().toStdString()));
}

void FleetsPage::OnLimitChanged(int limit) {
    if (showing || !IsRosterOpen()) {
        return;
    }
    // The spin box value goes to the document as it is; 0 is what the box shows as None.
    Edited(document.SetLimit(limit));
}

void FleetsPage::OnAddCommander() {
    const FleetList* list = CurrentList();
    if (!IsRosterOpen() || list == nullptr) {
        return;
    }
    // Cancel returns nothing from ChooseRank, so nothing is added.
    if (const std::optional<std::string> rank = ChooseRank(this, document, *list)) {
        Edited(document.AddCommander(*rank));
    }
}

void FleetsPage::OnAddExtra() {
    const FleetList* list = CurrentList();
    const RosterPlace place = SelectedPlace();
    // Needs a commander or extra row; a negative commander index means none is selected.
    if (!IsRosterOpen() || list == nullptr || place.commander < 0) {
        return;
    }
    if (const std::optional<std::string> extra =
            ChooseExtra(this, document, *list, place.commander)) {
        Edited(document.AddExtra(place.commander, *extra));
    }
}

void FleetsPage::OnAddShip() {
    const FleetList* list = CurrentList();
    const RosterPlace place = SelectedPlace();
    // Needs a squadron or ship row, for the squadron the ship joins.
    if (!IsRosterOpen() || list == nullptr || place.squadron < 0) {
        return;
    }
    if (const std::optional<std::string> shipClass =
            ChooseShipClass(this, document, *list, place.squadron)) {
        Edited(document.AddShip(place.squadron, *shipClass));
    }
}

// The list's group the selected row is in (the group, or one of its squadrons
// or ships), with why it takes no more squadrons.
std::optional<RosterChoice> FleetsPage::SelectedGroup() const {
    const FleetList* list = CurrentList();
    const RosterPlace place = SelectedPlace();
    if (!IsRosterOpen() || list == nullptr) {
        return std::nullopt;
    }
    int position = -1;
    // A group row names its group directly; a squadron or ship asks the document for its
    // squadron's group; any other row has none.
    if (place.kind == RosterPlace::Kind::Group) {
        position = place.group;
    } else if ((place.kind == RosterPlace::Kind::Squadron ||
                place.kind == RosterPlace::Kind::Ship) &&
               place.squadron >= 0) {
        position = document.GroupPosition(place.squadron);
    }
    // The position indexes the list's group choices for this roster; one out of range gives no
    // group.
    const std::vector<RosterChoice> groups = GroupChoices(CurrentRoster(), *list);
    if (position < 0 || position >= static_cast<int>(groups.size())) {
        return std::nullopt;
    }
    return groups[static_cast<std::size_t>(position)];
}

void FleetsPage::OnAddSquadron() {
    const std::optional<RosterChoice> group = SelectedGroup();
    // A group with a reason takes no squadron, even when the command is run while disabled.
    if (!group || !group->whyNot.empty()) {
        return;
    }
    Edited(document.AddSquadron(group->name));
}

bool FleetsPage::AddShipClass(std::string_view name, int squadron) {
    if (!IsRosterOpen()) {
        return false;
    }
    // A negative squadron falls back to the selected squadron or ship row, and to no squadron on
    // any other row.
    if (squadron < 0) {
        const RosterPlace place = SelectedPlace();
        squadron =
            place.kind == RosterPlace::Kind::Squadron || place.kind == RosterPlace::Kind::Ship
                ? place.squadron
                : -1;
    }
    const QString shipClass = FromRecordText(name);
    if (squadron < 0) {
        ShowMessage(
            this,
            QStringLiteral("%1 was not added: select the squadron it joins first.").arg(shipClass));
        return false;
    }
    // The document is asked first so a refusal reaches the player with its reason, and only then
    // is the ship added.
    if (const std::string why = document.WhyNotShip(squadron, name); !why.empty()) {
        ShowMessage(this,
                    QStringLiteral("%1 was not added: %2.").arg(shipClass, FromRecordText(why)));
        return false;
    }
    Edited(document.AddShip(squadron, name));
    return true;
}

void FleetsPage::SetSelectedCount(int count) {
    const RosterPlace place = SelectedPlace();
    // Only a ship row has a count to set.
    if (!IsRosterOpen() || place.kind != RosterPlace::Kind::Ship) {
        return;
    }
    Edited(document.SetCount(place.squadron, place.ship, count));
}

void FleetsPage::OnRemove() {
    if (!IsRosterOpen()) {
        return;
    }
    // The document gets the whole selected place and decides what it removes; Edited selects the
    // place it returns.
    Edited(document.Remove(SelectedPlace()));
}

void FleetsPage::OnWorkspaceChanged(const WorkspaceEvent& event) {
    // Until the page is built there is nothing to refresh; the ShowRoster at the end of
    // EnsureBuilt catches up.
    if (!built) {
        return;
    }
    using Kind = WorkspaceEvent::Kind;
    switch (event.kind) {
        case Kind::FileWritten:
            // A ship class the roster fields may have been saved.
            if (!IsRosterOpen() || !QString::fromStdString(event.path)
                                        .endsWith(QLatin1String(".osf"), Qt::CaseInsensitive)) {
                return;
            }
            // Repricing before the redraw brings the saved class's new cost to the tree and
            // totals; a written file of any other kind is ignored.
            document.Reprice();
            break;
        case Kind::SystemChanged:
            // Only a change of the roster's own system redraws this page.
            if (event.document != DocumentKind::Roster) {
                return;
            }
            break;
        case Kind::DefaultSystemChanged:
            // Only the lists of a page without a roster follow the default.
            if (IsRosterOpen()) {
                return;
            }
            break;
        case Kind::RulesReloaded:
            // Reloaded rules redraw without repricing here.
            break;
        case Kind::FileRenamed:
        case Kind::FileDeleted:
            // Ship classes may be gone or back; the roster's own file may have moved.
            if (IsRosterOpen()) {
                document.Reprice();
            }
            break;
    }
    // Each event that reaches here redraws the points system name and the whole roster, keeping
    // the selection where it can.
    ShowPointsSystemName();
    ShowRoster();
}
