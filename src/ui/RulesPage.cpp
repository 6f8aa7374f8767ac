/*
 * Edits one definition file (.fdf) or fleet list (.fls) of the program directory and, as the user
 * types, shows its problems and what the edit does to rosters, ship files and watched prices. The
 * controls are made lazily by EnsureBuilt, on the first showing or the first public call that
 * needs them. Each text change restarts a single-shot pause; when it fires, StartReading copies
 * everything a reading needs and runs ImpactOfEdit on the thread pool, and OnReadingDone shows the
 * result only if no edit came in meanwhile. A RulesFileDocument keeps the bytes last seen on disk,
 * so Save, Revert and the disk watcher can tell when another program changed, added or removed the
 * file.
 */
#include "ui/RulesPage.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPromise>
#include <QPushButton>
#include <QSplitter>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/RulesTemplates.h"
#include "fleet/ShipPrices.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "ship/ShipFile.h"
#include "ui/DialogControls.h"
#include "ui/DialogRunner.h"
#include "ui/FileChooser.h"
#include "ui/FilePath.h"
#include "ui/MenuTexts.h"
#include "ui/MessageService.h"
#include "ui/NewNameDialog.h"
#include "ui/PageActivatedEvent.h"
#include "ui/PageMenuBar.h"
#include "ui/RecordText.h"
#include "ui/RulesEditor.h"
#include "ui/RulesWatcher.h"

namespace {

// Long enough that a reading does not start between two keystrokes.
constexpr int kPauseMs = 350;

// The impact tree's columns.
enum Column { WhatColumn, BeforeColumn, AfterColumn, ChangeColumn, WhyColumn, ColumnCount };
// Rows that are ship files keep their file name here, for the terms that moved.
constexpr int kShipFileRole = Qt::UserRole + 1;

// A missing figure shows as '-'.
QString Figure(const std::optional<std::int64_t>& points) {
    return points ? QString::number(*points) : QStringLiteral("-");
}

// With both figures present this is the signed difference, e.g. 120 to 135 gives "+15", 135 to 120
// gives "-15", and equal figures give "0". With a figure missing, two missing give "0" and one
// missing gives "-".
QString Change(const std::optional<std::int64_t>& before,
               const std::optional<std::int64_t>& after) {
    if (!before || !after) {
        return before == after ? QStringLiteral("0") : QStringLiteral("-");
    }
    const long long change = *after - *before;
    return (change > 0 ? QStringLiteral("+") : QString()) + QString::number(change);
}

// Tells a definition file from a fleet list by its extension alone, ignoring case.
bool IsDefinitionFile(const QString& name) {
    return name.endsWith(QStringLiteral(".fdf"), Qt::CaseInsensitive);
}

// Adds a row under `parent`, which owns it, with right-aligned figures and the name and note
// repeated as tooltips.
QTreeWidgetItem* Row(QTreeWidgetItem* parent, const QString& what,
                     const std::optional<std::int64_t>& before,
                     const std::optional<std::int64_t>& after, const QString& why) {
    auto* item = new QTreeWidgetItem(parent);
    item->setText(WhatColumn, what);
    item->setToolTip(WhatColumn, what);
    item->setText(BeforeColumn, Figure(before));
    item->setText(AfterColumn, Figure(after));
    item->setText(ChangeColumn, Change(before, after));
    item->setText(WhyColumn, why);
    // A note is often wider than its column.
    item->setToolTip(WhyColumn, why);
    for (const int column : {BeforeColumn, AfterColumn, ChangeColumn}) {
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    return item;
}

// Widens ship points to the 64-bit optional that Row and Change take, keeping an absent value
// absent.
std::optional<std::int64_t> Wide(const std::optional<std::int32_t>& points) {
    return points ? std::optional<std::int64_t>(*points) : std::nullopt;
}

}  // namespace

RulesPage::RulesPage(AppState& appState, WindowCommands& windowCommands, QWidget* parent)
    : QWidget(parent), app(appState), commands(windowCommands) {
    // Nothing else here: the controls are made when the page is first shown.
    setObjectName(QStringLiteral("rulesPage"));
}

RulesPage::~RulesPage() {
    // A reading still running finishes on its own: it holds what it reads.
    if (reading != nullptr) {
        // Cuts the watcher's signals to this page, so no finished signal reaches OnReadingDone
        // while the page is being destroyed.
        reading->disconnect(this);
    }
}

// Public entry points such as OpenRulesFile, RulesMenu, SetPause and showEvent call this first, so
// any of them may come first.
void RulesPage::EnsureBuilt() {
    if (built) {
        return;
    }
    // Set before building, so the nested EnsureBuilt call made through OpenRulesFile returns at
    // once instead of building again.
    built = true;
    // One price book is shared with each reading on the thread pool through the shared_ptr that
    // StartReading copies into its task.
    folderShips = std::make_shared<ShipPriceBook>(app.programDirectory);
    CreateControls();
    LayOutControls();
    menu = BuildRulesPageMenu(this, &commands);
    pause = new QTimer(this);
    pause->setSingleShot(true);
    pause->setInterval(kPauseMs);
    connect(pause, &QTimer::timeout, this, [this] { StartReading(); });
    // Watches one future at a time; each setFuture in StartReading replaces the one before.
    reading = new QFutureWatcher<RulesEditImpact>(this);
    connect(reading, &QFutureWatcherBase::finished, this, [this] { OnReadingDone(); });
    watcher = new RulesWatcher(Folder(), this);
    connect(watcher, &RulesWatcher::RulesChanged, this, [this] { OnRulesChangedOnDisk(); });

    FillFileCombo();
    // The active system's file first, else the first rules file.
    QString first;
    // Parses each .fdf file to compare its Name with the active system's; the first match wins.
    for (const std::string& name : ListFilesWithExtension(app.programDirectory, ".fdf")) {
        PointsSystem system;
        ParseDefinitionFile(system, app.programDirectory, name);
        if (app.activeSystem != nullptr && system.name.view() == app.activeSystem->name.view()) {
            first = PathText(name);
            break;
        }
    }
    // With no match or no active system, the combo's first entry is opened, which may be a fleet
    // list, since both kinds are listed.
    if (first.isEmpty() && fileCombo->count() > 0) {
        first = fileCombo->itemText(0);
    }
    // With no file at all, ShowState disables the editor and shows the hint to make one.
    if (!first.isEmpty()) {
        OpenRulesFile(first);
    } else {
        ShowState();
    }
    // Made while the page is being shown: its children missed the showing.
    if (isVisible()) {
        // Direct children hidden on purpose, such as diskNoticeBar, carry the explicit show/hide
        // attribute and stay hidden.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                child->show();
            }
        }
    }
}

