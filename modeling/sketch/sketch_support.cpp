// Sketch axes, support and profile conversion (see sketch_support.h).
#include "modeling/sketch/sketch_support.h"

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/chain_loops.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_solve.h"
#include "modeling/constraints/solver_node.h"
#include "modeling/math/lines.h"
#include "modeling/math/xform_build.h"
#include "modeling/sketch/sketch_create.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr uint8_t kAxisLineSubType = 6;
// Set on the temporary sheet in dcm_RebuildSketchBody and required of the surface given to
// dcm_SketchFromProfile.
constexpr uint8_t kProfileSurfaceSubType = 36;
constexpr int16_t kCoverConstruction = 10;
constexpr int32_t kCategoryCurve = 1;
constexpr int32_t kProjectedEdge = -10;
// A distance in model units, used by dcm_CarryPlaneSurface both between origins and from a point
// to the plane.
constexpr double kSamePlace = 0.001;
constexpr double kRayTolerance = 10.0;
constexpr int kRayFaceWithin = 3;

// The lines a sketch without axis lines is solved against, kept until the next model.
std::vector<std::unique_ptr<LineClass>> g_axisStandIns;

// Tests the type before the cast, so the field accessors below read defaults or do nothing for a
// null or non-solid entity instead of reaching into the wrong class.
SolidClass* Solid(EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID ? static_cast<SolidClass*>(e) : nullptr;
}
const SolidClass* Solid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID ? static_cast<const SolidClass*>(e) : nullptr;
}

// Looks up parent link number n of a type; a null entity and a missing link both give null. For
// LINK_SKETCH_AXIS the callers take 1 as the X line and 2 as the Y line.
EntData* Parent(EntData* e, uint8_t type, int n) {
    EntData* out = nullptr;
    return e != nullptr && link_FindParent(e->LinkHead(), type, n, &out) ? out : nullptr;
}

EntData* Child(EntData* e, uint8_t type, int n) {
    EntData* out = nullptr;
    return e != nullptr && link_FindChild(e->LinkHead(), type, n, &out) ? out : nullptr;
}

bool IsBody(const EntData* e) {
    return e != nullptr && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF);
}

// One infinite or NaN coordinate rejects the whole point; it would otherwise spread through the
// frame matrix into every member moved with it.
bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Gives a sketch an X axis when nothing but a normal is known. World X stands in when no axes can
// be built from n.
Pt3D FirstPerpendicular(const Pt3D& n) {
    Pt3D x, y;
    if (!Pt3D_MakeFrameAxes(n, &x, &y))
        return Pt3D(1, 0, 0);
    return x;
}

// The transform carrying the sketch's frame onto the new one.
Matrix3D FrameMove(const SketchFrame& from, const Pt3D& normal, const Pt3D& xAxis, const Pt3D& origin) {
    // Both triples are ordered X, normal cross X, normal, so the move turns and shifts without
    // mirroring. With n = (0,0,1) and x = (1,0,0), n ^ x is (0,1,0), the Y axis. The X axis passed
    // in must be perpendicular to the normal, as nothing here straightens it.
    const Pt3D n = Pt3D_Unit(normal), x = Pt3D_Unit(xAxis);
    const Pt3D a1[3] = {Pt3D_Unit(from.x), Pt3D_Unit(from.normal ^ from.x), Pt3D_Unit(from.normal)};
    const Pt3D a2[3] = {x, n ^ x, n};
    Matrix3D m;
    Matrix3D_FrameToFrame(from.origin, a1, origin, a2, &m);
    return m;
}

// Returns a line the caller owns until a list takes it over. Colour and pen are set before Update.
LineClass* MakeAxisLine(const Pt3D& a, const Pt3D& b, const Color8& color) {
    auto* line = new LineClass(&a, &b);
    line->SetSubType(kAxisLineSubType);
    line->Flags().hiddenState = 1;
    line->Flags().pickLock = 1;
    line->SetColor(color);
    LineFont& pen = line->Pen();
    pen.SetArrowEndStyle(1);
    pen.SetArrowEndShow(true);
    pen.SetArrowLength(0.1f);
    pen.SetArrowWidth(0.05f);
    line->Update();
    return line;
}

