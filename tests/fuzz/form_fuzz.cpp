// Coverage-guided fuzzing of the form model. The input is read as a sequence of user
// events; every attention message is dismissed at once. After each event the form
// must still be sound: fields within their limits unless the program wrote them,
// ending in a character of their notation, holding whole characters only, and
// handler nesting bounded by the longest text.
#include "form/form.h"
#include "tests/form_probe.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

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

// Characters a user can produce, the awkward ones included.
// clang-format off
constexpr std::array<char32_t, 32> kAlphabet{
    U'0', U'1', U'2', U'7', U'9', U'a', U'f', U'A', U'F', U'G', U'x', U'.',
    U'-', U'+', U' ', U'\t', U'\0', U'\r', U'\n', U'\x7f', U'é', U'\u0301', U'\u200f', U'\u202e',
    U'\uff11', U'\u0663', U'\U0001F600', U'\U00010030', U'\uffff', U'!', U'i', U'n'};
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

bool EndsInNotation(FieldId field, const Text &text)
{
    if (text.empty())
        return true;
    const char32_t last = text.back();
    const bool digit = last >= U'0' && last <= U'9';
    switch (field) {
    case FieldId::Text1:
        return digit;
    case FieldId::Text2:
        return digit || (last >= U'A' && last <= U'F') || (last >= U'a' && last <= U'f') ||
               text == kIncalculable;
    case FieldId::Text3:
        break;
    }
    return last == U'0' || last == U'1';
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

    for (int events = 0; !in.Empty() && events < 200; ++events) {
        const std::uint8_t kind = in.Byte() % 6;
        const FieldId field = fields.at(in.Byte() % 3);
        const Text before = form.FieldOf(field).text;
        const int limitBefore = form.FieldOf(field).limit;
        bool userEdit = false;
        switch (kind) {
        case 0: { // type a character at a position
            const std::size_t at = in.Byte() % (before.size() + 1);
            const char32_t key = in.Character();
            form.Focus(field);
            form.KeyPress(key);
            Text typed = form.FieldOf(field).text;
            typed.insert(std::min(at, typed.size()), 1, key);
            userEdit = true;
            form.Edit(field, typed);
            break;
        }
        case 1: { // delete a range
            Text cut = before;
            const std::size_t at = in.Byte() % (cut.size() + 1);
            cut.erase(at, in.Byte() % 8);
            userEdit = true;
            form.Edit(field, cut);
            break;
        }
        case 2: { // paste a text, over a selection or not
            Text pasted;
            for (int n = in.Byte() % 80; n > 0; --n)
                pasted += in.Character();
            Text result = before;
            const std::size_t at = in.Byte() % (result.size() + 1);
            result.replace(at, in.Byte() % 4, pasted);
            longest = std::max(longest, result.size());
            userEdit = true;
            form.Edit(field, result);
            break;
        }
        case 3: // Enter in a field
            form.Focus(field);
            form.KeyPress(13);
            break;
        case 4:
            form.Focus(field);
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

        if (userEdit) {
            const std::size_t bound = std::max<std::size_t>(
                before.size(),
                static_cast<std::size_t>(std::max(limitBefore, form.FieldOf(field).limit)));
            if (form.FieldOf(field).text.size() > bound)
                Broken("a user's edit went past the limit");
        }
        for (const FieldId each : fields) {
            const Text &text = form.FieldOf(each).text;
            longest = std::max(longest, text.size());
            if (!EndsInNotation(each, text))
                Broken("a field ends in a character outside its notation");
            if (std::any_of(text.begin(), text.end(),
                            [](char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }))
                Broken("a field holds half a character");
        }
        if (FormProbe::Depth(form) != 0)
            Broken("a handler run did not finish");
        if (static_cast<std::size_t>(FormProbe::DeepestDepth(form)) > longest + 3)
            Broken("handler nesting grew past the longest text");
    }
    return 0;
}
