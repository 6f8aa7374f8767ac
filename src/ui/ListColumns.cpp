/*
 * A QTreeView that selects and paints a columned list itself, where each logical row spans
 * linesPerRow model rows ("items"), so row numbers convert by multiplying or dividing by
 * linesPerRow. Column widths come from per-column fractions of the viewport width minus a scroll
 * bar's extent. They are applied when set, once on first show, and on resize only while enabled
 * and no divider was dragged. The view's own selection attempts are refused, so key and mouse
 * handlers all go through SelectRow. paintEvent draws the items with alternating row colours and
 * an XOR dotted focus rectangle.
 */
#include "ui/ListColumns.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QVector>

namespace {
// The column format kept beside the header's own alignment.
constexpr int kFormatRole = Qt::UserRole + 1;
// Per-row data lives on the first item of the row, in column 0, under this role.
constexpr int kRowDataRole = Qt::UserRole + 2;

// Centre wins when both bits are set; with neither set the text is left-aligned.
Qt::Alignment AlignmentOf(int format) {
    if (format & ListColumns::FormatCenter) {
        return Qt::AlignHCenter | Qt::AlignVCenter;
    }
    if (format & ListColumns::FormatRight) {
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}
}  // namespace

// Logical row 0 counts as even, so by default the first row is black on pale yellow and the next
// black on white.
ListColumns::ListColumns(QWidget* parent)
    : QTreeView(parent),
      model_(new QStandardItemModel(this)),
      oddTextColor(Qt::black),
      oddBackColor(Qt::white),
      evenTextColor(Qt::black),
      evenBackColor(255, 255, 192) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    // Per-item scrolling makes the scroll bar value an item number, which ItemBounds and RowAt
    // rely on.
    setVerticalScrollMode(ScrollPerItem);
    // Moving the selection never scrolls; the rows stay where the player left them.
    setAutoScroll(false);
    setAllColumnsShowFocus(true);
    setDragEnabled(false);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    // Resizes made by this class set applyingWidths_, so only other resizes, such as a dragged
    // divider, mark the column as sized by the player and stop resize reflow.
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (!applyingWidths_) {
            userSizedColumn_ = true;
        }
    });
}

// Zero or negative becomes 1, so the many divisions by linesPerRow never divide by zero.
void ListColumns::SetLinesPerRow(int lines) {
    linesPerRow = lines > 0 ? lines : 1;
    setSelectionBehavior(SelectRows);
}

void ListColumns::SetRowColors(const QColor& evenText, const QColor& evenBack,
                               const QColor& oddText, const QColor& oddBack) {
    evenTextColor = evenText;
    evenBackColor = evenBack;
    oddTextColor = oddText;
    oddBackColor = oddBack;
    viewport()->update();
}

// An out-of-range column is appended; the width is set under applyingWidths_ so it does not count
// as the player's.
void ListColumns::AddColumn(int column, const QString& title, int format, int width,
                            int /*subItem*/) {
    if (column < 0 || column > model_->columnCount()) {
        column = model_->columnCount();
    }
    model_->insertColumn(column);
    model_->setHeaderData(column, Qt::Horizontal, title, Qt::DisplayRole);
    model_->setHeaderData(column, Qt::Horizontal, format, kFormatRole);
    model_->setHeaderData(column, Qt::Horizontal, QVariant::fromValue(AlignmentOf(format)),
                          Qt::TextAlignmentRole);
    applyingWidths_ = true;
    header()->resizeSection(column, width);
    applyingWidths_ = false;
}

void ListColumns::SetColumnFraction(int column, float fraction) {
    if (column < 0 || column >= kMaxColumns) {
        return;
    }
    columnFractions[static_cast<std::size_t>(column)] = fraction;
    ApplyColumnWidths();
}

// Columns beyond kMaxColumns are dropped; each starts at width 0 and gets its width from its
// fraction.
void ListColumns::SetColumns(std::initializer_list<Column> columns) {
    int index = 0;
    for (const Column& column : columns) {
        if (index >= kMaxColumns) {
            break;
        }
        AddColumn(index, column.title, column.format, 0);
        columnFractions[static_cast<std::size_t>(index)] = column.fraction;
        ++index;
    }
    ApplyColumnWidths();
}