QString RulesPage::Folder() const {
    return PathText(app.programDirectory);
}

QString RulesPage::PathOf(const QString& name) const {
    return QDir(Folder()).filePath(name);
}

// Makes the controls and wires their signals; LayOutControls places them afterwards, so it must
// run second.
void RulesPage::CreateControls() {
    fileCombo = new QComboBox(this);
    fileCombo->setObjectName(QStringLiteral("fileCombo"));
    fileCombo->setToolTip(
        QStringLiteral("The definition files (.fdf) and fleet lists (.fls) of the program "
                       "directory"));
    formatLabel = new QLabel(this);
    formatLabel->setObjectName(QStringLiteral("formatLabel"));

    editor = new RulesEditor(this);

    findBar = new QWidget(this);
    findBar->setObjectName(QStringLiteral("findBar"));
    findEdit = new QLineEdit(findBar);
    findEdit->setObjectName(QStringLiteral("findEdit"));
    replaceEdit = new QLineEdit(findBar);
    replaceEdit->setObjectName(QStringLiteral("replaceEdit"));
    lineEdit = new QLineEdit(findBar);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setMaximumWidth(80);
    findNextButton = MakeButton(QStringLiteral("Find &Next"), "findNextButton", findBar);
    replaceButton = MakeButton(QStringLiteral("&Replace"), "replaceButton", findBar);
    replaceAllButton = MakeButton(QStringLiteral("Replace &All"), "replaceAllButton", findBar);
    closeFindButton = MakeButton(QStringLiteral("Close"), "closeFindButton", findBar);
    // The filter lets Enter and Escape in these boxes act on the find bar; see eventFilter.
    for (QLineEdit* field : {findEdit, replaceEdit, lineEdit}) {
        field->installEventFilter(this);
    }
    connect(findNextButton, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(replaceButton, &QPushButton::clicked, this, [this] { ReplaceOne(); });
    connect(replaceAllButton, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    connect(closeFindButton, &QPushButton::clicked, this, [this] {
        findBar->hide();
        editor->setFocus();
    });

    diskNoticeBar = new QFrame(this);
    diskNoticeBar->setObjectName(QStringLiteral("diskNoticeBar"));
    diskNoticeBar->setFrameShape(QFrame::StyledPanel);
    // A pale yellow, as a notice that waits for an answer but blocks nothing.
    diskNoticeBar->setAutoFillBackground(true);
    QPalette noticeColours = diskNoticeBar->palette();
    noticeColours.setColor(QPalette::Window, QColor(0xff, 0xf3, 0xc4));
    noticeColours.setColor(QPalette::WindowText, QColor(0x3d, 0x2e, 0x00));
    diskNoticeBar->setPalette(noticeColours);
    diskNoticeLabel = new QLabel(diskNoticeBar);
    diskNoticeLabel->setObjectName(QStringLiteral("diskNoticeLabel"));
    diskNoticeLabel->setWordWrap(true);
    diskNoticeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reloadFromDiskButton =
        MakeButton(QStringLiteral("&Reload from Disk"), "reloadFromDiskButton", diskNoticeBar);
    reloadFromDiskButton->setToolTip(
        QStringLiteral("Load the file as the other program left it; your edits here are lost"));
    keepTextButton = MakeButton(QStringLiteral("&Keep My Text"), "keepTextButton", diskNoticeBar);
    keepTextButton->setToolTip(
        QStringLiteral("Go on with the text here; Save asks before writing over the other "
                       "version"));
    connect(reloadFromDiskButton, &QPushButton::clicked, this, [this] { ReloadFromDisk(); });
    connect(keepTextButton, &QPushButton::clicked, this, [this] { KeepText(); });

    problemsLabel = new QLabel(this);
    problemsLabel->setObjectName(QStringLiteral("problemsLabel"));
    problemsList = new QListWidget(this);
    problemsList->setObjectName(QStringLiteral("problemsList"));
    problemsList->setAccessibleName(QStringLiteral("Problems"));
    problemsList->setToolTip(QStringLiteral("Enter goes to the line; F8: next problem"));
    // The list is narrow: a long problem wraps onto more lines rather than being cut.
    problemsList->setWordWrap(true);
    problemsList->setResizeMode(QListView::Adjust);
    problemsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each item keeps its line in Qt::UserRole, and a ship's problem keeps -1.
    connect(problemsList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // A ship's problem has no line of the file.
        if (item->data(Qt::UserRole).toInt() < 0) {
            return;
        }
        editor->GoToLine(item->data(Qt::UserRole).toInt());
        editor->setFocus();
    });

    impactSummaryLabel = new QLabel(this);
    impactSummaryLabel->setObjectName(QStringLiteral("impactSummaryLabel"));
    impactSummaryLabel->setWordWrap(true);
    impactSummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    impactTree = new QTreeWidget(this);
    impactTree->setObjectName(QStringLiteral("impactTree"));
    impactTree->setAccessibleName(QStringLiteral("What the edit does"));
    impactTree->setColumnCount(ColumnCount);
    impactTree->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Before"),
                                 QStringLiteral("After"), QStringLiteral("Change"),
                                 QStringLiteral("Note")});
    impactTree->setRootIsDecorated(true);
    impactTree->setUniformRowHeights(true);
    // The figures always in view; the file names take the room left, the notes
    // a share of it, and what is cut there shows whole in its tooltip.
    impactTree->header()->setStretchLastSection(false);
    impactTree->header()->setSectionResizeMode(WhatColumn, QHeaderView::Stretch);
    for (const int column : {BeforeColumn, AfterColumn, ChangeColumn}) {
        impactTree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    impactTree->header()->setSectionResizeMode(WhyColumn, QHeaderView::Interactive);
    // The note column starts about twelve average characters wide and can be dragged wider.
    impactTree->header()->resizeSection(WhyColumn, 12 * fontMetrics().averageCharWidth());
    // Choosing a ship file row shows the terms that moved for it, below the tree.
    connect(impactTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ShowTermsOf(item); });
    termsLabel = new QLabel(this);
    termsLabel->setObjectName(QStringLiteral("termsLabel"));
    termsLabel->setWordWrap(true);
    termsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    termsLabel->hide();

    saveButton = MakeButton(QStringLiteral("&Save"), "saveButton", this);
    revertButton = MakeButton(QStringLiteral("Re&vert"), "revertButton", this);
    connect(saveButton, &QPushButton::clicked, this, [this] { Save(); });
    connect(revertButton, &QPushButton::clicked, this, [this] { Revert(); });

    // activated fires only on a user's choice, so the setCurrentIndex calls elsewhere don't reopen
    // a file.
    connect(fileCombo, &QComboBox::activated, this, [this](int index) { OnFileChosen(index); });
    // Every text change, the setPlainText of loading included, restarts the pause; LoadText then
    // stops it again through StartReading.
    connect(editor, &QPlainTextEdit::textChanged, this, [this] { ScheduleReading(); });
    // Save and Revert enablement and the window title follow the document's modified flag.
    connect(editor->document(), &QTextDocument::modificationChanged, this, [this] { ShowState(); });
}

