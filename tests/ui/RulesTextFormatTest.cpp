#include "ui/RulesTextFormat.h"

#include <gtest/gtest.h>

namespace {

// A rules file opened and saved unchanged gives back its bytes: its encoding,
// byte-order mark and line ends as they were.
TEST(RulesTextFormat, AFileReadsAndWritesBackByteForByte) {
    struct Case {
        QByteArray bytes;
        const char* format;
        QString text;  // as the editor shows it
    };
    const Case cases[] = {
        {"Name=A\r\nFleet=B\r\n", "UTF-8, CR LF", "Name=A\nFleet=B\n"},
        {"Name=A\nFleet=B", "UTF-8, LF", "Name=A\nFleet=B"},
        {"Name=A\rFleet=B\r", "UTF-8, CR", "Name=A\nFleet=B\n"},
        {"\xEF\xBB\xBFName=\xC3\xA9t\xC3\xA9\r\n", "UTF-8 with byte-order mark, CR LF",
         QString::fromUtf8("Name=\xC3\xA9t\xC3\xA9\n")},
        {"Name=\xE9t\xE9\r\n", "Latin-1, CR LF", QString::fromUtf8("Name=\xC3\xA9t\xC3\xA9\n")},
        {"", "UTF-8, CR LF", ""},
        // Lines as the readers split them: in a file with LFs a lone CR stays in
        // its line, shown by its sign; each line keeps its number.
        {"A=1\rB=2\nC=3\n", "UTF-8, LF", QString::fromUtf8("A=1\u240DB=2\nC=3\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        RulesTextFormat format;
        const QString text = DecodeRulesText(c.bytes, format);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(FormatText(format).toStdString(), c.format);
        bool lossless = false;
        EXPECT_EQ(EncodeRulesText(text, format, &lossless), c.bytes);
        EXPECT_TRUE(lossless);
    }
}

TEST(RulesTextFormat, LatinOneSaysWhatItCannotHold) {
    RulesTextFormat format;
    DecodeRulesText("Name=\xE9\n", format);
    ASSERT_FALSE(format.utf8);
    bool lossless = true;
    EXPECT_EQ(EncodeRulesText(QString::fromUtf8("Name=\xE2\x86\x92\n"), format, &lossless),
              QByteArray("Name=?\n"));
    EXPECT_FALSE(lossless);
    // Mixed line ends come back as the first one the file used.
    DecodeRulesText("A=1\r\nB=2\nC=3\r", format);
    EXPECT_EQ(format.lineEnd, QStringLiteral("\r\n"));
}

}  // namespace
