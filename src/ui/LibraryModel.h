#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <vector>

#include "fleet/Library.h"

// The Library page's rows as table models. Each cell shows text; kSortRole
// gives what the column sorts by (numbers as numbers), kFilterRole the text the
// filter box searches, kFileRole (any column) the row's file name.
inline constexpr int kSortRole = Qt::UserRole;
inline constexpr int kFilterRole = Qt::UserRole + 1;
inline constexpr int kFileRole = Qt::UserRole + 2;

class LibraryShipsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        ClassColumn,
        FleetColumn,
        TypeColumn,
        PointsColumn,
        SavedColumn,
        FileColumn,
        ChangedColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<LibraryShip> rows, QString systemName);
    const std::vector<LibraryShip>& Rows() const { return rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A row dragged away carries its class name (see ShipClassDrag.h).
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

  private:
    std::vector<LibraryShip> rows;
    QString system;
};

class LibraryRostersModel : public QAbstractTableModel {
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

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<LibraryRoster> rows);
    const std::vector<LibraryRoster>& Rows() const { return rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<LibraryRoster> rows;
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
