// app/: the program: its command line, the converter built whole, and main.
#pragma once

#include "app/qt_timers.h"
#include "editing/form_binding.h"
#include "editing/window_view.h"
#include "form/form.h"
#include "window/attention_box.h"
#include "window/converter_window.h"

#include <optional>

// The whole program: the window, its message box and timers, the form's view of the
// window, the form they serve and the binding between them. Built in this order and
// torn down in the reverse one, so that nothing is ever called after it is gone: the
// binding goes first, the window last.
class Converter {
public:
    // On Qt's timers and clock, which the converter owns.
    Converter();
    // On the given timers and clock (a test's, whose time moves only when the test
    // moves it), which must outlive the converter.
    explicit Converter(TimerHost &timers);

    // Centres the window, shows it and starts the form's timers.
    void Show();

    ConverterWindow &Window() { return m_window; }
    Form1 &Form() { return m_form; }

private:
    ConverterWindow m_window;
    AttentionBox m_attention{m_window};
    std::optional<QtTimers> m_qtTimers; // none when the converter is given its timers
    TimerHost &m_timers;
    WindowView m_view{m_window, m_binding};
    Form1 m_form{m_view, m_attention, m_timers};
    FormBinding m_binding{m_window, m_form};
};
