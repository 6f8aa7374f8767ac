/*
 * Normalises roster fields: one-line names cut to a byte limit, and ship counts clamped for the
 * page or floored at zero for totals.
 */
#include "fleet/Roster.h"

#include <algorithm>

#include "rules/FixedText.h"

std::string RosterName(std::string_view text, std::size_t limit) {
    std::string name(text.substr(0, FixedText<2>::CutLength(text, limit)));
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return name;
}

int RosterCount(int count) {
    return std::clamp(count, 1, kMaxRosterShipCount);
}

int CountedShips(int count) {
    return std::max(count, 0);
}
