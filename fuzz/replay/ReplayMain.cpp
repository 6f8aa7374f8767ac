// Replays saved inputs through a fuzz target without libFuzzer, so every input
// ever found stays a regression test under ctest.
//
//   fuzz_<target> <seed corpus> [<more folders or files>...]
//
// The seed corpus must hold at least one input: an empty or misspelt corpus
// would otherwise pass without testing anything. The other paths may be missing
// or empty (a target whose fuzzing has found nothing yet has no regressions).
// Names starting with '.' (such as .gitkeep) are not inputs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool IsInput(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name[0] != '.';
}

// Sorted, so a failing input is found at the same place on every machine.
std::vector<fs::path> InputsUnder(const fs::path& root) {
    std::vector<fs::path> inputs;
    std::error_code error;
    if (fs::is_regular_file(root, error)) {
        inputs.push_back(root);
        return inputs;
    }
    if (!fs::is_directory(root, error)) {
        return inputs;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        if (entry.is_regular_file() && IsInput(entry.path())) {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

bool Replay(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    // Named first, so the input that crashes is the last one in the log.
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <seed corpus> [<folder or file>...]\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<fs::path> inputs = InputsUnder(argv[i]);
        if (i == 1 && inputs.empty()) {
            std::fprintf(stderr, "the seed corpus %s holds no inputs\n", argv[i]);
            return 1;
        }
        for (const fs::path& path : inputs) {
            if (!Replay(path)) {
                return 1;
            }
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
