#include "ui/ShipCardPrinter.h"

#include <QPdfWriter>

#include "fleet/GamePack.h"
#include "ui/GamePackPrinter.h"
#include "ui/PdfExport.h"

bool PaintShipCard(QPagedPaintDevice& device, const ShipCard& card) {
    return PaintRecordCards(device, {SingleShipRecordCard(card)});
}

WriteResult ExportShipCardPdf(const QString& path, const ShipCard& card, const QLocale& locale) {
    return WritePdf(path, QString::fromStdString(card.name), locale,
                    [&card](QPdfWriter& writer) { return PaintShipCard(writer, card); });
}
