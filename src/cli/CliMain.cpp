/*
 * Entry point of orvalis-cli. It declares the commands with CLI11, each filling its own options
 * struct, then parses the arguments, turns anything left unparsed into a usage error, prepares the
 * program directory and runs the one command given. Impact reads both points systems from its own
 * files and runs before any start-up. Every other command needs an AppState started read-only on
 * the program directory and shut down afterwards. Usage errors, unreadable files and a --dir that
 * is not a directory share the error exit; otherwise each command returns its own status.
 */
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/AppState.h"
#include "cli/CardCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CliText.h"
#include "cli/CompareCommand.h"
#include "cli/FleetCommand.h"
#include "cli/ImpactCommand.h"
#include "cli/ListCommand.h"
#include "cli/PriceCommand.h"
#include "cli/SheetCommand.h"
#include "cli/SystemsCommand.h"
#include "platform/DataFolder.h"

namespace {

// Bad usage shares kExitError with unreadable files, matching the status the footer gives for
// both.
int UsageError(const std::string& message) {
    std::cerr << "orvalis-cli: " << message << " (see orvalis-cli --help)\n";
    return kExitError;
}

// What was left over after parsing: a command we don't have, or a stray argument.
int LeftoverError(const CLI::App& app, const std::string& first) {
    // The tests run in order. A word such as "--frobnicate" is an unknown option wherever it
    // stands. When no command was parsed, the first leftover word is taken as an unknown command,
    // as in "orvalis-cli prize a.osf". Anything left after a valid command is a stray argument.
    if (!first.empty() && first[0] == '-') {
        return UsageError("unknown option " + Quoted(first));
    }
    if (app.get_subcommands().empty()) {
        return UsageError("unknown command " + Quoted(first));
    }
    return UsageError("unexpected argument " + Quoted(first));
}

}  // namespace

