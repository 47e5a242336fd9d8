#include "form/form.h"

namespace {

bool IsDecimalDigit(char32_t code)
{
    return code >= 48 && code <= 57;
}

bool IsHexadecimalDigit(char32_t code)
{
    return IsDecimalDigit(code) || (code >= 65 && code <= 70) || (code >= 97 && code <= 102);
}

bool IsBinaryDigit(char32_t code)
{
    return code == 48 || code == 49;
}

} // namespace

void Form1::CheckLastCharacter(FieldId field, bool (*accepted)(char32_t),
                               std::u32string_view prompt)
{
    const Text text = FieldOf(field).text;
    if (text.empty())
        return;
    if (accepted(CharCode(RightText(text, 1))))
        return;
    m_attention.ShowAttention(Text(prompt));
    // The write is a change of its own: this check runs again, nested, on the shorter
    // text, so a run of rejected characters goes one character and one prompt at a time.
    Write(field, LeftText(text, TextLength(text) - 1));
}

void Form1::Text1_Change()
{
    CheckLastCharacter(FieldId::Text1, IsDecimalDigit, kDecimalPrompt);
}

// The program's "incalculable !" ends in a character outside the notation, and stays.
void Form1::Text2_Change()
{
    if (Text2.text == kIncalculable)
        return;
    CheckLastCharacter(FieldId::Text2, IsHexadecimalDigit, kHexadecimalPrompt);
}

void Form1::Text3_Change()
{
    CheckLastCharacter(FieldId::Text3, IsBinaryDigit, kBinaryPrompt);
}
