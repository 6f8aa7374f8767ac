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

QString PageObjectName(const QString& prefix, const char* name) {
    QString objectName = prefix + QLatin1String(name);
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
    return AddWindowItem(bar, kMenuPointsSystem, PageObjectName(prefix, "PointsSystemAction"),
                         commands, &WindowCommands::ChoosePointsSystem);
}

QAction* AddRulesMenu(QMenuBar* bar, const QString& prefix, WindowCommands* commands) {
    QMenu* rules = AddNamedMenu(bar, kMenuRules, PageObjectName(prefix, "RulesMenu"));
    QAction* reload =
        AddWindowItem(rules, kMenuReloadRules, PageObjectName(prefix, "ReloadRulesAction"),
                      commands, &WindowCommands::ReloadRules);
    // F5 itself is the window's, whichever page is up; the item names it.
    reload->setText(QString::fromUtf8(kMenuReloadRules) + QStringLiteral("\tF5"));
    AddWindowItem(rules, kMenuRulesReport, PageObjectName(prefix, "RulesReportAction"), commands,
                  &WindowCommands::ShowRulesReport);
    AddWindowItem(rules, kMenuPriceChanges, PageObjectName(prefix, "PriceChangesAction"), commands,
                  &WindowCommands::ShowPriceChanges);
    return reload;
}

void AddHelpMenu(QMenuBar* bar, const QString& prefix, WindowCommands* commands) {
    QMenu* help = AddNamedMenu(bar, kMenuHelp, PageObjectName(prefix, "HelpMenu"));
    AddWindowItem(help, kMenuGuide, PageObjectName(prefix, "HelpAction"), commands,
                  &WindowCommands::ShowHelp)
        ->setShortcut(QKeySequence(Qt::Key_F1));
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

void ShowPointsSystemName(QAction* pointsSystem, const PointsSystem* system, const QWidget* page) {
    if (pointsSystem == nullptr || system == nullptr) {
        return;
    }
    const auto* bar = qobject_cast<const QMenuBar*>(pointsSystem->parent());
    pointsSystem->setText(PointsSystemItemText(FromRecordText(system->name.view()),
                                               TakenAltLetters(page, bar, pointsSystem)));
}

QString PointsSystemItemText(const QString& name, const QString& taken) {
    qsizetype at = -1;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar letter = name[i].toLower();
        if (!letter.isLetter() || taken.contains(letter)) {
            continue;
        }
        if (letter == QLatin1Char('p')) {
            at = i;
            break;
        }
        if (at < 0) {
            at = i;
        }
    }
    QString text;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (i == at) {
            text += QLatin1Char('&');
        }
        text += name[i];
        if (name[i] == QLatin1Char('&')) {
            text += QLatin1Char('&');
        }
    }
    return text;
}

QString TakenAltLetters(const QWidget* page, const QMenuBar* bar, const QAction* except) {
    QString taken;
    const auto note = [&taken](const QString& text) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == QLatin1Char('&')) {
                if (text[i + 1] != QLatin1Char('&')) {
                    taken += text[i + 1].toLower();
                    return;
                }
                ++i;
            }
        }
    };
    if (bar != nullptr) {
        for (const QAction* action : bar->actions()) {
            if (action != except) {
                note(action->text());
            }
        }
    }
    if (page != nullptr) {
        for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            note(button->text());
        }
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (label->buddy() != nullptr) {
                note(label->text());
            }
        }
    }
    return taken;
}
