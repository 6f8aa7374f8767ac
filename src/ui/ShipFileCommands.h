#pragma once

#include <QObject>
#include <QString>
#include <string>

class ShipDocument;
class ShipsPage;
class Workspace;

// The Ships page's File commands on its design: New, Load, Save, Save As and
// Close Ship, opening a file from elsewhere (the command line, Recent Ships, the
// Library), and the unsaved-changes question before a design is dropped. The
// design is the workspace's; the page shows what became of it.
class ShipFileCommands : public QObject {
    Q_OBJECT
  public:
    ShipFileCommands(ShipsPage& page, Workspace& workspace);

    void New();
    void Load();
    // False when nothing was saved.
    bool Save();
    // Asks for a class name and saves the design under it.
    bool SaveAs();
    void Close();
    // Opens a ship file as Load Ship does with the file chosen. A file that
    // cannot be read is named in a message and nothing changes. False when it
    // was not opened.
    bool Open(const QString& path);
    // Asks "Save changes to <class>?" about a modified design. False: keep it
    // open (Cancel, or the save failed).
    bool MaySaveChanges();

  signals:
    // A ship file was loaded from or saved to `path`.
    void FileUsed(const QString& path);

  private:
    // Load Ship once the file is chosen; false when it could not be read.
    bool LoadFrom(const QString& path);
    // Save under `name`, asking before another design's file is replaced.
    bool SaveUnder(const std::string& name);

    ShipsPage& page;
    Workspace& workspace;
    ShipDocument& document;
};
