#pragma once

#include <cstdint>

#include "rules/FixedText.h"

// A ship's special, and an entry of the specials catalogue.
struct ShipSpecial {
    FixedText<32> name;
    FixedText<64> effect;
    std::int32_t points = 0;
};
