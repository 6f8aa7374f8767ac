#pragma once

#include <string>
#include <string_view>

// What the readers make of a value that is not plainly what its key takes, for
// the report: each returns the words that follow the key, naming the value and
// what it was read as ("'fifty-two' is not a number: read as 0"), or nothing
// when the value reads as written. They never change what is read.

// A whole number (a hull's points, an index, a count), read as the C library's
// atoi reads it: leading digits, the rest dropped. `what` names the field
// ("hull points") for the hint about decimals.
std::string WholeNumberNote(std::string_view text, std::string_view what);

// A points amount (a shields or turrets cost, a rating's firepower): the whole
// text a decimal number with an optional '.' and up to four decimals, else 0.
std::string AmountNote(std::string_view text);

// A weapon cost expression: terms "*N" (N times the firepower), "+N" and "-N"
// added one after another.
std::string CostExpressionNote(std::string_view text);

// An armor cost: "per-hit+Defense/Escort/Cruiser/Battleship".
std::string ArmorCostNote(std::string_view text);

// An arc's facing text: the words Left, Right, Front, Rear and "All Round",
// matched with their case; nothing for a text that names at least those.
std::string FacingNote(std::string_view text);

// Fields past the `taken` ones a key reads: a decimal comma, a text that
// wanted quotes, a cost split in two; `key` starts the message, `hint` (when
// given) says how the key is meant to be written.
std::string ExtraFieldsNote(std::string_view key, std::string_view value, int taken,
                            std::string_view hint = {});

// The text quoted for a message ('text'), cut and made printable.
std::string QuotedValue(std::string_view text);
