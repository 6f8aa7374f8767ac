#pragma once

#include <string>
#include <string_view>

#include "app/AppState.h"
#include "rules/FileInMemory.h"
#include "rules/ReadReport.h"

// The rules of `directory` as its files are now, or with `edited` (when given)
// read from its text in place of its file: every points system and fleet list,
// read as start-up and the reload read them, with the system named
// `activeName` active, else the first. The readers' findings go to `report`.
// Nothing else (the specials, the settings) is read or written.
AppState ReadRulesState(const std::string& directory, std::string_view activeName,
                        const FileInMemory* edited = nullptr, ReadReport* report = nullptr);
