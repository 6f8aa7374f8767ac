#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <vector>

#include "fleet/Library.h"
#include "ui/FilePath.h"

// The Library page's rows as table models. Each cell shows text; kSortRole
// gives what the column sorts by (numbers as numbers), kFilterRole the text the
// filter box searches, kFileRole (any column) the row's file name.
inline constexpr int kSortRole = Qt::UserRole;
inline constexpr int kFilterRole = Qt::UserRole + 1;
inline constexpr int kFileRole = Qt::UserRole + 2;

QVariant LibraryAlignment(bool number);
QVariant LibraryHeader(const QStringList& names, int section, Qt::Orientation orientation,
                       int role);

// What both Library tables share: rows of one file each, a column a value, the
// roles above answered alike; a table says only what its cells hold.
template <class Row>
class LibraryTable : public QAbstractTableModel {
  public:
    LibraryTable(QStringList columnNames, QObject* parent)
        : QAbstractTableModel(parent), names(std::move(columnNames)) {}

    const std::vector<Row>& Rows() const { return rows; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(names.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) {
            return {};
        }
        const Row& row = rows[static_cast<std::size_t>(index.row())];
        const int column = index.column();
        switch (role) {
            case Qt::DisplayRole:
            case Qt::AccessibleTextRole:
                return Text(row, column);
            case kSortRole: {
                const QVariant key = SortKey(row, column);
                return key.isValid() ? key : QVariant(Text(row, column).toLower());
            }
            case kFilterRole:
                return FilterTexts(row).join(QLatin1Char('\n'));
            case kFileRole:
                return PathText(row.file);
            case Qt::TextAlignmentRole:
                return LibraryAlignment(IsNumber(column));
            default:
                return OtherRole(row, column, role);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        return LibraryHeader(names, section, orientation, role);
    }

  protected:
    void ResetRows(std::vector<Row> fresh) {
        beginResetModel();
        rows = std::move(fresh);
        endResetModel();
    }

    virtual QString Text(const Row& row, int column) const = 0;
    // What the column sorts by when not its text in lower case; invalid for that.
    virtual QVariant SortKey(const Row& row, int column) const = 0;
    virtual QStringList FilterTexts(const Row& row) const = 0;
    virtual bool IsNumber(int column) const = 0;
    // Tooltips, fonts.
    virtual QVariant OtherRole(const Row& row, int column, int role) const = 0;

  private:
    std::vector<Row> rows;
    QStringList names;
};

class LibraryShipsModel : public LibraryTable<LibraryShip> {
    Q_OBJECT
  public:
    enum Column {
        ClassColumn,
        FleetColumn,
        TypeColumn,
        PointsColumn,
        SystemColumn,
        SavedColumn,
        FileColumn,
        ChangedColumn,
        ColumnCount
    };

    explicit LibraryShipsModel(QObject* parent = nullptr);

    void SetRows(std::vector<LibraryShip> rows, QString systemName);

    // A row dragged away carries its class name (see ShipClassDrag.h).
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

  protected:
    QString Text(const LibraryShip& row, int column) const override;
    QVariant SortKey(const LibraryShip& row, int column) const override;
    QStringList FilterTexts(const LibraryShip& row) const override;
    bool IsNumber(int column) const override;
    QVariant OtherRole(const LibraryShip& row, int column, int role) const override;

  private:
    QString system;
};

class LibraryRostersModel : public LibraryTable<LibraryRoster> {
    Q_OBJECT
  public:
    enum Column {
        NameColumn,
        ListColumn,
        TotalColumn,
        StateColumn,
        FileColumn,
        ChangedColumn,
        ColumnCount
    };

    explicit LibraryRostersModel(QObject* parent = nullptr);

    void SetRows(std::vector<LibraryRoster> rows);

  protected:
    QString Text(const LibraryRoster& row, int column) const override;
    QVariant SortKey(const LibraryRoster& row, int column) const override;
    QStringList FilterTexts(const LibraryRoster& row) const override;
    bool IsNumber(int column) const override;
    QVariant OtherRole(const LibraryRoster& row, int column, int role) const override;
};

// Keeps the rows whose kFilterRole text holds every word typed, in any letter
// case, and sorts by kSortRole.
class LibraryFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit LibraryFilterModel(QObject* parent = nullptr);
    void SetFilterText(const QString& text);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    QStringList words;
};