void RulesPage::LayOutControls() {
    auto* top = new QHBoxLayout;
    top->addWidget(BuddyLabel(QStringLiteral("Fil&e"), fileCombo, this));
    top->addWidget(fileCombo, 1);
    top->addWidget(formatLabel);
    top->addWidget(saveButton);
    top->addWidget(revertButton);

    // Two rows, so the boxes keep room to type in beside a narrow editor.
    auto* bar = new QGridLayout(findBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(BuddyLabel(QStringLiteral("Fin&d"), findEdit, findBar), 0, 0);
    bar->addWidget(findEdit, 0, 1);
    bar->addWidget(findNextButton, 0, 2);
    bar->addWidget(BuddyLabel(QStringLiteral("Go to &line"), lineEdit, findBar), 0, 3);
    bar->addWidget(lineEdit, 0, 4);
    bar->addWidget(closeFindButton, 0, 5);
    bar->addWidget(BuddyLabel(QStringLiteral("Replace &with"), replaceEdit, findBar), 1, 0);
    bar->addWidget(replaceEdit, 1, 1);
    auto* replaceButtons = new QHBoxLayout;
    replaceButtons->addWidget(replaceButton);
    replaceButtons->addWidget(replaceAllButton);
    replaceButtons->addStretch(1);
    bar->addLayout(replaceButtons, 1, 2, 1, 4);
    // The column of the two text boxes takes the spare width.
    bar->setColumnStretch(1, 1);
    for (QLineEdit* box : {findEdit, replaceEdit}) {
        // At least about eighteen characters, so the boxes stay usable when the splitter is
        // narrow.
        box->setMinimumWidth(18 * box->fontMetrics().averageCharWidth());
    }
    findBar->hide();

    auto* notice = new QHBoxLayout(diskNoticeBar);
    notice->addWidget(diskNoticeLabel, 1);
    notice->addWidget(reloadFromDiskButton);
    notice->addWidget(keepTextButton);
    diskNoticeBar->hide();

    auto* left = new QWidget(this);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(editor, 1);
    leftColumn->addWidget(findBar);

    // Beside the editor, read after it: its problems, then what the edit does.
    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(problemsLabel);
    rightColumn->addWidget(problemsList, 1);
    rightColumn->addWidget(impactSummaryLabel);
    rightColumn->addWidget(impactTree, 3);
    rightColumn->addWidget(termsLabel);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("rulesSplitter"));
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(diskNoticeBar);
    layout->addWidget(split, 1);

    // Reading order: the file and its commands, the text, then what it does.
    const QList<QWidget*> order = {
        fileCombo,        saveButton, revertButton,    reloadFromDiskButton, keepTextButton,
        editor,           findEdit,   replaceEdit,     findNextButton,       replaceButton,
        replaceAllButton, lineEdit,   closeFindButton, problemsList,         impactTree};
    // Chains each widget to the next in the list's order.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

QMenuBar* RulesPage::RulesMenu() {
    // Builds the page if needed, so the menu exists before the page is first shown.
    EnsureBuilt();
    return menu.bar;
}

void RulesPage::showEvent(QShowEvent* event) {
    // Taken before EnsureBuilt: a first build already starts a reading through OpenRulesFile, so
    // only a later showing needs one here.
    const bool wasBuilt = built;
    EnsureBuilt();
    QWidget::showEvent(event);
    // Ship files and rosters may have changed on the other pages meanwhile.
    if (wasBuilt && !IsReading()) {
        StartReading();
    }
    // Tells the main window that this page is now active; skipped when the page is its own window.
    if (QWidget* mainWindow = window(); mainWindow != this) {
        QCoreApplication::postEvent(mainWindow, new PageActivatedEvent(this));
    }
}

// The callback is called on the GUI thread in StartReading, and its result is stored in the edit
// handed to the thread.
void RulesPage::SetWatchedPrices(std::function<std::vector<WatchedPrice>()> watched) {
    watchedPrices = std::move(watched);
}

void RulesPage::SetPause(int milliseconds) {
    EnsureBuilt();
    // The timer exists only after EnsureBuilt, which is why the build comes first.
    pause->setInterval(milliseconds);
}

void RulesPage::FillFileCombo() {
    // Lists the .fdf files, then the .fls files; a new, unsaved file is added by name so the combo
    // can show it as current.
    QStringList names;
    for (const char* extension : {".fdf", ".fls"}) {
        for (const std::string& name : ListFilesWithExtension(app.programDirectory, extension)) {
            names << PathText(name);
        }
    }
    if (document.IsNew() && !fileName.isEmpty()) {
        names << fileName;
    }
    fileCombo->clear();
    fileCombo->addItems(names);
    // findText gives -1 for an absent name, which leaves no entry chosen.
    fileCombo->setCurrentIndex(fileCombo->findText(fileName));
}

bool RulesPage::IsModified() const {
    // A new file counts as modified even with untouched text, since none of it is on disk yet;
    // before the page is built this gives false.
    return editor != nullptr && (document.IsNew() || editor->document()->isModified());
}

bool RulesPage::MayLeaveFile() {
    // True when the file may be left because there is nothing to save, it was saved, or the
    // changes were discarded; Cancel or a failed save gives false.
    if (!IsModified()) {
        return true;
    }
    const QMessageBox::StandardButton answer = AskQuestion(
        this, QStringLiteral("Save your changes to %1?").arg(fileName),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save) {
        return Save();
    }
    return answer == QMessageBox::Discard;
}

bool RulesPage::OpenRulesFile(const QString& name, int line) {
    EnsureBuilt();
    // Asking for the file already shown only moves to the line, but a file still new is left
    // through MayLeaveFile and opened from disk under its name.
    if (name != fileName || document.IsNew()) {
        if (!MayLeaveFile()) {
            // Puts the combo back on the file still shown, since the user's choice already moved
            // it.
            fileCombo->setCurrentIndex(fileCombo->findText(fileName));
            return false;
        }
        std::string why;
        if (!document.Open(PathBytes(PathOf(name)), &why)) {
            ShowMessage(this,
                        QStringLiteral("%1 cannot be read: %2").arg(name, FromRecordText(why)));
            fileCombo->setCurrentIndex(fileCombo->findText(fileName));
            return false;
        }
        // The editor gets the very bytes the document read, so its later comparisons with disk
        // start from the same bytes.
        LoadText(name, QByteArray::fromStdString(document.SeenBytes()), false);
    }
    // A line of 0 or below leaves the cursor where setPlainText put it, at the start.
    if (line > 0) {
        editor->GoToLine(line);
    }
    editor->setFocus();
    return true;
}

// Opening, new files, Revert and Reload all go through here: it sets fileName, decodes the bytes
// through `format` (the same member that Bytes and Save encode with), clears the modified flag and
// reads at once rather than after the pause. `fresh` starts a document with no file on disk. It
// always returns true.
bool RulesPage::LoadText(const QString& name, const QByteArray& bytes, bool fresh) {
    fileName = name;
    if (fresh) {
        document.OpenNew(PathBytes(PathOf(name)));
    }
    HideDiskNotice();
    const QString text = DecodeRulesText(bytes, format);
    // The text a file opens with is no edit: it cannot be undone.
    editor->setPlainText(text);
    // Cleared after setPlainText, so the loaded text is not an edit, and modificationChanged then
    // refreshes the state.
    editor->document()->setModified(false);
    FillFileCombo();
    ShowState();
    // The pause that setPlainText's textChanged started is stopped inside StartReading.
    StartReading();
    return true;
}

bool RulesPage::NewFromTemplate(const QString& stem, const QString& extension,
                                const std::string& text) {
    EnsureBuilt();
    if (!MayLeaveFile()) {
        return false;
    }
    // A name no file of the folder has, so the impact reads it beside them.
    QString name = stem + extension;
    // Tries "stem.ext", then "stem 2.ext", "stem 3.ext" and so on, until no file of that path
    // exists.
    for (int n = 2; QFileInfo::exists(PathOf(name)); ++n) {
        name = stem + QStringLiteral(" %1").arg(n) + extension;
    }
    // With `fresh`, the document has no disk version, so the file stays new, and counts as
    // modified, until it is saved under a name.
    LoadText(name, QByteArray::fromStdString(text), true);
    editor->setFocus();
    return true;
}

bool RulesPage::NewDefinitionFile() {
    return NewFromTemplate(QStringLiteral("New Points System"), QStringLiteral(".fdf"),
                           DefinitionFileTemplate());
}

bool RulesPage::NewFleetList() {
    return NewFromTemplate(QStringLiteral("New Fleet List"), QStringLiteral(".fls"),
                           FleetListTemplate());
}

QByteArray RulesPage::Bytes() const {
    // Encodes the editor text in the file's format without the lossless check, which only Save
    // makes.
    return EncodeRulesText(editor->toPlainText(), format);
}

void RulesPage::OnFileChosen(int index) {
    const QString name = fileCombo->itemText(index);
    // Choosing the file already open does nothing; any other choice goes through OpenRulesFile and
    // its question.
    if (!name.isEmpty() && name != fileName) {
        OpenRulesFile(name);
    }
}

void RulesPage::ShowState() {
    const bool open = !fileName.isEmpty();
    const bool modified = IsModified();
    formatLabel->setText(open ? FormatText(format) : QString());
    formatLabel->setAccessibleName(formatLabel->text());
    editor->setEnabled(open);
    saveButton->setEnabled(modified);
    // Revert needs a disk version, so a new file never enables it.
    revertButton->setEnabled(modified && !document.IsNew());
    if (menu.save != nullptr) {
        menu.save->setEnabled(modified);
        menu.revert->setEnabled(modified && !document.IsNew());
    }
    if (!open) {
        impactSummaryLabel->setText(
            QStringLiteral("No definition file or fleet list in the program directory: New "
                           "makes one."));
        impactSummaryLabel->setAccessibleName(impactSummaryLabel->text());
    }
    // Lets the window refresh its title and commands from WindowTitle and IsModified.
    emit StateChanged();
}

QString RulesPage::WindowTitle() const {
    if (fileName.isEmpty()) {
        return QStringLiteral("Orvalis");
    }
    return fileName + (IsModified() ? QStringLiteral("*") : QString()) +
           QStringLiteral(" - Orvalis");
}

// ---- reading as you type ----

void RulesPage::ScheduleReading() {
    // Counts the edits, so a finished reading can tell whether it saw the latest text.
    ++edits;
    // Each keystroke pushes the reading back: it runs once typing pauses.
    pause->start();
}

bool RulesPage::IsReading() const {
    // False before the page is built; otherwise true while the pause counts down, while a reading
    // runs, or while another reading is owed.
    return pause != nullptr && (pause->isActive() || running || readAgain);
}

void RulesPage::StartReading() {
    pause->stop();
    if (fileName.isEmpty()) {
        return;
    }
    if (running) {
        // The running reading's result will be dropped; this edit goes next.
        readAgain = true;
        return;
    }
    // Everything the thread needs is copied into `edit`: the directory, the file name, the text,
    // the active system's name and the watched prices.
    RulesEdit edit;
    edit.directory = app.programDirectory;
    edit.fileName = PathBytes(fileName);
    // Unchanged, the page reads the file's own bytes, as `check` does.
    edit.text = IsModified() ? Bytes().toStdString() : document.SeenBytes();
    edit.activeName = app.activeSystem != nullptr ? app.activeSystem->name.str() : std::string();
    if (watchedPrices) {
        edit.watched = watchedPrices();
    }
    // Keeps the text being read, so that ShowTermsOf parses the same edited version the impact
    // comes from.
    readText = edit.text;
    // The edit count this reading saw, which OnReadingDone compares with `edits`.
    readingOf = edits;
    running = true;
    // The watcher's future and the task share the promise; the task's copy keeps it alive until
    // the task finishes.
    auto promise = std::make_shared<QPromise<RulesEditImpact>>();
    reading->setFuture(promise->future());
    promise->start();
    // The reading holds everything it reads: the page may change or go meanwhile.
    QThreadPool::globalInstance()->start(
        [promise, edit = std::move(edit), ships = folderShips]() mutable {
            promise->addResult(ImpactOfEdit(edit, *ships));
            promise->finish();
        });
}

void RulesPage::OnReadingDone() {
    // A result is shown only when no edit came in since its reading started and no reading was
    // asked for while it ran. Otherwise another reading starts at once, unless the pause is still
    // counting down, in which case its timeout starts it. E.g. if edits was 5 at the start and is
    // 7 at the finish, the result is dropped and edit 7 is read next.
    running = false;
    const bool current = readingOf == edits && !readAgain;
    // resultCount guards against a finished future that holds no result.
    if (current && reading->future().resultCount() > 0) {
        ShowImpact(reading->result());
    }
    if (readAgain || readingOf != edits) {
        readAgain = false;
        if (!pause->isActive()) {
            StartReading();
        }
    }
}

void RulesPage::ShowImpact(const RulesEditImpact& impact) {
    // Keeps the whole impact last displayed.
    shown = impact;
    // Problems: margin marks and the list, in line order.
    QSet<int> lines;
    problemsList->clear();
    for (const ReadIssue& issue : impact.problems) {
        lines.insert(issue.line);
        // The message is prefixed with its line only when that line is above 0.
        const QString text =
            issue.line > 0
                ? QStringLiteral("Line %1: %2").arg(issue.line).arg(FromRecordText(issue.message))
                : FromRecordText(issue.message);
        auto* item = new QListWidgetItem(text, problemsList);
        item->setData(Qt::UserRole, issue.line);
        item->setToolTip(text);
    }
    editor->SetProblemLines(lines);
    // Ships the edited rules price on what they lack: no line of the file to go to.
    const std::vector<std::string> standIns = StandInProblems(impact.impact.ships);
    for (const std::string& problem : standIns) {
        auto* item = new QListWidgetItem(FromRecordText(problem), problemsList);
        item->setToolTip(item->text());
        item->setData(Qt::UserRole, -1);
    }
    // Counts the file's problems and the ships' problems together.
    const int count = static_cast<int>(impact.problems.size() + standIns.size());
    problemsLabel->setText(count == 0   ? QStringLiteral("No problems")
                           : count == 1 ? QStringLiteral("1 problem")
                                        : QStringLiteral("%1 problems").arg(count));
    problemsLabel->setAccessibleName(problemsLabel->text());

    const QString summary = FromRecordText(ImpactSummary(impact.impact));
    impactSummaryLabel->setText(summary);
    impactSummaryLabel->setAccessibleName(summary);

    // The current row is remembered by its first-column text and chosen again after the rebuild;
    // when names repeat, the first match in tree order wins.
    const QString current =
        impactTree->currentItem() != nullptr ? impactTree->currentItem()->text(WhatColumn) : "";
    impactTree->clear();
    // The "Open now" group appears only when there are watched prices; the Rosters and Ship files
    // groups always appear, even when empty.
    if (!impact.impact.watched.empty()) {
        auto* open = new QTreeWidgetItem(impactTree, {QStringLiteral("Open now")});
        for (const PriceMove& move : impact.impact.watched) {
            Row(open, FromRecordText(move.label), move.before, move.after, {});
        }
    }
    auto* rosters = new QTreeWidgetItem(impactTree, {QStringLiteral("Rosters")});
    for (const RosterImpact& roster : impact.impact.rosters) {
        QString why = FromRecordText(roster.why);
        // A roster over its limit shows that instead of its own note.
        if (roster.overLimit()) {
            why = QStringLiteral("over its limit of %1").arg(roster.limit);
        }
        QTreeWidgetItem* item =
            Row(rosters, FromRecordText(roster.name), roster.before, roster.after, why);
        for (const std::string& problem : roster.newProblems) {
            auto* row = new QTreeWidgetItem(
                item, {QStringLiteral("New problem"), {}, {}, {}, FromRecordText(problem)});
            row->setToolTip(WhyColumn, row->text(WhyColumn));
        }
        for (const std::string& problem : roster.goneProblems) {
            auto* row = new QTreeWidgetItem(
                item, {QStringLiteral("Problem gone"), {}, {}, {}, FromRecordText(problem)});
            row->setToolTip(WhyColumn, row->text(WhyColumn));
        }
    }
    auto* ships = new QTreeWidgetItem(impactTree, {QStringLiteral("Ship files")});
    for (const ShipImpact& ship : impact.impact.ships) {
        // The shown name adds the ship class in brackets when there is one; the bare file name
        // goes into kShipFileRole for ShowTermsOf.
        const QString why = FromRecordText(ImpactNote(ship));
        const QString what =
            FromRecordText(ship.file) +
            (ship.shipClass.empty() ? QString()
                                    : QStringLiteral(" (%1)").arg(FromRecordText(ship.shipClass)));
        QTreeWidgetItem* item = Row(ships, what, Wide(ship.before), Wide(ship.after), why);
        item->setData(WhatColumn, kShipFileRole, FromRecordText(ship.file));
    }
    impactTree->expandAll();
    if (!current.isEmpty()) {
        const QList<QTreeWidgetItem*> again =
            impactTree->findItems(current, Qt::MatchExactly | Qt::MatchRecursive, WhatColumn);
        if (!again.isEmpty()) {
            impactTree->setCurrentItem(again.front());
        }
    }
    // Called even when no row was chosen again, which clears and hides the terms label.
    ShowTermsOf(impactTree->currentItem());
    emit ImpactShown();
}

void RulesPage::ShowTermsOf(QTreeWidgetItem* item) {
    QString text;
    // Only ship file rows, and only while a definition file is open, show terms. The file as saved
    // (when it has a disk version) and the text last read are parsed, the ship file is read fresh,
    // and the terms that moved between the two versions are shown; a ship file that cannot be read
    // shows nothing.
    const QString file = item != nullptr ? item->data(WhatColumn, kShipFileRole).toString() : "";
    if (!file.isEmpty() && IsDefinitionFile(fileName)) {
        ShipClass fresh{};
        PointsSystem saved;
        PointsSystem edited;
        // A new file has no saved version, so MovedTerms gets null in its place.
        const bool exists = !document.IsNew();
        if (exists) {
            ParseDefinitionFile(saved, app.programDirectory, PathBytes(fileName));
        }
        ParseDefinitionText(edited, readText, PathBytes(fileName));
        if (ReadShipFile(PathBytes(PathOf(file)), fresh)) {
            const std::string moved = MovedTerms(fresh, exists ? &saved : nullptr, &edited);
            text = moved.empty() ? QStringLiteral("%1: no term moved").arg(file)
                                 : QStringLiteral("%1: %2").arg(file, FromRecordText(moved));
        }
    }
    termsLabel->setText(text);
    termsLabel->setAccessibleName(text);
    // Nothing to read out when no ship is selected.
    termsLabel->setVisible(!text.isEmpty());
}

// ---- saving ----

bool RulesPage::AskToSaveUnreadable() {
    // Fleet lists are not checked here.
    if (!IsDefinitionFile(fileName)) {
        return true;
    }
    PointsSystem system;
    ParseDefinitionText(system, Bytes().toStdString(), PathBytes(fileName));
    // Either a Name= or one fleet is enough to pass without asking.
    if (!system.name.empty() || !system.fleets.empty()) {
        return true;
    }
    return AskQuestion(this,
                       QStringLiteral("Saved like this, %1 is no points system: it has neither "
                                      "Name= nor a fleet, so Orvalis will not offer it. Save it "
                                      "all the same?")
                           .arg(fileName),
                       QMessageBox::Save | QMessageBox::Cancel,
                       QMessageBox::Cancel) == QMessageBox::Save;
}

bool RulesPage::AskNameOfNewFile() {
    // Asks for the name on a new file's first save and adds the extension when it is missing, e.g.
    // "Fleet" becomes "Fleet.fls". A name with a '/', one starting with '.', one with an empty
    // stem, or the name of another existing file is refused with a message. On success the
    // document starts anew at that path.
    const QString extension = QFileInfo(fileName).suffix();
    const bool definition = IsDefinitionFile(fileName);
    NewNameDialog dialog({.caption = definition ? QStringLiteral("New Points System")
                                                : QStringLiteral("New Fleet List"),
                          .label = QStringLiteral("&File name:"),
                          .suggested = QFileInfo(fileName).completeBaseName(),
                          .toolTip = QStringLiteral("The file's name in the program directory; "
                                                    ".%1 is added")
                                         .arg(extension),
                          .dialogName = "newRulesFileDialog",
                          .editName = "newRulesFileEdit"},
                         this);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return false;
    }
    QString name = dialog.Name().trimmed();
    if (!name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive)) {
        name += QLatin1Char('.') + extension;
    }
    const QString stem = QFileInfo(name).completeBaseName().trimmed();
    if (stem.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) {
        ShowMessage(this, QStringLiteral("\"%1\" is no file name: give a name without a folder.")
                              .arg(dialog.Name()));
        return false;
    }
    // Keeping the name the file already had is let through even if such a file has appeared
    // meanwhile; WriteFile's DiskChanged question then asks before writing over it.
    if (name != fileName && QFileInfo::exists(PathOf(name))) {
        ShowMessage(this, QStringLiteral("The program directory holds %1 already: give the new "
                                         "file another name.")
                              .arg(name));
        return false;
    }
    fileName = name;
    document.OpenNew(PathBytes(PathOf(name)));
    FillFileCombo();
    return true;
}

