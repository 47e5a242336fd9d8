#pragma once

#include <cstddef>
#include <numeric>
#include <string_view>
#include <vector>

// Where the characters of a text begin and end, a character being what a user sees as
// one: a Unicode extended grapheme cluster, as ICU finds it. A letter with its
// combining accents, an emoji joined by zero-width joiners or carrying a skin tone, a
// flag of two regional indicators and CR LF are one character each. Offsets count code
// points. A value that is no code point (a surrogate, or beyond U+10FFFF) is taken as
// U+FFFD would be.
//
// ICU is asked only where it matters. No rule of segmentation joins two ASCII code
// points other than CR LF, so in a run of ASCII without CR every code point is a
// character of its own, and so is the last one of the run unless what follows it joins
// it (a combining mark, say); the functions below answer such runs themselves.

// Whether the text is ASCII without CR: then each code point is a character. Inline,
// since the text services ask it of every text they count or cut.
inline bool IsPlainAscii(std::u32string_view text)
{
    // One reduction without an early exit or a branch, which compiles to a few vector
    // instructions a text: a CR counts as if it were beyond ASCII.
    const char32_t all =
        std::accumulate(text.begin(), text.end(), char32_t{0}, [](char32_t seen, char32_t code) {
            return seen | code | (code == U'\r' ? 0x80U : 0U);
        });
    return all < 0x80;
}

// The characters of a text, found once, for reading them by position. It refers to
// the text, which must outlive it.
class Characters {
public:
    explicit Characters(std::u32string_view text);

    std::size_t Count() const { return m_bounds.empty() ? m_text.size() : m_bounds.size() - 1; }
    // The offset where a character begins; Start(Count()) is the text's size.
    std::size_t Start(std::size_t at) const { return m_bounds.empty() ? at : m_bounds[at]; }
    std::u32string_view operator[](std::size_t at) const
    {
        return m_text.substr(Start(at), Start(at + 1) - Start(at));
    }

private:
    std::u32string_view m_text;
    std::vector<std::size_t> m_bounds; // empty when each code point is a character
};

// ICU's answers, for texts that are not plain ASCII throughout.
std::size_t SegmentedCount(std::u32string_view text);
std::size_t SegmentedOffsetAfterFirst(std::u32string_view text, std::size_t n);
std::size_t SegmentedOffsetBeforeLast(std::u32string_view text, std::size_t n);

// The number of characters.
inline std::size_t CharacterCount(std::u32string_view text)
{
    return IsPlainAscii(text) ? text.size() : SegmentedCount(text);
}

// The offset after the first n characters; the text's size when it has fewer.
inline std::size_t OffsetAfterFirst(std::u32string_view text, std::size_t n)
{
    // A text has no more characters than code points. Otherwise the first n characters
    // are the first n code points when those and the one after them are plain ASCII.
    if (n >= text.size())
        return text.size();
    return IsPlainAscii(text.substr(0, n + 1)) ? n : SegmentedOffsetAfterFirst(text, n);
}

// The offset before the last n characters; 0 when it has fewer.
inline std::size_t OffsetBeforeLast(std::u32string_view text, std::size_t n)
{
    // Likewise for the last n code points and the one before them.
    if (n >= text.size())
        return 0;
    return IsPlainAscii(text.substr(text.size() - n - 1)) ? text.size() - n
                                                          : SegmentedOffsetBeforeLast(text, n);
}
