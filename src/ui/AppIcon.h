#pragma once

#include <QIcon>
#include <QPixmap>

// Orvalis's own icon, drawn rather than loaded so it is sharp at every size: a
// gold warship on its course through a navy field.
QIcon AppIcon();
QPixmap AppIconPixmap(int size);
