/*
 * Checks CompactCombo against a plain QComboBox that uses the
 * AdjustToMinimumContentsLengthWithIcon policy. Both boxes get the same settings, and the size
 * hints must match exactly. A second test checks that no popup frame exists until the popup is
 * first shown.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QTest>

#include "ui/CompactCombo.h"

namespace {

// The box must take exactly the room Qt's own policy gives, or the Ships page
// would lay out differently from the page its pictures and players know.
TEST(CompactCombo, SizedAsTheMinimumContentsLengthPolicySizesABox) {
    struct Case {
        int characters;
        bool bold;
        QStringList entries;
    };
    const QString wide = QStringLiteral("An entry far wider than any box on the page");
    // The cases vary the width in characters, bold text and the entries, including none, a short
    // entry and one far wider than the width.
    const Case cases[] = {
        {4, false, {}},
        {4, false, {QStringLiteral("12")}},
        {4, false, {wide}},
        {10, true, {wide}},
        {12, false, {QStringLiteral("Escort"), wide}},
        {14, true, {}},
        {1, false, {wide}},
    };
    for (const Case& c : cases) {
        QComboBox reference;
        reference.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        CompactCombo compact;
        // The same settings are applied to both boxes in one loop, so any difference comes from
        // the classes alone.
        for (QComboBox* box : {&reference, static_cast<QComboBox*>(&compact)}) {
            box->setMinimumContentsLength(c.characters);
            QFont font = box->font();
            font.setBold(c.bold);
            box->setFont(font);
            box->addItems(c.entries);
        }
        const std::string label = std::to_string(c.characters) + (c.bold ? " bold, " : ", ") +
                                  std::to_string(c.entries.size()) + " entries";
        EXPECT_EQ(compact.sizeHint(), reference.sizeHint()) << label;
        EXPECT_EQ(compact.minimumSizeHint(), reference.minimumSizeHint()) << label;
    }
}

TEST(CompactCombo, BuildsItsPopupOnlyWhenItOpens) {
    CompactCombo box;
    box.setMinimumContentsLength(4);
    box.addItems({QStringLiteral("10"), QStringLiteral("15")});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Before showPopup, no QFrame child must exist; the popup appears only once it is opened.
    EXPECT_TRUE(box.findChildren<QFrame*>().isEmpty());
    box.showPopup();
    EXPECT_FALSE(box.findChildren<QFrame*>().isEmpty());
    box.hidePopup();
}

}  // namespace
