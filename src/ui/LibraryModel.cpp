/*
 * Gives the Library page's two tables their cells. LibraryShipsModel and LibraryRostersModel fill
 * in the per-column hooks that the LibraryTable template calls from data(). A LibraryFilterModel
 * sits between each model and its view and filters and sorts the rows. SetRows replaces every row
 * at once through a model reset, so the views and proxies re-read everything. Sorting goes through
 * kSortRole, where numeric and date columns answer an integer and the rest answer their lower-case
 * text. Filtering goes through kFilterRole, one newline-joined string per row. The ships model
 * also serves drags that carry a design's class name.
 */
#include "ui/LibraryModel.h"

#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QMimeData>

#include "app/SystemPrices.h"
#include "app/Unresolved.h"
#include "ui/FilePath.h"
#include "ui/RecordText.h"
#include "ui/ShipClassDrag.h"

namespace {

// Seconds since the epoch shown in the user's locale, short format. The raw number is what
// ChangedColumn sorts by, so the order does not depend on how the date reads.
QString ChangedText(std::int64_t seconds) {
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat);
}

}  // namespace

QVariant LibraryHeader(const QStringList& names, int section, Qt::Orientation orientation,
                       int role) {
    // Only horizontal headers have names. Vertical or out-of-range sections answer an invalid
    // QVariant, which leaves Qt's defaults in place.
    if (orientation != Qt::Horizontal || section < 0 || section >= names.size()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return names[section];
    }
    if (role == Qt::ToolTipRole) {
        // The tooltip is derived from the header: "Points" gives "Sort by points".
        return QStringLiteral("Sort by %1").arg(names[section].toLower());
    }
    return {};
}

QVariant LibraryAlignment(bool number) {
    // Numbers align right so their digits line up. Every cell is centred vertically.
    return QVariant::fromValue(number ? Qt::AlignRight | Qt::AlignVCenter
                                      : Qt::AlignLeft | Qt::AlignVCenter);
}

// ----- Ships

LibraryShipsModel::LibraryShipsModel(QObject* parent)
    : LibraryTable({QStringLiteral("Class"), QStringLiteral("Fleet"), QStringLiteral("Type"),
                    QStringLiteral("Points"), QStringLiteral("System"), QStringLiteral("Saved"),
                    QStringLiteral("File"), QStringLiteral("Changed")},
                   parent) {}

void LibraryShipsModel::SetRows(std::vector<LibraryShip> fresh, QString systemName) {
    // The fallback system name is stored before the reset, so anything read after the reset
    // already sees it.
    system = std::move(systemName);
    ResetRows(std::move(fresh));
}

QString LibraryShipsModel::Text(const LibraryShip& row, int column) const {
    switch (column) {
        case ClassColumn:
            return FromRecordText(row.shipClass);
        case FleetColumn:
            return FromRecordText(row.fleet);
        case TypeColumn:
            return FromRecordText(row.type);
        case PointsColumn:
            // With no price the cell stays empty. SortKey gives it -1, so it sorts below every
            // real price.
            if (!row.points) {
                return {};
            }
            // A price that stands on what the rules lack never reads as a plain one.
            return row.standIns.empty() ? QString::number(*row.points)
                                        : QStringLiteral("%1 (not as designed)").arg(*row.points);
        case SystemColumn:
            // Nothing prices a file that holds no design.
            return row.readable ? FromRecordText(row.system) : QStringLiteral("unreadable");
        case SavedColumn:
            return row.savedPoints ? QString::number(*row.savedPoints) : QString();
        case FileColumn:
            return FromRecordText(row.file);
        case ChangedColumn:
            return ChangedText(row.modified);
        default:
            return {};
    }
}

// Only the price and date columns have keys here. The invalid QVariant from default makes
// LibraryTable sort by the cell's lower-cased text instead.
QVariant LibraryShipsModel::SortKey(const LibraryShip& row, int column) const {
    switch (column) {
        case PointsColumn:
            // A missing price sorts as -1, so unpriced designs come first in ascending order.
            return row.points ? qint64(*row.points) : qint64(-1);
        case SavedColumn:
            return row.savedPoints ? qint64(*row.savedPoints) : qint64(-1);
        case ChangedColumn:
            return qint64(row.modified);
        default:
            return {};
    }
}

// Points, system and date are left out, so a number typed in the filter matches only names and
// files.
QStringList LibraryShipsModel::FilterTexts(const LibraryShip& row) const {
    return {FromRecordText(row.shipClass), FromRecordText(row.fleet), FromRecordText(row.type),
            FromRecordText(row.file)};
}

bool LibraryShipsModel::IsNumber(int column) const {
    return column == PointsColumn || column == SavedColumn;
}

QVariant LibraryShipsModel::OtherRole(const LibraryShip& row, int column, int role) const {
    // A row with no system of its own names the one given to SetRows.
    const QString system = row.system.empty() ? this->system : FromRecordText(row.system);
    switch (role) {
        case Qt::ToolTipRole:
            // The tooltip checks run in order and the first that applies wins: an unreadable file,
            // then no price, then the standIns note (Points column only), then the saved-price
            // note, then the file name on the File column.
            if (!row.readable) {
                return QStringLiteral("%1 cannot be read: %2.")
                    .arg(FromRecordText(row.file), FromRecordText(row.why));
            }
            if (!row.points) {
                return QStringLiteral("No points under %1: %2.")
                    .arg(system, FromRecordText(row.why));
            }
            if (!row.standIns.empty() && column == PointsColumn) {
                return QStringLiteral("Priced on what %1 lacks: %2.")
                    .arg(system, FromRecordText(StandInsText(row.standIns)));
            }
            // points is set here, because the check above returned when it was not.
            if (row.savedPoints && IsNumber(column)) {
                return QString::fromStdString(
                    StalePriceText(*row.savedPoints, *row.points, row.system) + ".");
            }
            return column == FileColumn ? FromRecordText(row.file) : QVariant();
        case Qt::FontRole:
            // A saved price the rules no longer give stands out.
            if (row.savedPoints && IsNumber(column)) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return {};
    }
}

