#pragma once

#include <QUrl>
#include <functional>

// Hands a file to the desktop's handler for its type. Tests install a recorder
// so no other program is ever started.
using DesktopOpener = std::function<bool(const QUrl& url)>;

bool OpenWithDesktop(const QUrl& url);
// Replaces the opener; an empty function restores the desktop's.
void SetDesktopOpener(DesktopOpener opener);
