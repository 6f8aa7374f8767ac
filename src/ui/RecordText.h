#pragma once

#include <QString>
#include <string>
#include <string_view>

// Records hold bytes. They are shown as UTF-8 when they are valid UTF-8 (what we
// write) and as Latin-1 otherwise (older files from 8-bit systems).
QString FromRecordText(std::string_view bytes);
// What the player typed, as the UTF-8 bytes a record stores.
std::string ToRecordText(const QString& text);
