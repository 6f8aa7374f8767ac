#pragma once

#include <QString>
#include <functional>

#include "platform/AtomicFile.h"

class QPdfWriter;

// A one-page PDF at `path`, on the paper of the user's country (Letter or A4,
// margins of 15 mm), drawn by `paint`, and written like every file of ours:
// whole or not at all. `paint` returns false when it could not draw.
WriteResult WritePdf(const QString& path, const QString& title,
                     const std::function<bool(QPdfWriter&)>& paint);
