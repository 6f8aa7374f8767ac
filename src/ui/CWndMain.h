#pragma once

#include <QDialog>

#include "app/AppState.h"

class CDlgShip;
class QMenuBar;
class QTabWidget;

// The program's window: the "Ships" tab and the menu bar of the active page.
// There is no OK, Cancel or Apply; "E&xit" and the close box end it.
class CWndMain : public QDialog {
    Q_OBJECT
  public:
    explicit CWndMain(AppState& app, QWidget* parent = nullptr);

    CDlgShip* ShipsPage() const { return shipsPage; }
    QMenuBar* ShipMenu() const { return shipMenu; }
    // The menu bar on show now.
    QMenuBar* CurrentMenuBar() const;

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void LoadShipMenu();
    void OnCommand(int command);
    void OnPointsSystem();
    void OnAppAbout();

    AppState& app;
    QTabWidget* tabs;
    CDlgShip* shipsPage;
    QMenuBar* shipMenu = nullptr;
};
