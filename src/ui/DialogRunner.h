#pragma once

#include <functional>

class QDialog;
class QWidget;

// Runs a dialog modally (QDialog::exec) and returns its result. Every modal
// dialog of ours goes through here, so a test can drive the dialog and close it
// instead of blocking on exec().
using DialogHandler = std::function<int(QDialog& dialog)>;

int RunDialog(QDialog& dialog);
// Replaces the runner; an empty function restores exec().
void SetDialogHandler(DialogHandler handler);

// Shows the program's main window and runs the application's event loop until
// it closes; returns the loop's exit code. A test replaces the runner to look at
// the window instead.
using MainWindowHandler = std::function<int(QWidget& window)>;

int RunMainWindow(QWidget& window);
void SetMainWindowHandler(MainWindowHandler handler);
