/*
 * Shows the choices a roster command may add in a flat tree: name, a type column only when some
 * choice has a type, points, and a reason column. A choice with a reason is listed but disabled
 * and not selectable, and OK is enabled only while the current item is enabled. The list is
 * widened to fit its columns within the screen. Choose runs the dialog and returns the chosen
 * item's top-level position, which matches its position in `choices` because items are added one
 * per choice in order.
 */
#include "ui/RosterChoiceDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/DialogControls.h"
#include "ui/DialogRunner.h"
#include "ui/RecordText.h"

RosterChoiceDialog::RosterChoiceDialog(const QString& title, const QString& prompt,
                                       const std::vector<RosterChoice>& choices,
                                       const QString& explains, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("rosterChoiceDialog"));
    setWindowTitle(title);

    promptLabel = new QLabel(prompt, this);
    promptLabel->setObjectName(QStringLiteral("promptLabel"));
    choicesList = new QTreeWidget(this);
    choicesList->setObjectName(QStringLiteral("choicesList"));
    // The list's accessible name is the prompt with its mnemonic marker taken out.
    choicesList->setAccessibleName(WithoutMnemonic(prompt));
    choicesList->setToolTip(explains);
    // The prompt's mnemonic moves focus to the list.
    promptLabel->setBuddy(choicesList);
    choicesList->setRootIsDecorated(false);
    choicesList->setUniformRowHeights(true);
    // Ship classes say their ship type, which the group's rules are about.
    const bool typed = std::any_of(choices.begin(), choices.end(),
                                   [](const RosterChoice& choice) { return !choice.type.empty(); });
    // Typed: Name 0, Type 1, Points 2, Why not 3. Untyped: Name 0, Points 1, Why not 2.
    const int pointsColumn = typed ? 2 : 1;
    const int whyColumn = pointsColumn + 1;
    QStringList headers{QStringLiteral("Name")};
    if (typed) {
        headers << QStringLiteral("Type");
    }
    headers << QStringLiteral("Points") << QStringLiteral("Why not");
    choicesList->setHeaderLabels(headers);
    // The reason column takes the remaining width.
    choicesList->header()->setStretchLastSection(true);
    for (const RosterChoice& choice : choices) {
        auto* item = new QTreeWidgetItem(choicesList);
        item->setText(0, FromRecordText(choice.name));
        if (typed) {
            item->setText(1, FromRecordText(choice.type));
        }
        item->setText(pointsColumn, QString::number(choice.points));
        item->setTextAlignment(pointsColumn, Qt::AlignRight | Qt::AlignVCenter);
        if (!choice.whyNot.empty()) {
            // Offered, so the player sees it exists and why it cannot be taken.
            const QString why = FromRecordText(choice.whyNot);
            item->setText(whyColumn, why);
            for (int column = 0; column <= whyColumn; ++column) {
                item->setToolTip(column, why);
            }
            // Without these flags the row cannot be selected or taken; UpdateOk and Choose check
            // the same enabled flag.
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
    }
    // Wide enough for every reason in full, up to what the screen holds.
    int width = 2 * choicesList->frameWidth() +
                choicesList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    for (int column = 0; column <= whyColumn; ++column) {
        // Each column is sized to its contents and the widths summed. For example a 1-pixel frame
        // on each side, a 16-pixel scroll bar and 8 give 26, and columns of 150, 60, 50 and 200
        // bring it to 486.
        choicesList->resizeColumnToContents(column);
        width += choicesList->columnWidth(column);
    }
    // Without a screen the upper bound is the wanted width itself.
    int most = width;
    if (const QScreen* screen = choicesList->screen(); screen != nullptr) {
        most = screen->availableGeometry().width() * 9 / 10;
    }
    // std::max keeps the upper bound at least 420, which std::clamp needs. For example 300 becomes
    // 420, and 3000 on a 1920-pixel screen becomes 1728.
    choicesList->setMinimumWidth(std::clamp(width, 420, std::max(420, most)));

    QHBoxLayout* buttons = OkCancelRow(this, okButton, cancelButton);
    okButton->setToolTip(QStringLiteral("Add the selected entry to the roster"));
    cancelButton->setToolTip(QStringLiteral("Close without adding anything"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    layout->addWidget(choicesList, 1);
    layout->addLayout(buttons);
    setTabOrder(choicesList, okButton);
    setTabOrder(okButton, cancelButton);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click on a disabled row is ignored.
    connect(choicesList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if ((item->flags() & Qt::ItemIsEnabled) != 0) {
            accept();
        }
    });
    connect(choicesList, &QTreeWidget::currentItemChanged, this, [this] { UpdateOk(); });

    // The first choice that can be taken is ready to be confirmed.
    for (int i = 0; i < choicesList->topLevelItemCount(); ++i) {
        // If every choice is disabled no item becomes current and OK starts disabled.
        QTreeWidgetItem* item = choicesList->topLevelItem(i);
        if ((item->flags() & Qt::ItemIsEnabled) != 0) {
            choicesList->setCurrentItem(item);
            break;
        }
    }
    // Sets OK's state for the starting item, since no current-item change may have been signalled.
    UpdateOk();
}

void RosterChoiceDialog::UpdateOk() {
    QTreeWidgetItem* item = choicesList->currentItem();
    okButton->setEnabled(item != nullptr && (item->flags() & Qt::ItemIsEnabled) != 0);
}

int RosterChoiceDialog::Choose() {
    // Cancel and any rejection give -1.
    if (RunDialog(*this) != QDialog::Accepted) {
        return -1;
    }
    QTreeWidgetItem* item = choicesList->currentItem();
    // Checked again because OK may have been pressed with no current item or with a disabled one.
    if (item == nullptr || (item->flags() & Qt::ItemIsEnabled) == 0) {
        return -1;
    }
    return choicesList->indexOfTopLevelItem(item);
}
