/*
 * Checks how record text bytes become a QString and back: valid UTF-8 is decoded as UTF-8,
 * anything else as Latin-1, and typed text is always written as UTF-8.
 */
#include <gtest/gtest.h>

#include "ui/RecordText.h"

namespace {

TEST(RecordTextTest, BytesShowAsUtf8WhenTheyAreUtf8AndAsLatin1Otherwise) {
    const struct {
        const char* name;
        std::string bytes;
        QString shown;
    } cases[] = {
        {"plain", "Warden", QStringLiteral("Warden")},
        {"UTF-8", "Cr\xc3\xa9puscule", QStringLiteral("Cr\u00e9puscule")},
        {"Latin-1", "Cr\xe9puscule", QStringLiteral("Cr\u00e9puscule")},
        {"a cut UTF-8 sequence reads as Latin-1", "Caf\xc3", QStringLiteral("Caf\u00c3")},
        {"empty", "", QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromRecordText(c.bytes), c.shown) << c.name;
    }
}

TEST(RecordTextTest, TypedTextIsStoredAsUtf8) {
    EXPECT_EQ(ToRecordText(QStringLiteral("Cr\u00e9puscule")), "Cr\xc3\xa9puscule");
    // A character beyond Latin-1 survives the round trip only because it is stored as UTF-8.
    EXPECT_EQ(FromRecordText(ToRecordText(QStringLiteral("\u2606 Star"))),
              QStringLiteral("\u2606 Star"));
}

}  // namespace
