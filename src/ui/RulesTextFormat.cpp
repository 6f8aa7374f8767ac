/*
 * Turns a rules file's bytes into editor text and back while remembering the encoding, the
 * byte-order mark and the line end, so a save writes the file in the layout it was read in.
 * Decoding splits lines with the readers' own splitter, and encoding reverses each step of
 * decoding.
 */
#include "ui/RulesTextFormat.h"

#include <QStringDecoder>

#include "rules/RulesFileDocument.h"

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF", 3);

// A CR the readers take as a byte of its line (a file with LFs) cannot stand in
// an editor's line: the editor shows this sign in its place.
const QChar kLoneCarriageReturn(0x240D);

}  // namespace

QString DecodeRulesText(const QByteArray& bytes, RulesTextFormat& format) {
    // The format is reset first, so no field of a reused format survives from another file.
    format = RulesTextFormat{};
    format.byteOrderMark = bytes.startsWith(kByteOrderMark);
    const QByteArray body = format.byteOrderMark ? bytes.mid(kByteOrderMark.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString whole = utf8.decode(body);
    format.utf8 = !utf8.hasError();
    // Bytes that are not valid UTF-8 are read whole as Latin-1, so a leading byte-order mark
    // becomes three characters of text instead of being dropped.
    if (!format.utf8) {
        format.byteOrderMark = false;
    }
    // Split as the readers split, so the page's line numbers are theirs.
    const QByteArray& lines = format.utf8 ? body : bytes;
    QString text;
    bool lineEndTaken = false;
    for (const RulesLine& line :
         SplitRulesLines(std::string_view(lines.constData(), static_cast<size_t>(lines.size())))) {
        const QByteArray raw = QByteArray::fromStdString(line.text);
        QString decoded = format.utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
        decoded.replace(QLatin1Char('\r'), kLoneCarriageReturn);
        text += decoded;
        // A line with no end can only be the file's last line; it gets no '\n', so the text ends
        // as the file did. Only the first line end found is kept: a file holding "a\r\nb\n" saves
        // with CR LF throughout, and a file with no line end keeps the default.
        if (!line.end.empty()) {
            text += QLatin1Char('\n');
            if (!lineEndTaken) {
                format.lineEnd = QString::fromLatin1(line.end);
                lineEndTaken = true;
            }
        }
    }
    return text;
}

QByteArray EncodeRulesText(const QString& text, const RulesTextFormat& format, bool* lossless) {
    QString lines = text;
    // This undoes the decoder: the sign goes back to CR before each '\n' becomes the file's line
    // end.
    lines.replace(kLoneCarriageReturn, QLatin1Char('\r'));
    if (format.lineEnd != QStringLiteral("\n")) {
        lines.replace(QLatin1Char('\n'), format.lineEnd);
    }
    bool whole = true;
    QByteArray bytes;
    if (format.utf8) {
        bytes = (format.byteOrderMark ? kByteOrderMark : QByteArray()) + lines.toUtf8();
    } else {
        // Latin-1 writes each character below 0x100 as one byte and '?' for any other, which
        // clears `whole`; the UTF-8 branch leaves `whole` true.
        bytes.reserve(lines.size());
        for (const QChar c : lines) {
            const bool fits = c.unicode() < 0x100;
            whole = whole && fits;
            bytes.append(fits ? static_cast<char>(c.unicode()) : '?');
        }
    }
    if (lossless != nullptr) {
        *lossless = whole;
    }
    return bytes;
}

QString FormatText(const RulesTextFormat& format) {
    QString text = format.utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Latin-1");
    if (format.byteOrderMark) {
        text += QStringLiteral(" with byte-order mark");
    }
    const QString ends = format.lineEnd == QStringLiteral("\r\n") ? QStringLiteral("CR LF")
                         : format.lineEnd == QStringLiteral("\r") ? QStringLiteral("CR")
                                                                  : QStringLiteral("LF");
    return text + QStringLiteral(", ") + ends;
}
