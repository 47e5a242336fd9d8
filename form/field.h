#pragma once

#include "form/services.h"

enum class FieldId { Text1, Text2, Text3 };

// A single-line field as the form sees it: its text, the most characters a user may
// bring it to, and its place in the focus order.
struct Field {
    Text text;
    int limit = 0;
    int tabIndex = 0;
};
