// The control data of a face's surface: a B-spline sheet gives back the net it
// was made from, a placed body its moved net (the body unchanged), a plane and
// a cylinder their converted nets over the face; damaged records are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom_surface.h"

namespace tvk::test {
namespace {

using geom::SurfaceSplineRecord;

double Dist(const Point3& a, const Point3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// A cubic-by-quadratic net of 4 x 3 poles over x 0 .. 3, y 0 .. 2, its heights bent.
SurfaceSplineRecord Net43() {
    SurfaceSplineRecord r;
    r.degreeU = 3;
    r.degreeV = 2;
    r.countU = 4;
    r.countV = 3;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            r.poles.push_back({double(i), double(j), 0.25 * i * j - 0.1 * j * j});
    r.weights.assign(12, 1.0);
    r.knotsU = {0, 0, 0, 0, 1, 1, 1, 1};
    r.knotsV = {0, 0, 0, 1, 1, 1};
    return r;
}

void ExpectSameNet(const SurfaceSplineRecord& got, const SurfaceSplineRecord& want, double tolerance) {
    EXPECT_EQ(got.degreeU, want.degreeU);
    EXPECT_EQ(got.degreeV, want.degreeV);
    ASSERT_EQ(got.countU, want.countU);
    ASSERT_EQ(got.countV, want.countV);
    ASSERT_EQ(got.poles.size(), want.poles.size());
    ASSERT_EQ(got.weights.size(), want.poles.size());
    for (size_t k = 0; k < want.poles.size(); ++k) {
        EXPECT_LT(Dist(got.poles[k], want.poles[k]), tolerance) << "pole " << k;
        EXPECT_NEAR(got.weights[k], want.weights.empty() ? 1.0 : want.weights[k], 1e-12) << "weight " << k;
    }
    ASSERT_EQ(got.knotsU.size(), want.knotsU.size());
    ASSERT_EQ(got.knotsV.size(), want.knotsV.size());
    for (size_t k = 0; k < want.knotsU.size(); ++k)
        EXPECT_NEAR(got.knotsU[k], want.knotsU[k], 1e-12);
    for (size_t k = 0; k < want.knotsV.size(); ++k)
        EXPECT_NEAR(got.knotsV[k], want.knotsV[k], 1e-12);
}

TEST(FaceSplineData, ASplineSheetGivesBackItsNet) {
    const OpResult sheet = geom::makeSplineSheet(Net43());
    ASSERT_TRUE(sheet.ok()) << sheet.outcome.message;
    ASSERT_EQ(sheet.body->faceCount(), 1);
    SurfaceSplineRecord got;
    ASSERT_TRUE(geom::faceSplineData(*sheet.body, 0, got).ok());
    EXPECT_FALSE(got.rationalU || got.rationalV);
    ExpectSameNet(got, Net43(), 1e-12);

    // Rational: the weights come back with the poles.
    SurfaceSplineRecord weighted = Net43();
    weighted.weights[4] = 2.5;
    const OpResult rational = geom::makeSplineSheet(weighted);
    ASSERT_TRUE(rational.ok()) << rational.outcome.message;
    ASSERT_TRUE(geom::faceSplineData(*rational.body, 0, got).ok());
    EXPECT_TRUE(got.rationalU || got.rationalV);
    ExpectSameNet(got, weighted, 1e-12);
}

TEST(FaceSplineData, AViewOfTheNetMakesTheSameSheetAsItsRecord) {
    SurfaceSplineRecord weighted = Net43();
    weighted.weights[4] = 2.5;
    for (const SurfaceSplineRecord& r : {Net43(), weighted}) {
        geom::SurfaceSplineView view;
        view.degreeU = r.degreeU;
        view.degreeV = r.degreeV;
        view.countU = r.countU;
        view.countV = r.countV;
        view.poles = r.poles;
        view.weights = r.weights;
        view.knotsU = r.knotsU;
        view.knotsV = r.knotsV;
        const OpResult sheet = geom::makeSplineSheet(view);
        ASSERT_TRUE(sheet.ok()) << sheet.outcome.message;
        SurfaceSplineRecord got;
        ASSERT_TRUE(geom::faceSplineData(*sheet.body, 0, got).ok());
        ExpectSameNet(got, r, 1e-12);
        // No weights at all stand for weights of 1.
        view.weights = {};
        const OpResult plain = geom::makeSplineSheet(view);
        ASSERT_TRUE(plain.ok()) << plain.outcome.message;
        ASSERT_TRUE(geom::faceSplineData(*plain.body, 0, got).ok());
        EXPECT_FALSE(got.rationalU || got.rationalV);
        // A view too short for its net is refused.
        view.poles = view.poles.first(view.poles.size() - 1);
        EXPECT_FALSE(geom::makeSplineSheet(view).ok());
    }
}

TEST(FaceSplineData, APlacedBodyGivesItsMovedNetAndStaysAsItWas) {
    const OpResult sheet = geom::makeSplineSheet(Net43());
    ASSERT_TRUE(sheet.ok());
    const Point3 by{5, -2, 7};
    const OpResult placed = locateBody(*sheet.body, translation(by));
    ASSERT_TRUE(placed.ok()) << placed.outcome.message;
    SurfaceSplineRecord moved = Net43();
    for (Point3& p : moved.poles)
        p = {p.x + by.x, p.y + by.y, p.z + by.z};
    SurfaceSplineRecord got;
    ASSERT_TRUE(geom::faceSplineData(*placed.body, 0, got).ok());
    ExpectSameNet(got, moved, 1e-9);
    ASSERT_TRUE(geom::faceSplineData(*placed.body, 0, got).ok());
    ExpectSameNet(got, moved, 1e-9);  // asked twice: the body's placement was not folded in
}

TEST(FaceSplineData, AnalyticFacesAreConvertedOverTheFace) {
    // The top of a 4 x 2 x 6 block about the origin: a bilinear net on its corners.
    const OpResult block = makeBlock(Frame{}, 4, 2, 6);
    ASSERT_TRUE(block.ok());
    bool sawTop = false;
    for (int f = 0; f < block.body->faceCount(); ++f) {
        SurfaceSplineRecord got;
        ASSERT_TRUE(geom::faceSplineData(*block.body, f, got).ok()) << f;
        ASSERT_EQ(got.countU * got.countV, 4) << f;
        EXPECT_EQ(got.degreeU, 1);
        EXPECT_EQ(got.degreeV, 1);
        bool top = true;
        for (const Point3& p : got.poles)
            top = top && std::fabs(p.z - 3) < 1e-9;
        if (top) {
            sawTop = true;
            for (const Point3& p : got.poles) {
                EXPECT_NEAR(std::fabs(p.x), 2, 1e-9);
                EXPECT_NEAR(std::fabs(p.y), 1, 1e-9);
            }
        }
    }
    EXPECT_TRUE(sawTop);

    // A cylinder's side: every pole of its net lies at or outside the radius, and the surface on it.
    const OpResult cylinder = makeCylinderCone({0, 0, 0}, {0, 0, 5}, 2, 2, 2, {1, 0, 0});
    ASSERT_TRUE(cylinder.ok()) << cylinder.outcome.message;
    int converted = 0;
    for (int f = 0; f < cylinder.body->faceCount(); ++f) {
        SurfaceSplineRecord got;
        ASSERT_TRUE(geom::faceSplineData(*cylinder.body, f, got).ok()) << f;
        if (got.degreeU == 1 && got.degreeV == 1)
            continue;  // an end cap
        ++converted;
        EXPECT_TRUE(got.rationalU || got.rationalV) << "a circle needs weights";
        // What OpenCASCADE's conversion gives for the whole turn: around (u),
        // a rational quadratic of 7 poles, three arcs of a third of a turn;
        // along the axis (v), a straight line of 2 poles, not rational.
        EXPECT_EQ(got.degreeU, 2);
        EXPECT_EQ(got.countU, 7);
        EXPECT_EQ(got.degreeV, 1);
        EXPECT_EQ(got.countV, 2);
        EXPECT_TRUE(got.rationalU);
        EXPECT_FALSE(got.rationalV);
        for (const Point3& p : got.poles)
            EXPECT_GE(std::hypot(p.x, p.y), 2 - 1e-9);
    }
    EXPECT_EQ(converted, 1);
}

TEST(FaceSplineData, BadFacesAndRecordsAreRefused) {
    const OpResult sheet = geom::makeSplineSheet(Net43());
    ASSERT_TRUE(sheet.ok());
    SurfaceSplineRecord got;
    EXPECT_FALSE(geom::faceSplineData(*sheet.body, 1, got).ok());
    EXPECT_FALSE(geom::faceSplineData(*sheet.body, -1, got).ok());

    struct Case {
        const char* name;
        void (*damage)(SurfaceSplineRecord&);
    };
    const Case cases[] = {
        {"a pole missing", [](SurfaceSplineRecord& r) { r.poles.pop_back(); }},
        {"a weight missing", [](SurfaceSplineRecord& r) { r.weights.pop_back(); }},
        {"a zero weight", [](SurfaceSplineRecord& r) { r.weights[3] = 0.0; }},
        {"a knot missing", [](SurfaceSplineRecord& r) { r.knotsU.pop_back(); }},
        {"decreasing knots", [](SurfaceSplineRecord& r) { r.knotsV[2] = 2.0; }},
        {"a knot not a number", [](SurfaceSplineRecord& r) { r.knotsU[0] = std::nan(""); }},
        {"a pole not a number", [](SurfaceSplineRecord& r) { r.poles[5].y = std::nan(""); }},
        {"an infinite last pole", [](SurfaceSplineRecord& r) { r.poles.back().z = HUGE_VAL; }},
        {"an infinite weight", [](SurfaceSplineRecord& r) { r.weights.back() = HUGE_VAL; }},
        {"a weight not a number", [](SurfaceSplineRecord& r) { r.weights[0] = std::nan(""); }},
        {"too few poles for the degree", [](SurfaceSplineRecord& r) { r.degreeV = 3; }},
        {"degree 0", [](SurfaceSplineRecord& r) { r.degreeU = 0; }},
        {"no poles", [](SurfaceSplineRecord& r) { r = SurfaceSplineRecord{}; }},
    };
    for (const Case& c : cases) {
        SurfaceSplineRecord r = Net43();
        c.damage(r);
        EXPECT_FALSE(geom::makeSplineSheet(r).ok()) << c.name;
    }
}

}  // namespace
}  // namespace tvk::test
