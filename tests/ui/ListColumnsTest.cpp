/*
 * Exercises the ListColumns widget with Qt Test under GoogleTest: column widths taken from
 * fractions, row colours, text placement and clipping, the selection highlight and focus outline,
 * keyboard and mouse selection, row deletion and per-row data. Most tests use the ListTest
 * fixture, which shows a three-column list, then either reads header section sizes or samples
 * pixels from a grab of the viewport. Pixel checks rely on a one-pixel column at x = 0 that the
 * cells leave in the base colour, so cell positions start at x = 1. Table-driven tests share one
 * list across their cases, so they clear or reuse its state in order.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include "ui/ListColumns.h"

namespace {

// Gives the per-channel complement that the dotted focus outline is expected to leave, with alpha
// dropped. For example, (10, 20, 200) becomes (245, 235, 55) and white becomes black.
QColor Inverted(QColor color) {
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

// A shown list of three columns (left, centred, right) whose usable width is
// 300 pixels, sized 0.3 / 0.45 / 0.25 as the specials list is.
class ListTest : public testing::Test {
  protected:
    void SetUp() override {
        list.SetLinesPerRow(1);
        list.AddColumn(0, "Name", ListColumns::FormatLeft, 0);
        list.AddColumn(1, "Effect", ListColumns::FormatCenter, 0);
        list.AddColumn(2, "Points", ListColumns::FormatRight, 0);
        list.resize(400, 240);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        // The new width is the old one plus the gap between the target and the current viewport
        // width. This leaves the viewport 300 pixels plus one scroll bar extent wide, and the
        // tests take 300 as the usable width.
        const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
        list.resize(list.width() + 300 + scrollBar - list.viewport()->width(), list.height());
        // The fractions are set after the final resize, so the first sizes come from the 300-pixel
        // width: 90, 134 and 75.
        list.SetColumnFraction(0, 0.3f);
        list.SetColumnFraction(1, 0.45f);
        list.SetColumnFraction(2, 0.25f);
    }

    void AddRows(int count) {
        for (int row = 0; row < count; ++row) {
            // Each row is appended at RowCount() and its cells are left empty.
            list.InsertRow(list.RowCount());
        }
    }

    // Fills one line of a new last row across all three columns; with one line per row, the line
    // argument is always 0.
    void AddRow(const QString& a, const QString& b, const QString& c) {
        const int row = list.RowCount();
        list.InsertRow(row);
        list.SetCellText(row, 0, 0, a);
        list.SetCellText(row, 0, 1, b);
        list.SetCellText(row, 0, 2, c);
    }

    // Grabbing the viewport rather than the widget keeps pixel coordinates in the same space as
    // visualRect.
    QImage Grab() { return list.viewport()->grab().toImage(); }

    QRect RowRect(int row) { return list.visualRect(list.model()->index(row, 0)); }

    // The colour in the middle of a row, well inside the first cell.
    QColor RowColor(const QImage& image, int row) {
        const QRect rect = RowRect(row);
        // x = 80 lies past the unpainted pixel at x = 0 and inside the 90-pixel first column.
        return image.pixelColor(80, rect.center().y());
    }

    QColor Base() { return list.viewport()->palette().color(QPalette::Base); }

    // The event starts out ignored, so isAccepted reports whether the list consumed it rather than
    // the accepted state a new event has.
    bool Press(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        event.ignore();
        QApplication::sendEvent(&list, &event);
        return event.isAccepted();
    }

    ListColumns list;
};

// 300 x 0.3 and 300 x 0.25 give exactly 90 and 75, while the float product for 0.45 is truncated
// rather than rounded.
TEST_F(ListTest, FractionsOfTheUsableWidthAreTruncatedProducts) {
    EXPECT_EQ(list.header()->sectionSize(0), 90);
    EXPECT_EQ(list.header()->sectionSize(1), 134);  // 300 x 0.45f is just below 135
    EXPECT_EQ(list.header()->sectionSize(2), 75);

    list.resize(list.width() + 200, list.height());
    // The short wait lets the resize event be handled before the widths are read.
    QTest::qWait(1);
    EXPECT_EQ(list.header()->sectionSize(0), 90) << "resizing keeps the widths";

    list.header()->resizeSection(1, 40);  // as a dragged divider does
    list.resize(list.width() - 100, list.height());
    // A width set by hand also survives the later shrink.
    EXPECT_EQ(list.header()->sectionSize(1), 40);
}

TEST_F(ListTest, ListsThatFollowResizingStopOnceTheUserSizesAColumn) {
    list.SetWidthsFollowResize(true);
    const int usable = 300;
    list.resize(list.width() + 100, list.height());
    // (300 + 100) x 0.3 = 120, and the last column is 400 x 0.25 = 100.
    EXPECT_EQ(list.header()->sectionSize(0), static_cast<int>((usable + 100) * 0.3));
    EXPECT_EQ(list.header()->sectionSize(2), 100);

    list.header()->resizeSection(1, 40);  // the user drags a divider
    list.resize(list.width() - 100, list.height());
    // Once a divider has been dragged, the shrink by 100 no longer rescales, so the first column
    // stays at 120 instead of going back to 90.
    EXPECT_EQ(list.header()->sectionSize(0), 120);
    EXPECT_EQ(list.header()->sectionSize(1), 40);
}

TEST_F(ListTest, AColumnWithoutAFractionIsNeitherSizedNorPainted) {
    ListColumns other;
    other.AddColumn(0, "A", ListColumns::FormatLeft, 0);
    other.AddColumn(1, "B", ListColumns::FormatLeft, 0);
    other.AddColumn(2, "C", ListColumns::FormatLeft, 0);
    other.resize(400, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.SetColumnFraction(0, 0.25f);
    other.SetColumnFraction(2, 0.25f);  // after an unset column: ends nothing, sizes nothing
    other.header()->resizeSection(1, 60);
    other.header()->resizeSection(2, 60);
    // A column without a fraction keeps whatever size it was given by hand.
    EXPECT_EQ(other.header()->sectionSize(1), 60);
    other.InsertRow(0);

    const QImage image = other.viewport()->grab().toImage();
    const int y = other.visualRect(other.model()->index(0, 0)).center().y();
    const int firstWidth = other.header()->sectionSize(0);
    // Because cells start at x = 1, firstWidth - 2 lies inside column 0, which is painted light
    // yellow. firstWidth + 30 lies in column 1, which has no fraction and shows only the base
    // colour.
    EXPECT_EQ(image.pixelColor(firstWidth - 2, y), QColor(255, 255, 192));
    EXPECT_EQ(image.pixelColor(firstWidth + 30, y),
              other.viewport()->palette().color(QPalette::Base));
}

// One colour scenario: whether SetRowColors is called first, and the backgrounds expected on even
// and odd rows.
struct ColorCase {
    const char* name;
    bool setColors;
    QColor even;
    QColor odd;
};

TEST_F(ListTest, RowsAlternateTheirColoursAndLeaveTheFirstPixelColumn) {
    const ColorCase cases[] = {
        {"defaults: light yellow then white", false, QColor(255, 255, 192), Qt::white},
        {"the ships page's black and white", true, Qt::black, Qt::white},
    };
    AddRows(4);
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults case must run first, because the colours set by the second case are never
        // reset.
        if (c.setColors) {
            list.SetRowColors(Qt::white, Qt::black, Qt::black, Qt::white);
        }
        const QImage image = Grab();
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(RowColor(image, row), row % 2 == 0 ? c.even : c.odd) << "row " << row;
            // x = 0 stays in the base colour while x = 1 already has the row colour, so row
            // painting begins exactly one pixel in.
            EXPECT_EQ(image.pixelColor(0, RowRect(row).center().y()), Base()) << "row " << row;
            EXPECT_EQ(image.pixelColor(1, RowRect(row).center().y()), RowColor(image, row));
        }
    }
}

TEST_F(ListTest, TextTakesItsRowsTextColour) {
    list.SetRowColors(Qt::white, Qt::black, Qt::black, Qt::white);
    AddRow("MMMM", "", "");
    AddRow("MMMM", "", "");
    const QImage image = Grab();
    for (int row = 0; row < 2; ++row) {
        // With these colours, row 0 has a black background and white text, and row 1 the reverse,
        // so each text colour differs from its row's background.
        const QColor text = row == 0 ? Qt::white : Qt::black;
        bool found = false;
        const QRect rect = RowRect(row);
        // Scans the start of the first cell for any pixel in the expected text colour, which the
        // glyphs of "MMMM" should supply somewhere between x = 1 and 39.
        for (int x = 1; x < 40 && !found; ++x) {
            for (int y = rect.top(); y <= rect.bottom() && !found; ++y) {
                found = image.pixelColor(x, y) == text;
            }
        }
        EXPECT_TRUE(found) << "row " << row;
    }
}

TEST_F(ListTest, AnEmptyListPaintsNothing) {
    const QImage image = Grab();
    // Sampling every third pixel in each direction still spans the whole viewport.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            ASSERT_EQ(image.pixelColor(x, y), Base()) << x << "," << y;
        }
    }
    // -1 is the no-selection value used throughout these tests.
    EXPECT_EQ(list.SelectedRow(), -1);
    EXPECT_EQ(list.RowCount(), 0);
}

TEST_F(ListTest, TheSelectedRowShowsTheHighlightOfItsFocusStateAndTheFocusRectangle) {
    QPalette palette = list.palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 200));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(250, 250, 0));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(120, 120, 120));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 80, 0));
    list.setPalette(palette);
    AddRows(3);
    list.SelectRow(1);
    // Activating the window lets the later setFocus call give the list focus, which the focused
    // case asserts.
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));

    struct {
        const char* name;
        bool focus;
        QColor back;
    } cases[] = {{"without focus", false, QColor(120, 120, 120)},
                 {"with focus", true, QColor(10, 20, 200)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.focus) {
            list.setFocus();
        } else {
            list.clearFocus();
        }
        ASSERT_EQ(list.hasFocus(), c.focus);
        const QImage image = Grab();
        const QRect row = RowRect(1);
        // The unfocused case expects the inactive highlight and the focused case the active one,
        // while both neighbours keep the light yellow default.
        EXPECT_EQ(RowColor(image, 1), c.back);
        EXPECT_EQ(RowColor(image, 0), QColor(255, 255, 192));
        EXPECT_EQ(RowColor(image, 2), QColor(255, 255, 192));
        // The dotted outline inverts every other pixel, from the top left corner
        // (the pixel column the cells leave out) to the end of the last cell.
        const int right = list.header()->length();
        // The expected colour at x = 0 is based on the base colour, since the outline covers that
        // unpainted pixel. Even x are inverted and odd x are left unchanged, up to x = header
        // length, which is the last cell's final pixel.
        for (int x = 0; x <= right; ++x) {
            const QColor under = x == 0 ? Base() : c.back;
            ASSERT_EQ(image.pixelColor(x, row.top()), x % 2 == 0 ? Inverted(under) : under)
                << "top edge at " << x;
        }
        EXPECT_EQ(image.pixelColor(right + 1, row.top()), Base());
        int dotted = 0;
        for (int x = 1; x < right; ++x) {
            dotted += image.pixelColor(x, row.bottom()) == Inverted(c.back) ? 1 : 0;
        }
        // The phase of the pattern along the bottom edge is not fixed, so only the count is
        // checked: about half of the right - 1 pixels are inverted.
        EXPECT_NEAR(dotted, (right - 1) / 2, 1) << "bottom edge";
        // The outline must stay inside the selected row's rectangle.
        EXPECT_EQ(image.pixelColor(2, row.top() - 1), QColor(255, 255, 192)) << "row 0 untouched";
        EXPECT_EQ(image.pixelColor(2, row.bottom() + 1), QColor(255, 255, 192))
            << "row 2 untouched";
    }
}

// Finds the leftmost and rightmost columns in `cell` holding a pixel other than `back`.
std::pair<int, int> InkSpan(const QImage& image, const QRect& cell, const QColor& back) {
    int first = -1;
    int last = -1;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            if (image.pixelColor(x, y) != back) {
                if (first < 0) {
                    first = x;
                }
                last = x;
                break;
            }
        }
    }
    // Each pixel column stops at its first ink pixel, so first is set at most once. Both values
    // stay -1 when the cell holds only background.
    return {first, last};
}

TEST_F(ListTest, TextIsPlacedByColumnAlignmentAndClippedToItsCell) {
    // Rows 0 (short texts) and 2 (texts wider than any cell); both light yellow.
    const QString wide = QString("W").repeated(60);
    AddRow("MM", "MM", "MM");
    AddRow("", "", "");
    AddRow(wide, wide, wide);
    const QImage image = Grab();
    const QColor back(255, 255, 192);
    const QRect row0 = RowRect(0);
    const QRect row2 = RowRect(2);
    // Rebuilds a cell rectangle from the header sizes, starting at x = 1. For example, column 2
    // starts at 1 + 90 + 134 = 225.
    auto cell = [&](int column, const QRect& row) {
        int x = 1;
        for (int k = 0; k < column; ++k) {
            x += list.header()->sectionSize(k);
        }
        return QRect(x, row.top(), list.header()->sectionSize(column), row.height());
    };
    const int glyph = 2;  // a glyph's side bearing

    const auto [leftFirst, leftLast] = InkSpan(image, cell(0, row0), back);
    EXPECT_NEAR(leftFirst, cell(0, row0).left(), glyph);
    const auto [centreFirst, centreLast] = InkSpan(image, cell(1, row0), back);
    EXPECT_NEAR((centreFirst + centreLast) / 2.0, cell(1, row0).center().x(), glyph + 1);
    const auto [rightFirst, rightLast] = InkSpan(image, cell(2, row0), back);
    // Right-aligned text is expected to end six pixels short of the cell's right edge; the wide
    // case below expects the same.
    EXPECT_NEAR(rightLast, cell(2, row0).right() - 6, glyph);

    // Wide texts fill their cells and stop at the cell edges: the left one keeps
    // its start, the right one its end six pixels in, the centred one loses both.
    for (int column = 0; column < 3; ++column) {
        const auto [first, last] = InkSpan(image, cell(column, row2), back);
        SCOPED_TRACE(column);
        EXPECT_LE(first, cell(column, row2).left() + glyph);
        if (column == 2) {
            EXPECT_NEAR(last, cell(column, row2).right() - 6, glyph);
        } else {
            // Left-aligned and centred wide text must reach within glyph + 8 pixels of the right
            // edge, which leaves room for a last glyph cut by the clip.
            EXPECT_GE(last, cell(column, row2).right() - glyph - 8);
        }
    }
    EXPECT_EQ(image.pixelColor(0, row2.center().y()), Base()) << "nothing spills left";
    // 1 + header length is the last cell's final pixel, so this sample lies three pixels past the
    // cells.
    const int pastCells = 1 + list.header()->length() + 3;
    EXPECT_EQ(image.pixelColor(pastCells, row2.center().y()), Base()) << "nothing spills right";
}

// One keypress scenario: row count, selection before the key, the key itself, and the expected
// selection after it.
struct KeyCase {
    const char* name;
    int rows;
    int before;
    int key;
    int after;
};

TEST_F(ListTest, UpAndDownMoveTheSelectionAndAreAlwaysConsumed) {
    const KeyCase cases[] = {
        {"down moves", 3, 0, Qt::Key_Down, 1},
        {"up moves", 3, 2, Qt::Key_Up, 1},
        {"up on the first row stays", 3, 0, Qt::Key_Up, 0},
        {"down on the last row stays", 3, 2, Qt::Key_Down, 2},
        {"down with none selected takes the first", 3, -1, Qt::Key_Down, 0},
        {"up with none selected selects nothing", 3, -1, Qt::Key_Up, -1},
        {"down in an empty list", 0, -1, Qt::Key_Down, -1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list carries over between cases, so it is emptied before each one.
        while (list.RowCount() > 0) {
            list.DeleteRow(0);
        }
        AddRows(c.rows);
        list.SelectRow(c.before);
        // Every case expects the key to be consumed, even when the selection cannot move.
        EXPECT_TRUE(Press(c.key));
        EXPECT_EQ(list.SelectedRow(), c.after);
    }
}

TEST_F(ListTest, OtherKeysNeverSelect) {
    AddRows(5);
    list.SelectRow(2);
    for (int key : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_A, Qt::Key_Space}) {
        // The return value is ignored because only the selection matters here.
        Press(key);
        EXPECT_EQ(list.SelectedRow(), 2) << key;
    }
    list.SelectRow(-1);
    // End with nothing selected still selects nothing.
    Press(Qt::Key_End);
    EXPECT_EQ(list.SelectedRow(), -1);
}

TEST_F(ListTest, AClickSelectsTheRowUnderItAndBelowTheRowsSelectsNothing) {
    AddRows(3);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(200, RowRect(1).center().y()));
    EXPECT_EQ(list.SelectedRow(), 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, RowRect(2).center().y()));
    EXPECT_EQ(list.SelectedRow(), 2);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(200, RowRect(2).bottom() + RowRect(2).height() * 2));
    EXPECT_EQ(list.SelectedRow(), -1);
}

TEST_F(ListTest, ADoubleClickIsReportedWithTheRowUnderIt) {
    AddRows(3);
    QSignalSpy spy(&list, &ListColumns::RowDoubleClicked);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, RowRect(2).center().y()));
    ASSERT_EQ(spy.count(), 1);
    // The signal's first argument is the row index, and the double click also selects that row.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(list.SelectedRow(), 2);
}

// One deletion scenario: row count, selected row, deleted row, the selection expected afterwards,
// and the text of row 0 expected at that selection.
struct DeleteCase {
    const char* name;
    int rows;
    int selected;
    int deleted;
    int after;
    const char* selectedText;
};

TEST_F(ListTest, DeleteRowSelectsTheRowThatTookItsPlace) {
    const DeleteCase cases[] = {
        {"the last of three", 3, 2, 2, 1, "row 1"},
        {"the first of three", 3, 0, 0, 0, "row 1"},
        {"the middle of three", 3, 1, 1, 1, "row 2"},
        {"the only row", 1, 0, 0, -1, ""},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        while (list.RowCount() > 0) {
            list.DeleteRow(0);
        }
        for (int row = 0; row < c.rows; ++row) {
            AddRow(QString("row %1").arg(row), "", "");
        }
        list.SelectRow(c.selected);
        // For the last of three, deleting row 2 leaves rows 0 and 1 and selects 1 ("row 1"). For
        // the first of three, "row 1" moves up to index 0 and is selected there.
        list.DeleteRow(c.deleted);
        EXPECT_EQ(list.RowCount(), c.rows - 1);
        EXPECT_EQ(list.SelectedRow(), c.after);
        // The text check is skipped when no row stays selected.
        if (c.after >= 0) {
            EXPECT_EQ(list.CellText(c.after, 0, 0), c.selectedText);
        }
    }
}

TEST_F(ListTest, RowsCarryTheirDataAndMissingRowsNone) {
    AddRows(2);
    list.SetRowData(0, 10);
    list.SetRowData(1, 20);
    // Data moves with its row: after row 0 is deleted, the value 20 is found at index 0. Indices
    // past the end or below zero give an invalid QVariant.
    list.DeleteRow(0);
    EXPECT_EQ(list.RowData(0), QVariant(20));
    EXPECT_FALSE(list.RowData(1).isValid());
    EXPECT_FALSE(list.RowData(-1).isValid());
}

TEST_F(ListTest, SelectingARowOutsideTheListClearsTheSelection) {
    AddRows(2);
    list.SelectRow(1);
    // Row 2 is one past the end of a two-row list.
    list.SelectRow(2);
    EXPECT_EQ(list.SelectedRow(), -1);
    list.SelectRow(0);
    list.SelectRow(-1);
    EXPECT_EQ(list.SelectedRow(), -1);
}

}  // namespace