Qt::ItemFlags LibraryShipsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Only real cells can be dragged. The invalid root index keeps the base flags.
    if (index.isValid()) {
        result |= Qt::ItemIsDragEnabled;
    }
    return result;
}

QStringList LibraryShipsModel::mimeTypes() const {
    // A drag offers the program's own class-name type for drops inside the program, and plain text
    // for anything else.
    return {QLatin1String(kShipClassMimeType), QStringLiteral("text/plain")};
}

QMimeData* LibraryShipsModel::mimeData(const QModelIndexList& indexes) const {
    // The cells of one selected row: a design is dragged one at a time.
    for (const QModelIndex& index : indexes) {
        // The first valid cell inside the row range decides, and the other cells of that row are
        // skipped. The receiver owns the returned QMimeData. The result is nullptr when no cell
        // qualifies.
        if (index.isValid() && index.row() < static_cast<int>(Rows().size())) {
            const std::string& shipClass = Rows()[static_cast<std::size_t>(index.row())].shipClass;
            auto* data = new QMimeData;
            // The custom type carries the record bytes as stored. The text is their decoded form.
            data->setData(QLatin1String(kShipClassMimeType), QByteArray::fromStdString(shipClass));
            data->setText(FromRecordText(shipClass));
            return data;
        }
    }
    return nullptr;
}

Qt::DropActions LibraryShipsModel::supportedDragActions() const {
    // Copy only: dragging a design out never removes it from the library.
    return Qt::CopyAction;
}

// ----- Rosters

LibraryRostersModel::LibraryRostersModel(QObject* parent)
    : LibraryTable({QStringLiteral("Roster"), QStringLiteral("List"), QStringLiteral("Total"),
                    QStringLiteral("State"), QStringLiteral("File"), QStringLiteral("Changed")},
                   parent) {}

void LibraryRostersModel::SetRows(std::vector<LibraryRoster> fresh) {
    ResetRows(std::move(fresh));
}

QString LibraryRostersModel::Text(const LibraryRoster& row, int column) const {
    switch (column) {
        case NameColumn:
            return FromRecordText(row.name);
        case ListColumn:
            return FromRecordText(row.list);
        case TotalColumn:
            return QString::fromStdString(RosterTotalText(row));
        case StateColumn:
            return QString::fromStdString(RosterStateText(row));
        case FileColumn:
            return FromRecordText(row.file);
        case ChangedColumn:
            return ChangedText(row.modified);
        default:
            return {};
    }
}

QVariant LibraryRostersModel::SortKey(const LibraryRoster& row, int column) const {
    switch (column) {
        case TotalColumn:
            return qint64(row.total);
        case StateColumn:
            // Rosters sort by how many problems they have, so rosters without problems come first
            // in ascending order.
            return qint64(row.problems.size());
        case ChangedColumn:
            return qint64(row.modified);
        default:
            return {};
    }
}

QStringList LibraryRostersModel::FilterTexts(const LibraryRoster& row) const {
    return {FromRecordText(row.name), FromRecordText(row.list), FromRecordText(row.file)};
}

bool LibraryRostersModel::IsNumber(int column) const {
    return column == TotalColumn;
}

QVariant LibraryRostersModel::OtherRole(const LibraryRoster& row, int column, int role) const {
    if (role != Qt::ToolTipRole) {
        return {};
    }
    // Each problem goes on its own tooltip line.
    if (column == StateColumn && !row.problems.empty()) {
        QStringList problems;
        for (const std::string& problem : row.problems) {
            problems << FromRecordText(problem);
        }
        return problems.join(QLatin1Char('\n'));
    }
    // Only a roster that names a system gets the pricing tooltip.
    if (column == TotalColumn && !row.system.empty()) {
        return QStringLiteral("Priced under %1").arg(FromRecordText(row.system));
    }
    return column == FileColumn ? FromRecordText(row.file) : QVariant();
}

// ----- Filter

LibraryFilterModel::LibraryFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // Sorting reads kSortRole, so integer keys compare as numbers: 9 sorts before 10, not after
    // it.
    setSortRole(kSortRole);
    // Text keys are already lower-cased and compare as plain strings, without locale collation.
    setSortLocaleAware(false);
    // Re-sorts and re-filters whenever the source changes, including after a SetRows reset.
    setDynamicSortFilter(true);
}

void LibraryFilterModel::SetFilterText(const QString& text) {
    // simplified() collapses runs of whitespace, so "  red   fleet " gives the two words red and
    // fleet.
    QStringList fresh = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The same words as before, for example when only the spacing changed, need no new filtering
    // pass.
    if (fresh == words) {
        return;
    }
    words = std::move(fresh);
    // Re-runs only the row filter. Column filtering is untouched.
    invalidateRowsFilter();
}

bool LibraryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // With no words, every row is kept.
    if (words.isEmpty()) {
        return true;
    }
    // Column 0 is asked because kFilterRole gives the same text for every column of a row.
    const QString text = sourceModel()
                             ->data(sourceModel()->index(sourceRow, 0, sourceParent), kFilterRole)
                             .toString();
    // Every word must appear somewhere in the text, in any order: "pat grey" keeps "Greyreach
    // Patrol".
    for (const QString& word : words) {
        if (!text.contains(word, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}
