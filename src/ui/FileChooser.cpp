/*
 * Wraps QFileDialog for choosing a file to open or save, each replaceable by an installed handler
 * kept in a function-local static, and checks whether a path can be opened for reading. The save
 * handler is not given the suffix.
 */
#include "ui/FileChooser.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {
OpenFileHandler& Handler() {
    static OpenFileHandler handler;
    return handler;
}

SaveFileHandler& SaveHandler() {
    static SaveFileHandler handler;
    return handler;
}
}  // namespace

QString ChooseFileToOpen(QWidget* parent, const QString& directory, const QString& filter) {
    if (Handler()) {
        return Handler()(parent, directory, filter);
    }
    // The title is empty; the dialog accepts only an existing file, opens it read-only and gives
    // "osf" to a name typed without an extension.
    QFileDialog dialog(parent, QString(), directory, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, true);
    dialog.setDefaultSuffix(QStringLiteral("osf"));
    // Cancel, or an accept with no file selected, gives the empty string that callers treat as
    // Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().first();
}

void SetOpenFileHandler(OpenFileHandler handler) {
    Handler() = std::move(handler);
}

QString ChooseFileToSave(QWidget* parent, const QString& suggested, const QString& filter,
                         const QString& suffix) {
    if (SaveHandler()) {
        return SaveHandler()(parent, suggested, filter);
    }
    QFileDialog dialog(parent, QString(), suggested, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().first();
}

void SetSaveFileHandler(SaveFileHandler handler) {
    SaveHandler() = std::move(handler);
}

QString OpenProblem(const QString& path) {
    const QFileInfo info(path);
    // Folders are checked first so they get their own message.
    if (info.isDir()) {
        return QStringLiteral("it is a folder");
    }
    // A path that does not exist passes this test and falls through to open, whose error string
    // explains it.
    if (info.exists() && !info.isFile()) {
        return QStringLiteral("it is not a regular file");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    // An empty string means the file opened for reading; the file closes again when it goes out of
    // scope.
    return {};
}
