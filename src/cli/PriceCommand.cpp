/*
 * RunPrice reads each named ship file and either hands the whole run to RunEverySystem or resolves
 * each ship once with ResolveLoadedShip. When a system is named, its name is first written into
 * the ship's System= field. Each result goes out as a points line, a breakdown or an element of
 * one JSON array, which is dumped after every file is read; problems go to err as each file is
 * reached. An unreadable file is skipped, and the run goes on. The exit status reflects the worst
 * outcome over all files.
 */
#include "cli/PriceCommand.h"

#include <nlohmann/json.hpp>

#include "app/ShipChoices.h"
#include "app/SystemPrices.h"
#include "app/Unresolved.h"
#include "cli/BreakdownText.h"
#include "cli/CliText.h"
#include "rules/DefinitionFile.h"

namespace {

// "unresolved" maps each field the loader could not resolve to the value the file gave. Number
// fields keep a number taken from fresh, and other fields keep their text from ShipFileValue.
// "system" falls back to the design's own System= text when no system resolved.
nlohmann::json ShipJson(const std::string& file, const LoadedShip& loaded, const ShipClass& fresh) {
    const ShipClass& design = loaded.design;
    nlohmann::json unresolved = nlohmann::json::object();
    for (const std::string& field : loaded.unresolved) {
        if (IsNumberField(field)) {
            unresolved[field] = field == "fudge" ? fresh.fudge : fresh.turrets;
        } else {
            unresolved[field] = ForDisplay(ShipFileValue(fresh, field));
        }
    }
    // Problems are added after unresolved fields, so a problem overwrites an unresolved entry of
    // the same name. "hits" takes the loaded design's value, not the file's.
    for (const ShipProblem& problem : loaded.problems) {
        if (problem.field == "hits") {
            unresolved[problem.field] = design.hits;
        } else {
            unresolved[problem.field] = ForDisplay(problem.value);
        }
    }
    return {
        {"file", ForDisplay(file)},
        {"name", ForDisplay(design.name.view())},
        {"system",
         ForDisplay(loaded.system != nullptr ? loaded.system->name.view() : design.system.view())},
        {"fleet", ForDisplay(design.fleet.view())},
        {"type", ForDisplay(design.type.view())},
        {"points", loaded.priced ? nlohmann::json(design.points) : nlohmann::json(nullptr)},
        {"unresolved", unresolved},
        {"overflowed", loaded.overflowed},
    };
}

// One row per file, one column per loaded system, as a table or JSON.
int RunEverySystem(const AppState& app, const PriceOptions& options, std::ostream& out,
                   std::ostream& err) {
    // The header is written before any file is read, one column per system in Records order. Each
    // row lines up with it only while the prices come in that same order.
    if (!options.json) {
        out << "file";
        for (const PointsSystem& system : Records(app.pointsSystems)) {
            out << '\t' << ForDisplay(system.name.view());
        }
        out << '\n';
    }
    bool unreadable = false;
    bool unpriced = false;
    nlohmann::json results = nlohmann::json::array();
    for (const std::string& file : options.files) {
        ShipClass fresh{};
        // An unreadable file gets no row at all, not even its name, and the loop moves on.
        if (!ReadShipFileOrSay(file, fresh, err)) {
            unreadable = true;
            continue;
        }
        const std::vector<SystemPrice> prices = PricesUnderEverySystem(fresh, app.pointsSystems);
        bool anyPriced = false;
        nlohmann::json row = nlohmann::json::array();
        if (!options.json) {
            out << ForDisplay(file);
        }
        for (const SystemPrice& price : prices) {
            // One price under any system is enough; only a file showing '-' in every column counts
            // as unpriced.
            anyPriced |= price.points.has_value();
            if (options.json) {
                row.push_back({{"system", ForDisplay(price.system->name.view())},
                               {"points", price.points ? nlohmann::json(*price.points)
                                                       : nlohmann::json(nullptr)}});
            } else if (price.points) {
                out << '\t' << *price.points;
            } else {
                out << "\t-";
            }
        }
        if (options.json) {
            results.push_back({{"file", ForDisplay(file)}, {"prices", row}});
        } else {
            out << '\n';
        }
        if (!anyPriced) {
            err << ForDisplay(file) << ": no loaded points system can price this ship\n";
            unpriced = true;
        }
    }
    if (options.json) {
        out << results.dump(2) << '\n';
    }
    // Unreadable outranks unpriced. For example, one bad file plus one unpriced ship gives
    // kExitError.
    return unreadable ? kExitError : unpriced ? kExitFindings : kExitOk;
}

}  // namespace

int RunPrice(const AppState& app, const PriceOptions& options, std::ostream& out,
             std::ostream& err) {
    // In this mode options.system and options.explain are not consulted.
    if (options.everySystem) {
        return RunEverySystem(app, options, out, err);
    }
    const PointsSystem* chosen = nullptr;
    if (!FindNamedSystem(app.pointsSystems, options.system, err, chosen)) {
        return kExitError;
    }

    bool unreadable = false;
    bool unpriced = false;
    nlohmann::json results = nlohmann::json::array();
    for (const std::string& file : options.files) {
        ShipClass fresh{};
        if (!ReadShipFileOrSay(file, fresh, err)) {
            unreadable = true;
            continue;
        }
        // Overwriting System= makes the resolver use the chosen system instead of the one the file
        // names.
        if (chosen != nullptr) {
            fresh.system = chosen->name.view();
        }
        const LoadedShip loaded = ResolveLoadedShip(fresh, app.pointsSystems, app.activeSystem);
        if (!loaded.priced) {
            err << ForDisplay(file) << ": " << ForDisplay(UnpricedMessage(loaded, fresh)) << "\n";
            unpriced = true;
        } else if (loaded.overflowed) {
            // The 0 stays what the total gives; it is no price.
            err << ForDisplay(file)
                << ": the total overflowed, too large for a price; it counts as "
                << loaded.design.points << "\n";
            unpriced = true;
        }
        // JSON keeps every readable file, priced or not, while text mode prints only priced ones.
        // An overflowed ship is still printed with the points its total gave.
        if (options.json) {
            nlohmann::json ship = ShipJson(file, loaded, fresh);
            if (options.explain) {
                // The breakdown is null for an unpriced ship, so the key exists on every element
                // when explain is set.
                ship["breakdown"] =
                    loaded.priced ? BreakdownJson(BreakdownOf(loaded)) : nlohmann::json(nullptr);
            }
            results.push_back(std::move(ship));
        } else if (loaded.priced && options.explain) {
            out << ForDisplay(file) << ": " << PointsText(loaded.design.points) << " under "
                << ForDisplay(loaded.system->name.view()) << '\n';
            PrintBreakdown(out, BreakdownOf(loaded));
        } else if (loaded.priced) {
            out << loaded.design.points << '\t' << file << '\n';
        }
    }
    if (options.json) {
        out << results.dump(2) << '\n';
    }
    return unreadable ? kExitError : unpriced ? kExitFindings : kExitOk;
}
