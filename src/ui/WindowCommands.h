#pragma once

#include <QObject>

// The commands every page's menu bar offers for the whole window; the main
// window carries them out.
class WindowCommands : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  signals:
    void Exit();
    void ChoosePointsSystem();
    void ReloadRules();
    void ShowRulesReport();
    void ShowPriceChanges();
    void ShowHelp();
    void ShowAbout();
    // A page wrote a file that is no document of it (an exported PDF): the
    // status bar says so, as it does for a save.
    void FileExported(const QString& path);
};
