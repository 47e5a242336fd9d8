#include "tests/recorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include <string>
#include <vector>

namespace {

using enum FieldId;

std::string Repeated(const std::string &piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(Form, StartsEmptyWithTheDecimalFieldFocused)
{
    Bench bench;
    EXPECT_EQ(bench.form.Focused(), Text1);
    for (const auto &[field, limit, tab] :
         {std::tuple{Text1, 10, 0}, {Text2, 12, 1}, {Text3, 51, 2}}) {
        SCOPED_TRACE(NameOf(field));
        EXPECT_EQ(bench.TextOf(field), U"");
        EXPECT_EQ(bench.form.FieldOf(field).userLimit, limit);
        EXPECT_EQ(bench.form.FieldOf(field).tabIndex, tab);
    }
    EXPECT_EQ(Utf8(bench.form.Label4()), "Email at : valtry@example.com");
    // Timer1 is the one enabled: started, the form arms it alone.
    bench.form.Start();
    EXPECT_TRUE(bench.recorder.armed[TimerId::Timer1]);
    EXPECT_FALSE(bench.recorder.armed[TimerId::Timer2]);
}

TEST(FieldLimit, TypingStopsAtTheLimit)
{
    Bench bench;
    bench.Type(Text1, "12345678901");
    EXPECT_EQ(bench.Utf8Of(Text1), "1234567890");
    bench.Type(Text3, std::string(60, '1'));
    EXPECT_EQ(bench.TextOf(Text3).size(), 51U);
}

TEST(FieldLimit, APasteIsCutToTheRoomLeft)
{
    Bench bench;
    bench.Set(Text1, "12");
    bench.Replace(Text1, 1, 1, std::string(10000, '7')); // pasted between the two digits
    EXPECT_EQ(bench.Utf8Of(Text1), "1777777772");
    EXPECT_EQ(bench.recorder.lastCaret, 9); // after the part of the paste that fitted
    // Selecting everything and pasting over it leaves the whole limit as room.
    bench.Set(Text1, "98765432109876");
    EXPECT_EQ(bench.Utf8Of(Text1), "9876543210");
}

TEST(FieldLimit, CountsCharactersNotBytes)
{
    Bench bench;
    // Thirteen emoji and a digit are cut to twelve whole emoji, each then rejected on
    // its own.
    bench.Set(Text2, "😀😀😀😀😀😀😀😀😀😀😀😀😀1");
    EXPECT_EQ(bench.TextOf(Text2).size(), 0U);
    EXPECT_EQ(bench.recorder.prompts.size(), 12U);
    bench.Set(Text3, "1é😀" + std::string(60, '0'));
    EXPECT_EQ(bench.TextOf(Text3).size(), 51U);
    EXPECT_EQ(Utf8(LeftText(bench.TextOf(Text3), 3)), "1é😀");
}

// The program shows a number whole, even past the limit; the user can then delete
// from it but not add to it until it is under the limit again.
TEST(FieldLimit, AProgramWriteIsShownWholeAndOnlyShrinksUnderTheUser)
{
    Bench bench;
    bench.Set(Text2, "FFFFFFFFFFFF");
    bench.Enter(Text2);
    ASSERT_EQ(bench.Utf8Of(Text1), "281474976710655");

    bench.recorder.log.clear();
    bench.Type(Text1, "9");
    EXPECT_EQ(bench.Utf8Of(Text1), "281474976710655");
    EXPECT_EQ(bench.recorder.log, (std::vector<std::string>{"Text1 <- 281474976710655"}));

    EXPECT_TRUE(bench.form.Edit(Text1, FieldEdit{14, 15, U""})); // Backspace at the end
    EXPECT_EQ(bench.Utf8Of(Text1), "28147497671065");
    EXPECT_FALSE(bench.form.Edit(Text1, FieldEdit{14, 14, U"1"})); // typed back: refused
    EXPECT_EQ(bench.Utf8Of(Text1), "28147497671065");
    EXPECT_TRUE(bench.form.Edit(Text1, FieldEdit{0, 14, U"3"})); // selected all and typed over
    EXPECT_EQ(bench.Utf8Of(Text1), "3");
}

// Typing or pasting over a selection of a program's text that is longer than the limit
// replaces it as long as the text does not grow; what would make it grow is cut, and an
// edit with nothing left to add is refused whole, the field shown as it was. Replacing
// so much that the rest is under the limit leaves the usual room: up to the limit.
TEST(FieldLimit, TypingOverASelectionOfALongerText)
{
    // clang-format off
    struct Case {
        const char *name;
        FieldEdit edit;
        const char *text;
        std::vector<std::string> prompts;
        const char *shown; // the last text shown by the form, with the caret
        int caret;
    } const cases[] = {
        {"3 over the first digit", {0, 1, U"3"}, "381474976710655", {}, "", -1},
        {"9 over the last digit", {14, 15, U"9"}, "281474976710659", {}, "", -1},
        {"9 over two digits", {2, 4, U"9"}, "28974976710655", {}, "", -1},
        {"77 pasted over one digit", {0, 1, U"77"}, "781474976710655", {}, "781474976710655", 1},
        {"9 typed with nothing selected", {15, 15, U"9"}, "281474976710655", {},
         "281474976710655", 15},
        {"22 pasted over the 2 it starts with", {0, 1, U"22"}, "281474976710655", {},
         "281474976710655", 1},
        {"x over the last digit", {14, 15, U"x"}, "28147497671065",
         {"Please enter only numbers from 0 to 9 !!"}, "28147497671065", 14},
        {"12 digits pasted over all", {0, 15, U"123456789012"}, "1234567890", {}, "1234567890", 10},
        {"20 digits pasted over all", {0, 15, U"12345678901234567890"}, "1234567890", {},
         "1234567890", 10},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.Set(Text2, "FFFFFFFFFFFF");
        bench.Enter(Text2);
        ASSERT_EQ(bench.Utf8Of(Text1), "281474976710655");
        bench.recorder.log.clear();
        bench.recorder.lastCaret = -1;

        // Only the key with nothing selected has nothing to do.
        EXPECT_EQ(bench.form.Edit(Text1, c.edit), c.edit.from != c.edit.to);
        EXPECT_EQ(bench.Utf8Of(Text1), c.text);
        EXPECT_EQ(bench.recorder.prompts, c.prompts);
        const std::string shown = std::string("Text1 <- ") + c.shown;
        if (*c.shown == '\0')
            EXPECT_TRUE(bench.recorder.log.empty());
        else
            EXPECT_EQ(bench.recorder.log.back(), shown);
        EXPECT_EQ(bench.recorder.lastCaret, c.caret);
    }
}

// An insertion is cut at its own place; the characters around it stay as they were,
// however the digits repeat.
TEST(FieldLimit, AnInsertionIsCutWhereItWasMade)
{
    // clang-format off
    struct Case {
        const char *name = nullptr;
        const char *before = nullptr;
        const char *text = nullptr;
        FieldEdit edit;
        FieldId field = Text1;
        int caret = 0;
    } const cases[] = {
        {"9876543210 between the digits of 19", "19", "1987654329", {1, 1, U"9876543210"}, Text1,
         9},
        {"01 25 times at the middle of 1100", "1100",
         "110101010101010101010101010101010101010101010101000",
         {2, 2, FromUtf8(Repeated("01", 25))}, Text3, 49},
        {"99 at the start of 99999999", "99999999", "9999999999", {0, 0, U"999"}, Text1, 2},
        {"1212 over the 2 of 121212121", "121212121", "1121212121", {1, 2, U"1212"}, Text1, 3},
        {"15 Fs over incalculable !", "", "FFFFFFFFFFFF", {0, 14, FromUtf8(std::string(15, 'F'))},
         Text2, 12},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        if (std::string(c.name).ends_with("incalculable !")) {
            bench.Set(Text3, "101");
            bench.Enter(Text3);
            ASSERT_EQ(bench.Utf8Of(Text2), "incalculable !");
        } else {
            bench.Set(c.field, c.before);
        }
        bench.recorder.lastCaret = -1;
        EXPECT_TRUE(bench.form.Edit(c.field, c.edit));
        EXPECT_EQ(bench.Utf8Of(c.field), c.text);
        EXPECT_EQ(bench.recorder.lastCaret, c.caret);
        EXPECT_TRUE(bench.recorder.prompts.empty());
    }
}

// Typing a character over the same character is an edit, which the field takes.
TEST(FieldEdit, TheSameCharacterOverASelectionIsAnEdit)
{
    Bench bench;
    bench.Set(Text3, "101");
    bench.Enter(Text3);
    ASSERT_EQ(bench.Utf8Of(Text1), "5");
    EXPECT_TRUE(bench.form.Edit(Text1, FieldEdit{0, 1, U"5"}));
    EXPECT_EQ(bench.Utf8Of(Text1), "5");
    EXPECT_TRUE(bench.recorder.prompts.empty());
}

// An edit that only joins a mark (or another code point that clings to its neighbour)
// to the last character is refused whole with the field's prompt; the character that
// was there stays. A mark on a character before the last one is checked as usual.
TEST(FieldEdit, AMarkJoinedToTheLastCharacterIsRefused)
{
    // clang-format off
    struct Case {
        const char *name = nullptr;
        const char *text = nullptr;
        FieldEdit edit;
        int prompts = 0;
        bool taken = false;
    } const cases[] = {
        {"combining acute after 101", "101", {3, 3, U"\u0301"}, 1, false},
        {"variation selector after 101", "101", {3, 3, U"\uFE0F"}, 1, false},
        {"enclosing keycap after 101", "101", {3, 3, U"\u20E3"}, 1, false},
        {"prepended mark before 101", "\u0600101", {0, 0, U"\u0600"}, 0, true},
        {"prepended mark before the last 1", "101", {2, 2, U"\u0600"}, 1, false},
        {"combining acute after the first 1", "1\u030101", {1, 1, U"\u0301"}, 0, true},
        {"a mark and a digit after 101", "101\u03010", {3, 3, U"\u03010"}, 0, true},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.Set(Text3, "101");
        bench.recorder.lastCaret = -1;
        EXPECT_EQ(bench.form.Edit(Text3, c.edit), c.taken);
        EXPECT_EQ(bench.Utf8Of(Text3), c.text);
        EXPECT_EQ(bench.recorder.prompts.size(), static_cast<std::size_t>(c.prompts));
        if (!c.taken) {
            EXPECT_EQ(bench.recorder.prompts.front(), "Please enter only 0 or 1 !!");
            EXPECT_EQ(bench.recorder.lastCaret, c.edit.from);
        }
    }
}

// What the window hands over: the edit from the range it replaced, or, for a change
// that came with no event, the one inferred from the two texts.
TEST(FieldEdit, FromTheRangeReplacedOrTheTwoTexts)
{
    // clang-format off
    struct Case {
        const char *name = nullptr;
        const char *before = nullptr;
        const char *after = nullptr;
        std::optional<std::pair<std::size_t, std::size_t>> range; // code points
        int from = 0;
        int to = 0;
        const char *inserted = nullptr;
    } const cases[] = {
        {"a paste at the caret of 19", "19", "19879", {{1, 1}}, 1, 1, "987"},
        {"a 1 typed over the selected 1", "1", "1", {{0, 1}}, 0, 1, "1"},
        {"Backspace after 1e and its accent", "1e\u0301", "1e", {{2, 3}}, 1, 2, "e"},
        {"a mark typed after an emoji", "1😀", "1😀\u0301", {{2, 2}}, 2, 2, "\u0301"},
        {"not what the range says", "12", "13", {{2, 2}}, -1, -1, ""},
        {"inferred: one place fits", "12", "1x2", std::nullopt, 1, 1, "x"},
        {"inferred: the digits repeat", "11", "111", std::nullopt, 2, 2, "1"},
        {"inferred: a character replaced", "123", "1x3", std::nullopt, 1, 2, "x"},
        {"inferred: the whole text", "12", "99y", std::nullopt, 0, 2, "99y"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Text before = FromUtf8(c.before);
        const Text after = FromUtf8(c.after);
        std::optional<FieldEdit> edit = InferredEdit(before, after);
        if (c.range)
            edit = EditReplacing(before, after, c.range->first, c.range->second);
        if (c.from < 0) {
            EXPECT_FALSE(edit);
            continue;
        }
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->from, c.from);
        EXPECT_EQ(edit->to, c.to);
        EXPECT_EQ(Utf8(edit->inserted), c.inserted);
    }
}

// A text set whole by an assistive tool is known only by its result. Where its digits
// repeat, more than one edit explains it; the simplest is taken, a pure insertion or
// deletion right after the common start, and then cut at its place as any insertion
// is. Taken as the whole text replaced, it would lose characters the field had kept.
TEST(FieldEdit, AWholeTextSetIsTheSimplestEditThatExplainsIt)
{
    // clang-format off
    struct Case {
        const char *name = nullptr;
        const char *before = nullptr;
        const char *proposed = nullptr;
        FieldEdit edit; // as inferred
        const char *text = nullptr; // what the field then holds
    } const cases[] = {
        {"112345678, 19 put before it", "112345678", "19112345678", {1, 1, U"91"}, "1912345678"},
        {"112345678, 11 put before it", "112345678", "11112345678", {2, 2, U"11"}, "1112345678"},
        {"11, one more 1", "11", "111", {2, 2, U"1"}, "111"},
        {"1111111111 full, one more 1", "1111111111", "11111111111", {10, 10, U"1"},
         "1111111111"},
        {"111111111, 11 more at the limit", "111111111", "11111111111", {9, 9, U"11"},
         "1111111111"},
        {"1111, one 1 taken off", "1111", "111", {3, 4, U""}, "111"},
        {"1221, one 2 taken off", "1221", "121", {2, 3, U""}, "121"},
        {"122221, two 2s taken off", "122221", "1221", {3, 5, U""}, "1221"},
        {"12221, the 2s made 3s", "12221", "13331", {1, 4, U"333"}, "13331"},
        {"11211, the 2 made 1", "11211", "11111", {2, 3, U"1"}, "11111"},
        {"12, 99y put in its place", "12", "99y", {0, 2, U"99y"}, "99"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FieldEdit edit = InferredEdit(FromUtf8(c.before), FromUtf8(c.proposed));
        EXPECT_EQ(edit.from, c.edit.from);
        EXPECT_EQ(edit.to, c.edit.to);
        EXPECT_EQ(Utf8(edit.inserted), Utf8(c.edit.inserted));
        Bench bench;
        bench.Set(Text1, c.before);
        ASSERT_EQ(bench.Utf8Of(Text1), c.before);
        bench.form.Edit(Text1, edit); // as the binding applies a tool's whole-text set
        EXPECT_EQ(bench.Utf8Of(Text1), c.text);
    }
}

// An edit of another field leaves the program's "incalculable !" as it stands.
TEST(FieldLimit, AnEditElsewhereKeepsTheHexadecimalProgramText)
{
    Bench bench;
    bench.Set(Text3, "101");
    bench.Enter(Text3);
    bench.Type(Text1, "1");
    EXPECT_EQ(bench.Utf8Of(Text2), "incalculable !");
}

TEST(Form, KeysGoToTheFocusedField)
{
    Bench bench;
    bench.Set(Text1, "5");
    bench.Set(Text3, "1");
    bench.form.Focus(Text3);
    bench.form.KeyPress(13);
    EXPECT_EQ(bench.Utf8Of(Text1), "1");
    EXPECT_EQ(bench.Utf8Of(Text2), "incalculable !");
}

} // namespace
