#include "ui/RulesPage.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include "ui/FileChooser.h"
#include "ui/FilePath.h"
#include "ui/MenuTexts.h"
#include "ui/MessageService.h"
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

QString Figure(const std::optional<std::int64_t>& points) {
    return points ? QString::number(*points) : QStringLiteral("-");
}

QString Change(const std::optional<std::int64_t>& before,
               const std::optional<std::int64_t>& after) {
    if (!before || !after) {
        return before == after ? QStringLiteral("0") : QStringLiteral("-");
    }
    const long long change = *after - *before;
    return (change > 0 ? QStringLiteral("+") : QString()) + QString::number(change);
}

bool IsDefinitionFile(const QString& name) {
    return name.endsWith(QStringLiteral(".fdf"), Qt::CaseInsensitive);
}

QTreeWidgetItem* Row(QTreeWidgetItem* parent, const QString& what,
                     const std::optional<std::int64_t>& before,
                     const std::optional<std::int64_t>& after, const QString& why) {
    auto* item = new QTreeWidgetItem(parent);
    item->setText(WhatColumn, what);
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
        reading->disconnect(this);
    }
}

void RulesPage::EnsureBuilt() {
    if (built) {
        return;
    }
    built = true;
    folderShips = std::make_shared<ShipPriceBook>(app.programDirectory);
    CreateControls();
    LayOutControls();
    menu = BuildRulesPageMenu(this, &commands);
    pause = new QTimer(this);
    pause->setSingleShot(true);
    pause->setInterval(kPauseMs);
    connect(pause, &QTimer::timeout, this, [this] { StartReading(); });
    reading = new QFutureWatcher<RulesEditImpact>(this);
    connect(reading, &QFutureWatcherBase::finished, this, [this] { OnReadingDone(); });
    watcher = new RulesWatcher(Folder(), this);
    connect(watcher, &RulesWatcher::RulesChanged, this, [this] { OnRulesChangedOnDisk(); });

    FillFileCombo();
    // The active system's file first, else the first rules file.
    QString first;
    for (const std::string& name : ListFilesWithExtension(app.programDirectory, ".fdf")) {
        PointsSystem system;
        ParseDefinitionFile(system, app.programDirectory, name);
        if (app.activeSystem != nullptr && system.name.view() == app.activeSystem->name.view()) {
            first = PathText(name);
            break;
        }
    }
    if (first.isEmpty() && fileCombo->count() > 0) {
        first = fileCombo->itemText(0);
    }
    if (!first.isEmpty()) {
        OpenRulesFile(first);
    } else {
        ShowState();
    }
    // Made while the page is being shown: its children missed the showing.
    if (isVisible()) {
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
    replaceButton = MakeButton(QStringLiteral("Re&place"), "replaceButton", findBar);
    replaceAllButton = MakeButton(QStringLiteral("Replace &All"), "replaceAllButton", findBar);
    closeFindButton = MakeButton(QStringLiteral("Close"), "closeFindButton", findBar);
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

    problemsLabel = new QLabel(this);
    problemsLabel->setObjectName(QStringLiteral("problemsLabel"));
    problemsList = new QListWidget(this);
    problemsList->setObjectName(QStringLiteral("problemsList"));
    problemsList->setAccessibleName(QStringLiteral("Problems"));
    problemsList->setToolTip(QStringLiteral("Enter goes to the line; F8: next problem"));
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
    impactTree->header()->setStretchLastSection(true);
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

    connect(fileCombo, &QComboBox::activated, this, [this](int index) { OnFileChosen(index); });
    connect(editor, &QPlainTextEdit::textChanged, this, [this] { ScheduleReading(); });
    connect(editor->document(), &QTextDocument::modificationChanged, this, [this] { ShowState(); });
}

void RulesPage::LayOutControls() {
    auto* top = new QHBoxLayout;
    top->addWidget(BuddyLabel(QStringLiteral("&File"), fileCombo, this));
    top->addWidget(fileCombo, 1);
    top->addWidget(formatLabel);
    top->addWidget(saveButton);
    top->addWidget(revertButton);

    auto* bar = new QHBoxLayout(findBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(BuddyLabel(QStringLiteral("Fin&d"), findEdit, findBar));
    bar->addWidget(findEdit, 1);
    bar->addWidget(BuddyLabel(QStringLiteral("Replace &with"), replaceEdit, findBar));
    bar->addWidget(replaceEdit, 1);
    bar->addWidget(findNextButton);
    bar->addWidget(replaceButton);
    bar->addWidget(replaceAllButton);
    bar->addWidget(BuddyLabel(QStringLiteral("Go to &line"), lineEdit, findBar));
    bar->addWidget(lineEdit);
    bar->addWidget(closeFindButton);
    findBar->hide();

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
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);

    // Reading order: the file and its commands, the text, then what it does.
    const QList<QWidget*> order = {fileCombo,        saveButton,  revertButton,    editor,
                                   findEdit,         replaceEdit, findNextButton,  replaceButton,
                                   replaceAllButton, lineEdit,    closeFindButton, problemsList,
                                   impactTree};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

QMenuBar* RulesPage::RulesMenu() {
    EnsureBuilt();
    return menu.bar;
}

void RulesPage::showEvent(QShowEvent* event) {
    const bool wasBuilt = built;
    EnsureBuilt();
    QWidget::showEvent(event);
    // Ship files and rosters may have changed on the other pages meanwhile.
    if (wasBuilt && !IsReading()) {
        StartReading();
    }
    if (QWidget* mainWindow = window(); mainWindow != this) {
        QCoreApplication::postEvent(mainWindow, new PageActivatedEvent(this));
    }
}

void RulesPage::SetWatchedPrices(std::function<std::vector<WatchedPrice>()> watched) {
    watchedPrices = std::move(watched);
}

void RulesPage::SetPause(int milliseconds) {
    EnsureBuilt();
    pause->setInterval(milliseconds);
}

void RulesPage::FillFileCombo() {
    QStringList names;
    for (const char* extension : {".fdf", ".fls"}) {
        for (const std::string& name : ListFilesWithExtension(app.programDirectory, extension)) {
            names << PathText(name);
        }
    }
    if (isNew && !fileName.isEmpty()) {
        names << fileName;
    }
    fileCombo->clear();
    fileCombo->addItems(names);
    fileCombo->setCurrentIndex(fileCombo->findText(fileName));
}

bool RulesPage::IsModified() const {
    return editor != nullptr && (isNew || editor->document()->isModified());
}

bool RulesPage::MayLeaveFile() {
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
    if (name != fileName || isNew) {
        if (!MayLeaveFile()) {
            fileCombo->setCurrentIndex(fileCombo->findText(fileName));
            return false;
        }
        QFile file(PathOf(name));
        if (!file.open(QIODevice::ReadOnly)) {
            ShowMessage(this,
                        QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString()));
            fileCombo->setCurrentIndex(fileCombo->findText(fileName));
            return false;
        }
        LoadText(name, file.readAll(), false);
    }
    if (line > 0) {
        editor->GoToLine(line);
    }
    editor->setFocus();
    return true;
}

bool RulesPage::LoadText(const QString& name, const QByteArray& bytes, bool fresh) {
    fileName = name;
    isNew = fresh;
    savedBytes = fresh ? QByteArray() : bytes;
    const QString text = DecodeRulesText(bytes, format);
    // The text a file opens with is no edit: it cannot be undone.
    editor->setPlainText(text);
    editor->document()->setModified(false);
    FillFileCombo();
    ShowState();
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
    for (int n = 2; QFileInfo::exists(PathOf(name)); ++n) {
        name = stem + QStringLiteral(" %1").arg(n) + extension;
    }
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
    return EncodeRulesText(editor->toPlainText(), format);
}

void RulesPage::OnFileChosen(int index) {
    const QString name = fileCombo->itemText(index);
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
    revertButton->setEnabled(modified && !isNew);
    if (menu.save != nullptr) {
        menu.save->setEnabled(modified);
        menu.revert->setEnabled(modified && !isNew);
    }
    if (!open) {
        impactSummaryLabel->setText(
            QStringLiteral("No definition file or fleet list in the program directory: New "
                           "makes one."));
        impactSummaryLabel->setAccessibleName(impactSummaryLabel->text());
    }
}

// ---- reading as you type ----

void RulesPage::ScheduleReading() {
    ++edits;
    // Each keystroke pushes the reading back: it runs once typing pauses.
    pause->start();
}

bool RulesPage::IsReading() const {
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
    RulesEdit edit;
    edit.directory = app.programDirectory;
    edit.fileName = PathBytes(fileName);
    edit.text = Bytes().toStdString();
    edit.activeName = app.activeSystem != nullptr ? app.activeSystem->name.str() : std::string();
    if (watchedPrices) {
        edit.watched = watchedPrices();
    }
    readText = edit.text;
    readingOf = edits;
    running = true;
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
    running = false;
    const bool current = readingOf == edits && !readAgain;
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
    shown = impact;
    // Problems: margin marks and the list, in line order.
    QSet<int> lines;
    problemsList->clear();
    for (const ReadIssue& issue : impact.problems) {
        lines.insert(issue.line);
        const QString text =
            issue.line > 0
                ? QStringLiteral("Line %1: %2").arg(issue.line).arg(FromRecordText(issue.message))
                : FromRecordText(issue.message);
        auto* item = new QListWidgetItem(text, problemsList);
        item->setData(Qt::UserRole, issue.line);
    }
    editor->SetProblemLines(lines);
    // Ships the edited rules price on what they lack: no line of the file to go to.
    const std::vector<std::string> standIns = StandInProblems(impact.impact.ships);
    for (const std::string& problem : standIns) {
        auto* item = new QListWidgetItem(FromRecordText(problem), problemsList);
        item->setToolTip(item->text());
        item->setData(Qt::UserRole, -1);
    }
    const int count = static_cast<int>(impact.problems.size() + standIns.size());
    problemsLabel->setText(count == 0   ? QStringLiteral("No problems")
                           : count == 1 ? QStringLiteral("1 problem")
                                        : QStringLiteral("%1 problems").arg(count));
    problemsLabel->setAccessibleName(problemsLabel->text());

    const QString summary = FromRecordText(ImpactSummary(impact.impact));
    impactSummaryLabel->setText(summary);
    impactSummaryLabel->setAccessibleName(summary);

    const QString current =
        impactTree->currentItem() != nullptr ? impactTree->currentItem()->text(WhatColumn) : "";
    impactTree->clear();
    if (!impact.impact.watched.empty()) {
        auto* open = new QTreeWidgetItem(impactTree, {QStringLiteral("Open now")});
        for (const PriceMove& move : impact.impact.watched) {
            Row(open, FromRecordText(move.label), move.before, move.after, {});
        }
    }
    auto* rosters = new QTreeWidgetItem(impactTree, {QStringLiteral("Rosters")});
    for (const RosterImpact& roster : impact.impact.rosters) {
        QString why = FromRecordText(roster.why);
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
        const QString why = FromRecordText(ImpactNote(ship));
        const QString what =
            FromRecordText(ship.file) +
            (ship.shipClass.empty() ? QString()
                                    : QStringLiteral(" (%1)").arg(FromRecordText(ship.shipClass)));
        QTreeWidgetItem* item = Row(ships, what, Wide(ship.before), Wide(ship.after), why);
        item->setData(WhatColumn, kShipFileRole, FromRecordText(ship.file));
    }
    impactTree->expandAll();
    for (int column = 0; column < WhyColumn; ++column) {
        impactTree->resizeColumnToContents(column);
    }
    if (!current.isEmpty()) {
        const QList<QTreeWidgetItem*> again =
            impactTree->findItems(current, Qt::MatchExactly | Qt::MatchRecursive, WhatColumn);
        if (!again.isEmpty()) {
            impactTree->setCurrentItem(again.front());
        }
    }
    ShowTermsOf(impactTree->currentItem());
    emit ImpactShown();
}

void RulesPage::ShowTermsOf(QTreeWidgetItem* item) {
    QString text;
    const QString file = item != nullptr ? item->data(WhatColumn, kShipFileRole).toString() : "";
    if (!file.isEmpty() && IsDefinitionFile(fileName)) {
        ShipClass fresh{};
        PointsSystem saved;
        PointsSystem edited;
        const bool exists = !isNew;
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
    if (!IsDefinitionFile(fileName)) {
        return true;
    }
    PointsSystem system;
    ParseDefinitionText(system, Bytes().toStdString(), PathBytes(fileName));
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

bool RulesPage::Save() {
    if (fileName.isEmpty()) {
        return false;
    }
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
    if (!AskToSaveUnreadable()) {
        return false;
    }
    const WriteResult written = write(PathBytes(PathOf(fileName)), bytes.toStdString());
    if (!written) {
        ShowMessage(
            this,
            QStringLiteral("%1 was not saved: %2").arg(fileName, FromRecordText(written.error)));
        return false;
    }
    savedBytes = bytes;
    isNew = false;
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
    if (!IsModified() || isNew) {
        return false;
    }
    if (AskQuestion(this, QStringLiteral("Discard your changes to %1?").arg(fileName),
                    QMessageBox::Discard | QMessageBox::Cancel,
                    QMessageBox::Cancel) != QMessageBox::Discard) {
        return false;
    }
    QFile file(PathOf(fileName));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : savedBytes;
    return LoadText(fileName, bytes, false);
}

void RulesPage::OnRulesChangedOnDisk() {
    watcher->TakeIn();
    FillFileCombo();
    // An unchanged text follows its file; an edit stays, read against the new rules.
    if (!IsModified() && !fileName.isEmpty()) {
        QFile file(PathOf(fileName));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (bytes != savedBytes) {
                const int line = editor->CurrentLine();
                LoadText(fileName, bytes, false);
                editor->GoToLine(line);
                return;
            }
        }
    }
    StartReading();
}

// ---- find, replace, go to line, problems ----

void RulesPage::ShowFind() {
    findBar->show();
    if (editor->textCursor().hasSelection()) {
        findEdit->setText(editor->textCursor().selectedText());
    }
    findEdit->setFocus();
    findEdit->selectAll();
}

void RulesPage::ShowReplace() {
    ShowFind();
    replaceEdit->setFocus();
    replaceEdit->selectAll();
}

void RulesPage::ShowGoToLine() {
    findBar->show();
    lineEdit->setText(QString::number(editor->CurrentLine()));
    lineEdit->setFocus();
    lineEdit->selectAll();
}

bool RulesPage::FindNext(bool backwards) {
    const QString wanted = findEdit->text();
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
        found = editor->document()->find(wanted, found.position());
    }
    edit.endEditBlock();
    return count;
}

void RulesPage::NextProblem(bool backwards) {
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
        FindNext(key->modifiers() & Qt::ShiftModifier);
        return true;
    }
    if (watched == replaceEdit && enter) {
        ReplaceOne();
        return true;
    }
    if (watched == lineEdit && enter) {
        bool ok = false;
        const int line = lineEdit->text().trimmed().toInt(&ok);
        if (ok) {
            editor->GoToLine(line);
            editor->setFocus();
        }
        return true;
    }
    if ((watched == findEdit || watched == replaceEdit || watched == lineEdit) &&
        key->key() == Qt::Key_Escape) {
        findBar->hide();
        editor->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
