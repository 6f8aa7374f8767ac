#include "ui/PrintCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include "ui/FileCommands.h"
#include "ui/MessageService.h"

PrintCommands::PrintCommands(QWidget* owner, PrintJob printJob)
    : QObject(owner), page(owner), job(std::move(printJob)) {}

void PrintCommands::Print() {
    if (!job.ready()) {
        return;
    }
    const Printout printout = job.printout();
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
    if (path.isEmpty()) {
        return;
    }
    if (const WriteResult written = job.printout().writePdf(path, page->locale()); !written) {
        ShowMessage(page, job.pdfNotSaved + QString::fromStdString(written.error));
    }
}

void PrintCommands::CopyAsText() {
    if (!job.ready()) {
        return;
    }
    QGuiApplication::clipboard()->setText(job.text());
}
