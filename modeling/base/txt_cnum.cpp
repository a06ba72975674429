// C-locale number texts on std::to_chars / std::from_chars (see txt_cnum.h).
#include "modeling/base/txt_cnum.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace txt {

namespace {

// Large enough for any double in fixed form with up to 400 decimals.
constexpr int kMaxDecimals = 400;
// The largest double has 309 digits before the point; with a sign, the point and 400 decimals that
// makes 711 characters, under the 720 reserved here. Raising kMaxDecimals raises this with it.
constexpr std::size_t kBufferSize = 320 + kMaxDecimals;

// A negative count becomes 0, not the six decimals printf would fall back to. 401 becomes 400, so
// the text always fits kBufferSize.
int ClampDecimals(int decimals) {
    if (decimals < 0) {
        return 0;
    }
    return decimals > kMaxDecimals ? kMaxDecimals : decimals;
}

// NaN fails every comparison, so it is tested first; otherwise it would come out as "inf".
std::string NonFinite(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    char buffer[kBufferSize];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      ClampDecimals(decimals));
    if (result.ec != std::errc()) {
        return NonFinite(value);
    }
    // to_chars writes no terminator; the length comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string Exponent(double value, int decimals, bool upper) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    char buffer[kBufferSize];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      ClampDecimals(decimals));
    if (result.ec != std::errc()) {
        return NonFinite(value);
    }
    std::string text(buffer, result.ptr);
    // Only the exponent letter changes, 1.23e+03 to 1.23E+03. Infinities and NaN have returned
    // above and stay in lower case.
    if (upper) {
        for (char& c : text) {
            if (c == 'e') {
                c = 'E';
            }
        }
    }
    return text;
}

// The exponent is read from a rounded exponent-form text, because rounding can raise it: 9.99 at
// two digits is 1.0e+01, so the exponent is 1, and Fixed with 2 - 1 - 1 = 0 decimals gives "10",
// then "10.".
std::string GeneralAlt(double value, int precision) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    const int p = precision < 1 ? 1 : (precision > kMaxDecimals ? kMaxDecimals : precision);
    // The exponent printf would show, after rounding to p significant digits.
    std::string sci = Exponent(value, p - 1);
    const std::size_t epos = sci.find('e');
    if (epos == std::string::npos || epos + 2 >= sci.size()) {
        return sci;
    }
    int exponent = 0;
    // from_chars accepts '-' but not '+', so a plus is stepped over and a minus is kept: "e-05"
    // reads as -5.
    const char* digits = sci.data() + epos + (sci[epos + 1] == '+' ? 2 : 1);
    std::from_chars(digits, sci.data() + sci.size(), exponent);
    if (exponent < -4 || exponent >= p) {
        if (p == 1) {
            // "%#e" keeps the point even with no digits after it.
            sci = sci.substr(0, epos) + "." + sci.substr(epos);
        }
        return sci;
    }
    // Never negative here, since exponent is below p: 123 at five digits gets 5 - 1 - 2 = 2
    // decimals, "123.00".
    std::string fixed = Fixed(value, p - 1 - exponent);
    if (fixed.find('.') == std::string::npos) {
        fixed.push_back('.');
    }
    return fixed;
}

// A text already as wide as width is returned whole, never cut.
std::string PadLeft(std::string text, int width) {
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

bool ParseDouble(std::string_view text, double* value) {
    if (text.empty() || value == nullptr) {
        return false;
    }
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no '+'; a leading one is allowed here as strtod allows it.
    if (*first == '+') {
        ++first;
        // from_chars would take the minus itself, so without this test "+-5" would read as -5.
        if (first == last || *first == '-') {
            return false;
        }
    }
    double parsed = 0;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    // Rejects "1e999" by the error code, "1.5mm" and "0x10" by the unread rest, and "inf" or
    // "nan", which from_chars accepts, by isfinite.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) {
        return false;
    }
    *value = parsed;
    return true;
}

bool ScanDouble(const char* text, double* value) {
    if (text == nullptr || value == nullptr)
        return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f')
        ++text;
    const char* first = text;
    bool negative = false;
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
        // The sign was taken by hand, and from_chars would accept one more minus: "--5" must not
        // read as 5.
        if (*first == '+' || *first == '-')
            return false;
    }
    const char* last = first + std::strlen(first);
    double parsed = 0;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    // result.ptr is not tested, so "-1.5mm" gives -1.5.
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return false;
    *value = negative ? -parsed : parsed;
    return true;
}

}  // namespace txt
