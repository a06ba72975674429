// Constructors and accessors of the solid subclasses; holes and blend records.
#include "modeling/cad_entities/solids/solid_kinds.h"

#include <cmath>

#include "modeling/acis/session/services.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/math/num.h"

namespace {

// Lengths under 1e-14 are not divided out: the vector comes back unchanged, so a zero vector stays
// zero instead of turning into NaN. Here * between two points is the dot product, so (3, 4, 0) has
// length 5 and gives (0.6, 0.8, 0).
Pt3D Unit(const Pt3D& v) {
    const double len = std::sqrt(v * v);
    return len < 1e-14 ? v : v * (1.0 / len);
}

// Turns a brace list into the pointer and count that AssignPts takes. It does not call Update, so
// callers do that once the remaining values are set.
void Points(SolidClass& s, std::initializer_list<Pt3D> points) {
    const std::vector<Pt3D> v(points);
    s.AssignPts(v.data(), static_cast<int32_t>(v.size()));
}

// The points of the three forms made by subtype: one, two or three.
void FormPoints(SolidClass& s, int form, const Pt3D& second, const Pt3D& third) {
    // The first point is the origin in each form. A form other than 0 or 1 falls through to three
    // points, so a caller's "otherwise" case ends up as the three-point form.
    if (form == 0)
        Points(s, {Pt3D()});
    else if (form == 1)
        Points(s, {Pt3D(), second});
    else
        Points(s, {Pt3D(), second, third});
}

// The cross product is brought to unit length so that the axis lengths do not scale the height.
// With xAxis (2, 0, 0), yAxis (0, 3, 0) and height 5 the cross product is (0, 0, 6), its unit (0,
// 0, 1), and the corner rises by 5 in Z. A negative height goes to the other side of the base.
Pt3D TopCorner(const Pt3D& baseCorner, const Pt3D& xAxis, const Pt3D& yAxis, double height) {
    return baseCorner + Unit(xAxis ^ yAxis) * height;
}

// Asked for on each conversion and not kept, so a hole value is converted with the unit the
// document has at that moment.
int16_t DisplayUnit() {
    return acis_Services().DocumentUnitCode();
}

// With display off the value is taken as already being in the stored unit and passes through
// unchanged. A value set with the flag on must also be read with it on to come back the same.
double FromDisplay(double v, bool display) {
    return display ? UNIT_FromDisplay(v, DisplayUnit()) : v;
}

double ToDisplay(double v, bool display) {
    return display ? UNIT_ToDisplay(v, DisplayUnit()) : v;
}

// Hole angles are stored in degrees; these two factors are applied when a caller works in radians.
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kRadPerDeg = 0.017453292519943295;

}  // namespace

// ---- sphere ----------------------------------------------------------------------

SphereClass::SphereClass() : SphereClass(Pt3D(), 0.5) {}

// The plain sphere keeps one point and its radius in D1. Every other subtype passed here is
// defined by two points, and D1 is not set for it.
SphereClass::SphereClass(uint8_t subType) {
    if (subType == solidsub::sphere) {
        SetSubType(solidsub::sphere);
        Points(*this, {Pt3D()});
        data.D1 = 0.5;
    } else {
        SetSubType(subType);
        Points(*this, {Pt3D(), Pt3D(0.5, 0, 0)});
    }
    Update();
}

SphereClass::SphereClass(const Pt3D& centre, double radius) {
    SetSubType(solidsub::sphere);
    Points(*this, {centre});
    data.D1 = radius;
    // Update builds the body from the subtype, points and data values, so it has to come after all
    // of them in each constructor.
    Update();
}

// A static function because FromCorners takes the same two argument types, and two constructors
// could not share that signature. The second argument is relative: centre (1, 1, 0) with offset
// (2, 0, 0) stores (1, 1, 0) and (3, 1, 0). The caller receives a raw pointer to a new object.
SphereClass* SphereClass::FromOffset(const Pt3D& centre, const Pt3D& offset) {
    auto* s = new SphereClass(NoUpdate{});
    s->SetSubType(solidsub::sphereAxis);
    Points(*s, {centre, centre + offset});
    s->Update();
    return s;
}

SphereClass* SphereClass::FromCorners(const Pt3D& corner1, const Pt3D& corner2) {
    auto* s = new SphereClass(NoUpdate{});
    s->SetSubType(solidsub::sphereBox);
    // Both corners are stored as given; unlike in FromOffset, the second one is an absolute
    // position.
    Points(*s, {corner1, corner2});
    s->Update();
    return s;
}

// ---- block -------------------------------------------------------------------------

BlockClass::BlockClass(uint8_t subType) {
    SetSubType(subType);
    // A subtype that is neither block nor blockAxis is treated as the box form and gets three
    // points.
    FormPoints(*this,
               subType == solidsub::block       ? 0
               : subType == solidsub::blockAxis ? 1
                                                : 2,
               Pt3D(0.5, 0, 0), Pt3D(0, 0, 0.5));
    // For the axis form, D3 = 0.5 matches the distance between its two default points, the same
    // relation the two-point constructor sets up.
    data.D1 = data.D2 = data.D3 = 0.5;
    Update();
}

