#include "ui/PageMenuBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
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
