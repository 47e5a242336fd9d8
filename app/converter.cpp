#include "app/converter.h"

#include "desktop/frame_states.h"

void Converter::Show()
{
    m_window.Form_Load();
    HoldToFixedFrame(m_window);
    KeepOutOfTaskbarWhileShown(m_window);
    m_window.show();
    m_form.Start();
}
