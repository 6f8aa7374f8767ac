/*
 * Fills a table once, at construction, with the design's price under each system that
 * PricesUnderEverySystem returns, one row per system, and marks the design's own system as active.
 * Nothing refreshes the rows afterwards, so a new design needs a new dialog. Close, the default
 * button, accepts the dialog.
 */
#include "ui/EverySystemDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/SystemPrices.h"
#include "rules/Lookups.h"
#include "ui/RecordText.h"

EverySystemDialog::EverySystemDialog(const AppState& app, const ShipClass& design, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("everySystemDialog"));
    setWindowTitle(QStringLiteral("Prices under Every System"));

    auto* caption = new QLabel(QStringLiteral("&Points systems"), this);
    caption->setObjectName(QStringLiteral("systemPricesTreeLabel"));
    systemPricesTree = new QTreeWidget(this);
    systemPricesTree->setObjectName(QStringLiteral("systemPricesTree"));
    systemPricesTree->setAccessibleName(QStringLiteral("Points systems"));
    caption->setBuddy(systemPricesTree);
    systemPricesTree->setRootIsDecorated(false);
    systemPricesTree->setHeaderLabels(
        {QStringLiteral("Points System"), QStringLiteral("Points"), QStringLiteral("Why not")});
    systemPricesTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    systemPricesTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    systemPricesTree->header()->setStretchLastSection(true);
    systemPricesTree->setMinimumSize(340, 120);

    // The design's own system is the one it is priced under: the first of that name.
    const PointsSystem* own = FindPointsSystem(design.system.view(), app.pointsSystems);
    for (const SystemPrice& price : PricesUnderEverySystem(design, app.pointsSystems)) {
        QString name = FromRecordText(price.system->name.view());
        // When the design names no loaded system, the app's active system gets the mark instead.
        // The comparison is by pointer, so only that one entry is marked even when two systems
        // share a name.
        if (price.system == (own != nullptr ? own : app.activeSystem)) {
            name += QStringLiteral(" (active)");
        }
        auto* row = new QTreeWidgetItem(
            systemPricesTree,
            {name, price.points ? QString::number(*price.points) : QStringLiteral("-"),
             FromRecordText(price.why)});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The reason may be longer than its column, so the tooltip holds it whole.
        row->setToolTip(2, FromRecordText(price.why));
    }

    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(systemPricesTree, 1);
    layout->addLayout(buttons);
    setTabOrder(systemPricesTree, closeButton);
}
