// Characters as a user sees them: the text services and the fields count, cut and check
// the characters that ICU's own character break iterator finds, whatever path the
// program takes to find them.
#include "form/graphemes.h"
#include "form/services.h"
#include "tests/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using enum FieldId;

std::string Joined(const std::vector<std::string> &pieces, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t at = from; at < to; ++at)
        out += pieces.at(at);
    return out;
}

// Every count and cut of the services, and the code of every character, against ICU.
void ExpectSegmentedAsIcuDoes(const std::string &utf8)
{
    const std::vector<std::string> characters = IcuCharacters(utf8);
    const Text text = FromUtf8(utf8);
    const auto count = static_cast<std::int32_t>(characters.size());
    ASSERT_EQ(TextLength(text), count);
    for (std::int32_t n = -1; n <= count + 1; ++n) {
        const auto kept = static_cast<std::size_t>(std::clamp(n, 0, count));
        ASSERT_EQ(Utf8(LeftText(text, n)), Joined(characters, 0, kept)) << "first " << n;
        ASSERT_EQ(Utf8(RightText(text, n)),
                  Joined(characters, characters.size() - kept, characters.size()))
            << "last " << n;
    }
    for (std::int32_t at = 0; at < count; ++at) {
        const Text character = FromUtf8(characters.at(static_cast<std::size_t>(at)));
        const char32_t code = CharCode(LeftText(RightText(text, count - at), 1));
        // One code point gives its own code; several give no code point at all, so no
        // notation can accept them.
        ASSERT_EQ(code, character.size() == 1 ? character.front() : kComposedCharacter)
            << "character " << at;
    }
}

TEST(Characters, TheServicesCountAndCutWhatIcuFinds)
{
    struct Case {
        const char *name;
        std::string text;
    } const cases[] = {
        {"decomposed e acute", "e\u0301"},
        {"1 and a decomposed e acute", "1e\u0301"},
        {"e with two combining marks", "e\u0301\u0323"},
        {"1 with a combining acute", "1\u0301"},
        {"0 with a combining diaeresis between digits", "10\u03081"},
        {"keycap one", "1\uFE0F\u20E3"},
        {"a family joined by ZWJ", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"a flag", "\U0001F1EB\U0001F1F7"},
        {"two flags", "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"},
        {"three regional indicators", "\U0001F1EB\U0001F1F7\U0001F1E9"},
        {"thumbs up, medium skin tone", "7\U0001F44D\U0001F3FD7"},
        {"an emoji beyond U+FFFF", "\U0001F600"},
        {"a bold digit one beyond U+FFFF", "1\U0001D7CF"},
        {"a code point whose low 16 bits read 0", "\U00010030"},
        {"CR LF between digits", "1\r\n2"},
        {"CR, CR LF, LF", "\r\r\n\n"},
        {"a Hangul syllable from jamo", "\u1100\u1161\u11A8"},
        {"a prepended mark before a digit", "\u06001"},
        {"a spacing mark", "\u0915\u0903"},
        {"ZWJ between letters", "a\u200Db"},
        {"ZWJ before an emoji", "\u200D\U0001F600"},
        {"a mark after a tab", "\t\u0301"},
        {"mixed", "12e\u0301\U0001F1EB\U0001F1F734\r\n\U0001F44D\U0001F3FD5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSegmentedAsIcuDoes(c.text);
    }
}

// The services answer runs of plain ASCII without ICU. Every pair of ASCII code points,
// and ASCII beside each kind of code point that can join its neighbours, must still
// segment as ICU segments it.
TEST(Characters, PlainAsciiSegmentsAsIcuDoes)
{
    const std::vector<std::string> joining = {
        "\u0301", "\u200D", "\u0903", "\u0600", "\U0001F1EB", "\U0001F600", "\U0001F3FD", "\uFE0F",
        "\u20E3", "\r",     "\n",     "\u1100", "\u1161",     "\uAC00",     "\u00E9",
    };
    for (int a = 0; a < 128; ++a) {
        const std::string first(1, static_cast<char>(a));
        for (int b = 0; b < 128; ++b) {
            SCOPED_TRACE(testing::Message() << "ASCII " << a << ", " << b);
            ExpectSegmentedAsIcuDoes(first + static_cast<char>(b));
        }
        for (const std::string &before : joining) {
            SCOPED_TRACE(testing::Message() << "ASCII " << a << " beside " << before);
            ExpectSegmentedAsIcuDoes(first + before);
            ExpectSegmentedAsIcuDoes(before + first);
            ExpectSegmentedAsIcuDoes(first + first + before);
            ExpectSegmentedAsIcuDoes(before + first + first);
            for (const std::string &after : joining)
                ExpectSegmentedAsIcuDoes(before + first + after);
        }
    }
}

// Texts that mix plain ASCII with joining code points anywhere: the services skip the
// plain ASCII at either end of a text before they ask ICU about the rest.
TEST(Characters, MixedTextsSegmentAsIcuDoes)
{
    const std::vector<std::string> pieces = {
        "0",      "1",          "a",          "F",          " ",          "\t",
        "\r",     "\n",         "\x7f",       "\u0301",     "\u200D",     "\u0903",
        "\u0600", "\U0001F1EB", "\U0001F1F7", "\U0001F600", "\U0001F3FD", "\uFE0F",
        "\u20E3", "\u1100",     "\u1161",     "\u11A8",     "\uAC00",     "\u00E9",
        "\u0915", "\U0001F468", "\U0001F469",
    };
    std::mt19937 random(9);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += pieces.at(piece(random));
        SCOPED_TRACE(testing::Message() << "round " << round);
        ExpectSegmentedAsIcuDoes(text);
        // The form's reading of a text as characters must agree too.
        const Text codes = FromUtf8(text);
        const Characters characters(codes);
        const std::vector<std::string> expected = IcuCharacters(text);
        ASSERT_EQ(characters.Count(), expected.size());
        for (std::size_t at = 0; at < expected.size(); ++at)
            ASSERT_EQ(Utf8(Text(characters[at])), expected.at(at));
    }
}

