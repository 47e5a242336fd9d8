// Coverage-guided fuzzing of the form model. The input is read as a sequence of user
// events; every attention message is dismissed at once. After each edit the field must
// hold exactly what the oracle says: the old text with the insertion cut at its place
// to the room the limit leaves, or the old text when the edit is refused, less the
// rejected characters that the check takes off the end. Undo must put a text back
// exactly; a change known only by its result keeps within the limit and whole
// characters. After every event the form must still be sound: fields ending in a
// character of their notation, and handler nesting bounded by the longest text.
// Characters are grapheme clusters, found here by ICU directly as the oracle.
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
#include <optional>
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

// The field limits a user's edits keep to, as the form is made.
[[clang::no_sanitize("coverage")]] std::size_t UserLimit(FieldId field)
{
    switch (field) {
    case FieldId::Text1:
        return 10;
    case FieldId::Text2:
        return 12;
    case FieldId::Text3:
        break;
    }
    return 51;
}

struct Outcome {
    Text text;
    bool taken = false;
};

// What a user's edit leaves, worked out from its definition: the longest start of the
// insertion, in its own characters, with which the field keeps within the most it may
// hold; refused when that adds nothing and removes nothing, or when the last character
// is partly new (neither all inserted code points nor one of the old characters whole);
// otherwise what the checks leave, rejected last characters taken off one by one.
[[clang::no_sanitize("coverage")]] Outcome Expected(FieldId field, const Text &old,
                                                    const FieldEdit &edit)
{
    const std::vector<std::size_t> was = IcuBounds(old);
    const std::size_t count = was.size() - 1;
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(edit.from), count);
    const std::size_t to = std::clamp<std::size_t>(static_cast<std::size_t>(edit.to), from, count);
    const std::size_t head = was.at(from);
    const std::size_t tail = was.at(to);
    const std::size_t kept = count - (to - from);
    const std::size_t most = kept < UserLimit(field) ? UserLimit(field) : count;
    const std::vector<std::size_t> typed = IcuBounds(edit.inserted);
    const auto withFirst = [&](std::size_t n) {
        return old.substr(0, head) + edit.inserted.substr(0, typed.at(n)) + old.substr(tail);
    };
    const auto fits = [&](std::size_t n) { return IcuCount(withFirst(n)) <= most; };
    // The count only grows with the insertion, so the longest start that fits is found
    // by halving.
    std::size_t n = typed.size() - 1;
    if (!fits(0))
        Broken("the oracle found no edit within the limit");
    if (!fits(n)) {
        std::size_t fitting = 0;
        while (n - fitting > 1) {
            const std::size_t middle = fitting + (n - fitting) / 2;
            (fits(middle) ? fitting : n) = middle;
        }
        n = fitting;
    }
    Text text = withFirst(n);
    if (from == to && n == 0)
        return {old, false};

    const std::size_t insertedEnd = head + typed.at(n);
    if (!text.empty()) {
        const std::vector<std::size_t> is = IcuBounds(text);
        const std::size_t start = is.at(is.size() - 2);
        // Where each code point of the last character came from in the old text.
        const auto origin = [&](std::size_t at) -> std::optional<std::size_t> {
            if (at < head)
                return at;
            if (at < insertedEnd)
                return std::nullopt;
            return at - insertedEnd + tail;
        };
        bool allNew = true;
        bool allOld = true;
        for (std::size_t at = start; at < text.size(); ++at) {
            allNew = allNew && !origin(at);
            allOld = allOld && origin(at) && (at == start || *origin(at) == *origin(at - 1) + 1);
        }
        if (allOld) {
            const std::size_t first = *origin(start);
            const auto bound = std::find(was.begin(), was.end(), first);
            allOld = bound != was.end() && bound + 1 != was.end() &&
                     *(bound + 1) == first + (text.size() - start);
        }
        if (!allNew && !allOld)
            return {old, false};
    }
    while (!EndsInNotation(field, text))
        text.resize(IcuBounds(text).at(IcuCount(text) - 1));
    return {text, true};
}