int main(int argc, char** argv) {
    // Unties the C++ streams from C stdio; all output below goes through std::cout and std::cerr.
    std::ios::sync_with_stdio(false);

    CLI::App app{"Prices and checks Orvalis ship files and points systems from the command line.",
                 "orvalis-cli"};
    app.footer(
        "Exit status: 0 all well, 1 a ship could not be priced, a roster breaks its list's "
        "rules, check found an error (or, with --strict, a warning) or impact found a changed "
        "price, 2 bad usage, an unreadable "
        "file, a file given as a roster that is none, or no definition files.");
    // Stays empty unless --dir is given, and empty means the default described in the option's
    // help.
    std::string directory;
    app.add_option("--dir", directory,
                   "The program directory: where the definition files, fleet lists and "
                   "Specials.txt are read from (default: the directory of orvalis-cli when it "
                   "holds a .fdf file, else the data folder ~/.local/share/Orvalis)");
    app.set_version_flag("--version", "orvalis-cli " ORVALIS_VERSION);
    // At most one command is allowed per run. Zero is let through so that a missing command gets
    // the fuller message after parsing instead of CLI11's own.
    app.require_subcommand(0, 1);
    // allow_extras keeps unrecognised words in remaining() instead of throwing, and fallthrough
    // lets a subcommand pass what it does not know up to this app, so every leftover reaches
    // LeftoverError.
    app.allow_extras();
    app.fallthrough();

    CLI::App* systems = app.add_subcommand(
        "systems",
        "List the loaded points systems with their fleets and ship types; * marks "
        "the active one");

    // Each command's options struct is filled in place by parse and handed to its Run function
    // afterwards.
    PriceOptions price;
    CLI::App* priceCommand = app.add_subcommand(
        "price", "Print the points of each ship file as the Ships page shows them after Load Ship");
    CLI::Option* systemOption = priceCommand->add_option(
        "--system", price.system,
        "Price under this points system instead of the one the file names");
    priceCommand->add_flag("--json", price.json, "Print a JSON array instead of lines");
    CLI::Option* explainOption = priceCommand->add_flag(
        "--explain", price.explain,
        "Show each price term by term: hull, speed, turn, shields, turrets, armor, every "
        "weapon system and heavy-weapon rule, roundings, specials, fudge and extra hits");
    // Combining --every-system with --system or --explain fails parsing with a ParseError, which
    // is reported through UsageError.
    priceCommand
        ->add_flag("--every-system", price.everySystem,
                   "Print a table: one line per file with its price under every loaded points "
                   "system ('-' where that system cannot price it)")
        ->excludes(systemOption)
        ->excludes(explainOption);
    priceCommand->add_option("FILE", price.files, "Ship files (.osf)")->required();

    CompareOptions compare;
    CLI::App* compareCommand = app.add_subcommand(
        "compare", "Print the cost breakdowns of two ship files side by side, term by term");
    compareCommand->add_option("--system", compare.system,
                               "Price both under this points system instead of the ones the "
                               "files name");
    // A and B are both required, so compare always has a pair of files.
    compareCommand->add_option("A", compare.first, "The first ship file (.osf)")->required();
    compareCommand->add_option("B", compare.second, "The second ship file (.osf)")->required();
    FleetOptions fleet;
    CLI::App* fleetCommand = app.add_subcommand(
        "fleet",
        "Print every entry of each roster with its points, the total against the limit, and "
        "what breaks the fleet list's rules");
    fleetCommand->add_option("--system", fleet.system,
                             "Price under this points system instead of the one the roster names");
    fleetCommand->add_flag("--json", fleet.json, "Print a JSON array instead of lines");
    fleetCommand->add_option("FILE", fleet.files, "Roster files (.ofr)")->required();

    std::vector<std::string> checkFiles;
    CLI::App* check =
        app.add_subcommand("check",
                           "Report what the readers skipped or cut, the names ship files use that "
                           "their rules don't know, and what breaks a roster's fleet list");
    bool checkStrict = false;
    check->add_flag("--strict", checkStrict,
                    "Exit 1 for warnings too (definitions that lead nowhere but change no price)");
    // With no FILE given, checkFiles stays empty and RunCheck checks the whole program directory.
    check->add_option("FILE", checkFiles,
                      "Files to check (.fdf, .fls, .osf, .ofr, Specials.txt); default: every one "
                      "in the program directory");

    CardOptions card;
    CLI::App* cardCommand = app.add_subcommand(
        "card",
        "Print a ship file's card as the Ships page's Copy as Text gives it after Load Ship");
    cardCommand->add_flag("--markdown", card.markdown, "Print the card in Markdown");
    cardCommand->add_option("FILE", card.file, "The ship file (.osf)")->required();

    ImpactOptions impact;
    CLI::App* impactCommand = app.add_subcommand(
        "impact",
        "Price ship files under two versions of a points system, for announcing a change: what "
        "is wrong in either file first, then each ship's class and price before and after, "
        "largest change first, why a price is '-', every roster's total, and a summary; exit 1 "
        "when a price changed");
    CLI::Option* impactJson = impactCommand->add_flag(
        "--json", impact.json,
        "Print one JSON object (problems, ships, rosters, summary) instead of lines");
    // --markdown and --json exclude each other; --explain may go with either.
    impactCommand->add_flag("--markdown", impact.markdown, "Print Markdown tables for a forum post")
        ->excludes(impactJson);
    impactCommand->add_flag("--explain", impact.explain,
                            "Beside each changed price, the terms that moved (\"hull +8, weapons "
                            "-3\")");
    impactCommand->add_option("OLD", impact.oldRules, "The points system before (.fdf)")
        ->required();
    impactCommand->add_option("NEW", impact.newRules, "The points system after (.fdf)")->required();
    // Unlike the other FILE arguments, SHIP is optional.
    impactCommand->add_option("SHIP", impact.files,
                              "Ship files (.osf); default: every one in the program directory "
                              "that names either system or none, and every roster");

    ListOptions list;
    CLI::App* listCommand = app.add_subcommand(
        "list",
        "List every ship file (class, fleet, type, points and the system that prices them as "
        "opening the file does, saved points where they differ) and every roster (list, total, "
        "limit, problems), as the window's Library page shows them");
    listCommand->add_flag("--json", list.json, "Print one JSON object instead of two tables");
    listCommand->add_option("--system", list.system,
                            "Price every ship under this points system instead of the one its "
                            "file names");

    SheetOptions sheet;
    CLI::App* sheetCommand = app.add_subcommand(
        "sheet",
        "Print a roster's game pack for a forum post: the roster sheet with every commander, "
        "extra and squadron, then the card of every ship class in it");
    sheetCommand->add_flag("--markdown", sheet.markdown, "Print the pack in Markdown");
    sheetCommand->add_option("FILE", sheet.file, "The roster file (.ofr)")->required();

    // CLI11 throws help and version requests as ParseError subclasses, so they must be caught
    // first and printed by app.exit; only real parse errors become usage errors.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }
    // Leftovers are checked only after a successful parse, and only the first one is named.
    if (!app.remaining().empty()) {
        return LeftoverError(app, app.remaining().front());
    }
    // A run can get here with no command because require_subcommand lets zero through.
    if (app.get_subcommands().empty()) {
        return UsageError(
            "no command given: systems, price, compare, fleet, check, card, impact, list or sheet");
    }

    // An empty --dir leaves the choice to PrepareProgramDirectory. A given one must be an existing
    // directory, and a failed query counts as not being one.
    if (!directory.empty()) {
        std::error_code error;
        if (!std::filesystem::is_directory(directory, error)) {
            std::cerr << "orvalis-cli: " << Quoted(directory) << " is not a directory\n";
            return kExitError;
        }
    }
    const DataFolderChoice folder = PrepareProgramDirectory(directory);
    // A folder problem is reported but is not fatal; the run goes on with whatever directory was
    // chosen.
    if (!folder.problem.empty()) {
        std::cerr << "orvalis-cli: " << folder.problem << "\n";
    }

    // Both versions come from their files: the program directory's rules play no part.
    if (impactCommand->parsed()) {
        // The prepared directory is passed for impact's default set of ship files and rosters, as
        // its help describes.
        const int status = RunImpact(impact, folder.directory, std::cout, std::cerr);
        std::cout.flush();
        return status;
    }

    AppState state;
    state.programDirectory = folder.directory;
    // With no definition file loaded, only check can still say something useful. It runs on the
    // rules files so the broken one gets named, its status is dropped, and the run ends with
    // kExitError after the standard message.
    if (StartUp(state, SettingsAccess::ReadOnly) == StartUpResult::NoDefinitionFiles) {
        if (check->parsed()) {
            // A folder whose only definition file is empty or unreadable names it.
            RunCheck(state, checkFiles, std::cout, std::cerr, checkStrict);
            std::cout.flush();
        }
        std::cerr << kNoDefinitionFiles << "\n";
        // ShutDown runs on this path too, just as it does after a normal command.
        ShutDown(state);
        return kExitError;
    }
    int status = kExitOk;
    // require_subcommand(0, 1) lets at most one of these be parsed, so the chain runs exactly that
    // one.
    if (systems->parsed()) {
        status = RunSystems(state, std::cout);
    } else if (priceCommand->parsed()) {
        status = RunPrice(state, price, std::cout, std::cerr);
    } else if (compareCommand->parsed()) {
        status = RunCompare(state, compare, std::cout, std::cerr);
    } else if (fleetCommand->parsed()) {
        status = RunFleet(state, fleet, std::cout, std::cerr);
    } else if (check->parsed()) {
        status = RunCheck(state, checkFiles, std::cout, std::cerr, checkStrict);
    } else if (cardCommand->parsed()) {
        status = RunCard(state, card, std::cout, std::cerr);
    } else if (listCommand->parsed()) {
        status = RunList(state, list, std::cout, std::cerr);
    } else if (sheetCommand->parsed()) {
        status = RunSheet(state, sheet, std::cout, std::cerr);
    }
    std::cout.flush();
    ShutDown(state);
    return status;
}
