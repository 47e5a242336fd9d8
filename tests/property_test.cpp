// Any whole value that a field accepts, typed into it key by key and converted with
// Enter, gives the other two fields exactly, by the standard library's formatting.
#include "tests/oracle.h"
#include "tests/recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using enum FieldId;

// Every value up to 65535, then seeded random values up to the field's largest.
std::vector<std::uint64_t> Values(std::uint64_t largest)
{
    std::vector<std::uint64_t> values;
    for (std::uint64_t value = 0; value <= 65535; ++value)
        values.push_back(value);
    std::mt19937_64 random(largest);
    std::uniform_int_distribution<std::uint64_t> upTo(65536, largest);
    for (int i = 0; i < 3000; ++i)
        values.push_back(upTo(random));
    values.push_back(largest);
    return values;
}

void TypeAndEnter(Bench &bench, FieldId field, const std::string &keys)
{
    bench.Set(field, ""); // the user clears the field first
    bench.Type(field, keys);
    bench.Enter(field);
}

TEST(TypedValues, DecimalGivesBinaryAndHexadecimal)
{
    Bench bench;
    for (const std::uint64_t value : Values(9999999999)) {
        TypeAndEnter(bench, Text1, InBase(value, 10));
        ASSERT_EQ(bench.Utf8Of(Text3), InBase(value, 2)) << value;
        ASSERT_EQ(bench.Utf8Of(Text2), InBase(value, 16)) << value;
    }
    EXPECT_TRUE(bench.recorder.prompts.empty());
}

TEST(TypedValues, HexadecimalGivesDecimalAndBinary)
{
    Bench bench;
    for (const std::uint64_t value : Values((std::uint64_t{1} << 48) - 1)) {
        const std::string typed = InBase(value, 16);
        TypeAndEnter(bench, Text2, typed);
        ASSERT_EQ(bench.Utf8Of(Text1), InBase(value, 10)) << typed;
        ASSERT_EQ(bench.Utf8Of(Text3), Padded(InBase(value, 2), 4 * typed.size())) << typed;
    }
    EXPECT_TRUE(bench.recorder.prompts.empty());
}

TEST(TypedValues, BinaryGivesDecimalAndHexadecimal)
{
    Bench bench;
    for (const std::uint64_t value : Values((std::uint64_t{1} << 51) - 1)) {
        const std::string typed = InBase(value, 2);
        TypeAndEnter(bench, Text3, typed);
        ASSERT_EQ(bench.Utf8Of(Text1), InBase(value, 10)) << typed;
        const bool groups = typed.size() % 4 == 0 && typed.size() <= 48;
        ASSERT_EQ(bench.Utf8Of(Text2), groups ? InBase(value, 16) : "incalculable !") << typed;
    }
    EXPECT_TRUE(bench.recorder.prompts.empty());
}

} // namespace
