#pragma once

// The Ships page's menu bar: its command numbers and texts. The window dispatches
// on the numbers and the tests find the items by them, so each stays unique.

inline constexpr int kCommandExit = 2;
inline constexpr int kCommandNewShip = 1022;
inline constexpr int kCommandLoadShip = 1024;
inline constexpr int kCommandSaveShip = 1025;
inline constexpr int kCommandCloseShip = 1027;
inline constexpr int kCommandPointsSystem = 32781;
inline constexpr int kCommandAppAbout = 57664;
inline constexpr int kCommandCostBreakdown = 32800;
inline constexpr int kCommandEverySystem = 32801;

inline constexpr const char* kMenuFile = "&File";
inline constexpr const char* kMenuNewShip = "&New Ship";
inline constexpr const char* kMenuLoadShip = "&Load Ship";
inline constexpr const char* kMenuSaveShip = "&Save Ship";
inline constexpr const char* kMenuCloseShip = "&Close Ship";
inline constexpr const char* kMenuExit = "E&xit";
inline constexpr const char* kMenuPointsSystem = "&Points System";
inline constexpr const char* kMenuHelp = "&Help";
inline constexpr const char* kMenuAbout = "&About Orvalis...";
inline constexpr const char* kMenuCost = "&Cost";
inline constexpr const char* kMenuCostBreakdown = "Cost &Breakdown...";
inline constexpr const char* kMenuEverySystem = "Prices under &Every System...";

// The file, print and edit commands; numbered apart from the items above.
inline constexpr int kCommandPrint = 32820;
inline constexpr int kCommandExportPdf = 32821;
inline constexpr int kCommandCopyAsText = 32822;
inline constexpr int kCommandUndo = 32823;
inline constexpr int kCommandRedo = 32824;
inline constexpr int kCommandClearRecentShips = 32825;
inline constexpr int kCommandSaveShipAs = 32826;
inline constexpr int kCommandPrintPreview = 32827;
// Help > Orvalis Help, the player's guide; a number of the Help block beside About's.
inline constexpr int kCommandHelp = 57670;
// One command per entry of the Recent Ships submenu, the first entry first.
inline constexpr int kCommandRecentShip = 32830;

inline constexpr const char* kMenuSaveShipAs = "Save Ship &As...";
inline constexpr const char* kMenuPrint = "&Print...";
inline constexpr const char* kMenuPrintPreview = "Print Pre&view...";
inline constexpr const char* kMenuExportPdf = "&Export PDF...";
inline constexpr const char* kMenuRecentShips = "&Recent Ships";
inline constexpr const char* kMenuClearRecentShips = "&Clear List";
// "Ed&it": the Ships page's "&Edit" button has Alt+E.
inline constexpr const char* kMenuEdit = "Ed&it";
inline constexpr const char* kMenuUndo = "&Undo";
inline constexpr const char* kMenuRedo = "&Redo";
inline constexpr const char* kMenuCopyAsText = "&Copy as Text";
inline constexpr const char* kMenuGuide = "Orvalis &Help";

// The Points System item's place on the menu bar (File, Edit, Points System,
// Rules, Cost, Help); it is renamed by position.
inline constexpr int kPointsSystemMenuPosition = 2;

// Rules authors' commands: read the rules files again, and what that found.
inline constexpr int kCommandReloadRules = 32840;
inline constexpr int kCommandRulesReport = 32841;
inline constexpr int kCommandPriceChanges = 32842;

// "R&ules": the Ships page's "&Remove" button has Alt+R.
inline constexpr const char* kMenuRules = "R&ules";
inline constexpr const char* kMenuReloadRules = "Re&load Rules";
inline constexpr const char* kMenuRulesReport = "Rules &Report...";
inline constexpr const char* kMenuPriceChanges = "Price &Changes...";
