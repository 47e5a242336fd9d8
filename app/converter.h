// app/: the program: its command line, the converter built whole, and main.
#pragma once

#include "app/qt_timers.h"
#include "editing/form_binding.h"
#include "editing/window_view.h"
#include "form/form.h"
#include "window/attention_box.h"
#include "window/converter_window.h"

// The whole program: the window, its message box and timers, the form's view of the
// window, the form they serve and the binding between them. Built in this order and
// torn down in the reverse one, so that nothing is ever called after it is gone: the
// binding goes first, the window last.
class Converter {
public:
    Converter() = default;

    // Centres the window, shows it and starts the form's timers.
    void Show();

    ConverterWindow &Window() { return m_window; }

private:
    ConverterWindow m_window;
    AttentionBox m_attention{m_window};
    QtTimers m_timers{m_form};
    WindowView m_view{m_window, m_binding};
    Form1 m_form{m_view, m_attention, m_timers};
    FormBinding m_binding{m_window, m_form};
};
