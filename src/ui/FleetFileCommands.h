#pragma once

#include <QObject>
#include <QString>

class QWidget;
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
    // `page` parents the dialogs and messages.
    FleetFileCommands(QWidget& page, Workspace& workspace);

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
    // Before a command acts on the page's controls: the page builds them if it has not.
    void PageNeeded();
    // What became of the roster, for the page to show: opened (a new one wants
    // its list chosen), saved, closed.
    void Opened();
    void Created();
    void Saved();
    void Closed();

  private:
    bool Read(const QString& path);
    bool SaveTo(const QString& path);

    QWidget& page;
    Workspace& workspace;
    AppState& app;
    RosterDocument& document;
};
