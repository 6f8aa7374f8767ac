#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the Edit menu shows of a document's history, whatever the document holds.
class HistorySteps {
  public:
    virtual ~HistorySteps() = default;

    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    // The step Undo or Redo would take ("Add Ship"); empty when there is none.
    virtual std::string UndoName() const = 0;
    virtual std::string RedoName() const = 0;
};

// A document's values, one state per step, for Undo and Redo. A step may carry
// a note (where the player was); steps on the same merge key in a row are one,
// and one typed back to where it started is no step at all. `limit` steps are
// kept (0: all of them); the oldest go first.
template <class Values, class Note = bool, class Key = int>
class History : public HistorySteps {
  public:
    explicit History(std::size_t limit = 0) : limit_(limit) {}

    // A fresh history starting at `values`.
    void Start(Values values) {
        states_.assign(1, std::move(values));
        steps_.clear();
        index_ = 0;
        mayMerge_ = false;
    }
    // The steps go; the values stay as they are.
    void Clear() { Start(std::move(states_[index_])); }

    const Values& Current() const { return states_[index_]; }
    // A change that is no step (the rules were read again): the current state only.
    Values& CurrentForFixUp() { return states_[index_]; }
    // A change every state takes, so Undo cannot bring back what no longer holds
    // (the file's class name after a rename).
    template <class Change>
    void ChangeEveryState(Change change) {
        for (Values& state : states_) {
            change(state);
        }
    }

    // `next` as a step from the current values; false when it is no change.
    bool Record(std::string name, Values next, Note note = {},
                std::optional<Key> mergeKey = std::nullopt) {
        if (next == states_[index_]) {
            return false;
        }
        const bool merges = mergeKey && mayMerge_ && index_ > 0 && index_ == steps_.size() &&
                            steps_[index_ - 1].name == name &&
                            steps_[index_ - 1].mergeKey == mergeKey;
        if (merges) {
            states_[index_] = std::move(next);
            steps_[index_ - 1].note = std::move(note);
            // Typed back to where it started: no step at all.
            if (states_[index_] == states_[index_ - 1]) {
                states_.pop_back();
                steps_.pop_back();
                --index_;
                mayMerge_ = false;
            }
            return true;
        }
        states_.resize(index_ + 1);
        steps_.resize(index_);
        states_.push_back(std::move(next));
        steps_.push_back({std::move(name), std::move(note), mergeKey});
        ++index_;
        if (limit_ > 0 && steps_.size() > limit_) {
            states_.erase(states_.begin());
            steps_.erase(steps_.begin());
            --index_;
        }
        mayMerge_ = true;
        return true;
    }
    // The next change is a step of its own (after a save, an undo).
    void EndMerge() { mayMerge_ = false; }

    bool CanUndo() const override { return index_ > 0; }
    bool CanRedo() const override { return index_ < steps_.size(); }
    std::string UndoName() const override { return CanUndo() ? steps_[index_ - 1].name : ""; }
    std::string RedoName() const override { return CanRedo() ? steps_[index_].name : ""; }

    // Each answers with the note of the step taken; null when there was none.
    const Note* Undo() {
        if (!CanUndo()) {
            return nullptr;
        }
        --index_;
        mayMerge_ = false;
        return &steps_[index_].note;
    }
    const Note* Redo() {
        if (!CanRedo()) {
            return nullptr;
        }
        ++index_;
        mayMerge_ = false;
        return &steps_[index_ - 1].note;
    }

    std::size_t StepCount() const { return steps_.size(); }
    std::size_t StepIndex() const { return index_; }  // steps done
    const std::string& StepName(std::size_t i) const { return steps_[i].name; }

  private:
    struct Step {
        std::string name;
        Note note;
        std::optional<Key> mergeKey;
    };

    std::size_t limit_;
    // states_[0] is where the history starts; steps_[i] leads from states_[i] to states_[i + 1].
    std::vector<Values> states_{Values{}};
    std::vector<Step> steps_;
    std::size_t index_ = 0;
    bool mayMerge_ = false;  // the last thing done was the top step
};
