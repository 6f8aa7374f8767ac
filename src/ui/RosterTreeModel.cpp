/*
 * A read-only tree model of a roster and its costs, stored as a flat vector of nodes. Each node
 * keeps its parent's index, its own row among its siblings, its children's indices, four cells of
 * text and the problems at its place; roots holds the top-level nodes and each QModelIndex carries
 * its node's index as internal id. Show rebuilds everything inside a model reset: the Commanders
 * heading first, then one row per group of the list and one per unknown group name, each with
 * squadrons and ships. Dropping a ship class on a squadron or ship row emits ShipClassDropped with
 * that squadron's index; the model never changes the roster itself.
 */
#include "ui/RosterTreeModel.h"

#include <QStringList>
#include <algorithm>

#include "rules/TextConventions.h"
#include "ui/RecordText.h"
#include "ui/ShipClassDrag.h"

namespace {

QString Points(std::int64_t points) {
    return QString::number(points);
}

// max above 0 is an upper limit; otherwise there is none. For example min 2 and max 2 give "2
// squadrons", min 1 and max 4 give "1 to 4 squadrons", a negative min with max 3 gives "0 to 3
// squadrons", min 3 with max 0 gives "at least 3 squadrons" and both 0 give "any number of
// squadrons".
QString GroupNotes(const FleetListGroup& group) {
    QString range;
    if (group.max > 0) {
        range =
            group.min == group.max
                ? QStringLiteral("%1 squadrons").arg(group.min)
                : QStringLiteral("%1 to %2 squadrons").arg(std::max(group.min, 0)).arg(group.max);
    } else {
        range = group.min > 0 ? QStringLiteral("at least %1 squadrons").arg(group.min)
                              : QStringLiteral("any number of squadrons");
    }
    if (group.requirements.empty()) {
        return range;
    }
    // Requirements, when present, follow the range after ". ".
    return range + QStringLiteral(". ") + FromRecordText(group.requirements.view());
}

// Parts are joined by "; ". For example leadership "8", one re-roll and two extras give
// "Leadership 8; 1 re-roll; up to 2 extras". The extras part is always present, with a negative
// count shown as 0.
QString CommanderNotes(const FleetListCommander& rank) {
    QStringList notes;
    if (!rank.leadership.empty()) {
        notes << QStringLiteral("Leadership %1").arg(FromRecordText(rank.leadership.view()));
    }
    if (rank.reRolls != 0) {
        notes << QStringLiteral("%1 re-roll%2").arg(rank.reRolls).arg(rank.reRolls == 1 ? "" : "s");
    }
    notes << QStringLiteral("up to %1 extra%2")
                 .arg(std::max(rank.extraCount, 0))
                 .arg(rank.extraCount == 1 ? "" : "s");
    if (!rank.required.empty()) {
        notes << QStringLiteral("needs a %1").arg(FromRecordText(rank.required.view()));
    }
    return notes.join(QStringLiteral("; "));
}

// Each effect of the extra, joined by "; ".
QString ExtraNotes(const FleetListExtra& extra) {
    QStringList effects;
    for (const FixedText<64>& effect : extra.effects) {
        effects << FromRecordText(effect.view());
    }
    return effects.join(QStringLiteral("; "));
}

// An unpriced class shows its reason; a priced one shows, for example, "Cruiser, 120 points each".
QString ShipNotes(const ClassPrice& price) {
    if (!price.priced()) {
        return FromRecordText(price.why);
    }
    return QStringLiteral("%1, %2 points each").arg(FromRecordText(price.type)).arg(price.points);
}

// The group's position among list->groups, found by address; -1 when either pointer is null or the
// group is not among them. It counts the same way AddGroups numbers RosterPlace::Group, so the
// position names the same row.
int GroupPosition(const FleetListGroup* group, const FleetList* list) {
    if (group == nullptr || list == nullptr) {
        return -1;
    }
    int position = 0;
    for (const FleetListGroup& each : Records(list->groups)) {
        if (&each == group) {
            return position;
        }
        ++position;
    }
    return -1;
}

}  // namespace

