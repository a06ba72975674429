// Number display: TXT_FormatNumber, TXT_FormatFixed and the stacked fractions.
//
// All digits come from the C-locale routines of txt_cnum.h; the decimal comma
// of the Localization preference is applied to the finished text.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>

#include "modeling/base/txt.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/base/txt_prefs.h"

namespace {

// A buffer's worth of decimals is all that can ever show; this bounds the work
// for absurd decimal codes.
constexpr int kMaxDecimals = 340;

void ApplyDecimalComma(std::string& text) {
    if (TXT_GetDisplayPrefs().CommaAsDecimal != 0) {
        std::replace(text.begin(), text.end(), '.', ',');
    }
}

// A shown zero carries no sign: -0.0, or a small negative value rounded to
// the decimals shown ("-0.000"), reads 0.0 (the digits are left as they are;
// a padded text keeps its width).
void DropSignOfZero(std::string& text) {
    const std::size_t sign = text.find_first_not_of(' ');
    if (sign == std::string::npos || text[sign] != '-' || sign + 1 >= text.size() ||
        text.find_first_not_of("0.", sign + 1) != std::string::npos)
        return;
    if (sign > 0)
        text[sign] = ' ';
    else
        text.erase(0, 1);
}

// Copies text into a buffer of size bytes (size >= 1) with its terminator.
void Store(const std::string& text, char* buffer, std::size_t size) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// A fixed-form text that fits in maxChars: the asked decimals first, then
// fewer, then the exponent form with as many digits as fit, then '#' marks.
// Dropping digits rounds the same value; it never shows a different one.
std::string FitNumber(double x, std::string text, int decimals, std::size_t maxChars) {
    for (int d = decimals - 1; text.size() > maxChars && d >= 0; --d) {
        text = txt::Fixed(x, d);
    }
    for (int d = static_cast<int>(std::min<std::size_t>(maxChars, kMaxDecimals));
         text.size() > maxChars && d >= 0; --d) {
        text = txt::Exponent(x, d);
    }
    if (text.size() > maxChars) {
        text.assign(maxChars, '#');
    }
    return text;
}

}  // namespace

std::string TXT_TypedNumberText(const char* text) {
    std::string typed = text != nullptr ? text : "";
    if (TXT_GetDisplayPrefs().CommaAsDecimal != 0)
        std::replace(typed.begin(), typed.end(), ',', '.');
    return typed;
}

char* TXT_FormatNumber(double x, char* buffer, std::size_t size, bool trim, int code) {
    static char shared[TXT_SHARED_BUFFER_SIZE];
    if (buffer == nullptr || size < 2) {
        buffer = shared;
        size = sizeof shared;
    }
    bool exponentAllowed = false;
    if (code >= 200) {
        exponentAllowed = true;
        code -= 200;
    }
    const int setting = std::max<int>(0, TXT_GetDisplayPrefs().DisplayDecimalDigits);
    const int asked = std::min(code < 0 ? -std::max(code, -kMaxDecimals) : code, kMaxDecimals);
    int d = code == 0 ? setting : (code < 0 ? std::max(asked, setting) : asked);
    if (d >= static_cast<long long>(size)) {
        d = static_cast<int>(size) - 2;
    }
    d = std::min(d, kMaxDecimals);

    std::string text;
    bool fixedForm = true;
    if (exponentAllowed) {
        for (int i = 0; i < 2; ++i) {
            std::string general = txt::GeneralAlt(x, d + i);
            if (general.find('e') == std::string::npos) {
                break;
            }
            // A large value may lose its exponent with one more digit (123 at two
            // digits is 1.2e+02, at three 123.); a small one keeps it.
            if (std::fabs(x) > 1 && i == 0) {
                continue;
            }
            text = std::move(general);
            fixedForm = false;
            break;
        }
    }
    if (fixedForm) {
        text = txt::Fixed(x, d);
        if (trim && !text.empty() && text.back() == '0' && d >= 2) {
            while (text.size() > 3 && text[text.size() - 2] == '0') {
                text.pop_back();
            }
        }
    }
    text = FitNumber(x, std::move(text), fixedForm ? d : 0, size - 1);
    DropSignOfZero(text);
    ApplyDecimalComma(text);
    Store(text, buffer, size);
    return text.empty() ? nullptr : buffer;
}