bool RulesPage::WriteFile(const QByteArray& bytes) {
    using Outcome = RulesFileDocument::SaveOutcome;
    // A first Save reports DiskChanged when the disk differs from the version seen; only after the
    // user agrees is it tried again with the third argument true.
    RulesFileDocument::SaveResult result = document.Save(bytes.toStdString(), write);
    if (result.outcome == Outcome::DiskChanged) {
        // A gone file gets its own question; otherwise a new document gets the question about a
        // file that appeared, and an opened one the question about a changed file.
        const bool gone = document.CheckDisk() == RulesFileDocument::DiskChange::Gone;
        const QString question =
            gone ? QStringLiteral(
                       "%1 was removed from the program directory since it was "
                       "opened here. Save your text as %1 again?")
            : document.IsNew() ? QStringLiteral(
                                     "A file named %1 was put into the program directory since "
                                     "this one was begun. Save your text over it?")
                               : QStringLiteral(
                                     "%1 was changed on disk by another program since it was "
                                     "opened here. Save your text over that version, losing its "
                                     "changes?");
        if (AskQuestion(this, question.arg(fileName), QMessageBox::Save | QMessageBox::Cancel,
                        QMessageBox::Cancel) != QMessageBox::Save) {
            return false;
        }
        result = document.Save(bytes.toStdString(), write, true);
    }
    if (result.outcome == Outcome::Failed) {
        ShowMessage(
            this,
            QStringLiteral("%1 was not saved: %2").arg(fileName, FromRecordText(result.error)));
        return false;
    }
    // An outcome other than Saved or Failed gives false without a message.
    return result.outcome == Outcome::Saved;
}

