#pragma once

#include <cstring>

#include "rules/FixedText.h"

// The head every list record starts with. In the first record of a list `prev`
// names the last record, so appending needs no walk.
template <class T>
struct RecordLink {
    T* prev;
    T* next;
    FixedText<52> linkName;  // optional, at most 50 characters
};

// Links a zero-filled record as the new last record of the list whose head is
// `head`; copies `name` (at most 50 characters) into its link name when given.
template <class T>
void AppendRecord(T* record, T*& head, const char* name = nullptr) {
    if (record == nullptr) {
        return;
    }
    T* last = head == nullptr ? record : head->link.prev;
    if (head == nullptr) {
        head = record;
    } else {
        last->link.next = record;
    }
    if (name != nullptr) {
        // 50 characters at most, and never half of a UTF-8 sequence.
        const std::string_view text(name, strnlen(name, 51));
        record->link.linkName = text.substr(0, FixedText<52>::CutLength(text, 50));
    }
    record->link.prev = last;
    head->link.prev = record;
}

template <class T>
T* NextRecord(const T* record) {
    return record == nullptr ? nullptr : record->link.next;
}

// Takes the record out of the list and returns the one that followed it. The
// record is not freed.
template <class T>
T* UnlinkRecord(T* record, T*& head) {
    if (record == nullptr || head == nullptr) {
        return nullptr;
    }
    // Only the head has no record before it: anything else is in no list.
    if (record != head && record->link.prev == nullptr) {
        return nullptr;
    }
    T* following = record->link.next;
    if (record == head) {
        head = following;
        if (following != nullptr) {
            following->link.prev = record->link.prev;
        }
    } else {
        if (head->link.prev == record) {
            head->link.prev = record->link.prev;
        }
        if (following != nullptr) {
            following->link.prev = record->link.prev;
        }
        record->link.prev->link.next = following;
    }
    record->link.prev = nullptr;
    record->link.next = nullptr;
    return following;
}

// Frees every record, first to last, and leaves the head null. The owner frees
// the lists a record heads before calling it.
template <class T>
void FreeList(T*& head) {
    while (head != nullptr) {
        T* following = head->link.next;
        delete head;
        head = following;
    }
}

// Range-for over a list: `for (const FleetRules& fleet : Records(system.fleets))`.
template <class T>
struct RecordRange {
    T* first;
    struct Iterator {
        T* record;
        T& operator*() const { return *record; }
        Iterator& operator++() {
            record = record->link.next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return record != other.record; }
    };
    Iterator begin() const { return {first}; }
    Iterator end() const { return {nullptr}; }
};

template <class T>
RecordRange<T> Records(T* head) {
    return {head};
}
