#include "form/field.h"

#include "form/graphemes.h"

#include <algorithm>

namespace {

// The character in which a code point offset lies (at its start, or the count at the
// end of the text).
std::size_t CharacterAt(const Characters &characters, std::size_t offset)
{
    std::size_t at = 0;
    while (at < characters.Count() && characters.Start(at + 1) <= offset)
        ++at;
    return at;
}

int Position(std::size_t at)
{
    return static_cast<int>(at);
}

} // namespace

std::optional<FieldEdit> EditReplacing(const Text &before, const Text &after, std::size_t start,
                                       std::size_t end)
{
    if (start > end || end > before.size())
        return std::nullopt;
    const std::size_t keptEnd = before.size() - end;
    if (after.size() < start + keptEnd || after.compare(0, start, before, 0, start) != 0 ||
        after.compare(after.size() - keptEnd, keptEnd, before, end, keptEnd) != 0)
        return std::nullopt;

    const Characters characters(before);
    std::size_t from = CharacterAt(characters, start);
    std::size_t to = CharacterAt(characters, end);
    if (characters.Start(to) < end)
        ++to;
    // The parts of the outer characters that the edit did not touch go with the
    // insertion, so that the edit replaces whole characters and leaves the same text.
    const std::size_t head = characters.Start(from);
    const std::size_t tail = characters.Start(to);
    Text inserted = before.substr(head, start - head);
    inserted.append(after, start, after.size() - keptEnd - start);
    inserted.append(before, end, tail - end);
    return FieldEdit{Position(from), Position(to), std::move(inserted)};
}

FieldEdit InferredEdit(const Text &before, const Text &after)
{
    const Characters was(before);
    const Characters is(after);
    const std::size_t oldCount = was.Count();
    const std::size_t newCount = is.Count();
    const std::size_t shorter = std::min(oldCount, newCount);
    std::size_t prefix = 0;
    while (prefix < shorter && was[prefix] == is[prefix])
        ++prefix;
    // The end kept is sought only after the start kept, so that a character that both
    // could claim goes to the start: where the digits repeat ("11" to "111"), the edit
    // is then the pure insertion or deletion right after the common start, the simplest
    // that explains the change.
    std::size_t suffix = 0;
    // cppcheck 2.10 takes the loop above to have run to `shorter`, which it need not.
    // cppcheck-suppress knownConditionTrueFalse
    while (suffix < shorter - prefix && was[oldCount - 1 - suffix] == is[newCount - 1 - suffix])
        ++suffix;
    const std::size_t head = is.Start(prefix);
    return FieldEdit{Position(prefix), Position(oldCount - suffix),
                     after.substr(head, is.Start(newCount - suffix) - head)};
}
