#pragma once

#include <istream>
#include <list>
#include <string>

#include "platform/AtomicFile.h"
#include "rules/ReadReport.h"
#include "specials/ShipSpecial.h"

// Every special ever entered or loaded, in file order; new ones at the tail. A
// list: the Specials dialog keeps its rows' entries while others are removed.
using SpecialsCatalogue = std::list<ShipSpecial>;

inline constexpr const char* kSpecialsFileName = "Specials.txt";

// Appends the lines of <directory>/Specials.txt to the catalogue; a missing
// file leaves it as it is.
void LoadSpecials(SpecialsCatalogue& catalogue, const std::string& directory,
                  ReadReport* report = nullptr);
void LoadSpecialsStream(SpecialsCatalogue& catalogue, std::istream& in, const std::string& fileName,
                        ReadReport* report = nullptr);

// Rewrites <directory>/Specials.txt from the catalogue through the atomic
// writer; on failure the old file stays and the result says why.
WriteResult SaveSpecials(const SpecialsCatalogue& catalogue, const std::string& directory);
std::string FormatSpecialsFile(const SpecialsCatalogue& catalogue);
// Whether saving would change what <directory>/Specials.txt holds (as read):
// a special came in or was changed since the file was last written.
bool CatalogueDiffersFromFile(const SpecialsCatalogue& catalogue, const std::string& directory);

// Finds the special by name (case ignored) or appends one; sets its three values.
ShipSpecial* StoreSpecial(SpecialsCatalogue& catalogue, const char* name, const char* effect,
                          int points);

// Takes `special` (an entry of the catalogue) out of it.
void RemoveFromCatalogue(SpecialsCatalogue& catalogue, const ShipSpecial* special);