bool TXT_FormatFixed(double value, int width, int decimals, char* buffer, std::size_t size) {
    // A width beyond the buffer could never fit; refusing it also bounds the padding.
    if (buffer == nullptr || size == 0 || decimals > width ||
        (width > 0 && static_cast<std::size_t>(width) >= size)) {
        if (buffer != nullptr && size != 0) {
            buffer[0] = '\0';
        }
        return false;
    }
    // printf takes a negative precision as none given: six decimals.
    const int d = decimals < 0 ? 6 : std::min(decimals, kMaxDecimals);
    std::string text = txt::PadLeft(txt::Fixed(value, d), width);
    // Only zeros of the fraction go: 1000 with no decimals stays 1000.
    if (text.find('.') != std::string::npos) {
        while (text.size() > 3 && text.back() == '0' && text[text.size() - 2] != '.') {
            text.pop_back();
        }
    }
    DropSignOfZero(text);
    ApplyDecimalComma(text);
    if (text.size() > size - 1) {
        buffer[0] = '\0';
        return false;
    }
    Store(text, buffer, size);
    return true;
}

void TXT_ReduceFraction(int* numerator, int* denominator) {
    if (numerator == nullptr || denominator == nullptr) {
        return;
    }
    while (*numerator > 1 && *numerator % 2 == 0) {
        *numerator /= 2;
        *denominator /= 2;
    }
}

namespace {

// The fractional part of x in steps of 1 / 2^code, rounded half away from
// zero. 0 means no fraction (code 0, outside 0..7, or a count of 0 or less);
// a count equal to the denominator means the fraction rounds up to a whole.
struct FractionSteps {
    int numerator = 0;
    int denominator = 1;
};

FractionSteps CountFractionSteps(double x, int code) {
    FractionSteps steps;
    if (code >= 1 && code <= 7 && std::isfinite(x) && std::fabs(x) < 1e15) {
        steps.denominator = 1 << code;
        // lround rounds half away from zero.
        steps.numerator = static_cast<int>(std::lround(steps.denominator * (x - std::trunc(x))));
        if (steps.numerator <= 0) {
            steps.numerator = 0;
        }
    }
    return steps;
}

bool RoundsUpToWhole(const FractionSteps& steps) {
    return steps.numerator > 0 && steps.numerator == steps.denominator;
}

// The text entity's stacking markup of a fraction: numerator, "^", a bar
// whose length follows the precision code, " ^", denominator.
std::string StackedMarkup(const std::string& numerator, const std::string& denominator, int code) {
    const char* bar = code <= 2 ? "_ ^" : (code <= 5 ? "__ ^" : "___ ^");
    return numerator + "^" + bar + denominator;
}

}  // namespace

void TXT_FormatFraction(double x, int code, std::string* numerator, std::string* denominator,
                        std::string* fraction) {
    std::string num;
    std::string den;
    std::string frac;
    FractionSteps steps = CountFractionSteps(x, code);
    if (RoundsUpToWhole(steps)) {
        frac = std::to_string(std::llround(x));
    } else if (steps.numerator > 0) {
        TXT_ReduceFraction(&steps.numerator, &steps.denominator);
        num = (steps.numerator < 10 && steps.denominator > 10 ? " " : "") + std::to_string(steps.numerator);
        den = std::to_string(steps.denominator);
        frac = StackedMarkup(num, den, code);
    }
    if (numerator != nullptr) {
        *numerator = num;
    }
    if (denominator != nullptr) {
        *denominator = den;
    }
    if (fraction != nullptr) {
        *fraction = frac;
    }
}

void TXT_SplitFraction(double x, int code, char* numerator, char* denominator, char* whole,
                       std::size_t size) {
    std::string num;
    std::string den;
    std::string text;
    FractionSteps steps = CountFractionSteps(x, code);
    if (RoundsUpToWhole(steps)) {
        text = std::to_string(std::llround(x));
    } else if (steps.numerator > 0) {
        const int divisor = std::gcd(steps.numerator, steps.denominator);
        num = std::to_string(steps.numerator / divisor);
        den = std::to_string(steps.denominator / divisor);
        text = StackedMarkup(num, den, code);
    }
    if (size == 0) {
        return;
    }
    const std::pair<const std::string*, char*> outputs[] = {
        {&num, numerator}, {&den, denominator}, {&text, whole}};
    for (const auto& [value, buffer] : outputs) {
        if (buffer != nullptr) {
            Store(*value, buffer, size);
        }
    }
}
