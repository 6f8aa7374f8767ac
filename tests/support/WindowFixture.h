#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppState.h"
#include "support/TestDirectory.h"
#include "support/Wait.h"
#include "ui/DialogRunner.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"
#include "ui/MessageService.h"
#include "ui/ShipsPage.h"

// The program started on a test's own program directory, as the player sees it:
// the main window shown, every message recorded instead of shown, every question
// recorded and answered with `answer` (Discard unless a test says otherwise),
// every modal dialog handed to `onDialog` (Cancel unless a test says otherwise),
// and the file choosers answering with `openFile` and `saveFile` (Cancel when
// empty).
class WindowTest : public testing::Test {
  protected:
    void SetUp() override {
        SetMessageHandler(
            [this](QWidget*, const QString& text, QMessageBox::Icon) { messages << text; });
        SetDialogHandler([this](QDialog& dialog) {
            dialogs << dialog.objectName();
            return onDialog ? onDialog(dialog) : static_cast<int>(QDialog::Rejected);
        });
        SetOpenFileHandler([this](QWidget*, const QString& directory, const QString& filter) {
            chooserDirectory = directory;
            chooserFilter = filter;
            return openFile;
        });
        SetQuestionHandler(
            [this](QWidget*, const QString& text, QMessageBox::StandardButtons buttons) {
                questions << text;
                questionButtons = buttons;
                return answer;
            });
        SetSaveFileHandler([this](QWidget*, const QString& suggested, const QString& filter) {
            saveSuggested = suggested;
            chooserFilter = filter;
            return saveFile;
        });
    }

    void TearDown() override {
        window.reset();
        if (started) {
            ShutDown(app);
        }
        SetMessageHandler({});
        SetDialogHandler({});
        SetOpenFileHandler({});
        SetQuestionHandler({});
        SetSaveFileHandler({});
    }

    // Start-up on what the test put into `dir`, then the window.
    void StartWindow() {
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        started = true;
        window = std::make_unique<MainWindow>(app);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        page = window->ShipsPageTab();
    }

    template <class T>
    T* Find(const char* name) const {
        T* widget = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QComboBox* Combo(const char* name) const { return Find<QComboBox>(name); }
    std::string Text(const char* comboName) const {
        return Combo(comboName)->currentText().toStdString();
    }
    std::string Points() const { return Find<QLineEdit>("pointsEdit")->text().toStdString(); }
    std::string Hits() const { return Find<QLineEdit>("hitsEdit")->text().toStdString(); }

    static std::vector<std::string> Entries(const QComboBox* combo) {
        std::vector<std::string> entries;
        for (int i = 0; i < combo->count(); ++i) {
            entries.push_back(combo->itemText(i).toStdString());
        }
        return entries;
    }
    static std::vector<std::string> Strings(const QStringList& texts) {
        std::vector<std::string> strings;
        for (const QString& text : texts) {
            strings.push_back(text.toStdString());
        }
        return strings;
    }
    static std::vector<std::string> Strings(std::initializer_list<const char*> texts) {
        return std::vector<std::string>(texts.begin(), texts.end());
    }

    // Opens the list and clicks the entry, as a player picks one.
    void Choose(const char* comboName, const QString& text) {
        QComboBox* combo = Combo(comboName);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << comboName << " has no " << text.toStdString();
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        const QRect item = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        ASSERT_EQ(combo->currentIndex(), index);
    }

    // What choosing a menu item does.
    void Command(const char* actionName) {
        QAction* action = window->findChild<QAction*>(QLatin1String(actionName));
        ASSERT_NE(action, nullptr) << actionName;
        action->trigger();
    }

    // The window as the player sees it, at its full size; also written to the
    // file ORVALIS_RENDER_TO names, for the README's pictures.
    void GrabWindow() {
        const QImage picture = window->grab().toImage();
        EXPECT_EQ(picture.size(), window->size() * window->devicePixelRatio());
        const QString target = qEnvironmentVariable("ORVALIS_RENDER_TO");
        if (!target.isEmpty()) {
            EXPECT_TRUE(picture.save(target, "PNG")) << target.toStdString();
        }
    }

    TestDirectory dir;
    AppState app;
    std::unique_ptr<MainWindow> window;
    ShipsPage* page = nullptr;
    QStringList messages;
    QStringList dialogs;
    std::function<int(QDialog&)> onDialog;
    QString openFile;
    QString saveFile;
    QString saveSuggested;
    QStringList questions;
    QMessageBox::StandardButtons questionButtons;
    QMessageBox::StandardButton answer = QMessageBox::Discard;
    QString chooserDirectory;
    QString chooserFilter;
    bool started = false;
};
