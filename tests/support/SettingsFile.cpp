/*
 * Writes and reads the settings file at the path Settings reports, so tests can set up
 * earlier-session state or inspect a write.
 */
#include "support/SettingsFile.h"

#include <filesystem>
#include <fstream>

#include "platform/Settings.h"
#include "support/TestDirectory.h"

// Each byte becomes two uppercase hex digits, high nibble first: name "K" with bytes 0x0A 0xFF
// gives "K=0AFF\n".
std::string SettingsLine(std::string_view name, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line(name);
    line += '=';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        line += kHex[byte >> 4];
        line += kHex[byte & 0x0F];
    }
    return line + "\n";
}

void PlaceSettings(std::string_view text) {
    const std::filesystem::path path = Settings().FilePath();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void PlaceSettingsValue(std::string_view name, std::string_view bytes) {
    // Puts the single value under the section header the program writes.
    PlaceSettings("[Software\\Orvalis]\n" + SettingsLine(name, bytes));
}

std::string SettingsText() {
    return ReadWholeFile(Settings().FilePath());
}
