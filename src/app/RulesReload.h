#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppState.h"
#include "app/ShipFolderPrices.h"
#include "rules/ReadReport.h"
#include "ship/ShipClass.h"

// Points systems and fleet lists no longer in use. They are freed with this
// holder, so whoever still points into them (a page's lists) lets it go only
// once it has moved to the new rules.
class RetiredRules {
  public:
    RetiredRules() = default;
    RetiredRules(PointsSystems systems, FleetLists fleetLists)
        : systems_(std::move(systems)), fleetLists_(std::move(fleetLists)) {}
    ~RetiredRules();
    RetiredRules(RetiredRules&& other) noexcept;
    RetiredRules& operator=(RetiredRules&& other) noexcept;
    RetiredRules(const RetiredRules&) = delete;
    RetiredRules& operator=(const RetiredRules&) = delete;

    void Free();

  private:
    PointsSystems systems_;
    FleetLists fleetLists_;
};

// A price the player is looking at (the open design, the open roster), asked
// under the rules before and after a reload; nullopt when it cannot be priced.
struct WatchedPrice {
    std::string label;  // "Lamplighter"
    std::function<std::optional<std::int64_t>(const AppState&)> price;
};

struct PriceMove {
    std::string label;
    std::optional<std::int64_t> before;
    std::optional<std::int64_t> after;

    bool changed() const { return before != after; }
};

struct ReloadResult {
    bool reloaded = false;               // false: the rules loaded before stay, `summary` says why
    std::string summary;                 // one line for the window
    ReadReport report;                   // what the readers skipped or cut in the rules files
    std::vector<PriceMove> prices;       // the watched prices, in the order given
    std::vector<ShipPriceChange> ships;  // ship files of the folder whose price changed
    RetiredRules retired;                // the rules before the reload
};

// Reads the definition files, fleet lists and Specials.txt of
// `app.programDirectory` again. The active system stays the one of the same
// name (else the remembered one, else the first). When no definition file
// gives a points system with a fleet, nothing changes and the summary says why.
// Specials.txt is read into a catalogue of its own and then merged into
// `app.specials`. The old rules are handed back in `retired`, not freed.
// `folder`, when given, prices every ship file before and after.
ReloadResult ReloadRules(AppState& app, const std::vector<WatchedPrice>& watched = {},
                         ShipFolderPrices* folder = nullptr);

// The reload's details, one line each: the watched prices, the ship files whose
// price changed, then "file:line: message" for every finding.
std::vector<std::string> ReloadDetails(const ReloadResult& result);

// What the readers skip or cut in the rules files of `directory` as they are
// now, read without touching the rules in use.
ReadReport ReadRulesReport(const std::string& directory);

// "file:line: message" ("file: message" for the whole file), "file:line: warning:
// message" for a definition that leads nowhere, as `orvalis-cli check` prints it.
std::string IssueLine(const ReadIssue& issue);

// The open design's price as Load Ship gives it under the active system,
// choices by name; nullopt when its fleet or ship type is not there.
std::optional<std::int64_t> DesignPrice(const ShipClass& design, const AppState& app);
