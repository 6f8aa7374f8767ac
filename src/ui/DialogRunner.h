#pragma once

#include <functional>

class QDialog;

// Runs a dialog modally (QDialog::exec) and returns its result. Every modal
// dialog of ours goes through here, so a test can drive the dialog and close it
// instead of blocking on exec().
using DialogHandler = std::function<int(QDialog& dialog)>;

int RunDialog(QDialog& dialog);
// Replaces the runner; an empty function restores exec().
void SetDialogHandler(DialogHandler handler);
