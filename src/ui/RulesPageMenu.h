#pragma once

class QAction;
class QMenuBar;
class RulesPage;
class WindowCommands;

// The Rules page's menu bar, "rulesMenu": File (new files from templates, Save,
// Revert), Edit (the editor's Undo and Redo, Find, Replace, Go to Line, the
// problems in turn), Points System, Rules and Help. Object names start with
// "rules" where the other pages have the same item.
struct RulesPageMenu {
    QMenuBar* bar = nullptr;
    QAction* save = nullptr;    // enabled while the file has edits
    QAction* revert = nullptr;  // and only for a file read from disk
};

RulesPageMenu BuildRulesPageMenu(RulesPage* page, WindowCommands* commands);
