#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>

// A design dragged from the Library: its class name under a type of our own, so
// that only the Fleets page's squadrons take it (other programs get the name as
// plain text).
inline constexpr char kShipClassMimeType[] = "application/x-orvalis-ship-class";

// The class name a drag carries, as the ship file holds it (UTF-8 or an older
// 8-bit text alike), so it names the same file; empty when it carries none.
inline QByteArray DraggedShipClass(const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(QLatin1String(kShipClassMimeType))) {
        return {};
    }
    return data->data(QLatin1String(kShipClassMimeType)).trimmed();
}
