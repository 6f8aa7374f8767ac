#pragma once

#include <QColor>
#include <QString>
#include <QTreeView>
#include <QVariant>
#include <array>
#include <initializer_list>

class QStandardItemModel;

// A report list with a header whose columns take fractions of the usable width,
// banded rows it paints itself, and a selection that changes only through
// SelectRow, a click or the Up/Down keys. The rows live in an item model, so
// assistive technology reads them like any other list.
class ListColumns : public QTreeView {
    Q_OBJECT
  public:
    // The alignment of a column's text; the values a column format takes.
    enum ColumnFormat { FormatLeft = 0, FormatRight = 1, FormatCenter = 2 };
    static constexpr int kMaxColumns = 100;

    explicit ListColumns(QWidget* parent = nullptr);

    // Also makes a click anywhere in a row hit it.
    void SetLinesPerRow(int lines);
    // Even rows (0, 2, 4...) first, text before background. By default black on
    // light yellow (255, 255, 192), then black on white.
    void SetRowColors(const QColor& evenText, const QColor& evenBack, const QColor& oddText,
                      const QColor& oddBack);
    void AddColumn(int column, const QString& title, int format, int width, int subItem = -1);
    // Stores the fraction and sizes every column at once.
    void SetColumnFraction(int column, float fraction);
    // A column's title, alignment and share of the usable width.
    struct Column {
        QString title;
        ColumnFormat format;
        float fraction;
    };
    // Adds these columns from the first on, then sizes them all once.
    void SetColumns(std::initializer_list<Column> columns);
    void ApplyColumnWidths();

    void InsertRow(int row);
    void SetCellText(int row, int line, int column, const QString& text);
    QString CellText(int row, int line, int column) const;
    // A value that goes with the row, such as the index of what it shows; an
    // invalid QVariant for a row that has none or is not there.
    void SetRowData(int row, const QVariant& data);
    QVariant RowData(int row) const;

    int SelectedRow() const;
    // A row outside the list leaves none selected.
    void SelectRow(int row);
    int RowCount() const;
    // Selects the row that takes the deleted one's place, else the new last row.
    void DeleteRow(int row);

    // Off by default: a resize keeps the widths. On, a resize sizes the columns
    // from their fractions again until the user drags a divider; for lists in a
    // window the player can resize.
    void SetWidthsFollowResize(bool follow) { widthsFollowResize_ = follow; }

  signals:
    // A double-click anywhere in the list, with the row selected after it (-1: none).
    void RowDoubleClicked(int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

  private:
    int RowHeight() const;
    // The whole item across every column, in viewport coordinates.
    QRect ItemBounds(int item) const;
    int RowAt(const QPoint& position) const;
    int FormatOf(int column) const;
    void PaintItem(QPainter& painter, int item);
    void PaintFocusRect(QPainter& painter, const QRect& rect);

    QStandardItemModel* model_;
    QColor oddTextColor;
    QColor oddBackColor;
    QColor evenTextColor;
    QColor evenBackColor;
    std::array<float, kMaxColumns> columnFractions{};
    int linesPerRow = 1;
    bool widthsAppliedOnShow_ = false;
    bool widthsFollowResize_ = false;
    bool applyingWidths_ = false;
    bool userSizedColumn_ = false;
};
