#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class ShipDocument;
class Workspace;

// The Ships page's File commands on its design: New, Load, Save, Save As and
// Close Ship, opening a file from elsewhere (the command line, Recent Ships, the
// Library), and the unsaved-changes question before a design is dropped. The
// design is the workspace's; the page shows what became of it.
class ShipFileCommands : public QObject {
    Q_OBJECT
  public:
    // `page` parents the dialogs and messages; `shownName` reads the class name
    // as the page shows it, for the questions that name the design.
    ShipFileCommands(QWidget& page, Workspace& workspace, std::function<QString()> shownName);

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
    // What became of the design, for the page to show: a new one, one read from
    // a file (under the system it names), a closed one, a changed one.
    void Created();
    void Loaded();
    void Closed();
    void Changed();
    // The class name is the player's to mend.
    void ClassNameWanted();

  private:
    // Load Ship once the file is chosen; false when it could not be read.
    bool LoadFrom(const QString& path);
    // True when the design has a price to save, or the player saves it without.
    bool MaySaveWithoutPrice();
    // Save under `name`, asking before another design's file is replaced.
    bool SaveUnder(const std::string& name);

    QWidget& page;
    std::function<QString()> shownName;
    Workspace& workspace;
    ShipDocument& document;
};