bool RulesPage::Save() {
    if (fileName.isEmpty()) {
        return false;
    }
    // A Latin-1 file that cannot hold the text is switched to UTF-8 only with the user's consent;
    // format.utf8 then stays set for later saves and readings.
    bool lossless = true;
    QByteArray bytes = EncodeRulesText(editor->toPlainText(), format, &lossless);
    if (!lossless) {
        if (AskQuestion(this,
                        QStringLiteral("%1 is a Latin-1 file and the text holds characters "
                                       "Latin-1 cannot. Save it as UTF-8?")
                            .arg(fileName),
                        QMessageBox::Save | QMessageBox::Cancel,
                        QMessageBox::Save) != QMessageBox::Save) {
            return false;
        }
        format.utf8 = true;
        bytes = EncodeRulesText(editor->toPlainText(), format);
    }
    // Encoding, then content, then the name: any refusal stops before anything is written.
    if (!AskToSaveUnreadable()) {
        return false;
    }
    if (document.IsNew() && !AskNameOfNewFile()) {
        return false;
    }
    if (!WriteFile(bytes)) {
        return false;
    }
    HideDiskNotice();
    // Clearing the flag fires modificationChanged, which refreshes the buttons and the title.
    editor->document()->setModified(false);
    FillFileCombo();
    ShowState();
    emit Saved(fileName);
    watcher->TakeIn();
    // Before and after are the same now.
    StartReading();
    return true;
}

