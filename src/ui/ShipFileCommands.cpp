#include "ui/ShipFileCommands.h"

#include <utility>

#include <QDialog>
#include <QDir>

#include "app/ShipDocument.h"
#include "ui/DialogRunner.h"
#include "ui/FileChooser.h"
#include "ui/FileCommands.h"
#include "ui/FilePath.h"
#include "ui/MessageService.h"
#include "ui/NewNameDialog.h"
#include "ui/RecordText.h"
#include "workspace/Workspace.h"

namespace {

const QString kNoName = QStringLiteral("Please enter a name for this ship class.");

}  // namespace

ShipFileCommands::ShipFileCommands(QWidget& shipsPage, Workspace& work,
                                   std::function<QString()> shownClassName)
    : QObject(&shipsPage),
      page(shipsPage),
      shownName(std::move(shownClassName)),
      workspace(work),
      document(work.Ship()) {}

void ShipFileCommands::New() {
    if (!MaySaveChanges()) {
        return;
    }
    document.New();
    emit Created();
}

void ShipFileCommands::Load() {
    if (!MaySaveChanges()) {
        return;
    }
    const QString path = ChooseFileToOpen(&page, PathText(workspace.App().programDirectory),
                                          QStringLiteral("Orvalis Ship Files (*.osf)"));
    if (path.isEmpty()) {
        // Cancel closes the design that was open.
        document.Close();
        emit Closed();
        return;
    }
    LoadFrom(path);
}

bool ShipFileCommands::Open(const QString& path) {
    if (!CanOpenFile(&page, path, QStringLiteral("ship file")) || !MaySaveChanges()) {
        return false;
    }
    return LoadFrom(path);
}

bool ShipFileCommands::LoadFrom(const QString& path) {
    // The same resolution orvalis-cli prices a file with, so both always agree.
    std::string why;
    const ShipDocument::Opened opened = document.Open(PathBytes(path), &why);
    if (opened.state == ShipFileState::NotAShipFile) {
        // The design that was open stays, so the page has nothing new to show.
        ShowMessage(
            &page,
            QStringLiteral("%1 is %2.").arg(QDir::toNativeSeparators(path), FromRecordText(why)));
        return false;
    }
    emit Loaded();
    if (opened) {
        emit FileUsed(path);
    } else {
        ShowMessage(&page, QStringLiteral("The ship file %1 was not loaded: %2.")
                               .arg(QDir::toNativeSeparators(path), FromRecordText(why)));
    }
    return static_cast<bool>(opened);
}

bool ShipFileCommands::Save() {
    const std::string name =
        document.IsOpen() ? ClassNameToSave(document.Values().className) : std::string();
    if (name.empty()) {
        ShowMessage(&page, kNoName);
        emit ClassNameWanted();
        return false;
    }
    return SaveUnder(name);
}

bool ShipFileCommands::SaveAs() {
    if (!document.IsOpen() || !MaySaveWithoutPrice()) {
        return false;
    }
    NewNameDialog dialog(
        {.caption = QStringLiteral("Save Ship As"),
         .label = QStringLiteral("Ship &Class"),
         .suggested = shownName(),
         .toolTip = QStringLiteral("The class name to save the design under; the ship file "
                                   "takes the same name."),
         .dialogName = "saveAsDialog",
         .editName = "saveAsNameEdit",
         .limitNoteName = "saveAsLimitLabel",
         .okWhenEmpty = true},
        &page);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return false;
    }
    const std::string name = ClassNameToSave(ToRecordText(dialog.Name()));
    if (name.empty()) {
        ShowMessage(&page, kNoName);
        return false;
    }
    return SaveUnder(name);
}

bool ShipFileCommands::SaveUnder(const std::string& name) {
    // The file it replaces, in its own letter case: the same file where case is ignored.
    const QString replaced = PathText(document.FileToReplace(name));
    bool shipSaved = false;
    // Why the ship file was not written; empty when it was, or the player cancelled.
    std::string notSaved;
    // A name the file system would refuse, or cut short, is the player's to mend:
    // say so rather than lose the design.
    if (const std::string problem = document.SaveProblem(name); !problem.empty()) {
        notSaved = problem;
        emit ClassNameWanted();
    } else if (!replaced.isEmpty() &&
               AskQuestion(&page, QStringLiteral("Replace %1?").arg(replaced),
                           QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel,
                           {{QMessageBox::Yes, QStringLiteral("&Replace")}}) != QMessageBox::Yes) {
        // Another design's file stays as it is, and so does this design.
        return false;
    } else {
        document.SetClassName(name);
        if (const WriteResult saved = workspace.SaveShip(); !saved) {
            notSaved = saved.error;
        } else {
            shipSaved = true;
        }
        emit Changed();
    }
    // Specials that came in with a loaded ship live only in memory until the
    // catalogue is written, whatever became of the ship file. A catalogue the
    // file already holds loses nothing when it cannot be written: no word of it.
    const bool specialsUnsaved = workspace.SpecialsUnsaved();
    const WriteResult specials = workspace.SaveSpecials();
    const bool specialsLost = !specials && specialsUnsaved;
    // One message names all that was not saved.
    if (!notSaved.empty()) {
        ShowMessage(&page, (specialsLost ? QStringLiteral("This ship class and the specials "
                                                          "catalogue were not saved. ")
                                         : QStringLiteral("This ship class was not saved. ")) +
                               QString::fromStdString(notSaved));
    } else if (specialsLost) {
        ShowMessage(&page, QStringLiteral("The specials catalogue was not saved. ") +
                               QString::fromStdString(specials.error));
    }
    if (shipSaved) {
        emit FileUsed(PathText(document.File()));
    }
    return shipSaved;
}

bool ShipFileCommands::MaySaveWithoutPrice() {
    if (document.SavesAPrice()) {
        return true;
    }
    const PointsSystem* system = document.System();
    const QString under = system != nullptr
                              ? QStringLiteral(" under %1").arg(FromRecordText(system->name.view()))
                              : QString();
    return AskQuestion(&page,
                       QStringLiteral("This design has no price%1, so its file would say "
                                      "[Points]=0. Save it anyway?")
                           .arg(under),
                       QMessageBox::Save | QMessageBox::Cancel,
                       QMessageBox::Cancel) == QMessageBox::Save;
}

void ShipFileCommands::Close() {
    if (!MaySaveChanges()) {
        return;
    }
    document.Close();
    emit Closed();
}

bool ShipFileCommands::MaySaveChanges() {
    if (!document.IsModified()) {
        return true;
    }
    const QString name = shownName();
    const QString question = name.isEmpty() ? QStringLiteral("Save changes to this ship class?")
                                            : QStringLiteral("Save changes to %1?").arg(name);
    // Saving is the answer offered only where it would write a price.
    return MayDropChanges(&page, question, document.SavesAPrice(), [this] { return Save(); });
}
