#pragma once

#include <QFutureWatcher>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/AppState.h"
#include "app/FileWriter.h"
#include "app/RulesReload.h"
#include "fleet/RulesImpact.h"
#include "rules/RulesFileDocument.h"
#include "ui/RulesPageMenu.h"
#include "ui/RulesTextFormat.h"

class RulesEditor;
class WindowCommands;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class RulesWatcher;
class ShipPriceBook;

// The Rules page: a definition file or fleet list of the program directory in
// an editor, read as rules a moment after typing stops (its problems marked in
// the margin and listed), and what the edit does before it is saved: every
// ship file about the edited system and every roster of the folder, before and
// after. Save writes through the safe writer; the window then reloads the rules.
// Built when first shown. Controls by objectName: fileCombo, formatLabel,
// rulesEditor, findBar (findEdit, replaceEdit, lineEdit, findNextButton,
// replaceButton, replaceAllButton, closeFindButton), diskNoticeBar
// (diskNoticeLabel, reloadFromDiskButton, keepTextButton), problemsLabel,
// problemsList, impactSummaryLabel, impactTree, termsLabel, saveButton,
// revertButton; the menu bar is rulesMenu.
class RulesPage : public QWidget {
    Q_OBJECT
  public:
    RulesPage(AppState& app, WindowCommands& commands, QWidget* parent = nullptr);
    ~RulesPage() override;

    void EnsureBuilt();
    bool IsBuilt() const { return built; }
    QMenuBar* RulesMenu();

    // The prices the player is looking at (the open design and roster), asked
    // for at each reading so the impact shows them too.
    void SetWatchedPrices(std::function<std::vector<WatchedPrice>()> watched);
    // Save writes through `writer` (the window's one save path) instead of
    // straight to the file.
    void WriteThrough(FileWriter writer) { write = std::move(writer); }
    // How long typing must pause before the text is read (ms).
    void SetPause(int milliseconds);

    // Opens `fileName` (a .fdf or .fls of the program directory) at `line`
    // (from 1; 0 keeps the top), after asking about unsaved edits. False when
    // the player keeps the edits or the file cannot be read.
    bool OpenRulesFile(const QString& fileName, int line = 0);
    // New from a template, after asking about unsaved edits.
    bool NewDefinitionFile();
    bool NewFleetList();
    bool Save();
    bool Revert();
    // Asks about unsaved edits (Save, Discard, Cancel); true when the page may
    // let go of them.
    bool MayLeaveFile();

    bool IsModified() const;
    QString FileName() const { return fileName; }
    // "Concord.fdf* - Orvalis": the file and whether it holds unsaved edits.
    QString WindowTitle() const;
    // The file changed on disk while the page holds edits of it: the notice
    // bar is up (Reload from Disk, Keep My Text).
    bool IsDiskNoticeShown() const;
    // The notice's answers: load the disk's version after asking about the
    // edits; keep the page's text (a save then asks before overwriting).
    bool ReloadFromDisk();
    void KeepText();
    RulesEditor* Editor() const { return editor; }
    // The text read and priced now, or one waiting to be.
    bool IsReading() const;
    // The edit's impact as last shown.
    const RulesEditImpact& LastImpact() const { return shown; }

    void ShowFind();
    void ShowReplace();
    void ShowGoToLine();
    bool FindNext(bool backwards = false);
    void ReplaceOne();
    int ReplaceAll();
    void NextProblem(bool backwards = false);

  signals:
    // The file was written; the window reloads the rules.
    void Saved(const QString& fileName);
    // A reading's impact is on show.
    void ImpactShown();
    // The file shown or its modified state changed: the window's title follows.
    void StateChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void LayOutControls();
    void FillFileCombo();
    QString Folder() const;
    QString PathOf(const QString& name) const;
    bool LoadText(const QString& name, const QByteArray& bytes, bool isNew);
    bool NewFromTemplate(const QString& stem, const QString& extension, const std::string& text);
    QByteArray Bytes() const;
    void ScheduleReading();
    void StartReading();
    void OnReadingDone();
    void ShowImpact(const RulesEditImpact& impact);
    void ShowTermsOf(QTreeWidgetItem* item);
    void ShowState();
    void OnFileChosen(int index);
    void OnRulesChangedOnDisk();
    bool AskToSaveUnreadable();
    bool AskNameOfNewFile();
    bool WriteFile(const QByteArray& bytes);
    // Follows the file on disk: true when the text was loaded again from it.
    bool FollowDisk();
    void ShowDiskNotice(RulesFileDocument::DiskChange change);
    void HideDiskNotice();

    AppState& app;
    WindowCommands& commands;  // Exit, Points System, Help: the window's
    bool built = false;

    QString fileName;  // in the program directory
    // The file as last seen on disk; tells a change made by another program.
    RulesFileDocument document;
    RulesTextFormat format;

    std::function<std::vector<WatchedPrice>()> watchedPrices;
    FileWriter write = WriteFileUntold;
    QTimer* pause = nullptr;
    // The folder's ship files, read once; only the one reading running uses them.
    std::shared_ptr<ShipPriceBook> folderShips;
    QFutureWatcher<RulesEditImpact>* reading = nullptr;
    std::uint64_t edits = 0;      // counts edits: a reading of an older one is dropped
    std::uint64_t readingOf = 0;  // the edit the running reading reads
    bool running = false;         // a reading runs and its result is not taken yet
    bool readAgain = false;       // an edit came while a reading ran
    std::string readText;         // the bytes last read
    RulesEditImpact shown;
    RulesWatcher* watcher = nullptr;

    RulesPageMenu menu;
    QComboBox* fileCombo = nullptr;
    QLabel* formatLabel = nullptr;
    RulesEditor* editor = nullptr;
    QWidget* findBar = nullptr;
    QLineEdit* findEdit = nullptr;
    QLineEdit* replaceEdit = nullptr;
    QLineEdit* lineEdit = nullptr;
    QPushButton* findNextButton = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* replaceAllButton = nullptr;
    QPushButton* closeFindButton = nullptr;
    QFrame* diskNoticeBar = nullptr;
    QLabel* diskNoticeLabel = nullptr;
    QPushButton* reloadFromDiskButton = nullptr;
    QPushButton* keepTextButton = nullptr;
    QLabel* problemsLabel = nullptr;
    QListWidget* problemsList = nullptr;
    QLabel* impactSummaryLabel = nullptr;
    QTreeWidget* impactTree = nullptr;
    QLabel* termsLabel = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* revertButton = nullptr;
};
