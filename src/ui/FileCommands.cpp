/*
 * Shared File-menu steps built on the message and file-chooser services: asking about unsaved
 * changes, checking a file before it is opened, and suggesting save paths and making them end in
 * the right extension.
 */
#include "ui/FileCommands.h"

#include <QDir>
#include <QFileInfo>

#include "ui/FileChooser.h"
#include "ui/MessageService.h"

bool MayDropChanges(QWidget* parent, const QString& question, bool saveIsSafe,
                    const std::function<bool()>& save) {
    // Any answer other than Save or Discard, Cancel included, keeps the document.
    switch (AskQuestion(parent, question,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        saveIsSafe ? QMessageBox::Save : QMessageBox::Cancel)) {
        case QMessageBox::Save:
            // The document may go only if save reports success.
            return save();
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

bool CanOpenFile(QWidget* parent, const QString& path, const QString& kind) {
    if (const QString problem = OpenProblem(path); !problem.isEmpty()) {
        ShowMessage(parent, QStringLiteral("The %1 %2 could not be opened: %3.")
                                .arg(kind, QDir::toNativeSeparators(path), problem));
        return false;
    }
    return true;
}

QString SuggestedPath(const QString& current, const QString& folder, const QString& base,
                      const QString& extension) {
    const QFileInfo file(current);
    // Example: current "/a/b/ship.osf" with extension "pdf" gives "/a/b/ship.pdf", as
    // completeBaseName keeps everything before the last dot. `folder` is put in front as it is, so
    // it must end in its own separator.
    const QString start = current.isEmpty() ? folder : file.absolutePath() + QLatin1Char('/');
    return start + (current.isEmpty() ? base : file.completeBaseName()) + QLatin1Char('.') +
           extension;
}

QString ChooseSavePath(QWidget* parent, const QString& suggested, const QString& filter,
                       const QString& extension) {
    QString path = ChooseFileToSave(parent, suggested, filter, extension);
    const QString ending = QLatin1Char('.') + extension;
    // The check ignores case, so "ship.OSF" stays as it is, while "ship.txt" becomes
    // "ship.txt.osf".
    if (!path.isEmpty() && !path.endsWith(ending, Qt::CaseInsensitive)) {
        path += ending;
    }
    return path;
}
