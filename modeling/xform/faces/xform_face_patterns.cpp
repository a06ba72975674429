// The pattern parameters of the face pattern features (see
// xform_face_patterns.h).
#include "modeling/xform/faces/xform_face_patterns.h"

#include <cmath>

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/math/num.h"
#include "modeling/xform/faces/xform_faces.h"

namespace {

// Translates between dialog values, the XFormFacePattern record and the numbered data slots of a
// solid feature. xform_FacePatternOf and xform_SetFacePattern mirror each other: the feature's
// subtype decides what a slot means, so a change to one switch has to be matched in the other.
// Towards the dialog, the exchange functions copy from the record; from the dialog they go through
// Exchange, which writes back only when a field differs. The polar and cylindrical exchanges take
// their directions from the current work plane, while the linear pattern derives them from the
// dialog's steps.
Pt3D Unit(const Pt3D& v) {
    Pt3D u;
    v.Normalized(&u);
    return u;
}

Pt3D Cross(const Pt3D& a, const Pt3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(const Pt3D& v) {
    return std::sqrt(Dot(v, v));
}

// Without a current plane the axes fall back to Z as normal and X as X axis, so callers get usable
// directions in either case.
void WorkPlaneAxes(Pt3D* normal, Pt3D* xAxis) {
    CPClass* plane = cp_GetCurrentPlane(false);
    *normal = Unit(plane != nullptr ? plane->GetNormal() : Pt3D(0, 0, 1));
    *xAxis = Unit(plane != nullptr ? plane->GetXAxis() : Pt3D(1, 0, 0));
}

// Each coordinate is compared on its own: a shift of 0.0000009 along all three axes still counts
// as the same point.
bool PointsDiffer(const Pt3D& a, const Pt3D& b) {
    return std::abs(a.x - b.x) > 1e-6 || std::abs(a.y - b.y) > 1e-6 || std::abs(a.z - b.z) > 1e-6;
}

// Writes `wanted` into `held` when they differ; true when it wrote.
bool Put(int16_t* held, int16_t wanted) {
    if (*held == wanted)
        return false;
    *held = wanted;
    return true;
}

bool Put(double* held, double wanted) {
    if (!NUM_Differ8(*held, wanted))
        return false;
    *held = wanted;
    return true;
}

bool Put(Pt3D* held, const Pt3D& wanted) {
    if (!PointsDiffer(*held, wanted))
        return false;
    *held = wanted;
    return true;
}

// The feature's parameters brought to the wanted ones, field by field.
bool Exchange(SolidClass* feature, const XFormFacePattern& wanted, bool initial) {
    // Starts from the feature's present values. Fields its subtype does not store keep the
    // record's defaults on both sides, so they report no change as long as the exchange matches
    // the subtype.
    XFormFacePattern held = xform_FacePatternOf(*feature);
    bool changed = false;
    // The operator |= evaluates each Put call. Written with || the chain would stop at the first
    // difference and leave the remaining fields at their old values.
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
    // Directions are taken over only in the initial exchange. Later edits keep the stored ones,
    // even if the work plane has been turned since.
    if (initial) {
        changed |= Put(&held.direction1, wanted.direction1);
        changed |= Put(&held.direction2, wanted.direction2);
    }
    if (changed)
        xform_SetFacePattern(feature, held);
    // An initial exchange reports a change even when no field differed and nothing was written.
    return changed || initial;
}

}  // namespace

XFormFacePattern xform_FacePatternOf(const SolidClass& feature) {
    const SolidData& d = feature.data;
    XFormFacePattern p;
    p.subtype = feature.IsSubType();
    // These four slots are read for any subtype; an unknown one gets just them and the record's
    // defaults.
    p.firstCount = d.S1;
    p.secondCount = d.S2;
    p.value1 = d.D1;
    p.value2 = d.D2;
    switch (p.subtype) {
        case XFORM_PATTERN_LINEAR:
            p.direction1 = d.P1;
            p.direction2 = d.P2;
            break;
        case XFORM_PATTERN_POLAR:
            p.flag = d.S3;
            p.gridFlag = d.S4;
            p.value3 = d.D3;
            p.direction1 = d.P1;
            p.direction2 = d.P2;
            p.centre = d.P3;
            p.reference = d.P4;
            break;
        case XFORM_PATTERN_CYLINDRICAL:
            p.gridFlag = d.S4;
            p.value3 = d.D3;
            p.value4 = d.D4;
            p.direction1 = d.P1;
            // The same slot changes its role: P2 is the centre here, the second direction for
            // linear and polar patterns, and the reference point for spherical ones.
            p.centre = d.P2;
            break;
        case XFORM_PATTERN_SPHERICAL:
            p.reference = d.P2;
            p.centre = d.P3;
            p.meridian = d.P4;
            break;
        default:
            break;
    }
    return p;
}

void xform_SetFacePattern(SolidClass* feature, const XFormFacePattern& p) {
    if (feature == nullptr)
        return;
    SolidData& d = feature->data;
    d.S1 = p.firstCount;
    d.S2 = p.secondCount;
    d.D1 = p.value1;
    d.D2 = p.value2;
    // The feature's own subtype picks the slots and p.subtype is ignored, so the subtype has to be
    // set on the feature beforehand.
    switch (feature->IsSubType()) {
        case XFORM_PATTERN_LINEAR:
            d.P1 = p.direction1;
            d.P2 = p.direction2;
            break;
        case XFORM_PATTERN_POLAR:
            d.S3 = p.flag;
            d.S4 = p.gridFlag;
            d.D3 = p.value3;
            d.P1 = p.direction1;
            d.P2 = p.direction2;
            d.P3 = p.centre;
            d.P4 = p.reference;
            break;
        case XFORM_PATTERN_CYLINDRICAL:
            d.S4 = p.gridFlag;
            d.D3 = p.value3;
            d.D4 = p.value4;
            d.P1 = p.direction1;
            d.P2 = p.centre;
            break;
        case XFORM_PATTERN_SPHERICAL:
            d.P2 = p.reference;
            d.P3 = p.centre;
            d.P4 = p.meridian;
            break;
        default:
            break;
    }
}

SolidClass* xform_NewFacePattern(const XFormFacePattern& values) {
    // A range test: the cylindrical and polar constants have to stay the lowest and highest of the
    // pattern subtypes.
    if (values.subtype < XFORM_PATTERN_CYLINDRICAL || values.subtype > XFORM_PATTERN_POLAR)
        return nullptr;
    auto* feature = new SolidClass();
    // Has to come before the values are stored, since xform_SetFacePattern chooses the slots by
    // this subtype.
    feature->SetSubType(values.subtype);
    xform_SetFacePattern(feature, values);
    // The caller owns the new feature; nothing here adds it to a list.
    return feature;
}

XFormFacePattern xform_LinearPattern(const XFormLinearDupValues& dialog) {
    Pt3D normal, xAxis;
    WorkPlaneAxes(&normal, &xAxis);
    XFormFacePattern p;
    p.subtype = XFORM_PATTERN_LINEAR;
    p.firstCount = dialog.numCols;
    p.secondCount = dialog.numRows;
    // A step is split into length and direction: a column step of (3, 4, 0) gives 5 and (0.6, 0.8,
    // 0).
    p.value1 = Length(dialog.deltaCol);
    p.direction1 = Unit(dialog.deltaCol);
    // The row direction is the column direction turned a quarter within the plane: normal (0, 0,
    // 1) and column (0.6, 0.8, 0) give (-0.8, 0.6, 0). It is square to the columns whatever the
    // dialog's row step says.
    Pt3D second = Cross(normal, p.direction1);
    // A column step along the normal leaves no row direction in the plane: the
    // rows take their own.
    if (Length(second) < 1e-9)
        second = dialog.deltaRow;
    p.direction2 = Unit(second);
    const double row = Length(dialog.deltaRow);
    // The sign carries the side on which the rows lie: a row step of (0, -2, 0) against direction
    // (0, 1, 0) has a negative dot product, so the value becomes -2.
    p.value2 = Dot(dialog.deltaRow, p.direction2) < 0.0 ? -row : row;
    return p;
}

void xform_LinearPatternFromDialog(const XFormLinearDupValues& dialog, SolidClass* feature) {
    if (feature != nullptr)
        xform_SetFacePattern(feature, xform_LinearPattern(dialog));
}

bool xform_PolarPatternExchange(XFormPolarDupValues* dialog, SolidClass* feature, bool toDialog,
                                bool initial) {
    if (dialog == nullptr || feature == nullptr)
        return false;
    // In this direction the feature is only read, and the answer is true whether or not the
    // dialog's values changed.
    if (toDialog) {
        const XFormFacePattern p = xform_FacePatternOf(*feature);
        dialog->numCopies = p.firstCount;
        dialog->numRings = p.secondCount;
        dialog->rotateDups = p.flag;
        dialog->doGrid = p.gridFlag;
        dialog->angleBetween = p.value1;
        dialog->totalAngle = p.value2;
        dialog->spacing = p.value3;
        dialog->rotCenter = p.centre;
        dialog->rotRef = p.reference;
        return true;
    }
    // The subtype is left unset here, because Exchange reads and writes by the feature's own.
    XFormFacePattern p;
    p.firstCount = dialog->numCopies;
    p.secondCount = dialog->numRings;
    p.flag = dialog->rotateDups;
    p.gridFlag = dialog->doGrid;
    p.value1 = dialog->angleBetween;
    p.value2 = dialog->totalAngle;
    p.value3 = dialog->spacing;
    p.centre = dialog->rotCenter;
    p.reference = dialog->rotRef;
    // The plane's normal becomes the first direction and its X axis the second; Exchange uses them
    // only when initial is set.
    WorkPlaneAxes(&p.direction1, &p.direction2);
    return Exchange(feature, p, initial);
}

bool xform_CylindricalPatternExchange(XFormCylinDupValues* dialog, SolidClass* feature, bool toDialog,
                                      bool initial) {
    if (dialog == nullptr || feature == nullptr)
        return false;
    if (toDialog) {
        const XFormFacePattern p = xform_FacePatternOf(*feature);
        dialog->numCopies = p.firstCount;
        dialog->numRings = p.secondCount;
        dialog->doGrid = p.gridFlag;
        dialog->angleBetween = p.value1;
        dialog->totalAngle = p.value2;
        dialog->spacing = p.value3;
        dialog->turnAngle = p.value4;
        dialog->rotCenter = p.centre;
        return true;
    }
    XFormFacePattern p;
    p.firstCount = dialog->numCopies;
    p.secondCount = dialog->numRings;
    p.gridFlag = dialog->doGrid;
    p.value1 = dialog->angleBetween;
    p.value2 = dialog->totalAngle;
    p.value3 = dialog->spacing;
    p.value4 = dialog->turnAngle;
    p.centre = dialog->rotCenter;
    // Needed only to satisfy WorkPlaneAxes: the cylindrical pattern stores a single direction, the
    // normal.
    Pt3D xAxis;
    WorkPlaneAxes(&p.direction1, &xAxis);
    return Exchange(feature, p, initial);
}

bool xform_SphericalPatternExchange(XFormSpherDupValues* dialog, SolidClass* feature, bool toDialog,
                                    bool initial) {
    if (dialog == nullptr || feature == nullptr)
        return false;
    if (toDialog) {
        const XFormFacePattern p = xform_FacePatternOf(*feature);
        dialog->verNumCopies = p.firstCount;
        dialog->horNumCopies = p.secondCount;
        dialog->verAngleBetween = p.value1;
        dialog->horAngleBetween = p.value2;
        dialog->rotCenter = p.centre;
        dialog->rotRef = p.reference;
        dialog->rotMer = p.meridian;
        return true;
    }
    // No directions are filled in, since the spherical slots have no place for them; the centre,
    // reference and meridian points are stored instead.
    XFormFacePattern p;
    p.firstCount = dialog->verNumCopies;
    p.secondCount = dialog->horNumCopies;
    p.value1 = dialog->verAngleBetween;
    p.value2 = dialog->horAngleBetween;
    p.centre = dialog->rotCenter;
    p.reference = dialog->rotRef;
    p.meridian = dialog->rotMer;
    return Exchange(feature, p, initial);
}
