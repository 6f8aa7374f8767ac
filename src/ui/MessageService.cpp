#include "ui/MessageService.h"

#include <QAbstractButton>

namespace {
MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}

QuestionHandler& Questions() {
    static QuestionHandler handler;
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

QMessageBox::StandardButton AskQuestion(
    QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton,
    std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> labels) {
    if (Questions()) {
        return Questions()(parent, text, buttons);
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orvalis"), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    for (const auto& [button, label] : labels) {
        if (QAbstractButton* shown = box.button(button)) {
            shown->setText(label);
        }
    }
    box.exec();
    const auto chosen = box.standardButton(box.clickedButton());
    return chosen != QMessageBox::NoButton ? chosen : QMessageBox::Cancel;
}

void SetQuestionHandler(QuestionHandler handler) {
    Questions() = std::move(handler);
}
