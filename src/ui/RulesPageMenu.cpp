/*
 * Builds the Rules page's menu bar and ties each item, through a lambda that captures the page
 * pointer, to a call on the page or its editor, so the page must outlive the menu. File and Edit
 * are built here, and shared helpers given the same WindowCommands add the exit item and the
 * system and help menus. The Save and Revert actions go back to the caller in the returned struct,
 * and nothing here changes whether they are enabled.
 */
#include "ui/RulesPageMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "ui/MenuTexts.h"
#include "ui/PageMenuBar.h"
#include "ui/RulesEditor.h"
#include "ui/RulesPage.h"

RulesPageMenu BuildRulesPageMenu(RulesPage* page, WindowCommands* commands) {
    RulesPageMenu menu;
    menu.bar = NewPageMenuBar(page, QStringLiteral("rulesMenu"));
    QMenu* file = AddNamedMenu(menu.bar, kMenuFile, QStringLiteral("rulesFileMenu"));
    AddMenuItem(file, "&New Points System", "newDefinitionFileAction", page,
                [page] { page->NewDefinitionFile(); });
    AddMenuItem(file, "New &Fleet List", "newFleetListAction", page,
                [page] { page->NewFleetList(); });
    menu.save = AddMenuItem(file, "&Save", "saveRulesAction", page, [page] { page->Save(); });
    menu.save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    menu.revert =
        AddMenuItem(file, "&Revert", "revertRulesAction", page, [page] { page->Revert(); });
    file->addSeparator();
    AddExitItem(file, QStringLiteral("rules"), commands);

    QMenu* edit = AddNamedMenu(menu.bar, kMenuEdit, QStringLiteral("rulesEditMenu"));
    QAction* undo =
        AddMenuItem(edit, kMenuUndo, "rulesUndoAction", page, [page] { page->Editor()->undo(); });
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo =
        AddMenuItem(edit, kMenuRedo, "rulesRedoAction", page, [page] { page->Editor()->redo(); });
    // Redo answers both Ctrl+Shift+Z and Ctrl+Y; the first sequence in the list is the one the
    // menu shows beside the item.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Undo and Redo follow the editor's own availability signals, which fire only when
    // availability changes, so both are disabled below to match an editor that starts with no
    // history.
    QObject::connect(page->Editor(), &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
    QObject::connect(page->Editor(), &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
    undo->setEnabled(false);
    redo->setEnabled(false);
    edit->addSeparator();
    AddMenuItem(edit, "&Find...", "findAction", page, [page] {
        page->ShowFind();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    AddMenuItem(edit, "Find &Next", "findNextAction", page, [page] {
        page->FindNext();
    })->setShortcut(QKeySequence(Qt::Key_F3));
    AddMenuItem(edit, "R&eplace...", "replaceAction", page, [page] {
        page->ShowReplace();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    AddMenuItem(edit, "&Go to Line...", "goToLineAction", page, [page] {
        page->ShowGoToLine();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    edit->addSeparator();
    AddMenuItem(edit, "Next &Problem", "nextProblemAction", page, [page] {
        page->NextProblem();
    })->setShortcut(QKeySequence(Qt::Key_F8));
    // Previous Problem makes the same call as Next Problem with true passed, and that argument is
    // the only difference between the two items.
    AddMenuItem(edit, "Pre&vious Problem", "previousProblemAction", page, [page] {
        page->NextProblem(true);
    })->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));

    AddSystemAndHelpMenus(menu.bar, QStringLiteral("rules"), commands);
    return menu;
}
