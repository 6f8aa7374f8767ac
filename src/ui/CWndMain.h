#pragma once

#include <QDialog>

#include "app/AppState.h"

class CDlgFleet;
class CDlgShip;
class QMenuBar;
class QTabWidget;

// The program's window: the "Ships" and "Fleets" tabs and the menu bar of the
// active page.
// There is no OK, Cancel or Apply; "E&xit" and the close box end it.
class CWndMain : public QDialog {
    Q_OBJECT
  public:
    explicit CWndMain(AppState& app, QWidget* parent = nullptr);

    CDlgShip* ShipsPage() const { return shipsPage; }
    CDlgFleet* FleetsPage() const { return fleetsPage; }
    // Opens a roster file on the Fleets page (a file given on the command line),
    // asking first about unsaved changes of the open roster.
    bool OpenRosterFile(const QString& path);
    QMenuBar* ShipMenu() const { return shipMenu; }
    // The menu bar on show now.
    QMenuBar* CurrentMenuBar() const;

  public slots:
    void reject() override;

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void LoadShipMenu();
    void OnCommand(int command);
    void OnPointsSystem();
    void OnAppAbout();
    void ShowPageMenu(QMenuBar* menu);

    AppState& app;
    QTabWidget* tabs;
    CDlgShip* shipsPage;
    CDlgFleet* fleetsPage;
    QMenuBar* shipMenu = nullptr;
};
