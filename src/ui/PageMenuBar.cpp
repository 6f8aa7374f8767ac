#include "ui/PageMenuBar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "rules/PointsSystem.h"
#include "ui/MenuCommands.h"
#include "ui/RecordText.h"

QMenuBar* NewPageMenuBar(QWidget* page, const QString& objectName) {
    auto* bar = new QMenuBar(page);
    bar->setObjectName(objectName);
    bar->setNativeMenuBar(false);
    bar->setAccessibleName(QStringLiteral("Menu bar"));
    bar->hide();
    return bar;
}

QMenu* AddNamedMenu(QMenuBar* bar, const char* text, const QString& objectName) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(text));
    menu->setObjectName(objectName);
    menu->menuAction()->setObjectName(objectName + QStringLiteral("Action"));
    return menu;
}

QAction* AddMenuItem(QWidget* menu, const char* text, const char* objectName, QObject* context,
                     std::function<void()> handler) {
    auto* action = new QAction(QString::fromUtf8(text), menu);
    action->setObjectName(QLatin1String(objectName));
    QObject::connect(action, &QAction::triggered, context, std::move(handler));
    menu->addAction(action);
    return action;
}

QAction* AddExitItem(QMenu* file, const QString& prefix, QObject* context,
                     const std::function<void(int)>& windowCommand) {
    QAction* exit =
        AddMenuItem(file, kMenuExit, (prefix + QStringLiteral("ExitAction")).toLatin1().constData(),
                    context, [windowCommand] { windowCommand(kCommandExit); });
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    return exit;
}

QAction* AddSystemAndHelpMenus(QMenuBar* bar, const QString& prefix, QObject* context,
                               const std::function<void(int)>& windowCommand) {
    const auto item = [&](QWidget* menu, const char* text, const QString& name, int command) {
        return AddMenuItem(menu, text, name.toLatin1().constData(), context,
                           [windowCommand, command] { windowCommand(command); });
    };
    QAction* pointsSystem =
        item(bar, kMenuPointsSystem, prefix + QStringLiteral("PointsSystemAction"),
             kCommandPointsSystem);
    QMenu* help = AddNamedMenu(bar, kMenuHelp, prefix + QStringLiteral("HelpMenu"));
    item(help, kMenuGuide, prefix + QStringLiteral("HelpAction"), kCommandHelp)
        ->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    item(help, kMenuAbout, prefix + QStringLiteral("AboutAction"), kCommandAppAbout);
    return pointsSystem;
}

void ShowPointsSystemName(QAction* pointsSystem, const PointsSystem* system) {
    if (pointsSystem == nullptr || system == nullptr) {
        return;
    }
    QString name = FromRecordText(system->name.view());
    pointsSystem->setText(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
}
