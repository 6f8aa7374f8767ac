#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Hands a file to the desktop's handler for its type. Tests install a recorder
// so no other program is ever started.
using DesktopOpener = std::function<bool(const QUrl& url)>;

bool OpenWithDesktop(const QUrl& url);
// Replaces the opener; an empty function restores the desktop's.
void SetDesktopOpener(DesktopOpener opener);

// Starts a program of the player's (their editor) and lets it run on its own.
// Tests install a recorder the same way.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

bool StartProgram(const QString& program, const QStringList& arguments);
void SetProgramStarter(ProgramStarter starter);