// The point of the face nearest the sketch origin, with the face's normal
// there: what an old document's (u, v) stands for when our faces do not
// evaluate at it. The parameters found replace the stored ones.
bool ProjectOriginOntoFace(EntData* sketch, EntData* body, int32_t faceId, Pt3D* point, Pt3D* normal) {
    SketchFrame f;
    sketch_GetFrame(sketch, &f);
    double u = 0, v = 0;
    if (GEI_FaceParamsAtPoint(body, faceId, f.origin, &u, &v) == 0)
        return false;
    // The projection yields only u and v, so the face is evaluated there to get the point and
    // normal. The parameters are stored after this check; a failure leaves the sketch's stored
    // face data as it was.
    if (GEI_EvalFaceByIdAt(body, faceId, u, v, point, normal) == 0 || !Finite(*point))
        return false;
    sketch_SetBaseFace(sketch, faceId, u, v);
    sketch_Port().Status(sketch_Text(SKETCH_STR_FACE_PROJECTED));
    return true;
}

}  // namespace

// Measured along the face normal: with a face point at z = 10, the normal pointing up and an
// offset of 2, dcm_ReplaceSketch puts the origin at z = 12. A negative offset lies on the other
// side of the face.
double sketch_PlaneOffset(const EntData* sketch) {
    const SolidClass* s = Solid(sketch);
    return s != nullptr ? s->data.D1 : 0.0;
}

void sketch_SetPlaneOffset(EntData* sketch, double offset) {
    if (SolidClass* s = Solid(sketch))
        s->data.D1 = offset;
}

int32_t sketch_BaseFaceId(const EntData* sketch) {
    const SolidClass* s = Solid(sketch);
    return s != nullptr ? s->data.Feature.faceId : 0;
}

// Writes the id and both parameters together because u and v mean something only on the face they
// were found on.
void sketch_SetBaseFace(EntData* sketch, int32_t faceId, double u, double v) {
    if (SolidClass* s = Solid(sketch)) {
        s->data.Feature.faceId = faceId;
        s->data.D2 = u;
        s->data.D3 = v;
    }
}

void sketch_BaseFaceParams(const EntData* sketch, double* u, double* v) {
    const SolidClass* s = Solid(sketch);
    *u = s != nullptr ? s->data.D2 : 0.0;
    *v = s != nullptr ? s->data.D3 : 0.0;
}

void dcm_CreateSketchAxes(EntData* sketch) {
    SketchFrame f;
    if (!sketch_GetFrame(sketch, &f))
        return;
    const Pt3D x = Pt3D_Unit(f.x), y = Pt3D_Unit(f.normal ^ f.x);
    for (int n = 1; n <= 2; ++n) {
        // Each axis is checked by itself, so calling this again on a sketch that has both lines
        // adds nothing.
        if (Parent(sketch, LINK_SKETCH_AXIS, n) != nullptr)
            continue;
        LineClass* line = n == 1 ? MakeAxisLine(f.origin, f.origin + x, Color8(255, 0, 0))
                                 : MakeAxisLine(f.origin, f.origin + y, Color8(0, 0, 255));
        // The line is linked only once the model list has taken it. If the append fails it is
        // still owned here and is deleted, with no link left pointing at it, and the other axis is
        // still tried.
        if (ModelList == nullptr || !ModelList->Append(line)) {
            delete line;
            continue;
        }
        link_Add(line, sketch, LINK_SKETCH_AXIS, 0, 2);
    }
}

// Destroys the lines whose raw pointers dcm_AddSketchAxes passed to the driver, so those pointers
// must not be used afterwards.
void sketch_ReleaseAxisStandIns() {
    g_axisStandIns.clear();
}

int32_t sketch_AxisStandInCount() {
    return static_cast<int32_t>(g_axisStandIns.size());
}

