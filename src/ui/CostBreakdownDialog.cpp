/*
 * A non-modal window showing a design's price. ShowDesign keeps a copy of the design, asks
 * ExplainPrice once for its terms and alternatives, and fills the summary, the breakdown tree and
 * the what-if tree from that one explanation; ShowNothing empties all three and turns the
 * every-system button off. The constructor lays the two trees side by side, and resizeEvent stacks
 * them when the window gets narrow. The every-system button opens a modal EverySystemDialog on the
 * last design shown, through RunDialog.
 */
#include "ui/CostBreakdownDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/WhatIfPrices.h"
#include "ui/DialogRunner.h"
#include "ui/EverySystemDialog.h"
#include "ui/RecordText.h"

namespace {

// Builds a single-selection tree whose columns all size to their contents except `stretched`,
// which takes the remaining width.
QTreeWidget* MakeTree(const char* name, const QString& label, const QStringList& columns,
                      int stretched, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setAccessibleName(label);
    tree->setHeaderLabels(columns);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The amounts keep their width; the names and notes take the rest, and a
    // text cut there shows whole in its tooltip.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setSectionResizeMode(stretched, QHeaderView::Stretch);
    return tree;
}

// Names the caption after its buddy plus "Label", and makes its mnemonic move the focus to the
// buddy.
QLabel* CaptionFor(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    caption->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    caption->setBuddy(buddy);
    return caption;
}

void AlignAmount(QTreeWidgetItem* row, int column) {
    row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

// "+5", "-10", "0": the change a choice brings.
QString Change(std::int32_t points, std::int32_t now) {
    // Subtracting in long long keeps the difference exact for any two int32 values, where an int32
    // subtraction could overflow; for example 1000 points against 1200 now gives -200, shown as
    // "-200".
    const long long change = static_cast<long long>(points) - now;
    return change > 0 ? QStringLiteral("+%1").arg(change) : QString::number(change);
}

QString HeavyWeaponTip() {
    return QStringLiteral(
        "A surcharge for heavy weapons: the firepower of the ship's weapons of this code is "
        "added up for each side they bear on, and when one side reaches the system's threshold "
        "the surcharge is paid once.");
}

// Only Speed entries get a unit; every other list's entry is shown as its record text alone.
QString EntryText(ChoiceList list, const std::string& entry) {
    QString text = FromRecordText(entry);
    return list == ChoiceList::Speed ? text + QStringLiteral(" cm") : text;
}

}  // namespace

// The dialog starts empty with its button off, through ShowNothing; the page fills it later with
// ShowDesign.
CostBreakdownDialog::CostBreakdownDialog(const AppState& appState, QWidget* parent)
    : QDialog(parent), app(appState) {
    setObjectName(QStringLiteral("costBreakdownDialog"));
    setWindowTitle(QStringLiteral("Cost Breakdown"));

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setTextFormat(Qt::PlainText);

    // Column 2, the notes, takes the spare width; the term names and amounts keep their content
    // width.
    breakdownTree = MakeTree(
        "breakdownTree", QStringLiteral("Cost breakdown"),
        {QStringLiteral("Term"), QStringLiteral("Points"), QStringLiteral("What it is")}, 2, this);
    breakdownTree->setRootIsDecorated(false);
    // Here column 0, the choice names, is the stretched one.
    whatIfTree = MakeTree(
        "whatIfTree", QStringLiteral("What if"),
        {QStringLiteral("Choice"), QStringLiteral("Points"), QStringLiteral("Change")}, 0, this);

    everySystemButton = new QPushButton(QStringLiteral("Prices under &Every System..."), this);
    everySystemButton->setObjectName(QStringLiteral("everySystemButton"));
    everySystemButton->setAccessibleName(QStringLiteral("Prices under Every System..."));
    // With autoDefault off, Enter in a tree never presses this button or Close.
    everySystemButton->setAutoDefault(false);
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAutoDefault(false);
    connect(everySystemButton, &QPushButton::clicked, this, &CostBreakdownDialog::OnEverySystem);
    // close rather than accept, as the window runs beside the page and no result is read from it.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    // Kept as a member so resizeEvent can switch its direction later.
    lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(CaptionFor(QStringLiteral("Cost &breakdown"), breakdownTree, this));
    left->addWidget(breakdownTree, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(CaptionFor(QStringLiteral("&What if"), whatIfTree, this));
    right->addWidget(whatIfTree, 1);
    // The breakdown gets three parts of the width to the what-if list's two.
    lists->addLayout(left, 3);
    lists->addLayout(right, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(everySystemButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summaryLabel);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    summaryLabel->setToolTip(QStringLiteral("The design and its price under the active system."));
    breakdownTree->setToolTip(
        QStringLiteral("Every term of the price in the order it is added up; together they make "
                       "exactly the points shown."));
    whatIfTree->setToolTip(
        QStringLiteral("The price with each other entry of a list chosen instead, and with a hit "
                       "more or fewer."));
    everySystemButton->setToolTip(
        QStringLiteral("The design's price under each loaded points system."));
    closeButton->setToolTip(QStringLiteral("Closes this window; the design stays as it is."));
    setTabOrder(breakdownTree, whatIfTree);
    setTabOrder(whatIfTree, everySystemButton);
    setTabOrder(everySystemButton, closeButton);
    resize(860, 520);
    ShowNothing(QStringLiteral("No design is open."));
}

void CostBreakdownDialog::ShowDesign(const ShipClass& shown, const PointsSystem& system,
                                     const FleetRules& fleet, const HullType& hull) {
    // The copy outlives the caller's object, so OnEverySystem can price the same design later.
    design = shown;
    const PriceExplanation explanation = ExplainPrice(design, system, fleet, hull);
    // An unnamed design is called "This design" in the summary.
    const QString name =
        design.name.empty() ? QStringLiteral("This design") : FromRecordText(design.name.view());
    summaryLabel->setText(QStringLiteral("%1: %2 points under %3")
                              .arg(name)
                              .arg(explanation.breakdown.points)
                              .arg(FromRecordText(system.name.view())));
    ShowBreakdown(explanation);
    ShowWhatIf(explanation);
    // Re-enabled here because ShowNothing turns it off.
    everySystemButton->setEnabled(true);
}

void CostBreakdownDialog::ShowNothing(const QString& why) {
    summaryLabel->setText(why);
    breakdownTree->clear();
    whatIfTree->clear();
    // With no design shown, the every-system window cannot be opened from this button.
    everySystemButton->setEnabled(false);
}

void CostBreakdownDialog::ShowBreakdown(const PriceExplanation& explanation) {
    // Each call rebuilds the list from scratch, so the rows always match the current explanation.
    breakdownTree->clear();
    for (const CostTerm& term : explanation.breakdown.terms) {
        auto* row =
            new QTreeWidgetItem(breakdownTree, {FromRecordText(term.name),
                                                QString::fromStdString(term.amount.ToString()),
                                                FromRecordText(term.detail)});
        AlignAmount(row, 1);
        // A weapon system's detail is longer than the column.
        row->setToolTip(2, row->text(2));
        if (term.kind == CostTermKind::HeavyWeapon) {
            row->setToolTip(0, HeavyWeaponTip());
        }
    }
    // The total row comes last, after every term, with its name and amount in bold.
    auto* total = new QTreeWidgetItem(
        breakdownTree,
        {QStringLiteral("Points"), QString::number(explanation.breakdown.points), QString()});
    QFont bold = total->font(0);
    bold.setBold(true);
    total->setFont(0, bold);
    total->setFont(1, bold);
    AlignAmount(total, 1);
    // Only the name and amount columns are refitted; column 2 keeps its stretch.
    for (int column = 0; column < 2; ++column) {
        breakdownTree->resizeColumnToContents(column);
    }
}

void CostBreakdownDialog::ShowWhatIf(const PriceExplanation& explanation) {
    // Keep the lists the player opened or closed as they were.
    QStringList collapsed;
    for (int i = 0; i < whatIfTree->topLevelItemCount(); ++i) {
        if (!whatIfTree->topLevelItem(i)->isExpanded()) {
            collapsed << whatIfTree->topLevelItem(i)->text(0);
        }
    }
    whatIfTree->clear();
    const std::int32_t now = explanation.breakdown.points;
    for (const WhatIfList& list : explanation.lists) {
        auto* group =
            new QTreeWidgetItem(whatIfTree, {QString::fromLatin1(ChoiceListTitle(list.list))});
        for (const WhatIfEntry& entry : list.entries) {
            auto* row = new QTreeWidgetItem(
                group, {EntryText(list.list, entry.entry), QString::number(entry.points),
                        entry.chosen ? QStringLiteral("chosen") : Change(entry.points, now)});
            row->setToolTip(0, row->text(0));
            AlignAmount(row, 1);
            AlignAmount(row, 2);
        }
    }
    // The Hits group is always added, and is left without rows when neither a hit fewer nor a hit
    // more is offered.
    auto* hits = new QTreeWidgetItem(whatIfTree, {QStringLiteral("Hits")});
    // Each option is optional; an absent one gives no row, so the group may hold zero, one or two
    // rows.
    for (const auto& option : {explanation.oneHitFewer, explanation.oneHitMore}) {
        if (option) {
            auto* row = new QTreeWidgetItem(
                hits, {QStringLiteral("%1 hits").arg(option->hits), QString::number(option->points),
                       Change(option->points, now)});
            AlignAmount(row, 1);
            AlignAmount(row, 2);
        }
    }
    for (int i = 0; i < whatIfTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = whatIfTree->topLevelItem(i);
        // Also applies to Hits, which takes its state by the same title.
        group->setExpanded(!collapsed.contains(group->text(0)));
    }
    whatIfTree->resizeColumnToContents(0);
}

void CostBreakdownDialog::resizeEvent(QResizeEvent* event) {
    // Beside a window on a narrow screen the lists go one above the other, so
    // each keeps every column in view.
    lists->setDirection(width() < 760 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    QDialog::resizeEvent(event);
}

void CostBreakdownDialog::OnEverySystem() {
    // Runs modally through RunDialog, on the design last passed to ShowDesign.
    EverySystemDialog dialog(app, design, this);
    RunDialog(dialog);
}
