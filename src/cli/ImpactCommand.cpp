#include "cli/ImpactCommand.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/CliText.h"
#include "fleet/RulesImpact.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "rules/TextConventions.h"
#include "ship/ShipFile.h"

namespace {

// The one system read from a file.
struct OneSystem {
    std::unique_ptr<PointsSystem> system;
};

// False, with the message on `err`, when the file cannot be read or is no
// definition file at all (neither a name nor a fleet).
bool ReadRules(const std::string& path, OneSystem& rules, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "orvalis-cli: cannot read " << Quoted(path) << "\n";
        return false;
    }
    rules.system = std::make_unique<PointsSystem>();
    ParseDefinitionStream(*rules.system, in, path);
    if (rules.system->name.empty() && rules.system->fleets.empty()) {
        err << "orvalis-cli: " << Quoted(path)
            << " is not a definition file: it has neither Name= nor a fleet\n";
        return false;
    }
    return true;
}

std::string Figure(const std::optional<std::int32_t>& points) {
    return points ? std::to_string(*points) : std::string("-");
}

std::string Change(const std::optional<std::int32_t>& before,
                   const std::optional<std::int32_t>& after) {
    if (!before || !after) {
        return "-";
    }
    const long long change = static_cast<long long>(*after) - *before;
    return std::string(change > 0 ? "+" : "").append(std::to_string(change));
}

nlohmann::json JsonPoints(const std::optional<std::int32_t>& points) {
    return points ? nlohmann::json(*points) : nlohmann::json(nullptr);
}

std::vector<std::string> FolderShips(const std::string& directory) {
    std::vector<std::string> files;
    for (const std::string& name : ListFilesWithExtension(directory, kShipFileExtension)) {
        files.push_back(directory + name);
    }
    return files;
}

}  // namespace

int RunImpact(const ImpactOptions& options, const std::string& programDirectory, std::ostream& out,
              std::ostream& err) {
    OneSystem before;
    OneSystem after;
    if (!ReadRules(options.oldRules, before, err) || !ReadRules(options.newRules, after, err)) {
        return kExitError;
    }
    const bool wholeFolder = options.files.empty();
    const std::vector<std::string> files =
        wholeFolder ? FolderShips(programDirectory) : options.files;

    bool unreadable = false;
    bool changed = false;
    nlohmann::json results = nlohmann::json::array();
    if (!options.json) {
        out << "file\tbefore\tafter\tchange\n";
    }
    for (const std::string& file : files) {
        ShipClass fresh{};
        if (!ReadShipFile(file, fresh)) {
            err << "orvalis-cli: cannot read " << Quoted(file) << "\n";
            unreadable = true;
            continue;
        }
        if (wholeFolder && !AboutEither(fresh, before.system.get(), after.system.get())) {
            continue;
        }
        const ShipImpact impact = ImpactOnShip(fresh, before.system.get(), after.system.get());
        const std::optional<std::int32_t> old = impact.before;
        const std::optional<std::int32_t> now = impact.after;
        changed |= old != now;
        const std::string shown = wholeFolder ? file.substr(programDirectory.size()) : file;
        if (options.json) {
            results.push_back(
                {{"file", ForDisplay(shown)},
                 {"before", JsonPoints(old)},
                 {"after", JsonPoints(now)},
                 {"change", old && now ? nlohmann::json(static_cast<long long>(*now) - *old)
                                       : nlohmann::json(nullptr)}});
        } else {
            out << ForDisplay(shown) << '\t' << Figure(old) << '\t' << Figure(now) << '\t'
                << Change(old, now) << '\n';
        }
    }
    if (options.json) {
        out << results.dump(2) << '\n';
    }
    return unreadable ? kExitError : changed ? kExitFindings : kExitOk;
}
