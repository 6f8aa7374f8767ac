#pragma once

// The program in its window: start-up, the window run modally until the player
// leaves it, shutdown. With no definition file it says so and opens no window.
// Returns the exit status. Needs a QApplication.
int RunOrvalis();
