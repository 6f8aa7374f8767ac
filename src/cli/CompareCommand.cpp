/*
 * Compares two ship files. Each file is read, optionally forced onto one points system, resolved
 * and broken down into cost terms. The headings and the per-term comparison are printed only when
 * both sides are priced. Failures on either side are all reported before returning, and the exit
 * status keeps the worst one seen.
 */
#include "cli/CompareCommand.h"

#include <optional>

#include "app/ShipChoices.h"
#include "app/Unresolved.h"
#include "cli/BreakdownText.h"
#include "cli/CliText.h"
#include "rules/DefinitionFile.h"

namespace {

struct Side {
    LoadedShip loaded;
    CostBreakdown breakdown;
};

// The ship as `price` prices it; nothing (and a message) when it cannot be read
// or priced, with the exit status that calls for.
std::optional<Side> Price(const AppState& app, const PointsSystem* chosen, const std::string& file,
                          std::ostream& err, int& status) {
    ShipClass fresh{};
    if (!ReadShipFileOrSay(file, fresh, err)) {
        // std::max keeps the worst status across both sides: an unreadable file (2) is not lowered
        // by the other side's unpriced result (1).
        status = std::max(status, kExitError);
        return std::nullopt;
    }
    if (chosen != nullptr) {
        // Overrides the file's own System= so that both sides are priced under the named system.
        fresh.system = chosen->name.view();
    }
    Side side{ResolveLoadedShip(fresh, app.pointsSystems, app.activeSystem), {}};
    if (!side.loaded.priced) {
        err << ForDisplay(file) << ": " << ForDisplay(UnpricedMessage(side.loaded, fresh)) << "\n";
        status = std::max(status, kExitFindings);
        return std::nullopt;
    }
    side.breakdown = BreakdownOf(side.loaded);
    return side;
}

void Describe(std::ostream& out, const char* label, const std::string& file, const Side& side) {
    const ShipClass& design = side.loaded.design;
    out << label << ": " << ForDisplay(file) << ": " << ForDisplay(design.name.view()) << " ("
        << ForDisplay(design.fleet.view()) << ' ' << ForDisplay(design.type.view()) << "), "
        << PointsText(design.points) << " under " << ForDisplay(side.loaded.system->name.view())
        << '\n';
}

}  // namespace

int RunCompare(const AppState& app, const CompareOptions& options, std::ostream& out,
               std::ostream& err) {
    const PointsSystem* chosen = nullptr;
    if (!FindNamedSystem(app.pointsSystems, options.system, err, chosen)) {
        return kExitError;
    }
    int status = kExitOk;
    const std::optional<Side> a = Price(app, chosen, options.first, err, status);
    // The second file is priced even when the first failed, so the messages for both files reach
    // `err`.
    const std::optional<Side> b = Price(app, chosen, options.second, err, status);
    if (!a || !b) {
        return status;
    }
    Describe(out, "A", options.first, *a);
    Describe(out, "B", options.second, *b);
    out << '\n';
    PrintComparison(out, a->breakdown, b->breakdown);
    return kExitOk;
}
