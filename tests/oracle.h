#pragma once

#include <charconv>
#include <cstdint>
#include <string>

// The standard library's own formatting, as the oracle for every conversion.
inline std::string InBase(std::uint64_t value, int base)
{
    char buffer[72]{};
    std::string digits(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, base).ptr);
    for (char &c : digits)
        c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    return digits;
}

inline std::string Padded(const std::string &digits, std::size_t width)
{
    return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
}