// Example: a viewport 316 wide and a scroll bar extent of 16 give usable 300, and a fraction of
// 0.45f gives a width of 134.
void ListColumns::ApplyColumnWidths() {
    applyingWidths_ = true;
    setUpdatesEnabled(false);
    const float usable =
        static_cast<float>(viewport()->width()) -
        static_cast<float>(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    // The loop stops at the first zero fraction, so that column and those after it keep their
    // widths.
    for (int k = 0; k < kMaxColumns && columnFractions[static_cast<std::size_t>(k)] != 0; ++k) {
        // The exact product of the two floats, truncated: rounding it to a float
        // first would turn 300 x 0.45f (134.99999...) into 135.
        const double product = static_cast<double>(usable) *
                               static_cast<double>(columnFractions[static_cast<std::size_t>(k)]);
        header()->resizeSection(k, static_cast<int>(product));
    }
    setUpdatesEnabled(true);
    applyingWidths_ = false;
}

// Inserts linesPerRow items at the row's first item, each at the same spot; a row equal to
// RowCount appends, and anything further is ignored.
void ListColumns::InsertRow(int row) {
    const int item = row * linesPerRow;
    if (item < 0 || item > model_->rowCount()) {
        return;
    }
    for (int line = 0; line < linesPerRow; ++line) {
        model_->insertRow(item);
    }
}

// An out-of-range row, line or column gives an invalid index and the write is skipped.
void ListColumns::SetCellText(int row, int line, int column, const QString& text) {
    const QModelIndex index = model_->index(row * linesPerRow + line, column);
    if (index.isValid()) {
        model_->setData(index, text, Qt::DisplayRole);
    }
}

// Out of range yields an empty string.
QString ListColumns::CellText(int row, int line, int column) const {
    return model_->index(row * linesPerRow + line, column).data(Qt::DisplayRole).toString();
}

void ListColumns::SetRowData(int row, const QVariant& data) {
    const QModelIndex index = model_->index(row * linesPerRow, 0);
    if (index.isValid()) {
        model_->setData(index, data, kRowDataRole);
    }
}

QVariant ListColumns::RowData(int row) const {
    return model_->index(row * linesPerRow, 0).data(kRowDataRole);
}

// The lowest selected item divided by linesPerRow; with linesPerRow 2 and items 4 and 5 selected
// this gives row 2, and -1 when nothing is selected.
int ListColumns::SelectedRow() const {
    int first = -1;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (first < 0 || index.row() < first) {
            first = index.row();
        }
    }
    return first < 0 ? -1 : first / linesPerRow;
}