RosterTreeModel::RosterTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void RosterTreeModel::Show(const Roster* roster, const RosterCosts& costs, const QIcon& warning) {
    // The reset makes views drop every index they hold before the nodes change.
    beginResetModel();
    // Cleared even when roster is null, which leaves an empty tree.
    nodes.clear();
    roots.clear();
    warningIcon = warning;
    if (roster != nullptr) {
        // problemTexts lives only while nodes are being added; AddNode reads it to give each node
        // its problems.
        problemTexts.clear();
        for (const RosterProblem& problem : costs.problems) {
            problemTexts.emplace_back(problem.place, FromRecordText(problem.text));
        }
        AddCommanders(*roster, costs);
        AddGroups(*roster, costs);
        problemTexts.clear();
    }
    endResetModel();
}

// The new node's index is the current size of nodes; its row is its position among its siblings,
// and every problem at the same place is joined onto it with line breaks.
int RosterTreeModel::AddNode(int parent, const RosterPlace& place, const QString& name) {
    const int at = static_cast<int>(nodes.size());
    Node node;
    node.place = place;
    node.cells[NameColumn] = name;
    node.parent = parent;
    std::vector<int>& siblings =
        parent < 0 ? roots : nodes[static_cast<std::size_t>(parent)].children;
    node.row = static_cast<int>(siblings.size());
    QStringList problems;
    for (const auto& [where, text] : problemTexts) {
        if (where == place) {
            problems << text;
        }
    }
    node.problems = problems.join(QLatin1Char('\n'));
    // The id goes into siblings before the node is appended, because appending to nodes can
    // reallocate it and leave the siblings reference, which may point into a node, dangling.
    siblings.push_back(at);
    nodes.push_back(std::move(node));
    return at;
}

void RosterTreeModel::AddCommanders(const Roster& roster, const RosterCosts& costs) {
    // The Commanders heading is a root with place Commander(-1), so it cannot match any
    // commander's place.
    const int commanders = AddNode(-1, RosterPlace::Commander(-1), QStringLiteral("Commanders"));
    std::int64_t points = 0;
    // Stops at the shorter of the roster and the costs.
    for (std::size_t i = 0; i < roster.commanders.size() && i < costs.commanders.size(); ++i) {
        const CommanderCost& cost = costs.commanders[i];
        const int commander = AddNode(commanders, RosterPlace::Commander(static_cast<int>(i)),
                                      FromRecordText(cost.label));
        // Used before any extra is added, since AddNode can move nodes.
        QString* cells = nodes[static_cast<std::size_t>(commander)].cells;
        cells[PointsColumn] = Points(cost.points);
        cells[NotesColumn] = cost.rank != nullptr ? CommanderNotes(*cost.rank)
                                                  : QStringLiteral("not a rank of this list");
        // The heading's points are every commander's points plus all their extras. For example one
        // commander at 50 with extras of 10 and 5 gives 65.
        points += cost.points;
        const auto& extras = roster.commanders[i].extras;
        for (std::size_t j = 0; j < extras.size() && j < cost.extras.size(); ++j) {
            const ExtraCost& extra = cost.extras[j];
            const int row =
                AddNode(commander, RosterPlace::Extra(static_cast<int>(i), static_cast<int>(j)),
                        FromRecordText(extras[j].name));
            QString* extraCells = nodes[static_cast<std::size_t>(row)].cells;
            extraCells[PointsColumn] = Points(extra.points);
            extraCells[NotesColumn] = extra.extra != nullptr
                                          ? ExtraNotes(*extra.extra)
                                          : QStringLiteral("not an extra of this list");
            points += extra.points;
        }
    }
    Node& row = nodes[static_cast<std::size_t>(commanders)];
    // The count is every commander of the roster, even any beyond the costs shown.
    row.cells[CountColumn] = QString::number(roster.commanders.size());
    row.cells[PointsColumn] = Points(points);
}

