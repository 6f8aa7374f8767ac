/*
 * Runs the Specials dialog for one slot of a ship while it also maintains the shared specials
 * catalogue. EditSpecial records the ship and slot, and FillControls loads the catalogue into the
 * list, copying an edited slot's special into the catalogue first so its row is preselected.
 * Selecting a row copies that record into the three fields through OnRowSelected, and the points
 * field changes only through the spin arrows. Update Entry and Delete change the in-memory
 * catalogue alone. Only accept writes the catalogue file, after it has changed the ship's slot or
 * appended a new special.
 */
#include "ui/SpecialsDialog.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/ProgramDirectory.h"
#include "rules/TextConventions.h"
#include "specials/SpecialsCatalogue.h"
#include "ui/ClassNameLimit.h"
#include "ui/DialogControls.h"
#include "ui/DialogRunner.h"
#include "ui/MessageService.h"
#include "ui/RecordText.h"
#include "ui/SpinButton.h"

namespace {

// Name and description limits are counted as UTF-8 bytes of record text, which is why the note
// says accented letters take two.
constexpr int kNameLimit = 30;
constexpr int kDescriptionLimit = 60;
// Each spin step moves the points by 5, clamped to the range -50 to 50.
constexpr int kPointsStep = 5;
constexpr int kPointsMin = -50;
constexpr int kPointsMax = 50;
// Shares of the list's usable width for the Name, Description and Points columns, in that order.
constexpr float kColumnFractions[] = {0.3f, 0.45f, 0.25f};

// A longer text from the catalogue is shown whole so that OK stores it under the
// name it already has; typing then may not make it longer. Returns the room.
std::size_t SetLimitedText(QLineEdit* edit, const QString& text, int limit) {
    // The text is set unclipped even when it exceeds the limit, so a catalogue entry longer than
    // the limit is shown whole.
    edit->setText(text);
    // The room is the larger of the limit and the text's byte length: a 34-byte catalogue name
    // gives a room of 34 with the limit of 30, and a 12-byte one gives 30.
    return std::max<std::size_t>(std::size_t(limit), std::size_t(text.toUtf8().size()));
}

}  // namespace

