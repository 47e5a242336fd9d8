#pragma once

#include "form/attention.h"
#include "form/field.h"
#include "form/form_view.h"
#include "form/int16.h"
#include "form/texts.h"
#include "form/timer_host.h"
#include "form/working_values.h"

#include <chrono>
#include <optional>
#include <string_view>

// The converter form: three fields showing one number in decimal (Text1),
// hexadecimal (Text2) and binary (Text3), the banner label, two timers, and the
// handlers that the window's events are routed to.
class Form1 {
public:
    Form1(FormView &view, Attention &attention, TimerHost &timers);

    // Arms the timers that are enabled; the window calls it once it is shown.
    void Start();

    // A change the user made to a field: typing, deleting, pasting, dropping, undo,
    // text set by an assistive tool. Lengths count characters as a user sees them. The
    // limit bounds what the user adds; removing is always possible, also from a longer
    // text that the program wrote, and typing over a selection in such a text replaces
    // it.
    void Edit(FieldId field, const Text &proposed);
    void Focus(FieldId field);
    // A character key pressed in the focused field, before it reaches the field.
    void KeyPress(char32_t KeyAscii);
    void TimerFired(TimerId timer);

    const Field &FieldOf(FieldId field) const;
    FieldId Focused() const { return m_focused; }
    const Text &Label4() const { return m_label4; }
    bool Enabled(TimerId timer) const;

private:
    friend struct FormProbe; // tests read the nesting depth

    struct Timer {
        bool Enabled = false;
        std::chrono::milliseconds Interval{1};
    };
    class Run;

    Field &MutableField(FieldId field);
    template <typename Self>
    static auto &FieldIn(Self &self, FieldId field)
    {
        switch (field) {
        case FieldId::Text1:
            return self.Text1;
        case FieldId::Text2:
            return self.Text2;
        case FieldId::Text3:
            break;
        }
        return self.Text3;
    }
    template <typename Self>
    static auto &TimerIn(Self &self, TimerId timer)
    {
        return timer == TimerId::Timer1 ? self.Timer1 : self.Timer2;
    }

    // A program write: shown whole, whatever the limit, and the field's change
    // handler runs at once, nested, when the text changed.
    void Write(FieldId field, const Text &text);
    void SetText2Limit(int limit);
    void SetLabel4(const Text &text);
    void SetEnabled(TimerId timer, bool enabled);
    void RaiseChange(FieldId field);

    void Text1_KeyPress(char32_t KeyAscii);
    void Text2_KeyPress(char32_t KeyAscii);
    void Text3_KeyPress(char32_t KeyAscii);
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void Timer1_Timer();
    void Timer2_Timer();

    // Steps shared by the three change handlers: a field whose last character is not
    // accepted shows the prompt and loses that character.
    void CheckLastCharacter(FieldId field, bool (*accepted)(char32_t), std::u32string_view prompt);
    // One turn of the banner, shared by the two timer handlers: shows the line, holds
    // it for DwellSeconds, then hands over from this timer to the other.
    void BannerTurn(TimerId own, TimerId next, const Text &line);
    // Holds the banner for DwellSeconds without blocking: re-arms the holding timer for
    // the rest of the hold and says whether time remains.
    bool HoldPending(TimerId timer);

    FormView &m_view;
    Attention &m_attention;
    TimerHost &m_timers;

    Field Text1{{}, 10, 0};
    Field Text2{{}, 12, 1};
    Field Text3{{}, 51, 2};
    Text m_label4 = StartBanner();
    Timer Timer1{true};
    Timer Timer2{false};
    FieldId m_focused = FieldId::Text1;

    // The banner's working values outlive one timer call, since a hold spans several.
    Int16 DwellSeconds;
    // A 64-bit real of seconds on the clock: exact to some nanoseconds after a year of
    // uptime, so that a hold is as long then as in the first minute.
    double DwellStart = 0;
    std::optional<TimerId> m_holding;

    int m_depth = 0;
    int m_deepest = 0;
};
