// Coverage-guided fuzzing of the form model. The input is read as a sequence of user
// events; every attention message is dismissed at once. After each event the form
// must still be sound: fields within their limits unless the program wrote them,
// ending in a character of their notation, a user's edit leaving whole characters of
// what the user proposed, and handler nesting bounded by the longest text. Characters
// are grapheme clusters, found here by ICU directly as the oracle.
#include "form/form.h"
#include "tests/form_probe.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace {

class Host final : public FormView, public Attention, public TimerHost {
public:
    void ShowText(FieldId, const Text &, int) override {}
    void ShowBanner(const Text &) override {}
    void ShowAttention(const Text &) override {}
    void Arm(TimerId timer, std::optional<std::chrono::milliseconds> after) override
    {
        due.at(static_cast<std::size_t>(timer)) =
            after ? std::optional(now + static_cast<double>(after->count()) / 1000) : std::nullopt;
    }
    double Seconds() override { return now; }

    double now = 0;
    std::array<std::optional<double>, 2> due{};
};

// Characters a user can produce, the awkward ones included: code points that join
// their neighbours into one character (combining marks, joiners, emoji modifiers and
// variation selectors, regional indicators, Hangul jamo, prepended and spacing marks)
// beside CR, LF and those they can join.
// clang-format off
constexpr std::array<char32_t, 52> kAlphabet{
    U'0', U'1', U'2', U'7', U'9', U'a', U'f', U'A', U'F', U'G', U'x', U'.',
    U'-', U'+', U' ', U'\t', U'\0', U'\r', U'\n', U'\x7f', U'é', U'\u0301', U'\u200f', U'\u202e',
    U'\uff11', U'\u0663', U'\U0001F600', U'\U00010030', U'\uffff', U'!', U'i', U'n',
    U'\u0308', U'\u0323', U'\u200d', U'\ufe0f', U'\u20e3', U'\U0001F3FB', U'\U0001F3FD',
    U'\U0001F1EB', U'\U0001F1F7', U'\U0001F1E9', U'\U0001F468', U'\U0001F469', U'\U0001F467',
    U'\u1100', U'\u1161', U'\u11a8', U'\u0600', U'\u0903', U'\u0915', U'e'};
// clang-format on

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : m_data(data) {}
    bool Empty() const { return m_at >= m_data.size(); }
    std::uint8_t Byte() { return Empty() ? 0 : m_data[m_at++]; }
    char32_t Character()
    {
        const std::uint8_t pick = Byte();
        if (pick < 224)
            return kAlphabet.at(pick % kAlphabet.size());
        // Any code point but the surrogates, which no text of the window can hold.
        const auto code = static_cast<char32_t>((Byte() << 8 | Byte()) % 0x110000);
        return code >= 0xD800 && code <= 0xDFFF ? U'?' : code;
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_at = 0;
};

[[noreturn]] void Broken(const char *what)
{
    static_cast<void>(std::fprintf(stderr, "form invariant broken: %s\n", what));
    std::abort();
}

// The offsets, in code points, of the boundaries between the characters of a text. The
// oracle's own paths are no coverage worth seeking: its functions are left out of the
// coverage instrumentation.
[[clang::no_sanitize("coverage")]] std::vector<std::size_t> IcuBounds(const Text &text)
{
    static const std::unique_ptr<icu::BreakIterator> characters = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            Broken("ICU has no character break iterator");
        return made;
    }();
    icu::UnicodeString utf16;
    std::vector<std::size_t> codePointsBefore{0}; // by UTF-16 offset
    codePointsBefore.reserve(2 * text.size() + 1);
    for (const char32_t code : text) {
        utf16.append(static_cast<UChar32>(code));
        if (code > 0xFFFF) // between the two halves of a pair, where no boundary falls
            codePointsBefore.push_back(codePointsBefore.back());
        codePointsBefore.push_back(codePointsBefore.back() + 1);
    }
    characters->setText(utf16);
    std::vector<std::size_t> bounds;
    bounds.reserve(text.size() + 1);
    for (std::int32_t bound = characters->first(); bound != icu::BreakIterator::DONE;
         bound = characters->next())
        bounds.push_back(codePointsBefore.at(static_cast<std::size_t>(bound)));
    return bounds;
}

