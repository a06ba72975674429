// Angles as degrees, minutes and seconds: splitting, display and reading.
//
// An angle is split once into whole seconds, every started second counting
// (to a hundredth of a second, so that the rounding error of a value such as
// 10.1 degrees does not add one); the minutes and degrees forms round that total
// again at their own unit, so a rounded-up part always carries into the next one
// (never "60'").
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "modeling/base/calc.h"
#include "modeling/base/txt.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/base/txt_prefs.h"

namespace {

constexpr char kDegreeSign = static_cast<char>(0xB0);
constexpr double kDegreesPerRadian = 57.29577951308232;

// The magnitude of an angle in whole seconds: its whole hundredths of a second,
// then every started second counted as a whole one.
double TotalSeconds(double angle) {
    if (!std::isfinite(angle)) {
        return 0;
    }
    const double hundredths = std::trunc(std::fabs(angle) * 360000.0) + 99.0;
    return std::floor(hundredths / 100.0);
}

std::string Whole(double v) {
    return txt::Fixed(v, 0);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the number at text[pos]: digits, and when a point follows them the
// whole decimal number (with an exponent if one follows). No digits read as 0.
double ReadNumber(const char* text, std::size_t len, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < len && IsDigit(text[pos])) {
        ++pos;
    }
    double value = 0;
    if (pos < len && text[pos] == '.') {
        const auto result = std::from_chars(text + start, text + len, value, std::chars_format::general);
        if (result.ec == std::errc()) {
            pos = static_cast<std::size_t>(result.ptr - text);
            return value;
        }
        // A lone point reads nothing; it is then taken as a marker that may not stand here.
        pos = start;
        return 0;
    }
    if (pos > start) {
        std::from_chars(text + start, text + pos, value, std::chars_format::general);
    }
    return value;
}

// The marker after a number. Answers false when it may not stand here.
enum class Marker { None, Degrees, Minutes, Seconds, Separator, Bad };

Marker ReadMarker(const char* text, std::size_t len, std::size_t& pos) {
    if (pos >= len || IsDigit(text[pos])) {
        return Marker::None;
    }
    const unsigned char c = static_cast<unsigned char>(text[pos++]);
    switch (c) {
        case 'd':
        case 'o':
        case 0xB0:
            return Marker::Degrees;
        case 0xC2:
            // The degree sign in UTF-8, as pasted from elsewhere.
            if (pos < len && static_cast<unsigned char>(text[pos]) == 0xB0) {
                ++pos;
                return Marker::Degrees;
            }
            return Marker::Bad;
        case '\'':
        case 'm':
            return Marker::Minutes;
        case '"':
        case 's':
            return Marker::Seconds;
        case '/':
            return Marker::Separator;
        default:
            return Marker::Bad;
    }
}

// Degrees, minutes and seconds typed with or without markers. False when the
// text is not of that form.
bool ReadDMS(const char* text, double* angle) {
    const std::size_t len = std::strlen(text);
    double slots[3] = {0, 0, 0};
    int slot = 0;
    bool negative = false;
    std::size_t pos = 0;
    while (pos < len && slot <= 2) {
        while (pos < len && IsBlank(text[pos])) {
            ++pos;
        }
        if (pos < len && text[pos] == '-') {
            negative = true;
            ++pos;
            // Blanks may stand between the sign and its number ("- 10 30").
            while (pos < len && IsBlank(text[pos])) {
                ++pos;
            }
        }
        const double number = ReadNumber(text, len, pos);
        while (pos < len && IsBlank(text[pos])) {
            ++pos;
        }
        switch (ReadMarker(text, len, pos)) {
            case Marker::Degrees:
                if (slot > 0) {
                    return false;
                }
                slot = 0;
                break;
            case Marker::Minutes:
                if (slot > 1) {
                    return false;
                }
                slot = 1;
                break;
            case Marker::Seconds:
                slot = 2;
                break;
            case Marker::Bad:
                return false;
            case Marker::None:
            case Marker::Separator:
                break;
        }
        slots[slot] = number;
        ++slot;
    }
    const double a = slots[0] + slots[1] / 60.0 + slots[2] / 3600.0;
    *angle = negative ? -a : a;
    return true;
}

}  // namespace

