#pragma once

#include "form/field.h"

// What the window shows of the form. Every program write reaches it at once, before
// the written field's change handler runs.
class FormView {
public:
    // caret counts characters from the start of the text.
    virtual void ShowText(FieldId field, const Text &text, int caret) = 0;
    virtual void ShowBanner(const Text &text) = 0;

protected:
    ~FormView() = default;
};
