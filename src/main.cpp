#include <cstdio>

#include "rules/DefinitionFile.h"

// Until the window lands: list what the bundled data defines.
int main() {
    PointsSystem* systems = LoadPointsSystems();
    if (systems == nullptr) {
        std::puts("No fleet definition files were found.");
        return 1;
    }
    for (const PointsSystem& system : Records(systems)) {
        std::printf("%s (by %s)\n", system.name.c_str(), system.author.c_str());
    }
    FreePointsSystems(systems);
    return 0;
}
