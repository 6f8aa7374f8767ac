#include "ui/PdfExport.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>

WriteResult WritePdf(const QString& path, const QString& title,
                     const std::function<bool(QPdfWriter&)>& paint) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Orvalis"));
        const bool letter = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
        writer.setPageSize(QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        if (!paint(writer)) {
            return WriteResult::Failure("The page could not be drawn.");
        }
    }
    return WriteFileAtomically(QFile::encodeName(path).toStdString(), pdf.data().toStdString());
}
