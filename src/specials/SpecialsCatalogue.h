#pragma once

#include <istream>
#include <string>

#include "platform/AtomicFile.h"
#include "rules/ReadReport.h"
#include "ship/ShipClass.h"

// Every special ever entered or loaded, in file order; new ones at the tail.
extern ShipSpecial* specialsCatalogue;

inline constexpr const char* kSpecialsFileName = "Specials.txt";

// Appends the lines of <program directory>/Specials.txt to the catalogue; a
// missing file leaves it as it is.
void LoadSpecials(ReadReport* report = nullptr);
void LoadSpecialsStream(std::istream& in, const std::string& fileName, ReadReport* report = nullptr);

// Rewrites Specials.txt from the catalogue through the atomic writer; on failure
// the old file stays and the result says why.
WriteResult SaveSpecials();
std::string FormatSpecialsFile(const ShipSpecial* catalogue);

// Finds the special by name (case ignored) or appends one; sets its three values.
ShipSpecial* StoreSpecial(const char* name, const char* effect, int points);

void FreeSpecials();
