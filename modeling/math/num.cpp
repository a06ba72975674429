// Tolerant scalar math: the comparisons and guarded functions of num.h.
#include "modeling/math/num.h"

#include <cmath>

namespace {

constexpr double kTol8 = 1e-8;
constexpr float kTolF4 = 0.0001f;
constexpr double kTol36 = 3.6e-5;
constexpr float kTolF36 = 3.6e-5f;
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

bool NUM_Differ(double a, double b, double tol) {
    return std::fabs(a - b) >= tol;
}
bool NUM_DifferF(float a, float b, float tol) {
    return std::fabs(a - b) >= tol;
}
bool NUM_Differ8(double a, double b) {
    return std::fabs(a - b) >= kTol8;
}
bool NUM_IsZero(double a) {
    return std::fabs(a) < kTol8;
}
bool NUM_DifferF4(float a, float b) {
    return std::fabs(a - b) >= kTolF4;
}
bool NUM_IsZeroF4(float a) {
    return std::fabs(a) < kTolF4;
}
bool NUM_Differ36(double a, double b) {
    return std::fabs(a - b) >= kTol36;
}
bool NUM_IsZero36(double a) {
    return std::fabs(a) < kTol36;
}
bool NUM_DifferF36(float a, float b) {
    return std::fabs(a - b) >= kTolF36;
}
bool NUM_IsZeroF36(float a) {
    return std::fabs(a) < kTolF36;
}

double NUM_Sqrt(double x) {
    return x >= NUM_NEAR_ZERO ? std::sqrt(x) : 0.0;
}

double NUM_SafeSin(double x) {
    return std::fabs(x) < NUM_NEAR_ZERO ? 0.0 : std::sin(x);
}
double NUM_SafeCos(double x) {
    return std::fabs(x) < NUM_NEAR_ZERO ? 1.0 : std::cos(x);
}
double NUM_SafeTan(double x) {
    return std::fabs(x) < NUM_NEAR_ZERO ? 0.0 : std::tan(x);
}

void NUM_ClampUnit(double* x) {
    if (x == nullptr)
        return;
    if (*x > 1.0) {
        *x = 1.0;
    } else if (*x < -1.0) {
        *x = -1.0;
    } else if (std::fabs(*x) < NUM_NEAR_ZERO) {
        *x = 0.0;
    } else if (std::isnan(*x)) {
        // A NaN would pass every comparison above; acos/asin of 0 is the
        // least surprising answer for a value that has no direction.
        *x = 0.0;
    }
}

double NUM_SafeAcos(double x) {
    NUM_ClampUnit(&x);
    return std::acos(x);
}

double NUM_SafeAsin(double x) {
    NUM_ClampUnit(&x);
    return std::asin(x);
}

double NUM_Atan(double x) {
    return std::atan(x);
}

double NUM_SafeAtan2(double y, double x) {
    // +0 and -0 both count as "0 <= y" so that atan2(0, -1) is +pi, not -pi.
    if (y >= 0.0 && y < NUM_NEAR_ZERO) {
        y = NUM_NEAR_ZERO;
    } else if (y < 0.0 && y > -NUM_NEAR_ZERO) {
        y = -NUM_NEAR_ZERO;
    }
    if (std::fabs(x) < NUM_NEAR_ZERO)
        x = 0.0;
    return std::atan2(y, x);
}

double NUM_SafeLog(double x) {
    return x >= NUM_NEAR_ZERO ? std::log(x) : NUM_NEAR_ZERO;
}

double NUM_SafePow(double base, double power) {
    if (std::fabs(base) < NUM_NEAR_ZERO)
        base = 0.0;
    if (std::fabs(power) < NUM_NEAR_ZERO)
        power = 0.0;
    if (base == 0.0 && power == 0.0)
        return 0.0;
    // Outside pow's domain (0 to a negative power would be an infinity, a
    // negative base to a fractional power a NaN) the answer is the fixed value
    // NUM_SafeLog gives outside its own.
    if ((base == 0.0 && power < 0.0) || (base < 0.0 && std::trunc(power) != power))
        return NUM_NEAR_ZERO;
    return std::pow(base, power);
}

double NUM_Floor(double x) {
    return std::floor(x);
}
double NUM_Ceil(double x) {
    return std::ceil(x);
}

double NUM_Modf(double x, double* frac) {
    double whole = 0.0;
    const double f = std::modf(x, &whole);
    if (frac != nullptr)
        *frac = f;
    return whole;
}

double NUM_Round(double x) {
    return NUM_Modf(x >= 0.0 ? x + 0.5 : x - 0.5, nullptr);
}

void NUM_TurnSinCos(double t, double* cosOut, double* sinOut) {
    double f = 0.0;
    NUM_Modf(t, &f);
    if (f < 0.0)
        f += 1.0;
    // A tiny negative fraction rounds up to exactly 1: that is a whole turn.
    if (f >= 1.0)
        f = 0.0;
    // Reducing to a quarter turn first makes every multiple of 90 degrees
    // exact: the remainder is then exactly 0 and cos/sin of 0 are exact.
    int quarter = 0;
    double r = f;
    if (f >= 0.75) {
        quarter = 3;
        r = f - 0.75;
    } else if (f >= 0.5) {
        quarter = 2;
        r = f - 0.5;
    } else if (f >= 0.25) {
        quarter = 1;
        r = f - 0.25;
    }
    const double a = r * kTwoPi;
    const double c = std::cos(a);
    const double s = std::sin(a);
    double co = c;
    double si = s;
    switch (quarter) {
        case 1:
            co = -s;
            si = c;
            break;
        case 2:
            co = -c;
            si = -s;
            break;
        case 3:
            co = s;
            si = -c;
            break;
        default:
            break;
    }
    if (cosOut != nullptr)
        *cosOut = co;
    if (sinOut != nullptr)
        *sinOut = si;
}
