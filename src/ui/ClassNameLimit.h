#pragma once

#include <QString>
#include <cstddef>

class QLabel;
class QLineEdit;

// Keeps what the player types into `edit` within `limit` bytes of UTF-8: what
// does not fit of the text just typed or pasted is left out, never part of a
// character. Returns whether the box is now full.
bool FitTypedText(QLineEdit* edit, std::size_t limit);

// Why the class name stops growing, for the note beside its box.
QString ClassNameLimitText();

// The note shown while the class-name box is full, hidden otherwise.
void ShowClassNameLimit(QLabel* note, bool full);
