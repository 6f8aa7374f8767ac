/*
 * Two dialogs report what the last rules reload did. The report dialog shows the reload's summary
 * in a label, the price moves in a short list and the findings in the rules files in a longer
 * list. It keeps three vectors parallel to the findings' rows so that Copy Line and Open File can
 * find each row's file, name and line. Open File tries the page's own editor, then an editor
 * command built from the field, $VISUAL or $EDITOR, then the desktop's handler. The price changes
 * dialog lists each ship file's price before and after, with the difference, in a four-column
 * tree.
 */
#include "ui/RulesReportDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdlib>

#include "app/AppState.h"
#include "platform/EditorCommand.h"
#include "platform/Settings.h"
#include "ui/DesktopService.h"
#include "ui/DialogControls.h"
#include "ui/FilePath.h"
#include "ui/MessageService.h"
#include "ui/RecordText.h"

namespace {

// Both dialogs show this until the first reload gives them something to list.
constexpr const char* kNoReloadYet =
    "No reload yet: the rules are as they were read when Orvalis started.";

// The button is not auto-default, so it never becomes the one that Enter presses in the dialog.
QPushButton* CloseButton(QDialog* dialog) {
    auto* button = new QPushButton(QStringLiteral("Close"), dialog);
    button->setObjectName(QStringLiteral("closeButton"));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::close);
    return button;
}

// An absent price shows as "-": a ship file that had no price before the reload reads "-" under
// Before.
QString Figure(const std::optional<std::int32_t>& points) {
    return points ? QString::number(*points) : QStringLiteral("-");
}

}  // namespace

