// ParseAmount, EvaluateCostExpression and ApplyRounding on arbitrary texts,
// each against its rule worked out exactly in 128 bits. Input: one byte
// choosing the rounding mode, one choosing the locale's decimal separator, then
// an amount, a NUL and a cost expression.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "ship/Currency.h"
#include "ship/PointsCost.h"

namespace {

constexpr std::int32_t kModes[] = {RoundUp, RoundDown, RoundNearest, NoRounding,
                                   -1,      4,         INT_MIN,      INT_MAX};
constexpr std::string_view kSeparators[] = {".", ",", "", "\xd9\xab", "::", " "};
constexpr __int128 kFive = 5 * Currency::kScale;

__int128 FloorDiv(__int128 a, __int128 b) {
    const __int128 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The rounded amount in units, exact; it may lie beyond what an amount holds.
__int128 ExpectedRounding(__int128 x, std::int32_t mode) {
    switch (mode) {
        case RoundUp:
            return x <= 0 ? 0 : -FloorDiv(-x, kFive) * kFive;
        case RoundDown:
            if (x < kFive) {
                return 0;
            }
            if (x < 2 * kFive) {
                return x == 9 * Currency::kScale ? 2 * kFive : kFive;
            }
            return FloorDiv(x, kFive) * kFive;
        case RoundNearest:
            return x <= 0 ? 0 : FloorDiv(x + 2 * Currency::kScale, kFive) * kFive;
        default:
            return x;
    }
}

void CheckRounding(Currency amount, std::int32_t mode) {
    const Currency rounded = ApplyRounding(amount, mode);
    if (!amount.IsValid()) {
        FUZZ_CHECK(!rounded.IsValid());
        return;
    }
    const __int128 expected = ExpectedRounding(amount.Units(), mode);
    if (expected > std::numeric_limits<std::int64_t>::max()) {
        FUZZ_CHECK(!rounded.IsValid());
        return;
    }
    FUZZ_CHECK(rounded.IsValid());
    FUZZ_CHECK(rounded.Units() == expected);
}

// An amount prints as text that reads back as the same amount.
void CheckParse(std::string_view text, std::string_view separator) {
    const Currency withSeparator = ParseAmount(text, separator);
    FUZZ_CHECK(withSeparator.IsValid());
    FUZZ_CHECK(ParseAmount(withSeparator.ToString(), ".") == withSeparator);
    // The fuzzer runs in the "C" locale, whose separator is '.'.
    const Currency plain = ParseAmount(text);
    FUZZ_CHECK(plain.IsValid());
    FUZZ_CHECK(plain == ParseAmount(text, "."));
}

// Terms are an operator and a number; a number without an operator counts for
// nothing, and an operator with no number before the next one is replaced.
Currency ReferenceExpression(Currency base, std::string_view text) {
    Currency result;
    char pending = 0;
    std::string number;
    const auto apply = [&] {
        const Currency value = ParseAmount(number);
        if (pending == '*') {
            result += base * value;
        } else if (pending == '+') {
            result += value;
        } else if (pending == '-') {
            result -= value;
        }
        number.clear();
    };
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            break;
        }
        if (c == '*' || c == '+' || c == '-') {
            if (!number.empty()) {
                apply();
            }
            pending = c;
        } else {
            number.push_back(c);
        }
    }
    if (!number.empty()) {
        apply();
    }
    return result;
}

void CheckExpression(Currency base, std::string_view text) {
    const Currency value = EvaluateCostExpression(base, text);
    const Currency expected = ReferenceExpression(base, text);
    FUZZ_CHECK(value.IsValid() == expected.IsValid());
    if (expected.IsValid()) {
        FUZZ_CHECK(value == expected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::int32_t mode = kModes[data[0] % std::size(kModes)];
    const std::string_view separator = kSeparators[data[1] % std::size(kSeparators)];
    const std::string_view rest = AsText(data + 2, size - 2);
    const std::size_t nul = rest.find('\0');
    const std::string_view amountText = rest.substr(0, nul);
    std::string_view expression =
        nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    // Expressions come from record fields, which never hold a NUL.
    expression = expression.substr(0, expression.find('\0'));

    CheckParse(amountText, separator);
    const Currency base = ParseAmount(amountText, separator);
    CheckRounding(base, mode);
    CheckExpression(base, expression);

    const Currency cost = EvaluateCostExpression(base, expression);
    CheckRounding(cost, mode);
    // Sums that overflowed must stay invalid through rounding.
    CheckRounding(Currency::Invalid(), mode);
    CheckRounding(Currency::FromUnits(std::numeric_limits<std::int64_t>::max() - (data[0] % 7)),
                  mode);
    CheckRounding(Currency::FromUnits(std::numeric_limits<std::int64_t>::min() + (data[1] % 7)),
                  mode);
    return 0;
}