void dcm_AddSketchAxes(EntData* sketch) {
    sketch_ReleaseAxisStandIns();
    EntData* axes[2] = {dcm_SketchAxis(1), dcm_SketchAxis(2)};
    if (axes[0] == nullptr || axes[1] == nullptr) {
        // Lines along the sketch's own axes: through the driver's plane map
        // they are the solver plane's X and Y axes.
        SketchFrame f;
        sketch_GetFrame(sketch, &f);
        const Pt3D x = Pt3D_Unit(f.x), y = Pt3D_Unit(f.normal ^ f.x);
        const Pt3D ox = f.origin + x, oy = f.origin + y;
        g_axisStandIns.emplace_back(std::make_unique<LineClass>(&f.origin, &ox));
        g_axisStandIns.emplace_back(std::make_unique<LineClass>(&f.origin, &oy));
        axes[0] = g_axisStandIns[0].get();
        axes[1] = g_axisStandIns[1].get();
    }
    for (EntData* axis : axes) {
        // Drops the constraint node the axis still carries before it is added again, so the axis
        // enters this model with fresh solver geometry.
        axis->TakeConstraintNode().reset();
        dcm_AddEntityGeometry(axis, true);
    }
}

int16_t dcm_MoveSketchToFrame(EntData* sketch, const EntUniqueList& members, const Pt3D& normal,
                              const Pt3D& xAxis, const Pt3D& origin, bool moveAxes) {
    SketchFrame from;
    if (!sketch_GetFrame(sketch, &from))
        return 1;
    // The matrix is fixed here from the old frame, and the members, dimensions and axes below all
    // use this same one, which keeps them in place relative to each other.
    const Matrix3D m = FrameMove(from, normal, xAxis, origin);
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        EntData* e = members.GetAt(i);
        const bool curve = e->Category() == kCategoryCurve || e->Type() == ENT_POINT;
        if (!curve && e->Type() != ENT_DCM)
            continue;
        if (curve) {
            // Curves tied to a body edge or projected take their position from elsewhere and would
            // be shifted wrongly by this move. Edge ids 7 and -10 are skipped, while 0 is moved.
            const int32_t edge = static_cast<CurveClass*>(e)->EdgeId();
            if (edge > 0 || edge == kProjectedEdge)
                continue;
        }
        e->Transform(2, m);
    }
    EntUniqueList dims;
    sketch_CollectDimensions(sketch, members, &dims);
    for (int32_t i = 0; i < dims.GetCount(); ++i)
        dims.GetAt(i)->Transform(2, m);
    // Drops the regeneration mark on the sketch; dcm_ReplaceSketch solves and rebuilds right after
    // this call.
    sketch->Flags().SetNeedsRegen(0);
    if (moveAxes) {
        EntData* ax = Parent(sketch, LINK_SKETCH_AXIS, 1);
        EntData* ay = Parent(sketch, LINK_SKETCH_AXIS, 2);
        // The axes move as a pair or not at all.
        if (ax != nullptr && ay != nullptr) {
            for (EntData* a : {ax, ay}) {
                // The links are set aside so that the move propagates nowhere.
                LinkRecord* links = a->LinkHead();
                a->LinkHead() = nullptr;
                a->Transform(2, m);
                // Puts the link list back; without this the axis would lose its tie to the sketch
                // and Parent would no longer find it.
                a->LinkHead() = links;
            }
        }
    }
    // The stored frame has to match where the members now lie, since the next move starts from it.
    // A second call with the same frame then moves nothing.
    sketch_SetFrame(sketch, origin, Pt3D_Unit(normal), Pt3D_Unit(xAxis));
    return 1;
}

