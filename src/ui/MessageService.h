#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QWidget;

// Every message the user sees goes through here: a box captioned "Orvalis" with
// an OK button and, unless another is named, a warning icon. Tests install a
// recorder so no box ever blocks them.
using MessageHandler =
    std::function<void(QWidget* parent, const QString& text, QMessageBox::Icon icon)>;

void ShowMessage(QWidget* parent, const QString& text,
                 QMessageBox::Icon icon = QMessageBox::Warning);
// Replaces the handler; an empty function restores the real message box.
void SetMessageHandler(MessageHandler handler);

// A question with the given buttons, captioned "Orvalis": returns the button
// chosen; closing the box answers Cancel (or the last button when there is no
// Cancel). Tests install a handler that answers at once.
using QuestionHandler = std::function<QMessageBox::StandardButton(
    QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons)>;

// `labels` names buttons whose standard text would not say what they do
// ("&Replace" for Yes).
QMessageBox::StandardButton AskQuestion(
    QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton,
    std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> labels = {});
// Replaces the handler; an empty function restores the real message box.
void SetQuestionHandler(QuestionHandler handler);
// The question's button texts: `labels`, else each standard button with an Alt
// letter ("&Save", "&Discard", "&Cancel").
void LabelQuestionButtons(
    QMessageBox& box,
    std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> labels = {});
