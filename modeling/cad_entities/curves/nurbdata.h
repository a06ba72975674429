// NurbDataClass: the plain record of a NURBS curve (degree, control points,
// weights, knots, parameter interval). A NURBS-held kernel curve owns one and
// writes it into its file record; it is also the form in which other parts take
// the control data of any curve's kernel edge (GEI_EdgeToSplineArray) and hand it
// to the constructor of a NURBS curve.
//
// Knots are kept in the records' convention: a B-spline of n control points and
// degree p has n + p - 1 knots, the end knots repeated p times. The kernel layer
// works with the full sequence (n + p + 1 knots, ends repeated p + 1 times);
// curve_FullKnots and curve_RecordKnots convert by count, and every reader takes
// either count.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "modeling/math/pt3d.h"

// The full knot sequence of a B-spline from knots in either convention: n + p - 1
// knots gain a copy of their first and last value, n + p + 1 are taken as they
// are. False for any other count.
bool curve_FullKnots(int degree, int poleCount, const std::vector<double>& knots, std::vector<double>* full);
// The records' convention from a full sequence: its first and last value dropped.
// False for a count other than n + p + 1.
bool curve_RecordKnots(int degree, int poleCount, const std::vector<double>& full,
                       std::vector<double>* knots);

class NurbDataClass {
  public:
    int16_t reserved0 = 0;
    int16_t reserved1 = 0;
    int16_t degree = 0;
    int16_t rational = 0;
    std::vector<Pt3D> controlPoints;
    std::vector<double> weights;  // one per control point (1.0 each when not rational)
    std::vector<double> knots;
    double paramStart = 0.0;
    double paramEnd = 0.0;

    int16_t NumControlPoints() const { return static_cast<int16_t>(controlPoints.size()); }
    int16_t NumKnots() const { return static_cast<int16_t>(knots.size()); }

    // Every field zero, every array empty.
    void Clear() { *this = NurbDataClass{}; }
    // Frees the arrays (the record stays usable, with no control data).
    void Free();
    // A new record with copies of every field and array.
    NurbDataClass* Copy() const;

    // The "NurbDataClass" record: version 1, then the shorts, the knot count, the
    // interval, the control points each followed by its weight, and the knots.
    // Write answers 101 (0 when the stream failed or the record holds more control
    // points or knots than a 16-bit count can carry).
    int16_t Write(FILE* stream, signed char mode) const;
    // 101 when read; 100 for a record of another version (nothing more is read
    // and the record is unchanged); 102 for a damaged record (counts that do not
    // fit the file, a stream failure), which leaves the record unchanged.
    int16_t Read(FILE* stream, signed char mode);

    bool operator==(const NurbDataClass&) const = default;
};
