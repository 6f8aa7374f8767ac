#include "ui/DialogRunner.h"

#include <QDialog>

namespace {
DialogHandler& Handler() {
    static DialogHandler handler;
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
