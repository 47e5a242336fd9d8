#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// What the three fields show after a number is typed whole into one of them and Enter
// is pressed, worked out apart from the program: std::from_chars reads the digits and
// std::to_chars writes them in the other bases. For whole numbers below 2^53 in the
// field's own digits, the longest ones included; the field typed into keeps the text.
// Each gives the three lines as the terminal prints them.

inline std::uint64_t OracleValue(std::string_view digits, int base)
{
    std::uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return value;
}

// The value in the base, with leading zeros to `width` digits; hexadecimal in capitals.
inline std::string OracleDigits(std::uint64_t value, int base, std::size_t width = 0)
{
    std::string text(64, '0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, base);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

inline std::string OracleLines(const std::string &decimal, const std::string &hexadecimal,
                               const std::string &binary)
{
    return "decimal: " + decimal + "\nhexadecimal: " + hexadecimal + "\nbinary: " + binary + "\n";
}

// Decimal: the binary digits with no leading zero, the hexadecimal ones in capitals.
inline std::string FieldsAfterDecimal(std::string_view digits)
{
    const std::uint64_t value = OracleValue(digits, 10);
    return OracleLines(std::string(digits), OracleDigits(value, 16), OracleDigits(value, 2));
}

// Hexadecimal: four binary digits for each hexadecimal one, leading zeros and all.
inline std::string FieldsAfterHexadecimal(std::string_view digits)
{
    const std::uint64_t value = OracleValue(digits, 16);
    return OracleLines(OracleDigits(value, 10), std::string(digits),
                       OracleDigits(value, 2, 4 * digits.size()));
}

// Binary: one hexadecimal digit for each group of four, where the digits make whole
// groups and no more than 48 of them; otherwise none.
inline std::string FieldsAfterBinary(std::string_view digits)
{
    const std::uint64_t value = OracleValue(digits, 2);
    const bool groups = digits.size() % 4 == 0 && digits.size() <= 48;
    return OracleLines(OracleDigits(value, 10),
                       groups ? OracleDigits(value, 16, digits.size() / 4) : "incalculable !",
                       std::string(digits));
}
