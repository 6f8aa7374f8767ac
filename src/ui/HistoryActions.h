#pragma once

#include <QObject>
#include <functional>

class HistorySteps;
class QAction;
class QMenu;

// An Edit menu's Undo and Redo over a document's history, for every page that
// has one: each names the step it would take ("&Undo Add Ship") and is enabled
// only while there is one. The page calls Show() after every change.
class HistoryActions : public QObject {
    Q_OBJECT
  public:
    HistoryActions(QMenu* edit, const char* undoName, const char* redoName,
                   std::function<void()> undo, std::function<void()> redo);

    void Show(const HistorySteps& steps);
    QAction* Undo() const { return undo; }
    QAction* Redo() const { return redo; }

  private:
    QAction* undo;
    QAction* redo;
};
