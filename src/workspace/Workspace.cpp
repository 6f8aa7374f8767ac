/*
 * Keeps the open design and roster on one shared AppState and funnels writes, renames, deletions,
 * trashing and system choices through itself, telling listeners after each change that succeeded.
 * Listeners are held only weakly: the subscription handed back owns each one, and Notify prunes
 * those whose owners dropped them. Rename, Trash and Delete ask which open document owns the path
 * before the file changes, because the lookup compares files on disk. ReloadRules captures the
 * open documents' prices as closures before the rules are replaced, so the reload can report what
 * moved.
 */
#include "workspace/Workspace.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "fleet/ShipPrices.h"
#include "platform/AsciiCase.h"
#include "platform/ProgramDirectory.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"

namespace {

// An empty path never matches. equivalent() fails when either file is missing, as after a delete
// or before a first save, and then only identical strings count as the same file.
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return error ? a == b : same;
}

bool IsShipFile(std::string_view file) {
    // Compares the last four bytes with kShipFileExtension, ignoring case; a name shorter than
    // four bytes is never a ship file. Callers rely on those four bytes being the whole extension
    // when they strip it with size() - 4.
    return file.size() >= 4 && EqualsNoCase(file.substr(file.size() - 4), kShipFileExtension);
}

}  // namespace

Workspace::Workspace(AppState& app) : app_(app), ship_(app), roster_(app) {}

WorkspaceSubscription Workspace::Subscribe(Listener listener) {
    // The workspace keeps only a weak_ptr; the returned shared_ptr, converted to shared_ptr<void>,
    // is what keeps the listener alive.
    auto held = std::make_shared<Listener>(std::move(listener));
    listeners_.push_back(held);
    return held;
}

void Workspace::Notify(const WorkspaceEvent& event) {
    // Pruning first keeps dropped subscriptions from piling up in the list.
    std::erase_if(listeners_, [](const std::weak_ptr<Listener>& l) { return l.expired(); });
    // A listener may subscribe or drop another while it hears: call a copy.
    const std::vector<std::weak_ptr<Listener>> now = listeners_;
    for (const std::weak_ptr<Listener>& weak : now) {
        // lock() skips a listener whose subscription an earlier listener dropped during this same
        // notification.
        if (const std::shared_ptr<Listener> listener = weak.lock()) {
            (*listener)(event);
        }
    }
}

void Workspace::ChooseSystem(std::optional<DocumentKind> document, PointsSystem* system) {
    // A null system changes nothing and sends no event.
    if (system == nullptr) {
        return;
    }
    ChooseActiveSystem(app_, system);
    // A page without a design shows the default system's lists.
    if (!ship_.IsOpen()) {
        ship_.ChangeSystem(system);
    }
    // DefaultSystemChanged always comes first; SystemChanged follows only when a document was
    // named, so an empty `document` yields just the one event.
    Notify({WorkspaceEvent::Kind::DefaultSystemChanged, std::nullopt, {}, {}});
    if (document == DocumentKind::Ship) {
        ship_.ChangeSystem(system);
    } else if (document == DocumentKind::Roster) {
        // The roster takes its system by name rather than by pointer.
        roster_.ChooseSystem(system->name.view());
    } else {
        return;
    }
    Notify({WorkspaceEvent::Kind::SystemChanged, document, {}, {}});
}

// Each entry pairs a label with a closure over a copy of the document as it is now, so the same
// closure can price it under the old rules and again under the new.
std::vector<WatchedPrice> Workspace::WatchedPrices() const {
    std::vector<WatchedPrice> watched;
    if (ship_.IsOpen()) {
        const std::string& name = ship_.Values().className;
        // By the names of its choices, under the system it names as it is then.
        watched.push_back({name.empty() ? std::string("Untitled") : name,
                           [design = ToShipClass(ship_.Values())](const AppState& state) {
                               const LoadedShip loaded = ResolveLoadedShip(
                                   design, state.pointsSystems, state.activeSystem);
                               // An unpriced design gives nullopt rather than a number.
                               return loaded.priced
                                          ? std::optional<std::int64_t>(loaded.design.points)
                                          : std::nullopt;
                           }});
    }
    if (roster_.IsOpen()) {
        const ::Roster& roster = roster_.Value();
        const std::string name = roster_.Name();
        // Label fallback: the roster's name, else its list, else "the roster".
        const std::string label = !name.empty()          ? name
                                  : !roster.list.empty() ? roster.list
                                                         : std::string("the roster");
        watched.push_back({label, [roster](const AppState& state) {
                               // A fresh price book is read from the folder on each call.
                               ShipPriceBook book(state.programDirectory);
                               return std::optional<std::int64_t>(
                                   PriceRoster(roster, state, book).total);
                           }});
    }
    return watched;
}

