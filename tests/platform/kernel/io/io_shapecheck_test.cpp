// The walk over OpenCASCADE's binary shape form: every kind of geometry and
// topology OpenCASCADE writes in the form passes, and forms that would make its
// reader crash, allocate without bound or expand without end are refused with a
// message before it runs.
#include "platform/kernel/io/io_shapecheck.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

// Tests checkShapeBytes from both sides. Real shapes are serialised by formOf, always in version 3
// of the binary form and with meshes only on request, and must pass the walk and then be read by
// OpenCASCADE. Forms put together byte by byte must be refused with a message that names the
// damage. These start from Form, whose default is valid, so the one thing a case changes is what
// gets it refused. Counts, indices and section order in a form depend on each other, so a change
// to one part may need a matching change in another.
std::string formOf(const TopoDS_Shape& shape, bool withMeshes = false) {
    std::ostringstream s(std::ios::binary);
    BinTools::Write(shape, s, withMeshes, Standard_False, BinTools_FormatVersion_VERSION_3);
    return s.str();
}

Outcome check(const std::string& form) {
    return checkShapeBytes(reinterpret_cast<const uint8_t*>(form.data()), form.size());
}

// The form passes the walk, and OpenCASCADE reads it back whole.
void expectReadable(const TopoDS_Shape& shape, const char* what, bool withMeshes = false) {
    const std::string form = formOf(shape, withMeshes);
    const Outcome o = check(form);
    EXPECT_TRUE(o.ok()) << what << ": " << o.message;
    // This runs even after a refusal, because EXPECT_TRUE does not return. The output then shows
    // whether OpenCASCADE itself can read a form that the walk turned down.
    std::istringstream in(form, std::ios::binary);
    TopoDS_Shape back;
    BinTools::Read(back, in);
    EXPECT_FALSE(back.IsNull()) << what;
}

TEST(ShapeForm, EveryBodyTheKernelMakesPasses) {
    const OpResult block = makeBlock(Frame{}, 4, 3, 2);
    const OpResult hole = makeCylinderCone({0, 0, -2}, {0, 0, 2}, 1, 1, 1, {1, 0, 0});
    const OpResult cut = subtract(*block.body, *hole.body);
    // A countersunk hole whose wall breaks out through a side: the tool's cylinder and
    // cone are united first, which puts the split wall on a trimmed cylinder with
    // OpenCASCADE's infinite V bounds.
    const OpResult countersink =
        unite(*makeCylinderCone({1.7, 0, 1}, {1.7, 0, -2}, 0.5, 0.5, 0.5, {0, 0, -1}).body,
              *makeCylinderCone({1.7, 0, 1}, {1.7, 0, 0.6}, 0.9, 0.9, 0.5, {0, 0, -1}).body);
    // A quarter turn about z followed by a move of 5 along x: (x, y, z) goes to (5 - y, x, z), so
    // (1, 0, 0) lands on (5, 1, 0).
    Matrix34 turn;
    turn.m[0][0] = 0;
    turn.m[1][1] = 0;
    turn.m[0][1] = -1;
    turn.m[1][0] = 1;
    turn.m[2][2] = 1;
    turn.m[0][3] = 5;
    const struct {
        const char* what;
        OpResult made;
    } bodies[] = {
        {"block", block},
        {"sphere", makeSphere({1, 2, 3}, 2)},
        {"cone", makeCylinderCone({0, 0, 0}, {0, 0, 3}, 2, 1, 0.5, {1, 0, 0})},
        {"torus", makeTorus(Frame{}, 3, 1)},
        {"ellipsoid", makeEllipsoid(Frame{}, 3, 2, 1)},
        {"pyramid", makePyramid(Frame{}, 2, 1, 1, 0.5, 5)},
        {"block with a hole", cut},
        // A hole whose wall breaks out through a side, plain and countersunk: OpenCASCADE
        // puts the split wall on a trimmed cylinder or cone with its infinite V bounds.
        {"block with a countersunk hole through a side", subtract(*block.body, *countersink.body)},
        {"block with a hole through a side",
         subtract(*block.body, *makeCylinderCone({1.7, 0, 1}, {1.7, 0, -2}, 0.5, 0.5, 0.5, {0, 0, -1}).body)},
        {"turned and moved", transformRigid(*cut.body, turn)},
        {"scaled unevenly", scaleBody(*cut.body, {0, 0, 0}, 1, 2, 3)},
        {"mirrored", mirrorBody(*cut.body, {0, 0, 0}, {1, 0, 0})},
    };
    for (const auto& b : bodies) {
        // Stops the test at the first operation that failed, since the next line dereferences its
        // body.
        ASSERT_TRUE(b.made.ok()) << b.what;
        expectReadable(shapeOf(*b.made.body), b.what);
    }
}

