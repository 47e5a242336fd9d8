// Coverage-guided fuzzing of the form model. The input is read as a sequence of user
// events; every attention message is dismissed at once. After each edit the field must
// hold what a user sees from the edit's own terms: the old text with the insertion cut
// at its place to the room the limit leaves, or the old text when the edit is refused,
// less the rejected characters that the check takes off the end. After each Enter the
// three fields and the messages must be those of the conversion, worked out here anew
// with the standard library's number formatting and parsing (std::to_chars,
// std::from_chars) by the rules spelled out below. Undo must put a text back exactly; a
// change known only by its result keeps within the limit and whole characters. After
// every event the form must still be sound: fields ending in a character of their
// notation, and handler nesting bounded by the longest text, as the writes that one call
// into the form makes show it from outside. Characters are grapheme
// clusters, found here by ICU directly. Nothing here calls or follows the form's own
// code for edits or conversions.
#include "form/form.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Host final : public FormView, public Attention, public TimerHost {
public:
    // Every text put into a field, the program's writes included, is counted against
    // the call into the form that made it (Calling).
    void ShowText(FieldId, const Text &text, int) override
    {
        mostWrites = std::max(mostWrites, ++writes);
        longestShown = std::max(longestShown, text.size());
    }
    void ShowBanner(const Text &) override {}
    void ShowAttention(const Text &prompt) override { prompts.push_back(prompt); }
    void Arm(TimerId timer, std::optional<std::chrono::milliseconds> after) override
    {
        due.at(static_cast<std::size_t>(timer)) =
            after ? std::optional(now + static_cast<double>(after->count()) / 1000) : std::nullopt;
    }
    double Seconds() override { return now; }

    double now = 0;
    std::array<std::optional<double>, 2> due{};
    std::vector<Text> prompts; // every message shown, in order

    // Before each call into the form that can write a field.
    void Calling() { writes = 0; }
    std::size_t writes = 0;       // made by the call now running
    std::size_t mostWrites = 0;   // by any one call so far
    std::size_t longestShown = 0; // in code points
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

// The conversions, as a user meets them. Texts are read one character at a time, a
// character of several code points being none of the digits, signs, blanks or points
// that its first code point may be.
//
// How a text reads as a number: blanks and tabs at its start are passed over, then
// one sign (+ or -), then the digits 0 to 9, then a point followed by at least one
// digit, with the digits after it; reading stops at anything else, and no digits read
// as 0. A value is whole, and exact, when the whole part as spelled is below 2^53 and
// is the whole part of the 64-bit real read (3.99999999999999999 reads as 4: not
// exact).
//
// Enter in Decimal, whose text reads as v (Hexa and Binary change, Decimal stays):
//   - v below 0 (-0 is not below 0): both emptied, no message;
//   - v not exact: both emptied, "Calculation Error !!";
//   - the empty text: both emptied; v from 0 up to 1 (0, 0.5, 00): "0" in both;
//   - otherwise, with W its whole part and R the nearest whole number (halves to the
//     even one): Binary shows W in binary (the fraction dropped), Hexa shows R in
//     hexadecimal in as many digits as W has; when R has one digit more (15.6 rounds
//     to 16), "Calculation Error !!" and Hexa shows the lower digits of R, one fewer
//     than W has (nothing for 15.6, 0 for 255.7).
// Enter in Hexa (Decimal and Binary change): each character outside 0-9, A-F, a-f
//   shows the hexadecimal prompt once, counts as 0 where it stands, and empties Hexa;
//   Decimal shows the value of the digits, or, from 2^53 on, nothing and "Calculation
//   Error !!" after the prompts; Binary shows four binary digits for each digit, or
//   nothing when Hexa was emptied. The empty Hexa gives 0 and an empty Binary.
// Enter in Binary (Decimal and Hexa change): every character counts with its power of
//   two times its digit value, 0 and 1, 2 to 9 for those digits and 0 for anything
//   else; Decimal shows the sum, or, from 2^53 on, nothing and "Calculation Error !!".
//   A length that is not 0, 4, 8, ... up to 48 characters makes Hexa "incalculable !".
//   Otherwise each group of four characters from the left reads as a number, and the
//   hexadecimal digit is the one whose four binary digits read as the same number
//   (" 101" reads as 101: 5); a group that matches none shows the binary prompt once,
//   adds no digit and empties Binary. Hexa shows the digits of the other groups.
constexpr std::uint64_t kExact = std::uint64_t{1} << 53U;
const Text kCalculationErrorText = U"Calculation Error !!";
const Text kHexadecimalPromptText =
    U"Please enter 0,1,2,3,4,5,6,7,8,9 or A,B,C,D,E,F !!! Nothing else is allowed !!";
