/*
 * Keeps one fleet roster and its costs, and shows them as a fleet-list choice, a points limit, a
 * total, a tree of commanders and groups, and a problem list, with the commands that edit, save,
 * print and export the roster. The controls are built only on first use by EnsureBuilt. Every edit
 * goes through Changed, then Reprice (PriceRoster), then ShowRoster. ShowRoster refills each view
 * with `showing` set, so the controls' own change signals do not write back into the roster. Tree
 * rows carry their RosterPlace, so a selection can be found again after each rebuild. The `prices`
 * cache is cleared whenever ship classes, rules, the points system or the open roster change.
 */
#include "ui/CDlgFleet.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>
#include <optional>

#include "fleet/RosterFile.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "rules/TextConventions.h"
#include "ui/CDlgRosterChoice.h"
#include "ui/DialogControls.h"
#include "ui/FileChooser.h"
#include "ui/GamePackPrinter.h"
#include "ui/MenuCommands.h"
#include "ui/MessageService.h"
#include "ui/PageActivatedEvent.h"
#include "ui/RecordText.h"

namespace {

// The points limit moves 50 at a time, up to one million; 0 is the lowest value and means no
// limit.
constexpr int kLimitStep = 50;
constexpr int kLimitMaximum = 1000000;
constexpr const char* kRosterFilter = "Orvalis Fleet Rosters (*.ofr)";

// The order matches the header labels set in CreateControls. NameColumn also holds each row's
// place under kPlaceRole.
enum Column { NameColumn, CountColumn, PointsColumn, NotesColumn };

// Where a tree row points into the roster, kept in the row itself.
constexpr int kPlaceRole = Qt::UserRole;

// Packs the six fields in a fixed order, with the kind as an int. PlaceOf reads them back by the
// same indexes, so the two must change together.
QVariant PlaceData(const RosterPlace& place) {
    return QVariantList{static_cast<int>(place.kind),
                        place.commander,
                        place.extra,
                        place.group,
                        place.squadron,
                        place.ship};
}

// A null item, or a row whose data is not a six-entry list, gives a default RosterPlace.
// SelectPlace treats that as nowhere.
RosterPlace PlaceOf(const QTreeWidgetItem* item) {
    RosterPlace place;
    if (item == nullptr) {
        return place;
    }
    const QVariantList data = item->data(NameColumn, kPlaceRole).toList();
    if (data.size() != 6) {
        return place;
    }
    place.kind = static_cast<RosterPlace::Kind>(data[0].toInt());
    place.commander = data[1].toInt();
    place.extra = data[2].toInt();
    place.group = data[3].toInt();
    place.squadron = data[4].toInt();
    place.ship = data[5].toInt();
    return place;
}

// FillCommanders uses commander -1 for the "Commanders" heading row. UpdateCommands and OnAddExtra
// then treat that row as no commander.
RosterPlace CommanderPlace(int commander) {
    RosterPlace place;
    place.kind = RosterPlace::Kind::Commander;
    place.commander = commander;
    return place;
}

// Starts from CommanderPlace so the commander index is set too; only the kind and the extra index
// differ.
RosterPlace ExtraPlace(int commander, int extra) {
    RosterPlace place = CommanderPlace(commander);
    place.kind = RosterPlace::Kind::Extra;
    place.extra = extra;
    return place;
}

// The same for equal places, as a key of a set or map.
QString PlaceKey(const RosterPlace& place) {
    // Joins all six fields, so places that differ in any field give different keys. For example,
    // two ships of one squadron differ only in the last number. FillTree uses these keys for its
    // folded set and for rowProblems.
    return QStringLiteral("%1:%2:%3:%4:%5:%6")
        .arg(static_cast<int>(place.kind))
        .arg(place.commander)
        .arg(place.extra)
        .arg(place.group)
        .arg(place.squadron)
        .arg(place.ship);
}

// `group` is a position in the list's groups. FillGroups passes -2 and below for group names the
// list lacks, so those rows never match a list position or -1.
RosterPlace GroupPlace(int group) {
    RosterPlace place;
    place.kind = RosterPlace::Kind::Group;
    place.group = group;
    return place;
}

// A negative `ship` means the squadron row itself. SquadronPlace(3) is a Squadron place with ship
// -1, while SquadronPlace(3, 0) is the first ship of squadron 3.
RosterPlace SquadronPlace(int squadron, int ship = -1) {
    RosterPlace place;
    place.kind = ship < 0 ? RosterPlace::Kind::Squadron : RosterPlace::Kind::Ship;
    place.squadron = squadron;
    place.ship = ship;
    return place;
}

QString Points(std::int64_t points) {
    return QString::number(points);
}

// The roster file functions take a std::string path, so the path is converted with Qt's local
// file-name encoding rather than UTF-8.
std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// With max 2 and min 2 this gives "2 squadrons"; with min -1 and max 4, "0 to 4 squadrons", since
// min is clamped at 0. With max 0 and min 3 it gives "at least 3 squadrons"; with both 0, "any
// number of squadrons". Any requirements follow after ". ".
QString GroupNotes(const FleetListGroup& group) {
    QString range;
    if (group.max > 0) {
        range =
            group.min == group.max
                ? QStringLiteral("%1 squadrons").arg(group.min)
                : QStringLiteral("%1 to %2 squadrons").arg(std::max(group.min, 0)).arg(group.max);
    } else {
        range = group.min > 0 ? QStringLiteral("at least %1 squadrons").arg(group.min)
                              : QStringLiteral("any number of squadrons");
    }
    if (group.requirements.empty()) {
        return range;
    }
    return range + QStringLiteral(". ") + FromRecordText(group.requirements.view());
}

// The parts are joined with "; ". For example, 2 re-rolls and 1 extra give "2 re-rolls; up to 1
// extra". The extras part always appears, and a negative extraCount shows as 0.
QString CommanderNotes(const FleetListCommander& rank) {
    QStringList notes;
    if (!rank.leadership.empty()) {
        notes << QStringLiteral("Leadership %1").arg(FromRecordText(rank.leadership.view()));
    }
    if (rank.reRolls != 0) {
        notes << QStringLiteral("%1 re-roll%2").arg(rank.reRolls).arg(rank.reRolls == 1 ? "" : "s");
    }
    notes << QStringLiteral("up to %1 extra%2")
                 .arg(std::max(rank.extraCount, 0))
                 .arg(rank.extraCount == 1 ? "" : "s");
    if (!rank.required.empty()) {
        notes << QStringLiteral("needs a %1").arg(FromRecordText(rank.required.view()));
    }
    return notes.join(QStringLiteral("; "));
}

QString ExtraNotes(const FleetListExtra& extra) {
    QStringList effects;
    // The stored count is clamped to 0..kMaxExtraEffects, so a bad count never indexes past the
    // effects array.
    const int count = std::clamp<int>(extra.effectCount, 0, kMaxExtraEffects);
    for (int i = 0; i < count; ++i) {
        effects << FromRecordText(extra.effects[i].view());
    }
    return effects.join(QStringLiteral("; "));
}

// An unpriced class shows why it has no price; a priced one shows its type and per-ship points,
// such as "<type>, 40 points each".
QString ShipNotes(const ClassPrice& price) {
    if (!price.priced()) {
        return FromRecordText(price.why);
    }
    return QStringLiteral("%1, %2 points each").arg(FromRecordText(price.type)).arg(price.points);
}

}  // namespace

