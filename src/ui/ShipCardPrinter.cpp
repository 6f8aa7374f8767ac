/*
 * Draws, exports and prepares for printing the Ships page's card by handing a one-card list to the
 * game pack's record card painter. The print job wraps a card supplier. Print and export both work
 * from one copy taken when the printout is made, while the plain text and the suggested PDF path
 * call the supplier again each time.
 */
#include "ui/ShipCardPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QStandardPaths>

#include "fleet/GamePack.h"
#include "ui/GamePackPrinter.h"
#include "ui/PdfExport.h"

namespace {

// Falls back to the home folder when there is no documents folder or it is not a directory. A '/'
// in the name becomes '-', so "Escort 1/2" gives "Escort 1-2.pdf", and an empty name, "." or ".."
// gives "Ship.pdf".
QString CardPdfPath(const ShipCard& card) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    // A name the file system would take apart is no file name.
    QString name = QString::fromStdString(card.name);
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        name = QStringLiteral("Ship");
    }
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

}  // namespace

bool PaintShipCard(QPagedPaintDevice& device, const ShipCard& card) {
    return PaintRecordCards(device, {SingleShipRecordCard(card)});
}

WriteResult ExportShipCardPdf(const QString& path, const ShipCard& card, const QLocale& locale) {
    return WritePdf(path, QString::fromStdString(card.name), locale,
                    [&card](QPdfWriter& writer) { return PaintShipCard(writer, card); });
}

PrintJob ShipCardPrintJob(std::function<bool()> ready, std::function<ShipCard()> card) {
    return {.ready = std::move(ready),
            .printout =
                [card] {
                    // Taking one copy here means printing and PDF export paint the same card even
                    // if the supplier would later return another.
                    const ShipCard shown = card();
                    return Printout{
                        QString::fromStdString(shown.name),
                        [shown](QPagedPaintDevice& device) { return PaintShipCard(device, shown); },
                        [shown](const QString& path, const QLocale& locale) {
                            return ExportShipCardPdf(path, shown, locale);
                        }};
                },
            .text = [card] { return QString::fromStdString(FormatCardText(card())); },
            .suggestedPdf = [card] { return CardPdfPath(card()); },
            .notPrinted = QStringLiteral("The card could not be printed."),
            .pdfNotSaved = QStringLiteral("The card was not saved. ")};
}
