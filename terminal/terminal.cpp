#include "terminal/terminal.h"

#include "form/form.h"
#include "form/graphemes.h"

#include <unicode/unistr.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace {

std::string Utf8(const Text &text)
{
    std::string bytes;
    icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32 *>(text.data()), // NOLINT
                                  static_cast<std::int32_t>(text.size()))
        .toUTF8String(bytes);
    return bytes;
}

// What the window shows of the form is read from the form at the end; the banner is
// not shown.
class NoView final : public FormView {
public:
    void ShowText(FieldId /*field*/, const Text & /*text*/, int /*caret*/) override {}
    void ShowBanner(const Text & /*text*/) override {}
};

// Each prompt is one line on standard error, dismissed at once.
class PromptLines final : public Attention {
public:
    explicit PromptLines(std::ostream &err) : m_err(err) {}
    void ShowAttention(const Text &prompt) override
    {
        m_err << Utf8(prompt) << '\n' << std::flush;
        m_shown = true;
    }
    bool Shown() const { return m_shown; }

private:
    std::ostream &m_err;
    bool m_shown = false;
};

// The form's timers are never started here, so they never fire.
class NoTimers final : public TimerHost {
public:
    void Arm(TimerId /*timer*/, std::optional<std::chrono::milliseconds> /*after*/) override {}
    double Seconds() override { return 0; }
};

// A character typed as in the window: the key reaches the form first, then the edit
// it makes. Typing keeps the caret at the end of the field, so the character goes
// there.
void TypeAtEnd(Form1 &form, FieldId field, std::u32string_view character)
{
    form.KeyPress(character.front());
    const int end = TextLength(form.FieldOf(field).text);
    form.Edit(field, FieldEdit{end, end, Text(character)});
}

// A field takes no control character from the keyboard (Tab and Enter are keys of
// their own there), so such a character in the text is not typed.
bool IsControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7f && code < 0xa0);
}

} // namespace

int ConvertInTerminal(FieldId field, const Text &typed, std::ostream &out, std::ostream &err)
{
    NoView view;
    PromptLines prompts(err);
    NoTimers timers;
    Form1 form(view, prompts, timers);
    form.Focus(field);
    const Characters characters(typed);
    for (std::size_t i = 0; i < characters.Count(); ++i) {
        if (!IsControl(characters[i].front()))
            TypeAtEnd(form, field, characters[i]);
    }
    form.KeyPress(kEnter);

    out << "decimal: " << Utf8(form.FieldOf(FieldId::Text1).text) << '\n'
        << "hexadecimal: " << Utf8(form.FieldOf(FieldId::Text2).text) << '\n'
        << "binary: " << Utf8(form.FieldOf(FieldId::Text3).text) << '\n'
        << std::flush;
    if (!out) {
        err << "oxbrin-converter: cannot write the result to standard output\n" << std::flush;
        return 1;
    }
    return prompts.Shown() ? 1 : 0;
}
