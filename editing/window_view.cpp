/*
 * Passes what the form shows on to the window; only program writes also reach the binding.
 */
#include "editing/window_view.h"

#include "editing/form_binding.h"
#include "window/converter_window.h"

WindowView::WindowView(ConverterWindow &window, FormBinding &binding)
    : m_window(window), m_binding(binding)
{
}

void WindowView::ShowText(FieldId field, const Text &text, int caret)
{
    m_window.ShowText(field, text, caret);
}

void WindowView::ShowWrite(FieldId field, const Text &text)
{
    m_window.ShowText(field, text, TextLength(text));
    // Besides clearing undo, this drops the field's queued edits, which were made against the
    // replaced text.
    m_binding.ProgramWrote(field);
}

void WindowView::ShowBanner(const Text &text)
{
    m_window.ShowBanner(text);
}
