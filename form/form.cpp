#include "form/form.h"

#include "form/graphemes.h"

#include <algorithm>
#include <cstddef>

// Counts the nesting of handler runs.
class Form1::Run {
public:
    explicit Run(Form1 &form) : m_form(form)
    {
        m_form.m_deepest = std::max(m_form.m_deepest, ++m_form.m_depth);
    }
    ~Run() { --m_form.m_depth; }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
    Run(Run &&) = delete;
    Run &operator=(Run &&) = delete;

private:
    Form1 &m_form;
};

Form1::Form1(FormView &view, Attention &attention, TimerHost &timers)
    : m_view(view), m_attention(attention), m_timers(timers)
{
}

void Form1::Start()
{
    for (const TimerId timer : {TimerId::Timer1, TimerId::Timer2}) {
        if (TimerIn(*this, timer).Enabled)
            m_timers.Arm(timer, TimerIn(*this, timer).Interval);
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

bool Form1::Enabled(TimerId timer) const
{
    return TimerIn(*this, timer).Enabled;
}

void Form1::Edit(FieldId field, const Text &proposed)
{
    Field &target = MutableField(field);
    const Text &old = target.text;
    if (proposed == old)
        return;

    // Find what the edit removed and what it inserted, in whole characters: the parts
    // before and after the edit are the characters that the old and the proposed text
    // have in common at each end.
    const Characters was(old);
    const Characters is(proposed);
    const std::size_t oldCount = was.Count();
    const std::size_t newCount = is.Count();
    const auto same = [&](std::size_t oldAt, std::size_t newAt) { return was[oldAt] == is[newAt]; };
    const std::size_t shorter = std::min(oldCount, newCount);
    std::size_t prefix = 0;
    while (prefix < shorter && same(prefix, prefix))
        ++prefix;
    std::size_t suffix = 0;
    while (prefix + suffix < shorter && same(oldCount - 1 - suffix, newCount - 1 - suffix))
        ++suffix;

    // The insertion is cut to the room that the limit leaves beside the kept
    // characters, keeping its first characters. Where the kept characters alone fill
    // the limit (in a longer text that the program wrote), the room is what the edit
    // removed, so that typing over a selection replaces it: an edit never makes a field
    // longer than the larger of its limit and its length before, and never brings the
    // user's own characters past the limit.
    const std::size_t kept = prefix + suffix;
    const std::size_t removed = oldCount - kept;
    const std::size_t inserted = newCount - kept;
    const auto limit = static_cast<std::size_t>(target.limit);
    const std::size_t room = kept < limit ? limit - kept : removed;
    Text accepted = proposed;
    if (inserted > room) {
        const std::size_t from = is.Start(prefix + room);
        accepted.erase(from, is.Start(newCount - suffix) - from);
    }
    if (accepted == old) {
        m_view.ShowText(field, old, static_cast<int>(prefix));
        return;
    }

    target.text = std::move(accepted);
    if (inserted > room)
        m_view.ShowText(field, target.text, static_cast<int>(prefix + room));
    RaiseChange(field);
}

void Form1::Focus(FieldId field)
{
    m_focused = field;
}

void Form1::KeyPress(char32_t KeyAscii)
{
    const Run run(*this);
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
    if (!TimerIn(*this, timer).Enabled)
        return;
    const Run run(*this);
    if (timer == TimerId::Timer1)
        Timer1_Timer();
    else
        Timer2_Timer();
}

void Form1::Write(FieldId field, const Text &text)
{
    Field &target = MutableField(field);
    if (target.text == text)
        return;
    target.text = text;
    m_view.ShowText(field, target.text, TextLength(target.text));
    RaiseChange(field);
}

void Form1::SetText2Limit(int limit)
{
    Text2.limit = limit;
}

void Form1::SetLabel4(const Text &text)
{
    m_label4 = text;
    m_view.ShowBanner(m_label4);
}

void Form1::SetEnabled(TimerId timer, bool enabled)
{
    Timer &target = TimerIn(*this, timer);
    target.Enabled = enabled;
    m_timers.Arm(timer, enabled ? std::optional(target.Interval) : std::nullopt);
}

void Form1::RaiseChange(FieldId field)
{
    const Run run(*this);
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
