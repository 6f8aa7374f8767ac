#include "ui/CWndMain.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/AppIcon.h"
#include "ui/CDlgAbout.h"
#include "ui/CDlgFleet.h"
#include "ui/CDlgPointSystems.h"
#include "ui/CDlgShip.h"
#include "ui/DialogRunner.h"
#include "ui/MenuCommands.h"
#include "ui/PageActivatedEvent.h"

CWndMain::CWndMain(AppState& appState, QWidget* parent) : QDialog(parent), app(appState) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Orvalis"));
    setWindowIcon(AppIcon());
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pages"));
    tabs->setAccessibleName(QStringLiteral("Pages"));
    tabs->tabBar()->setAccessibleName(QStringLiteral("Pages"));
    // The page fills its lists here, before the menu exists: the Points System
    // item keeps its own text until the first change of system.
    shipsPage = new CDlgShip(app, tabs);
    tabs->addTab(shipsPage, QStringLiteral("Ships"));
    // Empty until first shown: start-up does not pay for the Fleets page.
    fleetsPage = new CDlgFleet(app, tabs);
    tabs->addTab(fleetsPage, QStringLiteral("Fleets"));
    connect(fleetsPage, &CDlgFleet::WindowCommand, this,
            [this](int command) { OnCommand(command); });
    connect(fleetsPage, &CDlgFleet::ActiveSystemChanged, this, [this] {
        shipsPage->FillFromPointsSystem();
        shipsPage->RecomputePoints();
    });
    connect(shipsPage, &CDlgShip::ShipSaved, fleetsPage, &CDlgFleet::OnShipClassSaved);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    LoadShipMenu();
    layout->setMenuBar(shipMenu);
    shipsPage->SetShipMenu(shipMenu);
    resize(sizeHint().expandedTo(QSize(820, 640)));
}

void CWndMain::LoadShipMenu() {
    shipMenu = new QMenuBar(this);
    shipMenu->setObjectName(QStringLiteral("shipMenu"));
    shipMenu->setNativeMenuBar(false);
    shipMenu->setAccessibleName(QStringLiteral("Menu bar"));
    auto addCommand = [this](QWidget* menu, const char* text, const char* name, int command) {
        auto* action = new QAction(QString::fromUtf8(text), menu);
        action->setObjectName(QLatin1String(name));
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        menu->addAction(action);
        return action;
    };

    QMenu* file = shipMenu->addMenu(QString::fromUtf8(kMenuFile));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->menuAction()->setObjectName(QStringLiteral("fileMenuAction"));
    addCommand(file, kMenuNewShip, "newShipAction", kCommandNewShip);
    addCommand(file, kMenuLoadShip, "loadShipAction", kCommandLoadShip);
    addCommand(file, kMenuSaveShip, "saveShipAction", kCommandSaveShip);
    addCommand(file, kMenuCloseShip, "closeShipAction", kCommandCloseShip);
    file->addSeparator()->setObjectName(QStringLiteral("fileSeparator"));
    addCommand(file, kMenuExit, "exitAction", kCommandExit);

    addCommand(shipMenu, kMenuPointsSystem, "pointsSystemAction", kCommandPointsSystem);

    QMenu* help = shipMenu->addMenu(QString::fromUtf8(kMenuHelp));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->menuAction()->setObjectName(QStringLiteral("helpMenuAction"));
    addCommand(help, kMenuAbout, "aboutAction", kCommandAppAbout);

    QMenu* cost = shipMenu->addMenu(QString::fromUtf8(kMenuCost));
    cost->setObjectName(QStringLiteral("costMenu"));
    cost->menuAction()->setObjectName(QStringLiteral("costMenuAction"));
    addCommand(cost, kMenuCostBreakdown, "costBreakdownAction", kCommandCostBreakdown);
    addCommand(cost, kMenuEverySystem, "everySystemAction", kCommandEverySystem);
}

QMenuBar* CWndMain::CurrentMenuBar() const {
    return layout() != nullptr ? qobject_cast<QMenuBar*>(layout()->menuBar()) : nullptr;
}

void CWndMain::OnCommand(int command) {
    switch (command) {
        case kCommandNewShip:
            shipsPage->OnNewShip();
            break;
        case kCommandLoadShip:
            shipsPage->OnLoadShip();
            break;
        case kCommandSaveShip:
            shipsPage->OnSaveShip();
            break;
        case kCommandCloseShip:
            shipsPage->OnCloseShip();
            break;
        case kCommandExit:
            reject();
            break;
        case kCommandPointsSystem:
            OnPointsSystem();
            break;
        case kCommandAppAbout:
            OnAppAbout();
            break;
        case kCommandCostBreakdown:
            shipsPage->OnCostBreakdown();
            break;
        case kCommandEverySystem:
            shipsPage->OnPricesUnderEverySystem();
            break;
        default:
            break;
    }
}

void CWndMain::OnPointsSystem() {
    if (RunPointsSystemCommand(app, this)) {
        shipsPage->FillFromPointsSystem();
        shipsPage->RecomputePoints();
        fleetsPage->OnPointsSystemChanged();
    }
}

void CWndMain::OnAppAbout() {
    CDlgAbout about(this);
    RunDialog(about);
}

bool CWndMain::event(QEvent* event) {
    if (event->type() == PageActivatedEvent::EventType()) {
        // Each page has its menu bar; anything else changes nothing.
        QWidget* page = static_cast<PageActivatedEvent*>(event)->Page();
        if (page == shipsPage) {
            ShowPageMenu(shipMenu);
        } else if (page == fleetsPage) {
            ShowPageMenu(fleetsPage->FleetMenu());
        }
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void CWndMain::ShowPageMenu(QMenuBar* menu) {
    if (layout() == nullptr || menu == nullptr) {
        return;
    }
    if (QMenuBar* shown = CurrentMenuBar(); shown != nullptr && shown != menu) {
        shown->hide();
    }
    layout()->setMenuBar(menu);
    menu->show();
}

bool CWndMain::OpenRosterFile(const QString& path) {
    tabs->setCurrentWidget(fleetsPage);
    fleetsPage->EnsureBuilt();
    return fleetsPage->MayCloseRoster() && fleetsPage->OpenRosterFile(path);
}

void CWndMain::reject() {
    // Leaving never drops a roster the player has not saved without asking.
    if (fleetsPage->IsBuilt() && !fleetsPage->MayCloseRoster()) {
        return;
    }
    QDialog::reject();
}

void CWndMain::keyPressEvent(QKeyEvent* event) {
    // Escape would close the window like Cancel and throw away the open design;
    // the window is left through E&xit or the close box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
