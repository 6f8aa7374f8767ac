#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "ui/StartupProbe.h"

// The yardstick of the start-up benchmark: an empty Qt dialog, shown and timed
// exactly as the program's window is. Given a width and a height it opens at that
// size, so the same number of pixels is painted as in the window. Given --label
// it shows one line of text: an empty dialog never sets up fonts before its first
// frame, which any window with text must.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Empty"));
    if (arguments.removeAll(QStringLiteral("--label")) > 0) {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Ships"), &dialog));
    }
    if (arguments.size() == 2) {
        dialog.resize(arguments[0].toInt(), arguments[1].toInt());
    }
    ReportWhenShown(dialog);
    dialog.exec();
    return 0;
}
