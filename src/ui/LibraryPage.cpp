/*
 * The Library page lists the program folder's ship designs and rosters in two sorted, filterable
 * tables and acts on the selected file: open, duplicate, rename or delete. Controls, menu, folder
 * watcher and refresh timer are all made by EnsureBuilt, on first show or on the first menu
 * request. Before that, events only mark the page stale. Folder and workspace changes set stale
 * and, while the page is visible, start a short single-shot timer, so a burst of changes gives one
 * Refresh. lastView records which table holds the selection, and every command reads its file name
 * from that view's current row through kFileRole. Renames, copies and deletions go through the
 * Workspace, so open documents and rosters hear of them.
 */
#include "ui/LibraryPage.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "fleet/Library.h"
#include "platform/Trash.h"
#include "ui/DialogControls.h"
#include "ui/DialogRunner.h"
#include "ui/FilePath.h"
#include "ui/LibraryModel.h"
#include "ui/LibraryTableView.h"
#include "ui/MenuTexts.h"
#include "ui/MessageService.h"
#include "ui/NewNameDialog.h"
#include "ui/PageActivatedEvent.h"
#include "ui/PageMenuBar.h"
#include "ui/RecordText.h"

namespace {

// Changes come in bursts (a save writes a temporary file, then renames it):
// the folder is read once they settle.
constexpr int kRefreshDelayMs = 150;

// completeBaseName drops only the last suffix: "a.b.c" gives "a.b".
QString Stem(const QString& file) {
    return QFileInfo(file).completeBaseName();
}

// "Greyreach Patrol", "A" and "B", "A", "B" and "C".
QString QuotedNames(const std::vector<std::string>& names) {
    // Each name is quoted. All but the last are joined by commas and the last by "and". takeLast
    // needs at least one name: RostersLosing returns before calling with none, and RostersQuestion
    // is only called with a non-empty list.
    QStringList quoted;
    for (const std::string& name : names) {
        quoted << QStringLiteral("\"%1\"").arg(FromRecordText(name));
    }
    const QString last = quoted.takeLast();
    return quoted.isEmpty() ? last
                            : quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// What a rename would do to the rosters fielding the design, and what not updating them means.
QString RostersQuestion(const std::vector<std::string>& rosters, const QString& shipClass,
                        const QString& newClass) {
    // The wording follows the count. With one roster: The roster "A" fields X. Update it to field
    // Y? If not, it will no longer find that design.
    const bool one = rosters.size() == 1;
    return QStringLiteral(
               "The %1 %2 %3 %4. Update %5 to field %6? If not, %7 will no longer "
               "find that design.")
        .arg(one ? QStringLiteral("roster") : QStringLiteral("rosters"), QuotedNames(rosters),
             one ? QStringLiteral("fields") : QStringLiteral("field"), shipClass,
             one ? QStringLiteral("it") : QStringLiteral("them"), newClass,
             one ? QStringLiteral("it") : QStringLiteral("they"));
}

// Said before a design is deleted: the rosters fielding it lose those ships.
QString RostersLosing(const std::vector<std::string>& rosters) {
    // With no rosters the text is empty, so it adds nothing to the delete question.
    if (rosters.empty()) {
        return {};
    }
    const bool one = rosters.size() == 1;
    // Starts with a space because it is appended straight after the question mark of the delete
    // question.
    return QStringLiteral(" The %1 %2 %3 it and will lose those ships.")
        .arg(one ? QStringLiteral("roster") : QStringLiteral("rosters"), QuotedNames(rosters),
             one ? QStringLiteral("fields") : QStringLiteral("field"));
}

}  // namespace

LibraryPage::LibraryPage(Workspace& work, WindowCommands& windowCommands, QWidget* parent)
    : QWidget(parent), workspace(work), app(work.App()), commands(windowCommands) {
    // Nothing else here: the controls are made when the page is first shown.
    setObjectName(QStringLiteral("libraryPage"));
    // Rules reloaded or a new default system reprice every row. SystemChanged alone is ignored,
    // since the Library prices under the default system. Every other kind of event is taken as a
    // change of files.
    subscription = workspace.Subscribe([this](const WorkspaceEvent& event) {
        using Kind = WorkspaceEvent::Kind;
        if (event.kind == Kind::RulesReloaded || event.kind == Kind::DefaultSystemChanged) {
            OnPointsSystemChanged();
        } else if (event.kind != Kind::SystemChanged) {
            OnFilesChanged();
        }
    });
}

LibraryPage::~LibraryPage() = default;

// Safe to call any number of times. built is set before anything is made, so a call made during
// the build returns at once.
void LibraryPage::EnsureBuilt() {
    if (built) {
        return;
    }
    built = true;
    CreateControls();
    LayOutControls();
    ConnectControls();
    CreateMenu();
    // The watcher and timer exist only once built. Refresh and OnFilesChanged test built before
    // touching them.
    watcher = new QFileSystemWatcher(this);
    watcher->addPath(Folder());
    refreshTimer = new QTimer(this);
    refreshTimer->setSingleShot(true);
    refreshTimer->setInterval(kRefreshDelayMs);
    connect(refreshTimer, &QTimer::timeout, this, [this] { Refresh(); });
    // A directory change only schedules a refresh. Each change restarts the single-shot timer, so
    // the folder is read 150 ms after the last change of a burst.
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this] { OnFilesChanged(); });
    // Made while the page is being shown: its children missed the showing.
    if (isVisible()) {
        // Children created after their parent was shown stay hidden until shown themselves. A
        // child already shown or hidden on purpose (WA_WState_ExplicitShowHide) is left as it is.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                child->show();
            }
        }
    }
}

