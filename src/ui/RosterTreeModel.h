#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QString>
#include <vector>

#include "fleet/Roster.h"
#include "fleet/RosterRules.h"

// The roster as the Fleets page's tree shows it: a row for the commanders and
// one for each group of the list (then each group name the list lacks), with
// squadrons and ships under their group. Every row is keyed by the roster
// place it shows, and a row with a problem carries it as its tooltip.
class RosterTreeModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    enum Column { NameColumn, CountColumn, PointsColumn, NotesColumn, ColumnCount };

    explicit RosterTreeModel(QObject* parent = nullptr);

    // Shows `roster` as `costs` priced it; no rows when `roster` is null.
    void Show(const Roster* roster, const RosterCosts& costs, const QIcon& warning);

    QModelIndex IndexOf(const RosterPlace& place) const;
    // The place a row shows; a place of kind Roster for no row.
    RosterPlace PlaceAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // A design dragged from the Library may be dropped on a squadron or on one
    // of its ships; the page decides whether the squadron takes it.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

  signals:
    void ShipClassDropped(const QByteArray& shipClass, int squadron);

  private:
    struct Node {
        RosterPlace place;
        QString cells[ColumnCount];
        QString problems;
        int parent = -1;  // index into nodes; -1 at the top
        int row = 0;
        std::vector<int> children;
    };

    int AddNode(int parent, const RosterPlace& place, const QString& name);
    void AddCommanders(const Roster& roster, const RosterCosts& costs);
    void AddGroups(const Roster& roster, const RosterCosts& costs);
    const std::vector<int>& ChildrenOf(const QModelIndex& parent) const;

    std::vector<Node> nodes;
    std::vector<int> roots;
    std::vector<std::pair<RosterPlace, QString>> problemTexts;  // while rows are made
    QIcon warningIcon;
};
