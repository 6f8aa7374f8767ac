#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;
struct PointsSystem;

// A page's own menu bar, hidden until the main window puts it up while the page
// is active. Menus and items carry object names so tests and assistive tools
// find them; a menu's own action is named after the menu with "Action" added.
QMenuBar* NewPageMenuBar(QWidget* page, const QString& objectName);
QMenu* AddNamedMenu(QMenuBar* bar, const char* text, const QString& objectName);
// An item calling `handler` while `context` lives.
QAction* AddMenuItem(QWidget* menu, const char* text, const char* objectName, QObject* context,
                     std::function<void()> handler);

// The File menu's Exit (Ctrl+Q), sending the window command; named
// `prefix` + "ExitAction".
QAction* AddExitItem(QMenu* file, const QString& prefix, QObject* context,
                     const std::function<void(int)>& windowCommand);

// The Points System item, the Rules menu and the Help menu that end every page's
// menu bar; each sends its window command. Object names start with `prefix`
// ("fleet"): fleetPointsSystemAction, fleetRulesMenu, fleetReloadRulesAction,
// fleetRulesReportAction, fleetPriceChangesAction, fleetHelpMenu, ...
QAction* AddSystemAndHelpMenus(QMenuBar* bar, const QString& prefix, QObject* context,
                               const std::function<void(int)>& windowCommand);
// The Points System item of `page`'s menu bar shows the name of the system the
// page prices under.
void ShowPointsSystemName(QAction* pointsSystem, const PointsSystem* system, const QWidget* page);
// The item's text for a system's name: the name as it reads (an ampersand in it
// is no mnemonic) with an Alt letter none of `taken` holds: its P where it has
// one, else its first free letter.
QString PointsSystemItemText(const QString& name, const QString& taken);
// The Alt letters, in lower case, of the page's buttons and labels and of its
// menu bar's items but `except`.
QString TakenAltLetters(const QWidget* page, const QMenuBar* bar, const QAction* except);
