#include "tests/recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum FieldId;

const std::string kDecimal = "Please enter only numbers from 0 to 9 !!";
const std::string kHexadecimal =
    "Please enter 0,1,2,3,4,5,6,7,8,9 or A,B,C,D,E,F !!! Nothing else is allowed !!";
const std::string kBinary = "Please enter only 0 or 1 !!";

// One user action on a field: typing keys at the end, the whole text selected and
// pasted over (or deleted, with no text), the characters from `from` up to `to`
// replaced by the text (an insertion inside the text, a deletion), or Enter.
struct Action {
    enum Kind { Type, Set, Replace, Enter } kind;
    FieldId field;
    std::string text;
    int from = 0;
    int to = 0;
};

struct Case {
    const char *name;
    std::vector<Action> actions;
    std::vector<std::string> prompts;
    const char *text1;
    const char *text2;
    const char *text3;
};

TEST(LastCharacterChecks, TypedSequences)
{
    // clang-format off
    const Case cases[] = {
        {"1 2 a into Text1", {{Action::Type, Text1, "12a"}}, {kDecimal}, "12", "", ""},
        {"ab pasted into Text1", {{Action::Set, Text1, "ab"}}, {kDecimal, kDecimal}, "", "", ""},
        {"x typed inside 12", {{Action::Type, Text1, "12"}, {Action::Replace, Text1, "x", 1, 1}}, {}, "1x2", "", ""},
        {"lower-case a to f", {{Action::Type, Text2, "abcdef"}}, {}, "", "abcdef", ""},
        {"upper-case A to F", {{Action::Type, Text2, "ABCDEF09"}}, {}, "", "ABCDEF09", ""},
        {"G into Text2", {{Action::Type, Text2, "1G"}}, {kHexadecimal}, "", "1", ""},
        {"2 into Text3", {{Action::Type, Text3, "12"}}, {kBinary}, "", "", "1"},
        {"deleting the last character", {{Action::Type, Text1, "5"}, {Action::Set, Text1, ""}}, {}, "", "", ""},
        {"a run of rejected characters", {{Action::Set, Text3, "10xyz"}}, {kBinary, kBinary, kBinary}, "", "", "10"},
        {"a rejected run ending a paste", {{Action::Set, Text2, "A1 !"}}, {kHexadecimal, kHexadecimal}, "", "A1", ""},
        {"incalculable written by the program", {{Action::Set, Text3, "101"}, {Action::Enter, Text3, ""}}, {}, "5", "incalculable !", "101"},
        {"Text1 edited under incalculable", {{Action::Set, Text3, "101"}, {Action::Enter, Text3, ""}, {Action::Type, Text1, "3"}}, {}, "53", "incalculable !", "101"},
        {"Text3 emptied under incalculable", {{Action::Set, Text3, "101"}, {Action::Enter, Text3, ""}, {Action::Set, Text3, ""}}, {}, "5", "incalculable !", ""},
        {"Text2 edited from incalculable", {{Action::Set, Text3, "101"}, {Action::Enter, Text3, ""}, {Action::Replace, Text2, "", 13, 14}}, {kHexadecimal}, "5", "incalculable", "101"},
        {"an emoji is one rejected character", {{Action::Type, Text1, "4"}, {Action::Replace, Text1, "😀", 1, 1}}, {kDecimal}, "4", "", ""},
        {"a decomposed é pasted after 1 into Text2", {{Action::Set, Text2, "1e\u0301"}}, {kHexadecimal}, "", "1", ""},
        {"a digit with a combining mark into Text1", {{Action::Type, Text1, "5"}, {Action::Replace, Text1, "1\u0301", 1, 1}}, {kDecimal}, "5", "", ""},
        {"a flag and CR LF into Text3", {{Action::Set, Text3, "1\U0001F1EB\U0001F1F7\r\n"}}, {kBinary, kBinary}, "", "", "1"},
        {"a digit with a mark inside Text3 weighs 0", {{Action::Set, Text3, "11\u03011"}, {Action::Enter, Text3, ""}}, {}, "5", "incalculable !", "11\u03011"},
        {"a decomposed é inside Text2 is one bad digit", {{Action::Set, Text2, "Ae\u03011"}, {Action::Enter, Text2, ""}}, {kHexadecimal}, "2561", "", ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        for (const Action &action : c.actions) {
            switch (action.kind) {
            case Action::Type:
                bench.Type(action.field, action.text);
                break;
            case Action::Set:
                bench.Set(action.field, action.text);
                break;
            case Action::Replace:
                bench.Replace(action.field, action.from, action.to, action.text);
                break;
            case Action::Enter:
                bench.Enter(action.field);
                break;
            }
        }
        EXPECT_EQ(bench.recorder.prompts, c.prompts);
        EXPECT_EQ(bench.Utf8Of(Text1), c.text1);
        EXPECT_EQ(bench.Utf8Of(Text2), c.text2);
        EXPECT_EQ(bench.Utf8Of(Text3), c.text3);
    }
}

// Each rejected character is taken off only after its prompt was dismissed, and the
// field shows it meanwhile. The check of the shorter text runs at once, nested in the
// check that wrote it: both removals are still the form's answer to the user's edit,
// and neither is a program write that would start the field's history anew.
TEST(LastCharacterChecks, PromptComesBeforeTheCharacterIsTakenOff)
{
    Bench bench;
    bench.Set(Text1, "ab");
    EXPECT_EQ(bench.recorder.log, (std::vector<std::string>{"prompt " + kDecimal, "Text1 <- a",
                                                            "prompt " + kDecimal, "Text1 <- "}));
    EXPECT_TRUE(bench.recorder.programWrites.empty());
}

} // namespace
