/*
 * Keeps an Edit menu's Undo and Redo items in step with a document's history. The constructor adds
 * both items, with this object as their owner under the menu. Show() then relabels and enables
 * them from a HistorySteps snapshot. Both items stay disabled until the first Show().
 */
#include "ui/HistoryActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <string>

#include "app/History.h"
#include "ui/MenuTexts.h"
#include "ui/PageMenuBar.h"

namespace {

// "&Undo Add Ship"; the command alone when there is no step.
QString StepText(const char* command, const std::string& step) {
    QString text = QString::fromUtf8(command);
    // An empty step name leaves the command alone, "&Undo" rather than "&Undo " with a trailing
    // space.
    if (!step.empty()) {
        text += QLatin1Char(' ') + QString::fromStdString(step);
    }
    return text;
}

}  // namespace

// The menu is the QObject parent, so this object lives as long as the menu. Each callback is moved
// into its item and runs when the item is triggered.
HistoryActions::HistoryActions(QMenu* edit, const char* undoName, const char* redoName,
                               std::function<void()> undoStep, std::function<void()> redoStep)
    : QObject(edit),
      undo(AddMenuItem(edit, kMenuUndo, undoName, this, std::move(undoStep))),
      redo(AddMenuItem(edit, kMenuRedo, redoName, this, std::move(redoStep))) {
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo answers both the Ctrl+Shift+Z and the Ctrl+Y habits.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    undo->setEnabled(false);
    redo->setEnabled(false);
}

void HistoryActions::Show(const HistorySteps& steps) {
    // Enabled state and label are both taken from the same snapshot, so a disabled item never
    // names a step.
    undo->setEnabled(steps.CanUndo());
    undo->setText(StepText(kMenuUndo, steps.UndoName()));
    redo->setEnabled(steps.CanRedo());
    redo->setText(StepText(kMenuRedo, steps.RedoName()));
}
