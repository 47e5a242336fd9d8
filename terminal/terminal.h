#pragma once

#include "form/field.h"

#include <iosfwd>

// The converter in a terminal: the same form as the window, with no display and no
// window. The text is typed into the field one character at a time, each character
// checked as typing is, and Enter is pressed; then the three fields are written to
// out as the window would show them, one line each ("decimal: ...", "hexadecimal:
// ...", "binary: ..."), and each prompt the window would have shown goes to err as
// one line. A text that would bring the field past its limit (10, 12 or 51 characters;
// one refused with a prompt does not count) is not converted, since the window's field
// would have cut it: out gets nothing, and err one line that names the field and its
// limit. The timers
// and the banner play no part. Gives the exit status: 0, or 1 when a prompt was shown,
// the text was too long or out could not be written.
int ConvertInTerminal(FieldId field, const Text &typed, std::ostream &out, std::ostream &err);
