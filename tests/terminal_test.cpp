/*
 * Runs the terminal front end on the shared table of typed texts and compares its two output
 * streams and its exit status. Results go to the first stream and prompts to the second.
 */
#include "terminal/terminal.h"
#include "tests/typed_cases.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(out.str(), "decimal: " + std::string(row.decimal) +
                                 "\nhexadecimal: " + std::string(row.hexadecimal) +
                                 "\nbinary: " + std::string(row.binary) + "\n");
        std::string prompts;
        for (const std::string_view prompt : row.prompts)
            prompts += std::string(prompt) + "\n";
        EXPECT_EQ(err.str(), prompts);
        // One prompt is enough for status 1, even though a result is still printed: "12a" gives
        // 12, C and 1100 along with its prompt.
        EXPECT_EQ(status, row.prompts.empty() ? 0 : 1);
    }
}

TEST(TerminalTest, AnOutputThatCannotBeWrittenIsAFailure)
{
    std::ostringstream out;
    // With badbit set every write fails. 255 is valid input, so the status of 1 can come only from
    // the output.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(ConvertInTerminal(FieldId::Text1, U"255", out, err), 1);
    EXPECT_EQ(err.str(), "oxbrin-converter: cannot write the result to standard output\n");
}

} // namespace
