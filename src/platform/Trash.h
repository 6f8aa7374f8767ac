#pragma once

#include <string>

// The user's trash after the freedesktop.org convention: $XDG_DATA_HOME/Trash
// (~/.local/share/Trash), its files/ beside an info/ file for each telling the
// desktop where the file came from. Only that one trash is used: a file it
// cannot take has no trash we vouch for (the trash of another disk may be
// missing, or made in odd places), and is to be deleted for good or kept.

// The user's trash folder; empty when there is no home to hold it.
std::string UserTrashFolder();

// Whether the file at `path` can go to the user's trash: it is on the trash's
// disk, so moving it there is a rename, and the trash is there or can be made
// (with the data folder above it, as on a fresh account).
bool TrashCanTake(const std::string& path);

// Moves the file at `path` to the user's trash, making the trash first where
// it is missing. False, with nothing moved, when the trash cannot take it.
bool MoveToTrash(const std::string& path);
