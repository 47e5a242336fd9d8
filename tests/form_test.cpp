#include "tests/recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum FieldId;

TEST(Form, StartsEmptyWithTheDecimalFieldFocused)
{
    Bench bench;
    EXPECT_EQ(bench.form.Focused(), Text1);
    for (const auto &[field, limit, tab] :
         {std::tuple{Text1, 10, 0}, {Text2, 12, 1}, {Text3, 51, 2}}) {
        SCOPED_TRACE(NameOf(field));
        EXPECT_EQ(bench.TextOf(field), U"");
        EXPECT_EQ(bench.form.FieldOf(field).limit, limit);
        EXPECT_EQ(bench.form.FieldOf(field).tabIndex, tab);
    }
    EXPECT_TRUE(bench.form.Enabled(TimerId::Timer1));
    EXPECT_FALSE(bench.form.Enabled(TimerId::Timer2));
    EXPECT_EQ(Utf8(bench.form.Label4()), "Email at : valtry@example.com");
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
    bench.Set(Text1, "1" + std::string(10000, '7') + "2");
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

    bench.Set(Text1, "28147497671065");
    EXPECT_EQ(bench.Utf8Of(Text1), "28147497671065");
    bench.Set(Text1, "281474976710651"); // typed back: refused
    EXPECT_EQ(bench.Utf8Of(Text1), "28147497671065");
    bench.Set(Text1, "3"); // selected all and typed over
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
        const char *proposed;
        const char *text;
        std::vector<std::string> prompts;
        const char *shown; // the last text shown by the form, with the caret
        int caret;
    } const cases[] = {
        {"3 over the first digit", "381474976710655", "381474976710655", {}, "", -1},
        {"9 over the last digit", "281474976710659", "281474976710659", {}, "", -1},
        {"9 over two digits", "28974976710655", "28974976710655", {}, "", -1},
        {"77 pasted over one digit", "7781474976710655", "781474976710655", {}, "781474976710655",
         1},
        {"5 typed with nothing selected", "2814749767106559", "281474976710655", {},
         "281474976710655", 15},
        {"22 pasted over the 2 it starts with", "2281474976710655", "281474976710655", {},
         "281474976710655", 1},
        {"x over the last digit", "28147497671065x", "28147497671065",
         {"Please enter only numbers from 0 to 9 !!"}, "28147497671065", 14},
        {"12 digits pasted over all", "123456789012", "1234567890", {}, "1234567890", 10},
        {"20 digits pasted over all", "12345678901234567890", "1234567890", {}, "1234567890", 10},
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

        bench.Set(Text1, c.proposed);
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

TEST(FieldLimit, LoweringTheHexadecimalLimitKeepsAProgramText)
{
    Bench bench;
    bench.Set(Text3, "101");
    bench.Enter(Text3);
    bench.Type(Text1, "1");
    EXPECT_EQ(bench.form.FieldOf(Text2).limit, 12);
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