[[clang::no_sanitize("coverage")]] std::size_t IcuCount(const Text &text)
{
    return IcuBounds(text).size() - 1;
}

[[clang::no_sanitize("coverage")]] bool EndsInNotation(FieldId field, const Text &text)
{
    if (text.empty())
        return true;
    const char32_t last = text.back();
    const bool digit = last >= U'0' && last <= U'9';
    bool accepted = false;
    switch (field) {
    case FieldId::Text1:
        accepted = digit;
        break;
    case FieldId::Text2:
        if (text == kIncalculable)
            return true;
        accepted = digit || (last >= U'A' && last <= U'F') || (last >= U'a' && last <= U'f');
        break;
    case FieldId::Text3:
        accepted = last == U'0' || last == U'1';
        break;
    }
    // The last code point must be a character of its own to count.
    if (!accepted || text.size() == 1)
        return accepted;
    const std::vector<std::size_t> bounds = IcuBounds(text);
    return bounds.at(bounds.size() - 2) == text.size() - 1;
}

// Whether the text is made of whole characters of the proposed text: a run of them from
// its start, then perhaps a run from further on. That is what is left of an edit once
// its insertion was cut and rejected characters were taken off the end.
[[clang::no_sanitize("coverage")]] bool WholeCharactersOf(const Text &proposed, const Text &text)
{
    const std::vector<std::size_t> bounds = IcuBounds(proposed);
    std::size_t common = 0;
    while (common < std::min(text.size(), proposed.size()) && text[common] == proposed[common])
        ++common;
    // The longest start that fits is nearly always the one, so it is tried first.
    for (auto head = bounds.rbegin(); head != bounds.rend(); ++head) {
        if (*head > common)
            continue;
        const std::size_t rest = text.size() - *head;
        if (rest == 0)
            return true;
        for (auto from = std::lower_bound(bounds.begin(), bounds.end(), *head);
             from != bounds.end() && *from + rest <= proposed.size(); ++from) {
            if (text.compare(*head, rest, proposed, *from, rest) == 0 &&
                std::binary_search(bounds.begin(), bounds.end(), *from + rest))
                return true;
        }
    }
    return false;
}

