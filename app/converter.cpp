#include "app/converter.h"

#include "desktop/frame_states.h"

// The timers only call the form once they fire, which needs the form started.
Converter::Converter() : m_qtTimers(std::in_place, m_form), m_timers(*m_qtTimers) {}

Converter::Converter(TimerHost &timers) : m_timers(timers) {}

void Converter::Show()
{
    m_window.Form_Load();
    HoldToFixedFrame(m_window);
    KeepOutOfTaskbarWhileShown(m_window);
    EndOnCloseWhileBlocked(m_window);
    m_window.ShowPlaced();
    m_form.Start();
}