int16_t dcm_CarryPlaneSurface(EntData* sketch, const Pt3D& normal, const Pt3D& xAxis, const Pt3D& origin,
                              EntData* planeSurface) {
    // Must run before dcm_MoveSketchToFrame, which overwrites the sketch's frame: after that the
    // old and new frames would be equal and the surface would stay behind.
    SketchFrame from;
    if (planeSurface == nullptr || !sketch_GetFrame(sketch, &from))
        return 1;
    const Pt3D n = Pt3D_Unit(normal);
    // In place means that the origins agree and that up to three of the surface's points lie in
    // the new plane. For a plane at z = 5, a point at z = 5.0005 passes and one at 5.002 makes the
    // surface move.
    bool inPlace = (from.origin - origin).Length() <= kSamePlace;
    for (int32_t i = 0; inPlace && i < planeSurface->NumDefPts() && i < 3; ++i)
        inPlace = std::fabs((planeSurface->RefPts(i) - origin) * n) <= kSamePlace;
    if (inPlace)
        return 1;
    const Matrix3D m = FrameMove(from, normal, xAxis, origin);
    // The test above looks at three points at most, but the move takes every definition point.
    for (int32_t i = 0; i < planeSurface->NumDefPts(); ++i) {
        Pt3D p;
        Matrix3D_TransformPoint(&p, planeSurface->RefPts(i), m);
        planeSurface->SetPts(i, p.x, p.y, p.z);
    }
    if (planeSurface->Type() == ENT_SURF) {
        // The normal is held apart from the points, so it has to be turned as well, as a direction
        // that a shift must not change.
        Pt3D& pn = static_cast<SurfClass*>(planeSurface)->fields.normal;
        Pt3D_TransformDirections(1, &pn, m);
    }
    planeSurface->ComputeExtents(EXT_ALL);
    // Drops the snap cache, which was made for the surface's old position.
    planeSurface->SetSnapCache(nullptr);
    return 1;
}

int16_t dcm_ReplaceSketch(EntData* sketch, bool moveAxes) {
    // The support's geometry is read below, so the parents have to be up to date first.
    if (!link_RegenerateParents(sketch))
        return 0;
    if (Solid(sketch) == nullptr)
        return 0;
    EntUniqueList members;
    sketch_CollectEntities(sketch, &members, true);
    if (members.GetCount() == 0)
        return 0;
    EntData* p1 = Parent(sketch, LINK_SKETCH, 1);
    EntData* p2 = Parent(sketch, LINK_SKETCH, 2);
    // A plane surface as first parent may hang on a body itself. Then p1 becomes that body and p2
    // the surface; with no support behind it, both are the surface.
    if (p1 != nullptr && p1->Type() == ENT_SURF) {
        p2 = p1;
        EntData* support = Parent(p1, LINK_SKETCH, 1);
        p1 = support != nullptr ? support : p1;
    }
    if (p1 == nullptr)
        return 0;
    Pt3D o, n, x;
    bool found = false;
    int16_t result = 0;
    EntData* plane = p1->Type() == ENT_SURF ? p1 : p2;
    bool otherKind = false;
    if (IsBody(p1)) {
        const int32_t face = sketch_BaseFaceId(sketch);
        double u = 0, v = 0;
        sketch_BaseFaceParams(sketch, &u, &v);
        Pt3D point, normal;
        // The stored parameters count only when they give a point on the body's
        // faces: a document's (u, v) may lie outside our kernel's face bounds.
        found = (GEI_EvalFaceByIdAt(p1, face, u, v, &point, &normal) != 0 && Finite(point) &&
                 acis_PointBodyRelation(p1, point) == 0) ||
                ProjectOriginOntoFace(sketch, p1, face, &point, &normal);
        if (found) {
            n = Pt3D_Unit(normal);
            // Shifts the origin off the face along its normal; a zero offset leaves the sketch on
            // the face.
            o = point + n * sketch_PlaneOffset(sketch);
            x = FirstPerpendicular(n);
            // The plane surface is carried along first because its points are read again below and
            // have the last word on the frame.
            if (p2 != nullptr && p2->Type() == ENT_SURF)
                dcm_CarryPlaneSurface(sketch, n, x, o, p2);
        }
    } else if (p1->Type() == ENT_SURF && p1->NumDefPts() < 3) {
        // Fewer than three points give no X direction to rely on, so X comes from the normal
        // alone. A surface without points is placed at the world origin.
        o = p1->HasPoints() ? p1->RefPts(0) : Pt3D();
        n = Pt3D_Unit(static_cast<SurfClass*>(p1)->fields.normal);
        x = FirstPerpendicular(n);
        dcm_CarryPlaneSurface(sketch, n, x, o, p1);
    } else if (p1->Type() != ENT_SURF) {
        // For any other kind of parent no frame is worked out: the sketch stays where it is and is
        // only solved and rebuilt.
        otherKind = true;
        result = 1;
    }
    // A plane surface with points overrides the frame found from the face, and also serves when
    // the face gave none. Its first point is the origin and the direction to the second is X:
    // (1,1,0) and (4,1,0) give (3,0,0), so X = (1,0,0).
    if (!otherKind && plane != nullptr && plane->Type() == ENT_SURF && plane->HasPoints()) {
        SurfClass* s = static_cast<SurfClass*>(plane);
        o = s->RefPts(0);
        n = Pt3D_Unit(s->fields.normal);
        x = s->NumDefPts() >= 3 ? Pt3D_Unit(s->RefPts(1) - s->RefPts(0)) : FirstPerpendicular(n);
        found = true;
    }
    if (found) {
        dcm_MoveSketchToFrame(sketch, members, n, x, o, moveAxes);
        result = 1;
    }
    // Solving comes before the rebuild because the sheet is made from the solved curves. The
    // result becomes that of the rebuild, so 0 can also mean that the sketch was moved but its
    // profile did not close.
    if (result == 1) {
        dcm_Solve(sketch, members);
        result = dcm_RebuildSketchBody(sketch);
    }
    return result;
}

