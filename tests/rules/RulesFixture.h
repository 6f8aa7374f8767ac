#pragma once

#include <sstream>
#include <string>
#include <utility>

#include "rules/DefinitionFile.h"

// Points systems a test reads, the first reachable as the system.
struct OwnedSystems {
    PointsSystems list;

    OwnedSystems() : list(1) {}
    explicit OwnedSystems(PointsSystems systems) : list(std::move(systems)) {}

    PointsSystem& operator*() { return list.front(); }
    const PointsSystem& operator*() const { return list.front(); }
    PointsSystem* operator->() { return &list.front(); }
    const PointsSystem* operator->() const { return &list.front(); }
};

// One system read from `text` as the file "test.fdf".
inline OwnedSystems ParseText(const std::string& text, ReadReport* report = nullptr) {
    OwnedSystems systems;
    std::istringstream in(text);
    ParseDefinitionStream(*systems, in, "test.fdf", report);
    return systems;
}
