/*
 * Keeps each rules file's modification time and size as they were at the last TakeIn and compares
 * them with a fresh reading once changes have been quiet for the settle time. File and folder
 * notifications both refresh the list of watched files and restart a single-shot timer. As a
 * result, a burst of writes leads to one comparison and at most one RulesChanged.
 */
#include "ui/RulesWatcher.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include "specials/SpecialsCatalogue.h"

namespace {

constexpr int kDefaultSettleTime = 300;

}  // namespace

RulesWatcher::RulesWatcher(const QString& folder, QObject* parent)
    : QObject(parent),
      directory(folder),
      watcher(new QFileSystemWatcher(this)),
      settle(new QTimer(this)) {
    settle->setSingleShot(true);
    settle->setInterval(kDefaultSettleTime);
    connect(settle, &QTimer::timeout, this, [this] { OnSettled(); });
    // Calling start() on a running timer starts it over: with 300 ms, changes at 0, 100 and 250 ms
    // lead to one check at 550 ms.
    const auto changed = [this] {
        WatchFiles();
        settle->start();
    };
    connect(watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    watcher->addPath(directory);
    TakeIn();
}

void RulesWatcher::SetSettleTime(int milliseconds) {
    settle->setInterval(milliseconds);
}

RulesWatcher::Stamps RulesWatcher::Now() const {
    return ReadStamps();
}

void RulesWatcher::TakeIn() {
    WatchFiles();
    takenIn = ReadStamps();
}

void RulesWatcher::TakeIn(const Stamps& before) {
    WatchFiles();
    takenIn = before;
    // If the files have already moved on since `before`, the timer is started so the difference is
    // reported without waiting for another notification.
    if (ReadStamps() != takenIn) {
        settle->start();
    }
}

void RulesWatcher::TakeInFile(const QString& name) {
    // Only this file's stamp is updated, or dropped when the file is gone, so changes to any other
    // file still differ from takenIn.
    const QMap<QString, Stamp> now = ReadStamps();
    if (now.contains(name)) {
        takenIn.insert(name, now.value(name));
    } else {
        takenIn.remove(name);
    }
}

QMap<QString, RulesWatcher::Stamp> RulesWatcher::ReadStamps() const {
    QMap<QString, Stamp> stamps;
    const QDir folder(directory);
    const QStringList names = folder.entryList(
        {QStringLiteral("*.fdf"), QStringLiteral("*.fls"), QString::fromLatin1(kSpecialsFileName)},
        QDir::Files | QDir::Readable | QDir::Hidden);
    for (const QString& name : names) {
        const QFileInfo info(folder.filePath(name));
        // A file that is added, removed, touched or resized makes two readings unequal.
        stamps.insert(name, {info.lastModified(), info.size()});
    }
    return stamps;
}

void RulesWatcher::WatchFiles() {
    // A file replaced by a rename is a new file: the watch on the old one ended.
    const QDir folder(directory);
    QStringList wanted;
    for (const QString& name : ReadStamps().keys()) {
        wanted << folder.filePath(name);
    }
    const QStringList watched = watcher->files();
    QStringList missing;
    for (const QString& path : wanted) {
        // Only paths missing from the watcher's current list are added.
        if (!watched.contains(path)) {
            missing << path;
        }
    }
    if (!missing.isEmpty()) {
        watcher->addPaths(missing);
    }
}

void RulesWatcher::OnSettled() {
    // A dialog running its own loop holds on to the rules: wait until it is closed.
    if (QApplication::activeModalWidget() != nullptr) {
        settle->start();
        return;
    }
    if (ReadStamps() != takenIn) {
        emit RulesChanged();
    }
}
