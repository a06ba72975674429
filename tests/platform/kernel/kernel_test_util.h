// Fixtures and measures shared by the kernel tests. The measures are taken straight from
// OpenCASCADE so that the tests do not depend on the layer's own query functions.
#pragma once

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Wire.hxx>

#include <vector>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ops.h"

namespace tvk::test {

// The square loop of side `size` at (x, y) on the plane z = 0, counter-clockwise
// seen from +z unless clockwise.
inline TopoDS_Wire squareLoop(double x, double y, double size, bool clockwise) {
    BRepBuilderAPI_MakePolygon polygon;
    const gp_Pnt corners[4] = {{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
    for (int i = 0; i < 4; ++i)
        polygon.Add(corners[clockwise ? 3 - i : i]);
    polygon.Close();
    return polygon.Wire();
}

// A body numbered as an entity's first body is: its faces, then its edges, take ids from the counter.
inline BodyPtr numbered(const BodyPtr& body, IdCounter& counter) {
    return replaceIds(nullptr, *body, false, counter);
}
inline BodyPtr numbered(const OpResult& made, IdCounter& counter) {
    EXPECT_TRUE(made.ok()) << made.outcome.message;
    return made.body ? numbered(made.body, counter) : nullptr;
}

// A made body numbered from a fresh counter, so that a rebuild with the same sizes gets the same ids.
inline BodyPtr withFreshIds(const OpResult& made) {
    IdCounter counter;
    return numbered(made, counter);
}

inline double volumeOf(const Body& body) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shapeOf(body), props, 1e-9);
    return props.Mass();
}

inline bool isValid(const Body& body) {
    return BRepCheck_Analyzer(shapeOf(body)).IsValid();
}

// The centre of mass of face i: identifies a face by its place, independent of ids.
inline Point3 faceCentre(const Body& body, int face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(faceAt(body, face), props);
    const gp_Pnt c = props.CentreOfMass();
    return {c.X(), c.Y(), c.Z()};
}

inline std::vector<Point3> faceCentres(const Body& body) {
    std::vector<Point3> out;
    for (int i = 0; i < body.faceCount(); ++i)
        out.push_back(faceCentre(body, i));
    return out;
}

inline Point3 edgeCentre(const Body& body, int edge) {
    GProp_GProps props;
    BRepGProp::LinearProperties(edgeAt(body, edge), props);
    const gp_Pnt c = props.CentreOfMass();
    return {c.X(), c.Y(), c.Z()};
}

inline bool near(const Point3& a, const Point3& b, double tol = 1e-6) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

// The position of the face whose centre is at `p`, or -1.
inline int faceAtPoint(const Body& body, const Point3& p, double tol = 1e-6) {
    for (int i = 0; i < body.faceCount(); ++i) {
        if (near(faceCentre(body, i), p, tol))
            return i;
    }
    return -1;
}

}  // namespace tvk::test