// Every curve and surface kind of the form, 2D curves on faces, vertices on
// curves and surfaces, locations, 3D polygons and triangulations.
TEST(ShapeForm, EveryGeometryKindPasses) {
    BRep_Builder bb;
    TopoDS_Compound c;
    bb.MakeCompound(c);
    const gp_Ax2 ax(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1));
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(1, 1, 0);
    poles(3) = gp_Pnt(2, 1, 0);
    poles(4) = gp_Pnt(3, 0, 0);
    TColStd_Array1OfReal weights(1, 4);
    weights.Init(1);
    // One weight has to differ from the others: OpenCASCADE treats a curve with equal weights as
    // not rational and would store no weights.
    weights(2) = 2;
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    // Two knots of multiplicity 4 add up to 8, which is what 4 poles of degree 3 need (4 + 3 + 1).
    mults.Init(4);
    const Handle(Geom_Circle) circle = new Geom_Circle(ax, 2);
    // The parabola and the hyperbola are trimmed because they have no ends: an edge on the whole
    // curve would have an infinite range, which the walk refuses. The Bezier curve appears with
    // and without weights, as the form stores the two differently.
    const Handle(Geom_Curve) curves[] = {
        new Geom_Ellipse(ax, 3, 1),
        new Geom_TrimmedCurve(new Geom_Parabola(ax, 2), -1, 1),
        new Geom_TrimmedCurve(new Geom_Hyperbola(ax, 3, 1), -1, 1),
        new Geom_BezierCurve(poles, weights),
        new Geom_BezierCurve(poles),
        new Geom_BSplineCurve(poles, weights, knots, mults, 3),
        new Geom_TrimmedCurve(circle, 0, 1),
        new Geom_TrimmedCurve(new Geom_OffsetCurve(circle, 0.5, gp_Dir(0, 0, 1)), 0, 1),
    };
    for (const Handle(Geom_Curve) & curve : curves)
        bb.Add(c, BRepBuilderAPI_MakeEdge(curve).Edge());

    TColgp_Array2OfPnt net(1, 3, 1, 2);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            net(i, j) = gp_Pnt(i, j, i * j * 0.1);
    TColStd_Array2OfReal netWeights(1, 3, 1, 2);
    netWeights.Init(1.0);
    netWeights(2, 1) = 2;
    TColStd_Array1OfReal vKnots(1, 2);
    vKnots(1) = 0;
    vKnots(2) = 2;
    TColStd_Array1OfInteger uMults(1, 2), vMults(1, 2);
    // The degrees differ by direction, and so do the sums: in U 3 + 3 = 6 for 3 poles of degree 2,
    // in V 2 + 2 = 4 for 2 poles of degree 1. The U direction reuses the knots of the curve above.
    uMults.Init(3);
    vMults.Init(2);
    const Handle(Geom_Surface) surfaces[] = {
        new Geom_BezierSurface(net, netWeights),
        new Geom_BezierSurface(net),
        new Geom_BSplineSurface(net, netWeights, knots, vKnots, uMults, vMults, 2, 1),
        new Geom_RectangularTrimmedSurface(new Geom_Plane(ax), 0.0, 1.0, 0.0, 2.0),
        new Geom_RectangularTrimmedSurface(new Geom_OffsetSurface(new Geom_SphericalSurface(ax, 2), 0.5), 0.0,
                                           1.0, 0.0, 1.0),
    };
    for (const Handle(Geom_Surface) & surface : surfaces)
        bb.Add(c, BRepBuilderAPI_MakeFace(surface, 1e-6).Face());

    // Revolved and extruded surfaces, cones and tori, under locations.
    const TopoDS_Edge profile =
        BRepBuilderAPI_MakeEdge(new Geom_Ellipse(gp_Ax2(gp_Pnt(5, 0, 0), gp_Dir(0, 1, 0)), 2, 1)).Edge();
    gp_Trsf turn, move;
    turn.SetRotation(gp_Ax1(gp_Pnt(), gp_Dir(0, 0, 1)), 0.3);
    move.SetTranslation(gp_Vec(1, 2, 3));
    // The product l1 * l2 * l1 makes a composite location that uses one elementary location twice,
    // and l1.Inverted() below is stored as l1 with the power -1.
    const TopLoc_Location l1(turn), l2(move);
    bb.Add(
        c,
        BRepPrimAPI_MakeRevol(profile, gp_Ax1(gp_Pnt(), gp_Dir(0, 0, 1)), 1.0).Shape().Moved(l1 * l2 * l1));
    bb.Add(c, BRepPrimAPI_MakePrism(profile, gp_Vec(0, 0, 4)).Shape().Moved(l1.Inverted()));
    bb.Add(c, BRepPrimAPI_MakeTorus(3, 1).Shape());
    bb.Add(c, BRepPrimAPI_MakeCone(2, 1, 3).Shape());

    // 2D curves of every kind on a face, and vertices on curves and surfaces.
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 2, 0, 2).Face();
    const gp_Ax22d ax2d(gp_Pnt2d(1, 1), gp_Dir2d(1, 0), gp_Dir2d(0, 1));
    TColgp_Array1OfPnt2d poles2d(1, 3);
    poles2d(1) = gp_Pnt2d(0, 0);
    poles2d(2) = gp_Pnt2d(1, 1);
    poles2d(3) = gp_Pnt2d(2, 0);
    TColStd_Array1OfReal weights2d(1, 3);
    weights2d.Init(1);
    weights2d(2) = 3;
    TColStd_Array1OfInteger mults2d(1, 2);
    // Multiplicities 3 + 3 = 6 fit 3 poles of degree 2, over the same knots 0 and 1 as the 3D
    // curve.
    mults2d.Init(3);
    const Handle(Geom2d_Curve) curves2d[] = {
        new Geom2d_Ellipse(ax2d, 2, 1),
        new Geom2d_Parabola(ax2d, 1),
        new Geom2d_Hyperbola(ax2d, 2, 1),
        new Geom2d_BezierCurve(poles2d, weights2d),
        new Geom2d_BSplineCurve(poles2d, weights2d, knots, mults2d, 2),
        new Geom2d_TrimmedCurve(new Geom2d_Circle(ax2d, 1), 0, 1),
        new Geom2d_OffsetCurve(new Geom2d_Circle(ax2d, 1), 0.25),
    };
    for (const Handle(Geom2d_Curve) & curve : curves2d) {
        // Each curve gets a new edge. An edge keeps one 2D curve per face, so a second UpdateEdge
        // on the same edge would replace the first curve.
        TopoDS_Edge e = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
        bb.UpdateEdge(e, curve, face, 1e-6);
        TopoDS_Vertex v;
        bb.MakeVertex(v, gp_Pnt(0.5, 0, 0), 1e-6);
        // The three overloads store three kinds of point: on the edge's 2D curve on the face, on
        // the edge's 3D curve, and on the surface itself at (0.3, 0.4).
        bb.UpdateVertex(v, 0.25, e, face, 1e-6);
        bb.UpdateVertex(v, 0.5, e, 1e-6);
        bb.UpdateVertex(v, 0.3, 0.4, face, 1e-6);
        // The face is not added itself. Its plane gets into the form because the edge and the
        // vertex refer to it.
        bb.Add(c, e);
        bb.Add(c, v);
    }
    expectReadable(c, "every geometry kind");

    // Triangulations, polygons on them and 3D polygons.
    const TopoDS_Edge loose = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(), 2)).Edge();
    TopoDS_Compound meshed;
    bb.MakeCompound(meshed);
    bb.Add(meshed, BRepPrimAPI_MakeCone(2, 1, 3).Shape());
    bb.Add(meshed, loose);
    BRepMesh_IncrementalMesh(meshed, 0.2);
    expectReadable(meshed, "meshes", true);
}

