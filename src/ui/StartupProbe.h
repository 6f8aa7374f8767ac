#pragma once

class QWidget;

// For the start-up benchmark: when ORVALIS_STARTUP_T0_US holds the wall-clock
// time (microseconds since the epoch) at which the process was started, prints
// "shown <milliseconds>" once `window` is on screen and painted, and closes it.
// Without the variable it does nothing.
void ReportWhenShown(QWidget& window);
