#pragma once

// Lists of records are standard containers owned by their parent, in file
// order. `Records(list)` is the list itself: range-for reads alike over every one.
template <class List>
List& Records(List& list) {
    return list;
}
