#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/AtomicFile.h"

class QPagedPaintDevice;
class QWidget;

// Pages drawn on whatever device the player chose; false when drawing failed.
using PaintPages = std::function<bool(QPagedPaintDevice&)>;

// The print dialog ("printDialog"), then the pages on the chosen printer, on
// the paper of `locale` unless the player picks another.
enum class PrintResult { Printed, Cancelled, Failed };
PrintResult PrintPages(QWidget* parent, const QString& title, const QLocale& locale,
                       const PaintPages& paint);
// Qt's print preview of the pages ("printPreviewDialog"), from which the
// player may print them.
void PreviewPages(QWidget* parent, const QString& title, const QLocale& locale,
                  const PaintPages& paint);

// What a page puts on paper: the job's name, its pages on any device, and the
// same pages as a PDF file.
struct Printout {
    QString title;
    PaintPages paint;
    std::function<WriteResult(const QString& path, const QLocale& locale)> writePdf;
};

// How one page prints, previews, exports and copies its document. Each command
// does nothing while `ready` says there is nothing to print.
struct PrintJob {
    std::function<bool()> ready;
    std::function<Printout()> printout;
    std::function<QString()> text;          // what Copy as Text puts on the clipboard
    std::function<QString()> suggestedPdf;  // where Export PDF starts
    QString notPrinted;                     // "The card could not be printed."
    QString pdfNotSaved;                    // "The card was not saved. ", before the reason
};

// Print, Print Preview, Export PDF and Copy as Text of a page, on the paper of
// the page's locale; what fails is said in a message.
class PrintCommands : public QObject {
    Q_OBJECT
  public:
    PrintCommands(QWidget* page, PrintJob job);

    void Print();
    void Preview();
    void ExportPdf();
    void CopyAsText();

  signals:
    void Exported(const QString& path);

  private:
    QWidget* page;
    PrintJob job;
};