// Call it after the surface has moved: its points are read as the new position, and the matrix is
// consulted only for its type.
void dcm_FollowPlaneSurface(EntData* surface, const Matrix3D& matrix) {
    if (surface == nullptr || surface->Type() != ENT_SURF || matrix.GetType() != MATRIX3D_TRANSLATION)
        return;
    EntData* sketch = Child(surface, LINK_SKETCH, 1);
    if (Solid(sketch) == nullptr)
        return;
    SurfClass* plane = static_cast<SurfClass*>(surface);
    EntData* base = Parent(surface, LINK_SKETCH, 1);
    SketchFrame f;
    sketch_GetFrame(sketch, &f);
    if (IsBody(base) && plane->HasPoints()) {
        const int32_t face = sketch_BaseFaceId(sketch);
        Pt3D hits[2], normal;
        double u = 0, v = 0;
        int32_t id = 0;
        const Pt3D start = plane->RefPts(0);
        // The dragged surface may lie on either side of the body's face, so the ray is cast along
        // the sketch normal and, if that misses, against it.
        bool hit = GEI_RayPick(base, kRayFaceWithin, Pt3D_Unit(f.normal), start, kRayTolerance, hits, &normal,
                               &u, &v, &id) != 0;
        if (!hit)
            hit = GEI_RayPick(base, kRayFaceWithin, Pt3D_Unit(f.normal) * -1.0, start, kRayTolerance, hits,
                              &normal, &u, &v, &id) != 0;
        if (hit) {
            const Pt3D hn = Pt3D_Unit(normal);
            // The offset is measured anew from the hit, so the part of the drag along the normal
            // is undone. With a hit at z = 10 and an offset of 2, a surface dragged to z = 15
            // returns to z = 12.
            const Pt3D o = hits[0] + hn * sketch_PlaneOffset(sketch);
            plane->SetPts(0, o.x, o.y, o.z);
            for (int32_t i = 1; i < plane->NumDefPts() && i < 3; ++i) {
                const Pt3D p = plane->RefPts(i);
                // Drops the point onto the plane through o by removing its distance along hn. For
                // o = (0,0,12), hn = (0,0,1) and p = (3,0,15) the distance is 3 and q = (3,0,12).
                const Pt3D q = p - hn * ((p - o) * hn);
                plane->SetPts(i, q.x, q.y, q.z);
            }
            sketch_SetFrame(sketch, o, f.normal, f.x);
            sketch_SetBaseFace(sketch, face, u, v);
        }
    }
    EntData* ax = Parent(sketch, LINK_SKETCH_AXIS, 1);
    EntData* ay = Parent(sketch, LINK_SKETCH_AXIS, 2);
    // With three points the surface itself defines the axes: X runs from the first point to the
    // second, Y from the first to the third.
    if (ax != nullptr && ay != nullptr && plane->NumDefPts() >= 3) {
        const Pt3D p0 = plane->RefPts(0), p1 = plane->RefPts(1), p2 = plane->RefPts(2);
        ax->SetPts(0, p0.x, p0.y, p0.z);
        ax->SetPts(1, p1.x, p1.y, p1.z);
        ay->SetPts(0, p0.x, p0.y, p0.z);
        ay->SetPts(1, p2.x, p2.y, p2.z);
        ax->Update();
        ay->Update();
        // Propagation waits until both axes have their new points, so that dependents do not meet
        // one moved axis and one old one.
        link_Propagate(1, ax);
        link_Propagate(1, ay);
    }
    // The axes are left out of this move because they were placed from the surface's points above;
    // moving them again would shift them twice.
    dcm_ReplaceSketch(sketch, false);
}