RulesReportDialog::RulesReportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("rulesReportDialog"));
    setWindowTitle(QStringLiteral("Rules Report"));

    reloadSummaryLabel = new QLabel(this);
    reloadSummaryLabel->setObjectName(QStringLiteral("reloadSummaryLabel"));
    reloadSummaryLabel->setWordWrap(true);
    reloadSummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reloadMovesList = new QListWidget(this);
    reloadMovesList->setObjectName(QStringLiteral("reloadMovesList"));
    reloadMovesList->setMaximumHeight(90);
    QLabel* movesCaption = BuddyLabel(QStringLiteral("&Prices"), reloadMovesList, this);

    rulesReportList = new QListWidget(this);
    rulesReportList->setObjectName(QStringLiteral("rulesReportList"));
    rulesReportList->setMinimumSize(520, 180);
    QLabel* caption = BuddyLabel(QStringLiteral("&Skipped or cut"), rulesReportList, this);

    copyLineButton = MakeButton(QStringLiteral("&Copy Line"), "copyLineButton", this);
    openFileButton = MakeButton(QStringLiteral("&Open File"), "openFileButton", this);
    editorEdit = new QLineEdit(this);
    editorEdit->setObjectName(QStringLiteral("editorEdit"));
    editorEdit->setPlaceholderText(QStringLiteral("kate --line {line} {file}"));
    editorEdit->setToolTip(
        QStringLiteral("The program Open File starts: {file} and {line} stand for the file and "
                       "its line; without them \"+LINE FILE\" is added. Empty: $VISUAL or "
                       "$EDITOR, else the desktop's program for the file."));
    QLabel* editorCaption = BuddyLabel(QStringLiteral("&Editor"), editorEdit, this);
    editorEdit->setAccessibleName(QStringLiteral("Editor"));
    // The editor command lives in the settings. It is read once here and written back each time
    // editing finishes, on Enter or when the field loses focus.
    editorEdit->setText(QString::fromStdString(Settings().EditorCommand()));
    connect(editorEdit, &QLineEdit::editingFinished, this,
            [this] { Settings().SetEditorCommand(editorEdit->text().toStdString()); });
    closeButton = CloseButton(this);
    connect(copyLineButton, &QPushButton::clicked, this, [this] { OnCopyLine(); });
    connect(openFileButton, &QPushButton::clicked, this, [this] { OnOpenFile(); });
    // The buttons follow the current row, and activating a row (by double-click or Enter) opens
    // its file just as the button does.
    connect(rulesReportList, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(rulesReportList, &QListWidget::itemActivated, this, [this] { OnOpenFile(); });
    // This is a widget shortcut, so the platform's Copy keys copy a finding only while the
    // findings list has focus, and copying inside the editor field works as usual.
    auto* copy = new QShortcut(QKeySequence::Copy, rulesReportList);
    copy->setContext(Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { OnCopyLine(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyLineButton);
    buttons->addWidget(openFileButton);
    buttons->addWidget(editorCaption);
    buttons->addWidget(editorEdit, 1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reloadSummaryLabel);
    layout->addWidget(movesCaption);
    layout->addWidget(reloadMovesList);
    layout->addWidget(caption);
    layout->addWidget(rulesReportList, 1);
    layout->addLayout(buttons);
    // There are no findings yet, so both buttons start disabled.
    UpdateButtons();
}

void RulesReportDialog::ShowReload(const ReloadResult& result, const std::string& directory) {
    const QString summary = FromRecordText(result.summary);
    reloadSummaryLabel->setText(summary);
    reloadSummaryLabel->setAccessibleName(summary);

    reloadMovesList->clear();
    const std::vector<std::string> details = ReloadDetails(result);
    // The summary, then the prices, then the findings: only the prices go here.
    const std::size_t moves = result.prices.size() + result.ships.size();
    // details[0] is the summary already shown above, so reading starts at 1 and takes one entry
    // per price and per ship: with 2 prices and 1 ship it takes entries 1 to 3. The size check
    // stops early when there are fewer details than moves.
    for (std::size_t i = 1; i <= moves && i < details.size(); ++i) {
        reloadMovesList->addItem(FromRecordText(details[i]));
    }
    if (reloadMovesList->count() == 0) {
        reloadMovesList->addItem(
            QStringLiteral("No design or roster open, no ship file changed "
                           "price."));
    }

    rulesReportList->clear();
    findingFiles.clear();
    findingNames.clear();
    findingLines.clear();
    // The list rows and the three finding vectors are filled in the same order, so row n of the
    // list is entry n of each vector; the buttons and OnOpenFile rely on that.
    for (const ReadIssue& issue : result.report.issues) {
        findingNames.push_back(PathText(issue.file));
        rulesReportList->addItem(FromRecordText(IssueLine(issue)));
        // The full path is `directory` followed directly by the finding's file name. The bare name
        // kept above is what decides whether the page's own editor may open the file.
        findingFiles.push_back(PathText(directory + issue.file));
        findingLines.push_back(issue.line);
    }
    if (result.report.issues.empty()) {
        // A placeholder row with no flags cannot be selected or activated, and because
        // findingFiles is empty the buttons stay disabled.
        auto* none = new QListWidgetItem(
            QStringLiteral("Nothing skipped or cut: every line of the rules files was read."),
            rulesReportList);
        none->setFlags(Qt::NoItemFlags);
    } else {
        // Selecting the first finding enables the buttons without the player clicking.
        rulesReportList->setCurrentRow(0);
    }
    UpdateButtons();
}

// Only the moves list changes here; the summary label and the findings list keep what they had.
void RulesReportDialog::ShowNoReloadYet() {
    reloadMovesList->clear();
    reloadMovesList->addItem(QString::fromUtf8(kNoReloadYet));
}

void RulesReportDialog::UpdateButtons() {
    const int row = rulesReportList->currentRow();
    // A row counts only when it indexes the finding vectors, which rules out -1 (no selection) and
    // the placeholder row.
    const bool finding = row >= 0 && row < static_cast<int>(findingFiles.size());
    copyLineButton->setEnabled(finding);
    openFileButton->setEnabled(finding);
}

void RulesReportDialog::OnCopyLine() {
    const int row = rulesReportList->currentRow();
    if (row < 0 || row >= static_cast<int>(findingFiles.size())) {
        return;
    }
    // This copies the row's text exactly as shown, the line IssueLine made for the finding.
    QApplication::clipboard()->setText(rulesReportList->item(row)->text());
}

void RulesReportDialog::OnOpenFile() {
    const int row = rulesReportList->currentRow();
    if (row < 0 || row >= static_cast<int>(findingFiles.size())) {
        return;
    }
    const QString path = findingFiles[static_cast<std::size_t>(row)];
    const QString name = findingNames[static_cast<std::size_t>(row)];
    // Only a bare name ending in .fdf or .fls, in any letter case, qualifies for the Rules page; a
    // name holding '/' never does.
    const bool rulesFile = !name.contains(QLatin1Char('/')) &&
                           (name.endsWith(QLatin1String(".fdf"), Qt::CaseInsensitive) ||
                            name.endsWith(QLatin1String(".fls"), Qt::CaseInsensitive));
    // The program's own editor shows the problems as you mend them; an editor
    // the player named comes first all the same.
    if (editorEdit->text().trimmed().isEmpty() && rulesFile &&
        receivers(SIGNAL(OpenRulesFileRequested(QString, int))) > 0) {
        // With no receiver connected the emit would go nowhere, which is why the check above falls
        // through to the editor command instead.
        emit OpenRulesFileRequested(name, findingLines[static_cast<std::size_t>(row)]);
        return;
    }
    // The first entry of the result is the program and the rest are its arguments. getenv gives
    // null for an unset variable, and that null is passed on as it is. An empty result means no
    // command was made, and the desktop's handler is tried instead.
    const std::vector<std::string> command = EditorCommand(
        editorEdit->text().toStdString(), std::getenv("VISUAL"), std::getenv("EDITOR"),
        PathBytes(path), findingLines[static_cast<std::size_t>(row)]);
    if (!command.empty()) {
        QStringList arguments;
        for (std::size_t i = 1; i < command.size(); ++i) {
            arguments << PathText(command[i]);
        }
        const QString program = PathText(command[0]);
        // Once a command has been made, the desktop is not tried even if the program fails to
        // start; the message names the program and the native path.
        if (!StartProgram(program, arguments)) {
            ShowMessage(this, QStringLiteral("%1 could not be started to open %2.")
                                  .arg(program, QDir::toNativeSeparators(path)));
        }
        return;
    }
    if (!OpenWithDesktop(QUrl::fromLocalFile(path))) {
        ShowMessage(this,
                    QStringLiteral("No program opened %1.").arg(QDir::toNativeSeparators(path)));
    }
}

PriceChangesDialog::PriceChangesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("priceChangesDialog"));
    setWindowTitle(QStringLiteral("Price Changes"));
    priceChangesLabel = new QLabel(this);
    priceChangesLabel->setObjectName(QStringLiteral("priceChangesLabel"));
    priceChangesTree = new QTreeWidget(this);
    priceChangesTree->setObjectName(QStringLiteral("priceChangesTree"));
    priceChangesTree->setAccessibleName(QStringLiteral("Ship files"));
    priceChangesTree->setRootIsDecorated(false);
    priceChangesTree->setHeaderLabels({QStringLiteral("Ship File"), QStringLiteral("Before"),
                                       QStringLiteral("After"), QStringLiteral("Change")});
    priceChangesTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    priceChangesTree->setMinimumSize(420, 200);
    closeButton = CloseButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(priceChangesLabel);
    layout->addWidget(priceChangesTree, 1);
    layout->addLayout(buttons);
    // An empty list gives the tree its empty state and the label its no-change text.
    ShowChanges({});
}

