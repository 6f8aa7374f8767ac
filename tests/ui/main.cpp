#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

// The window tests need one QApplication for the whole run. They run headless:
// ctest sets the offscreen platform, and a run by hand gets it here.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QLocale::setDefault(QLocale::c());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