int16_t dcm_RebuildSketchBody(EntData* sketch, bool always) {
    if (Solid(sketch) == nullptr)
        return 0;
    if (!always) {
        // The sketch counts as consumed when it is the parent end of a link to a surface, a kernel
        // surface or a solid. If it is not, 1 is returned, as having nothing to build is no
        // failure.
        bool consumed = false;
        for (LinkRecord* r = sketch->LinkHead(); r != nullptr && !consumed; r = r->next)
            consumed = r->role != LINK_ROLE_CHILD && r->other != nullptr &&
                       (r->other->Type() == ENT_SURF || r->other->Type() == ENT_ASURF ||
                        r->other->Type() == ENT_SOLID);
        if (!consumed)
            return 1;
    }
    kelList curves;
    sketch_CollectProfile(sketch, &curves);
    if (curves.GetCount() == 0)
        return 0;
    // The closure check gets a list of its own, so whatever it does to that list leaves the curves
    // to be covered as they were collected.
    kelList check;
    for (int32_t i = 0; i < curves.GetCount(); ++i)
        check.Add(curves.GetAt(i));
    if (!chain_CheckClosed(&check, nullptr, false))
        return 0;
    // The sheet is built on a local surface that ends with this function, so its body is copied
    // out below. Until GEI_ReplaceBody runs the sketch's own body is untouched, and an early
    // return keeps it.
    ASurfClass temp;
    temp.SetSubType(kProfileSurfaceSubType);
    temp.SetConstructionKind(kCoverConstruction);
    // Loops apart from one another make a face each, a loop inside another
    // its hole: a plate with a hole and a disc beside it are one sheet of
    // two faces.
    if (!GEI_CoverPlanarEdges(&curves, &temp))
        return 0;
    tvk::BodyPtr copy;
    if (GEI_CopyBody(&temp, &copy) == 0 || copy == nullptr)
        return 0;
    // The sheet comes without ids, so that the old body's face and edge ids
    // go over to it; a first body is numbered afresh.
    tvk::BodyPtr bare = copy->withIds({}, {});
    return GEI_ReplaceBody(sketch, KernelObject::OfBody(std::move(bare)), false) != 0 ? 1 : 0;
}

