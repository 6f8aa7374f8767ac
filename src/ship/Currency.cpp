#include "ship/Currency.h"

#include <clocale>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr int kDecimals = 4;

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The texts of price lists are nearly all plain "12" or "1.5": read those at
// once. Empty when the text is anything else, for the full reading below.
std::optional<std::int64_t> PlainUnits(std::string_view text) {
    constexpr std::size_t kMaxWholeDigits = 14;  // far inside 64 bits as units
    std::int64_t whole = 0;
    std::size_t i = 0;
    for (; i < text.size() && i < kMaxWholeDigits && IsDigit(text[i]); ++i) {
        whole = whole * 10 + (text[i] - '0');
    }
    if (i == 0 || (i < text.size() && IsDigit(text[i]))) {
        return std::nullopt;
    }
    std::int64_t units = whole * Currency::kScale;
    if (i == text.size()) {
        return units;
    }
    if (text[i] != '.' || text.size() - i - 1 > static_cast<std::size_t>(kDecimals)) {
        return std::nullopt;
    }
    std::int64_t scale = Currency::kScale / 10;
    for (++i; i < text.size(); ++i, scale /= 10) {
        if (!IsDigit(text[i])) {
            return std::nullopt;
        }
        units += (text[i] - '0') * scale;
    }
    return units;
}

// Reads [blanks][sign]digits[separator digits][blanks]; anything else, or a
// value beyond the count, is not an amount. The locale is asked only when a
// character other than '.' follows the whole part, which keeps the common case
// free of locale calls.
template <class LocaleSeparator>
Currency ParseAmountWith(std::string_view text, LocaleSeparator localeSeparator) {
    if (const std::optional<std::int64_t> plain = PlainUnits(text)) {
        return Currency::FromUnits(*plain);
    }
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Counts of up to 19 digits fit 64 unsigned bits; one of 20 significant digits
    // is beyond any count. Leading zeros are not significant.
    constexpr int kMaxDigits = 19;
    std::uint64_t units = 0;
    int significant = 0;
    const auto appendDigit = [&units, &significant](int digit) {
        if (units != 0 || digit != 0) {
            ++significant;
        }
        if (significant <= kMaxDigits) {
            units = units * 10 + static_cast<std::uint64_t>(digit);
        }
    };
    bool anyDigit = false;
    for (; i < n && IsDigit(text[i]); ++i) {
        anyDigit = true;
        appendDigit(text[i] - '0');
    }

    if (i < n && !IsBlank(text[i])) {
        if (text[i] == '.') {
            ++i;
        } else {
            const std::string_view separator = localeSeparator();
            if (!separator.empty() && text.substr(i, separator.size()) == separator) {
                i += separator.size();
            }
        }
    }

    int decimals = 0;
    int firstDropped = 0;       // the fifth decimal
    bool laterDropped = false;  // any non-zero decimal after the fifth
    for (; i < n && IsDigit(text[i]); ++i) {
        anyDigit = true;
        const int digit = text[i] - '0';
        if (decimals < kDecimals) {
            appendDigit(digit);
        } else if (decimals == kDecimals) {
            firstDropped = digit;
        } else if (digit != 0) {
            laterDropped = true;
        }
        if (decimals <= kDecimals) {
            ++decimals;
        }
    }
    while (i < n && IsBlank(text[i])) {
        ++i;
    }
    if (!anyDigit || i != n) {
        return Currency{};
    }

    for (int d = decimals; d < kDecimals; ++d) {
        appendDigit(0);
    }
    // More than four decimals round to the nearest, a tie to the even count, so
    // a value reads the same however many decimals it is written with.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (significant > kMaxDigits || units > limit) {
        return Currency{};
    }
    if (firstDropped > 5 || (firstDropped == 5 && (laterDropped || (units & 1) != 0))) {
        ++units;  // at most 2^63, which fits
    }
    if (units > limit) {
        return Currency{};
    }
    // Negating in unsigned arithmetic keeps the magnitude 2^63 exact.
    return Currency::FromUnits(static_cast<std::int64_t>(negative ? 0 - units : units));
}

}  // namespace

Currency Currency::operator+(Currency other) const {
    std::int64_t sum = 0;
    if (!valid_ || !other.valid_ || __builtin_add_overflow(units_, other.units_, &sum)) {
        return Invalid();
    }
    return FromUnits(sum);
}

Currency Currency::operator-(Currency other) const {
    std::int64_t difference = 0;
    if (!valid_ || !other.valid_ || __builtin_sub_overflow(units_, other.units_, &difference)) {
        return Invalid();
    }
    return FromUnits(difference);
}

Currency Currency::operator*(std::int64_t n) const {
    std::int64_t product = 0;
    if (!valid_ || __builtin_mul_overflow(units_, n, &product)) {
        return Invalid();
    }
    return FromUnits(product);
}

Currency Currency::operator*(Currency other) const {
    if (!valid_ || !other.valid_) {
        return Invalid();
    }
    // The product of two counts needs up to 126 bits; only a quotient that does not
    // fit the count is an overflow.
    const __int128 quotient = static_cast<__int128>(units_) * other.units_ / kScale;
    if (quotient > std::numeric_limits<std::int64_t>::max() ||
        quotient < std::numeric_limits<std::int64_t>::min()) {
        return Invalid();
    }
    return FromUnits(static_cast<std::int64_t>(quotient));
}

std::int32_t Currency::ToWholePoints() const {
    if (!valid_) {
        return 0;
    }
    const std::int64_t whole = units_ / kScale;
    if (whole > std::numeric_limits<std::int32_t>::max() ||
        whole < std::numeric_limits<std::int32_t>::min()) {
        return 0;
    }
    return static_cast<std::int32_t>(whole);
}

std::string Currency::ToString() const {
    if (!valid_) {
        return "INVALID";
    }
    const bool negative = units_ < 0;
    // The magnitude of the smallest count does not fit a signed count.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / kScale);
    std::uint64_t fraction = magnitude % kScale;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, kDecimals - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.';
        text += digits;
    }
    return text;
}

Currency ParseAmount(std::string_view text) {
    return ParseAmountWith(text, [] {
        const char* separator = std::localeconv()->decimal_point;
        return std::string_view(separator == nullptr ? "" : separator);
    });
}

Currency ParseAmount(std::string_view text, std::string_view localeSeparator) {
    return ParseAmountWith(text, [localeSeparator] { return localeSeparator; });
}
