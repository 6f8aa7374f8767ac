/*
 * Three pickers for the roster pages. Each builds its choices from the roster rules or the
 * document; when there are none it tells the player and returns nothing, and otherwise it runs a
 * RosterChoiceDialog and returns the chosen entry's name. Chosen maps the dialog's index back into
 * the list, so the dialog must be built from the same vector that is passed to Chosen.
 */
#include "ui/FleetEditDialogs.h"

#include <vector>

#include "fleet/RosterDocument.h"
#include "fleet/RosterRules.h"
#include "ui/MessageService.h"
#include "ui/RecordText.h"
#include "ui/RosterChoiceDialog.h"

namespace {

std::optional<std::string> Chosen(RosterChoiceDialog& dialog,
                                  const std::vector<RosterChoice>& choices) {
    // A negative index means Cancel; any other index must lie within choices, since it is read
    // without a check.
    const int chosen = dialog.Choose();
    if (chosen < 0) {
        return std::nullopt;
    }
    return choices[static_cast<std::size_t>(chosen)].name;
}

}  // namespace

std::optional<std::string> ChooseRank(QWidget* page, const RosterDocument& document,
                                      const FleetList& list) {
    // The ranks come from the roster's current value and the fleet list.
    const std::vector<RosterChoice> choices = RankChoices(document.Value(), list);
    if (choices.empty()) {
        ShowMessage(page, QStringLiteral("The fleet list %1 has no commanders.")
                              .arg(FromRecordText(list.name.view())));
        return std::nullopt;
    }
    RosterChoiceDialog dialog(
        QStringLiteral("Add Commander"), QStringLiteral("&Rank"), choices,
        QStringLiteral("The ranks of the fleet list with their points. A rank the fleet has as "
                       "many of as the list allows is greyed out, with the reason."),
        page);
    return Chosen(dialog, choices);
}

std::optional<std::string> ChooseExtra(QWidget* page, const RosterDocument& document,
                                       const FleetList& list, int commander) {
    // The extras depend on the commander, so the same list can offer different entries for
    // different commanders.
    const std::vector<RosterChoice> choices = ExtraChoices(document.Value(), list, commander);
    if (choices.empty()) {
        ShowMessage(page, QStringLiteral("The fleet list %1 has no extras.")
                              .arg(FromRecordText(list.name.view())));
        return std::nullopt;
    }
    // commander must index an existing commander of the roster; its rank goes into the dialog's
    // label.
    const RosterCommander& chosenFor =
        document.Value().commanders[static_cast<std::size_t>(commander)];
    RosterChoiceDialog dialog(
        QStringLiteral("Add Extra"),
        QStringLiteral("&Extra for %1").arg(FromRecordText(chosenFor.rank)), choices,
        QStringLiteral("The extras of the fleet list with their points. Greyed out, with the "
                       "reason: one the commander has already, one above its rank's limit "
                       "level, and all of them once it has as many as its rank allows."),
        page);
    return Chosen(dialog, choices);
}

std::optional<std::string> ChooseShipClass(QWidget* page, RosterDocument& document,
                                           const FleetList& list, int squadron) {
    // squadron must index document.Costs().squadrons. A null group means the squadron's group is
    // not in the fleet list, and then no ship choices are asked for.
    const FleetListGroup* group =
        document.Costs().squadrons[static_cast<std::size_t>(squadron)].group;
    if (group == nullptr) {
        ShowMessage(page, QStringLiteral("This squadron's group is not in the fleet list %1: no "
                                         "ship class can be chosen for it.")
                              .arg(FromRecordText(list.name.view())));
        return std::nullopt;
    }
    const std::vector<RosterChoice> choices = document.ShipChoices(squadron);
    // The group exists, but no ship file matches both the list's fleet and a ship type the group
    // takes.
    if (choices.empty()) {
        ShowMessage(
            page, QStringLiteral("No ship class in the program directory is a %1 ship "
                                 "of a type %2 takes. Design one on the Ships page.")
                      .arg(FromRecordText(list.fleet.view()), FromRecordText(group->name.view())));
        return std::nullopt;
    }
    RosterChoiceDialog dialog(
        QStringLiteral("Add Ship"), QStringLiteral("&Ship class"), choices,
        QStringLiteral("The ship files of the program directory whose fleet is the list's and "
                       "whose ship type this squadron's group takes, with the points of one "
                       "ship. Set how many with Count."),
        page);
    return Chosen(dialog, choices);
}