int16_t dcm_SketchFromProfile(EntData* surface) {
    if (surface == nullptr || surface->Type() != ENT_ASURF ||
        surface->IsSubType() != kProfileSurfaceSubType || sketch_ModeOn() != 0 || ModelList == nullptr)
        return 0;
    auto* profile = static_cast<ASurfClass*>(surface);
    // Only curves that are parents of the surface through a profile link are taken; other parents
    // are still relinked further down.
    std::vector<EntData*> curves;
    for (LinkRecord* r = surface->LinkHead(); r != nullptr; r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->type == LINK_PROFILE && r->other != nullptr &&
            r->other->Category() == kCategoryCurve)
            curves.push_back(r->other);
    const Pt3D n = Pt3D_Unit(profile->PlaneNormal());
    // A unit vector has length 1, so a length under 0.5 means that the surface gave no usable
    // normal.
    if (n.Length() < 0.5)
        return 0;
    const Pt3D x = FirstPerpendicular(n);
    Pt3D o;
    if (!curves.empty()) {
        Pt3D p;
        static_cast<CurveClass*>(curves.back())->Evaluate(1, 0.0, &p, nullptr);
        // The foot of the perpendicular from the world origin onto the profile's plane: p =
        // (2,3,5) with n = (0,0,1) gives (0,0,5). Any point of the plane gives the same result, so
        // one curve is enough.
        o = n * (p * n);
    }
    SketchModeState& state = sketch_State();
    // Clears the shared sketch mode state, one reason why this function refuses to run while
    // sketch mode is on.
    state.Reset();
    EntData* plane = nullptr;
    EntData* sketch = sketch_CreateSolid(o, n, x, &plane);
    if (sketch == nullptr)
        return 0;
    SketchLayerIds ids;
    // A negative result skips the layer setup and the conversion goes on; the curves then keep
    // their layers too if the sketch has no geometry layer id.
    if (sketch_CreateLayers(state.sketchNumber, &ids) >= 0) {
        sketch->SetLayer(ids.group, nullptr);
        if (plane != nullptr)
            plane->SetLayer(ids.group, nullptr);
        sketch_SetLayerId(sketch, SketchLayer::geometry, ids.geometry);
        sketch_SetLayerId(sketch, SketchLayer::constraints, ids.constraint);
        sketch_SetLayerId(sketch, SketchLayer::dimensions, ids.dimension);
        sketch_SetLayerId(sketch, SketchLayer::construction, ids.construction);
    }
    UndoList* history = undo_GetCurrent();
    // The list is opened before the first undo record and closed after the surface is marked
    // deleted, so the whole conversion is one undo step.
    if (history != nullptr)
        history->InitList(sketch_Text(SKETCH_STR_CREATE).c_str(), 1);
    undo_SaveRemove(sketch, UNDO_REMOVE_KEEP_DEPENDENTS);
    if (plane != nullptr)
        undo_SaveRemove(plane, UNDO_REMOVE_KEEP_DEPENDENTS);
    undo_SaveHeader(surface);
    // The sketch takes the surface's place in every link the surface has.
    struct Link {
        EntData* other;
        uint8_t type, state;
        bool otherIsParent;
    };
    // The links are copied out first, so that no link list is being walked while link_Add changes
    // links.
    std::vector<Link> links;
    for (LinkRecord* r = surface->LinkHead(); r != nullptr; r = r->next)
        if (r->other != nullptr)
            links.push_back({r->other, r->type, r->state, r->role == LINK_ROLE_CHILD});
    for (const Link& l : links) {
        undo_SaveLinks(l.other);
        // link_Add takes the parent first. The branch keeps each link's direction, so the
        // surface's parents become the sketch's parents and its children the sketch's children.
        if (l.otherIsParent)
            link_Add(l.other, sketch, l.type, 0, l.state);
        else
            link_Add(sketch, l.other, l.type, 0, l.state);
    }
    const int16_t geometry = sketch_LayerId(sketch, SketchLayer::geometry);
    for (EntData* c : curves) {
        undo_SaveHeader(c);
        // Joins the curve to the sketch as a member, in addition to the profile link copied above.
        link_Add(c, sketch, LINK_SKETCH, 0, 2);
        if (geometry > 0)
            c->SetLayer(geometry, nullptr);
    }
    // Marked only after its links have been taken over and its header saved for undo; the object
    // itself is not freed here.
    surface->Flags().SetDeleteState(ENT_DELETED);
    if (history != nullptr)
        history->CloseList();
    link_Propagate(1, sketch);
    link_RegenerateDirty(0);
    return 1;
}

int16_t dcm_PickAllowed(const EntData* entity, int16_t hint) {
    if (entity == nullptr || hint != 1 || sketch_ModeOn() == 0)
        return 1;
    if (entity->Flags().pickLock == 0)
        return 1;
    // Lines from MakeAxisLine are locked and have end style 1, so with hint 1 they cannot be
    // picked in sketch mode.
    return entity->Pen().GetArrowEndStyle() == 4 ? 1 : 0;
}
