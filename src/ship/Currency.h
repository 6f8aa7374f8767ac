#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// An exact amount of points: a signed count of ten-thousandths and a validity
// flag. Overflow makes an amount invalid, and invalid stays invalid.
class Currency {
  public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    // Invalid when the points do not fit the count.
    static constexpr Currency FromWhole(std::int64_t points) {
        std::int64_t units = 0;
        if (__builtin_mul_overflow(points, kScale, &units)) {
            return Invalid();
        }
        return FromUnits(units);
    }
    static constexpr Currency FromUnits(std::int64_t units) {
        Currency c;
        c.units_ = units;
        return c;
    }
    static constexpr Currency Invalid() {
        Currency c;
        c.valid_ = false;
        return c;
    }

    constexpr std::int64_t Units() const { return units_; }
    constexpr bool IsValid() const { return valid_; }

    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator*(std::int64_t n) const;
    // The product of the two counts over 10000, truncated toward zero.
    Currency operator*(Currency other) const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }

    bool operator==(const Currency& other) const { return units_ == other.units_; }
    auto operator<=>(const Currency& other) const { return units_ <=> other.units_; }

    // Fraction dropped toward zero; 0 when invalid or beyond 32 bits.
    std::int32_t ToWholePoints() const;
    // "12.5", "-0.0001", "INVALID": for messages and tests.
    std::string ToString() const;

  private:
    std::int64_t units_ = 0;
    bool valid_ = true;
};

// The decimal number in `text`; '.' is always the decimal separator and the
// locale's separator is accepted too. Text that is not a number, or too large,
// gives 0.
Currency ParseAmount(std::string_view text);
// The same with the locale's decimal separator given, so it can be tested
// whatever the machine's locale.
Currency ParseAmount(std::string_view text, std::string_view localeSeparator);
