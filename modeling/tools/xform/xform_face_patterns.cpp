// The pattern parameters of the face pattern features (see
// xform_face_patterns.h).
#include "modeling/tools/xform/xform_face_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/math/num.h"
#include "modeling/tools/xform/xform_faces.h"

namespace {

double Length(const Pt3D& v) {
    return std::sqrt(v * v);
}

// The work plane the duplicate tools lay their copies out in: the active
// plane (the one input uses, and the frame chosen on the tool's bar), else
// the stored current plane, else the world's.
void WorkPlaneAxes(Pt3D* normal, Pt3D* xAxis) {
    CPClass* plane = ActivePlane != nullptr ? ActivePlane : cp_GetCurrentPlane(false);
    *normal = Pt3D_Unit(plane != nullptr ? plane->GetNormal() : Pt3D(0, 0, 1));
    *xAxis = Pt3D_Unit(plane != nullptr ? plane->GetXAxis() : Pt3D(1, 0, 0));
}

// A dialog's count as a feature holds it: at least 1, at most what 16 bits hold.
int16_t Count(uint32_t n) {
    return static_cast<int16_t>(std::clamp<uint32_t>(n, 1, INT16_MAX));
}

uint32_t Uncount(int16_t n) {
    return n < 1 ? 1U : static_cast<uint32_t>(n);
}

bool PointsDiffer(const Pt3D& a, const Pt3D& b) {
    return std::abs(a.x - b.x) > 1e-6 || std::abs(a.y - b.y) > 1e-6 || std::abs(a.z - b.z) > 1e-6;
}

// Whether a held value and a wanted one differ: counts exactly, doubles beyond
// 1e-8, points beyond 1e-6 per coordinate.
bool Differ(int16_t held, int16_t wanted) {
    return held != wanted;
}

bool Differ(double held, double wanted) {
    return NUM_Differ8(held, wanted);
}

bool Differ(const Pt3D& held, const Pt3D& wanted) {
    return PointsDiffer(held, wanted);
}

// Writes `wanted` into `held` when they differ; true when it wrote.
template <class T>
bool Put(T* held, const T& wanted) {
    if (!Differ(*held, wanted))
        return false;
    *held = wanted;
    return true;
}

// The feature's parameters brought to the wanted ones, field by field.
bool Exchange(SolidClass* feature, const XFormFacePattern& wanted, bool initial) {
    XFormFacePattern held = xform_FacePatternOf(*feature);
    bool changed = false;
    changed |= Put(&held.firstCount, wanted.firstCount);
    changed |= Put(&held.secondCount, wanted.secondCount);
    changed |= Put(&held.flag, wanted.flag);
    changed |= Put(&held.gridFlag, wanted.gridFlag);
    changed |= Put(&held.value1, wanted.value1);
    changed |= Put(&held.value2, wanted.value2);
    changed |= Put(&held.value3, wanted.value3);
    changed |= Put(&held.value4, wanted.value4);
    changed |= Put(&held.centre, wanted.centre);
    changed |= Put(&held.reference, wanted.reference);
    changed |= Put(&held.meridian, wanted.meridian);
    if (initial) {
        changed |= Put(&held.direction1, wanted.direction1);
        changed |= Put(&held.direction2, wanted.direction2);
    }
    if (changed)
        xform_SetFacePattern(feature, held);
    return changed || initial;
}

// Each parameter a feature of the kind keeps, with the array field it keeps it
// in: `visit(parameter, field)` for each pair, the one table both directions
// of the copy between parameters and feature follow.
template <class Pattern, class Data, class Visit>
void EachField(uint8_t subtype, Pattern& p, Data& d, Visit visit) {
    visit(p.firstCount, d.S1);
    visit(p.secondCount, d.S2);
    visit(p.value1, d.D1);
    visit(p.value2, d.D2);
    switch (subtype) {
        case XFORM_PATTERN_LINEAR:
            visit(p.direction1, d.P1);
            visit(p.direction2, d.P2);
            break;
        case XFORM_PATTERN_POLAR:
            visit(p.flag, d.S3);
            visit(p.gridFlag, d.S4);
            visit(p.value3, d.D3);
            visit(p.direction1, d.P1);
            visit(p.direction2, d.P2);
            visit(p.centre, d.P3);
            visit(p.reference, d.P4);
            break;
        case XFORM_PATTERN_CYLINDRICAL:
            visit(p.gridFlag, d.S4);
            visit(p.value3, d.D3);
            visit(p.value4, d.D4);
            visit(p.direction1, d.P1);
            visit(p.centre, d.P2);
            break;
        case XFORM_PATTERN_SPHERICAL:
            visit(p.meridian, d.P2);
            visit(p.centre, d.P3);
            visit(p.reference, d.P4);
            break;
        default:
            break;
    }
}

// What the polar and the cylindrical dialogs share, copies about an axis in
// rings, as parameters of the kind.
template <class Values>
XFormFacePattern RingPattern(uint8_t subtype, const Values& dialog) {
    XFormFacePattern p;
    p.subtype = subtype;
    p.firstCount = Count(dialog.numCopies);
    p.secondCount = Count(dialog.numRings);
    p.gridFlag = dialog.doGrid ? 1 : 0;
    p.value1 = dup_AngleStep(dialog.angle, dialog.angleAsTotal, dialog.numCopies);
    p.value2 = dup_TotalAngle(dialog.angle, dialog.angleAsTotal, dialog.numCopies);
    p.value3 = dialog.spacing;
    p.centre = dialog.rotCenter;
    return p;
}

// The same values copied back from the parameters; the angle is the total or
// the step as the dialog's flag asks.
template <class Values>
void RingValues(const XFormFacePattern& p, Values* dialog) {
    dialog->numCopies = Uncount(p.firstCount);
    dialog->numRings = Uncount(p.secondCount);
    dialog->doGrid = p.gridFlag != 0;
    dialog->angle = dialog->angleAsTotal ? p.value2 : p.value1;
    dialog->spacing = p.value3;
    dialog->rotCenter = p.centre;
}

void PolarValues(const XFormFacePattern& p, PolarDupValues* dialog) {
    RingValues(p, dialog);
    dialog->rotateDups = p.flag != 0;
    dialog->rotRef = p.reference;
}

void CylindricalValues(const XFormFacePattern& p, CylindricalDupValues* dialog) {
    RingValues(p, dialog);
    dialog->turnAngle = p.value4;
}

// The spherical dialog takes both angles as steps.
void SphericalValues(const XFormFacePattern& p, SphericalDupValues* dialog) {
    dialog->verNumCopies = Uncount(p.firstCount);
    dialog->horNumCopies = Uncount(p.secondCount);
    dialog->verAngle = p.value1;
    dialog->verAngleAsTotal = false;
    dialog->horAngle = p.value2;
    dialog->horAngleAsTotal = false;
    dialog->rotCenter = p.centre;
    dialog->rotRef = p.reference;
    dialog->rotMer = p.meridian;
}

// The exchange every kind with a dialog goes through: to the dialog `values`
// copies the feature's parameters into the dialog's values, from it `pattern`
// makes the parameters the values ask for and Exchange writes what differs.
template <class Values>
bool DialogExchange(Values* dialog, SolidClass* feature, bool toDialog, bool initial,
                    XFormFacePattern (*pattern)(const Values&),
                    void (*values)(const XFormFacePattern&, Values*)) {
    if (dialog == nullptr || feature == nullptr)
        return false;
    if (toDialog) {
        values(xform_FacePatternOf(*feature), dialog);
        return true;
    }
    return Exchange(feature, pattern(*dialog), initial);
}

}  // namespace

