#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "ui/DialogRunner.h"
#include "ui/MessageService.h"

// For a dialog's own tests: every message recorded in `messages` instead of
// shown, and any question fails the test, since nothing here leaves a design
// with unsaved changes. The handlers are reset afterwards.
class DialogTest : public testing::Test {
  protected:
    void SetUp() override {
        SetQuestionHandler([](QWidget*, const QString& text, QMessageBox::StandardButtons) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return QMessageBox::Discard;
        });
        SetMessageHandler(
            [this](QWidget*, const QString& text, QMessageBox::Icon) { messages << text; });
    }

    void TearDown() override {
        SetDialogHandler({});
        SetMessageHandler({});
        SetQuestionHandler({});
    }

    QStringList messages;
};