void PriceChangesDialog::ShowChanges(const std::vector<ShipPriceChange>& changes) {
    priceChangesTree->clear();
    for (const ShipPriceChange& change : changes) {
        QString difference = QStringLiteral("-");
        if (change.before && change.after) {
            // Subtracting in long long keeps the difference of two int32 prices from overflowing.
            // Before 120 and after 95 give "-25", before 80 and after 100 give "+20", and equal
            // prices give "0". If either price is absent, the cell stays "-".
            const long long by = static_cast<long long>(*change.after) - *change.before;
            difference = (by > 0 ? QStringLiteral("+") : QString()) + QString::number(by);
        }
        auto* row = new QTreeWidgetItem(
            priceChangesTree,
            {FromRecordText(change.file), Figure(change.before), Figure(change.after), difference});
        // Columns 1 to 3 hold the figures and are right-aligned; the file name in column 0 stays
        // left-aligned.
        for (int column = 1; column < 4; ++column) {
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // A single change gets its own wording, and any other count goes into %1, for example "3 ship
    // files changed price at the last reload:".
    const QString text =
        changes.empty() ? QStringLiteral("No ship file changed price at the last reload.")
        : changes.size() == 1
            ? QStringLiteral("1 ship file changed price at the last reload:")
            : QStringLiteral("%1 ship files changed price at the last reload:").arg(changes.size());
    priceChangesLabel->setText(text);
    priceChangesLabel->setAccessibleName(text);
}

// The tree is cleared first, and then the no-reload text replaces the label that ShowChanges just
// set.
void PriceChangesDialog::ShowNoReloadYet() {
    ShowChanges({});
    const QString text = QString::fromUtf8(kNoReloadYet);
    priceChangesLabel->setText(text);
    priceChangesLabel->setAccessibleName(text);
}
