#include "specials/SpecialsCatalogue.h"

#include <filesystem>
#include <fstream>

#include "platform/ProgramDirectory.h"
#include "rules/TextConventions.h"

namespace {

std::string SpecialsPath(const std::string& directory) {
    return DirectoryWithSlash(directory) + kSpecialsFileName;
}

template <std::size_t N>
void SetText(FixedText<N>& field, const std::string& value, std::string_view what,
             const std::string& fileName, int line, ReadReport* report) {
    if (report != nullptr && FixedText<N>::WouldCut(value)) {
        report->Add(fileName, line,
                    std::string(what) + " value cut to " +
                        std::to_string(FixedText<N>::CutLength(value, N - 1)) + " characters");
    }
    field = value;
}

}  // namespace

void LoadSpecials(SpecialsCatalogue& catalogue, const std::string& directory, ReadReport* report) {
    const std::string path = SpecialsPath(directory);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (in) {
        LoadSpecialsStream(catalogue, in, kSpecialsFileName, report);
    }
}

void LoadSpecialsStream(SpecialsCatalogue& specialsCatalogue, std::istream& in,
                        const std::string& fileName, ReadReport* report) {
    LineReader reader(in, kSpecialsLineCapacity);
    std::string line;
    bool previousEnded = true;
    while (reader.Next(line)) {
        const int number = reader.LineNumber();
        const bool continuation = !previousEnded;
        previousEnded = line.back() == '\n';
        // A NUL ends the line, as it ends any C text.
        const std::size_t nul = line.find('\0');
        if (nul != std::string::npos) {
            line.resize(nul);
            if (report != nullptr) {
                report->Add(fileName, number, "NUL byte: the rest of the line is ignored");
            }
        }
        if (continuation && report != nullptr) {
            report->Add(fileName, number,
                        "line longer than " + std::to_string(kSpecialsLineCapacity) +
                            " characters: the rest is read as a special of its own");
        }
        ShipSpecial* special = &specialsCatalogue.emplace_back();
        SetText(special->name, GetField(line, 0), "name", fileName, number, report);
        SetText(special->effect, GetField(line, 1), "effect", fileName, number, report);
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

WriteResult SaveSpecials(const SpecialsCatalogue& catalogue, const std::string& directory) {
    return WriteFileAtomically(SpecialsPath(directory), FormatSpecialsFile(catalogue));
}

ShipSpecial* StoreSpecial(SpecialsCatalogue& catalogue, const char* name, const char* effect,
                          int points) {
    std::string_view wanted = name != nullptr ? name : "";
    // Compare as stored, so a name longer than the field finds its own record.
    using NameText = decltype(ShipSpecial::name);
    wanted = wanted.substr(0, NameText::CutLength(wanted, NameText::capacity));
    ShipSpecial* found = nullptr;
    for (ShipSpecial& special : catalogue) {
        if (EqualsNoCase(special.name.view(), wanted)) {
            found = &special;
            break;
        }
    }
    if (found == nullptr) {
        found = &catalogue.emplace_back();
    }
    found->name = wanted;
    found->effect = effect != nullptr ? effect : "";
    found->points = points;
    return found;
}

void RemoveFromCatalogue(SpecialsCatalogue& catalogue, const ShipSpecial* special) {
    catalogue.remove_if([special](const ShipSpecial& entry) { return &entry == special; });
}
