// Numbers to text and back in the C locale, whatever the process locale is.
//
// printf and strtod follow LC_NUMERIC, which a toolkit may switch to the user's
// locale (a German user's "1,5"); settings files and displayed numbers must not
// change with it. These routines give the printf forms the program uses, built
// on std::to_chars and std::from_chars, which never consult the locale.
#pragma once

#include <string>
#include <string_view>

namespace txt {

// printf "%.*f": fixed notation with exactly `decimals` digits after the point
// (no point when decimals is 0). Infinities and NaN as "inf", "-inf", "nan".
std::string Fixed(double value, int decimals);

// printf "%.*e" ("%.*E" when upper): one digit, the point, `decimals` digits,
// the exponent with a sign and at least two digits.
std::string Exponent(double value, int decimals, bool upper = false);

// printf "%#.*g": `precision` significant digits (at least 1), trailing zeros
// and the decimal point always kept, exponent form when the exponent is below
// -4 or not below the precision.
std::string GeneralAlt(double value, int precision);

// Left-pads text with blanks to width characters.
std::string PadLeft(std::string text, int width);

// Reads a whole text as a decimal number ("1.5", "-2e3"): no leading or
// trailing characters, no hexadecimal, no infinities. True when read.
bool ParseDouble(std::string_view text, double* value);

// Reads a number at the start of a text as scanf's "%lf" does: white space
// skipped, then the longest decimal number (a sign allowed), the rest
// ignored. False (value untouched) when no number starts there.
bool ScanDouble(const char* text, double* value);

}  // namespace txt
