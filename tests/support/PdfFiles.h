#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

// What the poppler tools read in a PDF file, for tests of what is printed.

// The output of `tool arguments...`; "" (and a failure) when it fails.
inline std::string RunPdfTool(const char* tool, const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromLatin1(tool), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

// The text of every page, or of page `page` (counted from 1) alone; ligatures
// ("ﬂ") read as their letters.
inline std::string PdfText(const std::string& path, int page = 0) {
    QStringList arguments;
    if (page > 0) {
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    }
    return QString::fromStdString(
               RunPdfTool("pdftotext", arguments << QString::fromStdString(path) << "-"))
        .normalized(QString::NormalizationForm_KC)
        .toStdString();
}

// What pdfinfo says after "Pages:" and "Page size:" ("595.276 x 841.89 pts (A4)").
struct PdfInfo {
    int pages = 0;
    std::string pageSize;
};
inline PdfInfo ReadPdfInfo(const std::string& path) {
    const QString info =
        QString::fromStdString(RunPdfTool("pdfinfo", {QString::fromStdString(path)}));
    PdfInfo result;
    const auto pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption)
                           .match(info);
    result.pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+(.+)$"),
                                         QRegularExpression::MultilineOption)
                          .match(info);
    result.pageSize = size.captured(1).trimmed().toStdString();
    return result;
}

// A word pdftotext finds, with its box in points from the page's top left.
struct WordBox {
    std::string word;
    double left, top, right, bottom;
    int page = 1;  // counted from 1

    double Height() const { return bottom - top; }
    double Middle() const { return (top + bottom) / 2; }
};

// Every word of the file, page after page, and the first page's size in points.
inline std::vector<WordBox> PdfWordBoxes(const std::string& path, QSizeF& pageSize) {
    const QString html = QString::fromStdString(
        RunPdfTool("pdftotext", {"-bbox", QString::fromStdString(path), "-"}));
    const auto size =
        QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"))
            .match(html);
    pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    std::vector<WordBox> boxes;
    const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto match = item.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(5).isNull() && m.captured(0) == QStringLiteral("<page ")) {
            ++page;
            continue;
        }
        boxes.push_back({m.captured(5).toStdString(), m.captured(1).toDouble(),
                         m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), page});
    }
    return boxes;
}

// The outlined squares drawn on page `page` (counted from 1), as pdftoppm
// renders them: a dark frame all round a light inside, between 1 and 15 mm a
// side. Their boxes in points from the page's top left. Letters are no squares
// with straight sides, and the lines of tables join into shapes far larger.
inline std::vector<QRectF> PdfSquares(const std::string& path, int page) {
    constexpr int kDpi = 150;
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    RunPdfTool("pdftoppm", {"-r", QString::number(kDpi), "-gray", "-png", "-singlefile", "-f",
                            QString::number(page), "-l", QString::number(page),
                            QString::fromStdString(path), prefix});
    const QImage image =
        QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull()) {
        ADD_FAILURE() << "page " << page << " of " << path << " was not rendered";
        return {};
    }
    const int w = image.width();
    const int h = image.height();
    const auto dark = [&](int x, int y) { return image.constScanLine(y)[x] < 192; };
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    const double mm = kDpi / 25.4;
    std::vector<QRectF> squares;
    std::vector<QPoint> stack;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[y0 * w + x0] || !dark(x0, y0)) {
                continue;
            }
            // One shape of touching dark pixels.
            int left = x0, right = x0, top = y0, bottom = y0;
            stack.assign(1, QPoint(x0, y0));
            seen[y0 * w + x0] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
                for (const QPoint next :
                     {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    if (next.x() >= 0 && next.y() >= 0 && next.x() < w && next.y() < h &&
                        !seen[next.y() * w + next.x()] && dark(next.x(), next.y())) {
                        seen[next.y() * w + next.x()] = 1;
                        stack.push_back(next);
                    }
                }
            }
            const int width = right - left + 1;
            const int height = bottom - top + 1;
            if (width < mm || height < mm || width > 15 * mm || height > 15 * mm ||
                std::abs(width - height) > 0.15 * std::max(width, height)) {
                continue;
            }
            // Straight sides: each edge dark along nearly all its length, in its
            // outer two pixels; inside, light.
            const auto edgeDark = [&](bool horizontal, int at, int inward) {
                int count = 0;
                const int length = horizontal ? width : height;
                for (int i = 0; i < length; ++i) {
                    bool found = false;
                    for (int d = 0; d < 2; ++d) {
                        const int x = horizontal ? left + i : at + d * inward;
                        const int y = horizontal ? at + d * inward : top + i;
                        found = found || dark(x, y);
                    }
                    count += found ? 1 : 0;
                }
                return count >= 0.9 * length;
            };
            bool hollow = true;
            for (int y = top + height / 4; y <= bottom - height / 4 && hollow; ++y) {
                for (int x = left + width / 4; x <= right - width / 4 && hollow; ++x) {
                    hollow = !dark(x, y);
                }
            }
            if (hollow && edgeDark(true, top, 1) && edgeDark(true, bottom, -1) &&
                edgeDark(false, left, 1) && edgeDark(false, right, -1)) {
                const double point = 72.0 / kDpi;
                squares.emplace_back(left * point, top * point, width * point, height * point);
            }
        }
    }
    return squares;
}
