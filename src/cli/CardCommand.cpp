/*
 * Prints a ship file's card under the points system that Load Ship resolves it to, or under the
 * system name the file gives when none resolves. A ship that cannot be priced still gets its card
 * on `out`; the reason goes to `err`, and the exit status reports findings rather than an error.
 */
#include "cli/CardCommand.h"

#include "app/ShipCard.h"
#include "app/ShipChoices.h"
#include "app/Unresolved.h"
#include "cli/CliText.h"

int RunCard(const AppState& app, const CardOptions& options, std::ostream& out, std::ostream& err) {
    ShipClass fresh{};
    if (!ReadShipFileOrSay(options.file, fresh, err)) {
        return kExitError;
    }
    const LoadedShip loaded = ResolveLoadedShip(fresh, app.pointsSystems, app.activeSystem);
    const std::string_view system =
        loaded.system != nullptr ? loaded.system->name.view() : fresh.system.view();
    const ShipCard card = BuildLoadedShipCard(loaded, system);
    out << (options.markdown ? FormatCardMarkdown(card) : FormatCardText(card));
    if (!loaded.priced) {
        err << ForDisplay(options.file) << ": " << ForDisplay(UnpricedMessage(loaded, fresh))
            << "\n";
        return kExitFindings;
    }
    return kExitOk;
}
