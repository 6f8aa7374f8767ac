/*
 * Adds the name of a file held in memory to a folder listing, in the listing's order, so loaders
 * go through it like the files on disk.
 */
#include "rules/FileInMemory.h"

#include <algorithm>

#include "platform/AsciiCase.h"

std::vector<std::string> WithFileInMemory(std::vector<std::string> names,
                                          const FileInMemory* edited, std::string_view extension) {
    if (edited == nullptr) {
        return names;
    }
    const std::string& name = edited->name;
    // The name must be longer than the extension, case ignored, so "Fleet.FDF" counts and ".fdf"
    // alone does not.
    const bool ofKind =
        name.size() > extension.size() &&
        EqualsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension);
    // A name already listed is left alone: the file's text in memory is read in its place.
    if (!ofKind || std::find(names.begin(), names.end(), name) != names.end()) {
        return names;
    }
    // The listing's order: by name with A-Z folded, names equal but for case by bytes.
    const auto before = [](const std::string& a, const std::string& b) {
        const int order = CompareNoCase(a, b);
        return order != 0 ? order < 0 : a < b;
    };
    // upper_bound needs `names` already ordered by `before`, and it places the new name after any
    // equal to it.
    names.insert(std::upper_bound(names.begin(), names.end(), name, before), name);
    return names;
}
