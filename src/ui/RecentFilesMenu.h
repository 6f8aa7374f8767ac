#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

// One list of recent files kept in the settings file, and how the player meets
// it: `read` and `write` keep it; `gone` is the message, with %1 for the path,
// when an entry's file no longer exists.
struct RecentFileList {
    std::function<std::vector<std::string>()> read;
    std::function<bool(const std::vector<std::string>&)> write;
    QString gone;
};

// The object names of a recent-files submenu and its items: the menu, "<entry>1"
// and on, the "(none)" item and the Clear List item.
struct RecentMenuNames {
    const char* menu;
    const char* entry;
    const char* none;
    const char* clear;
};

// A File menu's recent-files submenu: read when it opens (the list may have grown
// in another window since), each entry "&1 name" with the folder shown too when
// two files share a name, "(none)" when there are none, else Clear List after a
// separator. An entry whose file is gone leaves the list with a word why;
// otherwise `open` is called with its path.
class RecentFilesMenu : public QObject {
    Q_OBJECT
  public:
    RecentFilesMenu(QMenu* file, const char* text, const RecentMenuNames& names,
                    RecentFileList list, std::function<void(const QString&)> open, QWidget* page);

    QMenu* Menu() const { return menu; }
    void Fill();
    // `path` goes first in the list.
    void Remember(const QString& path);
    void Clear();

  private:
    void OnEntry(int index);

    QMenu* menu;
    RecentMenuNames names;
    RecentFileList list;
    std::function<void(const QString&)> open;
    QWidget* page;
};
