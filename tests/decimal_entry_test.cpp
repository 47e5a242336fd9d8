#include "tests/oracle.h"
#include "tests/recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using enum FieldId;

// Types the target over the field's text, one selection of one character at a time,
// as a user does to a text that the program wrote longer than the field's limit.
void TypeOver(Bench &bench, FieldId field, const std::string &target)
{
    ASSERT_EQ(bench.Utf8Of(field).size(), target.size());
    for (std::size_t at = 0; at < target.size(); ++at) {
        const int from = static_cast<int>(at);
        bench.Replace(field, from, from + 1, target.substr(at, 1));
        ASSERT_EQ(bench.Utf8Of(field).size(), target.size());
    }
}

// 2^53 - 1 is the largest whole value that the program converts: from 2^53 on, a
// 64-bit real no longer holds every whole number, and the digits written for a value
// could be those of its neighbour. Such a value gives the calculation error and empties
// both fields. A decimal text that long only comes from the program (Enter in Binary
// with 7 and 50 ones gives 2^53 - 1), and a user types over it.
TEST(DecimalEntry, ValuesFrom2To53OnGiveTheCalculationError)
{
    struct Case {
        const char *typedOver;
        std::uint64_t exact; // the value converted, when there is one
    } const cases[] = {
        {"9007199254740991", 9007199254740991},
        {"9007199254740992", 0},
        {"9007199254740993", 0},
        {"9999999999999999", 0},
        {"0000000000000001", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typedOver);
        Bench bench;
        bench.Set(Text3, "7" + std::string(50, '1'));
        bench.Enter(Text3);
        ASSERT_EQ(bench.Utf8Of(Text1), "9007199254740991");
        bench.Enter(Text1);
        ASSERT_EQ(bench.Utf8Of(Text2), "1FFFFFFFFFFFFF");
        TypeOver(bench, Text1, c.typedOver);
        ASSERT_EQ(bench.Utf8Of(Text1), c.typedOver);
        bench.recorder.prompts.clear();
        bench.Enter(Text1);
        if (c.exact != 0) {
            EXPECT_EQ(bench.Utf8Of(Text3), InBase(c.exact, 2));
            EXPECT_EQ(bench.Utf8Of(Text2), InBase(c.exact, 16));
            EXPECT_TRUE(bench.recorder.prompts.empty());
        } else {
            EXPECT_EQ(bench.Utf8Of(Text3), "");
            EXPECT_EQ(bench.Utf8Of(Text2), "");
            EXPECT_EQ(bench.recorder.prompts, std::vector<std::string>{"Calculation Error !!"});
        }
    }
}

TEST(DecimalEntry, WholeValuesMatchTheStandardFormatting)
{
    std::vector<std::uint64_t> values{1, 255, 9999999999};
    for (int bits = 1; bits <= 33; ++bits) {
        const std::uint64_t power = std::uint64_t{1} << bits;
        values.insert(values.end(), {power - 1, power, power + 1});
    }
    for (const std::uint64_t value : values) {
        SCOPED_TRACE(value);
        Bench bench;
        bench.Set(Text1, InBase(value, 10));
        bench.Enter(Text1);
        EXPECT_EQ(bench.Utf8Of(Text3), InBase(value, 2));
        EXPECT_EQ(bench.Utf8Of(Text2), InBase(value, 16));
        EXPECT_TRUE(bench.recorder.prompts.empty());
    }
}

