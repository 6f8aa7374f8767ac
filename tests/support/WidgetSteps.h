#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QString>
#include <QTest>

// Chooses an entry as a player does, with the arrow keys, so the combo reports it.
inline void Pick(QComboBox* combo, const QString& text) {
    ASSERT_NE(combo, nullptr);
    const int target = combo->findText(text);
    ASSERT_GE(target, 0) << combo->objectName().toStdString() << ": " << text.toStdString();
    while (combo->currentIndex() < target) {
        QTest::keyClick(combo, Qt::Key_Down);
    }
    while (combo->currentIndex() > target) {
        QTest::keyClick(combo, Qt::Key_Up);
    }
}
