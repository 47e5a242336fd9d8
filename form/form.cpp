#include "form/form.h"

#include "form/graphemes.h"
#include "form/value_scope.h"

#include <algorithm>
#include <cstddef>

Form1::Form1(FormView &view, Attention &attention, TimerHost &timers)
    : m_view(view), m_attention(attention), m_timers(timers)
{
}

void Form1::Start()
{
    for (const TimerId timer : {TimerId::Timer1, TimerId::Timer2}) {
        if (TimerIn(*this, timer).enabled)
            m_timers.Arm(timer, TimerIn(*this, timer).interval);
    }
}

const Field &Form1::FieldOf(FieldId field) const
{
    return FieldIn(*this, field);
}

Field &Form1::MutableField(FieldId field)
{
    return FieldIn(*this, field);
}

namespace {

// The prompt that a field's check shows for a character outside its notation.
std::u32string_view PromptOf(FieldId field)
{
    switch (field) {
    case FieldId::Text1:
        return kDecimalPrompt;
    case FieldId::Text2:
        return kHexadecimalPrompt;
    case FieldId::Text3:
        break;
    }
    return kBinaryPrompt;
}

// Whether the last character of `text` is partly new: `text` is `old` with a run of
// code points from the offset `head` on replaced by the inserted ones, which now lie in
// `text` from `head` up to the offset `inserted`. The last character is whole when it
// lies within the insertion, or is the last character of `old` as it was, or lies
// before the edit (whose boundaries what follows never moves).
bool LastCharacterPartlyNew(const Text &old, const Text &text, std::size_t head,
                            std::size_t inserted)
{
    if (text.empty())
        return false;
    const std::size_t last = OffsetBeforeLast(text, 1);
    if (last >= head && text.size() == inserted)
        return false;
    if (last >= inserted)
        return text.size() - last != old.size() - OffsetBeforeLast(old, 1);
    return text.size() > head;
}

} // namespace

Form1::Fit Form1::FitOf(const Field &target, const FieldEdit &edit)
{
    const Text &old = target.text;
    const Characters was(old);
    const std::size_t count = was.Count();
    const std::size_t from = std::min(static_cast<std::size_t>(std::max(edit.from, 0)), count);
    const std::size_t to = std::clamp(static_cast<std::size_t>(std::max(edit.to, 0)), from, count);
    const std::size_t head = was.Start(from);
    const std::size_t tail = was.Start(to);

    // The most characters the field may hold after the edit: its limit, or, where the
    // kept characters alone fill it (in a longer text that the program wrote), its
    // length before, so that typing over a selection replaces it. An edit never makes a
    // field longer than the larger of the two, and never brings the user's own
    // characters past the limit.
    const std::size_t kept = count - (to - from);
    const auto limit = static_cast<std::size_t>(target.userLimit);
    const std::size_t most = kept < limit ? limit : count;
    const Characters typed(edit.inserted);
    const auto withFirst = [&](std::size_t n) {
        Text text = old.substr(0, head);
        text.append(edit.inserted, 0, typed.Start(n));
        text.append(old, tail);
        return text;
    };
    // The longest start of the insertion, in its own whole characters, that fits.
    std::size_t n = typed.Count();
    Text accepted = withFirst(n);
    if (CharacterCount(accepted) > most) {
        n = std::min(n, most - kept);
        accepted = withFirst(n);
        while (n > 0 && CharacterCount(accepted) > most)
            accepted = withFirst(--n);
        while (n < typed.Count()) {
            Text longer = withFirst(n + 1);
            if (CharacterCount(longer) > most)
                break;
            accepted = std::move(longer);
            ++n;
        }
    }
    return {std::move(accepted), from, to, head, head + typed.Start(n), n, n < typed.Count()};
}

Text Form1::Fitted(FieldId field, const Text &shown, const FieldEdit &edit) const
{
    Field target = FieldOf(field);
    target.text = shown;
    return FitOf(target, edit).text;
}

bool Form1::Edit(FieldId field, const FieldEdit &edit)
{
    Field &target = MutableField(field);
    const Text old = target.text;
    Fit fit = FitOf(target, edit);
    const std::size_t from = fit.from;
    const std::size_t head = fit.head;
    if (from == fit.to && fit.taken == 0) {
        // Nothing removed and nothing left to add.
        if (!edit.inserted.empty())
            m_view.ShowText(field, old, static_cast<int>(from));
        return false;
    }

    const std::size_t insertedEnd = fit.insertedEnd;
    const bool cut = fit.cut;
    const auto caret = [&] {
        return static_cast<int>(
            CharacterCount(std::u32string_view(target.text).substr(0, insertedEnd)));
    };
    target.text = std::move(fit.text);
    if (cut)
        m_view.ShowText(field, target.text, caret());
    if (LastCharacterPartlyNew(old, target.text, head, insertedEnd)) {
        // The character that was there stays as it was: the edit is refused whole, the
        // prompt shown while the field holds it.
        m_attention.ShowAttention(Text(PromptOf(field)));
        target.text = old;
        m_view.ShowText(field, old, static_cast<int>(from));
        return false;
    }
    RaiseEdited(field);
    return true;
}

void Form1::Restore(FieldId field, const Text &text)
{
    Field &target = MutableField(field);
    if (target.text == text)
        return;
    target.text = text;
    RaiseEdited(field);
}

void Form1::RaiseEdited(FieldId field)
{
    // While the check runs, a write into the field is its answer to the edit (Write).
    const ValueScope editing(m_editing, field);
    RaiseChange(field);
}

void Form1::Focus(FieldId field)
{
    m_focused = field;
}

void Form1::KeyPress(char32_t KeyAscii)
{
    switch (m_focused) {
    case FieldId::Text1:
        Text1_KeyPress(KeyAscii);
        break;
    case FieldId::Text2:
        Text2_KeyPress(KeyAscii);
        break;
    case FieldId::Text3:
        Text3_KeyPress(KeyAscii);
        break;
    }
}

void Form1::TimerFired(TimerId timer)
{
    if (!TimerIn(*this, timer).enabled)
        return;
    if (timer == TimerId::Timer1)
        Timer1_Timer();
    else
        Timer2_Timer();
}

void Form1::Write(FieldId field, const Text &text)
{
    Field &target = MutableField(field);
    const bool changed = target.text != text;
    if (m_editing == field) {
        // The check taking characters off the edit that it is checking: an answer to
        // that edit.
        if (!changed)
            return;
        target.text = text;
        m_view.ShowText(field, target.text, TextLength(target.text));
        RaiseChange(field);
        return;
    }
    // The program's text replaces what the user did in the field, even when it reads
    // the same; only a changed text raises the change handler.
    target.text = text;
    m_view.ShowWrite(field, target.text);
    if (changed)
        RaiseChange(field);
}

void Form1::SetLabel4(const Text &text)
{
    m_label4 = text;
    m_view.ShowBanner(m_label4);
}

void Form1::SetEnabled(TimerId timer, bool enabled)
{
    Timer &target = TimerIn(*this, timer);
    target.enabled = enabled;
    m_timers.Arm(timer, enabled ? std::optional(target.interval) : std::nullopt);
}

void Form1::RaiseChange(FieldId field)
{
    switch (field) {
    case FieldId::Text1:
        Text1_Change();
        break;
    case FieldId::Text2:
        Text2_Change();
        break;
    case FieldId::Text3:
        Text3_Change();
        break;
    }
}
