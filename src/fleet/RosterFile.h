#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "fleet/Roster.h"
#include "platform/AtomicFile.h"
#include "rules/ReadReport.h"

inline constexpr const char* kRosterFileExtension = ".ofr";
// Room for the longest line the writer makes (a 251-byte class name, quoted,
// after "[Ship]=" and any count), so whatever is saved reads back whole.
inline constexpr std::size_t kRosterLineCapacity = 511;

// The bytes of the roster file; `points` is the total it is saved at.
std::string FormatRosterFile(const Roster& roster, std::int64_t points);

// Writes atomically: a failure leaves the old file whole and says why.
WriteResult WriteRosterFile(const std::string& path, const Roster& roster, std::int64_t points);

// Replaces `roster` with what the file holds; `report` gets what was skipped or
// cut. False when the file cannot be opened (roster untouched) or reading it
// fails part-way (what was read is no roster to save over the file).
bool ReadRosterFile(const std::string& path, Roster& roster, ReadReport* report = nullptr);
// False when the stream failed before its end.
bool ReadRosterStream(std::istream& in, Roster& roster, const std::string& fileName,
                      ReadReport* report = nullptr);

// Whether the file holds any line only a roster has (List=, Limit=, a
// commander, extra, squadron or ship). A ship file, an empty file or any other
// text holds none: it is no roster, though it reads as an empty one.
bool HoldsRosterLines(const std::string& path);