// An out-of-range row, or a list with no columns, clears both selection and current index.
// Otherwise every line and column of the row's block is selected.
void ListColumns::SelectRow(int row) {
    QItemSelectionModel* selection = selectionModel();
    if (row < 0 || row >= RowCount() || model_->columnCount() == 0) {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex first = model_->index(row * linesPerRow, 0);
        const QModelIndex last =
            model_->index(row * linesPerRow + linesPerRow - 1, model_->columnCount() - 1);
        selection->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
        // The current item follows the selection so a screen reader announces it.
        selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    viewport()->update();
}

// Integer division, so a trailing partial block of items is not counted as a row.
int ListColumns::RowCount() const {
    return model_->rowCount() / linesPerRow;
}

// After removal the same row number is reselected, which now holds the next row, or the previous
// one when the last was removed; removing the only row clears the selection.
void ListColumns::DeleteRow(int row) {
    const int item = row * linesPerRow;
    if (item >= 0 && item + linesPerRow <= model_->rowCount()) {
        model_->removeRows(item, linesPerRow);
    }
    if (row >= RowCount()) {
        row = row - 1;
    }
    SelectRow(row);
}

QItemSelectionModel::SelectionFlags ListColumns::selectionCommand(const QModelIndex&,
                                                                  const QEvent*) const {
    // The view's own attempts to select on a key or a click are refused: rows are
    // selected only through SelectRow.
    return QItemSelectionModel::NoUpdate;
}

int ListColumns::FormatOf(int column) const {
    return model_->headerData(column, Qt::Horizontal, kFormatRole).toInt();
}

// The first item's height stands for every item because rows are uniform; 0 when the list is
// empty.
int ListColumns::RowHeight() const {
    if (model_->rowCount() == 0) {
        return 0;
    }
    return rowHeight(model_->index(0, 0));
}

// The top comes from the scroll bar value, an item count under per-item scrolling. The rectangle
// spans the whole header length, shifted by its horizontal offset.
QRect ListColumns::ItemBounds(int item) const {
    const int height = RowHeight();
    const int top = (item - verticalScrollBar()->value()) * height;
    return QRect(-header()->offset(), top, header()->length(), height);
}

// Example: with height 20, scroll value 3 and y 45, the item is 5, which is row 2 when linesPerRow
// is 2; points outside the header span or past the last item give -1.
int ListColumns::RowAt(const QPoint& position) const {
    const int height = RowHeight();
    if (height <= 0 || position.y() < 0) {
        return -1;
    }
    const int item = verticalScrollBar()->value() + position.y() / height;
    if (item >= model_->rowCount()) {
        return -1;
    }
    const QRect bounds = ItemBounds(item);
    if (position.x() < bounds.left() || position.x() > bounds.left() + bounds.width()) {
        return -1;
    }
    return item / linesPerRow;
}

// Everything is painted here rather than by the base view; the selected row gets its focus
// rectangle whether or not the view has focus.
void ListColumns::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.setFont(font());
    const int count = model_->rowCount();
    const int height = RowHeight();
    if (count == 0 || height <= 0) {
        return;
    }
    // Only the items wholly in view are painted.
    const int first = verticalScrollBar()->value();
    const int end = first + viewport()->height() / height;
    for (int item = first; item < end && item < count; ++item) {
        PaintItem(painter, item);
    }
    const int row = SelectedRow();
    if (row >= 0) {
        const QRect top = ItemBounds(row * linesPerRow);
        const QRect bottom = ItemBounds(row * linesPerRow + linesPerRow - 1);
        // One rectangle runs from the top of the row's first line to the bottom of its last,
        // across the full header width.
        PaintFocusRect(painter, QRect(QPoint(top.left(), top.top()),
                                      QPoint(top.left() + top.width(), bottom.bottom())));
    }
}

// Selected items use the palette highlight, in the active group only while focused. Other items
// alternate by logical row, so all lines of a row share colours.
void ListColumns::PaintItem(QPainter& painter, int item) {
    const QRect bounds = ItemBounds(item);
    QColor text;
    QColor back;
    if (selectionModel()->isRowSelected(item, QModelIndex())) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        text = palette().color(group, QPalette::HighlightedText);
        back = palette().color(group, QPalette::Highlight);
    } else if ((item / linesPerRow) % 2 == 0) {
        text = evenTextColor;
        back = evenBackColor;
    } else {
        text = oddTextColor;
        back = oddBackColor;
    }
    // Nothing is drawn for an item unless column 0 has a positive fraction.
    if (!(columnFractions[0] > 0)) {
        return;
    }
    const QFontMetrics metrics(painter.font());
    int x = bounds.left();
    for (int k = 0; k < model_->columnCount(); ++k) {
        const int width = header()->sectionSize(k);
        // Cells start one pixel right of the row's edge and touch each other.
        const QRect cell(x + 1, bounds.top(), width, bounds.height());
        const QString cellText = model_->index(item, k).data(Qt::DisplayRole).toString();
        const int textWidth = metrics.horizontalAdvance(cellText);
        const int format = FormatOf(k);
        int textX = cell.left();
        // Example: a cell 100 wide with text 40 wide starts centred text at left + 30 and
        // right-aligned text at left + 54, leaving a 6-pixel margin.
        if (format & FormatCenter) {
            textX = cell.left() + (cell.width() - textWidth) / 2;
        } else if (format & FormatRight) {
            textX = cell.left() + cell.width() - textWidth - 6;
        }
        painter.save();
        painter.setClipRect(cell);
        painter.fillRect(cell, back);
        painter.setPen(text);
        // The baseline sits one pixel below the cell top plus the font's ascent.
        painter.drawText(QPoint(textX, cell.top() + 1 + metrics.ascent()), cellText);
        painter.restore();
        x += width;
        // Painting stops at the column before the first non-positive fraction, so later columns
        // are never drawn.
        if (k + 1 >= kMaxColumns || !(columnFractions[static_cast<std::size_t>(k + 1)] > 0)) {
            break;
        }
    }
}

