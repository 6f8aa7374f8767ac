/*
 * Each call goes to the installed replacement when one is set, otherwise to QDesktopServices or a
 * detached QProcess; each replacement is a function-local static made on first use and kept until
 * replaced.
 */
#include "ui/DesktopService.h"

#include <QDesktopServices>
#include <QProcess>

namespace {

DesktopOpener& Opener() {
    static DesktopOpener opener;
    return opener;
}

ProgramStarter& Starter() {
    static ProgramStarter starter;
    return starter;
}

}  // namespace

bool OpenWithDesktop(const QUrl& url) {
    if (Opener()) {
        return Opener()(url);
    }
    return QDesktopServices::openUrl(url);
}

void SetDesktopOpener(DesktopOpener opener) {
    Opener() = std::move(opener);
}

bool StartProgram(const QString& program, const QStringList& arguments) {
    if (Starter()) {
        return Starter()(program, arguments);
    }
    return QProcess::startDetached(program, arguments);
}

void SetProgramStarter(ProgramStarter starter) {
    Starter() = std::move(starter);
}
