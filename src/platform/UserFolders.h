#pragma once

#include <string>
#include <string_view>

// A base folder of the user's after the XDG convention: `variable` (such as
// XDG_CONFIG_HOME) when it holds an absolute path, else the home folder followed
// by `underHome` (".config"); empty when there is no home at all.
std::string UserBaseFolder(const char* variable, std::string_view underHome);
