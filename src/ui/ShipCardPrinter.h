#pragma once

#include <QString>

#include "app/ShipCard.h"
#include "platform/AtomicFile.h"

class QPagedPaintDevice;

// The card drawn for paper: the same content as the text card, laid out as one
// page with tables. Qt's print support; nothing here runs before it is used.

// The card as rich text, every text from the design escaped.
QString ShipCardHtml(const ShipCard& card);

// Draws the card on the device's first page, made smaller when it would not fit
// on one. False when the device cannot be painted on (a printer that failed).
bool PaintShipCard(QPagedPaintDevice& device, const ShipCard& card);

// The card as a one-page PDF at `path`, written like every file of ours: whole
// or not at all.
WriteResult ExportShipCardPdf(const QString& path, const ShipCard& card);
