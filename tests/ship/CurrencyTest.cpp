/*
 * Tests Currency, an amount kept as a signed 64-bit count in which 10000 counts make one whole
 * point, and ParseAmount, which reads such amounts from text. The arithmetic tests check that
 * sums, differences and products are exact. They also check that any overflow, or any invalid
 * operand, gives Invalid rather than a wrapped count. Further tests cover truncation to whole
 * points, the shortest decimal text, rounding beyond four decimals when parsing, and which decimal
 * separators are accepted. The locale tests change LC_NUMERIC for the whole process and put the
 * previous setting back right after parsing.
 */
#include "ship/Currency.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The extremes of the count a Currency holds; the tests step one past them to provoke overflow.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Builds an amount from its raw count, so Units(25000) is 2.5 points.
Currency Units(std::int64_t units) {
    return Currency::FromUnits(units);
}

// Counts add directly: 25000 − 7500 = 17500 reads "1.75". Negating kMin has no 64-bit result, so 0
// − kMin is invalid, while kMax + kMin = −1 fits and stays valid.
TEST(CurrencyTest, SumsAndDifferencesAreExactAndOverflowIsInvalid) {
    EXPECT_EQ((Units(25000) + Units(-7500)).ToString(), "1.75");
    EXPECT_EQ((Units(25000) - Units(30001)).ToString(), "-0.5001");
    EXPECT_FALSE((Units(kMax) + Units(1)).IsValid());
    EXPECT_FALSE((Units(kMin) - Units(1)).IsValid());
    EXPECT_FALSE((Units(0) - Units(kMin)).IsValid());
    EXPECT_TRUE((Units(kMax) + Units(kMin)).IsValid());
}

// Invalid absorbs every operand, even a multiplication by zero; it converts to 0 whole points and
// prints as the word INVALID.
TEST(CurrencyTest, InvalidStaysInvalid) {
    const Currency invalid = Currency::Invalid();
    EXPECT_FALSE((invalid + Units(1)).IsValid());
    EXPECT_FALSE((Units(1) + invalid).IsValid());
    EXPECT_FALSE((Units(1) - invalid).IsValid());
    EXPECT_FALSE((invalid * 0).IsValid());
    EXPECT_FALSE((invalid * Units(0)).IsValid());
    EXPECT_FALSE((Units(0) * invalid).IsValid());
    EXPECT_EQ(invalid.ToWholePoints(), 0);
    EXPECT_EQ(invalid.ToString(), "INVALID");
}

// FromWhole scales by kScale, so −42 becomes −420000; kMax / kScale is the largest whole number
// whose scaled count still fits, and one more overflows.
TEST(CurrencyTest, WholeNumbersBeyondTheCountAreInvalid) {
    EXPECT_EQ(Currency::FromWhole(-42).Units(), -420000);
    EXPECT_TRUE(Currency::FromWhole(kMax / Currency::kScale).IsValid());
    EXPECT_FALSE(Currency::FromWhole(kMax / Currency::kScale + 1).IsValid());
    EXPECT_FALSE(Currency::FromWhole(kMin).IsValid());
}

// A plain integer factor scales the count with no rescaling; kMax / 2 + 1 doubled is kMax + 1, and
// −kMin does not exist, so both are invalid.
TEST(CurrencyTest, TimesWholeNumberIsExactAndOverflowIsInvalid) {
    EXPECT_EQ((Units(25000) * -3).Units(), -75000);
    EXPECT_FALSE((Units(kMax / 2 + 1) * 2).IsValid());
    EXPECT_FALSE((Units(kMin) * -1).IsValid());
}

// Raw counts of the two factors and the raw count their product must have.
struct ProductCase {
    std::int64_t a;
    std::int64_t b;
    std::int64_t units;  // expected
};

class AmountProductTest : public testing::TestWithParam<ProductCase> {};

