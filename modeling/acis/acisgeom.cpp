// Kernel geometry services (see acisgeom.h).
#include "modeling/acis/acisgeom.h"

#include <array>

#include "modeling/acis/aciscrv.h"
#include "modeling/acis/acisgei_points.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/affine.h"
#include "platform/kernel/geom.h"

namespace {

// One maker for each slot of FamilySlot, all null until registered. The table is a local static
// built on first use, so a maker can be registered from another file's static initialiser whatever
// the order of initialisation.
std::array<EdgeToCurveMaker, 3>& Makers() {
    static std::array<EdgeToCurveMaker, 3> makers{};
    return makers;
}

// Maps a family to its place in Makers(); a slot added here needs a larger array there. Other
// kinds give -1, which callers must test before indexing, as the cast to size_t would turn it into
// a huge index.
int FamilySlot(tvk::EdgeCurveKind family) {
    switch (family) {
        case tvk::EdgeCurveKind::straight:
            return 0;
        case tvk::EdgeCurveKind::ellipse:
            return 1;
        case tvk::EdgeCurveKind::spline:
            return 2;
        default:
            return -1;
    }
}

// The object's edge position: the edge it names, or a body's first edge.
int EdgeIndexOf(const KernelObject& object) {
    // Tested before the checks below, which dereference the body.
    if (!object)
        return -1;
    // With 12 edges in the body, indices 0 to 11 pass and 12 gives -1.
    if (object.kind == tvk::TopoKind::edge)
        return object.index >= 0 && object.index < object.body->edgeCount() ? object.index : -1;
    if (object.kind == tvk::TopoKind::body && object.body->edgeCount() > 0)
        return 0;
    return -1;
}

// Compares exactly, with no tolerance: a diagonal entry of 1.0000001 already counts as a move,
// which costs GEI_EdgeToCurve a wire of its own but drops no movement.
bool IsIdentity(const Matrix3D& m) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m.m[i][j] != (i == j ? 1.0 : 0.0))
                return false;
        }
    }
    return true;
}

// A display mode out of range stands for the default, 2.
uint8_t DisplayModeOf(int displayMode) {
    return static_cast<uint8_t>(displayMode >= 0 && displayMode <= 5 ? displayMode : 2);
}

}  // namespace

EdgeToCurveMaker GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind family, EdgeToCurveMaker maker) {
    const int slot = FamilySlot(family);
    if (slot < 0)
        return nullptr;
    const EdgeToCurveMaker previous = Makers()[static_cast<size_t>(slot)];
    Makers()[static_cast<size_t>(slot)] = maker;
    return previous;
}

int16_t GEI_EdgeToCurve(const KernelObject& edge, const Matrix3D* transform, int mode, int displayMode,
                        EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const int index = EdgeIndexOf(edge);
    if (index < 0)
        return 0;
    const bool moved = transform != nullptr && !IsIdentity(*transform);
    // A straight edge in place becomes a line between its ends, read off the
    // body: a wire of its own would be made only to be thrown away, for each of
    // a body's edges whenever its edge curves are made.
    if (!moved && tvk::edgeCurveKind(*edge.body, index) == tvk::EdgeCurveKind::straight) {
        // A null line is not yet a failure: control falls through to the wire route below, where a
        // straight edge goes to the general maker.
        if (EntData* line = GEI_LineFromBodyEdge(edge.body, index)) {
            line->Flags().displayMode = DisplayModeOf(displayMode);
            *out = line;
            return 1;
        }
    }
    tvk::OpResult wire = tvk::geom::edgeWire(*edge.body, index);
    if (!wire.ok())
        return 0;
    if (moved) {
        wire = tvk::transformAffine(*wire.body, Matrix3D_ToKernel(*transform));
        if (!wire.ok())
            return 0;
    }
    // Read from the wire after the move, not from the source edge, so the maker is chosen for the
    // curve as it now is. The wire's only edge has index 0, whatever its index in the body.
    const tvk::EdgeCurveKind kind = tvk::edgeCurveKind(*wire.body, 0);
    EntData* made = nullptr;
    const int slot = FamilySlot(kind);
    // Slot 0 (straight) and -1 both leave the maker null. A registered maker that returns null is
    // final: the general maker is not tried after it, and the call answers 0.
    const EdgeToCurveMaker maker = slot > 0 ? Makers()[static_cast<size_t>(slot)] : nullptr;
    if (maker != nullptr) {
        made = maker(wire.body, mode);
        if (made != nullptr)
            made->Update();
    } else if (kind != tvk::EdgeCurveKind::none) {
        made = GEI_CurveFromEdgeBody(wire.body, nullptr);
    }
    if (made == nullptr)
        return 0;
    made->Flags().displayMode = DisplayModeOf(displayMode);
    *out = made;
    return 1;
}

int16_t GEI_GetArcData(const KernelObject& edge, const Matrix3D* transform, Pt3D* centre, double* radius,
                       double* sweep, Pt3D* normal) {
    const int index = EdgeIndexOf(edge);
    tvk::geom::ArcData arc;
    // The index test comes first, so an empty object is not dereferenced. On failure the outputs
    // keep their old values.
    if (index < 0 || !tvk::geom::arcData(*edge.body, index, arc))
        return 0;
    Pt3D c(arc.centre.x, arc.centre.y, arc.centre.z);
    Pt3D n(arc.normal.x, arc.normal.y, arc.normal.z);
    if (transform != nullptr) {
        Matrix3D_TransformPoint(&c, c, *transform);
        Pt3D_TransformDirections(1, &n, *transform);
    }
    if (centre != nullptr)
        *centre = c;
    if (normal != nullptr)
        *normal = n;
    if (radius != nullptr)
        *radius = arc.radius;
    if (sweep != nullptr)
        *sweep = arc.sweep;
    return 1;
}

int16_t GEI_MakeWireBody(EntData* entity, tvk::BodyPtr* out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (entity == nullptr || entity->Category() != 1)
        return 0;
    return GEI_MakeCurveWire(entity, out);
}

int16_t GEI_CoverPlanarWire(const tvk::BodyPtr& wire, const Pt3D& normal, KernelObject* face) {
    if (face == nullptr || !wire)
        return 0;
    const tvk::OpResult sheet = tvk::geom::coverPlanarWire(*wire, Pt3D_ToPosition(normal));
    // On failure *face keeps its earlier value, unlike the outputs of GEI_EdgeToCurve and
    // GEI_MakeWireBody, which are cleared first.
    if (!sheet.ok())
        return 0;
    *face = KernelObject::OfFace(sheet.body, 0);
    return 1;
}
