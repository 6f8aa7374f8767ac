#include "ui/ShipCardPrinter.h"

#include "ui/PdfExport.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <algorithm>

namespace {

QString Html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

template <std::size_t N>
QString TableRow(const std::array<std::string, N>& cells, const char* cellTag,
                 const char* firstAlign, const char* otherAlign) {
    QString row = QStringLiteral("<tr>");
    for (std::size_t i = 0; i < N; ++i) {
        row += QStringLiteral("<%1 align=\"%2\">%3</%1>")
                   .arg(QLatin1String(cellTag), QLatin1String(i == 0 ? firstAlign : otherAlign),
                        Html(cells[i]));
    }
    return row + QStringLiteral("</tr>");
}

template <std::size_t N>
std::array<std::string, N> Headers(const std::array<const char*, N>& columns) {
    std::array<std::string, N> cells;
    std::copy(columns.begin(), columns.end(), cells.begin());
    return cells;
}

const QString kTable = QStringLiteral(
    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\" border=\"1\" "
    "style=\"border-collapse: collapse; border-color: #808080\">");

}  // namespace

QString ShipCardHtml(const ShipCard& card) {
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<h1>%1</h1>")
                .arg(card.name.empty() ? QStringLiteral("(no class name)") : Html(card.name));
    html += QStringLiteral("<p><b>Fleet:</b> %1<br><b>Type:</b> %2</p>")
                .arg(Html(card.fleet), Html(card.type));
    html += QStringLiteral("<p style=\"font-size: large\"><b>Points:</b> %1</p>")
                .arg(Html(CardPointsLine(card)));

    html += kTable + QStringLiteral("<tr>");
    for (const auto& [label, value] : card.statistics) {
        html += QStringLiteral("<th align=\"center\">%1</th>").arg(Html(label));
    }
    html += QStringLiteral("</tr><tr>");
    for (const auto& [label, value] : card.statistics) {
        html += QStringLiteral("<td align=\"center\">%1</td>").arg(Html(value));
    }
    html += QStringLiteral("</tr></table>");

    html += QStringLiteral("<h3>Weapons</h3>");
    if (card.weapons.empty()) {
        html += QStringLiteral("<p>None.</p>");
    } else {
        html += kTable + TableRow(Headers(kCardWeaponColumns), "th", "left", "center");
        for (const auto& row : card.weapons) {
            html += TableRow(row, "td", "left", "center");
        }
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("<h3>Specials</h3>");
    if (card.specials.empty()) {
        html += QStringLiteral("<p>None.</p>");
    } else {
        html += kTable + TableRow(Headers(kCardSpecialColumns), "th", "left", "left");
        for (const auto& row : card.specials) {
            html += TableRow(row, "td", "left", "left");
        }
        html += QStringLiteral("</table>");
    }
    if (!card.notes.empty()) {
        html += QStringLiteral("<h3>Notes</h3><p>%1</p>")
                    .arg(Html(card.notes).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    }
    return html + QStringLiteral("</body></html>");
}

bool PaintShipCard(QPagedPaintDevice& device, const ShipCard& card) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setHtml(ShipCardHtml(card));

    // The document is laid out in screen pixels (96 to the inch) and scaled to
    // the device; a card longer than the page is made smaller, never split.
    const double scale = device.logicalDpiX() / 96.0;
    const QSizeF page(device.width() / scale, device.height() / scale);
    document.setTextWidth(page.width());
    const double fit = std::min(1.0, page.height() / std::max(1.0, document.size().height()));
    painter.scale(scale * fit, scale * fit);
    document.drawContents(&painter);
    return painter.end();
}

WriteResult ExportShipCardPdf(const QString& path, const ShipCard& card) {
    return WritePdf(path, QString::fromStdString(card.name),
                    [&card](QPdfWriter& writer) { return PaintShipCard(writer, card); });
}
