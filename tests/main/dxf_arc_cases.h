// Arcs and elliptical arcs as drawings hold their ends: counter-clockwise
// from start to end modulo a whole turn, so pairs across 0, 360, negative and
// over-360 values all make the arc the drawing shows. Shared by the tests of
// both DXF readers, which check what each made against the same table.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/pt3d.h"
#include "tests/platform/dwg/dxf_fixture.h"

namespace torvex::test {

struct DxfArcCase {
    double start, end;   // as the drawing writes them (degrees for ARC, radians for ELLIPSE)
    double from, sweep;  // the arc made: its start angle in [0, 360) and its sweep, degrees
};

inline const std::vector<DxfArcCase>& DxfArcCases() {
    static const std::vector<DxfArcCase> cases = {
        {0, 90, 0, 90},      {300, 30, 300, 90},  {350, -0.4, 350, 9.6},  {-30, 30, 330, 60},
        {-90, -45, 270, 45}, {330, 390, 330, 60}, {400, 380, 40, 340},    {720, 45, 0, 45},
        {10, 10, 10, 360},   {0, 360, 0, 360},    {359.5, 0.5, 359.5, 1},
    };
    return cases;
}

inline constexpr double kDxfArcRadians = 3.14159265358979323846 / 180.0;

// The ARC of a case, centred at (x, 0) with radius 1.
inline DxfGroups DxfArcOf(const DxfArcCase& c, double x) {
    return {{0, "ARC"}, {8, "0"},  {10, DxfNumber(x)},       {20, "0"},
            {30, "0"},  {40, "1"}, {50, DxfNumber(c.start)}, {51, DxfNumber(c.end)}};
}

// The ELLIPSE of a case (ends as parameters in radians), centred at (x, 0),
// major axis 2 along X, ratio 0.5.
inline DxfGroups DxfEllipseOf(const DxfArcCase& c, double x) {
    return {{0, "ELLIPSE"},
            {8, "0"},
            {10, DxfNumber(x)},
            {20, "0"},
            {30, "0"},
            {11, "2"},
            {21, "0"},
            {31, "0"},
            {40, "0.5"},
            {41, DxfNumber(c.start * kDxfArcRadians)},
            {42, DxfNumber(c.end * kDxfArcRadians)}};
}

// The point at a parameter (degrees) of the case's curve centred at (x, y):
// radius 1 for the arc, semi-axes 2 and 1 for the ellipse.
inline Pt3D DxfArcPoint(double x, double degrees, bool ellipse, double y = 0.0) {
    const double a = degrees * kDxfArcRadians;
    return ellipse ? Pt3D(x + 2 * std::cos(a), y + std::sin(a), 0)
                   : Pt3D(x + std::cos(a), y + std::sin(a), 0);
}

// Where a made curve differs from the case (empty when it does not): its
// first display point is the start, its last the end, and every point lies in
// the sector swept counter-clockwise from the start, so the arc that runs the
// other way round is told apart (a short arc may show its ends alone).
inline std::string DxfArcMismatch(const EntData* curve, const DxfArcCase& c, double x, bool ellipse,
                                  double y = 0.0) {
    if (curve == nullptr)
        return "no curve";
    if (curve->NumDPoints() < 2)
        return "type " + std::to_string(curve->Flags().typeCode) + " with " +
               std::to_string(curve->NumDPoints()) + " display points";
    const DPt3D* p = curve->DPoints();
    const int n = curve->NumDPoints();
    auto off = [](const DPt3D& d, const Pt3D& q) { return std::hypot(d.x - q.x, d.y - q.y) > 1e-3; };
    auto text = [](double px, double py) {
        return "(" + std::to_string(px) + ", " + std::to_string(py) + ")";
    };
    const Pt3D from = DxfArcPoint(x, c.from, ellipse, y), to = DxfArcPoint(x, c.from + c.sweep, ellipse, y);
    // A whole turn starts where the curve maker starts it.
    if (c.sweep >= 360.0)
        return off(p[0], Pt3D(p[n - 1].x, p[n - 1].y, p[n - 1].z)) ? "a whole turn that does not close" : "";
    if (off(p[0], from))
        return "start " + text(p[0].x, p[0].y) + " for " + text(from.x, from.y);
    if (off(p[n - 1], to))
        return "end " + text(p[n - 1].x, p[n - 1].y) + " for " + text(to.x, to.y);
    for (int i = 0; i < n; ++i) {
        const double u = (p[i].x - x) / (ellipse ? 2.0 : 1.0), v = p[i].y - y;
        double along = std::atan2(v, u) / kDxfArcRadians - c.from;
        along = std::fmod(along + 720.0, 360.0);
        if (along > c.sweep + 0.01 && along < 359.99)
            return "point " + std::to_string(i) + " outside the sector";
    }
    return "";
}

// Every case as an ARC and an ELLIPSE side by side, case i centred at (10 i, 0).
inline DxfGroups DxfArcCaseEntities() {
    DxfGroups entities;
    for (size_t i = 0; i < DxfArcCases().size(); ++i) {
        DxfAppend(entities, DxfArcOf(DxfArcCases()[i], 10.0 * i));
        DxfAppend(entities, DxfEllipseOf(DxfArcCases()[i], 10.0 * i));
    }
    return entities;
}

// Checks that a reader made the curves of DxfArcCaseEntities, in their order.
inline void ExpectDxfArcCasesMade(const std::vector<EntData*>& model) {
    const std::vector<DxfArcCase>& cases = DxfArcCases();
    ASSERT_EQ(model.size(), 2 * cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const DxfArcCase& c = cases[i];
        EXPECT_EQ(DxfArcMismatch(model[2 * i], c, 10.0 * i, false), "")
            << "ARC " << c.start << " to " << c.end;
        EXPECT_EQ(DxfArcMismatch(model[2 * i + 1], c, 10.0 * i, true), "")
            << "ELLIPSE " << c.start << " to " << c.end;
    }
}

}  // namespace torvex::test
