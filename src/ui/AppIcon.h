#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

// Orvalis's own icon, drawn rather than loaded so it is sharp at every size: a
// gold warship on its course through a navy field.
QIcon AppIcon();
QPixmap AppIconPixmap(int size);
// Paints the icon into the square (0, 0, size, size); the installed icon files
// are rendered with it.
void PaintAppIcon(QPainter& painter, qreal size);
