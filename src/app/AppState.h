#pragma once

#include <string>
#include <string_view>

#include "fleetlists/FleetList.h"
#include "rules/PointsSystem.h"
#include "specials/SpecialsCatalogue.h"

inline constexpr const char* kNoDefinitionFiles = "No fleet definition files were found.";

// The application-wide state the window and orvalis-cli share. Each state has
// its own program directory and catalogue: a test, a second load or a reload
// sees only its own.
struct AppState {
    std::string programDirectory;  // where the data files live, ending in '/'
    SpecialsCatalogue specials;    // every special entered or loaded in this session
    PointsSystems pointsSystems;
    // One of pointsSystems: the default, which new documents and files naming no
    // loaded system take; each open document keeps its own.
    PointsSystem* activeSystem = nullptr;
    // The remembered system's name, which may name no loaded system; at most
    // Settings::kMaxPointsSystemNameBytes, cut by RememberedSystemName.
    std::string activeSystemName;
    FleetLists fleetLists;
};

enum class StartUpResult { Ready, NoDefinitionFiles };

// The window makes the settings folder at start-up; a command that only reads
// leaves no trace.
enum class SettingsAccess { CreateFolder, ReadOnly };

// Start-up without the window, from `app.programDirectory`, in order: the
// specials catalogue, every definition file, the remembered system (else the
// first) made active, the fleet lists. NoDefinitionFiles: the caller shows
// kNoDefinitionFiles and ends; nothing more was loaded.
StartUpResult StartUp(AppState& app, SettingsAccess settings = SettingsAccess::CreateFolder);

// `name` as the settings remember it: up to a zero byte and cut to the stored
// length, never inside a UTF-8 sequence.
std::string RememberedSystemName(std::string_view name);

// The Points System command's choice: make it the default, remember it.
void ChooseActiveSystem(AppState& app, PointsSystem* system);

// Frees the catalogue, the points systems and the fleet lists, in that order.
void ShutDown(AppState& app);
