#include "cli/PriceCommand.h"

#include <nlohmann/json.hpp>

#include "app/ShipChoices.h"
#include "cli/CliText.h"
#include "cli/Unresolved.h"
#include "rules/DefinitionFile.h"
#include "ship/ShipFile.h"

namespace {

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
    return {
        {"file", ForDisplay(file)},
        {"name", ForDisplay(design.name.view())},
        {"system",
         ForDisplay(loaded.system != nullptr ? loaded.system->name.view() : design.system.view())},
        {"fleet", ForDisplay(design.fleet.view())},
        {"type", ForDisplay(design.type.view())},
        {"points", loaded.priced ? nlohmann::json(design.points) : nlohmann::json(nullptr)},
        {"unresolved", unresolved},
    };
}

}  // namespace

int RunPrice(const AppState& app, const PriceOptions& options, std::ostream& out,
             std::ostream& err) {
    const PointsSystem* chosen = nullptr;
    if (!options.system.empty()) {
        chosen = FindPointsSystem(options.system, app.pointsSystems);
        if (chosen == nullptr) {
            err << "orvalis-cli: no points system named " << Quoted(options.system)
                << " is loaded\n";
            return kExitError;
        }
    }

    bool unreadable = false;
    bool unpriced = false;
    nlohmann::json results = nlohmann::json::array();
    for (const std::string& file : options.files) {
        // Reading stores the file's specials in the catalogue, as Load Ship does;
        // nothing here ever saves it.
        ShipClass fresh{};
        if (!ReadShipFile(file, fresh)) {
            err << "orvalis-cli: cannot read " << Quoted(file) << "\n";
            unreadable = true;
            continue;
        }
        if (chosen != nullptr) {
            fresh.system = chosen->name.view();
        }
        const LoadedShip loaded = ResolveLoadedShip(fresh, app.pointsSystems, app.activeSystem);
        if (!loaded.priced) {
            err << ForDisplay(file) << ": " << UnpricedMessage(loaded, fresh) << "\n";
            unpriced = true;
        }
        if (options.json) {
            results.push_back(ShipJson(file, loaded, fresh));
        } else if (loaded.priced) {
            out << loaded.design.points << '\t' << file << '\n';
        }
    }
    if (options.json) {
        out << results.dump(2) << '\n';
    }
    return unreadable ? kExitError : unpriced ? kExitFindings : kExitOk;
}
