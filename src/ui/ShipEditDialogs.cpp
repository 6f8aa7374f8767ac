/*
 * Opens the Ships page's design dialogs (weapon system, new special and cost breakdown) on the
 * workspace's ship document. Weapon and special dialogs work on a copy of the shown design; when
 * confirmed, the chosen entry is read back from the copy and handed to the document, and a signal
 * tells the page to redraw. The cost breakdown dialog is created once, kept by this object, and
 * refreshed from the document whenever the page asks.
 */
#include "ui/ShipEditDialogs.h"

#include <QScreen>

#include "app/ShipChoices.h"
#include "app/ShipDocument.h"
#include "ui/CostBreakdownDialog.h"
#include "ui/DialogControls.h"
#include "ui/MessageService.h"
#include "ui/RecordText.h"
#include "ui/SpecialsDialog.h"
#include "ui/WeaponSystemDialog.h"
#include "workspace/Workspace.h"

namespace {

// Beside the window, so the breakdown hides none of the controls it explains.
void PlaceBesideWindow(QWidget* dialog, const QWidget* window) {
    // With no screen for the window, the dialog keeps the size and place Qt gives it; otherwise
    // its size is fitted against the window frame, its own minimum hint and the screen's available
    // area before it is moved.
    if (const QScreen* screen = window->screen(); screen != nullptr) {
        const QSize size = SizeBeside(window->frameGeometry(), dialog->size(),
                                      dialog->minimumSizeHint(), screen->availableGeometry());
        dialog->resize(size);
        dialog->move(PlaceBeside(window->frameGeometry(), size, screen->availableGeometry()));
    }
}

}  // namespace

// Parented to the page, so it is deleted with it; the document reference is taken once from the
// workspace.
ShipEditDialogs::ShipEditDialogs(QWidget& shipsPage, Workspace& work)
    : QObject(&shipsPage), page(shipsPage), workspace(work), document(work.Ship()) {}

bool ShipEditDialogs::ChooseWeapon(ShipClass& ship, int slot) {
    WeaponSystemDialog dialog(&page);
    // The dialog gets a points system only for a priced design; otherwise it receives null.
    dialog.SetPointsSystem(document.IsPriced() ? document.System() : nullptr);
    return dialog.EditWeaponSystem(&ship, document.Fleet(), document.Hull(), slot) ==
           QDialog::Accepted;
}

void ShipEditDialogs::AddWeapon() {
    // The count limit is checked before the fleet and hull, so the message appears even when those
    // are missing.
    if (document.Values().weapons.size() >= static_cast<std::size_t>(kMaxWeaponSystems)) {
        ShowMessage(&page,
                    QString::asprintf("Only %d weapon systems may be added to a single ship.",
                                      kMaxWeaponSystems));
        return;
    }
    if (document.Fleet() == nullptr || document.Hull() == nullptr) {
        return;
    }
    ShipClass ship = document.Shown();
    if (ChooseWeapon(ship, -1)) {
        // The weapon is read from the copy's last slot, at weaponCount - 1, since slot -1 asked
        // for a new one.
        document.AddWeapon(FromWeaponSystem(ship.weapons[ship.weaponCount - 1]));
        emit Changed();
    }
}

void ShipEditDialogs::EditWeapon(int row) {
    if (row < 0) {
        ShowMessage(&page, QStringLiteral("Please select a weapon."));
        return;
    }
    if (document.Fleet() == nullptr || document.Hull() == nullptr) {
        return;
    }
    ShipClass ship = document.Shown();
    if (ChooseWeapon(ship, row)) {
        document.ReplaceWeapon(row, FromWeaponSystem(ship.weapons[row]));
    }
    // Changed is emitted whether or not the dialog was confirmed, so the page redraws either way.
    emit Changed();
}

void ShipEditDialogs::NewSpecial() {
    if (document.Values().specials.size() >= static_cast<std::size_t>(kMaxSpecials)) {
        ShowMessage(&page, QString::asprintf("Only %d specials may be added to a single ship.",
                                             kMaxSpecials));
        return;
    }
    // Unlike the weapon commands, a special needs only an open design, not a fleet or hull.
    if (!document.IsOpen()) {
        return;
    }
    ShipClass ship = document.Shown();
    AppState& app = workspace.App();
    SpecialsDialog dialog(app.specials, app.programDirectory, &page);
    dialog.WriteThrough(workspace.Writer());
    if (dialog.EditSpecial(&ship, -1) == QDialog::Accepted) {
        document.AddSpecial(FromShipSpecial(ship.specials[ship.specialCount - 1]));
        emit SpecialAdded();
    }
}

void ShipEditDialogs::RefreshCostBreakdown() {
    // A hidden or never-opened breakdown is left alone, so changes cost nothing until it is shown.
    if (breakdownDialog == nullptr || !breakdownDialog->isVisible()) {
        return;
    }
    if (!document.IsOpen()) {
        breakdownDialog->ShowNothing(QStringLiteral("No design is open."));
    } else if (!document.IsPriced()) {
        breakdownDialog->ShowNothing(FromRecordText(document.UnpricedReason()));
    } else {
        // Dereferencing the system, fleet and hull relies on IsPriced being true here.
        breakdownDialog->ShowDesign(document.Shown(), *document.System(), *document.Fleet(),
                                    *document.Hull());
    }
}

void ShipEditDialogs::ShowCostBreakdown() {
    if (breakdownDialog == nullptr) {
        // Made when first asked for, so start-up does not pay for it.
        breakdownDialog = new CostBreakdownDialog(workspace.App(), &page);
        // Placed beside the window only when created; later calls keep wherever the player moved
        // it.
        PlaceBesideWindow(breakdownDialog, page.window());
    }
    breakdownDialog->show();
    breakdownDialog->raise();
    breakdownDialog->activateWindow();
    RefreshCostBreakdown();
}

void ShipEditDialogs::ShowPricesUnderEverySystem() {
    ShowCostBreakdown();
    // ShowCostBreakdown has just made sure breakdownDialog exists, so it is never null here.
    breakdownDialog->OnEverySystem();
}
