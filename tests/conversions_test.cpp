#include "tests/oracle.h"
#include "tests/recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using enum FieldId;

std::string Lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    return text;
}

std::vector<std::uint64_t> RoundTripValues()
{
    std::vector<std::uint64_t> values;
    for (std::uint64_t value = 0; value <= 65535; ++value)
        values.push_back(value);
    std::mt19937_64 random(2026);
    std::uniform_int_distribution<std::uint64_t> below48(0, (std::uint64_t{1} << 48) - 1);
    for (int i = 0; i < 5000; ++i)
        values.push_back(below48(random));
    return values;
}

// Enter in the hexadecimal field, in either case and with leading zeros: the
// decimal value, and four binary digits for every hexadecimal one.
TEST(HexadecimalEntry, RoundTripsAgainstTheStandardFormatting)
{
    Bench bench;
    int variant = 0;
    for (const std::uint64_t value : RoundTripValues()) {
        std::string typed = InBase(value, 16);
        if (variant % 3 == 1)
            typed = Lower(typed);
        if (variant % 3 == 2 && typed.size() < 12)
            typed = "0" + typed;
        ++variant;
        bench.Set(Text2, typed);
        bench.Enter(Text2);
        ASSERT_EQ(bench.Utf8Of(Text1), InBase(value, 10)) << typed;
        ASSERT_EQ(bench.Utf8Of(Text3), Padded(InBase(value, 2), 4 * typed.size())) << typed;
        ASSERT_EQ(bench.Utf8Of(Text2), typed);
    }
    EXPECT_TRUE(bench.recorder.prompts.empty());
}

// Enter in the binary field: padded to whole groups it has a hexadecimal form;
// without padding only when its length happens to be a multiple of four.
TEST(BinaryEntry, RoundTripsAgainstTheStandardFormatting)
{
    Bench bench;
    for (const std::uint64_t value : RoundTripValues()) {
        const std::string bits = InBase(value, 2);
        const std::string padded = Padded(bits, (bits.size() + 3) / 4 * 4);
        for (const std::string &typed : {padded, bits}) {
            bench.Set(Text3, typed);
            bench.Enter(Text3);
            ASSERT_EQ(bench.Utf8Of(Text1), InBase(value, 10)) << typed;
            const std::string hexadecimal = typed.size() % 4 == 0
                                                ? Padded(InBase(value, 16), typed.size() / 4)
                                                : "incalculable !";
            ASSERT_EQ(bench.Utf8Of(Text2), hexadecimal) << typed;
            ASSERT_EQ(bench.Utf8Of(Text3), typed);
        }
    }
    EXPECT_TRUE(bench.recorder.prompts.empty());
}

TEST(BinaryEntry, OnlyWholeGroupsUpToFortyEightDigitsHaveAHexadecimalForm)
{
    for (std::size_t length = 0; length <= 51; ++length) {
        SCOPED_TRACE(length);
        Bench bench;
        bench.Set(Text3, std::string(length, '1'));
        bench.Enter(Text3);
        const bool convertible = length % 4 == 0 && length <= 48;
        EXPECT_EQ(bench.Utf8Of(Text2),
                  convertible ? std::string(length / 4, 'F') : "incalculable !");
        EXPECT_EQ(bench.Utf8Of(Text1), InBase((std::uint64_t{1} << length) - 1, 10));
    }
}

