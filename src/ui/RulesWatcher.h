#pragma once

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

// Watches the rules files of a folder (*.fdf, *.fls, Specials.txt) and says
// once, after a burst of changes has settled, that they differ from what was
// last taken in. Editors save by writing a new file and renaming it over the
// old one, so the folder is watched too and the file list is read again.
class RulesWatcher : public QObject {
    Q_OBJECT
  public:
    explicit RulesWatcher(const QString& directory, QObject* parent = nullptr);

    // How long the files must stay unchanged before RulesChanged (ms).
    void SetSettleTime(int milliseconds);
    // The files as they are now are the ones in use (after a reload, or after
    // the program wrote one of them itself).
    void TakeIn();
    // The same for one file the program wrote itself (Specials.txt after Save
    // Ship), leaving any other change to be seen.
    void TakeInFile(const QString& name);

  signals:
    void RulesChanged();

  private:
    struct Stamp {
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp&) const = default;
    };
    QMap<QString, Stamp> ReadStamps() const;
    void WatchFiles();
    void OnSettled();

    QString directory;
    QFileSystemWatcher* watcher;
    QTimer* settle;
    QMap<QString, Stamp> takenIn;
};
