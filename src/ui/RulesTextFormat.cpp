#include "ui/RulesTextFormat.h"

#include <QStringDecoder>

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF", 3);

QString FirstLineEnd(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            return QStringLiteral("\n");
        }
        if (bytes[i] == '\r') {
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? QStringLiteral("\r\n")
                                                                : QStringLiteral("\r");
        }
    }
    return QStringLiteral("\r\n");
}

}  // namespace

QString DecodeRulesText(const QByteArray& bytes, RulesTextFormat& format) {
    format = RulesTextFormat{};
    format.lineEnd = FirstLineEnd(bytes);
    format.byteOrderMark = bytes.startsWith(kByteOrderMark);
    const QByteArray body = format.byteOrderMark ? bytes.mid(kByteOrderMark.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    format.utf8 = !utf8.hasError();
    if (!format.utf8) {
        format.byteOrderMark = false;
        text = QString::fromLatin1(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QByteArray EncodeRulesText(const QString& text, const RulesTextFormat& format, bool* lossless) {
    QString lines = text;
    if (format.lineEnd != QStringLiteral("\n")) {
        lines.replace(QLatin1Char('\n'), format.lineEnd);
    }
    bool whole = true;
    QByteArray bytes;
    if (format.utf8) {
        bytes = (format.byteOrderMark ? kByteOrderMark : QByteArray()) + lines.toUtf8();
    } else {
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
