#include "ui/ClassNameLimit.h"

#include <QLabel>
#include <QLineEdit>

#include "app/ShipDocument.h"

namespace {

qsizetype Utf8Size(const QString& text) {
    return text.toUtf8().size();
}

// The length of the character that ends at `end` (a surrogate pair counts as one).
int CharacterBefore(const QString& text, int end) {
    if (end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate()) {
        return 2;
    }
    return 1;
}

}  // namespace

bool FitTypedText(QLineEdit* edit, std::size_t limit) {
    const auto bytes = static_cast<qsizetype>(limit);
    QString text = edit->text();
    if (Utf8Size(text) <= bytes) {
        return Utf8Size(text) == bytes;
    }
    // What was just typed stands before the cursor: leave out its end first.
    int cursor = edit->cursorPosition();
    while (Utf8Size(text) > bytes && !text.isEmpty()) {
        const int end = cursor > 0 ? cursor : static_cast<int>(text.size());
        const int length = CharacterBefore(text, end);
        text.remove(end - length, length);
        if (cursor > 0) {
            cursor -= length;
        }
    }
    edit->setText(text);
    edit->setCursorPosition(cursor);
    return true;
}

QString ClassNameLimitText() {
    return QStringLiteral(
               "A class name holds at most %1 bytes, the length of a ship file's "
               "name field; letters with accents take two.")
        .arg(kClassNameLimit);
}

void ShowClassNameLimit(QLabel* note, bool full) {
    if (full) {
        note->setText(ClassNameLimitText());
    }
    note->setVisible(full);
}
