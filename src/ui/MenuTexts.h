/*
 * Holds the visible texts of the pages' menus, in the menu bar's order: File, Edit, Points System,
 * Rules, Cost, Help. In each text an ampersand marks the letter Qt underlines and takes as the
 * item's access key. A doubled ampersand shows as one literal ampersand instead.
 */
#pragma once

// The texts of the pages' menus, where more than one page or test uses them.

inline constexpr const char* kMenuFile = "&File";
inline constexpr const char* kMenuNewShip = "&New Ship";
inline constexpr const char* kMenuLoadShip = "&Load Ship";
inline constexpr const char* kMenuSaveShip = "&Save Ship";
inline constexpr const char* kMenuSaveShipAs = "Save Ship &As...";
inline constexpr const char* kMenuCloseShip = "&Close Ship";
inline constexpr const char* kMenuExit = "E&xit";
inline constexpr const char* kMenuPrint = "&Print...";
inline constexpr const char* kMenuPrintPreview = "Print Pre&view...";
inline constexpr const char* kMenuExportPdf = "&Export PDF...";
inline constexpr const char* kMenuRecentShips = "&Recent Ships";
inline constexpr const char* kMenuRecentRosters = "Recent &Rosters";
inline constexpr const char* kMenuClearRecent = "&Clear List";

// "Ed&it": the Ships page's "&Edit" button has Alt+E.
inline constexpr const char* kMenuEdit = "Ed&it";
inline constexpr const char* kMenuUndo = "&Undo";
inline constexpr const char* kMenuRedo = "&Redo";
inline constexpr const char* kMenuCopyAsText = "&Copy as Text";

// This is only the starting text. ShowPointsSystemName in PageMenuBar.cpp replaces it with the
// chosen system's name and gives the item Alt+P outright, so this P counts only until a system is
// shown.
inline constexpr const char* kMenuPointsSystem = "&Points System";

// "R&ules": the Ships page's "&Remove" button has Alt+R.
inline constexpr const char* kMenuRules = "R&ules";
inline constexpr const char* kMenuReloadRules = "Re&load Rules";
inline constexpr const char* kMenuRulesReport = "Rules &Report...";
inline constexpr const char* kMenuPriceChanges = "Price &Changes...";

inline constexpr const char* kMenuCost = "&Cost";
inline constexpr const char* kMenuCostBreakdown = "Cost &Breakdown...";
inline constexpr const char* kMenuEverySystem = "Prices under &Every System...";

inline constexpr const char* kMenuHelp = "&Help";
inline constexpr const char* kMenuGuide = "Orvalis &Help";
inline constexpr const char* kMenuAbout = "&About Orvalis...";
