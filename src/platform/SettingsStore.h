#pragma once

#include <cstddef>
#include <string>

// Small settings in a text file in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config, then Orvalis/). A read fills `size` zero
// bytes first, so a fixed buffer never keeps stale bytes; a missing, corrupt or
// unreadable store reads as nothing; writes go through the atomic writer. Both
// return whether they worked.
bool ReadRegistryValue(const char* keyPath, const char* valueName, void* buffer, std::size_t size);
bool WriteRegistryValue(const char* keyPath, const char* valueName, const void* data,
                        std::size_t size);

// A value of any length, for settings that no fixed buffer fits (recent files,
// window geometry). Empty and false when it is missing or unreadable.
bool ReadSettingsBytes(const char* keyPath, const char* valueName, std::string& bytes);

// The file that holds the store.
std::string SettingsFilePath();
