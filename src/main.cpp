/*
 * Starts the Qt application and runs Orvalis on the files its command line names.
 */
#include <QApplication>

#include "ui/OrvalisApplication.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return RunOrvalis(FilesFromCommandLine(application));
}
