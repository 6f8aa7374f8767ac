#pragma once

#include <QString>
#include <functional>

class QWidget;

// The file-open dialog. Returns the chosen path, or an empty string on Cancel.
// Tests install a stub that answers at once.
using OpenFileHandler =
    std::function<QString(QWidget* parent, const QString& directory, const QString& filter)>;

QString ChooseFileToOpen(QWidget* parent, const QString& directory, const QString& filter);
// Replaces the chooser; an empty function restores the real dialog.
void SetOpenFileHandler(OpenFileHandler handler);
