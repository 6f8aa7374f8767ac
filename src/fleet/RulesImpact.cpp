/*
 * Compares how a folder's ship files and rosters price under two sets of rules. ImpactOnShip
 * prices one class under each points system alone, KindOf and ImpactNote classify and word that
 * pair, and SortByChange orders the pairs for display. ImpactOnRosters reads each roster file and
 * prices it under both app states with PriceRoster, then MoveProblems compares the problem texts
 * of the two results. ImpactOfEdit ties these together for an unsaved rules edit: it reads the
 * folder as saved and with the edited text, and prices ship files only when a definition file is
 * edited. It always totals the rosters and the watched prices. ImpactSummary turns the result into
 * one line.
 */
#include "fleet/RulesImpact.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "app/RulesState.h"
#include "app/ShipChoices.h"
#include "app/Unresolved.h"
#include "fleet/Quote.h"
#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "platform/AsciiCase.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "ship/CostBreakdown.h"

namespace {

struct SystemPricing {
    std::optional<std::int32_t> points;
    std::string why;
    std::vector<std::string> standIns;
    bool overflowed = false;
};

// As `orvalis-cli price` words a class it cannot price.
SystemPricing PriceUnder(const ShipClass& fresh, const PointsSystem* system) {
    // A null system gives no price and a fixed reason; no other system is tried in its place.
    if (system == nullptr) {
        return {std::nullopt, "the points system is not there", {}, false};
    }
    // ResolveUnder prices `fresh` under this one system, whatever system the file names.
    const LoadedShip loaded = ResolveUnder(fresh, system);
    if (loaded.priced) {
        return {loaded.design.points, {}, StandIns(loaded, fresh), loaded.overflowed};
    }
    return {std::nullopt, UnpricedMessage(loaded, fresh), {}, false};
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The size check comes first so substr never starts past the text; letter case is ignored, so
    // "Concord.FDF" ends with ".fdf".
    return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

// The price of `fresh` under `system` alone, term by term; none when it does
// not price it.
std::optional<CostBreakdown> BreakdownUnder(const ShipClass& fresh, const PointsSystem* system) {
    if (system == nullptr) {
        return std::nullopt;
    }
    const LoadedShip loaded = ResolveUnder(fresh, system);
    // The term-by-term explanation needs the resolved fleet and hull, so a priced result that
    // lacks either still gives no breakdown.
    if (!loaded.priced || loaded.fleet == nullptr || loaded.hull == nullptr) {
        return std::nullopt;
    }
    return ExplainShipPoints(loaded.design, *system, *loaded.fleet, *loaded.hull);
}

std::string Count(std::size_t count, const char* one, const char* many) {
    // Count(1, "new problem", "new problems") gives "1 new problem"; a count of 3 gives "3 new
    // problems".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Figure(const std::optional<std::int64_t>& points) {
    // A roster that could not be read shows as "no total" in the summary.
    return points ? std::to_string(*points) : std::string("no total");
}

}  // namespace

ShipImpact ImpactOnShip(const ShipClass& fresh, const PointsSystem* before,
                        const PointsSystem* after) {
    // `file` is left empty here; ImpactOfEdit sets it from the folder listing.
    ShipImpact impact;
    impact.shipClass = fresh.name.str();
    SystemPricing old = PriceUnder(fresh, before);
    SystemPricing now = PriceUnder(fresh, after);
    impact.before = old.points;
    impact.after = now.points;
    impact.whyBefore = std::move(old.why);
    impact.whyAfter = std::move(now.why);
    impact.standInsBefore = std::move(old.standIns);
    impact.standInsAfter = std::move(now.standIns);
    impact.overflowBefore = old.overflowed;
    impact.overflowAfter = now.overflowed;
    return impact;
}

ImpactKind KindOf(const ShipImpact& ship) {
    if (!ship.changed() && ship.standInsBefore == ship.standInsAfter) {
        return ImpactKind::Unchanged;
    }
    if (!ship.before || !ship.after) {
        return ship.before ? ImpactKind::LostPrice : ImpactKind::GainedPrice;
    }
    if (ship.overflowBefore || ship.overflowAfter) {
        return ImpactKind::Overflow;
    }
    if (!ship.standInsBefore.empty() || !ship.standInsAfter.empty()) {
        return ImpactKind::StandIn;
    }
    return *ship.after > *ship.before ? ImpactKind::Dearer : ImpactKind::Cheaper;
}

std::string ImpactNote(const ShipImpact& ship) {
    if (!ship.before && !ship.after) {
        // With both sides unpriced, one shared reason is given once, otherwise each side is
        // labelled.
        return ship.whyBefore == ship.whyAfter
                   ? ship.whyAfter
                   : "before: " + ship.whyBefore + "; after: " + ship.whyAfter;
    }
    std::string note;
    const auto add = [&note](const std::string& part) {
        if (!part.empty()) {
            // Empty parts are skipped, and non-empty ones are joined with "; ".
            note.append(note.empty() ? "" : "; ").append(part);
        }
    };
    if (!ship.before) {
        add("before: " + ship.whyBefore);
    } else if (!ship.standInsBefore.empty() && ship.standInsBefore != ship.standInsAfter) {
        add("before: " + StandInsText(ship.standInsBefore));
    }
    if (!ship.after) {
        add("after: " + ship.whyAfter);
    } else if (!ship.standInsAfter.empty()) {
        add((ship.before && ship.standInsBefore.empty()) ||
                    ship.standInsBefore == ship.standInsAfter
                ? StandInsText(ship.standInsAfter)
                : "after: " + StandInsText(ship.standInsAfter));
    }
    return note;
}

std::vector<std::string> StandInProblems(const std::vector<ShipImpact>& ships) {
    std::vector<std::string> problems;
    for (const ShipImpact& ship : ships) {
        // Only the after side counts: these are what the edit would leave standing on what its
        // rules lack.
        if (ship.after && !ship.standInsAfter.empty()) {
            problems.push_back(ship.file + ": " + StandInsText(ship.standInsAfter));
        }
    }
    return problems;
}

bool AboutEither(const ShipClass& ship, const PointsSystem* before, const PointsSystem* after) {
    const auto names = [&](const PointsSystem* system) {
        return system != nullptr && EqualsNoCase(ship.system.view(), system->name.view());
    };
    // A class naming no system counts as about both. Names are compared ignoring case, and a null
    // system matches nothing.
    return ship.system.empty() || names(before) || names(after);
}

std::string MovedTerms(const ShipClass& fresh, const PointsSystem* before,
                       const PointsSystem* after) {
    const std::optional<CostBreakdown> old = BreakdownUnder(fresh, before);
    const std::optional<CostBreakdown> now = BreakdownUnder(fresh, after);
    // An empty result means "nothing to say", both when either side cannot be broken down and when
    // MovedTermGroups finds no moved term.
    return old && now ? MovedTermGroups(*old, *now) : std::string();
}

std::vector<RosterImpact> ImpactOnRosters(const std::string& directory, const AppState& before,
                                          const AppState& after) {
    const std::string folder = DirectoryWithSlash(directory);
    std::vector<RosterImpact> rosters;
    // One book per side: Price clears its cache whenever it is asked under a different system, so
    // a shared book would reread ship files on every switch.
    ShipPriceBook booksBefore(folder);
    ShipPriceBook booksAfter(folder);
    for (const std::string& file : ListFilesWithExtension(folder, kRosterFileExtension)) {
        // Every roster file gets an entry, even an unreadable one, so the list covers the whole
        // folder.
        RosterImpact& impact = rosters.emplace_back();
        impact.file = file;
        impact.name = file.substr(0, file.size() - std::string_view(kRosterFileExtension).size());
        Roster roster;
        if (!ReadRosterFile(folder + file, roster)) {
            // `before` and `after` stay empty, which ImpactSummary shows as "no total".
            impact.why = "cannot be read";
            continue;
        }
        impact.limit = roster.limit;
        // The same parsed roster is priced under both states, so any difference comes from the
        // rules alone.
        const RosterCosts old = PriceRoster(roster, before, booksBefore);
        const RosterCosts now = PriceRoster(roster, after, booksAfter);
        impact.before = old.total;
        impact.after = now.total;
        MoveProblems(old.problems, now.problems, impact);
    }
    return rosters;
}

void MoveProblems(const std::vector<RosterProblem>& before, const std::vector<RosterProblem>& after,
                  RosterImpact& impact) {
    // Each text counts as often as it is there: a second ship breaking the
    // same rule is a new problem.
    const auto texts = [](const std::vector<RosterProblem>& problems) {
        std::vector<std::string> list;
        for (const RosterProblem& problem : problems) {
            if (!problem.notice) {
                list.push_back(problem.text);
            }
        }
        // set_difference needs sorted input, and on sorted lists it subtracts counts: old ["A"]
        // and now ["A", "A"] leave one "A" in newProblems.
        std::sort(list.begin(), list.end());
        return list;
    };
    const std::vector<std::string> old = texts(before);
    const std::vector<std::string> now = texts(after);
    // Both lists are cleared so a reused impact holds only this comparison.
    impact.newProblems.clear();
    impact.goneProblems.clear();
    std::set_difference(now.begin(), now.end(), old.begin(), old.end(),
                        std::back_inserter(impact.newProblems));
    std::set_difference(old.begin(), old.end(), now.begin(), now.end(),
                        std::back_inserter(impact.goneProblems));
}

void SortByChange(std::vector<ShipImpact>& ships) {
    // 0: gained or lost a price, or stands on what its rules lack; 1: changed
    // (by size); 2: unchanged.
    const auto rank = [](const ShipImpact& ship) {
        switch (KindOf(ship)) {
            case ImpactKind::Unchanged:
                return std::pair(2, 0LL);
            case ImpactKind::Dearer:
            case ImpactKind::Cheaper:
                // The absolute change is negated so larger changes sort first, and the subtraction
                // is done in long long. Example: 100→130 ranks (1, -30) and 100→95 ranks (1, -5),
                // so the 30-point change comes first.
                return std::pair(1,
                                 -std::llabs(static_cast<long long>(*ship.after) - *ship.before));
            default:
                return std::pair(0, 0LL);
        }
    };
    std::stable_sort(ships.begin(), ships.end(), [&](const ShipImpact& a, const ShipImpact& b) {
        const auto rankA = rank(a);
        const auto rankB = rank(b);
        // Equal ranks fall back to file name, so ties never keep their input order by chance.
        return rankA != rankB ? rankA < rankB : a.file < b.file;
    });
}

std::string ImpactSummary(const RulesImpact& impact) {
    // One slot per ImpactKind enumerator, indexed by its value.
    std::size_t counts[7] = {};
    for (const ShipImpact& ship : impact.ships) {
        ++counts[static_cast<int>(KindOf(ship))];
    }
    // The first part names the ships, the others follow it.
    struct Part {
        ImpactKind kind;
        const char* one;
        const char* many;
        const char* after;
    };
    // Unchanged has no entry, so unchanged ships never appear in the text.
    const Part parts[] = {
        {ImpactKind::Dearer, "ship dearer", "ships dearer", "dearer"},
        {ImpactKind::Cheaper, "ship cheaper", "ships cheaper", "cheaper"},
        {ImpactKind::LostPrice, "ship no longer priced", "ships no longer priced",
         "no longer priced"},
        {ImpactKind::GainedPrice, "ship newly priced", "ships newly priced", "newly priced"},
        {ImpactKind::StandIn, "ship priced on what its rules lack",
         "ships priced on what their rules lack", nullptr},
        {ImpactKind::Overflow, "ship whose total overflows", "ships whose totals overflow",
         nullptr},
    };
    std::string text;
    for (const Part& part : parts) {
        const std::size_t count = counts[static_cast<int>(part.kind)];
        if (count == 0) {
            continue;
        }
        const bool first = text.empty();
        // The first part present is worded in full, later ones use the short `after` form. For
        // example, 1 dearer and 2 cheaper give "1 ship dearer, 2 cheaper". StandIn and Overflow
        // have no short form and always spell themselves out.
        const char* words = (!first && part.after != nullptr) ? part.after
                            : count == 1                      ? part.one
                                                              : part.many;
        text.append(first ? "" : ", ").append(std::to_string(count)).append(" ").append(words);
    }
    for (const RosterImpact& roster : impact.rosters) {
        // Rosters whose total and problems are both unchanged are left out; the others are joined
        // with "; ".
        if (!roster.changed() && !roster.problemsChanged()) {
            continue;
        }
        text.append(text.empty() ? "" : "; ").append(roster.name);
        std::string said;
        if (roster.changed()) {
            text.append(" ")
                .append(Figure(roster.before))
                .append(" \u2192 ")
                .append(Figure(roster.after));
            // overLimit looks at the after total only.
            if (roster.overLimit()) {
                text.append(", over its limit");
            }
            said = ", ";
        } else {
            // With no figures the problems follow a colon, as in "Greyreach Patrol: 1 new
            // problem".
            said = ": ";
        }
        if (!roster.newProblems.empty()) {
            text.append(said).append(
                Count(roster.newProblems.size(), "new problem", "new problems"));
            said = ", ";
        }
        if (!roster.goneProblems.empty()) {
            text.append(said).append(
                Count(roster.goneProblems.size(), "problem gone", "problems gone"));
        }
    }
    return text.empty() ? "No price changes" : text;
}

RulesEditImpact ImpactOfEdit(const RulesEdit& edit, ShipPriceBook& ships) {
    RulesEditImpact result;
    const std::string folder = DirectoryWithSlash(edit.directory);
    const FileInMemory edited{edit.fileName, edit.text};
    // Before is the folder as saved; after swaps in the edited text for that file and collects
    // what the readers report.
    const AppState before = ReadRulesState(folder, edit.activeName);
    ReadReport report;
    const AppState after = ReadRulesState(folder, edit.activeName, &edited, &report);
    // Only issues in the edited file are kept. The stable sort orders them by line and keeps
    // same-line issues in reader order.
    for (ReadIssue& issue : report.issues) {
        if (issue.file == edit.fileName) {
            result.problems.push_back(std::move(issue));
        }
    }
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const ReadIssue& a, const ReadIssue& b) { return a.line < b.line; });

    // Ship prices are compared only for a definition file edit (the suffix check ignores case).
    // For other files `ships` stays empty and readsAsSystem keeps its default true.
    if (EndsWith(edit.fileName, ".fdf")) {
        // The edited system alone, as saved and as edited: `impact OLD NEW`.
        PointsSystem saved;
        const std::vector<std::string> files = ListFilesWithExtension(folder, ".fdf");
        // A new, unsaved definition file has no saved system, so `old` is null and each ship's
        // before side reads "the points system is not there".
        const bool exists = std::ranges::find(files, edit.fileName) != files.end();
        if (exists) {
            ParseDefinitionFile(saved, folder, edit.fileName);
        }
        PointsSystem edited;
        ParseDefinitionText(edited, edit.text, edit.fileName);
        result.readsAsSystem = !edited.name.empty() || !edited.fleets.empty();
        const PointsSystem* old = exists ? &saved : nullptr;
        for (const ShipPriceBook::FolderShip& ship : ships.Ships()) {
            // Unreadable files come with a null ship and are skipped, as are classes naming a
            // third system.
            if (ship.ship == nullptr || !AboutEither(*ship.ship, old, &edited)) {
                continue;
            }
            ShipImpact impact = ImpactOnShip(*ship.ship, old, &edited);
            impact.file = ship.file;
            result.impact.ships.push_back(std::move(impact));
        }
        SortByChange(result.impact.ships);
    }
    // Rosters are totalled under the whole folder's states, whatever kind of file was edited.
    result.impact.rosters = ImpactOnRosters(folder, before, after);
    for (const WatchedPrice& price : edit.watched) {
        // Each watched price is evaluated under both states.
        result.impact.watched.push_back({price.label, price.price(before), price.price(after)});
    }
    return result;
}
