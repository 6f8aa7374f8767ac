/*
 * Writes a PDF into memory first and then writes the whole file in one step, so a drawing failure
 * leaves nothing at `path`.
 */
#include "ui/PdfExport.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>

#include "ui/FilePath.h"
#include "ui/Paper.h"

WriteResult WritePdf(const QString& path, const QString& title, const QLocale& locale,
                     const std::function<bool(QPdfWriter&)>& paint) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this inner scope, so it is gone before the buffer's bytes are
        // read below; a failed paint returns before any file is touched.
        QPdfWriter writer(&pdf);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Orvalis"));
        writer.setPageLayout(PrintPageLayout(locale));
        if (!paint(writer)) {
            return WriteResult::Failure("The page could not be drawn.");
        }
    }
    return WriteFileAtomically(PathBytes(path), pdf.data().toStdString());
}
