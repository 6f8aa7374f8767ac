// The specials reader on arbitrary bytes. What it loads must survive a save:
// the saved file read back gives the same catalogue, and saving that gives the
// same bytes. Storing a name already there must update it in place. A report
// changes nothing that is read.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "rules/Records.h"
#include "rules/TextConventions.h"
#include "specials/SpecialsCatalogue.h"

namespace {

struct Special {
    std::string name;
    std::string effect;
    int points;

    bool operator==(const Special&) const = default;
};

std::vector<Special> Snapshot(const SpecialsCatalogue& catalogue, bool asSaved = false) {
    std::vector<Special> specials;
    for (const ShipSpecial& special : Records(catalogue)) {
        CheckedLength(special.name);
        CheckedLength(special.effect);
        if (asSaved) {
            specials.push_back(
                {SavedForm(special.name.view()), SavedForm(special.effect.view()), special.points});
        } else {
            specials.push_back({special.name.str(), special.effect.str(), special.points});
        }
    }
    return specials;
}

// Into an empty `catalogue`.
void Load(SpecialsCatalogue& catalogue, const std::string& bytes) {
    SpecialsCatalogue quiet;
    std::istringstream quietly(bytes, std::ios::binary);
    LoadSpecialsStream(quiet, quietly, kSpecialsFileName);
    const std::vector<Special> unreported = Snapshot(quiet);

    std::istringstream in(bytes, std::ios::binary);
    ReadReport report;
    LoadSpecialsStream(catalogue, in, kSpecialsFileName, &report);
    for (const ReadIssue& issue : report.issues) {
        FUZZ_CHECK(issue.line >= 0);
    }
    FUZZ_CHECK(Snapshot(catalogue) == unreported);
}

// Storing under a name already there changes that record, never the count.
void CheckStoreUpdatesInPlace(SpecialsCatalogue& catalogue, const std::vector<Special>& loaded) {
    if (loaded.empty()) {
        return;
    }
    const Special& last = loaded.back();
    const ShipSpecial* first = nullptr;
    for (const ShipSpecial& special : Records(catalogue)) {
        if (EqualsNoCase(special.name.view(), last.name)) {
            first = &special;
            break;
        }
    }
    FUZZ_CHECK(first != nullptr);
    const ShipSpecial* stored = StoreSpecial(catalogue, last.name.c_str(), "changed", 7);
    FUZZ_CHECK(stored == first);
    FUZZ_CHECK(stored->effect.view() == "changed" && stored->points == 7);
    FUZZ_CHECK(Snapshot(catalogue).size() == loaded.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SpecialsCatalogue catalogue;
    Load(catalogue, std::string(AsText(data, size)));
    const std::vector<Special> loaded = Snapshot(catalogue, /*asSaved=*/true);
    const std::string saved = FormatSpecialsFile(catalogue);

    SpecialsCatalogue again;
    Load(again, saved);
    FUZZ_CHECK(Snapshot(again) == loaded);
    FUZZ_CHECK(FormatSpecialsFile(again) == saved);

    CheckStoreUpdatesInPlace(again, loaded);
    return 0;
}
