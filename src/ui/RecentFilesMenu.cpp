#include "ui/RecentFilesMenu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>

#include "ui/MenuCommands.h"

namespace {

// A file name as a menu item shows it: an ampersand is no mnemonic.
QString MenuText(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

void FillRecentFilesMenu(QMenu* menu, const std::vector<std::string>& paths,
                         const RecentMenuNames& names, const std::function<void(int)>& chosen,
                         const std::function<void()>& clear) {
    menu->clear();
    QStringList fileNames;
    for (const std::string& path : paths) {
        fileNames << QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
    }
    for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
        const QString path =
            QFile::decodeName(QByteArray::fromStdString(paths[static_cast<std::size_t>(i)]));
        // The name alone, unless two files share it.
        const QString shown =
            fileNames.count(fileNames[i]) > 1 ? QDir::toNativeSeparators(path) : fileNames[i];
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(shown)), menu);
        action->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(names.entry)).arg(i + 1));
        if (names.firstCommand != 0) {
            action->setData(names.firstCommand + i);
        }
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        QObject::connect(action, &QAction::triggered, menu, [chosen, i] { chosen(i); });
        menu->addAction(action);
    }
    if (paths.empty()) {
        QAction* none = menu->addAction(QStringLiteral("(none)"));
        none->setObjectName(QLatin1String(names.none));
        none->setEnabled(false);
        return;
    }
    menu->addSeparator()->setObjectName(QStringLiteral("clearRecentSeparator"));
    QAction* clearAction = menu->addAction(QString::fromUtf8(kMenuClearRecentShips));
    clearAction->setObjectName(QLatin1String(names.clear));
    if (names.clearCommand != 0) {
        clearAction->setData(names.clearCommand);
    }
    QObject::connect(clearAction, &QAction::triggered, menu, [clear] { clear(); });
}
