/*
 * Converts texts to and from UTF-8, cuts them with ICU as an independent check, and carries a
 * user's actions into a form and its answers back out. Each Bench action gives the form the focus,
 * then sends a key press, an edit or both. What the form shows in answer arrives in the Recorder,
 * which logs it first and only then runs the test's hook, so a hook finds its own event already in
 * the log.
 */
#include "tests/recorder.h"

#include "form/graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

std::string Utf8(const Text &text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The lead byte holds the high bits and each later byte six more: U+00E9 gives 0xC0 |
            // 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

Text FromUtf8(const std::string &utf8)
{
    Text out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The shifted mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three bytes to follow. So 0xC3 0xA9 starts as 3 and ends as (3 << 6) | 0x29 = 0xE9.
        auto c = static_cast<char32_t>(extra == 0 ? lead : lead & (0x3F >> extra));
        for (std::size_t k = 1; k <= static_cast<std::size_t>(extra) && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        out += c;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::vector<std::string> IcuCharacters(const std::string &utf8)
{
    // One iterator for the whole test run, which is single-threaded.
    static const std::unique_ptr<icu::BreakIterator> characters = [] {
        // ICU calls do nothing when handed a failed status, so it has to start as success.
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            throw std::runtime_error(u_errorName(status));
        return made;
    }();
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    // The iterator refers to this string rather than owning it, so the string must outlive the
    // loop; the next call sets its own text before moving.
    characters->setText(text);
    std::vector<std::string> out;
    for (std::int32_t start = characters->first(), end = characters->next();
         end != icu::BreakIterator::DONE; start = end, end = characters->next()) {
        std::string piece;
        text.tempSubStringBetween(start, end).toUTF8String(piece);
        out.push_back(piece);
    }
    return out;
}

std::string NameOf(FieldId field)
{
    switch (field) {
    case FieldId::Text1:
        return "Text1";
    case FieldId::Text2:
        return "Text2";
    case FieldId::Text3:
        break;
    }
    return "Text3";
}

void Recorder::ShowText(FieldId field, const Text &text, int caret)
{
    log.push_back(NameOf(field) + " <- " + Utf8(text));
    lastCaret = caret;
    if (whileWriting)
        whileWriting(field);
}

void Recorder::ShowWrite(FieldId field, const Text &text)
{
    // Noted before the base class handles the write, so a hook that runs during it already finds
    // the field here.
    programWrites.push_back(field);
    FormView::ShowWrite(field, text);
}

void Recorder::ShowBanner(const Text &text)
{
    log.push_back("Label4 <- " + Utf8(text));
}

void Recorder::ShowAttention(const Text &prompt)
{
    log.push_back("prompt " + Utf8(prompt));
    prompts.push_back(Utf8(prompt));
    if (whileShown)
        whileShown(prompt);
}

void Recorder::Arm(TimerId timer, std::optional<std::chrono::milliseconds> after)
{
    // A disarmed timer stays here as an empty value but leaves `due`. With the clock at 100.0,
    // arming for 250 ms makes it due at 100.25.
    armed[timer] = after;
    if (after)
        due[timer] = now + static_cast<double>(after->count()) / 1000;
    else
        due.erase(timer);
}

void Bench::Type(FieldId field, const std::string &keys)
{
    form.Focus(field);
    const Text typed = FromUtf8(keys);
    const Characters characters(typed);
    for (std::size_t i = 0; i < characters.Count(); ++i) {
        // The key press carries just the first code point of a character; the edit below inserts
        // all of them.
        form.KeyPress(characters[i].front());
        // Measured anew for each character and after its key press, so the insertion lands at the
        // end of the text as it then stands.
        const int end = TextLength(TextOf(field));
        form.Edit(field, FieldEdit{end, end, Text(characters[i])});
    }
}

bool Bench::Replace(FieldId field, int from, int to, const std::string &text)
{
    form.Focus(field);
    return form.Edit(field, FieldEdit{from, to, FromUtf8(text)});
}

void Bench::Set(FieldId field, const std::string &text)
{
    Replace(field, 0, TextLength(TextOf(field)), text);
}

void Bench::Enter(FieldId field)
{
    form.Focus(field);
    form.KeyPress(13);
}
