/*
 * Prints and previews pages through Qt's dialogs and ties a page to its Print, Preview, Export PDF
 * and Copy as Text commands. PrintPages and PreviewPages both set up a high-resolution printer
 * with the title and the locale's page layout. PrintCommands keeps the page widget and a PrintJob
 * of callbacks; each command first asks `ready`, then fetches a fresh Printout and uses the page's
 * locale. Failures are shown with the job's own message texts.
 */
#include "ui/PrintCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include "ui/DialogRunner.h"
#include "ui/FileCommands.h"
#include "ui/MessageService.h"
#include "ui/Paper.h"

namespace {

void SetUpPrinter(QPrinter& printer, const QString& title, const QLocale& locale) {
    printer.setDocName(title);
    printer.setPageLayout(PrintPageLayout(locale));
}

}  // namespace

PrintResult PrintPages(QWidget* parent, const QString& title, const QLocale& locale,
                       const PaintPages& paint) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, title, locale);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printDialog"));
    // Pages are laid out as a whole; there is no selection or range to print.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // On Cancel nothing is painted.
    if (RunDialog(dialog) != QDialog::Accepted) {
        return PrintResult::Cancelled;
    }
    // The paint callback's bool alone decides between Printed and Failed.
    return paint(printer) ? PrintResult::Printed : PrintResult::Failed;
}

void PreviewPages(QWidget* parent, const QString& title, const QLocale& locale,
                  const PaintPages& paint) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, title, locale);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    // The preview calls paint each time it needs its pages; `paint` is captured by reference,
    // which holds because the dialog runs and ends inside this call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    RunDialog(dialog);
}

// The page is the QObject parent, so the commands are deleted with it.
PrintCommands::PrintCommands(QWidget* owner, PrintJob printJob)
    : QObject(owner), page(owner), job(std::move(printJob)) {}

void PrintCommands::Print() {
    if (!job.ready()) {
        return;
    }
    const Printout printout = job.printout();
    // Only Failed shows a message; Cancelled stays silent.
    if (PrintPages(page, printout.title, page->locale(), printout.paint) == PrintResult::Failed) {
        ShowMessage(page, job.notPrinted);
    }
}

void PrintCommands::Preview() {
    if (!job.ready()) {
        return;
    }
    const Printout printout = job.printout();
    PreviewPages(page, printout.title, page->locale(), printout.paint);
}

void PrintCommands::ExportPdf() {
    if (!job.ready()) {
        return;
    }
    const QString path = ChooseSavePath(page, job.suggestedPdf(),
                                        QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    if (const WriteResult written = job.printout().writePdf(path, page->locale()); !written) {
        // The reason follows the job's text, as in "The card was not saved. The page could not be
        // drawn."
        ShowMessage(page, job.pdfNotSaved + QString::fromStdString(written.error));
        return;
    }
    // Emitted only after the file was written.
    emit Exported(path);
}

void PrintCommands::CopyAsText() {
    if (!job.ready()) {
        return;
    }
    QGuiApplication::clipboard()->setText(job.text());
}
