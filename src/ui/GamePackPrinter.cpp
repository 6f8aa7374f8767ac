/*
 * Paints a game pack onto a paged device: first a roster sheet, then record cards. The sheet is
 * cut into HTML blocks that are never split across pages; a block that is too tall is shrunk. Each
 * card is HTML laid out by a QTextDocument at the device's resolution, with hit boxes drawn below
 * the text. LayOutCards gives each card one to three thirds of a page, a page and a scale.
 * DrawCards and PlaceRecordCards both work from that layout. PaintGamePack draws the sheet and
 * then starts the cards on a new page. The PDF and print-job helpers wrap PaintGamePack.
 */
#include "ui/GamePackPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <memory>

#include "ui/Paper.h"
#include "ui/PdfExport.h"

namespace {

// A card fills one, two or three whole thirds of a page's height.
constexpr int kThirds = 3;
constexpr double kCardGapMm = 4;
constexpr double kPaddingMm = 2.5;
constexpr double kBoxMm = 4;
constexpr double kBoxGapMm = 1.2;
constexpr double kBoxLabelMm = 7;
constexpr double kBoxRowGapMm = 5;  // between rows of boxes side by side
// A table's layout can come out a hair wider than its card, by rounding alone.
constexpr double kTableSlackMm = 0.25;
// The base font size of card text and of sheet text, in points.
constexpr double kCardPoints = 8.5;
constexpr double kSheetPoints = 10;
// Below this a card is past reading anyway; only a hostile file gets there.
constexpr double kSmallestScale = 1.0 / 256;

// Converts millimetres to device pixels using the vertical logical DPI; at 300 dpi, 4 mm is 4 *
// 300 / 25.4, about 47.2 pixels. Horizontal lengths go through the same function.
double Pixels(const QPaintDevice& device, double mm) {
    return mm * device.logicalDpiY() / 25.4;
}

// Escapes text for the HTML given to QTextDocument, so a name containing < or & shows as written.
QString Html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

// An empty string becomes the fallback, which is inserted without escaping. Every fallback passed
// in this file is plain text.
QString Or(const std::string& text, const char* fallback) {
    return text.empty() ? QString::fromLatin1(fallback) : Html(text);
}

// The opening tag shared by every card table; callers append the rows and the closing </table>
// themselves.
const QString kTable = QStringLiteral(
    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\" "
    "style=\"border-collapse: collapse; border-color: #808080; margin-top: 4px\">");

// One table row of N cells with the given tag, th or td; each cell is escaped and aligned left.
template <std::size_t N>
QString TableRow(const std::array<std::string, N>& cells, const char* tag) {
    QString row = QStringLiteral("<tr>");
    for (const std::string& cell : cells) {
        row += QStringLiteral("<%1 align=\"left\">%2</%1>").arg(QLatin1String(tag), Html(cell));
    }
    return row + QStringLiteral("</tr>");
}

// Copies the column titles into std::string cells so that header rows and data rows are both built
// by TableRow.
template <std::size_t N>
QString HeaderRow(const std::array<const char*, N>& columns) {
    std::array<std::string, N> cells;
    std::copy(columns.begin(), columns.end(), cells.begin());
    return TableRow(cells, "th");
}

// The card's HTML: a title line with the points, then fleet and type, then the statistics as
// labels over values, then weapons, specials and notes.
QString CardHtml(const ShipCard& card) {
    QString html = QStringLiteral(
                       "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                       "<td><span style=\"font-size: 12pt; font-weight: bold\">%1</span></td>"
                       "<td align=\"right\"><b>Points: %2</b></td></tr></table>")
                       .arg(Or(card.name, "(no class name)"), Html(CardPointsLine(card)));
    html += QStringLiteral("<p style=\"margin: 0\">Fleet: %1 &nbsp; &nbsp; Type: %2</p>")
                .arg(Or(card.fleet, "-"), Or(card.type, "-"));
    // A class whose file could not be read has nothing but why.
    if (!card.statistics.empty()) {
        html += kTable + QStringLiteral("<tr>");
        for (const auto& [label, value] : card.statistics) {
            html += QStringLiteral("<th align=\"center\">%1</th>").arg(Html(label));
        }
        html += QStringLiteral("</tr><tr>");
        for (const auto& [label, value] : card.statistics) {
            html += QStringLiteral("<td align=\"center\">%1</td>").arg(Html(value));
        }
        html += QStringLiteral("</tr></table>");

        if (card.weapons.empty()) {
            html += QStringLiteral("<p style=\"margin-top: 4px\">Weapons: none</p>");
        } else {
            // A Points column is added only when there is exactly one weapon-point entry per
            // weapon row. Otherwise the table keeps just kCardWeaponColumns, so a list of the
            // wrong length never puts points beside the wrong weapon.
            if (card.weaponPoints.size() == card.weapons.size()) {
                html += kTable + HeaderRow(std::array<const char*, 5>{
                                     kCardWeaponColumns[0], kCardWeaponColumns[1],
                                     kCardWeaponColumns[2], kCardWeaponColumns[3], "Points"});
                for (std::size_t i = 0; i < card.weapons.size(); ++i) {
                    const auto& row = card.weapons[i];
                    html += TableRow(std::array<std::string, 5>{row[0], row[1], row[2], row[3],
                                                                card.weaponPoints[i]},
                                     "td");
                }
            } else {
                html += kTable + HeaderRow(kCardWeaponColumns);
                for (const auto& row : card.weapons) {
                    html += TableRow(row, "td");
                }
            }
            html += QStringLiteral("</table>");
        }
        if (card.specials.empty()) {
            html += QStringLiteral("<p style=\"margin-top: 4px\">Specials: none</p>");
        } else {
            html += kTable + HeaderRow(kCardSpecialColumns);
            for (const auto& row : card.specials) {
                html += TableRow(row, "td");
            }
            html += QStringLiteral("</table>");
        }
    }
    if (!card.notes.empty()) {
        // The notes are escaped before newlines become <br>; escaping afterwards would turn the
        // inserted tags into visible text.
        html +=
            QStringLiteral("<p style=\"margin-top: 4px; margin-bottom: 0\"><b>Notes:</b> %1</p>")
                .arg(Html(card.notes).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    }
    return html;
}

// Tying the layout to the device makes the document measure in device pixels, the same unit that
// Pixels() returns, so document heights and millimetre lengths can be added. The document margin
// is 0 because CardBox adds its own padding.
void PrepareDocument(QTextDocument& document, QPaintDevice& device, double points) {
    document.documentLayout()->setPaintDevice(&device);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(points);
    document.setDefaultFont(font);
    // A word longer than its line breaks rather than running out of its box.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setDocumentMargin(0);
}

// One record card: its text laid out by a QTextDocument, the hit boxes below.
class CardBox {
  public:
    // record_ is a reference, so the RecordCard must outlive the box. The HTML is set once; later
    // layouts only change the width.
    CardBox(QPaintDevice& device, const RecordCard& record) : device_(device), record_(record) {
        PrepareDocument(document_, device, kCardPoints);
        document_.setHtml(CardHtml(record.card));
    }

    // Lays the card out `width` wide; its height then.
    double LayOut(double width) {
        width_ = width;
        // The text is given the card width minus padding on both sides, but never less than 1, so
        // a very narrow card never gets a zero or negative text width.
        document_.setTextWidth(std::max(1.0, width - 2 * Pixels(device_, kPaddingMm)));
        return Height();
    }

    double Height() const {
        const double padding = Pixels(device_, kPaddingMm);
        // Padding, the laid-out text, the hit boxes and padding again; in the same units as the
        // `width` passed to LayOut.
        return padding + document_.size().height() + BoxesHeight() + padding;
    }

    // False when a table is wider than the card even with its words broken. The
    // slack is a length, not a pixel: at a printer's resolution a pixel is far
    // less than the rounding of a table's columns.
    bool FitsWidth() const {
        // The extra pixel allows for rounding in the document's own size; kTableSlackMm is
        // converted at the device's resolution.
        return document_.size().width() <=
               document_.textWidth() + 1 + Pixels(device_, kTableSlackMm);
    }

    // Draws the card as last laid out, its top left at `at`, `scale` times its size.
    void Draw(QPainter& painter, QPointF at, double scale) {
        // Everything is drawn in unscaled card units and shrunk at once by `scale`. The clip is
        // the frame grown by 2 units on each side, so the frame's pen is not cut off.
        painter.save();
        painter.translate(at);
        painter.scale(scale, scale);
        const QRectF frame(0, 0, width_, Height());
        painter.setClipRect(frame.adjusted(-2, -2, 2, 2));
        painter.setPen(QPen(Qt::black, Pixels(device_, 0.3)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        const double padding = Pixels(device_, kPaddingMm);
        painter.translate(padding, padding);
        document_.drawContents(&painter);
        DrawBoxes(painter, document_.size().height());
        painter.restore();
    }

  private:
    double Inner() const { return document_.textWidth(); }

    // How the rows of boxes lie: boxes per line of a row, lines per row, rows side by side.
    struct Grid {
        int perLine = 1;
        int linesPerRow = 1;
        int columns = 1;
        double rowWidth = 0;
    };
    // Example with Inner 100, label 20 and step 10: perLine is (100 - 20) / 10 = 8. Ten hits then
    // need 2 lines, and perLine is reset to (10 + 1) / 2 = 5, giving two lines of five and a
    // rowWidth of 70.
    Grid BoxGrid() const {
        const double step = Pixels(device_, kBoxMm + kBoxGapMm);
        const double label = Pixels(device_, kBoxLabelMm);
        Grid grid;
        grid.perLine = std::max(1, static_cast<int>((Inner() - label) / step));
        // A card with no hits still counts as one hit here, which keeps the divisions defined;
        // HasBoxes stops such a card from drawing any boxes.
        const int hits = std::max(1, record_.hits);
        grid.linesPerRow = (hits + grid.perLine - 1) / grid.perLine;
        // The lines of a long track share its boxes evenly, not a full few and a stub.
        grid.perLine = (hits + grid.linesPerRow - 1) / grid.linesPerRow;
        grid.rowWidth = label + std::min(hits, grid.perLine) * step;
        if (grid.linesPerRow == 1) {
            const double gap = Pixels(device_, kBoxRowGapMm);
            // Adding one gap to the width fits n rows with n - 1 gaps between them: n * (rowWidth
            // + gap) <= Inner + gap. Only a track that takes a single line may share its width
            // with other ships.
            grid.columns = std::max(1, static_cast<int>((Inner() + gap) / (grid.rowWidth + gap)));
        }
        return grid;
    }

    bool HasBoxes() const { return record_.hits > 0 && record_.ships > 0; }

    // Boxes start two box gaps below the text; each row of ships then takes linesPerRow steps.
    // Rows are ships divided by columns, rounded up: 5 ships in 2 columns take 3 rows.
    double BoxesHeight() const {
        if (!HasBoxes()) {
            return 0;
        }
        const Grid grid = BoxGrid();
        const int rows = (record_.ships + grid.columns - 1) / grid.columns;
        return Pixels(device_, kBoxGapMm * 2) +
               static_cast<double>(rows) * grid.linesPerRow * Pixels(device_, kBoxMm + kBoxGapMm);
    }

    // This must follow the same grid as BoxesHeight, because Height(), and therefore the card's
    // slot and scale, depend on it. `top` is the text height inside the padded frame.
    void DrawBoxes(QPainter& painter, double top) {
        if (!HasBoxes()) {
            return;
        }
        const Grid grid = BoxGrid();
        const double box = Pixels(device_, kBoxMm);
        const double step = Pixels(device_, kBoxMm + kBoxGapMm);
        const double label = Pixels(device_, kBoxLabelMm);
        const double gap = Pixels(device_, kBoxRowGapMm);
        QFont font(QStringLiteral("Sans Serif"));
        font.setPointSizeF(kCardPoints);
        painter.setFont(font);
        painter.setPen(QPen(Qt::black, Pixels(device_, 0.25)));
        painter.setBrush(Qt::white);
        top += Pixels(device_, kBoxGapMm * 2);
        for (int ship = 0; ship < record_.ships; ++ship) {
            const int row = ship / grid.columns;
            // Ship n goes in column n % columns and row n / columns. Its number is right-aligned
            // in the label space, 1.5 mm short of the first box.
            const double left = (ship % grid.columns) * (grid.rowWidth + gap);
            const double y = top + static_cast<double>(row) * grid.linesPerRow * step;
            painter.drawText(QRectF(left, y, label - Pixels(device_, 1.5), box),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(ship + 1));
            for (int hit = 0; hit < record_.hits; ++hit) {
                // Hit h sits on line h / perLine at position h % perLine, so only the last line
                // can be shorter.
                const double x = left + label + (hit % grid.perLine) * step;
                painter.drawRect(QRectF(x, y + (hit / grid.perLine) * step, box, box));
            }
        }
    }

    QPaintDevice& device_;
    const RecordCard& record_;
    QTextDocument document_;
    double width_ = 0;
};

// The scale at which the card, laid out `width` / scale wide, is at most
// `height` tall and no table of it overflows; the card is left laid out so.
double FitScale(CardBox& box, double width, double height) {
    // Laying out at width / scale and then drawing at `scale` keeps the drawn width at `width`. A
    // smaller scale gives each line more room, so the card comes out both lower and narrower in
    // its tables.
    const auto fits = [&](double scale) {
        return box.LayOut(width / scale) * scale <= height && box.FitsWidth();
    };
    if (fits(1)) {
        return 1;
    }
    // Halves the scale until one fits, stopping at kSmallestScale without testing it. Ten
    // bisection steps between that scale and its double then narrow the gap to 1/1024. `small` is
    // kept as the best scale found even when the floor itself does not fit.
    double small = 1;
    do {
        small /= 2;
    } while (small > kSmallestScale && !fits(small));
    double large = small * 2;  // does not fit
    for (int i = 0; i < 10; ++i) {
        const double middle = (small + large) / 2;
        (fits(middle) ? small : large) = middle;
    }
    // The last fits() call may have tried a scale that failed, so the card is laid out again at
    // the chosen scale before anyone draws it.
    box.LayOut(width / small);
    return small;
}

// A page in device pixels cut into three equal thirds with gaps between them. With third 100 and
// gap 10, Slot(2) is 210 and Top(1) is 110.
struct PageArea {
    double width = 0;
    double height = 0;
    double gap = 0;
    double third = 0;  // the height of one third, gaps between thirds left out

    double Slot(int thirds) const { return thirds * third + (thirds - 1) * gap; }
    double Top(int firstThird) const { return firstThird * (third + gap); }
};

PageArea AreaOf(const QPaintDevice& device) {
    PageArea area;
    area.width = device.width();
    area.height = device.height();
    area.gap = Pixels(device, kCardGapMm);
    // Three thirds and two gaps fill the height exactly: with height 1000 and gap 40, a third is
    // 920 / 3, about 306.7.
    area.third = (area.height - (kThirds - 1) * area.gap) / kThirds;
    return area;
}

struct LaidOutCard {
    std::unique_ptr<CardBox> box;
    CardPlace place;
};

// Each card takes the fewest thirds, up to three, that hold its natural height at full width, and
// is then scaled to that slot. A card that does not fit in the thirds left on the current page
// starts a new page. Space left on an earlier page is never filled later: if 2 thirds are used and
// a card needs 2, it goes to the next page.
std::vector<LaidOutCard> LayOutCards(QPaintDevice& device, const std::vector<RecordCard>& cards) {
    const PageArea area = AreaOf(device);
    std::vector<LaidOutCard> laidOut;
    int page = 0;
    int used = 0;
    for (const RecordCard& card : cards) {
        LaidOutCard next{std::make_unique<CardBox>(device, card), {}};
        const double natural = next.box->LayOut(area.width);
        int thirds = 1;
        // A card taller than the whole page still gets only three thirds; FitScale then shrinks
        // it.
        while (thirds < kThirds && natural > area.Slot(thirds)) {
            ++thirds;
        }
        next.place.scale = FitScale(*next.box, area.width, area.Slot(thirds));
        if (used + thirds > kThirds) {
            ++page;
            used = 0;
        }
        next.place.page = page;
        next.place.third = used;
        next.place.thirds = thirds;
        used += thirds;
        laidOut.push_back(std::move(next));
    }
    return laidOut;
}

// Draws the cards; `fresh` says whether the painter is on an empty page.
void DrawCards(QPainter& painter, QPagedPaintDevice& device, const std::vector<RecordCard>& cards,
               bool fresh) {
    // The layout is computed again for this device, so for the same device and cards it matches
    // what PlaceRecordCards reports.
    const PageArea area = AreaOf(device);
    int page = -1;
    for (LaidOutCard& card : LayOutCards(device, cards)) {
        // A new page starts whenever the card's page number changes. For the first card this
        // happens only when the painter is not already on an empty page.
        if (card.place.page != page) {
            if (!fresh) {
                device.newPage();
            }
            fresh = false;
            page = card.place.page;
        }
        // Every card is drawn at the left edge across the full width; only its top comes from its
        // third.
        card.box->Draw(painter, QPointF(0, area.Top(card.place.third)), card.place.scale);
    }
}

// The sheet as blocks that are never split across pages: the heading, then a
// commander with its extras, a squadron with its ships, each problem. Rows are
// tables of the same column widths, so the columns line up from block to block.
struct SheetBlock {
    QString html;
    bool rule = false;          // a line above it, between the rows of a table
    bool keepWithNext = false;  // a heading stays on the page of what it heads
    // Space added above the block, dropped when the block opens a page.
    double spaceBeforeMm = 0;
};

// Arguments are inserted as HTML, so callers escape them. The fixed percentages split every
// block's table in the same way, which is how separate documents keep their columns lined up.
QString SheetRow(const QString& first, const QString& second, const QString& points,
                 bool header = false) {
    const char* cell = header ? "th" : "td";
    return QStringLiteral(
               "<tr><%1 width=\"34%\" align=\"left\">%2</%1>"
               "<%1 width=\"54%\" align=\"left\">%3</%1>"
               "<%1 width=\"12%\" align=\"right\">%4</%1></tr>")
        .arg(QLatin1String(cell), first, second, points);
}

QString SheetTable(const QString& rows) {
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">") + rows +
           QStringLiteral("</table>");
}

QString SheetHeading(const char* title) {
    return QStringLiteral(
               "<p style=\"margin-bottom: 4px\"><span "
               "style=\"font-size: 12pt; font-weight: bold\">%1</span></p>")
        .arg(QLatin1String(title));
}

// Blocks in order: the heading, Commanders, each commander, Squadrons, each squadron, Problems if
// there are any, then the notices.
std::vector<SheetBlock> SheetBlocks(const RosterSheet& sheet) {
    std::vector<SheetBlock> blocks;
    QString head = QStringLiteral(
                       "<p style=\"margin: 0\"><span style=\"font-size: 18pt; font-weight: bold\">"
                       "%1</span></p>")
                       .arg(Or(sheet.name, "Fleet"));
    head += QStringLiteral("<p style=\"margin-top: 6px; margin-bottom: 0\">Fleet list: <b>%1</b>")
                .arg(Html(sheet.list));
    if (!sheet.system.empty()) {
        head += QStringLiteral("<br>Points system: <b>%1</b>").arg(Html(sheet.system));
    }
    head += QStringLiteral("<br>Total: <b>%1</b></p>").arg(Html(sheet.total));
    blocks.push_back({head});

    // The section heading carries the table's header row. It is kept with the next block only when
    // commanders follow, so a "None." section is not tied to the next section.
    blocks.push_back(
        {SheetHeading("Commanders") +
             (sheet.commanders.empty()
                  ? QStringLiteral("<p style=\"margin: 0\">None.</p>")
                  : SheetTable(SheetRow(QStringLiteral("Commander"), QStringLiteral("What it does"),
                                        QStringLiteral("Points"), true))),
         false, !sheet.commanders.empty(), 5});
    for (const SheetCommander& commander : sheet.commanders) {
        QString rows =
            SheetRow(QStringLiteral("<b>%1</b>").arg(Html(commander.label)),
                     Html(CommanderDetailsText(commander)), QString::number(commander.points));
        for (const SheetExtra& extra : commander.extras) {
            QString effects;
            for (const std::string& effect : extra.effects) {
                effects += (effects.isEmpty() ? QString() : QStringLiteral("<br>")) + Html(effect);
            }
            rows += SheetRow(QStringLiteral("&nbsp;&nbsp;+ ") + Html(extra.name), effects,
                             QString::number(extra.points));
        }
        // Each commander's block gets a rule above it, dividing it from the row above.
        blocks.push_back({SheetTable(rows), true});
    }

    blocks.push_back(
        {SheetHeading("Squadrons") +
             (sheet.squadrons.empty()
                  ? QStringLiteral("<p style=\"margin: 0\">None.</p>")
                  : SheetTable(SheetRow(QStringLiteral("Squadron"), QStringLiteral("Ships"),
                                        QStringLiteral("Points"), true))),
         false, !sheet.squadrons.empty(), 5});
    // A squadron's ships are joined with line breaks into one cell; a squadron with no ships shows
    // "-".
    for (const SheetSquadron& squadron : sheet.squadrons) {
        QString ships;
        for (const SheetShip& ship : squadron.ships) {
            ships +=
                (ships.isEmpty() ? QString() : QStringLiteral("<br>")) + Html(ShipLineText(ship));
        }
        blocks.push_back({SheetTable(SheetRow(QStringLiteral("<b>%1</b>").arg(Html(squadron.label)),
                                              ships.isEmpty() ? QStringLiteral("-") : ships,
                                              QString::number(squadron.points))),
                          true});
    }

    if (!sheet.problems.empty()) {
        blocks.push_back({SheetHeading("Problems"), false, true, 5});
        for (const std::string& problem : sheet.problems) {
            blocks.push_back(
                {QStringLiteral("<p style=\"margin: 0\">- %1</p>").arg(Html(problem))});
        }
    }
    for (const std::string& notice : sheet.notices) {
        blocks.push_back({QStringLiteral("<p>Note: %1.</p>").arg(Html(notice)), false, false, 5});
    }
    return blocks;
}

// Draws the sheet over as many pages as it takes, from the painter's page on.
void DrawSheet(QPainter& painter, QPagedPaintDevice& device, const RosterSheet& sheet) {
    // Every block is laid out first, with its scale, so page breaks can look ahead at the next
    // block's height.
    const std::vector<SheetBlock> blocks = SheetBlocks(sheet);
    std::vector<std::unique_ptr<QTextDocument>> documents;
    std::vector<double> scales;
    const double width = device.width();
    const double height = device.height();
    for (const SheetBlock& block : blocks) {
        auto document = std::make_unique<QTextDocument>();
        PrepareDocument(*document, device, kSheetPoints);
        document->setHtml(block.html);
        // A block taller than a page (a commander with very many extras) is drawn smaller.
        double scale = 1;
        document->setTextWidth(width);
        // Each pass shrinks the scale by a tenth and re-wraps the text at width / scale, so the
        // drawn width stays the page width. The loop stops at kSmallestScale even if the block is
        // still too tall.
        while (scale > kSmallestScale && document->size().height() * scale > height) {
            scale *= 0.9;
            document->setTextWidth(width / scale);
        }
        documents.push_back(std::move(document));
        scales.push_back(scale);
    }
    const auto blockHeight = [&](std::size_t i) {
        return documents[i]->size().height() * scales[i];
    };
    double y = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        double needed = blockHeight(i);
        // A heading counts the height of the block after it too, so it moves to a new page with
        // its first row; only one following block is counted.
        if (blocks[i].keepWithNext && i + 1 < blocks.size()) {
            needed += blockHeight(i + 1);
        }
        // The space before a block is added before the page-break test; when a break follows, y is
        // reset and that space disappears.
        if (y > 0) {
            y += Pixels(device, blocks[i].spaceBeforeMm);
        }
        // The y > 0 test means a page is never broken while it is empty, so a block that fits
        // nowhere is drawn at the top of the current page.
        if (y > 0 && y + needed > height) {
            device.newPage();
            y = 0;
        }
        painter.save();
        painter.translate(0, y);
        // The rule is drawn before scaling, at the block's top and across the full page width.
        if (blocks[i].rule) {
            painter.setPen(QPen(QColor(0x80, 0x80, 0x80), Pixels(device, 0.2)));
            painter.drawLine(QPointF(0, 0), QPointF(width, 0));
        }
        painter.scale(scales[i], scales[i]);
        documents[i]->drawContents(&painter);
        painter.restore();
        y += blockHeight(i);
    }
}

}  // namespace

// Returns only the places; the card boxes built for the layout are discarded.
std::vector<CardPlace> PlaceRecordCards(QPagedPaintDevice& device,
                                        const std::vector<RecordCard>& cards) {
    std::vector<CardPlace> places;
    for (const LaidOutCard& card : LayOutCards(device, cards)) {
        places.push_back(card.place);
    }
    return places;
}

// When begin() fails nothing is drawn and the result is false; otherwise the result is end()'s.
// The cards start on the device's first page.
bool PaintRecordCards(QPagedPaintDevice& device, const std::vector<RecordCard>& cards) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    DrawCards(painter, device, cards, true);
    return painter.end();
}

