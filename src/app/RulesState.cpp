#include "app/RulesState.h"

#include <algorithm>
#include <cstring>

#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"

AppState ReadRulesState(const std::string& directory, std::string_view activeName,
                        const FileInMemory* edited, ReadReport* report) {
    AppState state;
    state.programDirectory = DirectoryWithSlash(directory);
    state.pointsSystems = LoadPointsSystems(state.programDirectory, report, edited);
    std::memcpy(state.activeSystemName, activeName.data(),
                std::min(activeName.size(), sizeof state.activeSystemName - 1));
    state.activeSystem = FindPointsSystem(state.activeSystemName, state.pointsSystems);
    if (state.activeSystem == nullptr && !state.pointsSystems.empty()) {
        state.activeSystem = &state.pointsSystems.front();
    }
    state.fleetLists = LoadFleetLists(state.programDirectory, report, edited);
    return state;
}
