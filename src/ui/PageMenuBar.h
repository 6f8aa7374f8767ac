#pragma once

#include <QAction>
#include <QKeySequence>
#include <QString>
#include <functional>

class QMenu;
class QMenuBar;
class QObject;
class QWidget;
class WindowCommands;
struct PointsSystem;

// A page's own menu bar, hidden until the main window puts it up while the page
// is active. Menus and items carry object names so tests and assistive tools
// find them; a menu's own action is named after the menu with "Action" added.
QMenuBar* NewPageMenuBar(QWidget* page, const QString& objectName);
QMenu* AddNamedMenu(QMenuBar* bar, const char* text, const QString& objectName);
// An item calling `handler` while `context` lives.
QAction* AddMenuItem(QWidget* menu, const char* text, const char* objectName, QObject* context,
                     std::function<void()> handler);

// An item calling `slot` of `receiver` (which the item's connection lives with).
template <class Receiver, class Slot>
QAction* AddCommandItem(QWidget* menu, const char* text, const char* objectName, Receiver* receiver,
                        Slot slot, const QKeySequence& shortcut = {}) {
    QAction* action =
        AddMenuItem(menu, text, objectName, receiver, [receiver, slot] { (receiver->*slot)(); });
    action->setShortcut(shortcut);
    return action;
}

// A page's object name for one of its menus or items: `prefix` ("fleet") before
// `name` ("ExitAction"): fleetExitAction; without a prefix, exitAction.
QString PageObjectName(const QString& prefix, const char* name);

// The File menu's Exit (Ctrl+Q), the window's command; named `prefix` + "ExitAction".
QAction* AddExitItem(QMenu* file, const QString& prefix, WindowCommands* commands);

// The window's commands that end every page's menu bar, in this order: the Points
// System item, the Rules menu and the Help menu. Object names start with `prefix`:
// fleetPointsSystemAction, fleetRulesMenu, fleetReloadRulesAction,
// fleetRulesReportAction, fleetPriceChangesAction, fleetHelpMenu, fleetHelpAction,
// fleetAboutAction.
QAction* AddPointsSystemItem(QMenuBar* bar, const QString& prefix, WindowCommands* commands);
// Returns the Reload Rules item; it shows F5, which is the window's.
QAction* AddRulesMenu(QMenuBar* bar, const QString& prefix, WindowCommands* commands);
void AddHelpMenu(QMenuBar* bar, const QString& prefix, WindowCommands* commands);
// All three; returns the Points System item.
QAction* AddSystemAndHelpMenus(QMenuBar* bar, const QString& prefix, WindowCommands* commands);
// The Points System item shows the name of the system the page prices under,
// as it reads (an ampersand in it is no mnemonic). Alt+P reaches it on every
// page, whatever letters the name holds.
void ShowPointsSystemName(QAction* pointsSystem, const PointsSystem* system);