ReloadResult Workspace::ReloadRules(ShipFolderPrices* folder) {
    // WatchedPrices is taken before the reload replaces the rules, so its closures hold the
    // documents as they were.
    ReloadResult result = ::ReloadRules(app_, WatchedPrices(), folder);
    if (result.reloaded) {
        // Both let go of the old rules before anyone frees them.
        ship_.ResolveAgain();
        roster_.Reprice();
        Notify({WorkspaceEvent::Kind::RulesReloaded, std::nullopt, {}, {}});
    }
    return result;
}

WriteResult Workspace::Write(const std::string& path, std::string_view contents,
                             std::optional<DocumentKind> document) {
    WriteResult written = WriteFileAtomically(path, contents);
    // Only a write that succeeded is announced; a failed one is returned without notifying.
    if (written) {
        Notify({WorkspaceEvent::Kind::FileWritten, document, path, {}});
    }
    return written;
}

FileWriter Workspace::Writer(std::optional<DocumentKind> document) {
    // Captures `this`, so the writer must not outlive the workspace.
    return [this, document](const std::string& path, std::string_view contents) {
        return Write(path, contents, document);
    };
}

WriteResult Workspace::SaveShip() {
    return ship_.Save(Writer(DocumentKind::Ship));
}

WriteResult Workspace::SaveRoster(const std::string& path) {
    return roster_.Save(path, Writer(DocumentKind::Roster));
}

WriteResult Workspace::SaveSpecials() {
    return Write(DirectoryWithSlash(app_.programDirectory) + kSpecialsFileName,
                 FormatSpecialsFile(app_.specials));
}

bool Workspace::SpecialsUnsaved() const {
    return CatalogueDiffersFromFile(app_.specials, app_.programDirectory);
}

std::optional<DocumentKind> Workspace::OpenedFrom(const std::string& path) const {
    // The design is checked first: if both documents came from one file, Ship is reported.
    if (ship_.IsOpen() && SameFile(ship_.File(), path)) {
        return DocumentKind::Ship;
    }
    if (roster_.IsOpen() && SameFile(roster_.Path(), path)) {
        return DocumentKind::Roster;
    }
    return std::nullopt;
}

LibraryChange Workspace::Duplicate(const std::string& file, std::string_view newName) {
    const std::string& folder = app_.programDirectory;
    // Any file that is not a ship file is treated as a roster.
    return IsShipFile(file) ? DuplicateShipFile(folder, file, newName, Writer())
                            : DuplicateRosterFile(folder, file, newName, Writer());
}

std::vector<std::string> Workspace::RostersFielding(const std::string& file,
                                                    std::string_view newName) const {
    // Returns nothing for a non-ship file, or when the new name differs from the old stem only in
    // letter case; renaming "Hawk.osf" to "HAWK" gives an empty list.
    if (!IsShipFile(file) ||
        (!newName.empty() && EqualsNoCase(file.substr(0, file.size() - 4), newName))) {
        return {};
    }
    const std::string folder = DirectoryWithSlash(app_.programDirectory);
    std::vector<std::string> names;
    bool openNamed = false;
    for (const std::string& roster : RostersFieldingShip(folder, file)) {
        // Records whether the open roster's own file is among those on disk, so it is not listed a
        // second time below.
        openNamed = openNamed || (roster_.IsOpen() && SameFile(roster_.Path(), folder + roster));
        names.push_back(std::filesystem::path(roster).stem().string());
    }
    // The open roster is checked in memory, since its unsaved edits or lack of a file can make it
    // differ from the disk.
    if (!openNamed && roster_.IsOpen() &&
        RosterFieldsShip(roster_.Value(), ListFilesWithExtension(folder, kShipFileExtension),
                         file)) {
        const std::string name = roster_.Name();
        names.push_back(name.empty() ? std::string("Untitled") : name);
    }
    return names;
}