// The sheet is drawn first; DrawCards with fresh false then starts the first card on a new page.
bool PaintGamePack(QPagedPaintDevice& device, const GamePack& pack) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    DrawSheet(painter, device, pack.sheet);
    DrawCards(painter, device, pack.cards, false);
    return painter.end();
}

// WritePdf receives the sheet name with the path and locale, and paints through PaintGamePack on
// its QPdfWriter.
WriteResult ExportGamePackPdf(const QString& path, const GamePack& pack, const QLocale& locale) {
    return WritePdf(path, QString::fromStdString(pack.sheet.name), locale,
                    [&pack](QPdfWriter& writer) { return PaintGamePack(writer, pack); });
}

// The pack is fetched when a printout is made, not when the job is built. That one copy, `shown`,
// is captured by value in both the paint callback and the export callback, so the two use the same
// pack.
PrintJob GamePackPrintJob(std::function<bool()> ready, std::function<GamePack()> pack,
                          std::function<QString()> text, std::function<QString()> suggestedPdf) {
    return {.ready = std::move(ready),
            .printout =
                [pack] {
                    const GamePack shown = pack();
                    return Printout{
                        QString::fromStdString(shown.sheet.name),
                        [shown](QPagedPaintDevice& device) { return PaintGamePack(device, shown); },
                        [shown](const QString& path, const QLocale& locale) {
                            return ExportGamePackPdf(path, shown, locale);
                        }};
                },
            .text = std::move(text),
            .suggestedPdf = std::move(suggestedPdf),
            .notPrinted = QStringLiteral("The fleet could not be printed."),
            .pdfNotSaved = QStringLiteral("The roster sheet was not saved. ")};
}