// Text set through the accessibility interface, known only by its result: it keeps
// within the limit and leaves whole characters of what was proposed.
void AccessibleChange(Form1 &form, FieldId field, Reader &in, std::size_t &longest)
{
    const Text before = form.FieldOf(field).text;
    Text proposed = before;
    Text pasted;
    for (int n = in.Byte() % 20; n > 0; --n)
        pasted += in.Character();
    const std::size_t at = in.Byte() % (proposed.size() + 1);
    proposed.replace(at, in.Byte() % 4, pasted);
    longest = std::max(longest, proposed.size());
    const auto bound = std::max(IcuCount(before), UserLimit(field));
    form.Edit(field, proposed);
    const Text &after = form.FieldOf(field).text;
    if (IcuCount(after) > bound)
        Broken("a change known by its result went past the limit");
    if (after != before && !WholeCharactersOf(proposed, after))
        Broken("a change known by its result left part of a character");
}

// Undo or redo to a text the field held: put back exactly, whatever the limit.
void Undo(Form1 &form, FieldId field, Reader &in, const std::vector<Text> &held)
{
    if (held.empty())
        return;
    const Text back = held.at(in.Byte() % held.size());
    form.Restore(field, back);
    if (form.FieldOf(field).text != back)
        Broken("undo did not put a text back exactly");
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

    std::array<std::vector<Text>, 3> held{}; // texts each field held, for undo to go back to

    for (int events = 0; !in.Empty() && events < 200; ++events) {
        const std::uint8_t kind = in.Byte() % 7;
        const FieldId field = fields.at(in.Byte() % 3);
        const auto characters = [&] { return IcuCount(form.FieldOf(field).text); };
        // A user's edit as it was made, checked against the oracle.
        const auto edit = [&](std::size_t from, std::size_t to, const Text &inserted) {
            const Text old = form.FieldOf(field).text;
            const FieldEdit made{static_cast<int>(from), static_cast<int>(to), inserted};
            longest = std::max(longest, old.size() + inserted.size());
            const Outcome expected = Expected(field, old, made);
            const bool taken = form.Edit(field, made);
            if (taken != expected.taken)
                Broken(taken ? "a refused edit was taken" : "an edit was refused");
            if (form.FieldOf(field).text != expected.text)
                Broken("a user's edit left another text than its insertion cut at its place");
        };
        switch (kind) {
        case 0: { // type a character at a position
            std::size_t at = in.Byte();
            const char32_t key = in.Character();
            form.Focus(field);
            form.KeyPress(key);
            at %= characters() + 1;
            edit(at, at, Text(1, key));
            break;
        }
        case 1: { // delete a range
            const std::size_t at = in.Byte() % (characters() + 1);
            edit(at, at + in.Byte() % 8, Text());
            break;
        }
        case 2: { // paste a text, over a selection or not
            Text pasted;
            for (int n = in.Byte() % 80; n > 0; --n)
                pasted += in.Character();
            const std::size_t at = in.Byte() % (characters() + 1);
            edit(at, at + in.Byte() % 4, pasted);
            break;
        }
        case 3: // Enter in a field
            form.Focus(field);
            form.KeyPress(13);
            break;
        case 4: // the focus, a change known only by its result, or undo
            switch (in.Byte() % 3) {
            case 0:
                form.Focus(field);
                break;
            case 1:
                AccessibleChange(form, field, in, longest);
                break;
            default:
                Undo(form, field, in, held.at(static_cast<std::size_t>(field)));
                break;
            }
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

        for (const FieldId each : fields) {
            const Text &text = form.FieldOf(each).text;
            Text &seen = checked.at(static_cast<std::size_t>(each));
            if (text == seen)
                continue; // sound when it was checked
            seen = text;
            std::vector<Text> &texts = held.at(static_cast<std::size_t>(each));
            if (texts.size() < 16)
                texts.push_back(text);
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
