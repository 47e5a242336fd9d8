#include "form/form.h"

#include <algorithm>
#include <array>

namespace {

struct Group {
    double readsAs;
    char32_t digit;
};

// A group of four binary digits is looked up by the decimal number it reads as.
// clang-format off
constexpr std::array<Group, 16> kGroups{{
    {0, U'0'},    {1, U'1'},    {10, U'2'},   {11, U'3'},   {100, U'4'},  {101, U'5'},
    {110, U'6'},  {111, U'7'},  {1000, U'8'}, {1001, U'9'}, {1010, U'A'}, {1011, U'B'},
    {1100, U'C'}, {1101, U'D'}, {1110, U'E'}, {1111, U'F'},
}};
// clang-format on

} // namespace

void Form1::Text3_KeyPress(char32_t KeyAscii)
{
    if (KeyAscii != kEnter)
        return;
    WorkingValues v;

    // Only whole groups, at most twelve of them, have a hexadecimal form: the test
    // value ends at exactly 48 for the lengths 0, 4, ..., 48 and nowhere else.
    v.Scratch = TextLength(Text3.text);
    while (v.Scratch < 48)
        v.Scratch += 4;

    // Decimal: every character weighed by its power of two. Nothing is rejected here:
    // a character counts with what NumericValue reads in it.
    v.Counter = TextLength(Text3.text);
    v.Rest = Text3.text;
    v.Total = 0;
    const int characters = v.Counter;
    for (v.Index = 1; v.Index <= characters; v.Index += 1) {
        v.Piece = LeftText(v.Rest, 1);
        v.Power = PowerOf(2, v.Counter - 1);
        v.Power = NumericValue(v.Piece) * v.Power;
        v.Total += v.Power;
        v.Keep = TextLength(v.Rest) - 1;
        v.Rest = RightText(v.Rest, v.Keep);
        v.Counter -= 1;
    }
    // Below 2^53 every partial sum is a whole number that a 64-bit real holds, so the
    // sum is exact; a larger one may have been rounded and is not written as if it were
    // exact. The field is emptied and the message says why.
    if (v.Total < kExactLimit) {
        Write(FieldId::Text1, RealText(v.Total));
    } else {
        Write(FieldId::Text1, Text());
        m_attention.ShowAttention(Text(kCalculationError));
    }

    // Hexadecimal: one digit for each group of four, read from the left.
    if (v.Scratch != 48) {
        Write(FieldId::Text2, Text(kIncalculable));
        return;
    }
    v.Counter = TextLength(Text3.text);
    v.Rest = Text3.text;
    v.Result.clear();
    v.Keep = 0;
    v.Counter /= 4;
    const int groups = v.Counter;
    for (v.Index = 1; v.Index <= groups; v.Index += 1) {
        v.Piece = LeftText(v.Rest, 4);
        const double readsAs = NumericValue(v.Piece);
        const auto *const group =
            std::find_if(kGroups.begin(), kGroups.end(),
                         [readsAs](const Group &row) { return row.readsAs == readsAs; });
        if (group != kGroups.end()) {
            v.Result = JoinText(v.Result, Text(1, group->digit));
        } else {
            Write(FieldId::Text3, Text());
            m_attention.ShowAttention(Text(kBinaryPrompt));
        }
        v.Keep = TextLength(v.Rest) - TextLength(v.Piece);
        v.Rest = RightText(v.Rest, v.Keep);
    }
    Write(FieldId::Text2, v.Result);
}