// ---------------------------------------------------------------- hand-made forms

void putI32(std::string& s, int32_t v) {
    // Lowest byte first: 1 becomes 01 00 00 00. The cast to unsigned keeps the shifts well defined
    // for negative values, and -1 becomes four FF bytes.
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}
void putF64(std::string& s, double v) {
    // The bit pattern is copied as it is, in the byte order of the host, so NaN, subnormal and
    // huge values reach the form unchanged.
    char b[8];
    std::memcpy(b, &v, 8);
    s.append(b, 8);
}
std::string i32(int32_t v) {
    std::string s;
    putI32(s, v);
    return s;
}
std::string f64s(std::initializer_list<double> values) {
    std::string s;
    for (double v : values)
        putF64(s, v);
    return s;
}
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

const std::string kVertexFlags = bytes({0, 1, 0, 1, 1, 0, 1});
const std::string kEdgeFlags = bytes({0, 1, 0, 1, 0, 0, 0});
const std::string kTopFlags = bytes({1, 1, 0, 0, 0, 0, 0});

// A sub-shape reference: orientation, index counted from the last shape, location.
std::string sub(int orientation, int32_t index, int32_t location = 0) {
    return bytes({orientation}) + i32(index) + i32(location);
}
std::string vertex(double x, const std::string& representations = "") {
    // After the kind come the tolerance and the point (x, 0, 0). The zero byte ends the list of
    // representations, and the star ends the list of sub-shapes, which is empty for a vertex.
    return bytes({7}) + f64s({1e-7, x, 0, 0}) + representations + bytes({0}) + kVertexFlags + "*";
}