// The outline is walked top edge left to right, right edge down, bottom right to left, then left
// edge up. The step counter carries on across corners, and the guards keep one-pixel-high or
// one-pixel-wide rectangles from visiting a pixel twice.
void ListColumns::PaintFocusRect(QPainter& painter, const QRect& rect) {
    // A dotted rectangle that inverts what lies under it, every other pixel of the
    // outline starting at the top left corner, each pixel once.
    QVector<QPoint> dots;
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();
    int step = 0;
    auto add = [&](int x, int y) {
        if (step++ % 2 == 0) {
            dots.append(QPoint(x, y));
        }
    };
    for (int x = left; x <= right; ++x) {
        add(x, top);
    }
    for (int y = top + 1; y <= bottom; ++y) {
        add(right, y);
    }
    for (int x = right - 1; x >= left && bottom > top; --x) {
        add(x, bottom);
    }
    for (int y = bottom - 1; y > top && right > left; --y) {
        add(left, y);
    }
    painter.save();
    painter.setClipping(false);
    // XOR with white inverts each pixel; a second pass would restore it, which is why each pixel
    // is added once.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawPoints(dots.constData(), static_cast<int>(dots.size()));
    painter.restore();
}

// Up and Down move one row and stop at the ends. With nothing selected, Down picks row 0 if any
// rows exist and Up does nothing.
void ListColumns::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        const int selected = SelectedRow();
        const int rows = RowCount();
        int target = -1;
        if (event->key() == Qt::Key_Up && selected > 0) {
            target = selected - 1;
        } else if (event->key() == Qt::Key_Down && selected < rows - 1) {
            target = selected + 1;
        }
        if (target >= 0) {
            SelectRow(target);
        }
        event->accept();
        return;
    }
    // After other keys the selection is re-applied so it again covers the whole row block and the
    // current index.
    QTreeView::keyPressEvent(event);
    SelectRow(SelectedRow());
}

// A click on empty space gives -1 and clears the selection; other buttons are accepted so the base
// view does not act on them.
void ListColumns::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SelectRow(RowAt(event->position().toPoint()));
    }
    event->accept();
}

void ListColumns::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SelectRow(RowAt(event->position().toPoint()));
        // Emits -1 when the double click misses every row.
        emit RowDoubleClicked(SelectedRow());
    }
    event->accept();
}

void ListColumns::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void ListColumns::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

// Re-selecting on focus sets the current index again and repaints with active highlight colours.
void ListColumns::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    SelectRow(SelectedRow());
}

// Repaints so the selected row switches to the inactive highlight colours.
void ListColumns::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void ListColumns::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    // A widget has its real width only once it is shown; fractions set before
    // then are applied now, once. Later resizes keep the widths, as a dragged
    // divider does.
    if (!widthsAppliedOnShow_) {
        widthsAppliedOnShow_ = true;
        if (columnFractions[0] != 0) {
            ApplyColumnWidths();
        }
    }
}

// Reflows only when widthsFollowResize_ is set, no column was sized by the player, and the first
// show has applied the widths.
void ListColumns::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    if (widthsFollowResize_ && !userSizedColumn_ && widthsAppliedOnShow_ &&
        columnFractions[0] != 0) {
        ApplyColumnWidths();
    }
}
