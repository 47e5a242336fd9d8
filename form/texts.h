#pragma once

#include "form/services.h"

#include <string_view>

// The program's own fixed texts: the prompts of the attention message, the text of
// an uncalculable hexadecimal field, and the banner lines.

inline constexpr std::u32string_view kDecimalPrompt = U"Please enter only numbers from 0 to 9 !!";
inline constexpr std::u32string_view kHexadecimalPrompt =
    U"Please enter 0,1,2,3,4,5,6,7,8,9 or A,B,C,D,E,F !!! Nothing else is allowed !!";
inline constexpr std::u32string_view kBinaryPrompt = U"Please enter only 0 or 1 !!";
inline constexpr std::u32string_view kCalculationError = U"Calculation Error !!";
inline constexpr std::u32string_view kIncalculable = U"incalculable !";

inline constexpr std::u32string_view kContactAddress = U"valtry@example.com";
inline constexpr std::u32string_view kGreeting =
    U"Another Kormun Production Greetz To All Members !";
// Label4 opens with the contact line; the timers later show it with two blanks first.
Text StartBanner();
Text ContactLine();

// The character code of the Enter key, the one key the fields' key handlers act on.
inline constexpr char32_t kEnter = 13;