XFormFacePattern xform_FacePatternOf(const SolidClass& feature) {
    XFormFacePattern p;
    p.subtype = feature.IsSubType();
    EachField(p.subtype, p, feature.data, [](auto& parameter, const auto& field) { parameter = field; });
    return p;
}

void xform_SetFacePattern(SolidClass* feature, const XFormFacePattern& p) {
    if (feature == nullptr)
        return;
    EachField(feature->IsSubType(), p, feature->data,
              [](const auto& parameter, auto& field) { field = parameter; });
}

SolidClass* xform_NewFacePattern(const XFormFacePattern& values) {
    if (values.subtype < XFORM_PATTERN_CYLINDRICAL || values.subtype > XFORM_PATTERN_POLAR)
        return nullptr;
    auto* feature = new SolidClass();
    feature->SetSubType(values.subtype);
    xform_SetFacePattern(feature, values);
    return feature;
}

XFormFacePattern xform_LinearPattern(const LinearDupValues& dialog) {
    Pt3D normal, xAxis;
    WorkPlaneAxes(&normal, &xAxis);
    XFormFacePattern p;
    p.subtype = XFORM_PATTERN_LINEAR;
    p.firstCount = Count(dialog.numCols);
    p.secondCount = Count(dialog.numRows);
    p.value1 = Length(dialog.deltaCol);
    p.direction1 = Pt3D_Unit(dialog.deltaCol);
    Pt3D second = normal ^ p.direction1;
    // A column step along the normal leaves no row direction in the plane: the
    // rows take their own.
    if (Length(second) < 1e-9)
        second = dialog.deltaRow;
    p.direction2 = Pt3D_Unit(second);
    const double row = Length(dialog.deltaRow);
    p.value2 = (dialog.deltaRow * p.direction2) < 0.0 ? -row : row;
    return p;
}

