/*
 * Checks the services that read numbers from text, write them back, round them and cut text by
 * whole characters. Expected values come from hand-written tables or the standard library, except
 * that fractions are also checked by reading back what was written. Doubles are compared without
 * tolerance, since the conversions depend on exact values. Inside the loops SCOPED_TRACE names the
 * input that failed.
 */
#include "form/services.h"
#include "tests/oracle.h"
#include "tests/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

// The number is the longest start of the text that fits: blanks, a sign, digits and one point.
// Whatever follows is ignored, and a text with no such start gives 0. So "1.2.3" gives 1.2, "1e5"
// gives 1 because no exponent is read, and "0x1F" gives 0 because the reading ends at the x.
TEST(NumericValue, ReadsWhatTheTextSpells)
{
    // clang-format off
    struct Case {
        const char *text;
        double value;
    } const cases[] = {
        {"7", 7},        {"0110", 110},   {"1111", 1111}, {"", 0},          {"x1", 0},
        {"A", 0},        {"1x2", 1},      {"2.5", 2.5},   {"-7", -7},       {"+7", 7},
        {"  42", 42},    {"\t3", 3},      {"31.7", 31.7}, {"1.2.3", 1.2},   {"5.", 5},
        {".5", 0.5},     {"1e5", 1},      {"0x1F", 0},    {"-", 0},         {"12 3", 12},
        {"9999999999", 9999999999.0},    {"281474976710655", 281474976710655.0},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumericValue(FromUtf8(c.text)), c.value);
    }
}

TEST(NumericValue, IgnoresDigitsOfOtherScripts)
{
    EXPECT_EQ(NumericValue(FromUtf8("１２")), 0); // full-width digits
    EXPECT_EQ(NumericValue(FromUtf8("٣")), 0);    // Arabic-Indic three
    // A foreign digit ends the reading but leaves what was read before it.
    EXPECT_EQ(NumericValue(FromUtf8("4٣")), 4);
}

// A digit, sign, blank or point that carries a combining mark is another character,
// and the reading stops there as at any other character.
TEST(NumericValue, StopsAtACharacterOfSeveralCodePoints)
{
    // clang-format off
    struct Case {
        const char *text;
        double value;
    } const cases[] = {
        {"1\u0301", 0},        {"12\u0301", 1},  {"1\u03012", 0},    {"2.5\u0301", 2},
        {"2.\u03015", 2},       {"-\u03017", 0},   {" \u03017", 0},    {"1e\u03012", 1},
        {"3\uFE0F\u20E3", 0}, {"\u06001", 0},   {"42\r\n", 42},    {"\U0001F1EB\U0001F1F71", 0},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumericValue(FromUtf8(c.text)), c.value);
    }
}

// 400 nines lie far beyond the largest double, about 1.8e308, and give that largest value with the
// sign kept. At the other end, 1e-401 is below the smallest double above zero and gives 0.
TEST(NumericValue, NeverOverflowsToInfinity)
{
    const Text huge(400, U'9');
    EXPECT_EQ(NumericValue(huge), std::numeric_limits<double>::max());
    EXPECT_EQ(NumericValue(U"-" + huge), -std::numeric_limits<double>::max());
    EXPECT_EQ(NumericValue(U"0." + Text(400, U'0') + U"1"), 0);
}

TEST(RealText, WritesWholeValuesAsTheirExactDigits)
{
    std::mt19937_64 random(7);
    // The upper bound is included: every whole number up to 2^53 has a double of its own, so the
    // cast below loses nothing.
    std::uniform_int_distribution<std::uint64_t> below53(0, std::uint64_t{1} << 53);
    std::vector<std::uint64_t> values{0,
                                      1,
                                      255,
                                      9999999999,
                                      (std::uint64_t{1} << 48) - 1,
                                      (std::uint64_t{1} << 53) - 1,
                                      std::uint64_t{1} << 53};
    for (int i = 0; i < 2000; ++i)
        values.push_back(below53(random));
    for (const std::uint64_t value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Utf8(RealText(static_cast<double>(value))), InBase(value, 10));
    }
    // Negative zero is written without its sign.
    EXPECT_EQ(Utf8(RealText(-0.0)), "0");
    EXPECT_EQ(Utf8(RealText(-7)), "-7");
}

TEST(RealText, WritesFractionsShortAndReadableBack)
{
    for (const double value : {2.5, 31.7, 0.1, 1.0 / 3, 1e-7, 123456.789, -0.25}) {
        SCOPED_TRACE(value);
        const Text text = RealText(value);
        // An exponent would break the reading back, as NumericValue stops at the e: 1e-7 has to be
        // written out in plain decimals.
        EXPECT_EQ(text.find(U'e'), Text::npos);
        EXPECT_EQ(NumericValue(text), value);
    }
    EXPECT_EQ(Utf8(RealText(2.5)), "2.5");
    EXPECT_EQ(Utf8(RealText(0.1)), "0.1");
}

