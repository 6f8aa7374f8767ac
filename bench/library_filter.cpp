// The Library page's filter over 1,000 ship rows, sorted by points as a player
// may leave them: the time of one keystroke in the filter box.
#include <benchmark/benchmark.h>

#include <QStringList>
#include <random>

#include "ui/LibraryModel.h"

namespace {

std::vector<LibraryShip> Rows() {
    static const char* const fleets[] = {"Halvren Dominion", "Quorin Free Worlds", "Sable Compact",
                                         "Ember Covenant", "Loomspire Guild"};
    static const char* const types[] = {"Warden",      "Monarch",     "Lantern Skiff", "Courier",
                                        "Dusk Regent", "Pyre Warden", "Great Loom"};
    std::mt19937 random(20261214);
    std::vector<LibraryShip> rows;
    for (int i = 0; i < 1000; ++i) {
        LibraryShip row;
        row.shipClass = "Generated " + std::to_string(i);
        row.file = row.shipClass + ".osf";
        row.fleet = fleets[random() % std::size(fleets)];
        row.type = types[random() % std::size(types)];
        row.points = static_cast<int>(random() % 400);
        row.modified = 1765000000 + static_cast<int>(random() % 1000000);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Typing "warden 4" and clearing it again, one keystroke per iteration.
void BM_FilterKeystroke(benchmark::State& state) {
    LibraryShipsModel model;
    model.SetRows(Rows(), QStringLiteral("Tidewake Concord"));
    LibraryFilterModel filter;
    filter.setSourceModel(&model);
    filter.sort(LibraryShipsModel::PointsColumn);
    const QString typed = QStringLiteral("warden 4");
    QStringList steps;
    for (qsizetype i = 1; i <= typed.size(); ++i) {
        steps << typed.left(i);
    }
    steps << QString();
    qsizetype step = 0;
    for (auto _ : state) {
        filter.SetFilterText(steps[step]);
        benchmark::DoNotOptimize(filter.rowCount());
        step = (step + 1) % steps.size();
    }
}

}  // namespace

BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);
