#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "app/ShipChoices.h"
#include "rules/PointsSystem.h"
#include "ship/ShipClass.h"

class CDlgShip;
class QUndoStack;

// The open design as the Ships page shows it: what Undo and Redo restore.
struct ShipSnapshot {
    PointsSystem* system = nullptr;  // active while it was taken
    ShipClass design{};
    ShipSelections selections;  // positions in the page's lists, -1 for none
    QString className;
    QString hits;
    QString points;
    QString notes;
    // The Weapons and Specials lists as shown (a row keeps the texts it was
    // shown with when the fleet changes), and their selected rows. Restored,
    // not compared: the design's weapons and specials are.
    std::vector<QStringList> weaponRows;
    std::vector<QStringList> specialRows;
    int weaponRow = -1;
    int specialRow = -1;
};

// Whether two snapshots show the same design: what a save would write and the
// page shows. The design's copies of the class name and the notes are not
// compared: the page keeps them only until the next recomputation.
bool SameDesign(const ShipSnapshot& a, const ShipSnapshot& b);

// The open design's undo history and its saved state. The page reports each
// change once it is complete; the history keeps the state before and after it.
class ShipHistory {
  public:
    explicit ShipHistory(CDlgShip& page);
    ~ShipHistory();
    ShipHistory(const ShipHistory&) = delete;
    ShipHistory& operator=(const ShipHistory&) = delete;

    QUndoStack* Stack() const { return stack_; }

    // The change just made, as one step named `what`. Steps with the same
    // mergeId in a row (typing in one box) become one. No step when nothing
    // changed.
    void Note(const QString& what, int mergeId = -1);
    // A new start: no steps, and the page as it is now is the design's file.
    void Reset();
    // The page as it is now is what its file holds.
    void MarkSaved();
    // The rules were read again: the steps held positions in lists and records
    // of the old rules, so they go; the design stays modified if it was.
    void RulesReplaced(bool wasModified);
    // Whether the page shows something other than its file.
    bool IsModified() const;

    // Undo and Redo put a snapshot back; the page asks whether it is doing so.
    bool Restoring() const { return restoring_; }
    void Restore(const ShipSnapshot& snapshot);

  private:
    CDlgShip& page_;
    QUndoStack* stack_;  // owned; no Qt parent, so it goes before the page's widgets
    ShipSnapshot committed_;
    ShipSnapshot saved_;
    bool restoring_ = false;
};
