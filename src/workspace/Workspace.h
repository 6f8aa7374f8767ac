#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppState.h"
#include "app/FileWriter.h"
#include "app/RulesReload.h"
#include "app/ShipDocument.h"
#include "fleet/Library.h"
#include "fleet/RosterDocument.h"
#include "platform/Trash.h"

enum class DocumentKind { Ship, Roster };

// What changed in the workspace, as its listeners hear it.
struct WorkspaceEvent {
    enum class Kind {
        RulesReloaded,         // the rules were read again; every document is resolved anew
        DefaultSystemChanged,  // the system new documents (and files naming none) take
        SystemChanged,         // `document`'s own system
        FileRenamed,           // `path` is now `newPath`; `document` when it was an open one's
        FileDeleted,           // `path` is gone; `document` when it was an open one's
        FileWritten,           // the program wrote `path`; `document` when it saved that one
    };
    Kind kind;
    std::optional<DocumentKind> document;
    std::string path;
    std::string newPath;
};

// Keeps a listener subscribed while it is held; dropping it ends the
// subscription, also after the workspace is gone.
using WorkspaceSubscription = std::shared_ptr<void>;

// What the program has open: the loaded rules, the remembered default system,
// the open design and the open roster, each with its own system. Every change
// that another view must follow goes through here and is told to the
// listeners, so no view keeps a pointer to compare. Every file the program
// writes goes through Write(), which tells them too.
class Workspace {
  public:
    using Listener = std::function<void(const WorkspaceEvent&)>;

    explicit Workspace(AppState& app);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    AppState& App() { return app_; }
    const AppState& App() const { return app_; }
    const std::string& Folder() const { return app_.programDirectory; }
    ShipDocument& Ship() { return ship_; }
    const ShipDocument& Ship() const { return ship_; }
    RosterDocument& Roster() { return roster_; }
    const RosterDocument& Roster() const { return roster_; }
    // The system new documents take; remembered between sessions.
    PointsSystem* DefaultSystem() const { return app_.activeSystem; }

    [[nodiscard]] WorkspaceSubscription Subscribe(Listener listener);

    // The Points System command on `document`'s page: that document is priced
    // under `system` from now on (one step of its Undo), and `system` becomes
    // the default and is remembered. No other document changes. With
    // `document` empty (a page without one), only the default changes.
    void ChooseSystem(std::optional<DocumentKind> document, PointsSystem* system);

    // Reads the rules files again; the open documents keep their choices and
    // their systems by name and are priced anew before the listeners hear of
    // it. The caller frees `retired` of the result once its views let go.
    ReloadResult ReloadRules(ShipFolderPrices* folder = nullptr);
    // The open documents' prices, for the reload to say what moved.
    std::vector<WatchedPrice> WatchedPrices() const;

    // The one way the program writes a file: atomically, then the listeners
    // hear of it (the rules watcher takes in its own writes), with `document`
    // when it is that open document's file being saved.
    WriteResult Write(const std::string& path, std::string_view contents,
                      std::optional<DocumentKind> document = std::nullopt);
    FileWriter Writer(std::optional<DocumentKind> document = std::nullopt);
    // The open design under its class name, the open roster under `path`, the
    // specials catalogue.
    WriteResult SaveShip();
    WriteResult SaveRoster(const std::string& path);
    WriteResult SaveSpecials();
    // Whether the catalogue holds what Specials.txt does not (yet).
    bool SpecialsUnsaved() const;

    // The Library's commands on a file of the folder. An open document whose
    // file is renamed follows it; one whose file is deleted stays open,
    // modified, with no file.
    LibraryChange Duplicate(const std::string& file, std::string_view newName);
    // With `rostersFollow`, a design's rosters follow it too: each roster
    // file of the folder fielding it is rewritten, and the open roster takes
    // the new name as one step of its Undo. A roster that could not be
    // rewritten is named in `why` of a change that is done.
    LibraryChange Rename(const std::string& file, std::string_view newName,
                         bool rostersFollow = false);
    // The rosters fielding the design of ship file `file`, by name: the
    // folder's, and the open roster ("Untitled" when never saved). Those a
    // rename to `newName` would leave without it; none for a change of letter
    // case only, which they still find.
    std::vector<std::string> RostersFielding(const std::string& file,
                                             std::string_view newName = {}) const;
    // Moves the file away with `toTrash` (the desktop's trash); false when it
    // could not, and nothing changed.
    bool Trash(const std::string& file,
               const std::function<bool(const std::string&)>& toTrash = MoveToTrash);
    // Removes the file for good.
    LibraryChange Delete(const std::string& file);

  private:
    void Notify(const WorkspaceEvent& event);
    // Which open document has `path` as its file.
    std::optional<DocumentKind> OpenedFrom(const std::string& path) const;
    void Deleted(const std::string& path, std::optional<DocumentKind> owner);
    // The rosters fielding `shipFile` (by the folder's `shipFiles` before the
    // rename) now name `newClass`; what failed is added to `change`.
    void FollowShipRename(const std::vector<std::string>& shipFiles,
                          const std::vector<std::string>& rosters, const std::string& shipFile,
                          std::string_view newClass, LibraryChange& change);

    AppState& app_;
    ShipDocument ship_;
    RosterDocument roster_;
    std::vector<std::weak_ptr<Listener>> listeners_;
};