BlockClass::BlockClass(const Pt3D& point, double sizeX, double sizeY, double height) {
    SetSubType(solidsub::block);
    Points(*this, {point});
    data.D1 = sizeX, data.D2 = sizeY, data.D3 = height;
    Update();
}

BlockClass::BlockClass(const Pt3D& point0, const Pt3D& point1, double sizeX, double sizeY) {
    SetSubType(solidsub::blockAxis);
    Points(*this, {point0, point1});
    // The height is not an argument here but the distance between the two points: (0, 0, 0) and
    // (0, 3, 4) give D3 = 5.
    data.D1 = sizeX, data.D2 = sizeY, data.D3 = std::sqrt((point1 - point0) * (point1 - point0));
    Update();
}

BlockClass::BlockClass(const Pt3D& corner1, const Pt3D& baseCorner, double height, const Pt3D& xAxis,
                       const Pt3D& yAxis) {
    SetSubType(solidsub::blockBox);
    // The height ends up in two places, the third point and D3, and both come from the same
    // argument. Keep them in step when changing either.
    Points(*this, {corner1, baseCorner, TopCorner(baseCorner, xAxis, yAxis, height)});
    data.XAxis = xAxis, data.YAxis = yAxis;
    data.D3 = height;
    Update();
}

// ---- cone and cylinder -----------------------------------------------------------

namespace {

// Shared defaults for cones and cylinders. It relies on the subtype numbers being in sequence:
// base is the one-point form, base + 1 the two-point form, and anything else gets three points.
// The caller still has to run Update.
void ProfileBySubtype(SolidClass& s, uint8_t subType, uint8_t base, double topRadius) {
    s.SetSubType(subType);
    FormPoints(s, subType == base ? 0 : subType == base + 1 ? 1 : 2, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5));
    // Cones and cylinders share this layout: D1 is the base radius, D3 the top radius and D4 the
    // height. The top radius is the value that tells the two apart, 0 from the cone constructor
    // and 0.5 from the cylinder one.
    s.data.D1 = 0.5, s.data.D2 = 1, s.data.D3 = topRadius, s.data.D4 = 0.5;
    s.data.XAxis = Pt3D(1, 0, 0), s.data.YAxis = Pt3D(0, 1, 0);
}

// Box form for both cones and cylinders. The height goes into D4 here, where a block keeps it in
// D3, and Update is left to the calling constructor.
void ProfileBox(SolidClass& s, uint8_t subType, const Pt3D& corner1, const Pt3D& baseCorner, double height,
                const Pt3D& xAxis, const Pt3D& yAxis) {
    s.SetSubType(subType);
    Points(s, {corner1, baseCorner, TopCorner(baseCorner, xAxis, yAxis, height)});
    s.data.XAxis = xAxis, s.data.YAxis = yAxis;
    s.data.D2 = 1, s.data.D4 = height;
}

}  // namespace

ConeClass::ConeClass(uint8_t subType) {
    ProfileBySubtype(*this, subType, solidsub::cone, 0.0);
    Update();
}

ConeClass::ConeClass(const Pt3D& baseCentre, double radius, double height) {
    SetSubType(solidsub::cone);
    Points(*this, {baseCentre});
    // A cone is stored as a cylinder would be, with the top radius in D3 fixed at 0.
    data.D1 = radius, data.D2 = 1, data.D3 = 0, data.D4 = height;
    Update();
}

ConeClass::ConeClass(const Pt3D& baseCentre, const Pt3D& topCentre, double radius) {
    SetSubType(solidsub::coneAxis);
    Points(*this, {baseCentre, topCentre});
    data.D1 = radius, data.D2 = 1, data.D3 = 0;
    Update();
}

ConeClass::ConeClass(const Pt3D& corner1, const Pt3D& baseCorner, double height, const Pt3D& xAxis,
                     const Pt3D& yAxis) {
    ProfileBox(*this, solidsub::coneBox, corner1, baseCorner, height, xAxis, yAxis);
    Update();
}

CylinderClass::CylinderClass(uint8_t subType) {
    ProfileBySubtype(*this, subType, solidsub::cylinder, 0.5);
    Update();
}

CylinderClass::CylinderClass(const Pt3D& baseCentre, double radius, double topRadius, double height) {
    SetSubType(solidsub::cylinder);
    Points(*this, {baseCentre});
    data.D1 = radius, data.D2 = 1, data.D3 = topRadius, data.D4 = height;
    Update();
}

CylinderClass::CylinderClass(const Pt3D& baseCentre, const Pt3D& topCentre, double radius, double topRadius) {
    SetSubType(solidsub::cylinderAxis);
    Points(*this, {baseCentre, topCentre});
    data.D1 = radius, data.D2 = 1, data.D3 = topRadius;
    // The height follows from the two centres, so that D4 agrees with the points: (0, 0, 1) and
    // (0, 0, 4) give 3.
    data.D4 = std::sqrt((topCentre - baseCentre) * (topCentre - baseCentre));
    Update();
}

