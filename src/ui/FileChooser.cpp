#include "ui/FileChooser.h"

#include <QFileDialog>

namespace {
OpenFileHandler& Handler() {
    static OpenFileHandler handler;
    return handler;
}
}  // namespace

QString ChooseFileToOpen(QWidget* parent, const QString& directory, const QString& filter) {
    if (Handler()) {
        return Handler()(parent, directory, filter);
    }
    QFileDialog dialog(parent, QString(), directory, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, true);
    dialog.setDefaultSuffix(QStringLiteral("osf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().first();
}

void SetOpenFileHandler(OpenFileHandler handler) {
    Handler() = std::move(handler);
}
