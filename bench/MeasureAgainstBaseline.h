#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

// Times `pass` over a shared fixture and reports its mean beside the baseline's
// (the benchmark registered first, with isBaseline) as the counter "vs_read".
// `Fixture::Get()` builds the fixture once; a non-empty `error` skips the run.
// Seconds per pass of the baseline over `Fixture`, shared by every pass over it.
template <class Fixture>
double& BaselineSeconds() {
    static double seconds = 0;
    return seconds;
}

template <class Fixture, class Pass>
void MeasureAgainstBaseline(benchmark::State& state, bool isBaseline, std::int64_t itemsPerPass,
                            Pass pass) {
    double& baselineSeconds = BaselineSeconds<Fixture>();
    Fixture& fixture = Fixture::Get();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pass(fixture);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double mean = total / static_cast<double>(state.iterations());
    if (isBaseline) {
        baselineSeconds = mean;
    } else if (baselineSeconds > 0) {
        state.counters["vs_read"] = mean / baselineSeconds;
    }
    state.SetItemsProcessed(state.iterations() * itemsPerPass);
}
