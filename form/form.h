#pragma once

#include "form/int16.h"
#include "form/services.h"

#include <chrono>
#include <optional>
#include <string_view>

enum class FieldId { Text1, Text2, Text3 };
enum class TimerId { Timer1, Timer2 };

inline constexpr std::u32string_view kDecimalPrompt = U"Please enter only numbers from 0 to 9 !!";
inline constexpr std::u32string_view kHexadecimalPrompt =
    U"Please enter 0,1,2,3,4,5,6,7,8,9 or A,B,C,D,E,F !!! Nothing else is allowed !!";
inline constexpr std::u32string_view kBinaryPrompt = U"Please enter only 0 or 1 !!";
inline constexpr std::u32string_view kCalculationError = U"Calculation Error !!";
inline constexpr std::u32string_view kIncalculable = U"incalculable !";

inline constexpr std::u32string_view kContactAddress = U"valtry@example.com";
inline constexpr std::u32string_view kGreeting =
    U"Another Kormun Production Greetz To All Members !";
// Label4 opens with the contact line; the timers later show it with two blanks first.
Text StartBanner();
Text ContactLine();

struct Field {
    Text text;
    int limit = 0;
    int tabIndex = 0;
};

// What the window shows of the form. Every program write reaches it at once, before
// the written field's change handler runs.
class FormView {
public:
    virtual void ShowText(FieldId field, const Text &text, int caret) = 0;
    virtual void ShowLimit(FieldId field, int limit) = 0;
    virtual void ShowBanner(const Text &text) = 0;

protected:
    ~FormView() = default;
};

// The modal message titled "ATTENTION PLEASE !!!" with one OK button. It returns
// once the user has dismissed it.
class Attention {
public:
    virtual void ShowAttention(const Text &prompt) = 0;

protected:
    ~Attention() = default;
};

// The timers and the clock. Arm asks for one call of Form1::TimerFired after the
// given time, replacing any earlier request for that timer; nullopt cancels it.
class TimerHost {
public:
    virtual void Arm(TimerId timer, std::optional<std::chrono::milliseconds> after) = 0;
    // Seconds since some fixed moment, at sub-second resolution, never going back.
    virtual double Seconds() = 0;

protected:
    ~TimerHost() = default;
};

// The handlers' working values, one set per handler run: a run that is interrupted
// by a nested run (a field write raising a change handler, an event handled while a
// message is shown) finds its own values as it left them.
struct WorkingValues {
    double Number = 0;
    double Power = 0;
    double Product = 0;
    Text Result;
    double Total = 0;
    double Scratch = 0;
    Int16 Counter;
    Int16 Keep;
    Int16 Index;
    Text Rest;
    Text Piece;
};

// The converter form: three fields showing one number in decimal (Text1),
// hexadecimal (Text2) and binary (Text3), the banner label, two timers, and the
// handlers that the window's events are routed to.
class Form1 {
public:
    Form1(FormView &view, Attention &attention, TimerHost &timers);

    // Arms the timers that are enabled; the window calls it once it is shown.
    void Start();

    // A change the user made to a field: typing, deleting, pasting, undo. The limit
    // bounds what the user adds; removing is always possible, also from a longer
    // text that the program wrote.
    void Edit(FieldId field, const Text &proposed);
    void Focus(FieldId field);
    // A character key pressed in the focused field, before it reaches the field.
    void KeyPress(char32_t KeyAscii);
    void TimerFired(TimerId timer);

    const Field &FieldOf(FieldId field) const;
    FieldId Focused() const { return m_focused; }
    const Text &Label4() const { return m_label4; }
    bool Enabled(TimerId timer) const;
    // How deeply handler runs are nested right now, and the most seen so far.
    int Depth() const { return m_depth; }
    int DeepestDepth() const { return m_deepest; }

private:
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
    Timer &TimerOf(TimerId timer);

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
    float DwellStart = 0;
    std::optional<TimerId> m_holding;

    int m_depth = 0;
    int m_deepest = 0;
};