// Building on demand lets the main window take this menu bar before the page has ever been shown.
QMenuBar* LibraryPage::LibraryMenu() {
    EnsureBuilt();
    return libraryMenu;
}

QString LibraryPage::Folder() const {
    // Both the watcher and SelectedPath use this as the folder's path.
    return PathText(app.programDirectory);
}

QTableView* LibraryPage::MakeView(const char* name) {
    auto* view = new LibraryTableView(this);
    view->setObjectName(QLatin1String(name));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time: every command acts on exactly one file, the current row.
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control; the arrows move in it.
    view->setTabKeyNavigation(false);
    // Clicking a header sorts through the filter proxy, by kSortRole.
    view->setSortingEnabled(true);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Each column as wide as what it holds: no name cut while a date takes the room.
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->setSectionsClickable(true);
    // The page sees this view's focus and key events first; see eventFilter.
    view->installEventFilter(this);
    return view;
}

void LibraryPage::CreateControls() {
    filterEdit = new QLineEdit(this);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setClearButtonEnabled(true);
    filterEdit->setPlaceholderText(QStringLiteral("Class, fleet, type or file name"));
    filterEdit->setToolTip(QStringLiteral(
        "Shows only the ships and rosters whose class, fleet, type or file name holds every "
        "word typed here. Down arrow: to the list."));
    // Watched so that Down arrow can jump from the filter into a list.
    filterEdit->installEventFilter(this);

    shipsModel = new LibraryShipsModel(this);
    shipsFilter = new LibraryFilterModel(this);
    shipsFilter->setSourceModel(shipsModel);
    shipsView = MakeView("shipsView");
    shipsView->setModel(shipsFilter);
    // The first order is by class name, ascending, until a header is clicked.
    shipsView->sortByColumn(LibraryShipsModel::ClassColumn, Qt::AscendingOrder);
    // A design dragged onto a squadron of the Fleets page joins it.
    shipsView->setDragDropMode(QAbstractItemView::DragOnly);
    shipsView->setDefaultDropAction(Qt::CopyAction);
    shipsView->setToolTip(
        QStringLiteral("Enter or double-click opens the design on the Ships page. Drag it onto a "
                       "squadron of the Fleets page to add it there."));

    rostersModel = new LibraryRostersModel(this);
    rostersFilter = new LibraryFilterModel(this);
    rostersFilter->setSourceModel(rostersModel);
    rostersView = MakeView("rostersView");
    rostersView->setModel(rostersFilter);
    rostersView->sortByColumn(LibraryRostersModel::NameColumn, Qt::AscendingOrder);
    rostersView->setToolTip(
        QStringLiteral("Enter or double-click opens the roster on the Fleets page."));
    // The ships view holds the selection until the rosters view is focused or clicked, so lastView
    // is never null once built.
    lastView = shipsView;

    countLabel = new QLabel(this);
    countLabel->setObjectName(QStringLiteral("countLabel"));

    openButton = MakeButton(QStringLiteral("&Open"), "openButton", this);
    openButton->setToolTip(
        QStringLiteral("Open the selected design on the Ships page or the "
                       "selected roster on the Fleets page (Enter)"));
    duplicateButton = MakeButton(QStringLiteral("&Duplicate..."), "duplicateButton", this);
    duplicateButton->setToolTip(QStringLiteral("Copy the selected file under a new name"));
    renameButton = MakeButton(QStringLiteral("Re&name..."), "renameButton", this);
    renameButton->setToolTip(
        QStringLiteral("Give the selected design a new class name, and its file with it (F2)"));
    deleteButton = MakeButton(QStringLiteral("De&lete..."), "deleteButton", this);
    deleteButton->setToolTip(QStringLiteral("Move the selected file to the trash (Delete)"));
    refreshButton = MakeButton(QStringLiteral("R&efresh"), "refreshButton", this);
    refreshButton->setToolTip(QStringLiteral("Read the folder again (Ctrl+R)"));
}

