/*
 * Routes every message and question either to a handler installed by the setters or to a real
 * modal QMessageBox captioned Orvalis. Each handler is a function-local static, so it exists on
 * first use whatever the order of static initialisation. An empty std::function counts as no
 * handler.
 */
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
        // The handler gets neither the default button nor the labels, and its answer is returned
        // unchanged.
        return Questions()(parent, text, buttons);
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orvalis"), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    LabelQuestionButtons(box, labels);
    box.exec();
    const auto chosen = box.standardButton(box.clickedButton());
    // A box closed without pressing a standard button reports NoButton. That answer becomes
    // Cancel, so a caller never sees NoButton from the real box.
    return chosen != QMessageBox::NoButton ? chosen : QMessageBox::Cancel;
}

void LabelQuestionButtons(
    QMessageBox& box,
    std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> labels) {
    // Some styles give these no mnemonic; the keyboard needs one.
    const std::pair<QMessageBox::StandardButton, const char*> standard[] = {
        {QMessageBox::Save, "&Save"},     {QMessageBox::Discard, "&Discard"},
        {QMessageBox::Cancel, "&Cancel"}, {QMessageBox::Yes, "&Yes"},
        {QMessageBox::No, "&No"},
    };
    // box.button gives null for a button the box does not show, so only the shown buttons are
    // relabelled.
    for (const auto& [button, label] : standard) {
        if (QAbstractButton* shown = box.button(button)) {
            shown->setText(QString::fromLatin1(label));
        }
    }
    // The caller's labels come second and so win. For example, labels {Yes, "&Replace"} turn the
    // Yes button's "&Yes" into "&Replace".
    for (const auto& [button, label] : labels) {
        if (QAbstractButton* shown = box.button(button)) {
            shown->setText(label);
        }
    }
}

void SetQuestionHandler(QuestionHandler handler) {
    Questions() = std::move(handler);
}