TEST(DecimalEntry, KnownResults)
{
    struct Case {
        const char *text;
        const char *binary;
        const char *hexadecimal;
    } const cases[] = {
        {"9999999999", "1001010100000010111110001111111111", "2540BE3FF"},
        {"2147483647", "1111111111111111111111111111111", "7FFFFFFF"},
        {"0", "0", "0"},
        {"000", "0", "0"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Bench bench;
        bench.Set(Text1, c.text);
        bench.Enter(Text1);
        EXPECT_EQ(bench.Utf8Of(Text3), c.binary);
        EXPECT_EQ(bench.Utf8Of(Text2), c.hexadecimal);
    }
}

// A value written by the program is not cut at the decimal field's limit, and Enter
// converts all of it.
TEST(DecimalEntry, ConvertsAFifteenDigitValueThatTheProgramWrote)
{
    Bench bench;
    bench.Set(Text2, "FFFFFFFFFFFF");
    bench.Enter(Text2);
    ASSERT_EQ(bench.Utf8Of(Text1), "281474976710655");
    bench.Set(Text3, "");
    bench.Set(Text2, "");
    bench.Enter(Text1);
    EXPECT_EQ(bench.Utf8Of(Text3), std::string(48, '1'));
    EXPECT_EQ(bench.Utf8Of(Text2), "FFFFFFFFFFFF");
}

// Fractions and signs reach the conversion only through characters that the
// last-character check lets pass, as in 2.5 typed as 2, x, 5 and the x replaced.
TEST(DecimalEntry, FractionsAndNegativeValues)
{
    struct Case {
        const char *text;
        const char *binary;
        const char *hexadecimal;
        std::vector<std::string> prompts;
    } const cases[] = {
        {"2.5", "10", "2", {}},
        {"31.7", "11111", "20", {}},
        {"15.6", "1111", "", {"Calculation Error !!"}},
        {"0.5", "0", "0", {}},
        {"-7", "", "", {}},
        {"-0.5", "", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Bench bench;
        bench.Set(Text1, c.text);
        bench.Enter(Text1);
        EXPECT_EQ(bench.Utf8Of(Text3), c.binary);
        EXPECT_EQ(bench.Utf8Of(Text2), c.hexadecimal);
        EXPECT_EQ(bench.recorder.prompts, c.prompts);
    }
}

// Over the program's "incalculable !", the binary digits come first, then the
// hexadecimal ones replace it.
TEST(DecimalEntry, WritesBinaryThenHexadecimalOverIncalculable)
{
    Bench bench;
    bench.Set(Text3, "00101"); // a length with no hexadecimal form
    bench.Enter(Text3);
    ASSERT_EQ(bench.Utf8Of(Text1), "5");
    ASSERT_EQ(bench.Utf8Of(Text2), "incalculable !");
    bench.recorder.log.clear();
    bench.Enter(Text1);
    EXPECT_EQ(bench.recorder.log, (std::vector<std::string>{"Text3 <- 101", "Text2 <- 5"}));
}

TEST(DecimalEntry, OnlyTheFocusedFieldConverts)
{
    Bench bench;
    bench.Set(Text1, "12");
    bench.Set(Text3, "1111");
    bench.Enter(Text1);
    EXPECT_EQ(bench.Utf8Of(Text3), "1100");
    EXPECT_EQ(bench.Utf8Of(Text1), "12");
    EXPECT_EQ(bench.Utf8Of(Text2), "C");
}

TEST(DecimalEntry, OtherKeysDoNothing)
{
    Bench bench;
    bench.Set(Text1, "255");
    bench.recorder.log.clear();
    for (const char32_t key : {U'a', U'1', U'\n', U'\x0e'})
        bench.form.KeyPress(key);
    EXPECT_TRUE(bench.recorder.log.empty());
}

// A run interrupted by another (here: Enter in the binary field while the error
// message is up) goes on with its own digits once the message is dismissed.
TEST(DecimalEntry, AnInterruptedRunKeepsItsOwnValues)
{
    Bench bench;
    bench.Set(Text3, "1111");
    bench.Set(Text1, "15.6");
    bench.recorder.whileShown = [&](const Text &) {
        bench.recorder.whileShown = nullptr;
        bench.Enter(Text3);
        bench.form.Focus(Text1);
    };
    bench.Enter(Text1);
    EXPECT_EQ(bench.Utf8Of(Text1), "15");
    EXPECT_EQ(bench.Utf8Of(Text2), ""); // the outer run's emptied digits, not the inner F
}

} // namespace
