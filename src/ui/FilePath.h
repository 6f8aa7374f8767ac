#pragma once

#include <QString>
#include <string>

// File names as the core keeps them (the file system's own bytes) and as the
// window shows them; a name that is no valid UTF-8 comes back as it went.
QString PathText(const std::string& bytes);
std::string PathBytes(const QString& path);
// A folder as the player reads it: without the separator that ends it.
QString FolderText(const std::string& bytes);
