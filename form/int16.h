#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

// The form's counters, loop positions and digits are 16-bit signed integers. Every
// assignment and every step of arithmetic on them is checked: a value that leaves
// the 16-bit range stops the program with a message instead of wrapping around.
[[noreturn]] void Int16Overflow();

class Int16 {
public:
    constexpr Int16() = default;

    // Converts implicitly, like the built-in integers it stands for.
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    // cppcheck-suppress noExplicitConstructor
    constexpr Int16(T value) : m_value(Narrow(value))
    {
    }

    constexpr operator int() const { return m_value; }

    constexpr Int16 &operator+=(int step) { return *this = int{m_value} + step; }
    constexpr Int16 &operator-=(int step) { return *this = int{m_value} - step; }
    constexpr Int16 &operator/=(int divisor) { return *this = int{m_value} / divisor; }

private:
    template <typename T>
    static constexpr std::int16_t Narrow(T value)
    {
        if (!std::in_range<std::int16_t>(value))
            Int16Overflow();
        return static_cast<std::int16_t>(value);
    }

    std::int16_t m_value = 0;
};