bool RulesPage::Revert() {
    // Revert needs both edits and a disk version.
    if (!IsModified() || document.IsNew()) {
        return false;
    }
    if (AskQuestion(this, QStringLiteral("Discard your changes to %1?").arg(fileName),
                    QMessageBox::Discard | QMessageBox::Cancel,
                    QMessageBox::Cancel) != QMessageBox::Discard) {
        return false;
    }
    // The file as it is now; the version last seen when it is gone.
    std::string bytes;
    if (!document.Reload(bytes)) {
        bytes = document.SeenBytes();
    }
    return LoadText(fileName, QByteArray::fromStdString(bytes), false);
}

// ---- changes made on disk by other programs ----

void RulesPage::OnRulesChangedOnDisk() {
    // Refreshes the combo for files added or removed. Ship files or rosters may have changed too,
    // so a reading starts, unless FollowDisk reloaded the text, whose LoadText already started
    // one.
    watcher->TakeIn();
    FillFileCombo();
    // A text that followed its file is being read already.
    if (!FollowDisk()) {
        StartReading();
    }
}

bool RulesPage::FollowDisk() {
    using Change = RulesFileDocument::DiskChange;
    if (fileName.isEmpty()) {
        return false;
    }
    const Change change = document.CheckDisk();
    if (change == Change::None) {
        // Back to the version the page has: nothing to tell any more.
        HideDiskNotice();
        return false;
    }
    // An unchanged text follows its file.
    if (change == Change::Changed && !IsModified()) {
        std::string bytes;
        if (document.Reload(bytes)) {
            // The cursor's line is kept across the reload, and GoToLine clamps it if the file got
            // shorter.
            const int line = editor->CurrentLine();
            LoadText(fileName, QByteArray::fromStdString(bytes), false);
            editor->GoToLine(line);
            return true;
        }
        // A failed reload leaves the text as it is and shows no notice.
        return false;
    }
    // Each version from outside is told once; Keep leaves it unseen, so Save asks.
    if (document.TakeNotice()) {
        ShowDiskNotice(change);
    }
    return false;
}