double TXT_SplitDMS(double angle, double* degrees, double* minutes, double* seconds) {
    const double t = TotalSeconds(angle);
    const double d = std::floor(t / 3600.0);
    const double rest = t - d * 3600.0;
    const double m = std::floor(rest / 60.0);
    const double s = rest - m * 60.0;
    if (degrees != nullptr) {
        *degrees = d;
    }
    if (minutes != nullptr) {
        *minutes = m;
    }
    if (seconds != nullptr) {
        *seconds = s;
    }
    return d;
}

char* TXT_FormatAngleDMS(double angle, int flags, char* buffer, std::size_t size) {
    static char shared[TXT_SHARED_BUFFER_SIZE];
    if (buffer == nullptr || size < 2) {
        buffer = shared;
        size = sizeof shared;
    }
    if (flags & TXT_DMS_RADIANS) {
        angle *= kDegreesPerRadian;
    }
    double d = 0;
    double m = 0;
    double s = 0;
    TXT_SplitDMS(angle, &d, &m, &s);
    const bool dropZero = (flags & TXT_DMS_DROP_ZERO) != 0;
    int form = (flags & TXT_DMS_SECONDS) ? 2 : ((flags & TXT_DMS_MINUTES) ? 1 : 0);
    if (form == 2 && dropZero && s == 0) {
        form = 1;
    }
    std::string body;
    bool shownZero = false;
    if (form == 2) {
        body = Whole(d) + kDegreeSign + " " + Whole(m) + "' " + Whole(s) + "\"";
        shownZero = d == 0 && m == 0 && s == 0;
    } else {
        // Minutes rounded half up, carried into the degrees.
        const double totalMinutes = d * 60 + m + (s >= 30 ? 1 : 0);
        const double dm = std::floor(totalMinutes / 60.0);
        const double mm = totalMinutes - dm * 60.0;
        if (form == 1 && dropZero && mm == 0) {
            form = 0;
        }
        if (form == 1) {
            body = Whole(dm) + kDegreeSign + " " + Whole(mm) + "'";
            shownZero = totalMinutes == 0;
        } else {
            const double dd = d + (m * 60 + s >= 1800 ? 1 : 0);
            body = Whole(dd) + kDegreeSign;
            shownZero = dd == 0;
        }
    }
    // No "-0" when the angle rounds to nothing.
    std::string text = (angle < 0 && !shownZero ? "-" : "") + body;
    if (text.size() > size - 1) {
        text.assign(size - 1, '#');
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return text.empty() ? nullptr : buffer;
}

bool TXT_ParseDMS(const char* text, double* angle, double* degrees, double* minutes, double* seconds) {
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    double value = 0;
    if (!ReadDMS(text, &value)) {
        const char* end = nullptr;
        if (calc_Evaluate(text, &end, &value, false) == 0) {
            return false;
        }
    }
    if (angle != nullptr) {
        *angle = value;
    }
    TXT_SplitDMS(value, degrees, minutes, seconds);
    return true;
}

bool TXT_FormatAngleList(const double* angles, int count, std::string* destination) {
    if (destination == nullptr) {
        return false;
    }
    destination->clear();
    if (angles == nullptr || count < 1) {
        return true;
    }
    char part[64];
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            destination->push_back(';');
        }
        if (TXT_FormatAngleDMS(angles[i], TXT_DMS_SECONDS | TXT_DMS_DROP_ZERO, part, sizeof part) !=
            nullptr) {
            destination->append(part);
        }
    }
    return true;
}

bool TXT_ParseAngleList(const char* text, std::vector<double>* angles, int* count) {
    if (count != nullptr) {
        *count = 0;
    }
    if (text == nullptr) {
        return false;
    }
    bool allRead = true;
    int n = 0;
    // With the decimal comma on, a comma is a decimal point, so only ';'
    // separates the angles.
    const bool comma = TXT_GetDisplayPrefs().CommaAsDecimal != 0;
    for (const std::string& token : TXT_SplitTokens(text, comma ? ";" : ";,")) {
        double a = 0;
        if (!TXT_ParseDMS(TXT_TypedNumberText(token.c_str()).c_str(), &a, nullptr, nullptr, nullptr)) {
            allRead = false;
            a = 0;
        }
        if (angles != nullptr) {
            angles->push_back(a);
        }
        ++n;
    }
    if (count != nullptr) {
        *count = n;
    }
    return allRead;
}
