/*
 * Tests RowTable with five FixedText<16> rows. Rows prints each stored row in brackets, so one
 * string shows both how many rows the table holds and what each says. The tests check four things:
 * Assign stores only the count it is given, reading past the stored rows through a const reference
 * yields empty text without growing the table, writing past them widens the table to its capacity,
 * and copies and moves keep their rows apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/FixedText.h"
#include "rules/RowTable.h"

namespace {

using Table = RowTable<FixedText<16>, 5>;

std::string Rows(const Table& table) {
    std::string text;
    for (const FixedText<16>& row : table) {
        text += '[';
        text += row.view();
        text += ']';
    }
    return text;
}

TEST(RowTable, StoresExactlyTheRowsGivenAndReadsEmptyPastThem) {
    FixedText<16> given[5] = {};
    given[0] = "one";
    given[1] = "two";
    given[2] = "unused";
    Table table;
    const Table& view = table;
    EXPECT_EQ(view.size(), 0);
    EXPECT_TRUE(view[4].empty());
    table.Assign(given, 2);
    EXPECT_EQ(Rows(table), "[one][two]");
    // Read through the const reference `view`: index 2 lies past the two stored rows and comes
    // back empty. given[2] held "unused" but was never copied in.
    EXPECT_TRUE(view[2].empty());
    EXPECT_EQ(table.size(), 2) << "reading past the rows stores nothing";
    table.Assign(given, 0);
    EXPECT_EQ(table.size(), 0);
}

// Records built by hand write rows by index: the table widens to its capacity
// and keeps what it held.
TEST(RowTable, WritingPastTheStoredRowsWidensToTheCapacity) {
    FixedText<16> given[1] = {};
    given[0] = "kept";
    Table table;
    table.Assign(given, 1);
    // Writing row 3 through the non-const operator[] widens the table to all five rows. Row 0
    // keeps "kept", and rows 1, 2 and 4 stay empty.
    table[3] = "fourth";
    EXPECT_EQ(Rows(table), "[kept][][][fourth][]");
}

TEST(RowTable, CopiesOwnTheirRows) {
    Table original;
    original[0] = "a";
    // Each later change goes to one table only; the three expectations below show the others
    // unchanged.
    Table copy = original;
    copy[0] = "b";
    Table assigned;
    assigned = copy;
    assigned[1] = "c";
    EXPECT_EQ(Rows(original), "[a][][][][]");
    EXPECT_EQ(Rows(copy), "[b][][][][]");
    EXPECT_EQ(Rows(assigned), "[b][c][][][]");
    Table moved = std::move(assigned);
    EXPECT_EQ(Rows(moved), "[b][c][][][]");
}

}  // namespace