// The conversions are exact only for what a 64-bit real holds exactly: whole parts
// below 2^53, read as the text spells them.
TEST(ReadsExactly, WholePartsBelow2To53AsSpelled)
{
    struct Case {
        // What counts is the part that is read, after rounding to a double. Leading zeros change
        // nothing, "" and "x9" read as an exact 0, and the nines after the x in
        // "1x99999999999999999999" are never reached.
        const char *text;
        bool exact;
    } const cases[] = {
        {"9007199254740991", true},
        {"00009007199254740991", true},
        {"9007199254740992", false},
        {"9007199254740993", false},
        {"83010348331692982272", false},
        {"-9007199254740993", false},
        {"9007199254740991.4", true},  // the nearest real is 9007199254740991
        {"9007199254740991.5", false}, // halfway: the nearest real is 2^53
        {"3.9999999999999", true},
        {"3.99999999999999999", false}, // reads as 4
        {"0.99999999999999999", false}, // reads as 1
        {"15.6", true},
        {"0", true},
        {"", true},
        {"x9", true},
        {"1x99999999999999999999", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadsExactly(FromAscii(c.text)), c.exact);
    }
    EXPECT_FALSE(ReadsExactly(FromAscii(std::string(400, '9'))));
}

TEST(PowerOf, IsExactForTheBasesInUse)
{
    for (int exponent = 0; exponent <= 50; ++exponent) {
        SCOPED_TRACE(exponent);
        // ldexp changes only the binary exponent, so it is exact. 16 to the n is 2 to the 4n, at
        // most 2^200 here: past 2^53, yet exact, because a power of two needs a single significant
        // bit.
        EXPECT_EQ(PowerOf(2, exponent), std::ldexp(1.0, exponent));
        EXPECT_EQ(PowerOf(16, exponent), std::ldexp(1.0, 4 * exponent));
    }
}

TEST(RoundToInt64, RoundsHalfwayToEvenAndHoldsItsRange)
{
    EXPECT_EQ(RoundToInt64(2.5), 2);
    EXPECT_EQ(RoundToInt64(3.5), 4);
    EXPECT_EQ(RoundToInt64(15.6), 16);
    EXPECT_EQ(RoundToInt64(-0.4), 0);
    // One more than a signed 32-bit integer holds, so a result narrowed on the way would show.
    EXPECT_EQ(RoundToInt64(2147483648.0), 2147483648);
    EXPECT_EQ(RoundToInt64(9999999999.0), 9999999999);
    // Converting a double outside the target's range is undefined in C++, so values past either
    // end must give that end, and NaN must give 0.
    EXPECT_EQ(RoundToInt64(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(RoundToInt64(-1e30), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(RoundToInt64(std::nan("")), 0);
}

TEST(TextServices, CountAndCutWholeCharacters)
{
    // The emoji takes four bytes in UTF-8 and two units in UTF-16 but counts as one character. A
    // count beyond the length gives the whole text, and a negative one gives none.
    const Text text = FromUtf8("a😀é1");
    EXPECT_EQ(TextLength(text), 4);
    EXPECT_EQ(Utf8(LeftText(text, 2)), "a😀");
    EXPECT_EQ(Utf8(RightText(text, 1)), "1");
    EXPECT_EQ(Utf8(RightText(text, 9)), "a😀é1");
    EXPECT_EQ(Utf8(LeftText(text, -1)), "");
    EXPECT_EQ(CharCode(RightText(LeftText(text, 2), 1)), U'\U0001F600');
    // A code point past 16 bits whose low half is '0' is still no digit.
    EXPECT_EQ(CharCode(Text(1, U'\U00010030')), char32_t{0x10030});
    EXPECT_EQ(Utf8(DigitText(7)), "7");
    EXPECT_EQ(Utf8(JoinText(U"ab", U"c")), "abc");
}

TEST(Int16Death, OverflowStopsWithAMessage)
{
    // The statement runs in a child process, so its abort does not end the test run; the string is
    // a pattern sought in what the child writes to stderr.
    EXPECT_DEATH(
        {
            Int16 counter = 32767;
            counter += 1;
        },
        "16-bit counter");
    // Out of range from the start, so construction is checked as well as addition.
    EXPECT_DEATH(Int16{40000}, "16-bit counter");
}

} // namespace