TEST(Characters, PlainAsciiIsRecognised)
{
    EXPECT_TRUE(IsPlainAscii(U""));
    EXPECT_TRUE(IsPlainAscii(FromUtf8(std::string("0\t\n\x7f", 4))));
    EXPECT_FALSE(IsPlainAscii(U"1\r"));
    EXPECT_FALSE(IsPlainAscii(U"1\u0080"));
    EXPECT_FALSE(IsPlainAscii(Text(1, U'\U00010030')));
}

// A value that is no code point is segmented as U+FFFD would be: whole, and joined by a
// combining mark like any other symbol.
TEST(Characters, ValuesThatAreNoCodePointStayWhole)
{
    EXPECT_EQ(TextLength(Text{0xD800, 0xDC00}), 2);
    EXPECT_EQ(TextLength(Text{0xD800, 0x0301, U'1'}), 2);
    EXPECT_EQ(LeftText(Text{0x110000, 0x110000}, 1), Text{0x110000});
}

bool InNotation(FieldId field, const std::string &character)
{
    if (character.size() != 1)
        return false;
    const char c = character.front();
    const bool digit = c >= '0' && c <= '9';
    switch (field) {
    case Text1:
        return digit;
    case Text2:
        return digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    case Text3:
        break;
    }
    return c == '0' || c == '1';
}