SpecialsDialog::SpecialsDialog(SpecialsCatalogue& catalogue, std::string directory, QWidget* parent)
    : QDialog(parent), catalogue(catalogue), directory(std::move(directory)) {
    setObjectName(QStringLiteral("specialsDialog"));
    setWindowTitle(QStringLiteral("Specials"));

    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setAccessibleName(QStringLiteral("Name"));
    descriptionEdit = new QLineEdit(this);
    descriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    descriptionEdit->setAccessibleName(QStringLiteral("Description"));
    pointsEdit = new QLineEdit(this);
    pointsEdit->setObjectName(QStringLiteral("pointsEdit"));
    pointsEdit->setAccessibleName(QStringLiteral("Points"));
    // Read-only so that points change only through the spin arrows or by selecting a row, which
    // keeps the text a whole number in step with the spin's clamping.
    pointsEdit->setReadOnly(true);
    // Wide enough for "-0000" plus one line height for the frame, which covers every value from
    // -50 to 50.
    pointsEdit->setMaximumWidth(
        pointsEdit->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) +
        pointsEdit->fontMetrics().height());
    pointsSpin = new SpinButton(this);
    pointsSpin->setObjectName(QStringLiteral("pointsSpin"));
    pointsSpin->setAccessibleName(QStringLiteral("Points up/down"));
    pointsSpin->SetArrowNames(QStringLiteral("Five points more"),
                              QStringLiteral("Five points less"));

    specialsList = new QTreeWidget(this);
    specialsList->setObjectName(QStringLiteral("specialsList"));
    specialsList->setAccessibleName(QStringLiteral("Specials"));
    specialsList->setRootIsDecorated(false);
    specialsList->setItemsExpandable(false);
    specialsList->setUniformRowHeights(true);
    specialsList->setSortingEnabled(false);
    specialsList->setSelectionMode(QAbstractItemView::SingleSelection);
    specialsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    specialsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    specialsList->setMinimumSize(420, 140);

    QHBoxLayout* buttons = OkCancelRow(this, okButton, cancelButton);

    limitLabel = new QLabel(this);
    limitLabel->setObjectName(QStringLiteral("limitLabel"));
    limitLabel->setWordWrap(true);
    // Hidden until FitTyped reports that typing reached a field's room.
    limitLabel->hide();
    updateButton = new QPushButton(QStringLiteral("&Update Entry"), this);
    updateButton->setObjectName(QStringLiteral("updateButton"));
    deleteButton = new QPushButton(QStringLiteral("De&lete Entry"), this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(updateButton);
    entryButtons->addWidget(deleteButton);
    entryButtons->addStretch(1);

    auto* pointsRow = new QHBoxLayout;
    pointsRow->setSpacing(0);
    pointsRow->addWidget(pointsEdit);
    pointsRow->addWidget(pointsSpin);
    pointsRow->addStretch(1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), nameEdit);
    form->addRow(QStringLiteral("Description"), descriptionEdit);
    form->addRow(QStringLiteral("Points"), pointsRow);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(limitLabel);
    layout->addWidget(specialsList, 1);
    layout->addLayout(entryButtons);
    layout->addLayout(buttons);

    setTabOrder(nameEdit, descriptionEdit);
    setTabOrder(descriptionEdit, pointsEdit);
    setTabOrder(pointsEdit, pointsSpin);
    setTabOrder(pointsSpin, specialsList);
    setTabOrder(specialsList, updateButton);
    setTabOrder(updateButton, deleteButton);
    setTabOrder(deleteButton, okButton);
    setTabOrder(okButton, cancelButton);

    nameEdit->setToolTip(
        QStringLiteral("The special's name. A name already in the catalogue updates that entry."));
    descriptionEdit->setToolTip(QStringLiteral("What the special does in the game."));
    pointsEdit->setToolTip(QStringLiteral("What the special adds to the ship's price."));
    pointsSpin->setToolTip(QStringLiteral("Five points more or fewer."));
    specialsList->setToolTip(
        QStringLiteral("The catalogue of specials: pick one to copy it into the fields above. "
                       "Delete takes the selected one out of the catalogue."));
    updateButton->setToolTip(
        QStringLiteral("Puts the name, description and points above into the selected catalogue "
                       "entry, without adding it to the ship."));
    deleteButton->setToolTip(
        QStringLiteral("Takes the selected special out of the catalogue (Delete)."));
    okButton->setToolTip(
        QStringLiteral("Adds the special to the ship and keeps it in the catalogue."));
    cancelButton->setToolTip(QStringLiteral("Leaves the ship as it was."));

    connect(pointsSpin, &SpinButton::DeltaPos, this, &SpecialsDialog::OnPointsSpin);
    connect(updateButton, &QPushButton::clicked, this, &SpecialsDialog::UpdateSelectedSpecial);
    connect(deleteButton, &QPushButton::clicked, this, &SpecialsDialog::DeleteSelectedSpecial);
    // textEdited fires only for user typing, not for setText, so copying a long catalogue text in
    // OnRowSelected never triggers the limit note.
    connect(nameEdit, &QLineEdit::textEdited, this, [this] { FitTyped(nameEdit); });
    connect(descriptionEdit, &QLineEdit::textEdited, this, [this] { FitTyped(descriptionEdit); });
    connect(okButton, &QPushButton::clicked, this, &SpecialsDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SpecialsDialog::reject);
    // With whole-row selection each selected row yields one index per column, so filtering on
    // column 0 calls OnRowSelected once per row.
    connect(specialsList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                for (const QModelIndex& index : selected.indexes()) {
                    if (index.column() == 0) {
                        OnRowSelected(index.row());
                    }
                }
            });
    // The list itself receives Delete presses and resizes, while mouse double-clicks arrive at its
    // viewport, so both need the filter.
    specialsList->installEventFilter(this);
    specialsList->viewport()->installEventFilter(this);
}

