#pragma once

#include <QStringList>
#include <string>

class QCoreApplication;

// The program in its window: start-up, the window run modally until the player
// leaves it, shutdown. With no definition file it says so and opens no window.
// `files` (ship files, fleet rosters) are opened once the window is up, each as
// its page's Load would. The data files are read from `programDirectory`, else
// from the data folder chosen for this run. Returns the exit status. Needs a
// QApplication.
int RunOrvalis(const QStringList& files = {}, const std::string& programDirectory = {});

// The files named on the command line. --help, --version and an unknown option
// are answered on the terminal and end the program, as command-line programs do.
QStringList FilesFromCommandLine(const QCoreApplication& application);
