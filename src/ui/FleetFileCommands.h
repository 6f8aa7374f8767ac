#pragma once

#include <QObject>
#include <QString>

class FleetsPage;
class RosterDocument;
class Workspace;
struct AppState;

// The Fleets page's File commands on its roster: New, Load, Save, Save As and
// Close Fleet, opening a roster from elsewhere (the command line, Recent
// Rosters, the Library), and the unsaved-changes question before a roster is
// dropped. The roster is the workspace's; the page shows what became of it.
class FleetFileCommands : public QObject {
    Q_OBJECT
  public:
    FleetFileCommands(FleetsPage& page, Workspace& workspace);

    void New();
    void Load();
    bool Save();
    bool SaveAs();
    void Close();
    // Opens a roster file, asking first about unsaved changes. False when it was
    // not opened; the player is told why.
    bool Open(const QString& path);
    // Asks about unsaved changes: false when the player chose to keep the roster open.
    bool MayClose();
    // The roster's file; empty while it was never saved.
    QString Path() const;
    // Where Save As and Export PDF start: beside the roster's file, with its name.
    QString SuggestedPath(const QString& extension) const;

  signals:
    // A roster file was loaded from or saved to `path`.
    void FileUsed(const QString& path);

  private:
    bool Read(const QString& path);
    bool SaveTo(const QString& path);

    FleetsPage& page;
    Workspace& workspace;
    AppState& app;
    RosterDocument& document;
};