const Text kBinaryPromptText = U"Please enter only 0 or 1 !!";
const Text kIncalculableText = U"incalculable !";

// One code a character: its code point, or U+FFFF for a character of several.
[[clang::no_sanitize("coverage")]] std::u32string Codes(const Text &text)
{
    const std::vector<std::size_t> bounds = IcuBounds(text);
    std::u32string codes;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
        codes += bounds.at(i + 1) - bounds.at(i) == 1 ? text.at(bounds.at(i)) : U'\uffff';
    return codes;
}

[[clang::no_sanitize("coverage")]] bool IsDigit(char32_t code)
{
    return code >= U'0' && code <= U'9';
}

[[clang::no_sanitize("coverage")]] Text Written(std::uint64_t value, int base)
{
    std::array<char, 72> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, base);
    if (error != std::errc())
        Broken("the oracle could not write a number");
    Text text;
    for (const char *at = buffer.data(); at != end; ++at)
        text += static_cast<char32_t>(*at >= 'a' && *at <= 'f' ? *at - 'a' + 'A' : *at);
    return text;
}

struct Reading {
    double value = 0;
    bool exact = false;
    std::uint64_t whole = 0; // when exact
};

[[clang::no_sanitize("coverage")]] Reading Read(const Text &text)
{
    const std::u32string codes = Codes(text);
    std::size_t at = 0;
    while (at < codes.size() && (codes[at] == U' ' || codes[at] == U'\t'))
        ++at;
    bool negative = false;
    if (at < codes.size() && (codes[at] == U'+' || codes[at] == U'-'))
        negative = codes[at++] == U'-';
    std::string whole = "0";
    for (; at < codes.size() && IsDigit(codes[at]); ++at)
        whole += static_cast<char>(codes[at]);
    std::string spelled = whole;
    if (at + 1 < codes.size() && codes[at] == U'.' && IsDigit(codes[at + 1])) {
        spelled += '.';
        for (++at; at < codes.size() && IsDigit(codes[at]); ++at)
            spelled += static_cast<char>(codes[at]);
    }
    Reading reading;
    const char *end = spelled.data() + spelled.size();
    if (std::from_chars(spelled.data(), end, reading.value, std::chars_format::fixed).ec !=
        std::errc())
        Broken("the oracle could not read a number");
    const char *wholeEnd = whole.data() + whole.size();
    const auto [stop, error] = std::from_chars(whole.data(), wholeEnd, reading.whole);
    reading.exact = error == std::errc() && reading.whole < kExact &&
                    std::trunc(reading.value) == static_cast<double>(reading.whole);
    if (negative)
        reading.value = -reading.value;
    return reading;
}

struct Conversion {
    std::array<Text, 3> fields; // Decimal, Hexa, Binary
    std::vector<Text> prompts;
};

[[clang::no_sanitize("coverage")]] Conversion DecimalEnter(const std::array<Text, 3> &fields)
{
    Conversion out{fields, {}};
    const Reading v = Read(fields[0]);
    Text &hexa = out.fields[1];
    Text &binary = out.fields[2];
    hexa.clear();
    binary.clear();
    if (v.value < 0 || fields[0].empty())
        return out;
    if (!v.exact) {
        out.prompts.push_back(kCalculationErrorText);
        return out;
    }
    if (v.value < 1) {
        hexa = binary = U"0";
        return out;
    }
    const auto nearest = static_cast<std::uint64_t>(std::nearbyint(v.value));
    binary = Written(v.whole, 2);
    const Text wholeDigits = Written(v.whole, 16);
    hexa = Written(nearest, 16);
    if (hexa.size() > wholeDigits.size()) {
        out.prompts.push_back(kCalculationErrorText);
        hexa = hexa.substr(2);
    }
    return out;
}

[[clang::no_sanitize("coverage")]] Conversion HexaEnter(const std::array<Text, 3> &fields)
{
    Conversion out{fields, {}};
    std::string digits;
    Text groups;
    std::size_t outside = 0;
    for (const char32_t code : Codes(fields[1])) {
        const bool digit =
            IsDigit(code) || (code >= U'A' && code <= U'F') || (code >= U'a' && code <= U'f');
        outside += digit ? 0 : 1;
        digits += digit ? static_cast<char>(code) : '0';
        std::uint64_t one = 0;
        std::from_chars(&digits.back(), &digits.back() + 1, one, 16);
        const Text group = Written(one, 2);
        groups += Text(4 - group.size(), U'0') + group;
    }
    out.prompts.assign(outside, kHexadecimalPromptText);
    std::uint64_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (!digits.empty() && error != std::errc())
        value = kExact; // too large for 64 bits: past 2^53 too
    if (value < kExact) {
        out.fields[0] = Written(value, 10);
    } else {
        out.fields[0].clear();
        out.prompts.push_back(kCalculationErrorText);
    }
    if (outside > 0)
        out.fields[1].clear();
    out.fields[2] = outside > 0 ? Text() : groups;
    return out;
}

