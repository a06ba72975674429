// Tolerant scalar math: comparisons of doubles and floats within absolute
// tolerances, and guarded forms of the standard math functions.
//
// The guarded functions replace an input or result near zero by a fixed value
// so that geometry code never sees a domain error, an infinity or a NaN from
// them. Every tolerance is absolute, never relative to the values compared.
// Angles are in radians.
#pragma once

// The near-zero bound of every guarded function.
inline constexpr double NUM_NEAR_ZERO = 1e-14;

// "Differ" is true when the two values are at least the tolerance apart.
bool NUM_Differ(double a, double b, double tol);
bool NUM_DifferF(float a, float b, float tol);
bool NUM_Differ8(double a, double b);   // tolerance 1e-8
bool NUM_IsZero(double a);              // |a| < 1e-8
bool NUM_DifferF4(float a, float b);    // tolerance 0.0001
bool NUM_IsZeroF4(float a);             // |a| < 0.0001
bool NUM_Differ36(double a, double b);  // tolerance 3.6e-5
bool NUM_IsZero36(double a);
bool NUM_DifferF36(float a, float b);
bool NUM_IsZeroF36(float a);

// Square root of x, or 0 when x < 1e-14 (negative x included).
double NUM_Sqrt(double x);
// sin, cos, tan; an argument below 1e-14 in magnitude gives 0, 1 and 0 exactly.
double NUM_SafeSin(double x);
double NUM_SafeCos(double x);
double NUM_SafeTan(double x);
// Clamps *x into [-1, 1] and flushes |*x| < 1e-14 to 0.
void NUM_ClampUnit(double* x);
// acos and asin of the clamped argument: never NaN.
double NUM_SafeAcos(double x);
double NUM_SafeAsin(double x);
double NUM_Atan(double x);
// atan2 that never evaluates atan2(0, 0): a y within 1e-14 of 0 is pushed to
// +/-1e-14 (keeping its sign, +0 counting as positive) and an x within 1e-14
// of 0 becomes 0, so near-zero input gives +/-pi/2 and (0, -1) gives +pi.
double NUM_SafeAtan2(double y, double x);
// ln x, or the positive constant 1e-14 when x < 1e-14.
double NUM_SafeLog(double x);
// pow with each argument below 1e-14 in magnitude taken as 0; 0 when both are 0;
// the constant 1e-14 outside pow's domain (0 to a negative power, a negative base
// to a fractional power).
double NUM_SafePow(double base, double power);
double NUM_Floor(double x);
double NUM_Ceil(double x);
// Integral part of x (toward zero); the signed fractional part goes to *frac
// when frac is not null.
double NUM_Modf(double x, double* frac);
// Rounds halves away from zero: 2.5 -> 3, -2.5 -> -3.
double NUM_Round(double x);
// Cosine and sine of t whole turns (t * 360 degrees), exact at every quarter turn.
void NUM_TurnSinCos(double t, double* cosOut, double* sinOut);
