/*
 * Starts the program and parses its command line. RunOrvalis sets the application's identity and
 * picks the data folder. It then loads state through StartUp, runs the main window, and calls
 * ShutDown on both paths before returning the status. FilesFromCommandLine lets QCommandLineParser
 * handle the options and keeps the positional arguments as the files to open.
 */
#include "ui/OrvalisApplication.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTimer>

#include "app/AppState.h"
#include "platform/DataFolder.h"
#include "ui/AppIcon.h"
#include "ui/DialogRunner.h"
#include "ui/FilePath.h"
#include "ui/MainWindow.h"
#include "ui/MessageService.h"
#include "ui/StartupProbe.h"

int RunOrvalis(const QStringList& files, const std::string& programDirectory) {
    QApplication::setApplicationName(QStringLiteral("Orvalis"));
    QApplication::setWindowIcon(AppIcon());
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(ORVALIS_APP_ID));
    const DataFolderChoice folder = PrepareProgramDirectory(programDirectory);
    if (!folder.problem.empty()) {
        // A folder problem is only reported. Start-up goes on with whatever directory the choice
        // holds.
        ShowMessage(nullptr, PathText(folder.problem));
    }
    AppState app;
    app.programDirectory = folder.directory;
    int status = 0;
    // With no definition files the status is 1 and no window is made. ShutDown below still runs
    // for the AppState.
    if (StartUp(app) == StartUpResult::NoDefinitionFiles) {
        ShowMessage(nullptr, QString::fromUtf8(kNoDefinitionFiles));
        status = 1;
    } else {
        MainWindow window(app);
        ReportWhenShown(window);
        if (!files.isEmpty()) {
            // Once the window is up, so a message about a file has it as its owner.
            QTimer::singleShot(0, &window, [&window, files] { window.OpenFiles(files); });
        }
        status = RunMainWindow(window);
    }
    ShutDown(app);
    return status;
}

QStringList FilesFromCommandLine(const QCoreApplication& application) {
    // Set before process(), which prints this version for --version.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Designs ship classes and prices them under the points systems in its "
                       "program directory."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("Ship files (.osf) or fleet rosters (.ofr) to open."),
        QStringLiteral("[FILE...]"));
    parser.process(application);
    // Everything that is not an option, in command-line order. Nothing here checks that the files
    // exist or what kind they are.
    return parser.positionalArguments();
}
