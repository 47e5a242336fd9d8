#include "form/services.h"

#include "form/graphemes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

void Int16Overflow()
{
    static_cast<void>(std::fputs("converter: a 16-bit counter left its range\n", stderr));
    std::abort();
}

namespace {

bool IsAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

constexpr auto kExactWholes = static_cast<std::uint64_t>(kExactLimit);

struct Reading {
    double value = 0;
    // The whole part as spelled, held to kExactWholes, where exactness ends anyway.
    std::uint64_t whole = 0;
};

// Reads the number that the codes spell, one code a character.
Reading ReadNumber(std::u32string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == U' ' || text[at] == U'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == U'+' || text[at] == U'-'))
        negative = text[at++] == U'-';

    std::string spelled = "0";
    Reading reading;
    for (; at < text.size() && IsAsciiDigit(text[at]); ++at) {
        spelled += static_cast<char>(text[at]);
        reading.whole = std::min(10 * reading.whole + (text[at] - U'0'), kExactWholes);
    }
    if (at + 1 < text.size() && text[at] == U'.' && IsAsciiDigit(text[at + 1])) {
        spelled += '.';
        for (++at; at < text.size() && IsAsciiDigit(text[at]); ++at)
            spelled += static_cast<char>(text[at]);
    }

    double value = 0;
    const auto [end, error] = std::from_chars(spelled.data(), std::to_address(spelled.cend()),
                                              value, std::chars_format::fixed);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = reading.whole == 0 ? 0.0 : std::numeric_limits<double>::max();
    reading.value = negative ? -value : value;
    return reading;
}

// Reads a field's text, one code a character, so that a character of several code
// points is read as none of the digits, signs, blanks or points that its first code
// point may be.
Reading ReadText(const Text &text)
{
    if (IsPlainAscii(text))
        return ReadNumber(text);
    const Characters characters(text);
    Text codes;
    codes.reserve(characters.Count());
    for (std::size_t at = 0; at < characters.Count(); ++at) {
        const std::u32string_view character = characters[at];
        codes += character.size() == 1 ? character.front() : kComposedCharacter;
    }
    return ReadNumber(codes);
}

} // namespace

double NumericValue(const Text &text)
{
    return ReadText(text).value;
}

bool ReadsExactly(const Text &text)
{
    const Reading reading = ReadText(text);
    return reading.whole < kExactWholes &&
           std::trunc(std::fabs(reading.value)) == static_cast<double>(reading.whole);
}

Text RealText(double value)
{
    if (value == 0)
        return U"0"; // never "-0"
    // Fixed notation writes the whole part of any finite double in full, and its
    // shortest form reads back as the same value.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), std::to_address(buffer.end()), value,
                                      std::chars_format::fixed);
    return FromAscii(std::string_view(buffer.data(), result.ptr));
}

Text DigitText(Int16 n)
{
    return FromAscii(std::to_string(int{n}));
}

double PowerOf(double base, double exponent)
{
    return std::pow(base, exponent);
}

std::int64_t RoundToInt64(double value)
{
    const double nearest = std::nearbyint(value);
    // The upper bound 2^63 is exact as a double; anything at or above it does not fit,
    // and neither does a NaN.
    constexpr double kUpper = -static_cast<double>(std::numeric_limits<std::int64_t>::min());
    if (std::isnan(nearest))
        return 0;
    if (nearest >= kUpper)
        return std::numeric_limits<std::int64_t>::max();
    if (nearest < -kUpper)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(nearest);
}

char32_t CharCode(const Text &text)
{
    if (text.empty())
        return U'\0';
    return OffsetAfterFirst(text, 1) == 1 ? text.front() : kComposedCharacter;
}

std::int32_t TextLength(const Text &text)
{
    return static_cast<std::int32_t>(
        std::min<std::size_t>(CharacterCount(text), std::numeric_limits<std::int32_t>::max()));
}

Text LeftText(const Text &text, std::int32_t n)
{
    if (n <= 0)
        return {};
    return text.substr(0, OffsetAfterFirst(text, static_cast<std::size_t>(n)));
}

Text RightText(const Text &text, std::int32_t n)
{
    if (n <= 0)
        return {};
    return text.substr(OffsetBeforeLast(text, static_cast<std::size_t>(n)));
}

Text JoinText(const Text &a, const Text &b)
{
    return a + b;
}

Text FromAscii(std::string_view ascii)
{
    return {ascii.begin(), ascii.end()};
}
