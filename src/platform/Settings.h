#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What the program remembers between sessions, kept in a small text file in the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config, then Orvalis/).
// Every read gives nothing (empty) when the file or the value is missing,
// corrupt or unreadable; every write goes through the atomic writer, keeps the
// other values, and says whether it worked. Nothing is cached: each call reads
// the file, so two windows never write back each other's stale values.
class Settings {
  public:
    // The longest remembered points system name, in bytes (it is stored in 64).
    static constexpr std::size_t kMaxPointsSystemNameBytes = 63;

    // The file in the configuration folder of the environment as it is now.
    Settings();

    // Empty when there is no configuration folder at all (no home).
    const std::string& FilePath() const { return filePath; }

    // Makes the settings folder when it is missing (the window does at start-up,
    // so the player finds where settings go); reads never create anything.
    bool CreateFolder() const;

    // The remembered points system: the stored name up to its first zero byte.
    std::string PointsSystemName() const;
    // Refuses a name of more than kMaxPointsSystemNameBytes or holding a zero byte.
    bool SetPointsSystemName(std::string_view name);

    // The paths of the Recent Ships and Recent Rosters lists in their stored order.
    std::vector<std::string> RecentShips() const;
    std::vector<std::string> RecentRosters() const;
    // Refuse a list with a path holding a zero byte, the byte that ends each path.
    bool SetRecentShips(const std::vector<std::string>& paths);
    bool SetRecentRosters(const std::vector<std::string>& paths);

    // The main window's place and size, as the window saved them.
    std::string WindowGeometry() const;
    bool SetWindowGeometry(std::string_view bytes);

    // The command the player chose to open a rules file at a line.
    std::string EditorCommand() const;
    bool SetEditorCommand(std::string_view command);

  private:
    std::string filePath;
};
