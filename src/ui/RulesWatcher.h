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
    struct Stamp {
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp&) const = default;
    };
    using Stamps = QMap<QString, Stamp>;
    // The rules files as they are now.
    Stamps Now() const;
    // The files as they are now are the ones in use (after the program wrote
    // one of them itself).
    void TakeIn();
    // The files as they were at `before` are the ones in use: a reload records
    // them before it reads, so a change made while it read is still seen.
    void TakeIn(const Stamps& before);
    // The same for one file the program wrote itself (Specials.txt after Save
    // Ship), leaving any other change to be seen.
    void TakeInFile(const QString& name);

  signals:
    void RulesChanged();

  private:
    QMap<QString, Stamp> ReadStamps() const;
    void WatchFiles();
    void OnSettled();

    QString directory;
    QFileSystemWatcher* watcher;
    QTimer* settle;
    QMap<QString, Stamp> takenIn;
};