CylinderClass::CylinderClass(const Pt3D& corner1, const Pt3D& baseCorner, double height, const Pt3D& xAxis,
                             const Pt3D& yAxis) {
    ProfileBox(*this, solidsub::cylinderBox, corner1, baseCorner, height, xAxis, yAxis);
    Update();
}

// ---- ellipsoid ------------------------------------------------------------------------

EllipsoidClass::EllipsoidClass(uint8_t subType) {
    SetSubType(subType);
    // The axis form's second point lies 1 from the origin, which agrees with the D1 = 1 set below.
    // The box form takes (1, 1, 0) and (1, 1, 1) as its second and third points.
    FormPoints(*this,
               subType == solidsub::ellipsoid       ? 0
               : subType == solidsub::ellipsoidAxis ? 1
                                                    : 2,
               subType == solidsub::ellipsoidAxis ? Pt3D(0, 0, 1) : Pt3D(1, 1, 0), Pt3D(1, 1, 1));
    data.D1 = data.D2 = data.D3 = 1;
    Update();
}

EllipsoidClass::EllipsoidClass(const Pt3D& centre, double a, double b, double c) {
    SetSubType(solidsub::ellipsoid);
    Points(*this, {centre});
    // A half size that is zero, negative or NaN fails the comparison and becomes 1: 2, 0, -3 is
    // stored as 2, 1, 1. The constructor that takes an axis stores b and c without this
    // substitution.
    data.D1 = a > 0 ? a : 1, data.D2 = b > 0 ? b : 1, data.D3 = c > 0 ? c : 1;
    Update();
}

EllipsoidClass::EllipsoidClass(const Pt3D& axis, const Pt3D& centre, double b, double c) {
    SetSubType(solidsub::ellipsoidAxis);
    // The axis comes first in the argument list but is an offset from the centre. The centre is
    // stored as the first point, and ComputeAxisFrame depends on that order for the direction.
    Points(*this, {centre, centre + axis});
    data.D1 = std::sqrt(axis * axis), data.D2 = b, data.D3 = c;
    // Must follow Points, because the first axis is read back from the two stored points, and must
    // precede Update, so that the body is built in the aligned frame.
    AlignToAxis(*this);
    Update();
}

EllipsoidClass::EllipsoidClass(const Pt3D& corner1, const Pt3D& baseCorner, const Pt3D& topCorner,
                               const Pt3D frame[3]) {
    SetSubType(solidsub::ellipsoidBox);
    Points(*this, {corner1, baseCorner, topCorner});
    data.D1 = data.D2 = data.D3 = 1;
    // Without a frame the solid keeps the axes it already has. Just the first two entries are
    // handed on; frame[2] is not read.
    if (frame != nullptr)
        SetFrameAxes(&frame[0], &frame[1]);
    Update();
}

// A solid without points yields the origin, which a caller cannot tell from a solid really centred
// there.
Pt3D EllipsoidClass::GetCenter(const SolidClass& s) {
    if (!s.HasPoints())
        return Pt3D();
    if (s.IsSubType() == solidsub::ellipsoidBox && s.NumDefPts() > 1) {
        // D3 counts as half the height, hence the factor 2; the third defining point is not used.
        // With corners (0, 0, 0) and (4, 2, 0), normal +Z and D3 = 1.5, top is (4, 2, 3) and the
        // centre (2, 1, 1.5).
        const Pt3D top = s.RefPts(1) + Solid_Normal(s) * (2 * s.data.D3);
        return (s.RefPts(0) + top) * 0.5;
    }
    return s.RefPts(0);
}

// Builds square axes with the first running from point 0 to point 1. Each output may be null. With
// fewer than two points it returns 0 and writes none of them.
int16_t EllipsoidClass::ComputeAxisFrame(const SolidClass& s, Pt3D* first, Pt3D* second, Pt3D* third) {
    if (s.NumDefPts() < 2)
        return 0;
    const Pt3D f = Unit(s.RefPts(1) - s.RefPts(0));
    // The solid's own Y axis, made square to the first axis, keeps the frame
    // from turning with whatever work plane is current at the rebuild.
    Pt3D sec = s.data.YAxis - f * (s.data.YAxis * f);
    // A short remainder means the solid's Y axis runs almost along the first axis and gives no
    // usable direction. The active plane's axes then step in, or the world's when there is no
    // plane. For f = (0, 1, 0) and normal (0, 0, 1) the cross product is (-1, 0, 0).
    if (std::sqrt(sec * sec) < 0.001) {
        const Pt3D normal = ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
        const Pt3D planeY = ActivePlane != nullptr ? ActivePlane->GetYAxis() : Pt3D(0, 1, 0);
        sec = normal ^ f;
        // The first axis is parallel to the plane normal, so that cross product vanishes too and
        // the plane's Y axis is tried. For f = (0, 0, 1) and Y (0, 1, 0) this gives (1, 0, 0).
        if (std::sqrt(sec * sec) < 0.001)
            sec = planeY ^ f;
        if (std::sqrt(sec * sec) < 0.001)
            sec = Pt3D(1, 0, 0) ^ f;
    }
    sec = Unit(sec);
    if (first != nullptr)
        *first = f;
    if (second != nullptr)
        *second = sec;
    // The order f ^ sec makes the three axes right-handed; swapping the operands would flip the
    // third.
    if (third != nullptr)
        *third = Unit(f ^ sec);
    return 1;
}