SpecialsDialog::~SpecialsDialog() {
    // The children outlive this part of the dialog; no event may reach it then.
    specialsList->viewport()->removeEventFilter(this);
    specialsList->removeEventFilter(this);
}

int SpecialsDialog::EditSpecial(ShipClass* ship, int slot) {
    // The ship's count is capped at kMaxSpecials, so with a count of 3 slots -1 to 2 are accepted
    // and 3 is rejected; a null ship or a slot below -1 also returns Rejected without showing
    // anything.
    const int count = ship == nullptr ? 0 : std::min(ship->specialCount, kMaxSpecials);
    if (ship == nullptr || slot < -1 || slot >= count) {
        return QDialog::Rejected;
    }
    this->ship = ship;
    this->slot = slot;
    FillControls();
    return RunDialog(*this);
}

void SpecialsDialog::FillControls() {
    // Rooms go back to the plain limits each time the dialog is filled, since an earlier run may
    // have widened them for a long catalogue text.
    nameRoom = kNameLimit;
    descriptionRoom = kDescriptionLimit;
    SetUpColumns();
    // Editing a ship's special puts it into the catalogue first, over a
    // catalogue special of the same name.
    const ShipSpecial* match = nullptr;
    // For slot -1 match stays null, and because every row holds a non-null record no row matches,
    // so nothing is preselected.
    if (slot != -1) {
        const ShipSpecial& special = ship->specials[slot];
        match =
            StoreSpecial(catalogue, special.name.c_str(), special.effect.c_str(), special.points);
    }
    // listReady stays false while the list is rebuilt, so any selection signal raised by clearing
    // or adding rows leaves the fields untouched.
    listReady = false;
    FillList();
    listReady = true;
    int matchRow = -1;
    // There is no break, so if several rows held the same record the last one would win.
    for (int row = 0; row < specialsList->topLevelItemCount(); ++row) {
        if (RowRecord(row) == match) {
            matchRow = row;
        }
    }
    if (matchRow >= 0) {
        // Making the row current selects it, which copies the record into the fields through
        // OnRowSelected.
        specialsList->setCurrentItem(specialsList->topLevelItem(matchRow));
    } else {
        // With no preselected row, only the points field is reset here.
        pointsEdit->setText(QStringLiteral("0"));
    }
}

void SpecialsDialog::SetUpColumns() {
    specialsList->setColumnCount(3);
    specialsList->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Points")});
    // Header text alignment is set for the Points column only, to match the centred cells FillList
    // creates.
    specialsList->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    QHeaderView* header = specialsList->header();
    // Sections are sized by hand in ApplyColumnWidths, so the last one must not stretch to fill
    // the header.
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    ApplyColumnWidths();
}

void SpecialsDialog::ApplyColumnWidths() {
    // The scroll bar's width is always taken off, shown or not, so the columns
    // keep their widths as rows come and go.
    const int scrollBar =
        specialsList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, specialsList);
    // For example, a contents width of 317 with a 17-pixel scroll bar leaves 300, giving widths of
    // 90, 134 and 75; truncation can leave a pixel or so unused on the right.
    const float usable = float(specialsList->contentsRect().width() - scrollBar);
    for (int column = 0; column < 3; ++column) {
        // The exact product, truncated: 0.45f of 300 is 134, where a float
        // product would round up to 135 first.
        const double width = double(usable) * double(kColumnFractions[column]);
        // The value is clamped at 0 so a list narrower than its scroll bar never asks for a
        // negative width.
        specialsList->header()->resizeSection(column, std::max(0, int(width)));
    }
}