// A form in parts, by default an edge on a line between two vertices, in a compound:
// shapes 1 and 2 are the vertices, 3 the edge, 4 the compound (the root).
struct Form {
    std::string header = "\nOpen CASCADE Topology V3 (c)\n";
    std::string locations = "Locations 0\n";
    std::string curves2d = "Curve2ds 0\n";
    // One line from the origin along x. It fits the vertices at x = 0 and x = 1 and the edge's
    // parameter range from 0 to 1.
    std::string curves = "Curves 1\n" + bytes({1}) + f64s({0, 0, 0, 1, 0, 0});
    std::string polygons3d = "Polygon3D 0\n";
    std::string polygonsOnTriangulations = "PolygonOnTriangulations 0\n";
    std::string surfaces = "Surfaces 0\n";
    std::string triangulations = "Triangulations 0\n";
    // This count is separate from shapes, so a case that adds or removes shapes must change both.
    // It is also the base for the backward references.
    std::string shapeCount = "\nTShapes 4\n";
    // With four shapes, a reference r names shape 5 - r: the compound's 2 is the edge, and the
    // root's 1 is the compound.
    std::string shapes = vertex(0) + vertex(1) + edge() + bytes({0}) + kTopFlags + sub(0, 2) + "*";
    std::string root = sub(0, 1);

    // The default representation is a 3D curve: curve 1, location 0, range 0 to 1. A case can pass
    // another one or append to it and keep the rest of the edge.
    static std::string edge(const std::string& representations = bytes({1}) + i32(1) + i32(0) +
                                                                 f64s({0, 1})) {
        // References 4 and 3 name shapes 1 and 2, the two vertices; the second has the other
        // orientation because it ends the edge.
        return bytes({6}) + f64s({1e-7}) + bytes({1, 1, 0}) + representations + bytes({0}) + kEdgeFlags +
               sub(0, 4) + sub(1, 3) + "*";
    }
    std::string all() const {
        // The sections have no index, so the reader meets them in just this order. The root comes
        // last with nothing to close it, and a single byte more or less already damages the form.
        return header + locations + curves2d + curves + polygons3d + polygonsOnTriangulations + surfaces +
               triangulations + shapeCount + shapes + root;
    }
};

TEST(ShapeForm, HandMadeFormIsReadable) {
    const std::string form = Form().all();
    // The damage table rests on this: if the default form were not accepted, a case could be
    // refused for a reason that has nothing to do with its damage.
    ASSERT_TRUE(check(form).ok()) << check(form).message;
    std::istringstream in(form, std::ios::binary);
    TopoDS_Shape shape;
    BinTools::Read(shape, in);
    ASSERT_FALSE(shape.IsNull());
    // The form holds only an edge, which encloses nothing, so its volume is exactly zero.
    EXPECT_EQ(test::volumeOf(*makeBody(shape)), 0.0);
}

// OpenCASCADE's infinite parameter bound (Precision::Infinite).
constexpr double kInfinite = 2e100;

