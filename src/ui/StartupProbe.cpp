/*
 * Measures how long the app takes to reach the screen. ReportWhenShown reads a start time from the
 * environment and, if it parses, installs a filter on the window. The filter acts on the first
 * paint event that arrives while the window is exposed, schedules a zero-delay timer, prints the
 * elapsed milliseconds, and closes the window. The probe is parented to the window, so it is freed
 * along with it.
 */
#include "ui/StartupProbe.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>

namespace {

class ShownProbe : public QObject {
  public:
    ShownProbe(QWidget& window, long long startMicroseconds)
        : QObject(&window), window_(window), start_(startMicroseconds) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched == &window_ &&
            window_.windowHandle() != nullptr && window_.windowHandle()->isExposed()) {
            // Set at once so later paints, including those before the timer fires, schedule
            // nothing more.
            reported_ = true;
            // After the first frame is painted and handed to the screen.
            QTimer::singleShot(0, &window_, [this] {
                const long long now = std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count();
                // A start of 1000000 and a now of 1250500 microseconds print "shown 250.5".
                std::printf("shown %.1f\n", static_cast<double>(now - start_) / 1000.0);
                std::fflush(stdout);
                window_.close();
            });
        }
        // Events always pass through to the window.
        return false;
    }

  private:
    QWidget& window_;
    long long start_;
    bool reported_ = false;
};

}  // namespace

void ReportWhenShown(QWidget& window) {
    bool ok = false;
    const long long start = qEnvironmentVariable("ORVALIS_STARTUP_T0_US").toLongLong(&ok);
    // A missing or non-numeric variable leaves ok false, and then no probe is installed.
    if (!ok) {
        return;
    }
    window.installEventFilter(new ShownProbe(window, start));
}
