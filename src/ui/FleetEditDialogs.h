#pragma once

#include <optional>
#include <string>

class QWidget;
class RosterDocument;
struct FleetList;

// What the Fleets page asks before it adds to the roster: a commander's rank, a
// commander's extra, a squadron's ship class. Each returns the name chosen, or
// nothing on Cancel; when there is nothing to choose from the player is told why.
std::optional<std::string> ChooseRank(QWidget* page, const RosterDocument& document,
                                      const FleetList& list);
std::optional<std::string> ChooseExtra(QWidget* page, const RosterDocument& document,
                                       const FleetList& list, int commander);
std::optional<std::string> ChooseShipClass(QWidget* page, RosterDocument& document,
                                           const FleetList& list, int squadron);
