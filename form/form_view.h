#pragma once

#include "form/field.h"

// What the window shows of the form. Every text the form puts into a field reaches it
// at once, before the field's change handler runs.
class FormView {
public:
    // The form's answer to the user's edit that it is handling: the edit cut to the
    // limit, or refused, or a rejected character taken off again. caret counts
    // characters from the start of the text.
    virtual void ShowText(FieldId field, const Text &text, int caret) = 0;
    // A text that the program wrote, shown whole with the caret after it. It replaces
    // whatever the user did in the field before: the field's history of edits starts
    // anew here.
    virtual void ShowWrite(FieldId field, const Text &text)
    {
        ShowText(field, text, TextLength(text));
    }
    virtual void ShowBanner(const Text &text) = 0;

protected:
    ~FormView() = default;
};
