#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QString>
#include <QTimer>

#include "support/Wait.h"

namespace {

int Seen() {
    return 1;
}

}  // namespace

// A wait that runs out fails its test, naming what it awaited and what it saw;
// the QTest macros it replaces passed silently instead.
TEST(Wait, ATimeOutFailsTheTestAndSaysWhatItSaw) {
    EXPECT_NONFATAL_FAILURE(EXPECT_EVENTUALLY_EQ(Seen(), 2, 50),
                            "waiting for Seen() to be 2; last saw 1");
    EXPECT_FATAL_FAILURE(ASSERT_EVENTUALLY_EQ(Seen(), 2, 50), "last saw 1");
    EXPECT_NONFATAL_FAILURE(EXPECT_EVENTUALLY(Seen() == 2, 50),
                            "timed out after 50 ms waiting for Seen() == 2");
    EXPECT_FATAL_FAILURE(ASSERT_EVENTUALLY(Seen() == 2, 50), "waiting for Seen() == 2");
}

TEST(Wait, WhatComesWhileWaitingEndsTheWait) {
    QString text;
    QTimer::singleShot(20, [&] { text = QStringLiteral("done"); });
    ASSERT_EVENTUALLY_EQ(text, QStringLiteral("done"));
    int count = 0;
    QTimer::singleShot(20, [&] { count = 3; });
    EXPECT_EVENTUALLY(count == 3);
}
