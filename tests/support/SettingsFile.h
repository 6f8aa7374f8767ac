#pragma once

#include <string>
#include <string_view>

// The settings file as the tests see it: what an earlier session or a hand edit
// left there, and what a write made of it.

// The line that holds `bytes` under `name`: "name=" and the bytes in hexadecimal.
std::string SettingsLine(std::string_view name, std::string_view bytes);

// `text` as the whole settings file, its folder made first.
void PlaceSettings(std::string_view text);

// A settings file holding one value in the section the program writes.
void PlaceSettingsValue(std::string_view name, std::string_view bytes);

// The settings file's text, "" when there is none.
std::string SettingsText();
