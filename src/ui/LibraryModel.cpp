#include "ui/LibraryModel.h"

#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QMimeData>

#include "app/SystemPrices.h"
#include "ui/RecordText.h"
#include "ui/ShipClassDrag.h"

namespace {

QString ChangedText(std::int64_t seconds) {
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat);
}

QVariant Header(const QStringList& names, int section, Qt::Orientation orientation, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= names.size()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return names[section];
    }
    if (role == Qt::ToolTipRole) {
        return QStringLiteral("Sort by %1").arg(names[section].toLower());
    }
    return {};
}

QVariant Alignment(bool number) {
    return QVariant::fromValue(number ? Qt::AlignRight | Qt::AlignVCenter
                                      : Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

// ----- Ships

void LibraryShipsModel::SetRows(std::vector<LibraryShip> fresh, QString systemName) {
    beginResetModel();
    rows = std::move(fresh);
    system = std::move(systemName);
    endResetModel();
}

int LibraryShipsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int LibraryShipsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LibraryShipsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) {
        return {};
    }
    const LibraryShip& row = rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            switch (column) {
                case ClassColumn:
                    return FromRecordText(row.shipClass);
                case FleetColumn:
                    return FromRecordText(row.fleet);
                case TypeColumn:
                    return FromRecordText(row.type);
                case PointsColumn:
                    return row.points ? QString::number(*row.points) : QString();
                case SavedColumn:
                    return row.savedPoints ? QString::number(*row.savedPoints) : QString();
                case FileColumn:
                    return FromRecordText(row.file);
                case ChangedColumn:
                    return ChangedText(row.modified);
                default:
                    return {};
            }
        case kSortRole:
            switch (column) {
                case PointsColumn:
                    return row.points ? qint64(*row.points) : qint64(-1);
                case SavedColumn:
                    return row.savedPoints ? qint64(*row.savedPoints) : qint64(-1);
                case ChangedColumn:
                    return qint64(row.modified);
                default:
                    return data(index, Qt::DisplayRole).toString().toLower();
            }
        case kFilterRole:
            return QStringList{FromRecordText(row.shipClass), FromRecordText(row.fleet),
                               FromRecordText(row.type), FromRecordText(row.file)}
                .join(QLatin1Char('\n'));
        case kFileRole:
            return QFile::decodeName(QByteArray::fromStdString(row.file));
        case Qt::ToolTipRole:
            if (!row.points) {
                return QStringLiteral("No points under %1: %2.")
                    .arg(system, FromRecordText(row.why));
            }
            if (row.savedPoints && (column == PointsColumn || column == SavedColumn)) {
                return QString::fromStdString(
                    StalePriceText(*row.savedPoints, *row.points, system.toStdString()) + ".");
            }
            return column == FileColumn ? FromRecordText(row.file) : QVariant();
        case Qt::FontRole:
            // A saved price the rules no longer give stands out.
            if (row.savedPoints && (column == PointsColumn || column == SavedColumn)) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::TextAlignmentRole:
            return Alignment(column == PointsColumn || column == SavedColumn);
        default:
            return {};
    }
}

QVariant LibraryShipsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const QStringList names = {QStringLiteral("Class"),  QStringLiteral("Fleet"),
                                      QStringLiteral("Type"),   QStringLiteral("Points"),
                                      QStringLiteral("Saved"),  QStringLiteral("File"),
                                      QStringLiteral("Changed")};
    return Header(names, section, orientation, role);
}

Qt::ItemFlags LibraryShipsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid()) {
        result |= Qt::ItemIsDragEnabled;
    }
    return result;
}

QStringList LibraryShipsModel::mimeTypes() const {
    return {QLatin1String(kShipClassMimeType), QStringLiteral("text/plain")};
}

QMimeData* LibraryShipsModel::mimeData(const QModelIndexList& indexes) const {
    // The cells of one selected row: a design is dragged one at a time.
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.row() < static_cast<int>(rows.size())) {
            const QString shipClass =
                FromRecordText(rows[static_cast<std::size_t>(index.row())].shipClass);
            auto* data = new QMimeData;
            data->setData(QLatin1String(kShipClassMimeType), shipClass.toUtf8());
            data->setText(shipClass);
            return data;
        }
    }
    return nullptr;
}

Qt::DropActions LibraryShipsModel::supportedDragActions() const {
    return Qt::CopyAction;
}

// ----- Rosters

void LibraryRostersModel::SetRows(std::vector<LibraryRoster> fresh) {
    beginResetModel();
    rows = std::move(fresh);
    endResetModel();
}

int LibraryRostersModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int LibraryRostersModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LibraryRostersModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) {
        return {};
    }
    const LibraryRoster& row = rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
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
        case kSortRole:
            switch (column) {
                case TotalColumn:
                    return qint64(row.total);
                case StateColumn:
                    return qint64(row.problems.size());
                case ChangedColumn:
                    return qint64(row.modified);
                default:
                    return data(index, Qt::DisplayRole).toString().toLower();
            }
        case kFilterRole:
            return QStringList{FromRecordText(row.name), FromRecordText(row.list),
                               FromRecordText(row.file)}
                .join(QLatin1Char('\n'));
        case kFileRole:
            return QFile::decodeName(QByteArray::fromStdString(row.file));
        case Qt::ToolTipRole: {
            if (column == StateColumn && !row.problems.empty()) {
                QStringList problems;
                for (const std::string& problem : row.problems) {
                    problems << FromRecordText(problem);
                }
                return problems.join(QLatin1Char('\n'));
            }
            if (column == TotalColumn && !row.system.empty()) {
                return QStringLiteral("Priced under %1").arg(FromRecordText(row.system));
            }
            return column == FileColumn ? FromRecordText(row.file) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return Alignment(column == TotalColumn);
        default:
            return {};
    }
}

QVariant LibraryRostersModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const QStringList names = {QStringLiteral("Roster"), QStringLiteral("List"),
                                      QStringLiteral("Total"),  QStringLiteral("State"),
                                      QStringLiteral("File"),   QStringLiteral("Changed")};
    return Header(names, section, orientation, role);
}

// ----- Filter

LibraryFilterModel::LibraryFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(kSortRole);
    setSortLocaleAware(false);
    setDynamicSortFilter(true);
}

void LibraryFilterModel::SetFilterText(const QString& text) {
    QStringList fresh = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fresh == words) {
        return;
    }
    words = std::move(fresh);
    invalidateRowsFilter();
}

bool LibraryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (words.isEmpty()) {
        return true;
    }
    const QString text = sourceModel()
                             ->data(sourceModel()->index(sourceRow, 0, sourceParent), kFilterRole)
                             .toString();
    for (const QString& word : words) {
        if (!text.contains(word, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}
