#pragma once

#include <functional>
#include <string>
#include <vector>

class QMenu;

// The object names of a recent-files submenu's items: "<entry>1" and on, the
// "(none)" item and the Clear List item.
struct RecentMenuNames {
    const char* entry;
    const char* none;
    const char* clear;
    int firstCommand = 0;  // the command numbers the items carry; 0: none
    int clearCommand = 0;
};

// Fills `menu` with `paths` (bytes, most recent first) as "&1 name", the folder
// shown too when two files share a name; "(none)" when there are none, else a
// Clear List item after a separator.
void FillRecentFilesMenu(QMenu* menu, const std::vector<std::string>& paths,
                         const RecentMenuNames& names, const std::function<void(int)>& chosen,
                         const std::function<void()>& clear);
