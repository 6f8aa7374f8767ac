/*
 * Fills and empties the application state shared by the window and the command line. StartUp loads
 * the catalogue, the definition files, the remembered active system and the fleet lists in that
 * order. ChooseActiveSystem later changes the default and writes its name to the settings, and
 * ShutDown empties what StartUp filled.
 */
#include "app/AppState.h"

#include "platform/Settings.h"
#include "rules/DefinitionFile.h"
#include "rules/FixedText.h"
#include "rules/Lookups.h"
#include "specials/SpecialsCatalogue.h"

StartUpResult StartUp(AppState& app, SettingsAccess settings) {
    LoadSpecials(app.specials, app.programDirectory);
    app.pointsSystems = LoadPointsSystems(app.programDirectory);
    // On this return the catalogue is already loaded, but the settings and fleet lists are not
    // read.
    if (app.pointsSystems.empty()) {
        return StartUpResult::NoDefinitionFiles;
    }
    Settings stored;
    if (settings == SettingsAccess::CreateFolder) {
        stored.CreateFolder();
    }
    // The stored name is cut the same way ChooseActiveSystem cuts it before saving.
    app.activeSystemName = RememberedSystemName(stored.PointsSystemName());
    app.activeSystem = FindPointsSystem(app.activeSystemName, app.pointsSystems);
    if (app.activeSystem == nullptr) {
        app.activeSystem = &app.pointsSystems.front();
    }
    app.fleetLists = LoadFleetLists(app.programDirectory);
    return StartUpResult::Ready;
}

std::string RememberedSystemName(std::string_view name) {
    using StoredName = FixedText<Settings::kMaxPointsSystemNameBytes + 1>;
    return std::string(name.substr(0, StoredName::CutLength(name, StoredName::capacity)));
}

void ChooseActiveSystem(AppState& app, PointsSystem* system) {
    // A null choice changes neither the active system nor the settings.
    if (system == nullptr) {
        return;
    }
    app.activeSystem = system;
    app.activeSystemName = RememberedSystemName(system->name.view());
    Settings().SetPointsSystemName(app.activeSystemName);
}

void ShutDown(AppState& app) {
    app.specials.clear();
    // activeSystem points into pointsSystems, so it is nulled before that vector empties.
    app.activeSystem = nullptr;
    app.pointsSystems.clear();
    app.fleetLists.clear();
}
