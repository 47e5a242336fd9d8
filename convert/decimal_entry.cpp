#include "form/form.h"

#include <algorithm>
#include <cstdint>

namespace {

// A value from 0 up to, not including, 1 has no digit of its own: it is written "0".
// The empty field is no value and gives no digit at all.
bool IsBelowOne(const Text &text, double value)
{
    return !text.empty() && value >= 0 && value < 1;
}

// The highest-power search: leaves Counter at the exponent of the highest power of
// the base that does not exceed Number, or negative when Number is below 1.
void FindHighestPower(WorkingValues &v, double base)
{
    v.Power = 0;
    v.Counter = 0;
    while (v.Power <= v.Number) {
        v.Power = PowerOf(base, v.Counter);
        v.Counter += 1;
    }
    v.Counter -= 2;
}

} // namespace

void Form1::Text1_KeyPress(char32_t KeyAscii)
{
    if (KeyAscii != kEnter)
        return;
    WorkingValues v;

    // A value that a 64-bit real does not hold exactly has no digits here: rather than
    // the digits of a neighbouring value, both fields are emptied and the message says
    // why. A value below 0 empties them as it always does.
    v.Number = NumericValue(Text1.text);
    if (v.Number >= 0 && !ReadsExactly(Text1.text)) {
        Write(FieldId::Text3, Text());
        Write(FieldId::Text2, Text());
        m_attention.ShowAttention(Text(kCalculationError));
        return;
    }

    // Binary: find the highest power of two within the value, then take the powers
    // off one by one, from the highest down.
    v.Result.clear();
    const bool binaryBelowOne = IsBelowOne(Text1.text, v.Number);
    FindHighestPower(v, 2);
    while (v.Counter >= 0) {
        v.Power = PowerOf(2, v.Counter);
        if (v.Power > v.Number) {
            v.Result = JoinText(v.Result, U"0");
        } else {
            v.Result = JoinText(v.Result, U"1");
            v.Number -= v.Power;
        }
        v.Counter -= 1;
    }
    if (binaryBelowOne)
        v.Result = U"0";
    Write(FieldId::Text3, v.Result);

    // Hexadecimal: the same search with base 16, then one integer division a digit.
    // The division works on 64-bit integers, so every value below 2^53 converts
    // exactly. A fraction is rounded before each division, and rounding up can make a
    // digit of 16: that is a calculation error, as is any other quotient outside the
    // digits, which is held to -1 to 16 so that the 16-bit Index takes it whatever its
    // size.
    v.Result.clear();
    v.Number = NumericValue(Text1.text);
    const bool hexadecimalBelowOne = IsBelowOne(Text1.text, v.Number);
    FindHighestPower(v, 16);
    while (v.Counter >= 0) {
        v.Power = PowerOf(16, v.Counter);
        v.Index = std::clamp<std::int64_t>(RoundToInt64(v.Number) / RoundToInt64(v.Power), -1, 16);
        v.Product = v.Power * v.Index;
        if (v.Index >= 0 && v.Index <= 9) {
            v.Result = JoinText(v.Result, DigitText(v.Index));
        } else if (v.Index >= 10 && v.Index <= 15) {
            const char32_t letter = U'A' + static_cast<char32_t>(v.Index - 10);
            v.Result = JoinText(v.Result, Text(1, letter));
        } else {
            v.Result.clear();
            m_attention.ShowAttention(Text(kCalculationError));
        }
        v.Number -= v.Product;
        v.Counter -= 1;
    }
    if (hexadecimalBelowOne)
        v.Result = U"0";
    Write(FieldId::Text2, v.Result);
}