// One row per group of the list, then one per group name the list lacks, each
// with its squadrons and their ships.
void RosterTreeModel::AddGroups(const Roster& roster, const RosterCosts& costs) {
    // A group's node index with the number of squadrons and the points gathered into it.
    struct GroupRow {
        int node;
        int squadrons = 0;
        std::int64_t points = 0;
    };
    std::vector<GroupRow> rows;
    // Each name not in the list, with the index of its entry in rows.
    std::vector<std::pair<std::string, std::size_t>> unknownGroups;  // name, row
    // With no list, no known group rows exist and every squadron's group is treated as unknown.
    if (costs.list != nullptr) {
        int position = 0;
        for (const FleetListGroup& group : Records(costs.list->groups)) {
            const int node =
                AddNode(-1, RosterPlace::Group(position++), FromRecordText(group.name.view()));
            nodes[static_cast<std::size_t>(node)].cells[NotesColumn] = GroupNotes(group);
            rows.push_back({node});
        }
    }
    // A squadron's group row: the list's group by address first, then an earlier unknown name
    // matched without regard to case, else a new root after all the others. New unknown rows get
    // Group(-2 - n): the first -2, the second -3, so they never meet a list position or -1.
    const auto rowOf = [&](std::size_t s) -> GroupRow& {
        if (const int position = GroupPosition(costs.squadrons[s].group, costs.list);
            position >= 0) {
            return rows[static_cast<std::size_t>(position)];
        }
        const std::string& name = roster.squadrons[s].group;
        for (const auto& [known, row] : unknownGroups) {
            if (EqualsNoCase(known, name)) {
                return rows[row];
            }
        }
        const int unknown = static_cast<int>(unknownGroups.size());
        const int node = AddNode(-1, RosterPlace::Group(-2 - unknown), FromRecordText(name));
        nodes[static_cast<std::size_t>(node)].cells[NotesColumn] =
            QStringLiteral("not a group of this list");
        unknownGroups.emplace_back(name, rows.size());
        rows.push_back({node});
        return rows.back();
    };
    for (std::size_t s = 0; s < roster.squadrons.size() && s < costs.squadrons.size(); ++s) {
        const SquadronCost& cost = costs.squadrons[s];
        // The reference is used only in this pass, since the next rowOf may grow rows.
        GroupRow& group = rowOf(s);
        ++group.squadrons;
        group.points += cost.points;
        const int squadron = AddNode(group.node, RosterPlace::Squadron(static_cast<int>(s)),
                                     QStringLiteral("Squadron %1").arg(group.squadrons));
        int ships = 0;
        const auto& shipsOf = roster.squadrons[s].ships;
        for (std::size_t k = 0; k < shipsOf.size() && k < cost.ships.size(); ++k) {
            const RosterShip& ship = shipsOf[k];
            const int row =
                AddNode(squadron, RosterPlace::Ship(static_cast<int>(s), static_cast<int>(k)),
                        FromRecordText(ship.shipClass));
            QString* cells = nodes[static_cast<std::size_t>(row)].cells;
            cells[CountColumn] = QString::number(ship.count);
            cells[PointsColumn] = Points(cost.ships[k].points);
            // A ship row's count is its own count; the squadron's count, below, is the sum of its
            // ships' counts.
            cells[NotesColumn] = ShipNotes(cost.ships[k].price);
            ships += ship.count;
        }
        // Taken after the ship rows are added, since AddNode can move nodes.
        QString* cells = nodes[static_cast<std::size_t>(squadron)].cells;
        cells[CountColumn] = QString::number(ships);
        // The squadron's points come from its cost, not from adding up the ship rows.
        cells[PointsColumn] = Points(cost.points);
    }
    // A group with no squadrons shows a count of 0 and 0 points.
    for (const GroupRow& row : rows) {
        QString* cells = nodes[static_cast<std::size_t>(row.node)].cells;
        cells[CountColumn] = QString::number(row.squadrons);
        cells[PointsColumn] = Points(row.points);
    }
}