// The page keeps `appState` by reference, so the AppState must outlive the page.
CDlgFleet::CDlgFleet(AppState& appState, QWidget* parent) : QWidget(parent), app(appState) {
    // Nothing else here: the controls are made when the page is first shown.
    setObjectName(QStringLiteral("fleetsPage"));
}

CDlgFleet::~CDlgFleet() = default;

// Every public entry point (showEvent, FleetMenu, OnNewFleet, OnLoadFleet, OpenRosterFile) calls
// this first. The On...Changed/Saved/Reloaded handlers instead return early until it has run. The
// order matters: controls must exist before they are laid out and connected, and the menu and
// `prices` must exist before ShowRoster reaches UpdateCommands.
void CDlgFleet::EnsureBuilt() {
    if (built) {
        return;
    }
    // Set before building, so any call back into EnsureBuilt while building returns at once.
    built = true;
    prices = std::make_unique<ShipPriceBook>();
    CreateControls();
    LayOutControls();
    ConnectControls();
    CreateMenu();
    ShowRoster();
    // Made while the page is being shown: its children missed the showing.
    if (isVisible()) {
        // Children made after the page was shown are not shown with it. Only those never
        // explicitly shown or hidden are shown here, so the menu bar hidden in CreateMenu stays
        // hidden.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                child->show();
            }
        }
    }
}

// Lets the window get the menu bar before the page is ever shown; the bar is built hidden and
// non-native.
QMenuBar* CDlgFleet::FleetMenu() {
    EnsureBuilt();
    return fleetMenu;
}

void CDlgFleet::CreateControls() {
    fleetListCombo = new QComboBox(this);
    fleetListCombo->setObjectName(QStringLiteral("fleetListCombo"));
    // The combo is sized for about 24 characters rather than its longest list name.
    fleetListCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fleetListCombo->setMinimumContentsLength(24);

    pointsLimitSpin = new QSpinBox(this);
    pointsLimitSpin->setObjectName(QStringLiteral("pointsLimitSpin"));
    pointsLimitSpin->setRange(0, kLimitMaximum);
    pointsLimitSpin->setSingleStep(kLimitStep);
    // "None" appears when the value is 0, the minimum. ShowTotal likewise treats a limit of 0 as
    // no limit.
    pointsLimitSpin->setSpecialValueText(QStringLiteral("None"));
    pointsLimitSpin->setSuffix(QStringLiteral(" points"));
    pointsLimitSpin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    totalLabel = new QLabel(this);
    totalLabel->setObjectName(QStringLiteral("totalLabel"));
    totalLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = totalLabel->font();
    bold.setBold(true);
    totalLabel->setFont(bold);

    rosterTree = new QTreeWidget(this);
    rosterTree->setObjectName(QStringLiteral("rosterTree"));
    rosterTree->setColumnCount(4);
    rosterTree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Count"),
                                 QStringLiteral("Points"), QStringLiteral("Notes")});
    rosterTree->setUniformRowHeights(true);
    rosterTree->setAlternatingRowColors(true);
    rosterTree->setContextMenuPolicy(Qt::CustomContextMenu);
    rosterTree->header()->setStretchLastSection(true);
    // Minimum heights are multiples of the font height, so they scale with the font: 14 lines for
    // the tree, and 5 for the problem list below.
    rosterTree->setMinimumHeight(fontMetrics().height() * 14);

    addCommanderButton =
        MakeButton(QStringLiteral("Add &Commander..."), "addCommanderButton", this);
    addExtraButton = MakeButton(QStringLiteral("Add E&xtra..."), "addExtraButton", this);
    addSquadronButton = MakeButton(QStringLiteral("Add S&quadron..."), "addSquadronButton", this);
    // Alt+H is the Help menu's.
    addShipButton = MakeButton(QStringLiteral("Add &Ship..."), "addShipButton", this);
    countSpin = new QSpinBox(this);
    countSpin->setObjectName(QStringLiteral("countSpin"));
    // A ship row's count runs from 1 up; OnAddShip also adds new ships with count 1.
    countSpin->setRange(1, kMaxRosterShipCount);
    removeButton = MakeButton(QStringLiteral("&Remove"), "removeButton", this);

    problemsList = new QListWidget(this);
    problemsList->setObjectName(QStringLiteral("problemsList"));
    problemsList->setMinimumHeight(fontMetrics().height() * 5);

    // The same commands on the tree's context menu.
    const auto action = [this](QPushButton* button, const char* name) {
        auto* command = new QAction(button->text(), this);
        command->setObjectName(QLatin1String(name));
        return command;
    };
    addCommanderAction = action(addCommanderButton, "addCommanderAction");
    addExtraAction = action(addExtraButton, "addExtraAction");
    addSquadronAction = action(addSquadronButton, "addSquadronAction");
    addShipAction = action(addShipButton, "addShipAction");
    removeAction = action(removeButton, "removeAction");
}

void CDlgFleet::LayOutControls() {
    auto* top = new QGridLayout;
    // Each caption sits above its control in row 0, with the controls in row 1. The columns
    // stretch 3:1:1 so the list name gets most of the width.
    top->addWidget(BuddyLabel(QStringLiteral("Fleet L&ist"), fleetListCombo, this), 0, 0);
    top->addWidget(fleetListCombo, 1, 0);
    top->addWidget(BuddyLabel(QStringLiteral("Points &Limit"), pointsLimitSpin, this), 0, 1);
    top->addWidget(pointsLimitSpin, 1, 1);
    auto* totalCaption = new QLabel(QStringLiteral("Total"), this);
    totalCaption->setObjectName(QStringLiteral("totalCaption"));
    totalCaption->setBuddy(totalLabel);
    totalLabel->setAccessibleName(QStringLiteral("Total"));
    top->addWidget(totalCaption, 0, 2);
    top->addWidget(totalLabel, 1, 2);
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
    // The roster area gets four times the extra height the problem list gets.
    page->addLayout(middle, 4);
    // Alt+P is the Points System item's.
    page->addWidget(BuddyLabel(QStringLiteral("Pro&blems"), problemsList, this));
    page->addWidget(problemsList, 1);

    // Tab order follows the visual order from top left to the problem list; each pair links one
    // control to the next.
    QWidget* order[] = {fleetListCombo, pointsLimitSpin,   rosterTree,    addCommanderButton,
                        addExtraButton, addSquadronButton, addShipButton, countSpin,
                        removeButton,   problemsList};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // Lets eventFilter see the tree's key presses, for Delete.
    rosterTree->installEventFilter(this);
}