void RulesPage::ShowDiskNotice(RulesFileDocument::DiskChange change) {
    const bool gone = change == RulesFileDocument::DiskChange::Gone;
    const QString text = gone ? QStringLiteral(
                                    "%1 was removed from the program directory. Your text stays "
                                    "here; Save writes it again.")
                         : document.IsNew()
                             ? QStringLiteral(
                                   "Another program put a file named %1 into the program "
                                   "directory. Save asks before writing over it.")
                             : QStringLiteral(
                                   "%1 was changed on disk by another program, and this page holds "
                                   "unsaved edits of it. Reload the file (your edits are lost) or "
                                   "keep your text (Save asks before writing over the other "
                                   "version).");
    diskNoticeLabel->setText(text.arg(fileName));
    diskNoticeLabel->setAccessibleName(diskNoticeLabel->text());
    // Reload needs an opened file that is still on disk, so a gone file or a new one offers only
    // Keep.
    reloadFromDiskButton->setEnabled(!gone && !document.IsNew());
    diskNoticeBar->show();
}

void RulesPage::HideDiskNotice() {
    if (diskNoticeBar != nullptr) {
        diskNoticeBar->hide();
    }
}

bool RulesPage::IsDiskNoticeShown() const {
    return diskNoticeBar != nullptr && !diskNoticeBar->isHidden();
}