// The first node at that place, in column 0; an invalid index when none is.
QModelIndex RosterTreeModel::IndexOf(const RosterPlace& place) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].place == place) {
            return createIndex(nodes[i].row, 0, static_cast<quintptr>(i));
        }
    }
    return {};
}

RosterPlace RosterTreeModel::PlaceAt(const QModelIndex& index) const {
    // An index of another model, an invalid one or one with an out-of-range id yields a default
    // place.
    if (!index.isValid() || index.model() != this || index.internalId() >= nodes.size()) {
        return {};
    }
    return nodes[index.internalId()].place;
}

const std::vector<int>& RosterTreeModel::ChildrenOf(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        // The invisible root's children are the top-level nodes.
        return roots;
    }
    return nodes[parent.internalId()].children;
}

QModelIndex RosterTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Only column 0 has children.
    if (column < 0 || column >= ColumnCount || (parent.isValid() && parent.column() != 0)) {
        return {};
    }
    const std::vector<int>& children = ChildrenOf(parent);
    if (row < 0 || row >= static_cast<int>(children.size())) {
        return {};
    }
    // The internal id is the child's index in nodes, which every other method uses to find it.
    return createIndex(row, column, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex RosterTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) {
        return {};
    }
    const int parent = nodes[child.internalId()].parent;
    if (parent < 0) {
        return {};
    }
    // The parent's index uses its stored row and column 0.
    return createIndex(nodes[static_cast<std::size_t>(parent)].row, 0,
                       static_cast<quintptr>(parent));
}

int RosterTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) {
        return 0;
    }
    return static_cast<int>(ChildrenOf(parent).size());
}

int RosterTreeModel::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

QVariant RosterTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const Node& node = nodes[index.internalId()];
    switch (role) {
        case Qt::DisplayRole:
            return node.cells[index.column()];
        case Qt::TextAlignmentRole:
            // Counts and points are right-aligned; other columns keep the view's default.
            if (index.column() == CountColumn || index.column() == PointsColumn) {
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            }
            return {};
        case Qt::DecorationRole:
            // The warning shows only in the name column of a row with problems.
            if (index.column() == NameColumn && !node.problems.isEmpty()) {
                return warningIcon;
            }
            return {};
        case Qt::ToolTipRole:
            // A note is often wider than its column: it shows whole here.
            if (index.column() == NotesColumn && !node.cells[NotesColumn].isEmpty()) {
                return node.cells[NotesColumn];
            }
            // A row with a problem shows it to whoever points at it.
            if (!node.problems.isEmpty()) {
                return node.problems;
            }
            return {};
        default:
            return {};
    }
}

QVariant RosterTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The section indexes this table directly: Name, Count, Points, Notes.
    static const char* const titles[] = {"Name", "Count", "Points", "Notes"};
    if (section < 0 || section >= ColumnCount) {
        return {};
    }
    return QString::fromLatin1(titles[section]);
}

Qt::ItemFlags RosterTreeModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    const RosterPlace place = PlaceAt(index);
    // Only squadron and ship rows with a squadron index accept drops; headings, groups, commanders
    // and extras do not.
    if ((place.kind == RosterPlace::Kind::Squadron || place.kind == RosterPlace::Kind::Ship) &&
        place.squadron >= 0) {
        result |= Qt::ItemIsDropEnabled;
    }
    return result;
}

QStringList RosterTreeModel::mimeTypes() const {
    return {QLatin1String(kShipClassMimeType)};
}

Qt::DropActions RosterTreeModel::supportedDropActions() const {
    return Qt::CopyAction;
}

bool RosterTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                      const QModelIndex& parent) const {
    // Only a copy of a ship class onto a drop-enabled row; row and column are ignored, so the
    // target is always the parent item.
    return action == Qt::CopyAction && !DraggedShipClass(data).isEmpty() &&
           (flags(parent) & Qt::ItemIsDropEnabled);
}

bool RosterTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                   int column, const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    // A drop on a ship row names that ship's squadron; the roster is changed only by whoever
    // handles the signal.
    emit ShipClassDropped(DraggedShipClass(data), PlaceAt(parent).squadron);
    return true;
}
