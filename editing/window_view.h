#pragma once

#include "form/form_view.h"

class ConverterWindow;
class FormBinding;

// The form's view: everything the form shows goes to the window, and a text that the
// program wrote also starts that field's history anew.
class WindowView final : public FormView {
public:
    // The binding is only told once the form writes, which needs the form started; so
    // it may be constructed after this object.
    WindowView(ConverterWindow &window, FormBinding &binding);

    void ShowText(FieldId field, const Text &text, int caret) override;
    void ShowWrite(FieldId field, const Text &text) override;
    void ShowBanner(const Text &text) override;

private:
    ConverterWindow &m_window;
    FormBinding &m_binding;
};
