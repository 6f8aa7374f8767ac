#pragma once

#include <sstream>
#include <string>

#include "rules/DefinitionFile.h"

// A list of points systems freed at the end of a test.
struct OwnedSystems {
    PointsSystem* head = nullptr;

    OwnedSystems() = default;
    explicit OwnedSystems(PointsSystem* systems) : head(systems) {}
    ~OwnedSystems() { FreePointsSystems(head); }
    OwnedSystems(const OwnedSystems&) = delete;
    OwnedSystems& operator=(const OwnedSystems&) = delete;

    PointsSystem& operator*() const { return *head; }
    PointsSystem* operator->() const { return head; }
};

// One system read from `text` as the file "test.fdf".
inline OwnedSystems ParseText(const std::string& text, ReadReport* report = nullptr) {
    auto* system = new PointsSystem{};
    std::istringstream in(text);
    ParseDefinitionStream(*system, in, "test.fdf", report);
    return OwnedSystems(system);
}
