#include "ui/PageMenuBar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/AppState.h"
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
    QMenu* rules = AddNamedMenu(bar, kMenuRules, prefix + QStringLiteral("RulesMenu"));
    // F5 itself is the window's, whichever page is up; the item names it.
    item(rules, kMenuReloadRules, prefix + QStringLiteral("ReloadRulesAction"), kCommandReloadRules)
        ->setText(QString::fromUtf8(kMenuReloadRules) + QStringLiteral("\tF5"));
    item(rules, kMenuRulesReport, prefix + QStringLiteral("RulesReportAction"),
         kCommandRulesReport);
    item(rules, kMenuPriceChanges, prefix + QStringLiteral("PriceChangesAction"),
         kCommandPriceChanges);
    QMenu* help = AddNamedMenu(bar, kMenuHelp, prefix + QStringLiteral("HelpMenu"));
    item(help, kMenuGuide, prefix + QStringLiteral("HelpAction"), kCommandHelp)
        ->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    item(help, kMenuAbout, prefix + QStringLiteral("AboutAction"), kCommandAppAbout);
    return pointsSystem;
}

void ShowPointsSystemName(QAction* pointsSystem, const AppState& app) {
    if (pointsSystem == nullptr || app.activeSystem == nullptr) {
        return;
    }
    pointsSystem->setText(PointsSystemItemText(FromRecordText(app.activeSystem->name.view())));
}

QString PointsSystemItemText(const QString& name) {
    QString text = name;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const qsizetype p = text.indexOf(QLatin1Char('p'), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        return text.insert(p, QLatin1Char('&'));
    }
    return text + QStringLiteral(" (&P)");
}
