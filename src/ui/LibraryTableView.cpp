/*
 * Replaces the row snapshot a table drag normally shows with a small plate holding the dragged
 * text. startDrag asks the model for the selection's MIME data, and DragPixmap paints that data's
 * text sized for the screen's pixel ratio.
 */
#include "ui/LibraryTableView.h"

#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>

QPixmap DragPixmap(const QString& text, const QFont& font, const QPalette& palette,
                   qreal devicePixelRatio) {
    const QFontMetrics metrics(font);
    const int pad = metrics.height() / 3;
    const QSize size(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad);
    // The pixmap is allocated in device pixels, and the ratio set on it lets the painter below
    // work in logical units.
    QPixmap plate(size * devicePixelRatio);
    plate.setDevicePixelRatio(devicePixelRatio);
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette.color(QPalette::Highlight));
    painter.setBrush(palette.color(QPalette::Base));
    // The half-pixel inset puts the one-pixel outline on pixel centres so antialiasing keeps it
    // sharp.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), pad, pad);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    return plate;
}

void LibraryTableView::startDrag(Qt::DropActions supportedActions) {
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty() || model() == nullptr) {
        return;
    }
    QMimeData* data = model()->mimeData(indexes);
    if (data == nullptr) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QPixmap plate = DragPixmap(data->text(), font(), palette(), devicePixelRatioF());
    drag->setPixmap(plate);
    // A hot spot of x = -8 places the plate 8 pixels right of the pointer, centred on it
    // vertically.
    drag->setHotSpot(QPoint(-8, plate.deviceIndependentSize().toSize().height() / 2));
    drag->exec(supportedActions, defaultDropAction());
}
