#include "app/History.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What both documents rely on beyond their own tests: the oldest steps go at
// the limit, and a new step after an undo drops what could be redone.
TEST(History, KeepsItsLimitAndDropsTheStepsANewOneReplaces) {
    History<std::string> history(2);
    history.Start("a");
    for (const char* next : {"ab", "abc", "abcd"}) {
        history.Record(std::string("Add ") + next, next);
    }
    EXPECT_EQ(history.StepCount(), 2u);
    EXPECT_EQ(history.UndoName(), "Add abcd");
    ASSERT_NE(history.Undo(), nullptr);
    ASSERT_NE(history.Undo(), nullptr);
    EXPECT_EQ(history.Current(), "ab") << "the first step is gone";
    EXPECT_EQ(history.Undo(), nullptr);

    history.Record("Replace", "xy");
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoName(), "Replace");
    EXPECT_FALSE(history.Record("Again", "xy")) << "no change, no step";
    EXPECT_EQ(history.StepCount(), 1u);
}

}  // namespace