// Writes the computed axes into the solid without rebuilding it. When it returns 0 the frame has
// not been touched.
int16_t EllipsoidClass::AlignToAxis(SolidClass& s) {
    Pt3D first, second;
    if (ComputeAxisFrame(s, &first, &second, nullptr) == 0)
        return 0;
    s.SetFrameAxes(&first, &second);
    return 1;
}

// ---- prism and pyramid -------------------------------------------------------------

namespace {

// Shared defaults for prisms and pyramids: six sides and unit values. As with ProfileBySubtype,
// the numbers base and base + 1 must stay the one-point and two-point forms, and the caller runs
// Update.
void PolyBySubtype(SolidClass& s, uint8_t subType, uint8_t base) {
    s.SetSubType(subType);
    FormPoints(s, subType == base ? 0 : subType == base + 1 ? 1 : 2, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5));
    s.data.S1 = 6;
    s.data.D1 = s.data.D2 = s.data.D3 = 1;
}

}  // namespace

PrismClass::PrismClass(uint8_t subType) {
    PolyBySubtype(*this, subType, solidsub::prism);
    Update();
}

PrismClass::PrismClass(const Pt3D& baseCentre, double radius, double height, int sides) {
    SetSubType(solidsub::prism);
    Points(*this, {baseCentre});
    // Prisms and pyramids keep the height in D1 and the radius in D2, whereas cones and cylinders
    // keep the radius in D1. Code that handles both families cannot read D1 the same way.
    data.D1 = height, data.D2 = radius, data.D3 = 1, data.S1 = static_cast<int16_t>(sides);
    Update();
}

PrismClass::PrismClass(const Pt3D& baseCentre, const Pt3D& farCentre, double radius, int sides) {
    SetSubType(solidsub::prismAxis);
    Points(*this, {baseCentre, farCentre});
    data.D1 = std::sqrt((farCentre - baseCentre) * (farCentre - baseCentre));
    data.D2 = radius, data.D3 = 1, data.S1 = static_cast<int16_t>(sides);
    Update();
}

PrismClass::PrismClass(const Pt3D& corner1, const Pt3D& baseCorner, double height, const Pt3D& xAxis,
                       const Pt3D& yAxis, int sides) {
    SetSubType(solidsub::prismBox);
    Points(*this, {corner1, baseCorner, TopCorner(baseCorner, xAxis, yAxis, height)});
    data.XAxis = xAxis, data.YAxis = yAxis;
    data.D1 = height, data.S1 = static_cast<int16_t>(sides);
    Update();
}

PyramidClass::PyramidClass(uint8_t subType) {
    PolyBySubtype(*this, subType, solidsub::pyramid);
    // PolyBySubtype does not set D4, so the pyramid does it here, before Update. Each pyramid
    // constructor stores 0 in it.
    data.D4 = 0;
    Update();
}

PyramidClass::PyramidClass(const Pt3D& baseCentre, double radius, double height, int sides) {
    SetSubType(solidsub::pyramid);
    Points(*this, {baseCentre});
    data.D1 = height, data.D2 = radius, data.D3 = 1, data.D4 = 0, data.S1 = static_cast<int16_t>(sides);
    Update();
}

PyramidClass::PyramidClass(const Pt3D& baseCentre, const Pt3D& farCentre, double radius, int sides) {
    SetSubType(solidsub::pyramidAxis);
    Points(*this, {baseCentre, farCentre});
    // Height from the distance between the centres, as in the two-centre prism.
    data.D1 = std::sqrt((farCentre - baseCentre) * (farCentre - baseCentre));
    data.D2 = radius, data.D3 = 1, data.D4 = 0, data.S1 = static_cast<int16_t>(sides);
    Update();
}

PyramidClass::PyramidClass(const Pt3D& corner1, const Pt3D& baseCorner, double height, const Pt3D& xAxis,
                           const Pt3D& yAxis, int sides) {
    SetSubType(solidsub::pyramidBox);
    Points(*this, {corner1, baseCorner, TopCorner(baseCorner, xAxis, yAxis, height)});
    data.XAxis = xAxis, data.YAxis = yAxis;
    data.D1 = height, data.D4 = 0, data.S1 = static_cast<int16_t>(sides);
    Update();
}

// ---- slab ------------------------------------------------------------------------------

