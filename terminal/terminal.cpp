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
        ++m_shown;
    }
    int Shown() const { return m_shown; }

private:
    std::ostream &m_err;
    int m_shown = 0;
};

// The form's timers are never started here, so they never fire.
class NoTimers final : public TimerHost {
public:
    void Arm(TimerId /*timer*/, std::optional<std::chrono::milliseconds> /*after*/) override {}
    double Seconds() override { return 0; }
};

// A character typed as in the window: the key reaches the form first, then the edit
// it makes. Typing keeps the caret at the end of the field, so the character goes
// there. Gives whether the field took it.
bool TypeAtEnd(Form1 &form, FieldId field, std::u32string_view character)
{
    form.KeyPress(character.front());
    const int end = TextLength(form.FieldOf(field).text);
    return form.Edit(field, FieldEdit{end, end, Text(character)});
}

const char *NameOf(FieldId field)
{
    switch (field) {
    case FieldId::Text1:
        return "decimal";
    case FieldId::Text2:
        return "hexadecimal";
    case FieldId::Text3:
        break;
    }
    return "binary";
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
        if (IsControl(characters[i].front()))
            continue;
        const int promptsBefore = prompts.Shown();
        // cppcheck-suppress knownConditionTrueFalse ; the form shows its prompts there
        if (!TypeAtEnd(form, field, characters[i]) && prompts.Shown() == promptsBefore) {
            // A character refused with no prompt found the field full, where the
            // window's field cuts the text. What the field holds is then not the number
            // asked for, and converting it would answer another question: nothing is
            // converted.
            err << "oxbrin-converter: the " << NameOf(field) << " field takes at most "
                << form.FieldOf(field).userLimit
                << " characters, and the text given has more; nothing was converted\n"
                << std::flush;
            return 1;
        }
    }
    form.KeyPress(kEnter);

    for (const FieldId shown : {FieldId::Text1, FieldId::Text2, FieldId::Text3})
        out << NameOf(shown) << ": " << Utf8(form.FieldOf(shown).text) << '\n';
    out << std::flush;
    if (!out) {
        err << "oxbrin-converter: cannot write the result to standard output\n" << std::flush;
        return 1;
    }
    return prompts.Shown() > 0 ? 1 : 0;
}
