/*
 * Converts between the core's raw path bytes and QString with QFile's file-name encoding, and
 * trims a folder's trailing separator.
 */
#include "ui/FilePath.h"

#include <QByteArray>
#include <QFile>

QString PathText(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

QString FolderText(const std::string& bytes) {
    QString folder = PathText(bytes);
    // size > 1 keeps a lone "/" as it is.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    return folder;
}

std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
