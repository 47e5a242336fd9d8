#include "form/form.h"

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

    // Binary: find the highest power of two within the value, then take the powers
    // off one by one, from the highest down.
    v.Result.clear();
    v.Number = NumericValue(Text1.text);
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
    // The division works on 64-bit integers, so every value the decimal field can
    // hold converts exactly. A fraction is rounded before each division, and rounding
    // up can make a digit of 16: that is a calculation error.
    v.Result.clear();
    v.Number = NumericValue(Text1.text);
    const bool hexadecimalBelowOne = IsBelowOne(Text1.text, v.Number);
    FindHighestPower(v, 16);
    while (v.Counter >= 0) {
        v.Power = PowerOf(16, v.Counter);
        v.Index = RoundToInt64(v.Number) / RoundToInt64(v.Power);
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
