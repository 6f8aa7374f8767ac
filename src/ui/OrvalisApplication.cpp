#include "ui/OrvalisApplication.h"

#include <QApplication>

#include "app/AppState.h"
#include "ui/AppIcon.h"
#include "ui/CWndMain.h"
#include "ui/DialogRunner.h"
#include "ui/MessageService.h"
#include "ui/StartupProbe.h"

int RunOrvalis() {
    QApplication::setApplicationName(QStringLiteral("Orvalis"));
    QApplication::setWindowIcon(AppIcon());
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
