#pragma once

#include "form/field.h"

#include <string_view>
#include <vector>

// Texts typed into one field, one character at a time, followed by Enter, and what
// the three fields then show with the prompts on the way. The window test types them
// into the real window and the terminal test gives them to the terminal front end:
// both must come to the same, but for a text longer than the field takes. The window's
// field cuts that at its limit; the terminal converts nothing and says why, in the
// line `tooLong` (empty for the texts that fit), after the prompts.
struct TypedCase {
    const char *name;
    FieldId field;
    std::u32string_view typed;
    std::string_view decimal;
    std::string_view hexadecimal;
    std::string_view binary;
    std::vector<std::string_view> prompts;
    // Left out of most rows, which GCC's -Wmissing-field-initializers allows only for a
    // member with an initializer of its own.
    std::string_view tooLong = {}; // NOLINT(readability-redundant-member-init)
};

inline constexpr std::string_view kTypedDecimalPrompt = "Please enter only numbers from 0 to 9 !!";
inline constexpr std::string_view kTypedHexadecimalPrompt =
    "Please enter 0,1,2,3,4,5,6,7,8,9 or A,B,C,D,E,F !!! Nothing else is allowed !!";
inline constexpr std::string_view kTypedBinaryPrompt = "Please enter only 0 or 1 !!";
inline constexpr std::string_view kTypedDecimalTooLong =
    "oxbrin-converter: the decimal field takes at most 10 characters, and the text given has "
    "more; nothing was converted";

// clang-format off
inline const std::vector<TypedCase> kTypedCases = {
    {"nothing in Decimal", FieldId::Text1, U"", "", "", "", {}},
    {"0 in Decimal", FieldId::Text1, U"0", "0", "0", "0", {}},
    {"255 in Decimal", FieldId::Text1, U"255", "255", "FF", "11111111", {}},
    {"ten nines in Decimal", FieldId::Text1, U"9999999999", "9999999999", "2540BE3FF",
     "1001010100000010111110001111111111", {}},
    {"eleven digits in Decimal", FieldId::Text1, U"12345678901", "1234567890", "499602D2",
     "1001001100101100000001011010010", {}, kTypedDecimalTooLong},
    {"123456789a0 in Decimal", FieldId::Text1, U"123456789a0", "1234567890",
     "499602D2", "1001001100101100000001011010010", {kTypedDecimalPrompt}},
    {"12a456789012 in Decimal", FieldId::Text1, U"12a456789012", "1245678901", "4A3F8D35",
     "1001010001111111000110100110101", {kTypedDecimalPrompt}, kTypedDecimalTooLong},
    {"12a in Decimal", FieldId::Text1, U"12a", "12", "C", "1100", {kTypedDecimalPrompt}},
    {"1, a tab and 2 in Decimal", FieldId::Text1, U"1\t2", "12", "C", "1100", {}},
    {"7 and a thumbs-up with a skin tone in Decimal", FieldId::Text1, U"7\U0001F44D\U0001F3FD",
     "7", "7", "111", {kTypedDecimalPrompt}},
    {"ff in Hexa", FieldId::Text2, U"ff", "255", "ff", "11111111", {}},
    {"twelve Fs in Hexa", FieldId::Text2, U"FFFFFFFFFFFF", "281474976710655", "FFFFFFFFFFFF",
     "111111111111111111111111111111111111111111111111", {}},
    {"1G2 in Hexa", FieldId::Text2, U"1G2", "18", "12", "00010010", {kTypedHexadecimalPrompt}},
    {"101 in Binary", FieldId::Text3, U"101", "5", "incalculable !", "101", {}},
    {"51 ones in Binary", FieldId::Text3, U"111111111111111111111111111111111111111111111111111",
     "2251799813685247", "incalculable !", "111111111111111111111111111111111111111111111111111",
     {}},
    {"10102 in Binary", FieldId::Text3, U"10102", "10", "A", "1010", {kTypedBinaryPrompt}},
    {"1 and e with a combining acute in Binary", FieldId::Text3, U"1e\u0301", "1",
     "incalculable !", "1", {kTypedBinaryPrompt}},
};
// clang-format on
