#include "form/graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

[[noreturn]] void SegmentationFailed(UErrorCode status)
{
    static_cast<void>(std::fprintf(stderr, "converter: ICU cannot find character boundaries: %s\n",
                                   u_errorName(status)));
    std::abort();
}

struct CloseBreakIterator {
    void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
};

// One character break iterator per thread, opened on first use and kept: opening one
// builds its rules, which costs far more than segmenting a field's text. The scratch
// buffers are kept too, so that a segmentation allocates nothing once they have grown.
class Segmenter {
public:
    Segmenter()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_iterator.reset(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
        if (U_FAILURE(status))
            SegmentationFailed(status);
    }

    static Segmenter &ForThisThread()
    {
        thread_local Segmenter segmenter;
        return segmenter;
    }

    // The boundaries of a text, as offsets in code points. The reference stays valid
    // until the next call on this thread.
    //
    // Plain ASCII at either end of the text needs no ICU: each of its code points is a
    // character, and the boundary before the last one at the start is one where
    // segmentation can begin afresh, since no rule looks back past a plain ASCII code
    // point. ICU is asked about the rest, up to and with the first one at the end,
    // which decides whether the character before it ends there.
    const std::vector<std::size_t> &Bounds(std::u32string_view text)
    {
        const auto plain = [](char32_t code) { return code < 0x80 && code != U'\r'; };
        std::size_t head = 0;
        while (head < text.size() && plain(text[head]))
            ++head;
        std::size_t tail = text.size();
        while (tail > head && plain(text[tail - 1]))
            --tail;
        const std::size_t from = head > 0 ? head - 1 : 0;
        const std::size_t to = std::min(tail + 1, text.size());

        m_bounds.clear();
        for (std::size_t at = 0; at < from; ++at)
            m_bounds.push_back(at);
        Segment(text.substr(from, to - from), from);
        for (std::size_t at = to + 1; at <= text.size(); ++at)
            m_bounds.push_back(at);
        return m_bounds;
    }

private:
    // Appends the boundaries of a part of a text that begins at the given offset: its
    // start, and every boundary after it up to its end.
    void Segment(std::u32string_view part, std::size_t offset)
    {
        m_bounds.push_back(offset);
        if (part.empty())
            return;
        m_utf16.clear();
        for (char32_t code : part) {
            if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0xFFFD;
            if (code < 0x10000) {
                m_utf16 += static_cast<char16_t>(code);
            } else {
                code -= 0x10000;
                m_utf16 += static_cast<char16_t>(0xD800 + (code >> 10));
                m_utf16 += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(m_iterator.get(), m_utf16.data(), static_cast<std::int32_t>(m_utf16.size()),
                     &status);
        if (U_FAILURE(status))
            SegmentationFailed(status);

        // ICU answers in UTF-16 units; every boundary falls between code points, which
        // are one unit each but for the pairs written above.
        std::size_t unit = 0;
        std::size_t codePoint = offset;
        for (std::int32_t bound = ubrk_next(m_iterator.get()); bound != UBRK_DONE;
             bound = ubrk_next(m_iterator.get())) {
            while (unit < static_cast<std::size_t>(bound)) {
                const char16_t lead = m_utf16[unit];
                unit += lead >= 0xD800 && lead <= 0xDBFF ? 2 : 1;
                ++codePoint;
            }
            m_bounds.push_back(codePoint);
        }
    }

    std::unique_ptr<UBreakIterator, CloseBreakIterator> m_iterator;
    std::u16string m_utf16;
    std::vector<std::size_t> m_bounds;
};

} // namespace

Characters::Characters(std::u32string_view text) : m_text(text)
{
    if (!IsPlainAscii(text))
        m_bounds = Segmenter::ForThisThread().Bounds(text);
}

std::size_t SegmentedCount(std::u32string_view text)
{
    return Segmenter::ForThisThread().Bounds(text).size() - 1;
}

std::size_t SegmentedOffsetAfterFirst(std::u32string_view text, std::size_t n)
{
    const std::vector<std::size_t> &bounds = Segmenter::ForThisThread().Bounds(text);
    return bounds[std::min(n, bounds.size() - 1)];
}

std::size_t SegmentedOffsetBeforeLast(std::u32string_view text, std::size_t n)
{
    const std::vector<std::size_t> &bounds = Segmenter::ForThisThread().Bounds(text);
    const std::size_t count = bounds.size() - 1;
    return bounds[count - std::min(n, count)];
}
