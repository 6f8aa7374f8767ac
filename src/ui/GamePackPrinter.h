#pragma once

#include <QLocale>
#include <QString>
#include <functional>
#include <vector>

#include "fleet/GamePack.h"
#include "platform/AtomicFile.h"
#include "ui/PrintCommands.h"

class QPagedPaintDevice;

// The game pack on paper: one renderer for the printer, the print preview and
// PDF files. The roster sheet runs over as many pages as it needs; the record
// cards follow on pages of their own, up to three to a page, each in a third,
// two thirds or a whole page, and never split: a card too long for a page is
// drawn smaller, and so is a table too wide for its card.

// Draws the pack from the device's first page on. False when the device cannot
// be painted on (a printer that failed).
bool PaintGamePack(QPagedPaintDevice& device, const GamePack& pack);
// The cards alone, as the pack lays them out.
bool PaintRecordCards(QPagedPaintDevice& device, const std::vector<RecordCard>& cards);

// Where each card goes: its page (counted from the first page of cards), its
// first third of that page and how many thirds it takes; `scale` is below 1
// when it had to be drawn smaller to fit.
struct CardPlace {
    int page = 0;
    int third = 0;
    int thirds = 1;
    double scale = 1;
};
std::vector<CardPlace> PlaceRecordCards(QPagedPaintDevice& device,
                                        const std::vector<RecordCard>& cards);

// The pack as a PDF at `path`, on the paper of `locale`, written whole or not at all.
WriteResult ExportGamePackPdf(const QString& path, const GamePack& pack, const QLocale& locale);

// How the Fleets page prints, exports and copies the pack `pack` gives while
// `ready`: Export PDF starts at `suggestedPdf`; the text is `text`.
PrintJob GamePackPrintJob(std::function<bool()> ready, std::function<GamePack()> pack,
                          std::function<QString()> text, std::function<QString()> suggestedPdf);
