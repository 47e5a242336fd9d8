#include "form/form.h"

#include <array>
#include <optional>

namespace {

struct HexDigit {
    char32_t upper;
    char32_t lower;
    std::u32string_view group;
};

// Both passes read this table; a letter may come in either case.
// clang-format off
constexpr std::array<HexDigit, 16> kDigits{{
    {U'0', U'0', U"0000"}, {U'1', U'1', U"0001"}, {U'2', U'2', U"0010"}, {U'3', U'3', U"0011"},
    {U'4', U'4', U"0100"}, {U'5', U'5', U"0101"}, {U'6', U'6', U"0110"}, {U'7', U'7', U"0111"},
    {U'8', U'8', U"1000"}, {U'9', U'9', U"1001"}, {U'A', U'a', U"1010"}, {U'B', U'b', U"1011"},
    {U'C', U'c', U"1100"}, {U'D', U'd', U"1101"}, {U'E', U'e', U"1110"}, {U'F', U'f', U"1111"},
}};
// clang-format on

// The row of a one-character text, or nothing for a character outside the table.
std::optional<std::size_t> RowOf(const Text &piece)
{
    const char32_t code = CharCode(piece);
    for (std::size_t row = 0; row < kDigits.size(); ++row) {
        if (code == kDigits.at(row).upper || code == kDigits.at(row).lower)
            return row;
    }
    return std::nullopt;
}

} // namespace

void Form1::Text2_KeyPress(char32_t KeyAscii)
{
    if (KeyAscii != kEnter)
        return;
    WorkingValues v;

    // Decimal: from the last character, each digit weighed by a rising power of 16.
    v.Counter = TextLength(Text2.text);
    v.Rest = Text2.text;
    v.Total = 0;
    const int digits = v.Counter;
    for (v.Index = 1; v.Index <= digits; v.Index += 1) {
        v.Piece = RightText(v.Rest, 1);
        const auto row = RowOf(v.Piece);
        if (!row) {
            Write(FieldId::Text2, Text());
            m_attention.ShowAttention(Text(kHexadecimalPrompt));
            v.Power = 0;
        } else {
            // The digits weigh what NumericValue reads; the letters are 10 to 15.
            v.Power = *row < 10 ? NumericValue(v.Piece) : static_cast<double>(*row);
        }
        v.Scratch = PowerOf(16, v.Index - 1);
        v.Scratch = v.Power * v.Scratch;
        v.Total += v.Scratch;
        v.Keep = TextLength(v.Rest) - 1;
        v.Rest = LeftText(v.Rest, v.Keep);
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

    // Binary: from the first character, one group of four digits each, leading zeros
    // kept. A field that the decimal pass emptied leaves nothing to read.
    v.Counter = TextLength(Text2.text);
    v.Rest = Text2.text;
    v.Result.clear();
    const int characters = v.Counter;
    for (v.Index = 1; v.Index <= characters; v.Index += 1) {
        v.Piece = LeftText(v.Rest, 1);
        if (const auto row = RowOf(v.Piece)) {
            v.Result = JoinText(v.Result, Text(kDigits.at(*row).group));
        } else {
            Write(FieldId::Text2, Text());
            m_attention.ShowAttention(Text(kHexadecimalPrompt));
        }
        v.Keep = TextLength(v.Rest) - 1;
        v.Rest = RightText(v.Rest, v.Keep);
    }
    Write(FieldId::Text3, v.Result);
}
