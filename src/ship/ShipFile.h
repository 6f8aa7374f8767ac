#pragma once

#include <istream>
#include <string>

#include "platform/AtomicFile.h"
#include "rules/ReadReport.h"
#include "ship/ShipClass.h"
#include "specials/SpecialsCatalogue.h"

inline constexpr const char* kShipFileExtension = ".osf";

// Why a class name cannot be a file name in the program directory, or empty when
// it can (path separators, characters common systems refuse, ".", "..",
// reserved device names). A trailing dot or blank is fine: ".osf" follows it.
std::string ShipNameProblem(std::string_view name);

// The same for a file that is only looked for, not written: its name may be
// longer than a class record holds, up to what a file name can be.
inline constexpr std::size_t kLongestShipFileName = 251;  // 255 less ".osf"
std::string ShipFileNameProblem(std::string_view name);

// <directory><name>.osf; only meaningful when ShipNameProblem is empty.
std::string ShipFilePath(const std::string& directory, std::string_view name);

// The bytes of the ship file for `ship`.
std::string FormatShipFile(const ShipClass& ship);

// Refuses a name that cannot be a file name; otherwise writes atomically into
// `directory`.
WriteResult SaveShipFile(const std::string& directory, const ShipClass& ship);
WriteResult WriteShipFile(const std::string& path, const ShipClass& ship);

// The "[Points]=" a file was saved with (the last one when there are several).
// The design never takes it: its points are always computed anew.
struct SavedPoints {
    bool present = false;
    std::int32_t points = 0;
    int line = 0;
};

// Whether what a ship file reader read is a design at all: an empty file or one
// of other text gives neither a fleet, a ship type nor a class name.
bool HoldsDesign(const ShipClass& ship);
inline constexpr const char* kNotAShipFile =
    "not a ship file: it has no [Fleet]=, [Type]= or [Name]= line";
inline constexpr const char* kCannotOpenShipFile = "cannot open: not a readable file";
inline constexpr const char* kShipReadFailed = "reading failed part-way";

// Resets `ship` and reads the file into it; every special read is also stored in
// `specials` when one is given (pricing the ship classes of a roster leaves
// every catalogue alone). False (ship untouched) when the file cannot be opened;
// false also when reading fails part-way, as the stream reader says, so a
// cut-short design is never taken for the file.
bool ReadShipFile(const std::string& path, ShipClass& ship, ReadReport* report = nullptr,
                  SavedPoints* saved = nullptr, SpecialsCatalogue* specials = nullptr);
// False when the stream failed before its end (what was read is in `ship`).
bool ReadShipStream(std::istream& in, ShipClass& ship, const std::string& fileName,
                    ReadReport* report = nullptr, SavedPoints* saved = nullptr,
                    SpecialsCatalogue* specials = nullptr);

// What opening a file as a design found: the one rule every place that opens
// or prices a ship file decides by.
enum class ShipFileState { Read, CannotOpen, FailedPartWay, NotAShipFile };
// ReadShipFile, then whether what was read holds a design (HoldsDesign).
// `ship` is untouched only when the file cannot be opened.
ShipFileState ReadDesignFile(const std::string& path, ShipClass& ship, ReadReport* report = nullptr,
                             SavedPoints* saved = nullptr);
// Why a file of that state is no design, without a full stop; "" when it is one.
const char* ShipFileProblem(ShipFileState state);

// Stores each special of `ship` in the catalogue, as Load Ship does once it
// has taken a file.
void StoreShipSpecials(SpecialsCatalogue& catalogue, const ShipClass& ship);
