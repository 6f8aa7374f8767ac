#pragma once

// How a failure message shows Qt's values: as the text they hold, not as
// "2-byte object" dumps. The window tests include this first (see
// tests/CMakeLists.txt), so a value prints alike in every failure.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

#include "support/Printers.h"

namespace printers {

// A text longer than this shows its start and its end; the differences that
// matter in a long text are found with EXPECT_SAME_TEXT.
inline constexpr qsizetype kLongText = 400;

inline void Text(std::ostream* os, const QString& text) {
    if (text.size() <= kLongText) {
        Quoted(os, text.toStdString());
        return;
    }
    Quoted(os, text.left(kLongText / 2).toStdString());
    *os << " ... ";
    Quoted(os, text.right(kLongText / 4).toStdString());
    *os << " (" << text.size() << " characters)";
}

}  // namespace printers

inline void PrintTo(const QString& text, std::ostream* os) {
    printers::Text(os, text);
}

inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *os << (i ? ", " : "");
        printers::Text(os, texts[i]);
    }
    *os << ']';
}

inline void PrintTo(const QVariant& value, std::ostream* os) {
    *os << value.typeName() << ' ';
    printers::Text(os, value.toString());
}

#include <QColor>

inline void PrintTo(const QColor& colour, std::ostream* os) {
    *os << colour.name(QColor::HexArgb).toStdString();
}
