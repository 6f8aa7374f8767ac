/*
 * Carries out the Fleets page's file commands on the workspace's roster document. Each command
 * that replaces or drops the roster first runs MayClose, which lets a closed or unchanged roster
 * go without a question and otherwise offers to save. Reading and saving both emit FileUsed with
 * the path, then Opened or Saved so the page redraws; New emits Created instead. New, Load and
 * Open emit PageNeeded first, so the page has its controls before any message is parented on it.
 */
#include "ui/FleetFileCommands.h"

#include <QDir>
#include <QFileInfo>

#include "fleet/RosterDocument.h"
#include "fleet/RosterRules.h"
#include "ui/FileChooser.h"
#include "ui/FileCommands.h"
#include "ui/FilePath.h"
#include "ui/MessageService.h"
#include "ui/RecordText.h"
#include "workspace/Workspace.h"

namespace {

// Shared by Load and Save As, so both dialogs offer the same roster files.
const QString kRosterFilter = QStringLiteral("Orvalis Fleet Rosters (*.ofr)");

}  // namespace

// The QObject parent is the page, so these commands go with it; app and document are taken once
// from the workspace and held by reference.
FleetFileCommands::FleetFileCommands(QWidget& fleetsPage, Workspace& work)
    : QObject(&fleetsPage),
      page(fleetsPage),
      workspace(work),
      app(work.App()),
      document(work.Roster()) {}

QString FleetFileCommands::Path() const {
    return PathText(document.Path());
}

void FleetFileCommands::New() {
    emit PageNeeded();
    if (!MayClose()) {
        return;
    }
    // A new roster draws on the lists of the active system, not of any open roster, and takes the
    // first of them; Created then puts the focus on the list box so the player can change it.
    const std::vector<const FleetList*> lists = ListsForSystem(app.fleetLists, app.activeSystem);
    if (lists.empty()) {
        ShowMessage(&page, QStringLiteral("No fleet list in the program directory is for a fleet "
                                          "of the points system %1.")
                               .arg(app.activeSystem != nullptr
                                        ? FromRecordText(app.activeSystem->name.view())
                                        : QString()));
        return;
    }
    Roster fresh;
    fresh.list = lists.front()->name.str();
    fresh.system = app.activeSystem->name.str();
    // An empty path leaves the new roster unsaved, so its first Save becomes Save As.
    document.Open(std::move(fresh), std::string());
    emit Created();
}

void FleetFileCommands::Load() {
    emit PageNeeded();
    if (!MayClose()) {
        return;
    }
    const QString path = ChooseFileToOpen(&page, PathText(app.programDirectory), kRosterFilter);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty() && CanOpenFile(&page, path, QStringLiteral("fleet roster"))) {
        Read(path);
    }
}

bool FleetFileCommands::Open(const QString& path) {
    emit PageNeeded();
    // A file that cannot be opened leaves the open roster alone, unasked.
    if (!CanOpenFile(&page, path, QStringLiteral("fleet roster")) || !MayClose()) {
        return false;
    }
    return Read(path);
}

bool FleetFileCommands::Read(const QString& path) {
    // The roster keeps its own system; no other page's document changes.
    if (!document.OpenFile(PathBytes(path))) {
        ShowMessage(&page, QStringLiteral("The fleet roster %1 could not be read.")
                               .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    emit Opened();
    emit FileUsed(path);
    // The note is checked only after Opened and FileUsed, so the roster is already showing when
    // the message appears; an empty note shows nothing, and the roster stays open either way.
    const std::string note = SavedTotalNote(document.Value(), document.Costs().total);
    if (!note.empty()) {
        ShowMessage(&page,
                    QStringLiteral("%1: %2. %3.")
                        .arg(QFileInfo(path).fileName(), QString::fromStdString(note),
                             FromRecordText(SavedTotalReason(document.Value(), document.Costs()))),
                    QMessageBox::Information);
    }
    return true;
}

bool FleetFileCommands::MayClose() {
    // No roster, or one without changes, goes without a question.
    if (!document.IsOpen() || !document.IsModified()) {
        return true;
    }
    const QString path = Path();
    const QString name =
        path.isEmpty() ? QStringLiteral("(not saved yet)") : QFileInfo(path).fileName();
    // Saving is the answer offered only where the roster's system prices it.
    return MayDropChanges(
        &page,
        QStringLiteral("The fleet roster %1 has changes that are not saved. Save them?").arg(name),
        document.SystemPricesIt(), [this] { return Save(); });
}

bool FleetFileCommands::Save() {
    if (!document.IsOpen()) {
        return false;
    }
    // A roster that was never saved has no path, so Save asks for one.
    if (document.Path().empty()) {
        return SaveAs();
    }
    return SaveTo(Path());
}

QString FleetFileCommands::SuggestedPath(const QString& extension) const {
    return ::SuggestedPath(Path(), PathText(app.programDirectory), QStringLiteral("Fleet"),
                           extension);
}

bool FleetFileCommands::SaveAs() {
    if (!document.IsOpen()) {
        return false;
    }
    const QString path = ChooseSavePath(&page, SuggestedPath(QStringLiteral("ofr")), kRosterFilter,
                                        QStringLiteral("ofr"));
    return !path.isEmpty() && SaveTo(path);
}

bool FleetFileCommands::SaveTo(const QString& path) {
    // Only a successful write emits FileUsed and Saved; on failure the workspace's error text
    // follows the message and the roster keeps its path and changes.
    const WriteResult written = workspace.SaveRoster(PathBytes(path));
    if (!written) {
        ShowMessage(&page, QStringLiteral("The fleet roster was not saved. ") +
                               QString::fromStdString(written.error));
        return false;
    }
    emit FileUsed(path);
    emit Saved();
    return true;
}

void FleetFileCommands::Close() {
    if (!MayClose()) {
        return;
    }
    document.Close();
    emit Closed();
}