// A surfaces section of one rectangular trim of a basis of `kind` (1 plane,
// 2 cylinder, 4 sphere: a position, three axes and, but for the plane, a radius).
std::string trimmed(const std::string& bounds, int kind) {
    // The bounds come as U first, U last, V first, V last. On the cylinder U runs round the axis
    // and V along it. No shape of the default form uses this surface, so the walk has to check the
    // section by itself.
    std::string basis = bytes({kind}) + f64s({0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0});
    if (kind != 1)
        basis += f64s({1});
    return "Surfaces 1\n" + bytes({10}) + bounds + basis;
}

// Each damage is refused by the walk, with what is wrong in the message.
TEST(ShapeForm, DamagedFormsAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // n compounds, each holding the one before it twice: 2^n paths to the vertex.
    auto doubling = [](int n) {
        Form f;
        f.shapeCount = "\nTShapes " + std::to_string(n + 1) + "\n";
        f.shapes = vertex(0);
        for (int k = 2; k <= n + 1; ++k) {
            // Reference r names shape n + 2 - r, so n + 3 - k names shape k - 1. For n = 2 there
            // are three shapes: k = 2 refers to 3, the vertex, and k = 3 refers to 2, the compound
            // before it.
            const int32_t previous = n + 1 - (k - 1) + 1;
            f.shapes += bytes({0}) + kTopFlags + sub(0, previous) + sub(0, previous) + "*";
        }
        return f;
    };
    auto nested = [](int depth) {
        // Starts with a plain line and wraps a trim around it in each round, so a reader has to
        // descend depth levels before it reaches the line.
        std::string c = bytes({1}) + f64s({0, 0, 0, 1, 0, 0});
        for (int k = 0; k < depth; ++k)
            c = bytes({8}) + f64s({0, 1}) + c;
        return "Curves 1\n" + c;
    };
    const struct {
        const char* what;
        std::function<void(Form&)> damage;
        const char* message;
    } cases[] = {
        {"another format version",
         [](Form& f) { f.header = "\nOpen CASCADE Topology V4, (c) Open Cascade\n"; }, "version 3"},
        {"orientation out of the table", [](Form& f) { f.root = sub(64, 1); }, "orientation"},
        {"a sub-shape read after its owner", [](Form& f) { f.root = sub(0, 5); }, "sub-shape reference"},
        {"a shape holding itself",
         [](Form& f) {
             // Reference 1 names the last of four shapes, which is the very compound being
             // described.
             f.shapes = vertex(0) + vertex(1) + Form::edge() + bytes({0}) + kTopFlags + sub(0, 1) + "*";
         },
         "sub-shape reference"},
        {"a wire holding a vertex",
         [](Form& f) {
             // Kind 5 is the wire, and reference 4 is the first vertex. The reference itself is
             // valid; only the kind of the child is wrong.
             f.shapes = vertex(0) + vertex(1) + Form::edge() + bytes({5}) + kTopFlags + sub(0, 4) + "*";
         },
         "kind it may not hold"},
        {"a location that does not exist", [](Form& f) { f.root = sub(0, 1, 3); }, "location"},
        {"a curve that does not exist",
         [](Form& f) {
             // The edge asks for curve 2 while the section holds a single one.
             f.shapes = vertex(0) + vertex(1) + Form::edge(bytes({1}) + i32(2) + i32(0) + f64s({0, 1})) +
                        bytes({0}) + kTopFlags + sub(0, 2) + "*";
         },
         "curve is out of range"},
        {"a count beyond the data", [](Form& f) { f.curves = "Curves 100000000\n" + f.curves.substr(9); },
         "larger than the data"},
        {"a count with a sign", [](Form& f) { f.curves = "Curves -1\n" + f.curves.substr(9); }, "malformed"},
        {"a coordinate that is not a number",
         [nan](Form& f) {
             f.curves = "Curves 1\n" + bytes({1}) + f64s({nan, 0, 0, 1, 0, 0});
         },
         "not finite"},
        {"a subnormal coordinate",
         [](Form& f) {
             // 1e-320 is finite but below the smallest normal double, about 2.2e-308; the walk
             // reports it with the same words as NaN.
             f.curves = "Curves 1\n" + bytes({1}) + f64s({0, 0, 1e-320, 1, 0, 0});
         },
         "not finite"},
        {"a direction without length",
         [](Form& f) {
             f.curves = "Curves 1\n" + bytes({1}) + f64s({0, 0, 0, 0, 0, 0});
         },
         "direction"},
        {"an unknown curve kind",
         [](Form& f) {
             f.curves = "Curves 1\n" + bytes({12}) + f64s({0, 0, 0, 1, 0, 0});
         },
         "unknown curve"},
        {"a Bezier of degree 26",
         [](Form& f) {
             // All 27 poles of three doubles are there, 27 * 24 = 648 bytes, so the data does not
             // run out first and the degree is what gets refused. OpenCASCADE's limit is 25.
             f.curves = "Curves 1\n" + bytes({6, 0, 26, 0}) + std::string(27 * 24, '\0');
         },
         "degree"},
        {"B-spline knots that do not fit the poles",
         [](Form& f) {
             // The multiplicities add up to 1 + 1 = 2, while 2 poles of degree 1 on a curve that
             // is not periodic need 2 + 1 + 1 = 4.
             f.curves = "Curves 1\n" + bytes({7, 0, 0, 1, 0}) + i32(2) + i32(2) + f64s({0, 0, 0, 1, 0, 0}) +
                        f64s({0}) + i32(1) + f64s({1}) + i32(1);
         },
         "multiplicities"},
        {"a parameter a billion periods along a periodic B-spline",
         [](Form& f) {
             // Degree 1, three poles, knots 0, 1, 2, 3 of multiplicity 1: period 3.
             f.curves = "Curves 1\n" + bytes({7, 0, 1, 1, 0}) + i32(3) + i32(4) +
                        f64s({0, 0, 0, 1, 0, 0, 1, 1, 0}) + f64s({0}) + i32(1) + f64s({1}) + i32(1) +
                        f64s({2}) + i32(1) + f64s({3}) + i32(1);
             // With period 3 the range starts 3e9 / 3 = 1e9 periods along. Its length is only 1,
             // so it is the position that gets refused and not the extent.
             f.shapes = vertex(0) + vertex(1) +
                        Form::edge(bytes({1}) + i32(1) + i32(0) + f64s({3e9, 3e9 + 1})) + bytes({0}) +
                        kTopFlags + sub(0, 2) + "*";
         },
         "periods"},
        {"curves nested without end", [&](Form& f) { f.curves = nested(40); }, "nest"},
        {"a location that is not a rotation",
         [](Form& f) {
             // The diagonal 1, 2, 1 stretches y by two, which no rigid motion does.
             f.locations = "Locations 1\n" + bytes({1}) + f64s({1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0});
         },
         "rotation"},
        {"a location power beyond bounds",
         [](Form& f) {
             // Location 1 is a valid identity and location 2 raises it to the power of 1e9. The
             // result would still be the identity, but the power is refused for its size alone.
             f.locations = "Locations 2\n" + bytes({1}) + f64s({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}) +
                           bytes({2}) + i32(1) + i32(1000000000) + i32(0);
         },
         "power"},
        {"a location made of a later location",
         [](Form& f) { f.locations = "Locations 1\n" + bytes({2}) + i32(1) + i32(1) + i32(0); },
         "elementary"},
        {"a polygon naming a node its triangulation lacks",
         [](Form& f) {
             // The polygon has two nodes, 1 and 9, and the triangulation below has only three.
             f.polygonsOnTriangulations =
                 "PolygonOnTriangulations 1\n" + i32(2) + i32(1) + i32(9) + f64s({0}) + bytes({0});
             f.triangulations = "Triangulations 1\n" + i32(3) + i32(1) + bytes({0}) + f64s({0}) +
                                f64s({0, 0, 0, 1, 0, 0, 0, 1, 0}) + i32(1) + i32(2) + i32(3);
             // The polygon does not say which triangulation it belongs to. Only this second
             // representation of the edge, kind 6, pairs the two, and only then can node 9 be
             // found missing.
             f.shapes = vertex(0) + vertex(1) +
                        Form::edge(bytes({1}) + i32(1) + i32(0) + f64s({0, 1}) + bytes({6}) + i32(1) +
                                   i32(1) + i32(0)) +
                        bytes({0}) + kTopFlags + sub(0, 2) + "*";
         },
         "node"},
        {"a triangle naming a node that does not exist",
         [](Form& f) {
             // Three nodes and one triangle 1, 2, 4: the last index is one past the end, the
             // smallest overshoot possible.
             f.triangulations = "Triangulations 1\n" + i32(3) + i32(1) + bytes({0}) + f64s({0}) +
                                f64s({0, 0, 0, 1, 0, 0, 0, 1, 0}) + i32(1) + i32(2) + i32(4);
         },
         "triangulation node"},
        {"a shape that expands without end", [&](Form& f) { f = doubling(40); }, "expands"},
        {"an infinite bound on a trim of a sphere, which ends",
         [&](Form& f) {
             // The infinite value stands in V, which on a sphere ends at the poles.
             f.surfaces = trimmed(f64s({0, 1, -kInfinite, 1}), 4);
         },
         "infinite bound"},
        {"an infinite bound round a cylinder, which is closed that way",
         [&](Form& f) {
             f.surfaces = trimmed(f64s({-kInfinite, 1, 0, 1}), 2);
         },
         "infinite bound"},
        {"a bound beyond the range that is not the infinite one",
         [&](Form& f) {
             // The open direction of a cylinder admits the one infinite value of OpenCASCADE, not
             // any large number: -1e50 is refused there.
             f.surfaces = trimmed(f64s({0, 1, -1e50, 1}), 2);
         },
         "not finite"},
        {"a bound that is not a number",
         [&](Form& f) {
             f.surfaces = trimmed(f64s({0, 1, nan, 1}), 2);
         },
         "not finite"},
        {"an infinite bound on a trimmed curve",
         [](Form& f) {
             // The line underneath is unbounded, but a trimmed curve gets no exception: infinite
             // bounds are accepted only on trimmed surfaces.
             f.curves =
                 "Curves 1\n" + bytes({8}) + f64s({-kInfinite, 1}) + bytes({1}) + f64s({0, 0, 0, 1, 0, 0});
         },
         "not finite"},
        {"an edge running to infinity",
         [](Form& f) {
             f.shapes = vertex(0) + vertex(1) +
                        Form::edge(bytes({1}) + i32(1) + i32(0) + f64s({0, kInfinite})) + bytes({0}) +
                        kTopFlags + sub(0, 2) + "*";
         },
         "not finite"},
        {"an infinite coordinate",
         [](Form& f) {
             f.curves = "Curves 1\n" + bytes({1}) + f64s({kInfinite, 0, 0, 1, 0, 0});
         },
         "not finite"},
        {"data after the root", [](Form& f) { f.root += "x"; }, "follows"},
        {"a cut in the data", [](Form& f) { f.root.pop_back(); }, "ends early"},
    };
    for (const auto& c : cases) {
        // A new form for every case, so that damages do not add up.
        Form f;
        c.damage(f);
        const Outcome o = check(f.all());
        EXPECT_EQ(o.code, Code::badData) << c.what;
        // The code is badData in every case, so only the message shows that the walk stopped at
        // the intended damage and not at something before it.
        EXPECT_NE(o.message.find(c.message), std::string::npos) << c.what << ": " << o.message;
    }
    // A shape that shares its parts a reasonable number of times passes.
    EXPECT_TRUE(check(doubling(12).all()).ok());
    // OpenCASCADE's infinite bound along the open direction of a cylinder and a plane
    // passes, as its writer leaves it in the walls a Boolean splits.
    for (const auto& [bounds, kind] : {std::pair{f64s({0, 1, -kInfinite, kInfinite}), 2},
                                       std::pair{f64s({-kInfinite, kInfinite, 0, kInfinite}), 1}}) {
        // The cylinder is infinite in V only, both ways. The plane is open in both directions, so
        // it may be infinite in U and at one end of V.
        Form f;
        f.surfaces = trimmed(bounds, kind);
        EXPECT_TRUE(check(f.all()).ok()) << check(f.all()).message;
    }
}

// Every cut of a real body's form is refused, never read past its end (under
// AddressSanitizer, a copy of exactly the bytes before the cut).
TEST(ShapeForm, EveryCutIsRefused) {
    const std::string form =
        formOf(shapeOf(*makeCylinderCone({0, 0, 0}, {0, 0, 3}, 2, 1, 0.5, {1, 0, 0}).body));
    // The whole form has to pass first, so that the refusals below can only come from the cut.
    ASSERT_TRUE(check(form).ok());
    // Starts with zero bytes, so empty input must be refused as well, and ends one byte short of
    // the whole form.
    for (size_t cut = 0; cut < form.size(); ++cut) {
        const std::vector<uint8_t> part(form.begin(), form.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(checkShapeBytes(part.data(), part.size()).code, Code::badData) << cut;
    }
}

}  // namespace
}  // namespace tvk
