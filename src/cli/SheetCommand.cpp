/*
 * RunSheet reads one roster and prices it with a ShipPriceBook rooted at the program directory. It
 * warns on err when the saved total disagrees with the priced one, then prints the game pack as
 * text or Markdown. It returns kExitFindings when the costs break rules.
 */
#include "cli/SheetCommand.h"

#include <filesystem>

#include "cli/CliText.h"
#include "fleet/GamePack.h"
#include "fleet/RosterFile.h"

int RunSheet(const AppState& app, const SheetOptions& options, std::ostream& out,
             std::ostream& err) {
    Roster roster;
    if (!ReadRosterFileOrSay(options.file, roster, err)) {
        return kExitError;
    }
    ShipPriceBook prices(app.programDirectory);
    const RosterCosts costs = PriceRoster(roster, app, prices);
    if (const std::string note = SavedTotalNote(roster, costs.total); !note.empty()) {
        err << ForDisplay(options.file) << ": " << note << "\n";
    }
    // The pack is named after the file's stem, so "rosters/Home.ros" gives "Home".
    const std::string name = std::filesystem::path(options.file).stem().string();
    const GamePack pack = BuildGamePack(name, roster, costs, app, prices);
    out << (options.markdown ? FormatGamePackMarkdown(pack) : FormatGamePackText(pack));
    return BreaksRules(costs.problems) ? kExitFindings : kExitOk;
}
