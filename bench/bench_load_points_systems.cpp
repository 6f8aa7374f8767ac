// Loading every points system of a large program directory, beside the bare cost
// of finding and reading the same files line by line. The goal is at most twice
// the bare reading.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GeneratedDefinition.h"
#include "ScratchFolder.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "rules/TextConventions.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFileCount = 1000;

// The program directory of the benchmark, made once and removed at exit.
class Corpus {
  public:
    Corpus() {
        if (directory_.empty()) {
            std::abort();
        }
        for (int k = 0; k < kFileCount; ++k) {
            const std::string text = GeneratedDefinition(k);
            std::ofstream(directory_ + "system" + std::to_string(k) + ".fdf", std::ios::binary)
                << text;
            bytes_ += static_cast<std::int64_t>(text.size());
        }
    }
    const std::string& Directory() const { return directory_; }
    std::int64_t Bytes() const { return bytes_; }

  private:
    ScratchFolder scratch_;
    const std::string& directory_ = scratch_.Path();
    std::int64_t bytes_ = 0;
};

const Corpus& TheCorpus() {
    static const Corpus corpus;
    return corpus;
}

void Label(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * TheCorpus().Bytes());
    state.counters["files"] = kFileCount;
    state.counters["KB/file"] = static_cast<double>(TheCorpus().Bytes()) / kFileCount / 1024.0;
}

// Finding the files and reading every line, nothing kept: what any loader pays.
void BM_ReadLinesBaseline(benchmark::State& state) {
    const std::string& directory = TheCorpus().Directory();
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const std::string& name : ListFilesWithExtension(directory, ".fdf")) {
            std::ifstream in(directory + name, std::ios::binary);
            LineReader reader(in, kDefinitionLineCapacity);
            std::string line;
            while (reader.Next(line)) {
                benchmark::DoNotOptimize(line.data());
                ++lines;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
    Label(state);
}
BENCHMARK(BM_ReadLinesBaseline)->Unit(benchmark::kMillisecond);

// What the records of every file hold, as the allocator counts memory in use.
std::size_t HeldByLoad(const std::string& directory) {
    const std::size_t before = mallinfo2().uordblks;
    const PointsSystems systems = LoadPointsSystems(directory);
    return mallinfo2().uordblks - before;
}

void BM_LoadPointsSystems(benchmark::State& state) {
    const std::string& directory = TheCorpus().Directory();
    const std::size_t held = HeldByLoad(directory);
    for (auto _ : state) {
        PointsSystems systems = LoadPointsSystems(directory);
        benchmark::DoNotOptimize(systems.data());
        state.PauseTiming();
        systems = PointsSystems();
        state.ResumeTiming();
    }
    Label(state);
    state.counters["record_MB"] = static_cast<double>(held) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadPointsSystems)->Unit(benchmark::kMillisecond);

// The same with the allocator keeping freed memory, so the runs after the first
// reuse pages instead of having the system fault fresh ones in: the loader's own
// work apart from the first touch of the records' memory.
void BM_LoadPointsSystemsWarmMemory(benchmark::State& state) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    const std::string& directory = TheCorpus().Directory();
    LoadPointsSystems(directory);
    for (auto _ : state) {
        PointsSystems systems = LoadPointsSystems(directory);
        benchmark::DoNotOptimize(systems.data());
        state.PauseTiming();
        systems = PointsSystems();
        state.ResumeTiming();
    }
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    Label(state);
}
BENCHMARK(BM_LoadPointsSystemsWarmMemory)->Unit(benchmark::kMillisecond);

// With the report collected, as `orvalis-cli check` loads.
void BM_LoadPointsSystemsWithReport(benchmark::State& state) {
    const std::string& directory = TheCorpus().Directory();
    std::size_t issues = 0;
    for (auto _ : state) {
        ReadReport report;
        PointsSystems systems = LoadPointsSystems(directory, &report);
        benchmark::DoNotOptimize(systems.data());
        state.PauseTiming();
        issues = report.issues.size();
        systems = PointsSystems();
        state.ResumeTiming();
    }
    Label(state);
    // The generated files are clean: anything here means the benchmark reads junk.
    state.counters["issues"] = static_cast<double>(issues);
}
BENCHMARK(BM_LoadPointsSystemsWithReport)->Unit(benchmark::kMillisecond);

}  // namespace
