/*
 * Places the window before it is shown, then starts the form.
 */
#include "window/converter.h"

#include "window/look.h"

void Converter::Show()
{
    m_window.Form_Load();
    KeepOutOfTaskbar(m_window);
    m_window.show();
    m_form.Start();
}