[[clang::no_sanitize("coverage")]] Conversion BinaryEnter(const std::array<Text, 3> &fields)
{
    Conversion out{fields, {}};
    const Text &binary = fields[2];
    const std::u32string codes = Codes(binary);
    std::uint64_t value = 0;
    if (std::all_of(codes.begin(), codes.end(),
                    [](char32_t c) { return c == U'0' || c == U'1'; })) {
        std::string ones(codes.begin(), codes.end());
        const auto [end, error] = std::from_chars(ones.data(), ones.data() + ones.size(), value, 2);
        if (!ones.empty() && error != std::errc())
            value = kExact;
    } else {
        // Every character with its power of two: a sum held at 2^53 once it gets there.
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const std::size_t power = codes.size() - 1 - i;
            const std::uint64_t digit = IsDigit(codes[i]) ? codes[i] - U'0' : 0;
            if (digit != 0 && power >= 53)
                value = kExact;
            else
                value = std::min(kExact, value + (digit << power));
        }
    }
    if (value < kExact) {
        out.fields[0] = Written(value, 10);
    } else {
        out.fields[0].clear();
        out.prompts.push_back(kCalculationErrorText);
    }
    if (codes.size() % 4 != 0 || codes.size() > 48) {
        out.fields[1] = kIncalculableText;
        return out;
    }
    out.fields[1].clear();
    const std::vector<std::size_t> bounds = IcuBounds(binary);
    for (std::size_t group = 0; group < codes.size() / 4; ++group) {
        const Text piece =
            binary.substr(bounds.at(4 * group), bounds.at(4 * group + 4) - bounds.at(4 * group));
        const double reads = Read(piece).value;
        bool found = false;
        for (std::uint64_t digit = 0; digit < 16 && !found; ++digit) {
            if (Read(Written(digit, 2)).value == reads) {
                out.fields[1] += Written(digit, 16);
                found = true;
            }
        }
        if (!found) {
            out.fields[2].clear();
            out.prompts.push_back(kBinaryPromptText);
        }
    }
    return out;
}

[[clang::no_sanitize("coverage")]] std::string Shown(const Text &text)
{
    std::string shown;
    for (const char32_t code : text)
        shown += code < 0x80 && code >= 0x20 ? static_cast<char>(code) : '?';
    return shown;
}

// A change known only by the text it left, as the binding hands it to the form: the
// edit worked out from the two texts; a text that did not change is no change.
void ChangeTo(Form1 &form, FieldId field, const Text &proposed)
{
    const Text &shown = form.FieldOf(field).text;
    if (proposed != shown)
        form.Edit(field, InferredEdit(shown, proposed));
}

// Enter in a field, checked against the conversion worked out above.
void Enter(Form1 &form, Host &host, FieldId field)
{
    constexpr std::array kFields{FieldId::Text1, FieldId::Text2, FieldId::Text3};
    std::array<Text, 3> before;
    for (std::size_t i = 0; i < kFields.size(); ++i)
        before.at(i) = form.FieldOf(kFields.at(i)).text;
    const Conversion expected = field == FieldId::Text1   ? DecimalEnter(before)
                                : field == FieldId::Text2 ? HexaEnter(before)
                                                          : BinaryEnter(before);
    host.prompts.clear();
    form.Focus(field);
    host.Calling();
    form.KeyPress(13);
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const Text &text = form.FieldOf(kFields.at(i)).text;
        if (text != expected.fields.at(i)) {
            constexpr std::array<const char *, 3> kNames{"Decimal", "Hexa", "Binary"};
            static_cast<void>(std::fprintf(
                stderr,
                "form invariant broken: Enter in %s of \"%s\": %s shows \"%s\", not \"%s\"\n",
                kNames.at(static_cast<std::size_t>(field)),
                Shown(before.at(static_cast<std::size_t>(field))).c_str(), kNames.at(i),
                Shown(text).c_str(), Shown(expected.fields.at(i)).c_str()));
            Broken("a conversion wrote another text than the standard library's");
        }
    }
    if (host.prompts != expected.prompts)
        Broken("a conversion showed other messages than its rules give");
}