LibraryChange Workspace::Rename(const std::string& file, std::string_view newName,
                                bool rostersFollow) {
    const std::string folder = DirectoryWithSlash(app_.programDirectory);
    const std::string from = folder + file;
    // The owner must be found now; once the file has moved, SameFile can no longer match the old
    // path.
    const std::optional<DocumentKind> owner = OpenedFrom(from);
    const bool ship = IsShipFile(file);
    // Only a design has rosters that follow it.
    rostersFollow = rostersFollow && ship;
    // Which entries find the design can only be told before its file moves.
    const std::vector<std::string> shipFiles =
        rostersFollow ? ListFilesWithExtension(folder, kShipFileExtension)
                      : std::vector<std::string>();
    const std::vector<std::string> rosters =
        rostersFollow ? RostersFieldingShip(folder, file) : std::vector<std::string>();
    LibraryChange change = ship ? RenameShipFile(folder, file, newName, Writer())
                                : RenameRosterFile(folder, file, newName, Writer());
    // A failed rename moves no document and sends no event.
    if (!change.ok) {
        return change;
    }
    // change.file is the name the rename actually used.
    const std::string to = folder + change.file;
    if (owner == DocumentKind::Ship) {
        ship_.FollowRename(to, newName);
    } else if (owner == DocumentKind::Roster) {
        roster_.FollowRename(to);
    }
    if (rostersFollow) {
        // Runs after the open document has moved, using the listings taken before the rename.
        FollowShipRename(shipFiles, rosters, file, newName, change);
    }
    Notify({WorkspaceEvent::Kind::FileRenamed, owner, from, to});
    return change;
}

void Workspace::FollowShipRename(const std::vector<std::string>& shipFiles,
                                 const std::vector<std::string>& rosters,
                                 const std::string& shipFile, std::string_view newClass,
                                 LibraryChange& change) {
    const std::string folder = DirectoryWithSlash(app_.programDirectory);
    bool openFileRewritten = false;
    // A roster that fails to be rewritten adds its reason to change.why, separated by a space,
    // while the rename itself stays ok.
    for (const std::string& roster : rosters) {
        const LibraryChange rewritten =
            RenameShipInRosterFile(folder, roster, shipFiles, shipFile, newClass, Writer());
        if (!rewritten.ok) {
            change.why += (change.why.empty() ? "" : " ") + rewritten.why;
        } else if (roster_.IsOpen() && SameFile(roster_.Path(), folder + roster)) {
            openFileRewritten = true;
        }
    }
    // The open roster hears whether its file was already rewritten; the matcher finds entries by
    // the pre-rename ship files, so they still resolve to the old file.
    roster_.FollowShipRename(
        [&](std::string_view shipClass) {
            return ShipFileOfClass(shipFiles, shipClass) == shipFile;
        },
        newClass, openFileRewritten);
}

void Workspace::Deleted(const std::string& path, std::optional<DocumentKind> owner) {
    if (owner == DocumentKind::Ship) {
        // The document keeps its contents but no longer has a file.
        ship_.LoseFile();
    } else if (owner == DocumentKind::Roster) {
        roster_.LoseFile();
    }
    Notify({WorkspaceEvent::Kind::FileDeleted, owner, path, {}});
}

bool Workspace::Trash(const std::string& file,
                      const std::function<bool(const std::string&)>& toTrash) {
    const std::string path = DirectoryWithSlash(app_.programDirectory) + file;
    const std::optional<DocumentKind> owner = OpenedFrom(path);
    // When the trash step fails, no document is touched and no event is sent.
    if (!toTrash(path)) {
        return false;
    }
    Deleted(path, owner);
    return true;
}

LibraryChange Workspace::Delete(const std::string& file) {
    const std::string path = DirectoryWithSlash(app_.programDirectory) + file;
    const std::optional<DocumentKind> owner = OpenedFrom(path);
    // As with Trash, the owner was looked up before the file was removed.
    LibraryChange change = DeleteLibraryFile(app_.programDirectory, file);
    if (change.ok) {
        Deleted(path, owner);
    }
    return change;
}