TEST(Conversions, KnownResults)
{
    // clang-format off
    struct Case {
        FieldId field;
        const char *typed;
        const char *text1;
        const char *text2;
        const char *text3;
        std::vector<std::string> prompts;
    } const cases[] = {
        {Text2, "FF", "255", "FF", "11111111", {}},
        {Text2, "ff", "255", "ff", "11111111", {}},
        {Text2, "0", "0", "0", "0000", {}},
        {Text2, "00A", "10", "00A", "000000001010", {}},
        {Text2, "", "0", "", "", {}},
        {Text2, "FFFFFFFFFFFF", "281474976710655", "FFFFFFFFFFFF", "111111111111111111111111111111111111111111111111", {}},
        {Text2, "1G2", "258", "", "", {"Please enter 0,1,2,3,4,5,6,7,8,9 or A,B,C,D,E,F !!! Nothing else is allowed !!"}},
        {Text3, "11111111", "255", "FF", "11111111", {}},
        {Text3, "0101", "5", "5", "0101", {}},
        {Text3, "0110", "6", "6", "0110", {}},
        {Text3, "00000000", "0", "00", "00000000", {}},
        {Text3, "101", "5", "incalculable !", "101", {}},
        {Text3, "", "0", "", "", {}},
        {Text3, "111111111111111111111111111111111111111111111111", "281474976710655", "FFFFFFFFFFFF", "111111111111111111111111111111111111111111111111", {}},
        {Text3, "111111111111111111111111111111111111111111111111111", "2251799813685247", "incalculable !", "111111111111111111111111111111111111111111111111111", {}},
        {Text3, "1201", "17", "", "", {"Please enter only 0 or 1 !!"}},
        {Text3, "12011111", "287", "F", "", {"Please enter only 0 or 1 !!"}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Bench bench;
        bench.Set(Text1, "7");
        bench.Set(c.field, c.typed);
        bench.recorder.prompts.clear();
        bench.Enter(c.field);
        EXPECT_EQ(bench.Utf8Of(Text1), c.text1);
        EXPECT_EQ(bench.Utf8Of(Text2), c.text2);
        EXPECT_EQ(bench.Utf8Of(Text3), c.text3);
        EXPECT_EQ(bench.recorder.prompts, c.prompts);
    }
}

TEST(Conversions, HexadecimalEntryWritesDecimalThenBinary)
{
    Bench bench;
    bench.Set(Text2, "1G2");
    bench.Set(Text3, "1");
    bench.recorder.log.clear();
    bench.Enter(Text2);
    EXPECT_EQ(bench.recorder.log, (std::vector<std::string>{
                                      "Text2 <- ",
                                      "prompt Please enter 0,1,2,3,4,5,6,7,8,9 or A,B,C,D,E,F !!! "
                                      "Nothing else is allowed !!",
                                      "Text1 <- 258", "Text3 <- "}));
}

// Types the key over every character of the field but the last, which the check reads,
// one selection of one character at a time.
void TypeOverAllButTheLast(Bench &bench, FieldId field, char key)
{
    const std::size_t length = bench.Utf8Of(field).size();
    for (std::size_t at = 0; at + 1 < length; ++at) {
        const int from = static_cast<int>(at);
        bench.Replace(field, from, from + 1, std::string(1, key));
    }
}

// What Enter in Binary must write into Decimal: each character's digit times its power
// of two, summed exactly. Binary texts stay under 64 characters, so this cannot overflow.
std::uint64_t BinaryWeight(const std::string &text)
{
    std::uint64_t total = 0;
    for (const char c : text)
        total = 2 * total + static_cast<std::uint64_t>(c >= '0' && c <= '9' ? c - '0' : 0);
    return total;
}

constexpr std::uint64_t kTwoTo53 = std::uint64_t{1} << 53;

// Rounds of Enter in Binary, Enter in Decimal, and a digit typed over the binary text
// that the program wrote: each round may make a larger value and a longer text. Every
// value written is exact, and from 2^53 on, where a 64-bit real no longer holds every
// whole number, Decimal is emptied with the calculation error instead.
TEST(Conversions, RoundsOnLongBinaryTextsThatTheProgramWrote)
{
    struct Case {
        std::string typed;
        char typedOver;
    } const cases[] = {
        {std::string(50, '9') + "1", '9'}, {"7" + std::string(50, '1'), '9'},
        {"7" + std::string(50, '1'), '0'}, {"4" + std::string(50, '0'), '1'},
        {"2" + std::string(50, '0'), '3'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed + " then " + c.typedOver);
        Bench bench;
        bench.Set(Text3, c.typed);
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE(round);
            const std::uint64_t weight = BinaryWeight(bench.Utf8Of(Text3));
            bench.recorder.prompts.clear();
            bench.Enter(Text3);
            if (weight < kTwoTo53) {
                EXPECT_EQ(bench.Utf8Of(Text1), InBase(weight, 10));
                EXPECT_TRUE(bench.recorder.prompts.empty());
            } else {
                EXPECT_EQ(bench.Utf8Of(Text1), "");
                EXPECT_EQ(bench.recorder.prompts, std::vector<std::string>{"Calculation Error !!"});
            }
            bench.Enter(Text1);
            if (weight < kTwoTo53) {
                EXPECT_EQ(bench.Utf8Of(Text3), InBase(weight, 2));
                EXPECT_EQ(bench.Utf8Of(Text2), InBase(weight, 16));
            } else {
                EXPECT_EQ(bench.Utf8Of(Text3), "");
                EXPECT_EQ(bench.Utf8Of(Text2), "");
            }
            TypeOverAllButTheLast(bench, Text3, c.typedOver);
        }
    }
}

// The same through Hexa: the 14 digits written for 2^53 - 1, typed over with F, give a
// sum from 2^53 on; the binary digits, read group by group, are still exact.
TEST(Conversions, FourteenHexadecimalDigitsThatTheProgramWroteTypedOver)
{
    Bench bench;
    bench.Set(Text3, "7" + std::string(50, '1'));
    bench.Enter(Text3);
    bench.Enter(Text1);
    ASSERT_EQ(bench.Utf8Of(Text2), "1FFFFFFFFFFFFF");
    bench.Enter(Text2);
    EXPECT_EQ(bench.Utf8Of(Text1), "9007199254740991");
    EXPECT_EQ(bench.Utf8Of(Text3), Padded(InBase(kTwoTo53 - 1, 2), 56));
    EXPECT_TRUE(bench.recorder.prompts.empty());

    bench.Replace(Text2, 0, 1, "F"); // F typed over the 1
    bench.Enter(Text2);
    EXPECT_EQ(bench.Utf8Of(Text1), "");
    EXPECT_EQ(bench.Utf8Of(Text3), std::string(56, '1'));
    EXPECT_EQ(bench.recorder.prompts, std::vector<std::string>{"Calculation Error !!"});
}

// The overview's request, from the first keystroke to the three fields.
TEST(Conversions, ATypicalRequest)
{
    Bench bench;
    bench.Type(Text1, "255");
    bench.Enter(Text1);
    EXPECT_EQ(bench.recorder.log, (std::vector<std::string>{"Text3 <- 11111111", "Text2 <- FF"}));
    EXPECT_EQ(bench.Utf8Of(Text1), "255");
    EXPECT_EQ(bench.Utf8Of(Text2), "FF");
    EXPECT_EQ(bench.Utf8Of(Text3), "11111111");
}

} // namespace
