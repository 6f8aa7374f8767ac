#pragma once

#include <string>
#include <string_view>

// A base folder of the user's after the XDG convention: `variable` (such as
// XDG_CONFIG_HOME) when it holds an absolute path, else the home folder followed
// by `underHome` (".config"); empty when there is no home at all.
std::string UserBaseFolder(const char* variable, std::string_view underHome);

// Whether the user's trash ($XDG_DATA_HOME/Trash) is on the disk that holds
// `path`, so moving it there is a rename. A file on another disk has no trash we
// vouch for: the desktop's trash for other disks may be missing, or made in
// odd places.
bool TrashIsOnDiskOf(const std::string& path);
