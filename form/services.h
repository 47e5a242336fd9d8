#pragma once

#include "form/int16.h"

#include <cstdint>
#include <string>
#include <string_view>

// A field's text, as Unicode code points. Its characters are what a user sees as one
// character (form/graphemes.h): a letter with its combining accents, an emoji sequence
// or a flag is one character of several code points. The services below count, cut and
// read whole characters, so that none is ever split in half.
using Text = std::u32string;

// What CharCode gives for a character of several code points: beyond every code point,
// so that it is never a character of any notation, whatever its first code point is.
inline constexpr char32_t kComposedCharacter = 0x110000;

// The text and number services that the handlers build on.

// Reads optional leading blanks, an optional sign, decimal digits and at most one
// decimal point followed by digits, and stops at the first other character: "1x2"
// reads as 1, "2.5" as 2.5, "" and "x1" as 0. Only the ASCII digits count, and only
// alone: a digit carrying a combining mark is another character and stops the reading.
double NumericValue(const Text &text);

// 2^53. Below it a 64-bit real holds every whole number, so that the conversions'
// powers, sums and digits are exact there; from it on, whole numbers that differ by one
// can be the same real, and the digits written for them would be a neighbour's.
inline constexpr double kExactLimit = 9007199254740992.0;

// Whether NumericValue(text) has exactly the whole part that the text spells, below
// kExactLimit in size. Not so for a text whose whole part is 2^53 or more, nor for one
// whose long fraction rounds the value up to the next whole number (3.99999999999999999
// reads as 4).
bool ReadsExactly(const Text &text);

// Whole values are written as their exact digits, fractions in the shortest fixed
// form that reads back as the same value; a negative value has a leading "-".
Text RealText(double value);

Text DigitText(Int16 n);
double PowerOf(double base, double exponent);

// Nearest 64-bit integer, halfway values to the even one. Values beyond the range give
// the nearest end of the range, and NaN gives 0, rather than undefined behaviour.
std::int64_t RoundToInt64(double value);

// The code of the first character: its whole code point, so that no character beyond
// the 16-bit range can pass for an ASCII digit, or kComposedCharacter for a character
// of several code points. 0 for the empty text.
char32_t CharCode(const Text &text);

// The number of characters.
std::int32_t TextLength(const Text &text);
// The first or the last n characters; n is held to the range 0 to the length.
Text LeftText(const Text &text, std::int32_t n);
Text RightText(const Text &text, std::int32_t n);
Text JoinText(const Text &a, const Text &b);

// For the program's own fixed texts and for tests.
Text FromAscii(std::string_view ascii);
