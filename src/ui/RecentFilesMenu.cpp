/*
 * Builds a File submenu of recent files from a list kept elsewhere through `read` and `write`
 * callbacks. The menu is refilled each time it is about to show, so it reflects the list as it is
 * then. Each entry knows only its position; OnEntry reads the list again, drops a missing file
 * with a message, or passes the path to `open`. Remember adds an absolute path at the front and
 * Clear writes an empty list.
 */
#include "ui/RecentFilesMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>

#include "app/RecentShips.h"
#include "ui/FilePath.h"
#include "ui/MenuTexts.h"
#include "ui/MessageService.h"

namespace {

// A file name as a menu item shows it: an ampersand is no mnemonic.
QString MenuText(QString text) {
    // Doubling each ampersand makes the menu show one, for example a file called "R&D.fleet" is
    // shown as written instead of underlining D.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

RecentFilesMenu::RecentFilesMenu(QMenu* file, const char* text, const RecentMenuNames& menuNames,
                                 RecentFileList recentList,
                                 std::function<void(const QString&)> openFile, QWidget* owner)
    : QObject(owner),
      menu(file->addMenu(QString::fromUtf8(text))),
      names(menuNames),
      list(std::move(recentList)),
      open(std::move(openFile)),
      page(owner) {
    menu->setObjectName(QLatin1String(names.menu));
    // The submenu's own action takes the menu's name plus "Action", for example "xAction" for a
    // menu named "x".
    menu->menuAction()->setObjectName(QLatin1String(names.menu) + QStringLiteral("Action"));
    // Refilling at each opening picks up entries written since, for example by another window.
    connect(menu, &QMenu::aboutToShow, this, [this] { Fill(); });
}

void RecentFilesMenu::Fill() {
    // The previous items are removed before the new list is added.
    menu->clear();
    const std::vector<std::string> paths = list.read();
    QStringList fileNames;
    for (const std::string& path : paths) {
        // fileNames runs parallel to paths, one bare file name per entry, so duplicates can be
        // counted below.
        fileNames << QFileInfo(PathText(path)).fileName();
    }
    for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
        const QString path = PathText(paths[static_cast<std::size_t>(i)]);
        // The name alone, unless two files share it.
        const QString shown =
            fileNames.count(fileNames[i]) > 1 ? QDir::toNativeSeparators(path) : fileNames[i];
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(shown)), menu);
        // Object names count from 1: names.entry followed by 1, 2 and so on.
        action->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(names.entry)).arg(i + 1));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        // Only the position is captured; OnEntry reads the list again when the item is chosen.
        connect(action, &QAction::triggered, this, [this, i] { OnEntry(i); });
        menu->addAction(action);
    }
    // An empty list shows a disabled "(none)" and no Clear List item.
    if (paths.empty()) {
        QAction* none = menu->addAction(QStringLiteral("(none)"));
        none->setObjectName(QLatin1String(names.none));
        none->setEnabled(false);
        return;
    }
    menu->addSeparator()->setObjectName(QStringLiteral("clearRecentSeparator"));
    QAction* clearAction = menu->addAction(QString::fromUtf8(kMenuClearRecent));
    clearAction->setObjectName(QLatin1String(names.clear));
    connect(clearAction, &QAction::triggered, this, [this] { Clear(); });
}

void RecentFilesMenu::Remember(const QString& path) {
    // The absolute path is stored, so the entry does not depend on the current folder.
    list.write(WithRecentShip(list.read(), PathBytes(QFileInfo(path).absoluteFilePath())));
}

void RecentFilesMenu::Clear() {
    list.write({});
}

void RecentFilesMenu::OnEntry(int index) {
    const std::vector<std::string> paths = list.read();
    // The list may have changed since the menu was filled, so a position that is now out of range
    // does nothing.
    if (index < 0 || index >= static_cast<int>(paths.size())) {
        return;
    }
    const std::string path = paths[static_cast<std::size_t>(index)];
    const QFileInfo info(PathText(path));
    if (!info.exists()) {
        // Gone for good: it leaves the list, with a word why.
        list.write(WithoutRecentShip(paths, path));
        // The `gone` text's %1 is filled with the missing path in native separators.
        ShowMessage(page, list.gone.arg(QDir::toNativeSeparators(info.filePath())));
        return;
    }
    open(info.filePath());
}
