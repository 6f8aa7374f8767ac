/*
 * Builds each page's own menu bar and the items every page shares. Each item is a QAction owned by
 * its menu and connected through a context object, so the connection ends when that object is
 * destroyed. Window commands are signals of WindowCommands, and an item simply emits its one
 * signal. AddSystemAndHelpMenus appends the Points System item, the Rules menu and the Help menu
 * in that order. A page therefore adds its own menus before calling it, so these three end the
 * bar.
 */
#include "ui/PageMenuBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "rules/PointsSystem.h"
#include "ui/MenuTexts.h"
#include "ui/RecordText.h"
#include "ui/WindowCommands.h"

QMenuBar* NewPageMenuBar(QWidget* page, const QString& objectName) {
    auto* bar = new QMenuBar(page);
    bar->setObjectName(objectName);
    // The bar stays a widget inside the window rather than moving to a platform-wide menu bar, so
    // each page's bar can be hidden and shown with its page.
    bar->setNativeMenuBar(false);
    bar->setAccessibleName(QStringLiteral("Menu bar"));
    bar->hide();
    return bar;
}

QMenu* AddNamedMenu(QMenuBar* bar, const char* text, const QString& objectName) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(text));
    menu->setObjectName(objectName);
    // The title's own action is named after the menu with "Action" appended: fleetRulesMenu gives
    // fleetRulesMenuAction.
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

QString PageObjectName(const QString& prefix, const char* name) {
    QString objectName = prefix + QLatin1String(name);
    // The emptiness check guards the index when both prefix and name are empty.
    if (prefix.isEmpty() && !objectName.isEmpty()) {
        objectName[0] = objectName[0].toLower();
    }
    return objectName;
}

namespace {

// An item sending one of the window's commands.
template <class Signal>
QAction* AddWindowItem(QWidget* menu, const char* text, const QString& objectName,
                       WindowCommands* commands, Signal signal) {
    // The Latin-1 bytes are a temporary that lives only for this call. setObjectName copies them
    // into a QString at once. The lambda emits the given signal member on commands, and the
    // connection lasts as long as commands does.
    return AddMenuItem(menu, text, objectName.toLatin1().constData(), commands,
                       [commands, signal] { emit(commands->*signal)(); });
}

}  // namespace

QAction* AddExitItem(QMenu* file, const QString& prefix, WindowCommands* commands) {
    QAction* exit = AddWindowItem(file, kMenuExit, PageObjectName(prefix, "ExitAction"), commands,
                                  &WindowCommands::Exit);
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    return exit;
}

QAction* AddPointsSystemItem(QMenuBar* bar, const QString& prefix, WindowCommands* commands) {
    // Added straight to the bar rather than to a menu, so it is a top-level item that triggers at
    // once when chosen.
    return AddWindowItem(bar, kMenuPointsSystem, PageObjectName(prefix, "PointsSystemAction"),
                         commands, &WindowCommands::ChoosePointsSystem);
}

QAction* AddRulesMenu(QMenuBar* bar, const QString& prefix, WindowCommands* commands) {
    QMenu* rules = AddNamedMenu(bar, kMenuRules, PageObjectName(prefix, "RulesMenu"));
    QAction* reload =
        AddWindowItem(rules, kMenuReloadRules, PageObjectName(prefix, "ReloadRulesAction"),
                      commands, &WindowCommands::ReloadRules);
    // F5 itself is the window's, whichever page is up: the item shows it as its
    // shortcut (a screen reader reads it apart from the name) and takes it only
    // while its menu is open.
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    reload->setShortcutContext(Qt::WidgetShortcut);
    AddWindowItem(rules, kMenuRulesReport, PageObjectName(prefix, "RulesReportAction"), commands,
                  &WindowCommands::ShowRulesReport);
    AddWindowItem(rules, kMenuPriceChanges, PageObjectName(prefix, "PriceChangesAction"), commands,
                  &WindowCommands::ShowPriceChanges);
    // Only Reload Rules is returned. Rules Report and Price Changes stay reachable through the
    // menu alone.
    return reload;
}

void AddHelpMenu(QMenuBar* bar, const QString& prefix, WindowCommands* commands) {
    QMenu* help = AddNamedMenu(bar, kMenuHelp, PageObjectName(prefix, "HelpMenu"));
    AddWindowItem(help, kMenuGuide, PageObjectName(prefix, "HelpAction"), commands,
                  &WindowCommands::ShowHelp)
        ->setShortcut(QKeySequence(Qt::Key_F1));
    // The separator between Help and About gets an object name too, so it is found like the items.
    help->addSeparator()->setObjectName(PageObjectName(prefix, "HelpSeparator"));
    AddWindowItem(help, kMenuAbout, PageObjectName(prefix, "AboutAction"), commands,
                  &WindowCommands::ShowAbout);
}

QAction* AddSystemAndHelpMenus(QMenuBar* bar, const QString& prefix, WindowCommands* commands) {
    QAction* pointsSystem = AddPointsSystemItem(bar, prefix, commands);
    AddRulesMenu(bar, prefix, commands);
    AddHelpMenu(bar, prefix, commands);
    return pointsSystem;
}

void ShowPointsSystemName(QAction* pointsSystem, const PointsSystem* system) {
    // With either pointer null, the item keeps its text and shortcut unchanged.
    if (pointsSystem == nullptr || system == nullptr) {
        return;
    }
    // The record text is turned into a QString with every ampersand doubled. A name "A&B" then
    // shows as A&B instead of underlining B.
    pointsSystem->setText(
        FromRecordText(system->name.view()).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // Only the shown menu bar's item takes it: the others are hidden.
    pointsSystem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
}
