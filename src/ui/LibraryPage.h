#pragma once

#include <QString>
#include <QWidget>

#include "app/AppState.h"
#include "workspace/Workspace.h"

class QAction;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableView;
class QTimer;
class LibraryFilterModel;
class LibraryRostersModel;
class LibraryShipsModel;
class WindowCommands;

// The Library page: every ship file and roster of the program directory, with
// what each holds and costs now, a filter box and the commands a player uses on
// the files. It follows the folder: a file added, changed or removed outside the
// program shows up without a restart, and so does what the workspace tells it
// (the program's own writes, a reload, another default system). Its commands on
// the files go through the workspace, so an open document follows them. Built
// when first shown. Controls by
// objectName: filterEdit, shipsView, rostersView, countLabel, openButton,
// duplicateButton, renameButton, deleteButton, refreshButton; the menu bar is
// libraryMenu.
class LibraryPage : public QWidget {
    Q_OBJECT
  public:
    LibraryPage(Workspace& workspace, WindowCommands& commands, QWidget* parent = nullptr);
    ~LibraryPage() override;

    void EnsureBuilt();
    bool IsBuilt() const { return built; }
    QMenuBar* LibraryMenu();

    // Reads the folder again and keeps the selected file selected.
    void Refresh();
    // The files changed: read again soon when shown, else when next shown.
    void OnFilesChanged();
    // The rules or the default system changed: read again now when shown.
    void OnPointsSystemChanged();

    // The commands, on the selected ship or roster (the list that last had the focus).
    void OnOpen();
    void OnDuplicate();
    void OnRename();
    void OnDelete();
    // Deletes the file for good, saying why when it cannot.
    void DeleteForGood(const QString& file);

    // The full path of the selected file; empty when none is selected.
    QString SelectedPath() const;
    // Selects the row of `file` (a file name), in whichever list has it.
    bool SelectFile(const QString& file);

  signals:
    // Open: the window opens the file on its page, asking about unsaved changes.
    void OpenRequested(const QString& path);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void LayOutControls();
    void ConnectControls();
    void CreateMenu();
    QTableView* MakeView(const char* name);
    QTableView* CurrentView() const;
    QString SelectedFile() const;
    bool SelectedIsShip() const;
    QString SelectedClass() const;
    void OnFilterChanged(const QString& text);
    void ShowCount();
    void UpdateCommands();
    void ShowPointsSystemName();
    QString Folder() const;
    void ChangeName(bool renaming);

    Workspace& workspace;
    AppState& app;
    WindowCommands& commands;  // Exit, Points System, Help: the window's
    WorkspaceSubscription subscription;
    bool built = false;
    bool stale = true;

    LibraryShipsModel* shipsModel = nullptr;
    LibraryRostersModel* rostersModel = nullptr;
    LibraryFilterModel* shipsFilter = nullptr;
    LibraryFilterModel* rostersFilter = nullptr;
    QFileSystemWatcher* watcher = nullptr;
    QTimer* refreshTimer = nullptr;

    QMenuBar* libraryMenu = nullptr;
    QAction* pointsSystemAction = nullptr;
    QList<QAction*> fileActions;  // those that need a selected file
    QLineEdit* filterEdit = nullptr;
    QTableView* shipsView = nullptr;
    QTableView* rostersView = nullptr;
    QTableView* lastView = nullptr;
    QLabel* countLabel = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* duplicateButton = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* refreshButton = nullptr;
};
