#pragma once

#include "form/services.h"

#include <cstddef>
#include <optional>

enum class FieldId { Text1, Text2, Text3 };

// A single-line field as the form sees it: its text, its place in the focus order and
// its length limit. userLimit is the most characters that the user's edits bring the
// field to (10, 12 and 51), and it never changes. It bounds the user alone: the
// program's texts are shown whole, longer ones included (15 decimal digits,
// "incalculable !"), and the user can take characters off such a text, or type over a
// selection in it, but never make it longer.
struct Field {
    Text text;
    int tabIndex = 0;
    int userLimit = 0;
};

// A user's edit of a field as it was made: the characters from `from` up to `to` of the
// field's text replaced by `inserted`. Positions count characters (form/graphemes.h)
// from the start of the text: typing at the caret is an edit with `from` equal to `to`,
// deleting one with nothing inserted.
struct FieldEdit {
    int from = 0;
    int to = 0;
    Text inserted;
};

// The edit that turned `before` into `after` by replacing the code points of `before`
// from `start` up to `end`, or nothing when `after` is not `before` with that range
// replaced. A range that begins or ends inside a character takes in that whole
// character; the code points of it that the edit kept count as inserted.
std::optional<FieldEdit> EditReplacing(const Text &before, const Text &after, std::size_t start,
                                       std::size_t end);

// For a change known only by the text it left: the edit that replaces the fewest
// characters. Where the characters repeat and several places fit, the one right after
// the longest common start: a pure insertion or deletion there when one explains the
// change ("112345678" to "19112345678" is "91" inserted after the first 1).
FieldEdit InferredEdit(const Text &before, const Text &after);
