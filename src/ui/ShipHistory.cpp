/*
 * Keeps undo and redo for the Ships page as snapshots of the whole page taken after each change.
 * Note compares the page with the last committed snapshot and pushes a command holding both onto a
 * QUndoStack; undo and redo hand a snapshot back through Restore, which writes it to the page and
 * makes it the committed one. A separate saved snapshot marks what the file holds, and IsModified
 * compares the page against it. Reset, MarkSaved and RulesReplaced must be called when the design
 * is opened, saved or its rules reread, or the history would compare against the wrong state.
 */
#include "ui/ShipHistory.h"

#include <QUndoCommand>
#include <QUndoStack>

#include "ui/CDlgShip.h"

namespace {

// Enough for a long session; each step keeps two copies of the design.
constexpr int kUndoLimit = 200;

// Fields are compared through their views, so two records match when their texts do, whatever else
// their buffers hold.
bool SameWeapon(const WeaponSystem& a, const WeaponSystem& b) {
    return a.weaponType.view() == b.weaponType.view() && a.fireArc.view() == b.fireArc.view() &&
           a.range.view() == b.range.view() && a.strength.view() == b.strength.view();
}

bool SameSpecial(const ShipSpecial& a, const ShipSpecial& b) {
    return a.name.view() == b.name.view() && a.effect.view() == b.effect.view() &&
           a.points == b.points;
}

// Counts are compared first, so the loops below read the same slots in both; the kMax bounds keep
// an oversized count inside the arrays.
bool SameShip(const ShipClass& a, const ShipClass& b) {
    if (a.fleet.view() != b.fleet.view() || a.system.view() != b.system.view() ||
        a.type.view() != b.type.view() || a.hullClass != b.hullClass ||
        a.turn.view() != b.turn.view() || a.speed.view() != b.speed.view() || a.hits != b.hits ||
        a.turrets != b.turrets || a.armor.view() != b.armor.view() ||
        a.shields.view() != b.shields.view() || a.fudge != b.fudge || a.points != b.points ||
        a.weaponCount != b.weaponCount || a.specialCount != b.specialCount) {
        return false;
    }
    for (int i = 0; i < a.weaponCount && i < kMaxWeaponSystems; ++i) {
        if (!SameWeapon(a.weapons[i], b.weapons[i])) {
            return false;
        }
    }
    for (int i = 0; i < a.specialCount && i < kMaxSpecials; ++i) {
        if (!SameSpecial(a.specials[i], b.specials[i])) {
            return false;
        }
    }
    return true;
}

// One change of the design: the page before and after it.
class ShipEditCommand : public QUndoCommand {
  public:
    ShipEditCommand(ShipHistory& history, ShipSnapshot before, ShipSnapshot after,
                    const QString& what, int mergeId)
        : QUndoCommand(what),
          history_(history),
          before_(std::move(before)),
          after_(std::move(after)),
          mergeId_(mergeId) {}

    // The change is already on the page when the step is recorded.
    void redo() override {
        // QUndoStack::push calls redo at once; the first call only marks the step done, since the
        // page already shows the change. Later redo calls restore the after state.
        if (done_) {
            history_.Restore(after_);
        }
        done_ = true;
    }
    void undo() override { history_.Restore(before_); }
    int id() const override { return mergeId_; }
    // Qt calls this only for the newest step and only when both ids match and are not -1, so the
    // other command is always a ShipEditCommand. The merged step keeps the oldest before state and
    // the newest after state.
    bool mergeWith(const QUndoCommand* other) override {
        after_ = static_cast<const ShipEditCommand*>(other)->after_;
        // Typed and taken back again: no step at all.
        setObsolete(SameDesign(before_, after_));
        return true;
    }

  private:
    ShipHistory& history_;
    ShipSnapshot before_;
    ShipSnapshot after_;
    int mergeId_;
    bool done_ = false;
};

}  // namespace

// The system is compared by pointer, so the same rules reread at a new address count as different.
bool SameDesign(const ShipSnapshot& a, const ShipSnapshot& b) {
    return a.system == b.system && a.selections == b.selections && a.className == b.className &&
           a.hits == b.hits && a.points == b.points && a.notes == b.notes &&
           SameShip(a.design, b.design);
}

ShipHistory::ShipHistory(CDlgShip& page) : page_(page), stack_(new QUndoStack) {
    stack_->setObjectName(QStringLiteral("shipUndoStack"));
    stack_->setUndoLimit(kUndoLimit);
}

// Without blocking signals, deleting the stack would emit its change signals to a page being
// destroyed.
ShipHistory::~ShipHistory() {
    // The page is going: clearing the steps must not report to it.
    stack_->blockSignals(true);
    delete stack_;
}

void ShipHistory::Note(const QString& what, int mergeId) {
    // Changes written by Restore, or made with no design open, are not recorded.
    if (restoring_ || !page_.IsShipOpen()) {
        return;
    }
    ShipSnapshot now = page_.TakeSnapshot();
    if (!SameDesign(now, committed_)) {
        stack_->push(new ShipEditCommand(*this, committed_, now, what, mergeId));
    }
    // The committed snapshot is updated even when no step was pushed, so the next change is
    // measured from here.
    committed_ = std::move(now);
}

void ShipHistory::Reset() {
    stack_->clear();
    committed_ = page_.TakeSnapshot();
    saved_ = committed_;
}

void ShipHistory::MarkSaved() {
    committed_ = page_.TakeSnapshot();
    saved_ = committed_;
}

void ShipHistory::RulesReplaced(bool wasModified) {
    stack_->clear();
    committed_ = page_.TakeSnapshot();
    // Clearing saved_.system makes it differ from any current snapshot that has a system, so the
    // design still reads as modified after the rules are reread.
    if (wasModified) {
        // Compared by value only: no snapshot of the new rules has this system.
        saved_.system = nullptr;
    } else {
        saved_ = committed_;
    }
}

bool ShipHistory::IsModified() const {
    // A closed design is never modified; an open one is compared afresh with the saved snapshot on
    // every call.
    return page_.IsShipOpen() && !SameDesign(page_.TakeSnapshot(), saved_);
}

// The flag is held only while the page is written, so Note calls fired by the page's own signals
// during the restore are ignored; the restored snapshot then becomes the base for the next change.
void ShipHistory::Restore(const ShipSnapshot& snapshot) {
    restoring_ = true;
    page_.RestoreSnapshot(snapshot);
    restoring_ = false;
    committed_ = snapshot;
}
