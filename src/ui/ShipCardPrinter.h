#pragma once

#include <QLocale>
#include <QString>
#include <functional>

#include "app/ShipCard.h"
#include "platform/AtomicFile.h"
#include "ui/PrintCommands.h"

class QPagedPaintDevice;

// The Ships page's card on paper: the record card of the game pack, with one row
// of hit boxes. Qt's print support; nothing here runs before it is used.

// Draws the card at the top of the device's first page. False when the device
// cannot be painted on (a printer that failed).
bool PaintShipCard(QPagedPaintDevice& device, const ShipCard& card);

// The card as a one-page PDF at `path` on the paper of `locale`, written like
// every file of ours: whole or not at all.
WriteResult ExportShipCardPdf(const QString& path, const ShipCard& card, const QLocale& locale);

// How the Ships page prints, exports and copies the card `card` gives while
// `ready`; Export PDF starts in the player's documents with the card's name.
PrintJob ShipCardPrintJob(std::function<bool()> ready, std::function<ShipCard()> card);