XFormFacePattern xform_PolarPattern(const PolarDupValues& dialog) {
    XFormFacePattern p = RingPattern(XFORM_PATTERN_POLAR, dialog);
    p.flag = dialog.rotateDups ? 1 : 0;
    p.reference = dialog.rotRef;
    WorkPlaneAxes(&p.direction1, &p.direction2);
    return p;
}

XFormFacePattern xform_CylindricalPattern(const CylindricalDupValues& dialog) {
    XFormFacePattern p = RingPattern(XFORM_PATTERN_CYLINDRICAL, dialog);
    p.value4 = dialog.turnAngle;
    Pt3D xAxis;
    WorkPlaneAxes(&p.direction1, &xAxis);
    return p;
}

XFormFacePattern xform_SphericalPattern(const SphericalDupValues& dialog) {
    XFormFacePattern p;
    p.subtype = XFORM_PATTERN_SPHERICAL;
    p.firstCount = Count(dialog.verNumCopies);
    p.secondCount = Count(dialog.horNumCopies);
    p.value1 = dup_AngleStep(dialog.verAngle, dialog.verAngleAsTotal, dialog.verNumCopies);
    p.value2 = dup_AngleStep(dialog.horAngle, dialog.horAngleAsTotal, dialog.horNumCopies);
    p.centre = dialog.rotCenter;
    p.reference = dialog.rotRef;
    p.meridian = dialog.rotMer;
    return p;
}

void xform_LinearPatternFromDialog(const LinearDupValues& dialog, SolidClass* feature) {
    if (feature != nullptr)
        xform_SetFacePattern(feature, xform_LinearPattern(dialog));
}

bool xform_PolarPatternExchange(PolarDupValues* dialog, SolidClass* feature, bool toDialog, bool initial) {
    return DialogExchange(dialog, feature, toDialog, initial, xform_PolarPattern, PolarValues);
}

bool xform_CylindricalPatternExchange(CylindricalDupValues* dialog, SolidClass* feature, bool toDialog,
                                      bool initial) {
    return DialogExchange(dialog, feature, toDialog, initial, xform_CylindricalPattern, CylindricalValues);
}

bool xform_SphericalPatternExchange(SphericalDupValues* dialog, SolidClass* feature, bool toDialog,
                                    bool initial) {
    return DialogExchange(dialog, feature, toDialog, initial, xform_SphericalPattern, SphericalValues);
}
