#pragma once

#include "form/form.h"

// What tests read of the form beyond its public surface: how deeply handler runs are
// nested right now, and the most seen so far.
struct FormProbe {
    static int Depth(const Form1 &form) { return form.m_depth; }
    static int DeepestDepth(const Form1 &form) { return form.m_deepest; }
};