SlabClass::SlabClass(const std::vector<Pt3D>& outline, double thickness, double draftDegrees) {
    SetSubType(solidsub::slab);
    // An outline of fewer than three points has no area. The object then has its subtype but no
    // points from here, and Update is not run.
    if (outline.size() <= 2)
        return;
    // Newell's normal of the outline.
    Pt3D n;
    // The modulo joins the last point to the first, so the outline may come open or closed; a
    // repeated end point adds a zero term. The square (0, 0), (1, 0), (1, 1), (0, 1) in the XY
    // plane sums to (0, 0, 2): twice the area, pointing to +Z for a counter-clockwise outline.
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Pt3D& a = outline[i];
        const Pt3D& b = outline[(i + 1) % outline.size()];
        n += Pt3D((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    // Points on one line, or loops that cancel out, leave no normal to build on. The constructor
    // stops before any points are assigned.
    if (std::sqrt(n * n) < 1e-12)
        return;
    std::vector<Pt3D> points = outline;
    const Pt3D gap = outline.back() - outline.front();
    // The stored outline is closed. An open square of four points is stored as five, while one
    // whose ends already lie within 0.001 gets no extra point.
    if (std::sqrt(gap * gap) > 0.001)
        points.push_back(outline.front());
    AssignPts(points.data(), static_cast<int32_t>(points.size()));
    // The Y axis is set against the outline's normal, so the counter-clockwise square above gets
    // (0, 0, -1). Reversing the order of the outline points reverses this axis.
    data.YAxis = -Unit(n);
    data.D1 = thickness;
    data.D2 = draftDegrees;
    Update();
}

// ---- shell and taper -------------------------------------------------------------------

void ShellSolidClass::SetFaceThickness(int32_t faceId, double thickness, int16_t openFlag) {
    SetEdgeValue(9, faceId, faceId, 0);
    // Code 4 carries the thickness and code 10 the open flag. GetFaceThickness reads with the same
    // codes, so the two methods must change together.
    SetEdgeValue(4, faceId, 0, thickness);
    SetEdgeValue(10, faceId, openFlag, 0);
}

int16_t ShellSolidClass::GetFaceThickness(int32_t faceId, double* thickness, int16_t* openFlag) const {
    const BlendEdgeRec* r = FindEdgeRecord(faceId);
    if (r == nullptr)
        return 0;
    // GetValue hands integers back as 32 bits while the caller's flag has 16, hence the local in
    // between. It starts at 0, so it has a defined value whatever the read does.
    int32_t kind = 0;
    r->GetValue(4, nullptr, thickness);
    r->GetValue(10, &kind, nullptr);
    if (openFlag != nullptr)
        *openFlag = static_cast<int16_t>(kind);
    return 1;
}

void TaperSolidClass::SetFaceRecord(int32_t faceId, int32_t secondId, double value) {
    SetEdgeValue(9, faceId, faceId, 0);
    SetEdgeValue(3, faceId, 0, value);
    // Both 0 and -1 stand for "no second id"; code 12 is not written for them.
    if (secondId != -1 && secondId != 0)
        SetEdgeValue(12, faceId, secondId, 0);
}

// A face without a record returns false and leaves both outputs as they were. Codes 3 and 12 match
// those written by SetFaceRecord.
bool TaperSolidClass::GetFaceRecord(int32_t faceId, int32_t* secondId, double* value) const {
    const BlendEdgeRec* r = FindEdgeRecord(faceId);
    if (r == nullptr)
        return false;
    r->GetValue(3, nullptr, value);
    r->GetValue(12, secondId, nullptr);
    return true;
}

// ---- torus ------------------------------------------------------------------------------

TorusClass::TorusClass() : TorusClass(Pt3D(), 0.5, 0.125) {}

TorusClass::TorusClass(uint8_t subType) {
    SetSubType(subType);
    // Each form is tested by name here, so a subtype outside the three torus ones gets no points,
    // unlike the other solids, where it would get the last form's.
    if (subType == solidsub::torus)
        Points(*this, {Pt3D()});
    else if (subType == solidsub::torusAxis)
        Points(*this, {Pt3D(), Pt3D(0.5, 0, 0)});
    else if (subType == solidsub::torusBox)
        Points(*this, {Pt3D(), Pt3D(1, 1, 0), Pt3D(1, 1, 0.5)});
    data.D1 = 0.5, data.D2 = 0.125;
    Update();
}

TorusClass::TorusClass(const Pt3D& centre, double ringRadius, double tubeRadius) {
    SetSubType(solidsub::torus);
    Points(*this, {centre});
    data.D1 = ringRadius, data.D2 = tubeRadius;
    Update();
}

TorusClass::TorusClass(const Pt3D& centre, const Pt3D& offset) {
    SetSubType(solidsub::torusAxis);
    Points(*this, {centre, centre + offset});
    data.D1 = std::sqrt(offset * offset);
    // The tube radius is a quarter of the ring radius: offset (3, 4, 0) gives a ring of 5 and a
    // tube of 1.25.
    data.D2 = data.D1 * 0.25;
    Update();
}

TorusClass::TorusClass(const Pt3D& corner1, const Pt3D& corner2, double height, const Pt3D& xAxis,
                       const Pt3D& yAxis) {
    SetSubType(solidsub::torusBox);
    Points(*this, {corner1, corner2, TopCorner(corner2, xAxis, yAxis, height)});
    data.XAxis = xAxis, data.YAxis = yAxis;
    // Both radii come from the height alone, again 4 to 1: height 0.5 gives a ring of 2 and a tube
    // of 0.5.
    data.D1 = 4 * height, data.D2 = height;
    Update();
}

Pt3D TorusClass::GetCenter(const SolidClass& s) {
    // The range test needs the torus subtypes to be numbered without gaps from torus to torusBox.
    // Any other solid gets the origin, so use GetTorusParams when the caller must know whether it
    // was a torus.
    if (s.IsSubType() < solidsub::torus || s.IsSubType() > solidsub::torusBox)
        return Pt3D();
    Pt3D c;
    Solid_GetTorusParams(s, &c, nullptr, nullptr);
    return c;
}

Pt3D TorusClass::GetAxis(const SolidClass& s) {
    return Solid_Normal(s);
}

bool TorusClass::GetTorusParams(const SolidClass& s, Pt3D* centre, double* ring, double* tube) {
    if (s.IsSubType() < solidsub::torus || s.IsSubType() > solidsub::torusBox)
        return false;
    Solid_GetTorusParams(s, centre, ring, tube);
    return true;
}

// ---- hole ---------------------------------------------------------------------------------

HoleClass::HoleClass(uint8_t kind, int16_t optionB, int16_t optionA) {
    // The setters check their ranges, but their results are not looked at here: a value out of
    // range leaves that field as the base class set it. Note that optionB comes before optionA in
    // the argument list. The constructor does not run Update.
    SetHoleKind(kind);
    SetOptionB(optionB);
    SetOptionA(optionA);
}

bool HoleClass::SetHoleKind(int kind) {
    // Tested before the cast to eight bits, since 260 would otherwise wrap to 4 and be taken for
    // another subtype.
    if (kind < solidsub::holePlain || kind > solidsub::holeCone)
        return false;
    SetSubType(static_cast<uint8_t>(kind));
    return true;
}

bool HoleClass::IsHoleKind(int kind) const {
    // True when the number is a hole kind and also this solid's current one; a valid kind that
    // differs from the current subtype gives false.
    return kind >= solidsub::holePlain && kind <= solidsub::holeCone && kind == IsSubType();
}

bool HoleClass::SetOptionA(int value) {
    if (value < 0 || value > 3)
        return false;
    data.S3 = static_cast<int16_t>(value);
    return true;
}

bool HoleClass::SetOptionB(int value) {
    if (value < 0 || value > 3)
        return false;
    data.S4 = static_cast<int16_t>(value);
    return true;
}

// Takes 0 or 1, where options A and B take 0 to 3. As with those, a refused value returns false
// and leaves the field alone.
bool HoleClass::SetOptionC(int value) {
    if (value < 0 || value > 1)
        return false;
    data.S6 = static_cast<int16_t>(value);
    return true;
}

void HoleClass::SetDiameter(double v, bool display) {
    // Stored as a radius: diameter 10 becomes 5, and the getter doubles it again. Like the other
    // hole setters it does not run Update, so the body is not rebuilt by this call.
    data.D1 = FromDisplay(v, display) / 2;
}
double HoleClass::GetDiameter(bool display) const {
    return ToDisplay(2 * data.D1, display);
}
void HoleClass::SetSecondDiameter(double v, bool display) {
    data.D4 = FromDisplay(v, display) / 2;
}
double HoleClass::GetSecondDiameter(bool display) const {
    return ToDisplay(2 * data.D4, display);
}
// The three lengths are stored whole, not halved as the diameters are, in D2, D8 and D9.
void HoleClass::SetLength1(double v, bool display) {
    data.D2 = FromDisplay(v, display);
}
double HoleClass::GetLength1(bool display) const {
    return ToDisplay(data.D2, display);
}
void HoleClass::SetLength2(double v, bool display) {
    data.D8 = FromDisplay(v, display);
}
double HoleClass::GetLength2(bool display) const {
    return ToDisplay(data.D8, display);
}
void HoleClass::SetLength3(double v, bool display) {
    data.D9 = FromDisplay(v, display);
}
double HoleClass::GetLength3(bool display) const {
    return ToDisplay(data.D9, display);
}
void HoleClass::SetAngle1(double v, bool radians) {
    data.D3 = radians ? v * kDegPerRad : v;
}
double HoleClass::GetAngle1(bool radians) const {
    return radians ? data.D3 * kRadPerDeg : data.D3;
}
// The second depth and the second angle share D5, so setting one overwrites the other. The depth
// goes through unit conversion and the angle does not; read the field with the getter that matches
// the last setter.
void HoleClass::SetSecondDepth(double v, bool display) {
    data.D5 = FromDisplay(v, display);
}
double HoleClass::GetSecondDepth(bool display) const {
    return ToDisplay(data.D5, display);
}
void HoleClass::SetSecondAngle(double v, bool radians) {
    data.D5 = radians ? v * kDegPerRad : v;
}
double HoleClass::GetSecondAngle(bool radians) const {
    return radians ? data.D5 * kRadPerDeg : data.D5;
}

// ---- blend records ------------------------------------------------------------------------

void BlendSolidClass::SetEdgeBlend(int32_t edgeId, int32_t ref3, int32_t ref4, double value1, int16_t kind) {
    // The codes select fields of the edge's record. GetEdgeBlend reads the same data directly from
    // the members Value1, Kind, Ref3 and Ref4.
    SetEdgeValue(9, edgeId, edgeId, 0);
    SetEdgeValue(1, edgeId, 0, value1);
    SetEdgeValue(11, edgeId, kind, 0);
    SetEdgeValue(7, edgeId, ref3, 0);
    SetEdgeValue(8, edgeId, ref4, 0);
}

bool BlendSolidClass::GetEdgeBlend(int32_t edgeId, int32_t* ref3, int32_t* ref4, double* value1,
                                   int16_t* kind) const {
    const BlendEdgeRec* r = FindEdgeRecord(edgeId);
    // An edge without a record returns false with the outputs untouched. Otherwise each output may
    // be null when the caller does not need it.
    if (r == nullptr)
        return false;
    if (ref3 != nullptr)
        *ref3 = r->Ref3;
    if (ref4 != nullptr)
        *ref4 = r->Ref4;
    if (value1 != nullptr)
        *value1 = r->Value1;
    if (kind != nullptr)
        *kind = r->Kind;
    return true;
}

void BlendSolidClass::SetEdgeBlend2(int32_t edgeId, int32_t ref3, int32_t ref4, double value1, double value2,
                                    int16_t kind) {
    SetEdgeValue(1, edgeId, 0, value1);
    SetEdgeValue(2, edgeId, 0, value2);
    SetEdgeValue(7, edgeId, ref3, 0);
    SetEdgeValue(8, edgeId, ref4, 0);
    SetEdgeValue(11, edgeId, kind, 0);
}

bool BlendSolidClass::GetEdgeBlend2(int32_t edgeId, int32_t* ref3, int32_t* ref4, double* value1,
                                    double* value2, int16_t* kind) const {
    if (!GetEdgeBlend(edgeId, ref3, ref4, value1, kind))
        return false;
    if (value2 != nullptr)
        *value2 = FindEdgeRecord(edgeId)->Value2;
    return true;
}

void BlendSolidClass::SetEdgeValues(int32_t edgeId, double v1, double v2, double v3, double v4) {
    // Codes 1 and 2 are also written by SetEdgeBlend2 and SetEdgeDistances, so these calls
    // overwrite each other's first two values on the same edge.
    SetEdgeValue(1, edgeId, 0, v1);
    SetEdgeValue(2, edgeId, 0, v2);
    SetEdgeValue(13, edgeId, 0, v3);
    SetEdgeValue(14, edgeId, 0, v4);
}

bool BlendSolidClass::GetEdgeValues(int32_t edgeId, double* v1, double* v2, double* v3, double* v4) const {
    const BlendEdgeRec* r = FindEdgeRecord(edgeId);
    if (r == nullptr)
        return false;
    if (v1 != nullptr)
        *v1 = r->Value1;
    if (v2 != nullptr)
        *v2 = r->Value2;
    if (v3 != nullptr)
        *v3 = r->Value3;
    if (v4 != nullptr)
        *v4 = r->Value4;
    return true;
}

void BlendSolidClass::SetEdgeDistances(int32_t edgeId, int32_t ref1, double v1, double v2) {
    SetEdgeValue(5, edgeId, ref1, 0);
    SetEdgeValue(1, edgeId, 0, v1);
    SetEdgeValue(2, edgeId, 0, v2);
}

bool BlendSolidClass::GetEdgeDistances(int32_t edgeId, int32_t* ref1, double* v1, double* v2) const {
    const BlendEdgeRec* r = FindEdgeRecord(edgeId);
    if (r == nullptr)
        return false;
    if (ref1 != nullptr)
        *ref1 = r->Ref1;
    if (v1 != nullptr)
        *v1 = r->Value1;
    if (v2 != nullptr)
        *v2 = r->Value2;
    return true;
}

void BlendSolidClass::SetEdgeOption(int32_t edgeId, int16_t option) {
    SetEdgeValue(16, edgeId, option, 0);
}

int16_t BlendSolidClass::GetEdgeOption(int32_t edgeId) const {
    const BlendEdgeRec* r = FindEdgeRecord(edgeId);
    // An edge with no record and one whose option is 0 both give 0.
    return r != nullptr ? r->Option : 0;
}

// ---- blend kinds ----------------------------------------------------------------------------

int32_t Solid_GetBlendKind(const SolidClass& s, int16_t* hasB, int16_t* hasA) {
    constexpr int32_t A = SOLID_BLEND_FLAG_A, B = SOLID_BLEND_FLAG_B, C = SOLID_BLEND_FLAG_C,
                      D = SOLID_BLEND_FLAG_D;
    int32_t code = 0;
    const auto& d = s.data;
    // The numbers alone do not identify a kind: 2 occurs with A | C for subtype 235 and with A | B
    // | C | D for 211, and 256 occurs bare and with B | C | D. Compare whole codes, flags
    // included.
    switch (s.IsSubType()) {
        case 235:
            // The order matters: S1 == 4 wins over everything after it, then S4 == 21. Of the
            // remaining cases with S2 == 0, a D3 that differs from 0 gives kind 2, and a zero D3
            // gives kind 1 with flag D.
            if (d.S1 == 4)
                code = 256;
            else if (d.S2 == 0 && d.S4 == 21)
                code = 4096;
            else if (d.S2 == 0 && NUM_Differ8(d.D3, 0.0))
                code = A | C | 2;
            else if (d.S2 == 0)
                code = A | C | D | 1;
            else if (d.S2 == 1)
                code = C | 2048;
            break;
        case 236:
            code = d.S1 == 1    ? A | 8
                   : d.S1 == 2  ? A | 16
                   : d.S1 == 3  ? C | 512
                   : d.S1 == 6  ? 1024
                   : d.S1 == 10 ? A | 32
                                : 0;
            break;
        case 222:
            code = A | 4;
            break;
        case 221:
            code = A | 64;
            break;
        case 211:
            code = d.S2 == 0    ? A | B | C | D | 1
                   : d.S2 == 20 ? A | B | C | D | 2
                   : d.S2 == 21 ? A | B | 8
                   : d.S2 == 22 ? B | C | 2048
                   : d.S2 == 51 ? B | C | 4096
                                : 0;
            break;
        case 175:
            code = d.S2 == 0 ? A | B | C | D | 4 : d.S2 == 40 ? B | C | D | 1024 : 0;
            break;
        case 176:
            code = d.S2 == 0 ? B | C | D | 256 : d.S2 == 30 ? B | C | D | 512 : 0;
            break;
        default:
            break;
    }
    // For an unrecognised solid the result is 0 and neither output is written, so callers should
    // set them beforehand.
    if (code != 0) {
        if (hasA != nullptr)
            *hasA = (code & A) != 0 ? 1 : 0;
        if (hasB != nullptr)
            *hasB = (code & B) != 0 ? 1 : 0;
    }
    return code;
}

bool Solid_BlendKindHasA(int32_t code) {
    return (code & SOLID_BLEND_FLAG_A) != 0;
}
bool Solid_BlendKindHasB(int32_t code) {
    return (code & SOLID_BLEND_FLAG_B) != 0;
}
bool Solid_BlendKindHasC(int32_t code) {
    return (code & SOLID_BLEND_FLAG_C) != 0;
}

double* Solid_BlendDistanceField(SolidClass& s, int32_t code) {
    // -1 asks for the code to be worked out from the solid; any other value is used as given and
    // not checked against it.
    if (code == -1)
        code = Solid_GetBlendKind(s, nullptr, nullptr);
    constexpr int32_t A = SOLID_BLEND_FLAG_A, B = SOLID_BLEND_FLAG_B, C = SOLID_BLEND_FLAG_C,
                      D = SOLID_BLEND_FLAG_D;
    // Only codes with flag D lead to a field. Subtype 235 with a zero D3 keeps its distance in D2,
    // and the kinds of 211, 175 and 176 listed below keep it in D6. The pointer leads into the
    // solid itself, so it must not outlive it.
    if (code == (A | C | D | 1))
        return &s.data.D2;
    if (code == (B | C | D | 256) || code == (B | C | D | 512) || code == (B | C | D | 1024) ||
        code == (A | B | C | D | 1) || code == (A | B | C | D | 2) || code == (A | B | C | D | 4))
        return &s.data.D6;
    return nullptr;
}

bool Solid_BlendHasDistance(SolidClass& s, int32_t code) {
    if (code == -1)
        code = Solid_GetBlendKind(s, nullptr, nullptr);
    return (code & SOLID_BLEND_FLAG_D) != 0 && Solid_BlendDistanceField(s, code) != nullptr;
}

bool Solid_GetBlendDistance(SolidClass& s, double* value) {
    double* field = Solid_BlendDistanceField(s, -1);
    // False means this kind has no distance. A null value pointer turns the call into a plain test
    // for one.
    if (field == nullptr)
        return false;
    if (value != nullptr)
        *value = *field;
    return true;
}

void Solid_SetBlendDistance(SolidClass& s, double value) {
    // The sign is dropped, so -3 is stored as 3. A kind without a distance field is left unchanged
    // with no report, and Update is not run here.
    if (double* field = Solid_BlendDistanceField(s, -1))
        *field = std::fabs(value);
}

SphereClass::~SphereClass() = default;
BlockClass::~BlockClass() = default;
ConeClass::~ConeClass() = default;
CylinderClass::~CylinderClass() = default;
EllipsoidClass::~EllipsoidClass() = default;
PrismClass::~PrismClass() = default;
PyramidClass::~PyramidClass() = default;
SlabClass::~SlabClass() = default;
ShellSolidClass::~ShellSolidClass() = default;
TorusClass::~TorusClass() = default;
TaperSolidClass::~TaperSolidClass() = default;
AssemblyClass::~AssemblyClass() = default;
HoleClass::~HoleClass() = default;
BlendSolidClass::~BlendSolidClass() = default;
