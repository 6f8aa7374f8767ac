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

// The file-save dialog, starting at `suggested` (a folder and a file name); a
// name typed without an extension gets `suffix`. Empty on Cancel.
using SaveFileHandler =
    std::function<QString(QWidget* parent, const QString& suggested, const QString& filter)>;

QString ChooseFileToSave(QWidget* parent, const QString& suggested, const QString& filter,
                         const QString& suffix);
void SetSaveFileHandler(SaveFileHandler handler);

// Why a file given to open cannot be read ("it is a folder"), or empty when it
// can. A pipe or a device is refused: it would keep the window waiting.
QString OpenProblem(const QString& path);
