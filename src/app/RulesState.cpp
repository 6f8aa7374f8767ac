/*
 * Builds a new AppState from a directory's files alone: every points system, then the active one
 * by the remembered name, then the fleet lists, with the readers' findings going to `report`.
 */
#include "app/RulesState.h"

#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"

AppState ReadRulesState(const std::string& directory, std::string_view activeName,
                        const FileInMemory* edited, ReadReport* report) {
    AppState state;
    state.programDirectory = DirectoryWithSlash(directory);
    state.pointsSystems = LoadPointsSystems(state.programDirectory, report, edited);
    state.activeSystemName = RememberedSystemName(activeName);
    state.activeSystem = FindPointsSystem(state.activeSystemName, state.pointsSystems);
    // With no system of that name the first one becomes active; with no systems at all,
    // activeSystem stays null.
    if (state.activeSystem == nullptr && !state.pointsSystems.empty()) {
        state.activeSystem = &state.pointsSystems.front();
    }
    state.fleetLists = LoadFleetLists(state.programDirectory, report, edited);
    return state;
}