bool RulesPage::ReloadFromDisk() {
    // Without edits, the reload happens without asking.
    if (IsModified() &&
        AskQuestion(this,
                    QStringLiteral("Discard your changes to %1 and load it as it is on disk now?")
                        .arg(fileName),
                    QMessageBox::Discard | QMessageBox::Cancel,
                    QMessageBox::Cancel) != QMessageBox::Discard) {
        return false;
    }
    std::string bytes;
    std::string why;
    if (!document.Reload(bytes, &why)) {
        ShowMessage(this,
                    QStringLiteral("%1 cannot be read: %2").arg(fileName, FromRecordText(why)));
        return false;
    }
    const int line = editor->CurrentLine();
    LoadText(fileName, QByteArray::fromStdString(bytes), false);
    editor->GoToLine(line);
    return true;
}

void RulesPage::KeepText() {
    // Only hides the bar and tells the document nothing.
    HideDiskNotice();
    editor->setFocus();
}

// ---- find, replace, go to line, problems ----

void RulesPage::ShowFind() {
    findBar->show();
    // A selection becomes the text to find.
    if (editor->textCursor().hasSelection()) {
        findEdit->setText(editor->textCursor().selectedText());
    }
    findEdit->setFocus();
    findEdit->selectAll();
}

void RulesPage::ShowReplace() {
    ShowFind();
    // Nothing to find yet: what to find comes first.
    if (!findEdit->text().isEmpty()) {
        replaceEdit->setFocus();
        replaceEdit->selectAll();
    }
}

void RulesPage::ShowGoToLine() {
    findBar->show();
    lineEdit->setText(QString::number(editor->CurrentLine()));
    lineEdit->setFocus();
    lineEdit->selectAll();
}

bool RulesPage::FindNext(bool backwards) {
    const QString wanted = findEdit->text();
    // An empty search opens the bar instead of searching.
    if (wanted.isEmpty()) {
        ShowFind();
        return false;
    }
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (editor->find(wanted, flags)) {
        return true;
    }
    // Round to the other end once.
    const QTextCursor kept = editor->textCursor();
    QTextCursor start(editor->document());
    start.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    editor->setTextCursor(start);
    if (editor->find(wanted, flags)) {
        return true;
    }
    editor->setTextCursor(kept);
    return false;
}

void RulesPage::ReplaceOne() {
    QTextCursor cursor = editor->textCursor();
    // Replaces only when the selection is the text to find, ignoring case, as FindNext leaves it;
    // otherwise it just moves to the next match.
    if (cursor.hasSelection() &&
        cursor.selectedText().compare(findEdit->text(), Qt::CaseInsensitive) == 0) {
        cursor.insertText(replaceEdit->text());
    }
    FindNext();
}

int RulesPage::ReplaceAll() {
    const QString wanted = findEdit->text();
    if (wanted.isEmpty()) {
        return 0;
    }
    int count = 0;
    QTextCursor edit(editor->document());
    // One step to undo.
    edit.beginEditBlock();
    QTextCursor found = editor->document()->find(wanted, 0);
    while (!found.isNull()) {
        found.insertText(replaceEdit->text());
        ++count;
        // Each search goes on from the end of the inserted text, so a replacement that contains
        // the text to find is not matched again.
        found = editor->document()->find(wanted, found.position());
    }
    edit.endEditBlock();
    // Returns how many were replaced; an empty search gives 0.
    return count;
}

void RulesPage::NextProblem(bool backwards) {
    // Takes the marked lines in sorted order and moves to the first one after the cursor's line,
    // or going backwards the last one before it, wrapping to the other end. E.g. with lines {3, 9,
    // 20} and the cursor on 9, forward goes to 20 and backwards to 3; from 20, forward wraps to 3.
    QList<int> lines(editor->ProblemLines().begin(), editor->ProblemLines().end());
    if (lines.isEmpty()) {
        return;
    }
    std::sort(lines.begin(), lines.end());
    const int here = editor->CurrentLine();
    int target = backwards ? lines.back() : lines.front();  // round to the other end
    for (const int line : lines) {
        if (!backwards && line > here) {
            target = line;
            break;
        }
        if (backwards && line < here) {
            target = line;
        }
    }
    editor->GoToLine(target);
    // Chooses the first list row of that line.
    for (int row = 0; row < problemsList->count(); ++row) {
        if (problemsList->item(row)->data(Qt::UserRole).toInt() == target) {
            problemsList->setCurrentRow(row);
            break;
        }
    }
}

bool RulesPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == findEdit && enter) {
        // Shift+Enter searches backwards.
        FindNext(key->modifiers() & Qt::ShiftModifier);
        return true;
    }
    if (watched == replaceEdit && enter) {
        ReplaceOne();
        return true;
    }
    if (watched == lineEdit && enter) {
        bool ok = false;
        // Text that is not a number moves nowhere, but the Enter is still taken.
        const int line = lineEdit->text().trimmed().toInt(&ok);
        if (ok) {
            editor->GoToLine(line);
            editor->setFocus();
        }
        return true;
    }
    // Escape closes the bar from any of its boxes and returns focus to the editor.
    if ((watched == findEdit || watched == replaceEdit || watched == lineEdit) &&
        key->key() == Qt::Key_Escape) {
        findBar->hide();
        editor->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
