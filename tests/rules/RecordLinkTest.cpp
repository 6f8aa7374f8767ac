/*
 * Checks the intrusive record list through a fixture that creates records with new, links them
 * with AppendRecord and frees whatever is left in its destructor. The tests pin the list's shape:
 * the head's prev points at the last record, the last record's next is null, and Ids() reads the
 * order back through Records(head). Records taken out with UnlinkRecord go into loose, because
 * they can no longer be reached from head.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/RecordLink.h"

namespace {

// A minimal record: link is what the list functions chain through, and id lets Ids() show the
// order.
struct Item {
    RecordLink<Item> link;
    int id;
};

// A list owned by the test, freed at the end whatever it holds.
class RecordList : public testing::Test {
  protected:
    // Runs after each test body, so both linked and unlinked records are deleted; an unlinked
    // record must sit in loose exactly once, or it leaks or is deleted twice.
    ~RecordList() override {
        FreeList(head);
        for (Item* item : loose) {
            delete item;
        }
    }

    // A null name is the default, and the name test shows it leaves linkName empty.
    Item* Append(int id, const char* name = nullptr) {
        auto* item = new Item{};
        item->id = id;
        AppendRecord(item, head, name);
        return item;
    }

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Item& item : Records(head)) {
            ids.push_back(item.id);
        }
        return ids;
    }

    Item* head = nullptr;
    std::vector<Item*> loose;  // unlinked records still to free
};

TEST_F(RecordList, AppendKeepsTheLastRecordInTheHeadsPrev) {
    Item* a = Append(1);
    EXPECT_EQ(head, a);
    // With one record the head is also the last, so its prev points at itself.
    EXPECT_EQ(a->link.prev, a);
    EXPECT_EQ(a->link.next, nullptr);

    Item* b = Append(2);
    Item* c = Append(3);
    EXPECT_EQ(head, a);
    // The head stays a while its prev moves to the newest record, c.
    EXPECT_EQ(a->link.prev, c);
    EXPECT_EQ(a->link.next, b);
    EXPECT_EQ(b->link.prev, a);
    EXPECT_EQ(b->link.next, c);
    EXPECT_EQ(c->link.prev, b);
    EXPECT_EQ(c->link.next, nullptr);
    EXPECT_EQ(NextRecord(a), b);
    EXPECT_EQ(NextRecord(c), nullptr);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));

    // A null record is ignored, and the list keeps its three items.
    Item* none = nullptr;
    AppendRecord(none, head);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
}

TEST_F(RecordList, LinkNameIsOptionalAndCutToFiftyCharacters) {
    EXPECT_EQ(Append(1)->link.linkName.view(), "");
    EXPECT_EQ(Append(2, "Kestrel")->link.linkName.view(), "Kestrel");
    // 80 bytes are cut to the first 50.
    EXPECT_EQ(Append(3, std::string(80, 'n').c_str())->link.linkName.view(), std::string(50, 'n'));
    // 49 ASCII characters and a two-byte letter: the letter would be cut in half.
    const std::string name = std::string(49, 'n') + "\xC3\xA9";
    // Byte 50 would be the first half of the two-byte letter, so the cut falls back to 49 bytes.
    EXPECT_EQ(Append(4, name.c_str())->link.linkName.view(), std::string(49, 'n'));
}

TEST_F(RecordList, UnlinkingTheHeadMakesTheNextRecordHead) {
    Item* a = Append(1);
    Item* b = Append(2);
    // UnlinkRecord returns the record that followed the one removed; b becomes head and, as the
    // only record left, its prev points at itself.
    EXPECT_EQ(UnlinkRecord(a, head), b);
    loose.push_back(a);
    EXPECT_EQ(head, b);
    EXPECT_EQ(b->link.prev, b);
    EXPECT_EQ(a->link.prev, nullptr);
    EXPECT_EQ(a->link.next, nullptr);

    EXPECT_EQ(UnlinkRecord(b, head), nullptr);
    loose.push_back(b);
    EXPECT_EQ(head, nullptr);
}

TEST_F(RecordList, UnlinkingTheLastOrAMiddleRecord) {
    Item* a = Append(1);
    Item* b = Append(2);
    Item* c = Append(3);
    Item* d = Append(4);

    // Removing the tail returns null and moves the head's prev back to c, so the Append(5) below
    // lands after c.
    EXPECT_EQ(UnlinkRecord(d, head), nullptr);
    loose.push_back(d);
    EXPECT_EQ(a->link.prev, c);
    EXPECT_EQ(c->link.next, nullptr);

    // Removing b from the middle returns c and joins a and c directly.
    EXPECT_EQ(UnlinkRecord(b, head), c);
    loose.push_back(b);
    EXPECT_EQ(a->link.next, c);
    EXPECT_EQ(c->link.prev, a);
    EXPECT_EQ(a->link.prev, c);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));

    // The list still appends at its true end.
    Append(5);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 5}));
}

TEST_F(RecordList, UnlinkWithNothingToUnlinkChangesNothing) {
    Append(1);
    Append(2);
    Item* empty = nullptr;
    // The explicit template argument is needed because a bare nullptr cannot deduce Item.
    EXPECT_EQ(UnlinkRecord<Item>(nullptr, head), nullptr);
    EXPECT_EQ(UnlinkRecord(head, empty), nullptr);

    // A record that was never appended (or was unlinked before) is in no list.
    auto* stray = new Item{};
    loose.push_back(stray);
    EXPECT_EQ(UnlinkRecord(stray, head), nullptr);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
}

TEST_F(RecordList, FreeListEmptiesTheList) {
    // Freeing an already empty list is allowed and leaves head null.
    FreeList(head);
    EXPECT_EQ(head, nullptr);
    Append(1);
    Append(2);
    FreeList(head);  // the leak checker sees that both went
    EXPECT_EQ(head, nullptr);
}

}  // namespace
