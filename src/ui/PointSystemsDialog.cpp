/*
 * Lists the loaded points systems one row each, with name, author and file, and opens on the
 * document's system or else on the remembered one. Each row keeps its own position as row data;
 * accept turns the selected row's number back into a pointer into app.pointsSystems.
 * RunPointsSystemCommand runs the dialog and hands that pointer to ChooseActiveSystem, so the
 * dialog itself changes no state.
 */
#include "ui/PointSystemsDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "rules/TextConventions.h"
#include "ui/DialogControls.h"
#include "ui/DialogRunner.h"
#include "ui/FilePath.h"
#include "ui/ListColumns.h"
#include "ui/MessageService.h"
#include "ui/RecordText.h"

PointSystemsDialog::PointSystemsDialog(AppState& app, QWidget* parent, const PointsSystem* current)
    : QDialog(parent), app(app) {
    setObjectName(QStringLiteral("pointSystemsDialog"));
    setWindowTitle(QStringLiteral("Point Systems"));

    systemList = new ListColumns(this);
    systemList->setObjectName(QStringLiteral("systemList"));
    systemList->setAccessibleName(QStringLiteral("Point Systems"));
    systemList->setMinimumSize(380, 130);

    // OkCancelRow gives okButton and cancelButton their values here, before the tab order and
    // connections below use them.
    QHBoxLayout* buttons = OkCancelRow(this, okButton, cancelButton);

    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(systemList, 1);
    layout->addLayout(buttons);

    setTabOrder(systemList, okButton);
    setTabOrder(okButton, cancelButton);

    connect(okButton, &QPushButton::clicked, this, &PointSystemsDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &PointSystemsDialog::reject);
    // A double-click goes through the same accept, so it gets the same checks as OK.
    connect(systemList, &ListColumns::RowDoubleClicked, this, &PointSystemsDialog::accept);

    FillControls(current);
}

void PointSystemsDialog::FillControls(const PointsSystem* current) {
    systemList->SetLinesPerRow(1);
    // Two systems may share a name: the file tells them apart.
    systemList->SetColumns({{QStringLiteral("System"), ListColumns::FormatLeft, 0.4f},
                            {QStringLiteral("Author"), ListColumns::FormatLeft, 0.4f},
                            {QStringLiteral("File"), ListColumns::FormatLeft, 0.2f}});
    systemList->SetRowColors(Qt::black, QColor(255, 255, 192), Qt::black, Qt::white);

    // The remembered name is used only when no `current` system was passed, and it is matched
    // without regard to case.
    const std::string_view remembered = app.activeSystemName;
    // Stays 0 when nothing matches, so the first row is then selected.
    int rememberedRow = 0;
    int row = 0;
    int widest = 0;
    for (PointsSystem& system : Records(app.pointsSystems)) {
        for (const std::string_view text : {system.name.view(), system.author.view()}) {
            // Only name and author are measured; the file column keeps whatever its fifth of the
            // width gives.
            widest = std::max(widest, fontMetrics().horizontalAdvance(FromRecordText(text)));
        }
        systemList->InsertRow(row);
        systemList->SetCellText(row, 0, 0, FromRecordText(system.name.view()));
        systemList->SetCellText(row, 0, 1, FromRecordText(system.author.view()));
        systemList->SetCellText(row, 0, 2, PathText(system.fileName));
        // The row's own number is stored; accept reads it back as an index into app.pointsSystems.
        systemList->SetRowData(row, row);
        // The later of two systems of the same name wins here, although start-up
        // made the earlier one active.
        if (current == nullptr ? EqualsNoCase(system.name.view(), remembered)
                               : &system == current) {
            rememberedRow = row;
        }
        ++row;
    }
    systemList->SelectRow(rememberedRow);
    // Name and author each keep two fifths of the width, the file the rest; the
    // list grows until the longest name or author fits in its share, as far as
    // the screen allows.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, systemList);
    // Name's share is two fifths, so the whole list is 5/2 of the widest text plus padding. For
    // example, widest 200 and average character 7 give (200 + 14) * 5 / 2 = 535, plus a 16-pixel
    // scroll bar and a 1-pixel frame on each side: 553.
    int wanted = (widest + 2 * fontMetrics().averageCharWidth()) * 5 / 2 + scrollBar +
                 2 * systemList->frameWidth();
    if (const QScreen* screen = this->screen(); screen != nullptr) {
        // Capped at nine tenths of the screen's usable width, for example 1728 on a 1920-pixel
        // screen.
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    }
    // Never below 380, the minimum set in the constructor.
    systemList->setMinimumWidth(std::max(380, wanted));
}

void PointSystemsDialog::accept() {
    const int row = systemList->SelectedRow();
    // With no row selected the dialog stays open after the message.
    if (row < 0) {
        ShowMessage(this, QStringLiteral("Please select a points system to use."));
        return;
    }
    bool hasIndex = false;
    const int index = systemList->RowData(row).toInt(&hasIndex);
    // If the row data is not a number or is outside app.pointsSystems, selectedSystem stays null
    // and the dialog still closes as accepted.
    if (hasIndex && index >= 0 && static_cast<std::size_t>(index) < app.pointsSystems.size()) {
        selectedSystem = &app.pointsSystems[static_cast<std::size_t>(index)];
    }
    QDialog::accept();
}

bool RunPointsSystemCommand(AppState& app, QWidget* parent) {
    PointSystemsDialog dialog(app, parent);
    // Both Cancel and an accept with no system set return false without changing anything.
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedSystem == nullptr) {
        return false;
    }
    ChooseActiveSystem(app, dialog.selectedSystem);
    return true;
}
