#include "app/AppState.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/SettingsStore.h"
#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"
#include "specials/SpecialsCatalogue.h"

StartUpResult StartUp(AppState& app, SettingsAccess settings) {
    LoadSpecials(app.specials, app.programDirectory);
    app.pointsSystems = LoadPointsSystems(app.programDirectory);
    if (app.pointsSystems.empty()) {
        return StartUpResult::NoDefinitionFiles;
    }
    if (settings == SettingsAccess::CreateKey) {
        ReadRegistryValue(kSettingsKey, kSettingsValue, app.activeSystemName, kSettingsSize);
    } else {
        std::memset(app.activeSystemName, 0, sizeof app.activeSystemName);
        std::string bytes;
        if (ReadSettingsBytes(kSettingsKey, kSettingsValue, bytes) &&
            bytes.size() <= sizeof app.activeSystemName) {
            std::memcpy(app.activeSystemName, bytes.data(), bytes.size());
        }
    }
    // A stored value may fill all 64 bytes; no system name is that long, and the
    // buffer is read as a terminated text from here on.
    app.activeSystemName[kSettingsSize - 1] = '\0';
    app.activeSystem = FindPointsSystem(app.activeSystemName, app.pointsSystems);
    if (app.activeSystem == nullptr) {
        app.activeSystem = &app.pointsSystems.front();
    }
    app.fleetLists = LoadFleetLists(app.programDirectory);
    return StartUpResult::Ready;
}

void ChooseActiveSystem(AppState& app, PointsSystem* system) {
    if (system == nullptr) {
        return;
    }
    app.activeSystem = system;
    std::memset(app.activeSystemName, 0, sizeof app.activeSystemName);
    const std::string_view name = system->name.view();
    std::memcpy(app.activeSystemName, name.data(),
                std::min(name.size(), sizeof app.activeSystemName - 1));
    WriteRegistryValue(kSettingsKey, kSettingsValue, app.activeSystemName, kSettingsSize);
}

void ShutDown(AppState& app) {
    app.specials.clear();
    app.activeSystem = nullptr;
    app.pointsSystems.clear();
    app.fleetLists.clear();
}
