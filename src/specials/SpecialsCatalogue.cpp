/*
 * Reads, writes and edits the catalogue of specials kept in Specials.txt in the program directory.
 * Loading appends one special for each text line, taking the fields name, effect and points.
 * Saving formats the whole catalogue back as quoted, comma-separated CRLF lines and hands them to
 * the atomic writer. CatalogueDiffersFromFile compares the catalogue with the file by formatting
 * both the same way. StoreSpecial updates an entry by name or appends one, and RemoveFromCatalogue
 * takes one entry out by its address.
 */
#include "specials/SpecialsCatalogue.h"

#include <memory>

#include "platform/FileSource.h"
#include "platform/ProgramDirectory.h"
#include "rules/TextConventions.h"
#include "rules/TextLines.h"

namespace {

std::string SpecialsPath(const std::string& directory) {
    return DirectoryWithSlash(directory) + kSpecialsFileName;
}

}  // namespace

void LoadSpecials(SpecialsCatalogue& catalogue, const std::string& directory, ReadReport* report) {
    const std::unique_ptr<std::istream> in = OpenForReading(SpecialsPath(directory));
    // When the file cannot be opened, the catalogue is left as it is and nothing is reported.
    if (in == nullptr) {
        return;
    }
    LoadSpecialsStream(catalogue, *in, kSpecialsFileName, report);
    // The check comes after reading, so the entries read before the failure stay in the catalogue.
    if (in->bad() && report != nullptr) {
        report->Add(kSpecialsFileName, 0,
                    "reading failed part-way: the catalogue holds only what was read before");
    }
}

void LoadSpecialsStream(SpecialsCatalogue& catalogue, std::istream& in, const std::string& fileName,
                        ReadReport* report) {
    // Every piece of a long line is a special of its own, so each is reported.
    TextLines lines(
        in, fileName, report,
        {kSpecialsLineCapacity, "read as a special of its own", LongLineNote::EveryPiece});
    while (lines.Next()) {
        const std::string& line = lines.Line();
        // Every line appends a new entry, even when its name matches one already present; only
        // StoreSpecial merges by name.
        ShipSpecial* special = &catalogue.emplace_back();
        lines.Store(special->name, GetField(line, 0), "name");
        lines.Store(special->effect, GetField(line, 1), "effect");
        special->points = ParseWholeNumber(GetField(line, 2));
    }
}

bool CatalogueDiffersFromFile(const SpecialsCatalogue& catalogue, const std::string& directory) {
    SpecialsCatalogue onDisk;
    LoadSpecials(onDisk, directory);
    // Both sides go through the same formatter, so layout differences that read back the same do
    // not count. A missing file reads as empty, so any non-empty catalogue differs from it.
    return FormatSpecialsFile(onDisk) != FormatSpecialsFile(catalogue);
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
    // For example, with a name longer than the field, the stored record holds only the cut prefix,
    // so the search must look for that prefix.
    wanted = wanted.substr(0, NameText::CutLength(wanted, NameText::capacity));
    ShipSpecial* found = nullptr;
    for (ShipSpecial& special : catalogue) {
        // The first match wins, so any later duplicates loaded from the file are never updated
        // here.
        if (EqualsNoCase(special.name.view(), wanted)) {
            found = &special;
            break;
        }
    }
    if (found == nullptr) {
        found = &catalogue.emplace_back();
    }
    // The name is set even on a match, so its case follows the latest call.
    found->name = wanted;
    found->effect = effect != nullptr ? effect : "";
    found->points = points;
    return found;
}

void RemoveFromCatalogue(SpecialsCatalogue& catalogue, const ShipSpecial* special) {
    // Removal goes by address, not by name: other entries with the same name stay, and the list
    // keeps the remaining entries at their addresses.
    catalogue.remove_if([special](const ShipSpecial& entry) { return &entry == special; });
}
