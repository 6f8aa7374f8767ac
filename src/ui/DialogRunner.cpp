/*
 * RunDialog and RunMainWindow hand off to an installed replacement when one is set, else to
 * QDialog::exec or show plus QApplication::exec; each replacement is a function-local static kept
 * until replaced.
 */
#include "ui/DialogRunner.h"

#include <QApplication>
#include <QDialog>

namespace {
DialogHandler& Handler() {
    static DialogHandler handler;
    return handler;
}

MainWindowHandler& WindowHandler() {
    static MainWindowHandler handler;
    return handler;
}
}  // namespace

int RunDialog(QDialog& dialog) {
    if (Handler()) {
        return Handler()(dialog);
    }
    return dialog.exec();
}

void SetDialogHandler(DialogHandler handler) {
    Handler() = std::move(handler);
}

int RunMainWindow(QWidget& window) {
    if (WindowHandler()) {
        return WindowHandler()(window);
    }
    window.show();
    return QApplication::exec();
}

void SetMainWindowHandler(MainWindowHandler handler) {
    WindowHandler() = std::move(handler);
}
