#pragma once

#include <QLocale>
#include <QString>
#include <functional>

#include "platform/AtomicFile.h"

class QPdfWriter;

// A PDF at `path` on the paper of `locale` (Letter or A4, see Paper.h), drawn by
// `paint`, and written like every file of ours: whole or not at all. `paint`
// returns false when it could not draw.
WriteResult WritePdf(const QString& path, const QString& title, const QLocale& locale,
                     const std::function<bool(QPdfWriter&)>& paint);
