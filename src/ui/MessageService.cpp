#include "ui/MessageService.h"

namespace {
MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}
}  // namespace

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    if (Handler()) {
        Handler()(parent, text, icon);
        return;
    }
    QMessageBox box(icon, QStringLiteral("Orvalis"), text, QMessageBox::Ok, parent);
    box.exec();
}

void SetMessageHandler(MessageHandler handler) {
    Handler() = std::move(handler);
}