void LibraryPage::LayOutControls() {
    auto* filterRow = new QHBoxLayout;
    // The buddy label gives Alt+T to focus the filter.
    filterRow->addWidget(BuddyLabel(QStringLiteral("Fil&ter:"), filterEdit, this));
    filterRow->addWidget(filterEdit, 1);
    filterRow->addWidget(countLabel);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button :
         {openButton, duplicateButton, renameButton, deleteButton, refreshButton}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(BuddyLabel(QStringLiteral("&Ships"), shipsView, this));
    // Ships get three parts of the spare height and rosters one.
    layout->addWidget(shipsView, 3);
    layout->addWidget(BuddyLabel(QStringLiteral("&Rosters"), rostersView, this));
    layout->addWidget(rostersView, 1);
    layout->addLayout(buttons);
}

void LibraryPage::ConnectControls() {
    connect(filterEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { OnFilterChanged(text); });
    for (QTableView* view : {shipsView, rostersView}) {
        // The double-clicked view takes the selection before OnOpen reads it.
        connect(view, &QAbstractItemView::doubleClicked, this, [this, view] {
            lastView = view;
            OnOpen();
        });
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, view](const QModelIndex& current) {
                    if (current.isValid()) {
                        lastView = view;
                    }
                    UpdateCommands();
                });
    }
    for (QAbstractItemModel* model :
         std::initializer_list<QAbstractItemModel*>{shipsFilter, rostersFilter}) {
        // The count follows filtering, insertions, removals and resets of either proxy.
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { ShowCount(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { ShowCount(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { ShowCount(); });
    }
    connect(openButton, &QPushButton::clicked, this, [this] { OnOpen(); });
    connect(duplicateButton, &QPushButton::clicked, this, [this] { OnDuplicate(); });
    connect(renameButton, &QPushButton::clicked, this, [this] { OnRename(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(refreshButton, &QPushButton::clicked, this, [this] { Refresh(); });
}

void LibraryPage::CreateMenu() {
    libraryMenu = NewPageMenuBar(this, QStringLiteral("libraryMenu"));
    // A shorthand that makes this page the receiver of each item it adds.
    const auto add = [this](QWidget* menu, const char* text, const char* name, auto handler) {
        return AddMenuItem(menu, text, name, this, handler);
    };

    QMenu* file = AddNamedMenu(libraryMenu, kMenuFile, QStringLiteral("libraryFileMenu"));
    // fileActions holds the items that need a selected file. Refresh and Exit stay enabled at all
    // times.
    fileActions << add(file, "&Open", "libraryOpenAction", [this] { OnOpen(); });
    fileActions << add(file, "&Duplicate...", "duplicateAction", [this] { OnDuplicate(); });
    fileActions << add(file, "Re&name...", "renameAction", [this] { OnRename(); });
    fileActions.back()->setShortcut(QKeySequence(Qt::Key_F2));
    fileActions << add(file, "De&lete...", "deleteAction", [this] { OnDelete(); });
    file->addSeparator();
    add(file, "&Refresh", "refreshAction", [this] {
        Refresh();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    file->addSeparator();
    AddExitItem(file, QStringLiteral("library"), &commands);

    // The points-system item is kept so its label can show the default system's name.
    pointsSystemAction = AddSystemAndHelpMenus(libraryMenu, QStringLiteral("library"), &commands);
    ShowPointsSystemName();
    UpdateCommands();
}

void LibraryPage::ShowPointsSystemName() {
    // The Library prices under the default system.
    ::ShowPointsSystemName(pointsSystemAction, workspace.DefaultSystem());
}

// Builds before the base showEvent, so the children exist as the page appears. A stale list is
// read now rather than on the timer. The main window is told which page became active through a
// posted event, so it is handled after this show completes.
void LibraryPage::showEvent(QShowEvent* event) {
    EnsureBuilt();
    QWidget::showEvent(event);
    if (stale) {
        Refresh();
    }
    ShowPointsSystemName();
    // A page that is its own top-level window has no main window to tell.
    if (QWidget* mainWindow = window(); mainWindow != this) {
        QCoreApplication::postEvent(mainWindow, new PageActivatedEvent(this));
    }
}

bool LibraryPage::eventFilter(QObject* watched, QEvent* event) {
    // Focus alone, by Tab for instance, gives a list the selection even when its current row does
    // not change.
    if (event->type() == QEvent::FocusIn && (watched == shipsView || watched == rostersView)) {
        lastView = static_cast<QTableView*>(watched);
        UpdateCommands();
    }
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Down arrow goes to the ships list when it shows any rows or when neither list does,
    // otherwise to rosters. With ships filtered to none and two rosters shown, the rosters list
    // gets focus and its first row. The key is consumed so the line edit does not also act on it.
    if (watched == filterEdit && key->key() == Qt::Key_Down) {
        QTableView* view =
            shipsFilter->rowCount() > 0 || rostersFilter->rowCount() == 0 ? shipsView : rostersView;
        view->setFocus(Qt::OtherFocusReason);
        if (!view->currentIndex().isValid() && view->model()->rowCount() > 0) {
            view->setCurrentIndex(view->model()->index(0, 0));
        }
        return true;
    }
    if (watched == shipsView || watched == rostersView) {
        lastView = static_cast<QTableView*>(watched);
        switch (key->key()) {
            // Enter and Delete are consumed so the view does not also act on them.
            case Qt::Key_Return:
            case Qt::Key_Enter:
                OnOpen();
                return true;
            case Qt::Key_Delete:
                OnDelete();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LibraryPage::Refresh() {
    // Before the build there are no models or views to fill.
    if (!built) {
        return;
    }
    // Stopping the timer means a refresh pending from the watcher does not read the folder a
    // second time.
    refreshTimer->stop();
    // The file, view and row are saved first because the model reset below clears the selection.
    const QString keep = SelectedFile();
    QTableView* keepView = lastView;
    const int keepRow = lastView->currentIndex().row();
    LibraryRows rows = ListLibrary(app.programDirectory, app);
    // With no active system the fallback name is empty. A row that names its own system shows that
    // one instead.
    const QString system =
        app.activeSystem != nullptr ? FromRecordText(app.activeSystem->name.view()) : QString();
    shipsModel->SetRows(std::move(rows.ships), system);
    rostersModel->SetRows(std::move(rows.rosters));
    // Columns are sized to the new contents on every read.
    shipsView->resizeColumnsToContents();
    rostersView->resizeColumnsToContents();
    stale = false;
    // A watcher loses a folder that was removed and made again.
    if (!watcher->directories().contains(Folder()) && QFileInfo(Folder()).isDir()) {
        watcher->addPath(Folder());
    }
    // The same file stays selected; when it is gone, its neighbour is.
    if (!keep.isEmpty() && !SelectFile(keep) && keepRow >= 0) {
        // When the file is gone, the same row number is selected, clamped to the last row: row 5
        // of a list now three rows long selects row 2.
        const int rowCount = keepView->model()->rowCount();
        if (rowCount > 0) {
            keepView->setCurrentIndex(keepView->model()->index(std::min(keepRow, rowCount - 1), 0));
            lastView = keepView;
        }
    }
    ShowCount();
    UpdateCommands();
}

void LibraryPage::OnFilesChanged() {
    // stale is always set. The timer runs only once built and while visible; otherwise showEvent
    // reads the folder on the next show.
    stale = true;
    if (built && isVisible()) {
        refreshTimer->start();
    }
}

// Repricing is done at once rather than through the timer. While hidden, the stale flag leaves it
// to showEvent.
void LibraryPage::OnPointsSystemChanged() {
    stale = true;
    ShowPointsSystemName();
    if (built && isVisible()) {
        Refresh();
    }
}

void LibraryPage::OnFilterChanged(const QString& text) {
    // Both proxies get the same words. Commands are re-checked because the current row may have
    // been filtered out.
    shipsFilter->SetFilterText(text);
    rostersFilter->SetFilterText(text);
    ShowCount();
    UpdateCommands();
}

void LibraryPage::ShowCount() {
    // Signals can arrive while the controls are still being made.
    if (countLabel == nullptr) {
        return;
    }
    const auto count = [](int shown, int all, const char* one, const char* many) {
        const QString noun = QLatin1String(all == 1 ? one : many);
        // The noun agrees with the total: 12 of 12 gives "12 ships", 3 of 12 gives "3 of 12
        // ships", and 0 of 1 gives "0 of 1 ship".
        return shown == all ? QStringLiteral("%1 %2").arg(all).arg(noun)
                            : QStringLiteral("%1 of %2 %3").arg(shown).arg(all).arg(noun);
    };
    const QString text =
        count(shipsFilter->rowCount(), shipsModel->rowCount(), "ship", "ships") +
        QStringLiteral(", ") +
        count(rostersFilter->rowCount(), rostersModel->rowCount(), "roster", "rosters");
    countLabel->setText(text);
    countLabel->setAccessibleName(text);
}

void LibraryPage::UpdateCommands() {
    // Callers that come before CreateControls return here.
    if (openButton == nullptr) {
        return;
    }
    const bool selected = !SelectedFile().isEmpty();
    for (QPushButton* button : {openButton, duplicateButton, renameButton, deleteButton}) {
        button->setEnabled(selected);
    }
    // The menu items follow the buttons. Refresh is not among them.
    for (QAction* action : fileActions) {
        action->setEnabled(selected);
    }
}

QTableView* LibraryPage::CurrentView() const {
    return lastView;
}

QString LibraryPage::SelectedFile() const {
    if (lastView == nullptr) {
        return {};
    }
    const QModelIndex current = lastView->currentIndex();
    // The current index is a proxy index. data() reaches the source row's file name through
    // kFileRole.
    return current.isValid() ? current.data(kFileRole).toString() : QString();
}

bool LibraryPage::SelectedIsShip() const {
    // Which table holds the selection decides between ship and roster, not the file's name.
    return lastView == shipsView;
}

QString LibraryPage::SelectedClass() const {
    const QModelIndex current = lastView->currentIndex();
    const QString shipClass =
        current.siblingAtColumn(LibraryShipsModel::ClassColumn).data(Qt::DisplayRole).toString();
    // The Class cell of the same row. An empty class falls back to the file name without its last
    // suffix.
    return shipClass.isEmpty() ? Stem(SelectedFile()) : shipClass;
}

QString LibraryPage::SelectedPath() const {
    const QString file = SelectedFile();
    // Empty when nothing is selected, which OnOpen and OnDelete take as nothing to do.
    return file.isEmpty() ? QString() : Folder() + file;
}

bool LibraryPage::SelectFile(const QString& file) {
    // Callers outside the page may select a file before the page was ever shown, so it builds
    // first.
    EnsureBuilt();
    for (QTableView* view : {shipsView, rostersView}) {
        QAbstractItemModel* model = view->model();
        if (model->rowCount() == 0) {
            continue;
        }
        // Searches the filtered views, ships before rosters, for an exact, case-sensitive file
        // name in column 0. Only the first match counts. A file hidden by the filter is not found.
        const QModelIndexList found = model->match(model->index(0, 0), kFileRole, file, 1,
                                                   Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (!found.isEmpty()) {
            view->setCurrentIndex(found.front());
            view->scrollTo(found.front());
            lastView = view;
            UpdateCommands();
            return true;
        }
    }
    return false;
}

void LibraryPage::OnOpen() {
    const QString path = SelectedPath();
    if (!path.isEmpty()) {
        // The page only emits the path. Whoever is connected opens the file.
        emit OpenRequested(path);
    }
}

void LibraryPage::OnDuplicate() {
    ChangeName(false);
}

void LibraryPage::OnRename() {
    ChangeName(true);
}

// Shared by Duplicate and Rename. current is the design's class name for a ship, or the file's
// stem for a roster.
void LibraryPage::ChangeName(bool renaming) {
    const QString file = SelectedFile();
    if (file.isEmpty()) {
        return;
    }
    const bool ship = SelectedIsShip();
    const QString current = ship ? SelectedClass() : Stem(file);
    // The suggestion is the same name for a rename, or the name with " Copy" added for a
    // duplicate: "Raider" gives "Raider Copy".
    NewNameDialog dialog(
        {.caption = renaming ? QStringLiteral("Rename") : QStringLiteral("Duplicate"),
         .label = ship ? QStringLiteral("&New class name:") : QStringLiteral("&New roster name:"),
         .suggested = renaming ? current : current + QStringLiteral(" Copy")},
        this);
    // A cancelled dialog changes nothing.
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    const std::string name = ToRecordText(dialog.Name());
    const std::string bytes = PathBytes(file);
    // Reports the refusal with the file, the action and the reason, for example "x was not
    // renamed." followed by the reason.
    const auto refused = [&](const std::string& why) {
        ShowMessage(
            this,
            QStringLiteral("%1 was not %2. %3")
                .arg(file, renaming ? QStringLiteral("renamed") : QStringLiteral("duplicated"),
                     FromRecordText(why)));
    };
    bool rostersFollow = false;
    if (renaming && ship) {
        // A name that will be refused asks nothing about rosters first.
        if (const std::string why = ShipRenameProblem(app.programDirectory, bytes, name);
            !why.empty()) {
            return refused(why);
        }
        // Asked only when some roster fields the design. Yes makes the rosters follow, No renames
        // the design alone.
        if (const std::vector<std::string> rosters = workspace.RostersFielding(bytes, name);
            !rosters.empty()) {
            const QMessageBox::StandardButton answer = AskQuestion(
                this, RostersQuestion(rosters, current, dialog.Name()),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
            // Any other answer, Cancel or closing the box, abandons the rename with nothing
            // changed.
            if (answer != QMessageBox::Yes && answer != QMessageBox::No) {
                return;
            }
            rostersFollow = answer == QMessageBox::Yes;
        }
    }
    // A duplicate never touches rosters.
    const LibraryChange change =
        renaming ? workspace.Rename(bytes, name, rostersFollow) : workspace.Duplicate(bytes, name);
    if (!change.ok) {
        return refused(change.why);
    }
    // The list is read at once rather than waiting on the watcher, so the new file can be selected
    // straight away.
    Refresh();
    SelectFile(PathText(change.file));
    // Done, but a roster could not follow.
    if (!change.why.empty()) {
        ShowMessage(this,
                    QStringLiteral("%1 was renamed. %2").arg(file, FromRecordText(change.why)));
    }
}

void LibraryPage::DeleteForGood(const QString& file) {
    // Through the workspace, so an open document of the file learns it is gone.
    if (const LibraryChange gone = workspace.Delete(PathBytes(file)); !gone.ok) {
        ShowMessage(this, FromRecordText(gone.why));
    }
}

// Deleting has three paths. With no trash it asks to delete for good. Otherwise it asks to move
// the file to the trash, and if the move fails it offers to delete for good. Every question
// defaults to No.
void LibraryPage::OnDelete() {
    const QString file = SelectedFile();
    if (file.isEmpty()) {
        return;
    }
    const QString path = SelectedPath();
    const bool ship = SelectedIsShip();
    const QString what = ship ? QStringLiteral("ship file") : QStringLiteral("roster");
    // Only a ship file warns about rosters losing ships. A roster gets no extra text.
    const QString losing =
        ship ? RostersLosing(workspace.RostersFielding(PathBytes(file))) : QString();
    // Without a trash that can take the file, asking to move it there would
    // promise what cannot be done.
    if (!TrashCanTake(PathBytes(path))) {
        if (AskQuestion(this,
                        QStringLiteral("There is no trash for this folder. Delete the %1 %2 for "
                                       "good?%3")
                            .arg(what, file, losing),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            return;
        }
        DeleteForGood(file);
        // The list is read again even when the deletion failed, so it shows the folder as it is.
        Refresh();
        return;
    }
    if (AskQuestion(this, QStringLiteral("Move the %1 %2 to the trash?%3").arg(what, file, losing),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    // The move goes through the workspace as well, so an open document of the file hears of it.
    if (!workspace.Trash(PathBytes(file))) {
        // The trash refused it (full, not writable).
        if (AskQuestion(
                this,
                QStringLiteral("%1 could not be moved to the trash. Delete it for good?").arg(file),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            return;
        }
        DeleteForGood(file);
    }
    // Reached after a move to the trash or after a delete for good; the folder is read again in
    // either case.
    Refresh();
}
