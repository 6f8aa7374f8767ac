#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <string>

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