// An amount times an amount is a × b / kScale with the fraction dropped toward zero: 25000 × 3333
// = 83,325,000, divided by 10000 is 8332.5, kept as 8332.
TEST_P(AmountProductTest, TruncatesTowardZero) {
    const ProductCase& c = GetParam();
    const Currency product = Units(c.a) * Units(c.b);
    ASSERT_TRUE(product.IsValid());
    EXPECT_EQ(product.Units(), c.units);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AmountProductTest,
    testing::Values(ProductCase{25000, 3333, 8332},    // 2.5 x 0.3333 = 0.8332(5)
                    ProductCase{-25000, 3333, -8332},  // toward zero, not down
                    ProductCase{-25000, -3333, 8332},  //
                    ProductCase{1, 1, 0},              // 0.0001 squared
                    ProductCase{30000, 10000, 30000},  // x 1 keeps the amount
                    // 1e9 x 1000 points: the product of the counts needs more
                    // than 64 bits, the result does not.
                    ProductCase{10'000'000'000'000, 10'000'000, 10'000'000'000'000'000}));

// 1e16 × 1e16 / 1e4 is 1e28 counts, far past the range. kMin times −1.0 would be −kMin and fails,
// but kMin times 1.0 comes back as kMin exactly.
TEST(CurrencyTest, AmountProductBeyondTheCountIsInvalid) {
    EXPECT_FALSE((Units(10'000'000'000'000'000) * Units(10'000'000'000'000'000)).IsValid());
    EXPECT_FALSE((Units(kMin) * Units(-10000)).IsValid());
    EXPECT_EQ((Units(kMin) * Units(10000)).Units(), kMin);
}

// Only the whole part is kept, toward zero: 12.5 gives 12 and −0.9999 gives 0. The result is
// 32-bit: the int32 minimum survives, while 2^31 is out of range and yields 0.
TEST(CurrencyTest, WholePointsDropTheFractionTowardZero) {
    EXPECT_EQ(Units(125000).ToWholePoints(), 12);
    EXPECT_EQ(Units(-125000).ToWholePoints(), -12);
    EXPECT_EQ(Units(-9999).ToWholePoints(), 0);
    EXPECT_EQ(Currency::FromWhole(std::numeric_limits<std::int32_t>::min()).ToWholePoints(),
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Currency::FromWhole(std::int64_t{1} << 31).ToWholePoints(), 0);
}

TEST(CurrencyTest, ComparesByValue) {
    EXPECT_TRUE(Units(5) > Units(4));
    EXPECT_TRUE(Units(5) >= Units(5));
    EXPECT_TRUE(Units(-5) == Units(-5));
    EXPECT_FALSE(Units(-5) == Units(5));
}

// Trailing zeros and a bare point are dropped, so 120000 prints "12"; kMin needs all four
// decimals.
TEST(CurrencyTest, TextShowsOnlyTheDecimalsNeeded) {
    EXPECT_EQ(Units(0).ToString(), "0");
    EXPECT_EQ(Units(120000).ToString(), "12");
    EXPECT_EQ(Units(-1).ToString(), "-0.0001");
    EXPECT_EQ(Units(kMin).ToString(), "-922337203685477.5808");
}

// An input text and the raw count it must yield.
struct ParseCase {
    const char* text;
    std::int64_t units;  // expected; 0 for text that is not an amount
};

// Lets a failing case show its input text in the test output.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParseAmountTest : public testing::TestWithParam<ParseCase> {};

// Every case in both suites below must come back valid. Text that is not an amount, or that is too
// large for the count, reads as a valid zero, never as Invalid.
TEST_P(ParseAmountTest, ReadsTheNumberWithPointAsSeparator) {
    const Currency amount = ParseAmount(GetParam().text, ".");
    EXPECT_TRUE(amount.IsValid());
    EXPECT_EQ(amount.Units(), GetParam().units);
}

// Rounding past four decimals, traced: "1.23455" is 12345.5 counts, a tie, so it goes to the even
// 12346; "1.23445" is 12344.5 and stays 12344; "1.234450001" is just above the tie and becomes
// 12345.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParseAmountTest,
    testing::Values(ParseCase{"2.5", 25000}, ParseCase{"12", 120000}, ParseCase{"+3", 30000},
                    ParseCase{"-0.5", -5000}, ParseCase{".5", 5000}, ParseCase{"5.", 50000},
                    ParseCase{"0007.0100", 70100}, ParseCase{"0.3333", 3333},
                    // Blanks around the number are what fields of a file carry.
                    ParseCase{" 2.5 ", 25000}, ParseCase{"\t-4\r\n", -40000},
                    // Beyond four decimals: nearest, a tie to the even count.
                    ParseCase{"1.23456", 12346}, ParseCase{"1.23454", 12345},
                    ParseCase{"1.23455", 12346}, ParseCase{"1.23445", 12344},
                    ParseCase{"1.234450001", 12345}, ParseCase{"0.00005", 0},
                    ParseCase{"-0.33335", -3334},
                    // The edges of the count.
                    ParseCase{"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
                    ParseCase{"-922337203685477.5808", std::numeric_limits<std::int64_t>::min()},
                    ParseCase{"000000000000000000000000000001", 10000}));

// The edges fail by one count: 922337203685477.5808 is kMax + 1, and …58075 is kMax + 0.5, a tie
// whose even neighbour is kMax + 1, so rounding pushes it out.
INSTANTIATE_TEST_SUITE_P(
    NotAnAmount, ParseAmountTest,
    testing::Values(ParseCase{"", 0}, ParseCase{"   ", 0}, ParseCase{"-", 0}, ParseCase{".", 0},
                    ParseCase{"abc", 0}, ParseCase{"12abc", 0}, ParseCase{"x12", 0},
                    ParseCase{"1.5.2", 0}, ParseCase{"- 5", 0}, ParseCase{"+-5", 0},
                    ParseCase{"1 000", 0}, ParseCase{"1,000", 0}, ParseCase{"1,5", 0},
                    ParseCase{"$5", 0}, ParseCase{"5 pts", 0}, ParseCase{"1e3", 0},
                    ParseCase{"(5)", 0}, ParseCase{"0x10", 0},
                    // Too large for the count, also after rounding the decimals.
                    ParseCase{"922337203685477.5808", 0}, ParseCase{"-922337203685477.5809", 0},
                    ParseCase{"922337203685477.58075", 0},
                    ParseCase{"99999999999999999999999999999999999999999", 0}));

// Plain texts take a shorter road; a blank in front sends the same text down the
// full one, and both must read it alike, at every length and every decimal.
TEST(ParseAmountTest, PlainTextsReadAsTheFullReadingReadsThem) {
    // Whole numbers, one to five decimals, the 15-digit edge, doubled or stray separators and
    // trailing letters. "9999999999999.99995" is a tie whose even neighbour carries into the whole
    // part.
    const std::string texts[] = {"0",
                                 "7",
                                 "12",
                                 "007",
                                 "1.",
                                 "1.5",
                                 "0.0001",
                                 "2.25",
                                 "3.125",
                                 "99.9999",
                                 "1.00005",
                                 "1.23456",
                                 "12345678901234",
                                 "123456789012345",
                                 "12345678901234.5678",
                                 "922337203685477",
                                 "1..5",
                                 "1.5.",
                                 "1.x",
                                 "5a",
                                 "1.-5",
                                 "9999999999999.99995"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Text is compared as well as validity, so two valid but different counts still fail.
        const Currency plain = ParseAmount(text);
        const Currency full = ParseAmount(" " + text);
        EXPECT_EQ(plain.IsValid(), full.IsValid());
        EXPECT_EQ(plain.ToString(), full.ToString());
    }
}

// The given separator works beside the point, but only one separator of either kind may appear, so
// "1,5.2" and "1,000,5" read as 0. A separator of several bytes must match all of them; its first
// byte alone is not a separator.
TEST(ParseAmountLocaleTest, AcceptsTheLocaleSeparatorBesidesThePoint) {
    EXPECT_EQ(ParseAmount("1,5", ",").Units(), 15000);
    EXPECT_EQ(ParseAmount("1.5", ",").Units(), 15000);
    EXPECT_EQ(ParseAmount("-,25", ",").Units(), -2500);
    EXPECT_EQ(ParseAmount("1,5.2", ",").Units(), 0);
    EXPECT_EQ(ParseAmount("1,000,5", ",").Units(), 0);
    // A separator of more than one byte (U+066B).
    EXPECT_EQ(ParseAmount("1\xD9\xAB"
                          "5",
                          "\xD9\xAB")
                  .Units(),
              15000);
    EXPECT_EQ(ParseAmount("1\xD9"
                          "5",
                          "\xD9\xAB")
                  .Units(),
              0);
}

// The plain overload asks the process's locale; this needs a comma locale on the
// machine and is skipped where there is none.
TEST(ParseAmountLocaleTest, UsesTheProcessLocale) {
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* found = nullptr;
    // The first of these names the system accepts is used; a setlocale call that fails leaves the
    // current setting in place.
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            found = name;
            break;
        }
    }
    if (found == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    const std::int64_t comma = ParseAmount("2,5").Units();
    const std::int64_t point = ParseAmount("2.5").Units();
    // Restored right after parsing, so the comma locale does not outlive this test.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(comma, 25000);
    EXPECT_EQ(point, 25000);
}

TEST(ParseAmountLocaleTest, PointOnlyInTheCLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The C locale's decimal point is '.', so here the plain overload accepts only the point and
    // "2,5" reads as 0.
    std::setlocale(LC_NUMERIC, "C");
    const std::int64_t point = ParseAmount("2.5").Units();
    const std::int64_t comma = ParseAmount("2,5").Units();
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(point, 25000);
    EXPECT_EQ(comma, 0);
}

}  // namespace
