#pragma once

#include <QByteArray>
#include <QString>

// How a rules file's bytes are laid out, so a save gives them back as they came:
// UTF-8 (with or without a byte-order mark) when the bytes are valid UTF-8, else
// Latin-1 (older files from 8-bit systems); and the line end the file uses.
struct RulesTextFormat {
    bool utf8 = true;
    bool byteOrderMark = false;
    QString lineEnd = QStringLiteral("\r\n");  // what written files end lines with

    friend bool operator==(const RulesTextFormat&, const RulesTextFormat&) = default;
};

// The file's text for the editor (lines ended by '\n'), and its format. Lines
// are split as the readers split them; a CR they keep inside its line shows as
// U+240D. A file whose lines end in more than one way takes the first line end
// it uses.
QString DecodeRulesText(const QByteArray& bytes, RulesTextFormat& format);

// The bytes a save writes for `text` (lines ended by '\n'). `lossless`, when
// given, says whether the format could hold every character (Latin-1 cannot
// hold all of them; those become '?').
QByteArray EncodeRulesText(const QString& text, const RulesTextFormat& format,
                           bool* lossless = nullptr);

// "UTF-8, CR LF", "Latin-1, LF": what the page shows of the format.
QString FormatText(const RulesTextFormat& format);
