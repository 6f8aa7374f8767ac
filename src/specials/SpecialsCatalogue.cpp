#include "specials/SpecialsCatalogue.h"

#include <filesystem>
#include <fstream>

#include "platform/ProgramDirectory.h"
#include "rules/TextConventions.h"
#include "rules/TextLines.h"

SpecialsCatalogue specialsCatalogue;

namespace {

std::string SpecialsPath() {
    return GetProgramDirectory() + kSpecialsFileName;
}

}  // namespace

void LoadSpecials(ReadReport* report) {
    const std::string path = SpecialsPath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (in) {
        LoadSpecialsStream(in, kSpecialsFileName, report);
    }
}

void LoadSpecialsStream(std::istream& in, const std::string& fileName, ReadReport* report) {
    // Every piece of a long line is a special of its own, so each is reported.
    TextLines lines(
        in, fileName, report,
        {kSpecialsLineCapacity, "read as a special of its own", LongLineNote::EveryPiece});
    while (lines.Next()) {
        const std::string& line = lines.Line();
        ShipSpecial* special = &specialsCatalogue.emplace_back();
        lines.Store(special->name, GetField(line, 0), "name");
        lines.Store(special->effect, GetField(line, 1), "effect");
        special->points = ParseWholeNumber(GetField(line, 2));
    }
}

std::string FormatSpecialsFile(const SpecialsCatalogue& catalogue) {
    std::string out;
    for (const ShipSpecial& special : catalogue) {
        out.append(QuoteField(special.name.view()))
            .append(",")
            .append(QuoteField(special.effect.view()))
            .append(",")
            .append(std::to_string(special.points))
            .append("\r\n");
    }
    return out;
}

WriteResult SaveSpecials() {
    return WriteFileAtomically(SpecialsPath(), FormatSpecialsFile(specialsCatalogue));
}

ShipSpecial* StoreSpecial(const char* name, const char* effect, int points) {
    std::string_view wanted = name != nullptr ? name : "";
    // Compare as stored, so a name longer than the field finds its own record.
    using NameText = decltype(ShipSpecial::name);
    wanted = wanted.substr(0, NameText::CutLength(wanted, NameText::capacity));
    ShipSpecial* found = nullptr;
    for (ShipSpecial& special : specialsCatalogue) {
        if (EqualsNoCase(special.name.view(), wanted)) {
            found = &special;
            break;
        }
    }
    if (found == nullptr) {
        found = &specialsCatalogue.emplace_back();
    }
    found->name = wanted;
    found->effect = effect != nullptr ? effect : "";
    found->points = points;
    return found;
}

void RemoveFromCatalogue(const ShipSpecial* special) {
    specialsCatalogue.remove_if([special](const ShipSpecial& entry) { return &entry == special; });
}

void FreeSpecials() {
    specialsCatalogue.clear();
}