void CDlgFleet::ConnectControls() {
    // `activated` fires only on a user's choice, so FillListCombo's own index changes do not reach
    // OnListChosen; that handler also checks `showing`.
    connect(fleetListCombo, &QComboBox::activated, this,
            [this](int index) { OnListChosen(index); });
    // valueChanged also fires when ShowRoster sets the value, and OnLimitChanged ignores it while
    // `showing` is set.
    connect(pointsLimitSpin, &QSpinBox::valueChanged, this,
            [this](int limit) { OnLimitChanged(limit); });
    // UpdateCommands sets this spin's value with `showing` set, so showing a ship's count does not
    // write it back or mark the roster modified.
    connect(countSpin, &QSpinBox::valueChanged, this, [this](int count) {
        if (!showing) {
            SetSelectedCount(count);
        }
    });
    connect(rosterTree, &QTreeWidget::currentItemChanged, this, [this] { UpdateCommands(); });
    connect(rosterTree, &QTreeWidget::customContextMenuRequested, this,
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
    // Clicks go through the action rather than straight to the handler, so a disabled action stops
    // the click as well.
    for (const auto& [button, action] : commands) {
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
    connect(addCommanderAction, &QAction::triggered, this, [this] { OnAddCommander(); });
    connect(addExtraAction, &QAction::triggered, this, [this] { OnAddExtra(); });
    connect(addSquadronAction, &QAction::triggered, this, [this] { OnAddSquadron(); });
    connect(addShipAction, &QAction::triggered, this, [this] { OnAddShip(); });
    connect(removeAction, &QAction::triggered, this, [this] { OnRemove(); });
}

void CDlgFleet::CreateMenu() {
    // The bar belongs to the page and is hidden here; FleetMenu hands it to whoever shows it.
    fleetMenu = new QMenuBar(this);
    fleetMenu->setObjectName(QStringLiteral("fleetMenu"));
    fleetMenu->setNativeMenuBar(false);
    fleetMenu->setAccessibleName(QStringLiteral("Menu bar"));
    fleetMenu->hide();
    // Each action is parented to its menu, connected to a handler on this page, and returned so a
    // caller can set a shortcut or keep it.
    const auto add = [this](QWidget* menu, const char* text, const char* name, auto handler) {
        auto* action = new QAction(QString::fromUtf8(text), menu);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        menu->addAction(action);
        return action;
    };
    // Builds a handler that only emits WindowCommand with the given command, leaving the work to
    // whatever receives the signal.
    const auto window = [this](int command) {
        return [this, command] { emit WindowCommand(command); };
    };

    QMenu* file = fleetMenu->addMenu(QString::fromUtf8(kMenuFile));
    file->setObjectName(QStringLiteral("fleetFileMenu"));
    file->menuAction()->setObjectName(QStringLiteral("fleetFileMenuAction"));
    // The Ships page's shortcuts, for the same commands on rosters; only the
    // menu bar shown takes them.
    add(file, "&New Fleet", "newFleetAction", [this] {
        OnNewFleet();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    add(file, "&Load Fleet...", "loadFleetAction", [this] {
        OnLoadFleet();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Actions in rosterActions need an open roster; UpdateCommands enables them from rosterOpen.
    // New and Load are left out so they always work.
    rosterActions << add(file, "&Save Fleet", "saveFleetAction", [this] { OnSaveFleet(); });
    rosterActions.back()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    rosterActions << add(file, "Save Fleet &As...", "saveFleetAsAction",
                         [this] { OnSaveFleetAs(); });
    rosterActions.back()->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    rosterActions << add(file, "&Close Fleet", "closeFleetAction", [this] { OnCloseFleet(); });
    rosterActions.back()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator();
    rosterActions << add(file, "Copy as &Text", "copyRosterAction", [this] { OnCopyAsText(); });
    rosterActions << add(file, "&Print...", "printRosterAction", [this] { OnPrint(); });
    rosterActions.back()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    rosterActions << add(file, "Print Pre&view...", "printRosterPreviewAction",
                         [this] { OnPrintPreview(); });
    rosterActions << add(file, "&Export PDF...", "exportRosterPdfAction",
                         [this] { OnExportPdf(); });
    file->addSeparator();
    add(file, kMenuExit, "fleetExitAction", window(kCommandExit))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    // The Points System item is an action on the bar itself, not a menu; ShowPointsSystemName
    // replaces its text with the active system's name.
    pointsSystemAction =
        add(fleetMenu, kMenuPointsSystem, "fleetPointsSystemAction", window(kCommandPointsSystem));

    QMenu* help = fleetMenu->addMenu(QString::fromUtf8(kMenuHelp));
    help->setObjectName(QStringLiteral("fleetHelpMenu"));
    help->menuAction()->setObjectName(QStringLiteral("fleetHelpMenuAction"));
    add(help, kMenuGuide, "fleetHelpAction", window(kCommandHelp))
        ->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    add(help, kMenuAbout, "fleetAboutAction", window(kCommandAppAbout));
    // Called once the action exists, so the bar shows the system's name from the start.
    ShowPointsSystemName();
}

void CDlgFleet::ShowPointsSystemName() {
    // Before the menu exists, or with no active system, the previous text is left as it is.
    if (pointsSystemAction == nullptr || app.activeSystem == nullptr) {
        return;
    }
    QString name = FromRecordText(app.activeSystem->name.view());
    // '&' is doubled so a name containing it shows the character instead of making the next letter
    // a mnemonic.
    pointsSystemAction->setText(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

// This is the list resolved by the last pricing, not the name in `roster.list`, so it changes only
// through Reprice.
const FleetList* CDlgFleet::CurrentList() const {
    return costs.list;
}

void CDlgFleet::FillListCombo() {
    fleetListCombo->clear();
    // Each item's data holds the list name's raw bytes, which OnListChosen stores in the roster;
    // the shown text is converted for display.
    for (const FleetList* list : ListsForSystem(app.fleetLists, app.activeSystem)) {
        fleetListCombo->addItem(FromRecordText(list->name.view()),
                                QByteArray::fromStdString(list->name.str()));
    }
    // With no roster open, the combo shows no current item.
    if (!rosterOpen) {
        fleetListCombo->setCurrentIndex(-1);
        return;
    }
    for (int i = 0; i < fleetListCombo->count(); ++i) {
        // Names match without regard to case, so a roster naming a list in other letter case still
        // selects it.
        if (EqualsNoCase(fleetListCombo->itemData(i).toByteArray().toStdString(), roster.list)) {
            fleetListCombo->setCurrentIndex(i);
            return;
        }
    }
    // A list this system cannot use (or that is not loaded) is shown as the roster names it.
    const QString why = FindFleetList(roster.list, app.fleetLists) != nullptr
                            ? QStringLiteral(" (not for this points system)")
                            : QStringLiteral(" (not loaded)");
    // The added item's data is the roster's own name, so choosing it again equals `roster.list`
    // and OnListChosen does nothing.
    fleetListCombo->addItem(FromRecordText(roster.list) + why,
                            QByteArray::fromStdString(roster.list));
    fleetListCombo->setCurrentIndex(fleetListCombo->count() - 1);
}

void CDlgFleet::showEvent(QShowEvent* event) {
    EnsureBuilt();
    QWidget::showEvent(event);
    // Ship files or the system may have changed on the Ships page meanwhile.
    if (rosterOpen && app.activeSystem != pricedUnder) {
        OnPointsSystemChanged();
    }
    ShowPointsSystemName();
    // Only an embedded page posts the event, to its top-level window. Posting queues it, so it is
    // handled after this show event is done.
    if (QWidget* mainWindow = window(); mainWindow != this) {
        QCoreApplication::postEvent(mainWindow, new PageActivatedEvent(this));
    }
}

bool CDlgFleet::eventFilter(QObject* watched, QEvent* event) {
    // Delete acts as Remove only when that command is enabled, and the key is then consumed. Any
    // other event goes on to the default filter.
    if (watched == rosterTree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && removeAction->isEnabled()) {
        OnRemove();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CDlgFleet::Reprice() {
    // A closed roster gets empty costs, so views filled from `costs` show nothing.
    costs = rosterOpen ? PriceRoster(roster, app, *prices) : RosterCosts{};
    pricedUnder = app.activeSystem;
    ShowRoster();
}

void CDlgFleet::ShowRoster() {
    // Setting the combo, spins and tree raises change signals; the handlers check `showing` and
    // ignore them until it is cleared.
    showing = true;
    // Read before FillTree clears the tree, then found again by its place in the new rows.
    const RosterPlace selected = SelectedPlace();
    FillListCombo();
    pointsLimitSpin->setValue(rosterOpen ? roster.limit : 0);
    FillTree();
    ShowTotal();
    ShowProblems();
    SelectPlace(selected);
    showing = false;
    // Run after `showing` is cleared; it sets the flag itself around the count spin.
    UpdateCommands();
}

void CDlgFleet::FillTree() {
    // Rows the player folded stay folded.
    QSet<QString> folded;
    // Only rows with children that are not expanded are recorded, by place key, so the rebuilt
    // rows with the same places can be folded again.
    for (QTreeWidgetItemIterator it(rosterTree); *it != nullptr; ++it) {
        if ((*it)->childCount() > 0 && !(*it)->isExpanded()) {
            folded << PlaceKey(PlaceOf(*it));
        }
    }
    rosterTree->clear();
    // Rebuilt before any row is added, since AddRow reads it for each row's warning icon and
    // tooltip.
    rowProblems.clear();
    if (!rosterOpen) {
        return;
    }
    for (const RosterProblem& problem : costs.problems) {
        // Several problems at one place collect under one key; AddRow joins them as lines of a
        // single tooltip.
        rowProblems[PlaceKey(problem.place)] << FromRecordText(problem.text);
    }
    FillCommanders();
    FillGroups();
    // New rows open expanded; only the rows recorded as folded are closed again.
    rosterTree->expandAll();
    for (QTreeWidgetItemIterator it(rosterTree); *it != nullptr; ++it) {
        if (folded.contains(PlaceKey(PlaceOf(*it)))) {
            (*it)->setExpanded(false);
        }
    }
    // Notes is left out because it stretches as the header's last section.
    for (const Column column : {NameColumn, CountColumn, PointsColumn}) {
        rosterTree->resizeColumnToContents(column);
    }
}

QTreeWidgetItem* CDlgFleet::AddRow(QTreeWidgetItem* parent, const RosterPlace& place,
                                   const QString& name) {
    // A null parent makes a top-level row of the tree.
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(rosterTree);
    item->setText(NameColumn, name);
    item->setData(NameColumn, kPlaceRole, PlaceData(place));
    item->setTextAlignment(CountColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(PointsColumn, Qt::AlignRight | Qt::AlignVCenter);
    // A row with a problem shows it to whoever points at it.
    if (const auto found = rowProblems.find(PlaceKey(place)); found != rowProblems.end()) {
        item->setIcon(NameColumn, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setToolTip(NameColumn, found->join(QLatin1Char('\n')));
    }
    return item;
}

void CDlgFleet::FillCommanders() {
    // The heading row's place has commander -1. Its points are the sum of every commander and
    // extra below it: commanders of 50 and 30, with one extra of 10, give 90.
    QTreeWidgetItem* commanders = AddRow(nullptr, CommanderPlace(-1), QStringLiteral("Commanders"));
    std::int64_t points = 0;
    for (std::size_t i = 0; i < roster.commanders.size(); ++i) {
        // `costs.commanders` and each `cost.extras` are indexed in step with the roster's
        // commanders and extras, as Reprice produces them.
        const CommanderCost& cost = costs.commanders[i];
        QTreeWidgetItem* item =
            AddRow(commanders, CommanderPlace(static_cast<int>(i)), FromRecordText(cost.label));
        item->setText(PointsColumn, Points(cost.points));
        item->setText(NotesColumn, cost.rank != nullptr
                                       ? CommanderNotes(*cost.rank)
                                       : QStringLiteral("not a rank of this list"));
        points += cost.points;
        for (std::size_t j = 0; j < roster.commanders[i].extras.size(); ++j) {
            const ExtraCost& extra = cost.extras[j];
            QTreeWidgetItem* row =
                AddRow(item, ExtraPlace(static_cast<int>(i), static_cast<int>(j)),
                       FromRecordText(roster.commanders[i].extras[j].name));
            row->setText(PointsColumn, Points(extra.points));
            row->setText(NotesColumn, extra.extra != nullptr
                                          ? ExtraNotes(*extra.extra)
                                          : QStringLiteral("not an extra of this list"));
            points += extra.points;
        }
    }
    // The heading's count is the number of commanders; extras are not counted.
    commanders->setText(CountColumn, QString::number(roster.commanders.size()));
    commanders->setText(PointsColumn, Points(points));
}

// One row per group of the list, then one per group name the list lacks, each
// with its squadrons and their ships.
void CDlgFleet::FillGroups() {
    // Holds one group row with its running squadron count and points, filled in as squadrons are
    // placed.
    struct GroupRow {
        QTreeWidgetItem* item;
        int squadrons = 0;
        std::int64_t points = 0;
    };
    std::vector<GroupRow> rows;
    // Each name here is a group the list lacks, paired with that group's index in `rows`.
    std::vector<std::pair<std::string, std::size_t>> unknownGroups;  // name, row
    // The list's groups come first, in list order, so rows[p] is the row for GroupPosition p.
    if (costs.list != nullptr) {
        int position = 0;
        for (const FleetListGroup& group : Records(costs.list->groups)) {
            QTreeWidgetItem* row =
                AddRow(nullptr, GroupPlace(position++), FromRecordText(group.name.view()));
            row->setText(NotesColumn, GroupNotes(group));
            rows.push_back({row});
        }
    }
    // A squadron whose priced group is in the list uses that group's row. Otherwise its group name
    // is looked up without regard to case among the unknown groups already added, and a new row is
    // added if it is not found.
    const auto rowOf = [&](std::size_t s) -> GroupRow& {
        if (const int position = GroupPosition(costs.squadrons[s].group); position >= 0) {
            return rows[static_cast<std::size_t>(position)];
        }
        const std::string& name = roster.squadrons[s].group;
        for (const auto& [known, row] : unknownGroups) {
            if (EqualsNoCase(known, name)) {
                return rows[row];
            }
        }
        const int unknown = static_cast<int>(unknownGroups.size());
        // The first unknown group gets place -2, the next -3, and so on.
        QTreeWidgetItem* item = AddRow(nullptr, GroupPlace(-2 - unknown), FromRecordText(name));
        item->setText(NotesColumn, QStringLiteral("not a group of this list"));
        // Recorded before the push, so rows.size() is the index of the row about to be added.
        unknownGroups.emplace_back(name, rows.size());
        rows.push_back({item});
        return rows.back();
    };
    for (std::size_t s = 0; s < roster.squadrons.size(); ++s) {
        const SquadronCost& cost = costs.squadrons[s];
        // `rowOf` can add a row to `rows`, so this reference is used only until the next call to
        // it.
        GroupRow& group = rowOf(s);
        ++group.squadrons;
        group.points += cost.points;
        // The place uses the roster index `s`, while the text numbers squadrons within their
        // group: a group's third squadron is "Squadron 3" whatever `s` is.
        QTreeWidgetItem* squadron = AddRow(group.item, SquadronPlace(static_cast<int>(s)),
                                           QStringLiteral("Squadron %1").arg(group.squadrons));
        int ships = 0;
        for (std::size_t k = 0; k < roster.squadrons[s].ships.size(); ++k) {
            const RosterShip& ship = roster.squadrons[s].ships[k];
            QTreeWidgetItem* item =
                AddRow(squadron, SquadronPlace(static_cast<int>(s), static_cast<int>(k)),
                       FromRecordText(ship.shipClass));
            item->setText(CountColumn, QString::number(ship.count));
            item->setText(PointsColumn, Points(cost.ships[k].points));
            item->setText(NotesColumn, ShipNotes(cost.ships[k].price));
            // The squadron's count is the number of ships: rows with counts 2 and 3 give 5. Its
            // points come from `cost.points`, not from adding the ship rows.
            ships += ship.count;
        }
        squadron->setText(CountColumn, QString::number(ships));
        squadron->setText(PointsColumn, Points(cost.points));
    }
    // Written after all squadrons are placed, when each group's counts and points are complete.
    for (const GroupRow& row : rows) {
        row.item->setText(CountColumn, QString::number(row.squadrons));
        row.item->setText(PointsColumn, Points(row.points));
    }
}

// Finds the group by address among `costs.list`'s groups, so the pointer must come from that same
// list. Null or not found gives -1.
int CDlgFleet::GroupPosition(const FleetListGroup* group) const {
    if (group == nullptr || costs.list == nullptr) {
        return -1;
    }
    int position = 0;
    for (const FleetListGroup& each : Records(costs.list->groups)) {
        if (&each == group) {
            return position;
        }
        ++position;
    }
    return -1;
}

void CDlgFleet::ShowTotal() {
    if (!rosterOpen) {
        totalLabel->clear();
        totalLabel->setAccessibleDescription(QString());
        totalLabel->setPalette(QPalette());
        return;
    }
    totalLabel->setText(QString::fromStdString(TotalText(roster, costs.total)));
    // A limit of 0 never counts as over. With limit 1000, a total of 1010 is over and 1000 is not.
    const bool over = roster.limit > 0 && costs.total > roster.limit;
    QPalette palette;
    if (over) {
        palette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    }
    totalLabel->setPalette(palette);
    // Besides the colour, the overage is given as an accessible description so it is not told by
    // colour alone.
    totalLabel->setAccessibleDescription(over ? QStringLiteral("Over the points limit")
                                              : QString());
}

void CDlgFleet::ShowProblems() {
    problemsList->clear();
    if (!rosterOpen) {
        return;
    }
    // List row i is costs.problems[i]; OnProblemChosen relies on this to find a problem's place.
    for (const RosterProblem& problem : costs.problems) {
        problemsList->addItem(FromRecordText(problem.text));
    }
    if (costs.problems.empty()) {
        auto* none = new QListWidgetItem(
            QStringLiteral("None: the fleet keeps every rule of its list."), problemsList);
        // The placeholder has no flags, so it cannot be selected. It is added only when there are
        // no problems, so OnProblemChosen's range check excludes its row.
        none->setFlags(Qt::NoItemFlags);
    }
}

RosterPlace CDlgFleet::SelectedPlace() const {
    return PlaceOf(rosterTree->currentItem());
}

void CDlgFleet::SelectPlace(const RosterPlace& place) {
    const RosterPlace nowhere;
    // A default place means nothing was selected, so the tree's current item is left as it is.
    if (place == nowhere) {
        return;
    }
    // The first row whose place equals `place` becomes current and is scrolled into view. If no
    // row matches, nothing changes.
    for (QTreeWidgetItemIterator it(rosterTree); *it != nullptr; ++it) {
        if (PlaceOf(*it) == place) {
            rosterTree->setCurrentItem(*it);
            rosterTree->scrollToItem(*it);
            return;
        }
    }
}

void CDlgFleet::OnProblemChosen(int row) {
    // Ignored while `showing`, when clearing or filling the list moves its current row.
    if (showing || row < 0 || row >= static_cast<int>(costs.problems.size())) {
        return;
    }
    const RosterPlace& place = costs.problems[static_cast<std::size_t>(row)].place;
    switch (place.kind) {
        // Problems about the whole roster or its limit have no row, so the tree's selection is
        // cleared.
        case RosterPlace::Kind::Roster:
            rosterTree->setCurrentItem(nullptr);
            break;
        case RosterPlace::Kind::Limit:
            rosterTree->setCurrentItem(nullptr);
            break;
        default:
            SelectPlace(place);
            break;
    }
}

void CDlgFleet::UpdateCommands() {
    const RosterPlace place = SelectedPlace();
    using Kind = RosterPlace::Kind;
    // The heading row has commander -1, so it does not count as a commander, and Add Extra stays
    // off there.
    const bool onCommander = rosterOpen &&
                             (place.kind == Kind::Commander || place.kind == Kind::Extra) &&
                             place.commander >= 0;
    // Add Squadron needs a list group under the selection. Its `whyNot` holds the reason the group
    // takes no more squadrons, and is empty when it does.
    const std::optional<RosterChoice> group = SelectedGroup();
    const bool onSquadron = rosterOpen &&
                            (place.kind == Kind::Squadron || place.kind == Kind::Ship) &&
                            place.squadron >= 0;
    const bool onShip = rosterOpen && place.kind == Kind::Ship && place.ship >= 0;
    const bool removable = onShip || onSquadron || (onCommander);

    addCommanderAction->setEnabled(rosterOpen && CurrentList() != nullptr);
    addExtraAction->setEnabled(onCommander && CurrentList() != nullptr);
    // A group at its maximum takes no more squadrons; the button says why.
    addSquadronAction->setEnabled(group && group->whyNot.empty());
    // For a group "Escorts" whose whyNot is "at its maximum", the tooltip reads "Escorts: at its
    // maximum"; otherwise it is empty.
    const QString groupFull = group && !group->whyNot.empty()
                                  ? QStringLiteral("%1: %2").arg(FromRecordText(group->name),
                                                                 FromRecordText(group->whyNot))
                                  : QString();
    addSquadronAction->setToolTip(groupFull);
    addSquadronButton->setToolTip(groupFull);
    addSquadronButton->setAccessibleDescription(groupFull);
    addShipAction->setEnabled(onSquadron);
    removeAction->setEnabled(removable);
    for (QAction* action : rosterActions) {
        action->setEnabled(rosterOpen);
    }
    const std::pair<QPushButton*, QAction*> buttons[] = {
        {addCommanderButton, addCommanderAction},
        {addExtraButton, addExtraAction},
        {addSquadronButton, addSquadronAction},
        {addShipButton, addShipAction},
        {removeButton, removeAction},
    };
    // Each button copies its action's enabled state, so both stay in step.
    for (const auto& [button, action] : buttons) {
        button->setEnabled(action->isEnabled());
    }
    fleetListCombo->setEnabled(rosterOpen);
    pointsLimitSpin->setEnabled(rosterOpen);
    rosterTree->setEnabled(rosterOpen);
    problemsList->setEnabled(rosterOpen);

    // The previous value is restored rather than cleared, since this also runs from
    // currentItemChanged while ShowRoster has `showing` set.
    const bool wasShowing = showing;
    showing = true;
    countSpin->setEnabled(onShip);
    if (onShip) {
        // Shows the selected ship's count; `showing` keeps the spin's handler from writing it
        // back.
        countSpin->setValue(roster.squadrons[static_cast<std::size_t>(place.squadron)]
                                .ships[static_cast<std::size_t>(place.ship)]
                                .count);
    }
    showing = wasShowing;
}

void CDlgFleet::OnTreeMenu(const QPoint& position) {
    if (!rosterOpen) {
        return;
    }
    // The menu reuses the page's actions, so its items are enabled exactly as the buttons are. It
    // deletes itself when closed, and the click position is mapped from the viewport to the
    // screen.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rosterContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(addCommanderAction);
    menu->addAction(addExtraAction);
    menu->addAction(addSquadronAction);
    menu->addAction(addShipAction);
    menu->addSeparator();
    menu->addAction(removeAction);
    menu->popup(rosterTree->viewport()->mapToGlobal(position));
}

void CDlgFleet::Changed() {
    // Every edit marks the roster modified and reprices it; Reprice then redraws every view.
    modified = true;
    Reprice();
}

void CDlgFleet::OnListChosen(int index) {
    if (showing || !rosterOpen || index < 0) {
        return;
    }
    const std::string name = fleetListCombo->itemData(index).toByteArray().toStdString();
    // Names are compared exactly here, while FillListCombo matches without regard to case.
    if (name == roster.list) {
        return;
    }
    // What was chosen from the old list stays, checked against the new one.
    roster.list = name;
    // Commanders and squadrons are kept as they are; pricing against the new list reports whatever
    // no longer fits as problems.
    Changed();
}

void CDlgFleet::OnLimitChanged(int limit) {
    if (showing || !rosterOpen || limit == roster.limit) {
        return;
    }
    roster.limit = limit;
    Changed();
}

void CDlgFleet::OnAddCommander() {
    const FleetList* list = CurrentList();
    if (!rosterOpen || list == nullptr) {
        return;
    }
    // Ranks come from RankChoices. If the list offers none, the player is told why and the roster
    // is left as it is.
    const std::vector<RosterChoice> choices = RankChoices(roster, *list);
    if (choices.empty()) {
        ShowMessage(this, QStringLiteral("The fleet list %1 has no commanders.")
                              .arg(FromRecordText(list->name.view())));
        return;
    }
    CDlgRosterChoice dialog(QStringLiteral("Add Commander"), QStringLiteral("&Rank"), choices,
                            this);
    // A negative result means the dialog was cancelled.
    const int chosen = dialog.Choose();
    if (chosen < 0) {
        return;
    }
    // A new commander stores the chosen rank's name with no extras.
    roster.commanders.push_back(
        RosterCommander{choices[static_cast<std::size_t>(chosen)].name, {}, 0});
    Changed();
    // Selected after Changed, because Changed rebuilds the tree.
    SelectPlace(CommanderPlace(static_cast<int>(roster.commanders.size()) - 1));
}

void CDlgFleet::OnAddExtra() {
    const FleetList* list = CurrentList();
    const RosterPlace place = SelectedPlace();
    // `place.commander` is set on both commander and extra rows, so an extra row adds to its own
    // commander.
    if (!rosterOpen || list == nullptr || place.commander < 0) {
        return;
    }
    const std::vector<RosterChoice> choices = ExtraChoices(roster, *list, place.commander);
    if (choices.empty()) {
        ShowMessage(this, QStringLiteral("The fleet list %1 has no extras.")
                              .arg(FromRecordText(list->name.view())));
        return;
    }
    RosterCommander& commander = roster.commanders[static_cast<std::size_t>(place.commander)];
    CDlgRosterChoice dialog(QStringLiteral("Add Extra"),
                            QStringLiteral("&Extra for %1").arg(FromRecordText(commander.rank)),
                            choices, this);
    const int chosen = dialog.Choose();
    if (chosen < 0) {
        return;
    }
    commander.extras.push_back(RosterExtra{choices[static_cast<std::size_t>(chosen)].name, 0});
    Changed();
    // Selects the new extra, the last one of that commander.
    SelectPlace(ExtraPlace(place.commander, static_cast<int>(commander.extras.size()) - 1));
}

// The list's group the selected row is in (the group, or one of its squadrons
// or ships), with why it takes no more squadrons.
std::optional<RosterChoice> CDlgFleet::SelectedGroup() const {
    const FleetList* list = CurrentList();
    const RosterPlace place = SelectedPlace();
    // A closed roster, or no resolved list, gives no group.
    if (!rosterOpen || list == nullptr) {
        return std::nullopt;
    }
    int position = -1;
    if (place.kind == RosterPlace::Kind::Group) {
        position = place.group;
    } else if ((place.kind == RosterPlace::Kind::Squadron ||
                place.kind == RosterPlace::Kind::Ship) &&
               place.squadron >= 0) {
        // A squadron or ship row gives the position of its squadron's priced group; a group not in
        // the list gives -1.
        position = GroupPosition(costs.squadrons[static_cast<std::size_t>(place.squadron)].group);
    }
    const std::vector<RosterChoice> groups = GroupChoices(roster, *list);
    // The position indexes GroupChoices, so the choices must be in the list's group order. Unknown
    // groups' negative positions give no group.
    if (position < 0 || position >= static_cast<int>(groups.size())) {
        return std::nullopt;
    }
    return groups[static_cast<std::size_t>(position)];
}

void CDlgFleet::OnAddSquadron() {
    const std::optional<RosterChoice> group = SelectedGroup();
    // A group with a reason in `whyNot` takes no more squadrons, matching the disabled button.
    if (!group || !group->whyNot.empty()) {
        return;
    }
    // The new squadron names its group and starts with no ships, then is selected after the
    // rebuild.
    roster.squadrons.push_back(RosterSquadron{group->name, {}, 0});
    Changed();
    SelectPlace(SquadronPlace(static_cast<int>(roster.squadrons.size()) - 1));
}

void CDlgFleet::OnAddShip() {
    const FleetList* list = CurrentList();
    const RosterPlace place = SelectedPlace();
    if (!rosterOpen || list == nullptr || place.squadron < 0) {
        return;
    }
    const std::size_t s = static_cast<std::size_t>(place.squadron);
    const FleetListGroup* group = costs.squadrons[s].group;
    // The group is null when the squadron's group name is not in the list, and then no class can
    // be offered.
    if (group == nullptr) {
        ShowMessage(this, QStringLiteral("This squadron's group is not in the fleet list %1: no "
                                         "ship class can be chosen for it.")
                              .arg(FromRecordText(list->name.view())));
        return;
    }
    const std::vector<RosterChoice> choices =
        ShipClassChoices(*list, *group, app, costs.system, *prices, &roster.squadrons[s]);
    if (choices.empty()) {
        ShowMessage(
            this, QStringLiteral("No ship class in the program directory is a %1 ship "
                                 "of a type %2 takes. Design one on the Ships page.")
                      .arg(FromRecordText(list->fleet.view()), FromRecordText(group->name.view())));
        return;
    }
    CDlgRosterChoice dialog(QStringLiteral("Add Ship"), QStringLiteral("&Ship class"), choices,
                            this);
    const int chosen = dialog.Choose();
    if (chosen < 0) {
        return;
    }
    roster.squadrons[s].ships.push_back(
        RosterShip{choices[static_cast<std::size_t>(chosen)].name, 1, 0});
    Changed();
    SelectPlace(
        SquadronPlace(place.squadron, static_cast<int>(roster.squadrons[s].ships.size()) - 1));
}

void CDlgFleet::SetSelectedCount(int count) {
    const RosterPlace place = SelectedPlace();
    if (!rosterOpen || place.kind != RosterPlace::Kind::Ship || place.squadron < 0 ||
        place.ship < 0) {
        return;
    }
    RosterShip& ship = roster.squadrons[static_cast<std::size_t>(place.squadron)]
                           .ships[static_cast<std::size_t>(place.ship)];
    // Setting the same count again changes nothing and leaves `modified` as it was.
    if (ship.count == RosterCount(count)) {
        return;
    }
    ship.count = RosterCount(count);
    Changed();
}

void CDlgFleet::OnRemove() {
    // Only Commander, Extra, Squadron and Ship rows can be removed; any other kind returns without
    // change.
    const RosterPlace place = SelectedPlace();
    if (!rosterOpen) {
        return;
    }
    RosterPlace next;
    switch (place.kind) {
        case RosterPlace::Kind::Commander:
            // The heading row (commander -1) is not removed; removing a commander moves the
            // selection to the heading.
            if (place.commander < 0) {
                return;
            }
            roster.commanders.erase(roster.commanders.begin() + place.commander);
            next = CommanderPlace(-1);
            break;
        case RosterPlace::Kind::Extra: {
            auto& extras = roster.commanders[static_cast<std::size_t>(place.commander)].extras;
            extras.erase(extras.begin() + place.extra);
            // After an extra is removed, its commander is selected.
            next = CommanderPlace(place.commander);
            break;
        }
        case RosterPlace::Kind::Squadron:
            // Found before the erase, while costs.squadrons still lines up with the roster. A
            // squadron of an unknown group gives GroupPlace(-1), which matches no row, so nothing
            // is selected.
            next = GroupPlace(
                GroupPosition(costs.squadrons[static_cast<std::size_t>(place.squadron)].group));
            roster.squadrons.erase(roster.squadrons.begin() + place.squadron);
            break;
        case RosterPlace::Kind::Ship: {
            auto& ships = roster.squadrons[static_cast<std::size_t>(place.squadron)].ships;
            ships.erase(ships.begin() + place.ship);
            // After a ship is removed, its squadron is selected.
            next = SquadronPlace(place.squadron);
            break;
        }
        default:
            return;
    }
    // Cleared so ShowRoster's saved selection is empty and does not pick a row by an index shifted
    // by the erase; SelectPlace(next) then sets it.
    rosterTree->setCurrentItem(nullptr);
    Changed();
    SelectPlace(next);
}

void CDlgFleet::OnShipClassSaved() {
    if (!built) {
        return;
    }
    // A saved class may change a price, so cached prices are dropped before repricing.
    prices->Forget();
    if (rosterOpen) {
        Reprice();
    }
}

void CDlgFleet::OnRulesReloaded() {
    if (!built) {
        return;
    }
    ShowPointsSystemName();
    prices->Forget();
    // Reprice runs even with no roster open; it then just clears the views.
    Reprice();
}

void CDlgFleet::OnPointsSystemChanged() {
    if (!built) {
        return;
    }
    ShowPointsSystemName();
    prices->Forget();
    if (rosterOpen && app.activeSystem != nullptr) {
        const std::string name = app.activeSystem->name.str();
        // The roster takes the active system's name, and is marked modified only when that name
        // actually changes.
        if (name != roster.system) {
            roster.system = name;
            modified = true;
        }
    }
    Reprice();
}

// ----- Files

void CDlgFleet::OnNewFleet() {
    EnsureBuilt();
    if (!MayCloseRoster()) {
        return;
    }
    // Only lists for the active system are offered, and the new roster starts on the first of
    // them.
    const std::vector<const FleetList*> lists = ListsForSystem(app.fleetLists, app.activeSystem);
    if (lists.empty()) {
        ShowMessage(this, QStringLiteral("No fleet list in the program directory is for a fleet of "
                                         "the points system %1.")
                              .arg(app.activeSystem != nullptr
                                       ? FromRecordText(app.activeSystem->name.view())
                                       : QString()));
        return;
    }
    // A new roster has no path, so its first Save goes to Save As.
    Roster fresh;
    fresh.list = lists.front()->name.str();
    fresh.system = app.activeSystem->name.str();
    OpenRoster(std::move(fresh), QString());
    // Focus moves to the list combo, where the player picks another list.
    fleetListCombo->setFocus();
}

void CDlgFleet::OnLoadFleet() {
    EnsureBuilt();
    if (!MayCloseRoster()) {
        return;
    }
    // The file chooser starts in the program directory.
    const QString path =
        ChooseFileToOpen(this, QFile::decodeName(QByteArray::fromStdString(GetProgramDirectory())),
                         QString::fromLatin1(kRosterFilter));
    if (!path.isEmpty() && CanOpen(path)) {
        ReadRoster(path);
    }
}

// Returns true only when the file was read and opened.
bool CDlgFleet::OpenRosterFile(const QString& path) {
    EnsureBuilt();
    // A file that cannot be opened leaves the open roster alone, unasked.
    if (!CanOpen(path) || !MayCloseRoster()) {
        return false;
    }
    return ReadRoster(path);
}

bool CDlgFleet::CanOpen(const QString& path) {
    // OpenProblem returns an empty string when the file can be opened; otherwise its text is shown
    // with the path in native form.
    if (const QString problem = OpenProblem(path); !problem.isEmpty()) {
        ShowMessage(this, QStringLiteral("The fleet roster %1 could not be opened: %2.")
                              .arg(QDir::toNativeSeparators(path), problem));
        return false;
    }
    return true;
}

bool CDlgFleet::ReadRoster(const QString& path) {
    // Read into a separate Roster, so a failed read leaves the open roster as it was.
    Roster fresh;
    if (!ReadRosterFile(PathBytes(path), fresh)) {
        ShowMessage(this, QStringLiteral("The fleet roster %1 could not be read.")
                              .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // As Load Ship does: the file's system becomes the active one for this session.
    if (PointsSystem* named = FindPointsSystem(fresh.system, app.pointsSystems);
        named != nullptr && named != app.activeSystem) {
        app.activeSystem = named;
        ShowPointsSystemName();
        emit ActiveSystemChanged();
    }
    OpenRoster(std::move(fresh), path);
    // Read after OpenRoster has priced the roster, so the note is based on the new total; an empty
    // note shows nothing.
    const std::string note = SavedTotalNote(roster, costs.total);
    if (!note.empty()) {
        ShowMessage(this,
                    QStringLiteral("%1: %2. %3.")
                        .arg(QFileInfo(path).fileName(), QString::fromStdString(note),
                             FromRecordText(SavedTotalReason(roster, costs))),
                    QMessageBox::Information);
    }
    return true;
}

// Resets `modified` and the path, drops cached prices, and clears the tree's selection, so
// ShowRoster does not carry a place over from the old roster.
void CDlgFleet::OpenRoster(Roster fresh, const QString& path) {
    roster = std::move(fresh);
    rosterOpen = true;
    modified = false;
    rosterPath = path;
    prices->Forget();
    rosterTree->setCurrentItem(nullptr);
    Reprice();
}

bool CDlgFleet::MayCloseRoster() {
    // With no roster, or no unsaved changes, there is nothing to lose and no question is asked.
    if (!rosterOpen || !modified) {
        return true;
    }
    const QString name =
        rosterPath.isEmpty() ? QStringLiteral("(not saved yet)") : QFileInfo(rosterPath).fileName();
    const QMessageBox::StandardButton answer = AskQuestion(
        this,
        QStringLiteral("The fleet roster %1 has changes that are not saved. Save "
                       "them?")
            .arg(name),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save) {
        // Save returns the save's result, so a cancelled Save As or a failed write keeps the
        // roster open.
        return OnSaveFleet();
    }
    // Discard allows the close; Cancel, or closing the question box, does not.
    return answer == QMessageBox::Discard;
}

bool CDlgFleet::OnSaveFleet() {
    if (!rosterOpen) {
        return false;
    }
    if (rosterPath.isEmpty()) {
        return OnSaveFleetAs();
    }
    return SaveTo(rosterPath);
}

// With a roster path "/x/Navy.ofr" and extension "pdf" this gives "/x/Navy.pdf". Without a path it
// joins the program directory straight to "Fleet.<extension>", adding no separator of its own.
QString CDlgFleet::SuggestedPath(const QString& extension) const {
    const QString folder = rosterPath.isEmpty()
                               ? QFile::decodeName(QByteArray::fromStdString(GetProgramDirectory()))
                               : QFileInfo(rosterPath).absolutePath() + QLatin1Char('/');
    QString base =
        rosterPath.isEmpty() ? QStringLiteral("Fleet") : QFileInfo(rosterPath).completeBaseName();
    return folder + base + QLatin1Char('.') + extension;
}

bool CDlgFleet::OnSaveFleetAs() {
    if (!rosterOpen) {
        return false;
    }
    QString path = ChooseFileToSave(this, SuggestedPath(QStringLiteral("ofr")),
                                    QString::fromLatin1(kRosterFilter), QStringLiteral("ofr"));
    if (path.isEmpty()) {
        return false;
    }
    // The extension is checked without regard to case and appended only when missing.
    if (!path.endsWith(QLatin1String(kRosterFileExtension), Qt::CaseInsensitive)) {
        path += QLatin1String(kRosterFileExtension);
    }
    if (!SaveTo(path)) {
        return false;
    }
    // The new path is kept only after a successful write, so a failed Save As leaves the old path.
    rosterPath = path;
    return true;
}

bool CDlgFleet::SaveTo(const QString& path) {
    // The file names the system that priced it, so its [Points]= reads back true.
    if (costs.system != nullptr) {
        // Written here so the system name in the file is the one whose prices give the saved
        // total.
        roster.system = costs.system->name.str();
    }
    const WriteResult written = WriteRosterFile(PathBytes(path), roster, costs.total);
    if (!written) {
        ShowMessage(this, QStringLiteral("The fleet roster was not saved. ") +
                              QString::fromStdString(written.error));
        return false;
    }
    // `modified` is cleared only when the write succeeds.
    modified = false;
    return true;
}

void CDlgFleet::OnCloseFleet() {
    if (!MayCloseRoster()) {
        return;
    }
    // Everything is reset to a closed state; ShowRoster then clears the views and UpdateCommands
    // disables the controls.
    rosterOpen = false;
    modified = false;
    rosterPath.clear();
    roster = Roster{};
    costs = RosterCosts{};
    ShowRoster();
}

// ----- Print and export

void CDlgFleet::OnCopyAsText() {
    if (!rosterOpen) {
        return;
    }
    // The text is built from the roster and its current costs each time.
    QGuiApplication::clipboard()->setText(FromRecordText(RosterText(roster, costs)));
}

GamePack CDlgFleet::CurrentPack() const {
    // Named after the roster file's base name, or "Untitled" when the roster has no file yet.
    const QString name = rosterPath.isEmpty() ? QStringLiteral("Untitled")
                                              : QFileInfo(rosterPath).completeBaseName();
    return BuildGamePack(name.toStdString(), roster, costs, app, *prices);
}

void CDlgFleet::OnPrint() {
    if (!rosterOpen) {
        return;
    }
    const GamePack pack = CurrentPack();
    // The pack is built once and painted by reference inside the call; only a Failed result is
    // reported to the player.
    const PrintResult printed =
        PrintPages(this, QString::fromStdString(pack.sheet.name), locale(),
                   [&pack](QPagedPaintDevice& device) { return PaintGamePack(device, pack); });
    if (printed == PrintResult::Failed) {
        ShowMessage(this, QStringLiteral("The fleet could not be printed."));
    }
}

void CDlgFleet::OnPrintPreview() {
    if (!rosterOpen) {
        return;
    }
    const GamePack pack = CurrentPack();
    PreviewPages(this, QString::fromStdString(pack.sheet.name), locale(),
                 [&pack](QPagedPaintDevice& device) { return PaintGamePack(device, pack); });
}

void CDlgFleet::OnExportPdf() {
    if (!rosterOpen) {
        return;
    }
    QString path = ChooseFileToSave(this, SuggestedPath(QStringLiteral("pdf")),
                                    QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty()) {
        return;
    }
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        path += QLatin1String(".pdf");
    }
    // ".pdf" is appended when missing, and the pack is built fresh from the current roster for the
    // export.
    const WriteResult written = ExportGamePackPdf(path, CurrentPack(), locale());
    if (!written) {
        ShowMessage(this, QStringLiteral("The roster sheet was not saved. ") +
                              QString::fromStdString(written.error));
    }
}
