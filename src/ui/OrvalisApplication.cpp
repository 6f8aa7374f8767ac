#include "ui/OrvalisApplication.h"

#include <QApplication>
#include <QFile>

#include "app/AppState.h"
#include "platform/DataFolder.h"
#include "ui/AppIcon.h"
#include "ui/CWndMain.h"
#include "ui/DialogRunner.h"
#include "ui/MessageService.h"
#include "ui/StartupProbe.h"

int RunOrvalis() {
    QApplication::setApplicationName(QStringLiteral("Orvalis"));
    QApplication::setWindowIcon(AppIcon());
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(ORVALIS_APP_ID));
    const DataFolderChoice folder = PrepareProgramDirectory();
    if (!folder.problem.empty()) {
        ShowMessage(nullptr, QFile::decodeName(QByteArray::fromStdString(folder.problem)));
    }
    AppState app;
    int status = 0;
    if (StartUp(app) == StartUpResult::NoDefinitionFiles) {
        ShowMessage(nullptr, QString::fromUtf8(kNoDefinitionFiles));
        status = 1;
    } else {
        CWndMain window(app);
        ReportWhenShown(window);
        RunDialog(window);
    }
    ShutDown(app);
    return status;
}