// Rounds on the texts longer than the limits, which only the program writes: first,
// perhaps, 50 of one digit and a 1 in Binary and Enter (up to 17 digits in Decimal);
// then in each round, Enter in Decimal (longer texts in Binary and Hexa), one digit
// typed over a run of the field's characters, one selection of one character at a
// time, all but the last, which the check reads, and Enter in the field. Rounds in
// Binary make ever larger values, unless the program stops them. The edits are checked
// as the fields stand after the event.
void TypeOverProgramText(Form1 &form, FieldId field, Reader &in)
{
    static constexpr std::array<char32_t, 8> kOver{U'0', U'1', U'2', U'7', U'8', U'9', U'F', U'.'};
    if (in.Byte() % 2 == 0) {
        const char32_t fill = kOver.at(in.Byte() % kOver.size());
        form.Focus(FieldId::Text3);
        form.Edit(FieldId::Text3, Text(50, fill) + U'1');
        form.KeyPress(13);
    }
    const char32_t key = kOver.at(in.Byte() % kOver.size());
    const std::size_t from = in.Byte();
    const std::size_t count = in.Byte();
    for (int rounds = in.Byte() % 8; rounds >= 0; --rounds) {
        form.Focus(FieldId::Text1);
        form.KeyPress(13);
        form.Focus(field);
        for (std::size_t at = from; at < from + count; ++at) {
            Text typed = form.FieldOf(field).text;
            if (at + 1 >= typed.size())
                break;
            typed.at(at) = key;
            form.Edit(field, typed);
        }
        form.KeyPress(13);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Host host;
    Form1 form(host, host, host);
    form.Start();
    Reader in({data, size});
    std::size_t longest = 0;
    constexpr std::array fields{FieldId::Text1, FieldId::Text2, FieldId::Text3};
    std::array<Text, 3> checked{}; // each field's text when it was last found sound

    for (int events = 0; !in.Empty() && events < 200; ++events) {
        const std::uint8_t kind = in.Byte() % 7;
        const FieldId field = fields.at(in.Byte() % 3);
        const Text before = form.FieldOf(field).text;
        // A user's edit, with the field as it stood just before it.
        std::optional<Text> proposed;
        Text beforeEdit;
        int limitBeforeEdit = 0;
        const auto edit = [&](const Text &text) {
            beforeEdit = form.FieldOf(field).text;
            limitBeforeEdit = form.FieldOf(field).limit;
            proposed = text;
            longest = std::max(longest, text.size());
            form.Edit(field, text);
        };
        switch (kind) {
        case 0: { // type a character at a position
            const std::size_t at = in.Byte() % (before.size() + 1);
            const char32_t key = in.Character();
            form.Focus(field);
            form.KeyPress(key);
            Text typed = form.FieldOf(field).text;
            typed.insert(std::min(at, typed.size()), 1, key);
            edit(typed);
            break;
        }
        case 1: { // delete a range
            Text cut = before;
            const std::size_t at = in.Byte() % (cut.size() + 1);
            cut.erase(at, in.Byte() % 8);
            edit(cut);
            break;
        }
        case 2: { // paste a text, over a selection or not
            Text pasted;
            for (int n = in.Byte() % 80; n > 0; --n)
                pasted += in.Character();
            Text result = before;
            const std::size_t at = in.Byte() % (result.size() + 1);
            result.replace(at, in.Byte() % 4, pasted);
            edit(result);
            break;
        }
        case 3: // Enter in a field
            form.Focus(field);
            form.KeyPress(13);
            break;
        case 4:
            form.Focus(field);
            break;
        case 6: // a long text that the program wrote, typed over
            TypeOverProgramText(form, field, in);
            break;
        default: { // time passes; due timers fire
            host.now += in.Byte() / 16.0;
            for (std::size_t t = 0; t < host.due.size(); ++t) {
                if (host.due.at(t) && *host.due.at(t) <= host.now) {
                    host.due.at(t).reset();
                    form.TimerFired(static_cast<TimerId>(t));
                }
            }
            break;
        }
        }

        if (proposed) {
            const Text &after = form.FieldOf(field).text;
            const std::size_t bound = std::max<std::size_t>(
                IcuCount(beforeEdit),
                static_cast<std::size_t>(std::max(limitBeforeEdit, form.FieldOf(field).limit)));
            if (IcuCount(after) > bound)
                Broken("a user's edit went past the limit");
            if (after != beforeEdit && !WholeCharactersOf(*proposed, after))
                Broken("a user's edit left part of a character");
        }
        for (const FieldId each : fields) {
            const Text &text = form.FieldOf(each).text;
            Text &seen = checked.at(static_cast<std::size_t>(each));
            if (text == seen)
                continue; // sound when it was checked
            seen = text;
            longest = std::max(longest, text.size());
            if (!EndsInNotation(each, text))
                Broken("a field ends in a character outside its notation");
            if (std::any_of(text.begin(), text.end(),
                            [](char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }))
                Broken("a field holds half a UTF-16 pair");
        }
        if (FormProbe::Depth(form) != 0)
            Broken("a handler run did not finish");
        if (static_cast<std::size_t>(FormProbe::DeepestDepth(form)) > longest + 3)
            Broken("handler nesting grew past the longest text");
    }
    return 0;
}
