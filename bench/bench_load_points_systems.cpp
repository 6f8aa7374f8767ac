// Loading every points system of a large program directory, beside the bare cost
// of finding and reading the same files line by line. The goal is at most twice
// the bare reading.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchFolder.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "rules/TextConventions.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFileCount = 1000;

// About 10 KB: the shape of a real points system, with comments, four fleets of
// six hulls and eight weapon types each handed to two or three fleets.
std::string DefinitionText(int number) {
    const std::string tag = std::to_string(number);
    std::string text;
    text += "; Generated points system " + tag + " for the loading benchmark.\r\n";
    for (int k = 0; k < 16; ++k) {
        text +=
            "; Comments explain the format to players, line by line; the reader skips "
            "them.\r\n";
    }
    text += "Name=Benchmark System " + tag + "\r\nAuthor=\"Bench, the generator\"\r\n";
    text += "Firepower=RoundNearest\r\nPoints=RoundDown\r\n";
    for (int k = 0; k < 8; ++k) {
        text += "Shields=Level " + std::to_string(k) + "," + std::to_string(k * 6) + "\r\n";
        text += "Armor=Grade " + std::to_string(k) + "," + std::to_string(k) + "+" +
                std::to_string(k * 2) + "/" + std::to_string(k * 4) + "/" + std::to_string(k * 6) +
                "/" + std::to_string(k * 8) + "\r\n";
    }
    for (int k = 0; k < 7; ++k) {
        text += "Turrets=" + std::to_string(k) + "," + std::to_string(k * k) + "\r\n";
    }
    text += "HeavyWeapon=W0,6,10\r\nHeavyWeapon=W3,12,5\r\n\r\n[Fleets]\r\n";
    for (int fleet = 0; fleet < 4; ++fleet) {
        text += "; Fleet " + std::to_string(fleet) +
                ": its speeds in cm per turn, its turns, then its hulls.\r\nFleet=Fleet " +
                std::to_string(fleet) + "\r\n";
        for (int k = 0; k < 6; ++k) {
            text += "Speed=" + std::to_string(10 + 5 * k) + "\r\n";
        }
        for (int k = 0; k < 4; ++k) {
            text += "Turn=" + std::to_string(45 * (k + 1)) + "\r\n";
        }
        for (int hull = 0; hull < 6; ++hull) {
            text += "\r\nHull=" + std::to_string(hull % 4) + "\r\nName=Hull " +
                    std::to_string(fleet) + "-" + std::to_string(hull) +
                    "\r\nPoints=" + std::to_string(20 + 25 * hull) +
                    "\r\nHits=4,0,8,10\r\nSpeedIndex=2\r\nSpeedMod=4\r\nTurnIndex=1\r\n"
                    "TurnMod=3\r\nArc=Forward\r\nArc=Port\r\nArc=Starboard\r\nArc=Turret\r\n";
        }
    }
    text += "[EndFleets]\r\n\r\n[Weapons]\r\n";
    for (int weapon = 0; weapon < 8; ++weapon) {
        text += "; Weapon type " + std::to_string(weapon) +
                ": strengths, their base points, the range bands and the arcs.\r\nWeapon=W" +
                std::to_string(weapon) + "\r\n";
        text += weapon % 2 ? "Fleets=Fleet 0,Fleet 1,Fleet 3\r\n" : "Fleets=Fleet 1,Fleet 2\r\n";
        text += "Name=Weapon " + std::to_string(weapon) +
                "\r\nRatings=1,2,3,4,5,6,7,8\r\nFirepower=2,4,6,8,10,12,14,16\r\n";
        for (int range = 0; range < 4; ++range) {
            text += "Range=" + std::to_string(15 * (range + 1)) + ",1,8,Y,Y,Y,Y,*" +
                    std::to_string(range) + ".5\r\n";
        }
        text +=
            "Arc=Forward,Front,*0\r\nArc=Port,Left,*0\r\nArc=Starboard,Right,*0\r\n"
            "Arc=Aft,Rear,*0\r\nArc=Turret,All Round,*1\r\n";
    }
    text += "[EndWeapons]\r\n";
    return text;
}

// The program directory of the benchmark, made once and removed at exit.
class Corpus {
  public:
    Corpus() {
        if (directory_.empty()) {
            std::abort();
        }
        for (int k = 0; k < kFileCount; ++k) {
            const std::string text = DefinitionText(k);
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
