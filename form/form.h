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

    // A change the user made to a field, as it was made: typing, deleting, pasting,
    // dropping, an input method's text. Positions and lengths count characters as a
    // user sees them. The insertion is cut at its place to the room that the field's
    // limit leaves beside the characters the edit keeps, keeping its first characters;
    // the characters already there never change. Removing is always possible, also from
    // a longer text that the program wrote, and typing over a selection in such a text
    // replaces it. An edit whose last character would be partly new (a mark joined to
    // the character before it, say) is refused with the field's prompt. Gives whether
    // the field took the edit, whole or cut; a refused edit leaves the field as it was.
    // An edit that leaves the text as it was is still an edit, and its change handler
    // runs.
    bool Edit(FieldId field, const FieldEdit &edit);
    // The text that Edit would leave in the field, were it showing `shown`, once the
    // insertion is cut to the room and before the field's check runs: `shown` itself
    // when nothing is left to change.
    Text Fitted(FieldId field, const Text &shown, const FieldEdit &edit) const;
    // Undo and redo: the field's text as it was at an earlier step, put back exactly,
    // whatever the limit. Its change handler runs when the text changed.
    void Restore(FieldId field, const Text &text);
    void Focus(FieldId field);
    // A character key pressed in the focused field, before it reaches the field.
    void KeyPress(char32_t KeyAscii);
    void TimerFired(TimerId timer);

    const Field &FieldOf(FieldId field) const;
    FieldId Focused() const { return m_focused; }
    const Text &Label4() const { return m_label4; }

private:
    struct Timer {
        bool enabled = false;
        std::chrono::milliseconds interval{1};
    };
    // An edit cut to the room: the text it leaves, the characters it replaces (from,
    // to), where its insertion begins and ends in that text (code points), and how
    // many of the inserted characters it takes.
    struct Fit {
        Text text;
        std::size_t from = 0;
        std::size_t to = 0;
        std::size_t head = 0;
        std::size_t insertedEnd = 0;
        std::size_t taken = 0;
        bool cut = false;
    };
    static Fit FitOf(const Field &target, const FieldEdit &edit);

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
    // handler runs at once, nested, when the text changed. The view hears of it even
    // when the text is the same, since it replaces what the user did in the field. A
    // write into the field whose edit is being checked is that check taking
    // characters off again, an answer to the edit.
    void Write(FieldId field, const Text &text);
    // Runs the change handler of a field whose text the user changed.
    void RaiseEdited(FieldId field);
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

    Field Text1{.text = {}, .tabIndex = 0, .userLimit = 10};
    Field Text2{.text = {}, .tabIndex = 1, .userLimit = 12};
    Field Text3{.text = {}, .tabIndex = 2, .userLimit = 51};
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

    std::optional<FieldId> m_editing; // the field whose user edit is being checked
};