void SpecialsDialog::FillList() {
    // Clearing deletes the old items, so the pointers they carried are gone before the new ones
    // are stored.
    specialsList->clear();
    for (ShipSpecial& special : catalogue) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, FromRecordText(special.name.view()));
        item->setText(1, FromRecordText(special.effect.view()));
        item->setText(2, QString::number(special.points));
        item->setTextAlignment(2, Qt::AlignCenter);
        // Column 0 carries the address of the catalogue record as an integer, which lets
        // RowRecord, Update and Delete reach the record without searching by name.
        item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(&special)));
        specialsList->addTopLevelItem(item);
    }
}

ShipSpecial* SpecialsDialog::RowRecord(int row) const {
    // A row outside the list yields null, which every caller treats as having no record.
    const QTreeWidgetItem* item = specialsList->topLevelItem(row);
    if (item == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<ShipSpecial*>(item->data(0, Qt::UserRole).value<quintptr>());
}

void SpecialsDialog::OnRowSelected(int row) {
    const ShipSpecial* special = RowRecord(row);
    // A row is ignored while the list is being rebuilt or when it has no record.
    if (!listReady || special == nullptr) {
        return;
    }
    // The room each field gets depends on the record's text, so a long catalogue entry can be
    // stored again unchanged.
    nameRoom = SetLimitedText(nameEdit, FromRecordText(special->name.view()), kNameLimit);
    descriptionRoom =
        SetLimitedText(descriptionEdit, FromRecordText(special->effect.view()), kDescriptionLimit);
    // The note about a previous field is hidden because the fields now hold another record's text.
    limitLabel->hide();
    pointsEdit->setText(QString::number(special->points));
}

void SpecialsDialog::OnPointsSpin(int delta) {
    const int current = ParseWholeNumber(pointsEdit->text().toStdString());
    // Up reports -1, so the step is subtracted: 10 with up becomes 15, and -50 with down gives
    // -55, which the clamp turns back into -50. The arithmetic is done in long long so the product
    // and difference cannot overflow int first.
    const long long value = (long long)current - (long long)kPointsStep * delta;
    pointsEdit->setText(QString::number(std::clamp<long long>(value, kPointsMin, kPointsMax)));
}

void SpecialsDialog::DeleteSelectedSpecial() {
    const QModelIndex current = specialsList->currentIndex();
    // A row can be current without being selected, for instance after the user deselects it, and
    // in that case nothing is deleted.
    if (!current.isValid() || !specialsList->selectionModel()->isRowSelected(current.row())) {
        return;
    }
    int row = current.row();
    ShipSpecial* record = RowRecord(row);
    // The item is removed from the tree before its record leaves the catalogue, so no row is left
    // holding the address of a removed record.
    delete specialsList->takeTopLevelItem(row);
    if (record != nullptr) {
        RemoveFromCatalogue(catalogue, record);
    }
    // The same row index now names the following entry; if the last row was deleted, the one
    // before it is used. With three rows, deleting row 2 selects row 1, and deleting an only row
    // selects nothing while the fields keep their text.
    if (row >= specialsList->topLevelItemCount()) {
        --row;
    }
    if (row >= 0) {
        specialsList->setCurrentItem(specialsList->topLevelItem(row));
    }
}

void SpecialsDialog::FitTyped(QLineEdit* edit) {
    const bool name = edit == nameEdit;
    // The room is measured in bytes, but the note quotes the plain limit even when the room was
    // widened for a longer catalogue text.
    if (FitTypedText(edit, name ? nameRoom : descriptionRoom)) {
        const QString note =
            QStringLiteral("%1 holds at most %2 characters; letters with accents take two.")
                .arg(name ? QStringLiteral("A name") : QStringLiteral("A description"))
                .arg(name ? kNameLimit : kDescriptionLimit);
        limitLabel->setText(note);
        limitLabel->setAccessibleName(note);
        limitLabel->show();
    } else {
        limitLabel->hide();
    }
}

void SpecialsDialog::UpdateSelectedSpecial() {
    const QModelIndex current = specialsList->currentIndex();
    ShipSpecial* record = current.isValid() ? RowRecord(current.row()) : nullptr;
    // The same current-and-selected check as Delete applies, so an unselected current row is not
    // updated.
    if (record == nullptr || !specialsList->selectionModel()->isRowSelected(current.row())) {
        ShowMessage(this, QStringLiteral("Please select a special to update."));
        return;
    }
    const std::string name = ToRecordText(nameEdit->text());
    if (name.empty()) {
        ShowMessage(this, QStringLiteral("Please enter a name."));
        return;
    }
    // One entry a name: another of the same name would shadow it.
    for (const ShipSpecial& other : catalogue) {
        if (&other != record && EqualsNoCase(other.name.view(), name)) {
            ShowMessage(this, QStringLiteral("Another special is named %1 already.")
                                  .arg(FromRecordText(other.name.view())));
            return;
        }
    }
    // Only the catalogue in memory and the row's text change here, and the row keeps its place in
    // the list. The file is written only by accept, so Cancel afterwards leaves the file as it was
    // while the catalogue in memory keeps the change.
    record->name = name;
    record->effect = ToRecordText(descriptionEdit->text());
    record->points = ParseWholeNumber(pointsEdit->text().toStdString());
    QTreeWidgetItem* item = specialsList->topLevelItem(current.row());
    item->setText(0, FromRecordText(record->name.view()));
    item->setText(1, FromRecordText(record->effect.view()));
    item->setText(2, QString::number(record->points));
}

bool SpecialsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Delete is consumed even when nothing is selected, so the list never gets the key itself.
    if (watched == specialsList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedSpecial();
        return true;
    }
    // The resize is not consumed, which lets the list lay itself out before the columns are
    // reapplied.
    if (watched == specialsList && event->type() == QEvent::Resize) {
        ApplyColumnWidths();
    }
    // Anywhere in the list, on a row or below the last one.
    if (watched == specialsList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Accepting takes whatever the fields hold. A double-click below the last row therefore
        // accepts the current fields, and on a row the selection from the first click has already
        // copied that row in.
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SpecialsDialog::accept() {
    // A dialog shown without EditSpecial has no ship, and OK then behaves like Cancel.
    if (ship == nullptr) {
        reject();
        return;
    }
    const std::string name = ToRecordText(nameEdit->text());
    // An empty name leaves the dialog open, with the ship and the catalogue unchanged.
    if (name.empty()) {
        ShowMessage(this, QStringLiteral("Please enter a name."));
        return;
    }
    const std::string description = ToRecordText(descriptionEdit->text());
    const int points = ParseWholeNumber(pointsEdit->text().toStdString());
    // StoreSpecial finds the entry by name or adds one. The ship then takes the name and effect as
    // that catalogue record holds them, and the points from the field.
    const ShipSpecial* record = StoreSpecial(catalogue, name.c_str(), description.c_str(), points);

    ShipSpecial special{};
    special.name = record->name.view();
    special.effect = record->effect.view();
    special.points = points;
    if (slot == -1) {
        // The page opens the dialog only below the limit; a full ship stays as it is.
        if (!AppendSpecial(*ship, special)) {
            reject();
            return;
        }
        // slot now names the appended special, so this dialog points at the slot it has just
        // filled.
        slot = ship->specialCount - 1;
    } else {
        ShipSpecial& target = ship->specials[slot];
        target.name = special.name.view();
        target.effect = special.effect.view();
        target.points = special.points;
    }

    // The ship has already been changed at this point, so a failed save reports the error but
    // still closes the dialog as accepted.
    if (const WriteResult saved =
            write(DirectoryWithSlash(directory) + kSpecialsFileName, FormatSpecialsFile(catalogue));
        !saved) {
        ShowMessage(this, QStringLiteral("The specials catalogue could not be saved:\n%1")
                              .arg(QString::fromStdString(saved.error)));
    }
    QDialog::accept();
}