// Rounds on the texts longer than the limits, which only the program writes: first,
// perhaps, 50 of one digit and a 1 in Binary and Enter (up to 17 digits in Decimal);
// then in each round, Enter in Decimal (longer texts in Binary and Hexa), one digit
// typed over a run of the field's characters, one selection of one character at a
// time, all but the last, which the check reads, and Enter in the field. Rounds in
// Binary make ever larger values, unless the program stops them. The edits are checked
// as the fields stand after the event.
void TypeOverProgramText(Form1 &form, Host &host, FieldId field, Reader &in)
{
    static constexpr std::array<char32_t, 8> kOver{U'0', U'1', U'2', U'7', U'8', U'9', U'F', U'.'};
    if (in.Byte() % 2 == 0) {
        const char32_t fill = kOver.at(in.Byte() % kOver.size());
        form.Focus(FieldId::Text3);
        host.Calling();
        ChangeTo(form, FieldId::Text3, Text(50, fill) + U'1');
        Enter(form, host, FieldId::Text3);
    }
    const char32_t key = kOver.at(in.Byte() % kOver.size());
    const std::size_t from = in.Byte();
    const std::size_t count = in.Byte();
    for (int rounds = in.Byte() % 8; rounds >= 0; --rounds) {
        Enter(form, host, FieldId::Text1);
        form.Focus(field);
        for (std::size_t at = from; at < from + count; ++at) {
            Text typed = form.FieldOf(field).text;
            if (at + 1 >= typed.size())
                break;
            typed.at(at) = key;
            host.Calling();
            ChangeTo(form, field, typed);
        }
        Enter(form, host, field);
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

// The characters of a text, each as its own text.
[[clang::no_sanitize("coverage")]] std::vector<Text> CharactersOf(const Text &text)
{
    const std::vector<std::size_t> bounds = IcuBounds(text);
    std::vector<Text> characters;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
        characters.push_back(text.substr(bounds.at(i), bounds.at(i + 1) - bounds.at(i)));
    return characters;
}

// What a user sees after an edit of the text `old` that replaces its characters from
// `from` up to `to` (held to the text) by `inserted`:
//   - the characters before the edit, as much of the start of the insertion as fits
//     (in the insertion's own whole characters), then the characters after the edit;
//   - what fits: the field holds its limit, in characters as ICU counts them in the
//     whole new text; in a longer text that the program wrote, once the characters
//     the edit leaves in place fill the limit, it may keep the length it had (typing
//     over a selection replaces it), never more;
//   - nothing happens when nothing is removed and nothing of the insertion fits;
//   - the edit is refused, the field as it was, when the new text's last character is
//     neither all inserted code points nor an old character as it stood (a mark typed
//     after a digit would join it);
//   - then the field's check takes characters outside its notation off the end, one by
//     one.
[[clang::no_sanitize("coverage")]] Outcome Expected(FieldId field, const Text &old,
                                                    const FieldEdit &edit)
{
    const std::vector<Text> was = CharactersOf(old);
    const std::size_t first =
        std::min(static_cast<std::size_t>(std::max(edit.from, 0)), was.size());
    const std::size_t last =
        std::clamp(static_cast<std::size_t>(std::max(edit.to, 0)), first, was.size());
    Text before;
    Text after;
    for (std::size_t i = 0; i < first; ++i)
        before += was.at(i);
    for (std::size_t i = last; i < was.size(); ++i)
        after += was.at(i);
    const std::size_t untouched = was.size() - (last - first);
    const std::size_t room = untouched < UserLimit(field) ? UserLimit(field) : was.size();
    const std::vector<Text> pasted = CharactersOf(edit.inserted);
    const auto start = [&](std::size_t k) {
        Text text;
        for (std::size_t i = 0; i < k; ++i)
            text += pasted.at(i);
        return text;
    };
    const auto fits = [&](std::size_t k) { return IcuCount(before + start(k) + after) <= room; };
    // More of the insertion never makes fewer characters: the longest start that fits
    // is found by halving.
    if (!fits(0))
        Broken("the oracle found no edit within the limit");
    std::size_t k = pasted.size();
    if (!fits(k)) {
        std::size_t fitting = 0;
        while (k - fitting > 1) {
            const std::size_t middle = fitting + (k - fitting) / 2;
            (fits(middle) ? fitting : k) = middle;
        }
        k = fitting;
    }
    if (first == last && k == 0)
        return {old, false};
    const Text put = start(k);
    Text text = before + put + after;
    if (!text.empty()) {
        const Text lastCharacter = CharactersOf(text).back();
        const std::size_t at = text.size() - lastCharacter.size();
        const std::size_t putFrom = before.size();
        const std::size_t putTo = before.size() + put.size();
        bool whole = false;
        if (at >= putFrom && text.size() == putTo)
            whole = true; // inserted code points alone
        else if (at >= putTo)
            whole = lastCharacter == was.back(); // from after the edit: old's last as it was
        else if (text.size() <= putFrom)
            whole = lastCharacter == was.at(first - 1); // nothing after it but what was
        if (!whole)
            return {old, false};
    }
    while (!EndsInNotation(field, text))
        text.resize(text.size() - CharactersOf(text).back().size());
    return {text, true};
}

// Text set through the accessibility interface, known only by its result: it keeps
// within the limit and leaves whole characters of what was proposed.
void AccessibleChange(Form1 &form, Host &host, FieldId field, Reader &in, std::size_t &longest)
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
    host.Calling();
    ChangeTo(form, field, proposed);
    const Text &after = form.FieldOf(field).text;
    if (IcuCount(after) > bound)
        Broken("a change known by its result went past the limit");
    if (after != before && !WholeCharactersOf(proposed, after))
        Broken("a change known by its result left part of a character");
}

// Undo or redo to a text the field held: put back exactly, whatever the limit.
void Undo(Form1 &form, Host &host, FieldId field, Reader &in, const std::vector<Text> &held)
{
    if (held.empty())
        return;
    const Text back = held.at(in.Byte() % held.size());
    host.Calling();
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
    constexpr std::array kFields{FieldId::Text1, FieldId::Text2, FieldId::Text3};
    std::array<Text, 3> checked{}; // each field's text when it was last found sound

    std::array<std::vector<Text>, 3> held{}; // texts each field held, for undo to go back to

    for (int events = 0; !in.Empty() && events < 200; ++events) {
        const std::uint8_t kind = in.Byte() % 7;
        const FieldId field = kFields.at(in.Byte() % 3);
        const auto characters = [&] { return IcuCount(form.FieldOf(field).text); };
        // A user's edit as it was made, checked against the oracle.
        const auto edit = [&](std::size_t from, std::size_t to, const Text &inserted) {
            const Text old = form.FieldOf(field).text;
            const FieldEdit made{static_cast<int>(from), static_cast<int>(to), inserted};
            longest = std::max(longest, old.size() + inserted.size());
            const Outcome expected = Expected(field, old, made);
            host.Calling();
            const bool taken = form.Edit(field, made);
            if (taken != expected.taken)
                Broken(taken ? "a refused edit was taken" : "an edit was refused");
            if (form.FieldOf(field).text != expected.text) {
                static_cast<void>(std::fprintf(
                    stderr,
                    "form invariant broken: \"%s\" with %zu to %zu replaced by \"%s\" shows "
                    "\"%s\", not \"%s\"\n",
                    Shown(old).c_str(), from, to, Shown(inserted).c_str(),
                    Shown(form.FieldOf(field).text).c_str(), Shown(expected.text).c_str()));
                Broken("a user's edit left another text than its insertion cut at its place");
            }
        };
        switch (kind) {
        case 0: { // type a character at a position
            std::size_t at = in.Byte();
            const char32_t key = in.Character();
            if (key == 13) {
                Enter(form, host, field);
            } else {
                form.Focus(field);
                host.Calling();
                form.KeyPress(key);
            }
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
            Enter(form, host, field);
            break;
        case 4: // the focus, a change known only by its result, or undo
            switch (in.Byte() % 3) {
            case 0:
                form.Focus(field);
                break;
            case 1:
                AccessibleChange(form, host, field, in, longest);
                break;
            default:
                Undo(form, host, field, in, held.at(static_cast<std::size_t>(field)));
                break;
            }
            break;
        case 6: // a long text that the program wrote, typed over
            TypeOverProgramText(form, host, field, in);
            break;
        default: { // time passes; due timers fire
            host.now += in.Byte() / 16.0;
            for (std::size_t t = 0; t < host.due.size(); ++t) {
                if (host.due.at(t) && *host.due.at(t) <= host.now) {
                    host.due.at(t).reset();
                    host.Calling();
                    form.TimerFired(static_cast<TimerId>(t));
                }
            }
            break;
        }
        }

        for (const FieldId each : kFields) {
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
        // A handler run nested in another begins with a write into a field, which the
        // view hears before the run begins: one more than the writes that a call made
        // bounds how deeply its handler runs nested. Each is a rejected character taken
        // off or a field a conversion writes.
        longest = std::max(longest, host.longestShown);
        if (host.mostWrites > longest + 2)
            Broken("handler nesting grew past the longest text");
    }
    return 0;
}
