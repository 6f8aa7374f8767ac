#include <QApplication>
#include <QDialog>

#include "ui/StartupProbe.h"

// The yardstick of the start-up benchmark: an empty Qt dialog, shown and timed
// exactly as the program's window is. Given a width and a height it opens at that
// size, so the same number of pixels is painted as in the window.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Empty"));
    if (argc == 3) {
        dialog.resize(QString::fromLocal8Bit(argv[1]).toInt(),
                      QString::fromLocal8Bit(argv[2]).toInt());
    }
    ReportWhenShown(dialog);
    dialog.exec();
    return 0;
}
