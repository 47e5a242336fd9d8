/*
 * Runs ConvertInTerminal with string streams in place of the terminal and checks standard output,
 * standard error and exit status together. Expected results come from the table shared with the
 * window test, from functions that work out a limit text's output, or from fixed messages. A
 * refused text must leave standard output empty, while a rejected character only adds a prompt and
 * turns the status to 1.
 */
#include "terminal/terminal.h"
#include "tests/conversion_oracle.h"
#include "tests/typed_cases.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

namespace {

TEST(TerminalTest, PrintsWhatTheWindowShowsForTheSameTypedText)
{
    for (const TypedCase &row : kTypedCases) {
        SCOPED_TRACE(row.name);
        std::ostringstream out;
        std::ostringstream err;
        const int status = ConvertInTerminal(row.field, Text(row.typed), out, err);
        // Prompts are expected in typing order, one per line, and before any refusal.
        std::string prompts;
        for (const std::string_view prompt : row.prompts)
            prompts += std::string(prompt) + "\n";
        // The limit counts accepted characters: "123456789a0" loses its a and fits with ten
        // digits, while "12a456789012" still has eleven and is refused after its prompt.
        if (row.tooLong.empty()) {
            EXPECT_EQ(out.str(), "decimal: " + std::string(row.decimal) +
                                     "\nhexadecimal: " + std::string(row.hexadecimal) +
                                     "\nbinary: " + std::string(row.binary) + "\n");
            EXPECT_EQ(err.str(), prompts);
            // A prompt makes the status 1 even though the rest converts: "12a" prints 12, C and
            // 1100.
            EXPECT_EQ(status, row.prompts.empty() ? 0 : 1);
        } else {
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(err.str(), prompts + std::string(row.tooLong) + "\n");
            EXPECT_EQ(status, 1);
        }
    }
}

// Each field's longest text, which converts, and the same with one more digit, which
// the window's field would cut and the terminal refuses; the results from
// std::to_chars.
struct LimitCase {
    const char *name;
    FieldId field;
    std::string_view atLimit;
    // A valid digit for its field, so only the length can cause the refusal and no prompt comes
    // first.
    char32_t oneMore;
    std::string (*fields)(std::string_view);
    const char *tooLong;
};

const std::array kLimitCases{
    LimitCase{"ten digits in Decimal", FieldId::Text1, "9876543210", U'1', FieldsAfterDecimal,
              "oxbrin-converter: the decimal field takes at most 10 characters, and the text "
              "given has more; nothing was converted\n"},
    LimitCase{"twelve digits in Hexa", FieldId::Text2, "123456789aBc", U'D', FieldsAfterHexadecimal,
              "oxbrin-converter: the hexadecimal field takes at most 12 characters, and the text "
              "given has more; nothing was converted\n"},
    LimitCase{"51 digits in Binary", FieldId::Text3,
              "101100111000111100001111100000111111000000111111100", U'0', FieldsAfterBinary,
              "oxbrin-converter: the binary field takes at most 51 characters, and the text "
              "given has more; nothing was converted\n"},
};

TEST(TerminalTest, ConvertsEachFieldsLongestTextAndRefusesOneCharacterMore)
{
    for (const LimitCase &row : kLimitCases) {
        SCOPED_TRACE(row.name);
        // Widening char by char is enough because the limit texts are plain ASCII digits and
        // letters.
        const Text atLimit(row.atLimit.begin(), row.atLimit.end());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(ConvertInTerminal(row.field, atLimit, out, err), 0);
        EXPECT_EQ(out.str(), row.fields(row.atLimit));
        EXPECT_EQ(err.str(), "");

        std::ostringstream longerOut;
        std::ostringstream longerErr;
        EXPECT_EQ(ConvertInTerminal(row.field, atLimit + row.oneMore, longerOut, longerErr), 1);
        EXPECT_EQ(longerOut.str(), "");
        EXPECT_EQ(longerErr.str(), row.tooLong);
    }
}

TEST(TerminalTest, AnOutputThatCannotBeWrittenIsAFailure)
{
    std::ostringstream out;
    // Set before the call so that every write to out fails; 255 itself is valid, so the status 1
    // comes from the output alone.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(ConvertInTerminal(FieldId::Text1, U"255", out, err), 1);
    EXPECT_EQ(err.str(), "oxbrin-converter: cannot write the result to standard output\n");
}

} // namespace