// Digits typed into a field, then a text pasted at the end. The expected prompts and text
// in each row are checked again against ICU: the field keeps the first characters of
// what the user proposed up to its limit, then takes off, one prompt each, the
// characters at the end that are not single code points of its notation. A paste that
// begins with a mark joined to the last typed character would change that character:
// it is refused whole, with one prompt, and the field keeps what was typed.
TEST(Characters, EachFieldTakesAndRejectsWholeCharacters)
{
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const std::string flag = "\U0001F1EB\U0001F1F7";
    std::string families;
    for (int i = 0; i < 10; ++i)
        families += family;
    std::string accents;
    for (int i = 0; i < 13; ++i)
        accents += "e\u0301";
    struct Case {
        const char *name;
        FieldId field;
        std::string typed;
        std::string pasted;
        std::size_t prompts;
        std::string text;
    } const cases[] = {
        {"decomposed e acute after 1", Text1, "1", "e\u0301", 1, "1"},
        {"decomposed e acute after 1", Text2, "1", "e\u0301", 1, "1"},
        {"decomposed e acute after 1", Text3, "1", "e\u0301", 1, "1"},
        {"a combining acute on a typed e", Text2, "e", "\u0301", 1, "e"},
        {"1 with a combining acute", Text1, "", "1\u0301", 1, ""},
        {"0 with a combining diaeresis", Text3, "1", "0\u0308", 1, "1"},
        {"keycap one", Text1, "", "1\uFE0F\u20E3", 1, ""},
        {"a family joined by ZWJ", Text3, "1", family, 1, "1"},
        {"two flags", Text2, "A", flag + "\U0001F1E9\U0001F1EA", 2, "A"},
        {"three regional indicators", Text1, "5", flag + "\U0001F1E9", 2, "5"},
        {"thumbs up, medium skin tone", Text1, "7", "\U0001F44D\U0001F3FD", 1, "7"},
        {"a bold digit one beyond U+FFFF", Text1, "1", "\U0001D7CF", 1, "1"},
        {"a code point whose low 16 bits read 0", Text3, "1", "\U00010030", 1, "1"},
        {"CR LF", Text1, "1", "\r\n", 1, "1"},
        {"a Hangul syllable from jamo", Text2, "B", "\u1100\u1161\u11A8", 1, "B"},
        {"a prepended mark before a digit", Text1, "3", "\u06001", 1, "3"},
        {"an accented letter inside stays", Text1, "1", "e\u03012", 0, "1e\u03012"},
        {"a combining acute on the tenth digit", Text1, "1234567890", "\u0301", 1, "1234567890"},
        {"10 digits and an accent, limit 10", Text1, "", "12345678e\u030190", 0,
         "12345678e\u03019"},
        {"families between hexadecimal digits, limit 12", Text2, "", "A" + families + "BC", 0,
         "A" + families + "B"},
        {"a flag among 61 binary digits, limit 51", Text3, "1", flag + std::string(60, '0'), 0,
         "1" + flag + std::string(49, '0')},
        {"13 decomposed accents, limit 12", Text2, "", accents, 12, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " into " << NameOf(c.field));
        Bench bench;
        bench.Type(c.field, c.typed);
        ASSERT_TRUE(bench.recorder.prompts.empty());
        const int end = TextLength(bench.TextOf(c.field));
        bench.Replace(c.field, end, end, c.pasted); // pasted at the end
        EXPECT_EQ(bench.recorder.prompts.size(), c.prompts);
        EXPECT_EQ(bench.Utf8Of(c.field), c.text);

        const std::vector<std::string> characters = IcuCharacters(c.typed + c.pasted);
        if (characters.size() < IcuCharacters(c.typed).size() + IcuCharacters(c.pasted).size()) {
            EXPECT_EQ(c.prompts, 1U);
            EXPECT_EQ(c.text, c.typed);
            continue;
        }
        const auto limit = static_cast<std::size_t>(bench.form.FieldOf(c.field).userLimit);
        std::size_t kept = std::min(limit, characters.size());
        std::size_t rejected = 0;
        for (; kept > 0 && !InNotation(c.field, characters.at(kept - 1)); --kept)
            ++rejected;
        EXPECT_EQ(c.prompts, rejected);
        EXPECT_EQ(c.text, Joined(characters, 0, kept));
    }
}

} // namespace
