// Feature arrays (see feature_arrays.h).
#include "modeling/acis/features/feature_arrays.h"

#include <cmath>
#include <numbers>
#include <string>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/features/face_features.h"
#include "modeling/acis/features/shell.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/lines.h"
#include "modeling/math/xform_build.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/local_ops.h"

namespace {

// One full turn in radians. Ring counts use it as the ratio of circumference to radius.
constexpr double kTurn = 6.283185307179586;

Matrix3D Translation(const Pt3D& by) {
    Matrix3D m;
    m.Translate(by.x, by.y, by.z);
    return m;
}

Matrix3D Rotation(const Pt3D& point, const Pt3D& axis, double degrees) {
    Matrix3D m;
    Matrix3D_RotationAboutAxis(point, axis, degrees, &m);
    return m;
}

// The angle is cut to whole degrees before the comparison: 359.995 becomes 359 and is not a full
// circle, while 360, -360 and 725.5 are.
bool FullCircle(double sweptAngle) {
    return std::abs(std::trunc(sweptAngle)) > 359.99;
}

// Null and faceless bodies are treated alike, because a feature that just adds material has
// nothing to remove, and the other way round.
bool HasFaces(const tvk::BodyPtr& b) {
    return b && b->faceCount() > 0;
}

void Report(const tvk::Outcome& outcome) {
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, nullptr, nullptr);
}

// The outcome of one instance: whether every call it made succeeded, and whether any
// union or subtraction did.
struct InstanceResult {
    bool ok = true;
    bool combined = false;
};

// Unites the add copy and subtracts the remove copy; a failure is reported when asked and
// skips the rest of the instance.
InstanceResult Combine(tvk::BodyPtr* working, const tvk::BodyPtr& add, const tvk::BodyPtr& remove,
                       bool report) {
    // When neither copy has faces, no kernel call is made and the result stays ok but not
    // combined. Callers that count successes must choose which of the two they mean.
    InstanceResult r;
    if (HasFaces(add)) {
        tvk::OpResult u = tvk::unite(**working, *add);
        if (!u.ok()) {
            if (report)
                Report(u.outcome);
            r.ok = false;
            return r;
        }
        *working = u.body;
        r.combined = true;
    }
    // The union is already stored in the working body at this point. If the subtraction fails, the
    // union stays there, and the result says combined but not ok.
    if (HasFaces(remove)) {
        tvk::OpResult s = tvk::subtract(**working, *remove);
        if (!s.ok()) {
            if (report)
                Report(s.outcome);
            r.ok = false;
            return r;
        }
        *working = s.body;
        r.combined = true;
    }
    return r;
}

// The common instance step: copies of the add and remove bodies moved by the transform and
// combined into the working body.
InstanceResult PlaceInstance(tvk::BodyPtr* working, const tvk::BodyPtr& add, const tvk::BodyPtr& remove,
                             const Matrix3D& transform, bool report) {
    const tvk::Matrix34 m = Matrix3D_ToKernel(transform);
    tvk::BodyPtr a, r;
    // A body without faces is skipped and its copy stays null, which Combine passes over. The
    // source pointers are left alone, so each instance is placed from the original position and
    // not from the previous copy.
    for (auto [from, to] : {std::pair{&add, &a}, std::pair{&remove, &r}}) {
        if (!HasFaces(*from))
            continue;
        tvk::OpResult moved = tvk::transformRigid(**from, m);
        if (!moved.ok()) {
            // A failed move is reported whatever the report flag says; the flag governs just the
            // union and the subtraction.
            Report(moved.outcome);
            return {false, false};
        }
        *to = moved.body;
    }
    return Combine(working, a, r, report);
}

// The split bodies and the working body every kind starts from.
struct Start {
    tvk::BodyPtr result, add, remove, working;
};
// The split takes the feature off the body, so the working body starts without it and the builder
// has to put it back. In the two-axis and grid kinds the first instance, with zero angles or
// steps, does that.
bool Begin(EntData* parent, EntData* array, Start* s) {
    if (parent == nullptr || array == nullptr)
        return false;
    GEI_BeginKernelOperation();
    if (!GEI_SplitFeatureBodies(array, parent, &s->result, &s->add, &s->remove))
        return false;
    s->working = s->result;
    return true;
}

int16_t Finish(EntData* array, const tvk::BodyPtr& working, bool success) {
    if (!success)
        return 0;
    return GEI_HandOver(array, working);
}

// The face a grid or ring is laid on, its normal at the array's parameters (D4, D5).
bool PlaceFaceNormal(EntData* parent, EntData* array, const FeatureFields& f, Pt3D* normal) {
    const KernelFeatureArray* ka = GEI_FeatureArrayOf(array);
    if (ka == nullptr)
        return false;
    int32_t face = ka->ArrayPlaceFaceId();
    // The 16-bit id steps in when the first one is 0 or negative. With neither set, the false
    // return tells the caller to keep the array's own vectors.
    if (face <= 0)
        face = ka->ArrayPlaceFaceId16();
    if (face <= 0)
        return false;
    Pt3D point, n;
    if (!GEI_EvalFaceByIdAt(parent, face, f.D4, f.D5, &point, &n))
        return false;
    *normal = Pt3D_Unit(n);
    return true;
}

// Coordinates are compared with their signs, so two opposite normals count as different and the
// layout is turned over to follow the face.
bool Differs(const Pt3D& a, const Pt3D& b) {
    return std::abs(a.x - b.x) >= 1e-6 || std::abs(a.y - b.y) >= 1e-6 || std::abs(a.z - b.z) >= 1e-6;
}

// The frame of a normal: its two perpendicular axes, then the normal.
void FrameOf(const Pt3D& normal, Pt3D axes[3]) {
    Pt3D_MakeFrameAxes(normal, &axes[0], &axes[1]);
    axes[2] = normal;
}

Pt3D Vector(EntData* array, int n) {
    const KernelFeatureArray* ka = GEI_FeatureArrayOf(array);
    return ka != nullptr ? ka->ArrayVector(n) : Pt3D();
}

// The positions in the body of the faces the array's records name (those still there).
std::vector<int> FeatureFaces(const EntData* array, const tvk::BodyPtr& body) {
    std::vector<int> faces;
    for (const BlendRecord& r : GEI_BlendRecordsOf(array)) {
        const KernelObject f = GEI_FindFaceById(body, r.key, false);
        if (f)
            faces.push_back(f.index);
    }
    return faces;
}

// A rigid placement (rotation or reflection and a move): the split feature can follow it.
bool IsRigid(const tvk::Matrix34& m) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // This is the dot product of two matrix columns. Rotations and reflections have unit
            // columns at right angles, giving 1 on the diagonal and 0 elsewhere; a scale by 2
            // gives 4 on the diagonal and fails.
            const double dot = m.m[0][i] * m.m[0][j] + m.m[1][i] * m.m[1][j] + m.m[2][i] * m.m[2][j];
            if (std::abs(dot - (i == j ? 1.0 : 0.0)) > 1e-6)
                return false;
        }
    return true;
}

// Whether one placed instance moves the recorded faces themselves instead of a copy of
// the material they bound: when its placement is not rigid (a scale), or when the faces
// are not a feature that can be split off the body (taking them away leaves it open, as
// for the faces of a plain block). Asked quietly, before the split reports anything.
bool MovesFacesInPlace(EntData* parent, EntData* array, const Matrix3D& placement) {
    if (!IsRigid(Matrix3D_ToKernel(placement)))
        return true;
    tvk::BodyPtr whole;
    if (!GEI_CopyBody(parent, &whole))
        return false;
    const std::vector<int> faces = FeatureFaces(array, whole);
    // With no recorded face left there is nothing to carry. False sends the caller on to the
    // split, which then finds no face either and ends with 0.
    if (faces.empty())
        return false;
    const tvk::OpResult r = tvk::removeFaces(*whole, faces);
    // This repeats the acceptance test of GEI_RemoveFacesFromBody. The two have to change
    // together, or the choice between splitting and moving no longer matches what the split
    // accepts.
    return !r.ok() || !tvk::isClosed(*r.body) || r.body->kind() != tvk::BodyKind::solid;
}

}  // namespace

const KernelFeatureArray* GEI_FeatureArrayOf(const EntData* entity) {
    return dynamic_cast<const KernelFeatureArray*>(entity);
}

KernelFeatureInstance* GEI_FeatureInstanceOf(EntData* entity) {
    return dynamic_cast<KernelFeatureInstance*>(entity);
}

int16_t GEI_RemoveFeatureFaces(tvk::BodyPtr* body, EntData* array) {
    // The array's records name the feature's faces as a face removal's do.
    return GEI_RemoveFacesFromBody(body, array) == 1 ? 1 : 0;
}

// The feature's material is recovered by comparing the body with and without its faces. For a
// boss, whole minus without is the boss and the other difference is empty; for a hole, without
// minus whole is the plug that fills it.
int16_t GEI_SplitFeatureBodies(EntData* array, EntData* parent, tvk::BodyPtr* result, tvk::BodyPtr* add,
                               tvk::BodyPtr* remove) {
    tvk::BodyPtr whole;
    if (result == nullptr || add == nullptr || remove == nullptr || !GEI_CopyBody(parent, &whole))
        return 0;
    // Both pointers start on the same body. The removal puts a new body into this one and leaves
    // whole on the old, and the two subtractions need both.
    tvk::BodyPtr without = whole;
    if (!GEI_RemoveFeatureFaces(&without, array))
        return 0;
    *result = without;
    *add = nullptr;
    *remove = nullptr;
    // A failed difference does not fail the split: it is reported, its body stays null, and the
    // arrays carry on with the other part.
    tvk::OpResult added = tvk::subtract(*whole, *without);
    if (added.ok())
        *add = added.body;
    else
        Report(added.outcome);
    tvk::OpResult removed = tvk::subtract(*without, *whole);
    if (removed.ok())
        *remove = removed.body;
    else
        Report(removed.outcome);
    return 1;
}

bool GEI_MoveToInstance(tvk::BodyPtr* body, EntData* instance) {
    KernelFeatureInstance* ki = GEI_FeatureInstanceOf(instance);
    Matrix3D placement;
    if (body == nullptr || ki == nullptr || !ki->InstancePlacement(&placement)) {
        LOGGER_Error("!profile entity", __FILE__, __LINE__);
        return false;
    }
    // Having nothing to move is a success, because the instance loop passes both parts and one of
    // them may well be empty.
    if (!HasFaces(*body))
        return true;
    tvk::OpResult moved = tvk::transformRigid(**body, Matrix3D_ToKernel(placement));
    if (!moved.ok()) {
        Report(moved.outcome);
        return false;
    }
    *body = moved.body;
    return true;
}

// Adds to the set without clearing it. The no-id value is not filtered here, so the caller has to
// drop it.
void GEI_CollectEdgeIds(std::set<int32_t>* ids, const tvk::Body& body) {
    if (ids == nullptr)
        return;
    for (tvk::Id id : body.edgeIds())
        ids->insert(id);
}

int GEI_RingCopyCount(int ring, double sweptAngle) {
    int n = static_cast<int>(std::trunc(ring * sweptAngle * kTurn / 360.0));
    if (!FullCircle(sweptAngle))
        ++n;
    // Ring 0 of a full circle comes out as 0, yet the centre still takes one copy.
    return std::max(n, 1);
}

// Works out where one copy goes, measured from the feature's original position. Copies that rotate
// get a step outwards combined with a turn about the axis; copies that keep their orientation get
// a pure translation. Outside a ring layout, the copy in row 0 and column 0 gets no movement at
// all.
Matrix3D GEI_ArrayInstanceTransform(const GEI_InstanceLayout& l) {
    Pt3D t;
    if (!l.rings) {
        if (l.row > 0)
            t = Pt3D_Unit(l.stepDirection) * (l.row * l.spacing);
    } else {
        if (l.row >= 1)
            t = Pt3D_Unit(l.radial) * (l.row * l.spacing);
        // In a ring layout the reference point is brought to the centre, so that the ring radii
        // count from there.
        t += l.centre - l.reference;
    }
    double step = l.angleStep;
    if (l.rings) {
        const int n = GEI_RingCopyCount(l.row, l.sweptAngle);
        // In a full circle a copy at the end of the sweep would fall on the first one, so the
        // sweep is divided by n; an open arc has copies at both ends and n - 1 gaps. 360 degrees
        // with 6 copies gives steps of 60, and 90 degrees with 4 copies gives 30. A single copy
        // gets step 0, which avoids dividing by n - 1 = 0.
        step = n == 1 ? 0.0 : (FullCircle(l.sweptAngle) ? l.sweptAngle / n : l.sweptAngle / (n - 1));
    }
    const double angle = l.column * step + l.angleOffset;
    // Row and column alone decide this. Outside a ring layout the first copy stays put even when
    // angleOffset is not zero.
    const bool placed = l.row != 0 || l.column != 0;
    if (l.rotateCopies) {
        if (!l.rings && !placed)
            return Matrix3D();
        const Matrix3D turn = Rotation(l.centre, l.axis, angle);
        if (l.row != 0 || l.rings)
            return Matrix3D_Multiply(Translation(t), turn);
        return turn;
    }
    if (!placed)
        return Matrix3D();
    // The copies keep their orientation: the reference point is carried by the pattern and
    // the copy moved by as much. With rings the row steps run along the X axis.
    const Pt3D along = l.rings ? Pt3D(1, 0, 0) : Pt3D_Unit(l.reference - l.centre);
    const Matrix3D pattern =
        Matrix3D_Multiply(Translation(along * (l.row * l.spacing)), Rotation(l.centre, l.axis, angle));
    Pt3D carried;
    Matrix3D_TransformPoint(&carried, l.reference, pattern);
    // Just the displacement of the reference point is kept, so the turn in the pattern shifts the
    // copy without turning it. With the centre at the origin, the reference at (10, 0, 0) and 90
    // degrees about z in row 0, the point lands at (0, 10, 0) and the copy moves by (-10, 10, 0).
    Matrix3D out = Translation(carried - l.reference);
    if (l.rings)
        out = Matrix3D_Multiply(out, Translation(l.centre - l.reference));
    return out;
}

// Takes the place of split and combine: the kernel moves the recorded faces within the body, so no
// copy of the feature remains at the old position. With none of the faces found the result is 0
// without a report.
int16_t GEI_TransformFeatureFaces(EntData* parent, EntData* array, const Matrix3D& placement) {
    tvk::BodyPtr copy;
    if (parent == nullptr || array == nullptr || !GEI_CopyBody(parent, &copy))
        return 0;
    const std::vector<int> faces = FeatureFaces(array, copy);
    if (faces.empty())
        return 0;
    const tvk::OpResult r = tvk::transformFaces(*copy, faces, Matrix3D_ToKernel(placement));
    if (!r.ok()) {
        if (!GEI_WasStopped(r.outcome)) {
            GEI_HighlightErrorEntity(r.outcome, parent);
            GEI_ReportError(r.outcome, array, nullptr);
        }
        return 0;
    }
    return GEI_HandOver(array, r.body);
}

int16_t GEI_BuildInstanceArray(EntData* parent, EntData* array) {
    std::vector<EntData*> instances;
    EntData* p = nullptr;
    for (int n = 1; link_FindParent(array->LinkHead(), LINK_SOLID_FEATURE_INSTANCE, n, &p); ++n)
        if (p != nullptr)
            instances.push_back(p);
    // Suppressed instances are included in this count and in the running number below, so
    // suppressing one does not rename the others: with the second of three suppressed, the names
    // still read 1 of 3 and 3 of 3.
    const int count = static_cast<int>(instances.size());
    const std::string base = acis_Text(GEI_TEXT_ARRAY_INSTANCE, "Instance");
    // One placed instance whose faces cannot be split off (or that scales them): the
    // faces themselves are carried to the placement, their neighbours meeting them.
    if (count == 1 && parent != nullptr) {
        KernelFeatureInstance* ki = GEI_FeatureInstanceOf(instances[0]);
        Matrix3D placement;
        // The order of these tests matters: InstancePlacement has to fill in the placement before
        // MovesFacesInPlace reads it.
        if (ki != nullptr && !ki->InstanceSuppressed() && ki->InstancePlacement(&placement) &&
            MovesFacesInPlace(parent, array, placement)) {
            instances[0]->SetSubType(GEI_ARRAY_INSTANCE_SOLID);
            instances[0]->SetName((base + " ").c_str());
            GEI_BeginKernelOperation();
            return GEI_TransformFeatureFaces(parent, array, placement);
        }
    }
    Start s;
    if (!Begin(parent, array, &s))
        return 0;
    bool success = true;
    int k = 0;
    // The links are walked from last to first, so of three instances the one linked third is named
    // 1 of 3.
    for (auto it = instances.rbegin(); it != instances.rend(); ++it) {
        EntData* instance = *it;
        ++k;
        KernelFeatureInstance* ki = GEI_FeatureInstanceOf(instance);
        if (ki == nullptr || ki->InstanceSuppressed())
            continue;
        instance->SetSubType(GEI_ARRAY_INSTANCE_SOLID);
        std::string name = base + " ";
        if (count > 1)
            name += std::to_string(k) + " of " + std::to_string(count);
        instance->SetName(name.c_str());
        tvk::BodyPtr add = s.add, remove = s.remove;
        if (!GEI_MoveToInstance(&add, instance) || !GEI_MoveToInstance(&remove, instance)) {
            // A failed move ends the loop at once, while a failed combination further down marks
            // the array as failed and lets the remaining instances run. In both cases Finish
            // returns 0 and the working body is not handed over.
            success = false;
            break;
        }
        std::set<int32_t> before, after;
        GEI_CollectEdgeIds(&before, *s.working);
        const InstanceResult r = Combine(&s.working, add, remove, true);
        // Edges this copy made: repeated ids of its copied edges become derived ids, and the
        // edges where it meets the body get fresh ones, so each instance names its own.
        GEI_UniquifyIds(&s.working);
        GEI_AssignIds(&s.working, false);
        GEI_CollectEdgeIds(&after, *s.working);
        // Ids that exist after the step but not before it belong to this instance: before {1, 2,
        // 3} and after {1, 2, 3, 7, 8} leave 7 and 8. The ids must be made unique first, or a
        // copied edge repeating an old id would be missed.
        std::vector<int32_t> added;
        for (int32_t id : after)
            if (id != tvk::kNoId && before.count(id) == 0)
                added.push_back(id);
        ki->SetInstanceEdgeIds(added);
        if (!r.ok)
            success = false;
    }
    return Finish(array, s.working, success);
}

int16_t GEI_BuildAxialArray(EntData* parent, EntData* array) {
    KernelFeatureSolid* kf = GEI_FeatureOf(array);
    Start s;
    if (kf == nullptr || !Begin(parent, array, &s))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    bool any = false;
    for (int i = 0; i < f.S2; ++i) {
        // The row's starting angle either alternates or grows. With a step of 60 degrees the
        // alternating form puts even rows at 0 and odd rows at 30, halfway between the copies of
        // their neighbours; the other form turns row i by i times a fixed angle.
        const double offset = f.S4 != 0 ? (i % 2) * f.D1 / 2.0 : i * f.D4;
        for (int j = 0; j < f.S1; ++j) {
            GEI_InstanceLayout l;
            l.axis = Vector(array, 1);
            l.centre = Vector(array, 2);
            // Rows step along the rotation axis itself, so the turn of a copy does not change how
            // far along the axis it sits.
            l.stepDirection = Vector(array, 1);
            l.row = i;
            l.column = j;
            l.count = f.S1;
            l.angleOffset = offset;
            l.angleStep = f.D1;
            l.sweptAngle = f.D2;
            l.spacing = f.D3;
            // The call stands to the left of the || so that it runs for each instance; the other
            // way round, the first success would skip all later ones. One good instance is enough
            // for the array to be handed over.
            any = PlaceInstance(&s.working, s.add, s.remove, GEI_ArrayInstanceTransform(l), true).ok || any;
        }
    }
    return Finish(array, s.working, any);
}

int16_t GEI_BuildTwoAxisArray(EntData* parent, EntData* array) {
    KernelFeatureSolid* kf = GEI_FeatureOf(array);
    if (kf == nullptr || parent == nullptr)
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    const Pt3D centre = Vector(array, 3), second = Vector(array, 4), third = Vector(array, 2);
    const Pt3D a = second - centre, b = third - centre;
    const Pt3D first = a ^ b;
    // The cross product vanishes when the points are in line or coincide. The limit grows with the
    // lengths of both arms, so a large layout is not judged by an absolute size. Testing before
    // Begin means that no split is made for unusable points.
    if (first.Length() <= 1e-12 * std::max(1.0, a.Length() * b.Length())) {
        message_Port().MessageBox(1, acis_Text(GEI_TEXT_ARRAY_COLLINEAR, "The three points lie on one line"),
                                  "Error");
        return 0;
    }
    Start s;
    if (!Begin(parent, array, &s))
        return 0;
    bool any = false;
    for (int i = 0; i < f.S1; ++i) {
        // The first axis stands at right angles to the plane of the three points and passes
        // through the centre.
        const Matrix3D ri = Rotation(centre, first, i * f.D1);
        for (int j = 0; j < f.S2; ++j) {
            // The second axis runs through the centre towards the fourth
            // point: the point itself is a direction only with the centre at
            // the origin.
            const Matrix3D rj = Rotation(centre, a, j * f.D2);
            // Success is counted by combined and not by ok, so an instance with nothing to unite
            // or subtract does not count. Failed unions and subtractions go unreported here, and
            // the array fails when none went through.
            any =
                PlaceInstance(&s.working, s.add, s.remove, Matrix3D_Multiply(rj, ri), false).combined || any;
        }
    }
    return Finish(array, s.working, any);
}

int16_t GEI_BuildGridArray(EntData* parent, EntData* array) {
    KernelFeatureSolid* kf = GEI_FeatureOf(array);
    Start s;
    if (kf == nullptr || !Begin(parent, array, &s))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    Pt3D d1 = Vector(array, 1), d2 = Vector(array, 2);
    const Pt3D normal = Pt3D_Unit(d1 ^ d2);
    Pt3D faceNormal;
    // Without a usable face the grid stays in the plane of its own two vectors. Otherwise both
    // directions get the same turn, which keeps the angle between them.
    if (PlaceFaceNormal(parent, array, f, &faceNormal) && Differs(faceNormal, normal)) {
        Pt3D from[3], to[3];
        FrameOf(normal, from);
        FrameOf(faceNormal, to);
        Matrix3D turn;
        Matrix3D_FrameToFrame(Pt3D(), from, Pt3D(), to, &turn);
        Pt3D_TransformDirections(1, &d1, turn);
        Pt3D_TransformDirections(1, &d2, turn);
    }
    bool any = false;
    for (int i = 0; i < f.S2; ++i) {
        for (int j = 0; j < f.S1; ++j) {
            // Just the directions of the two vectors matter, as the distances come from the
            // fields. With steps of 5 along the first and 10 along the second, j = 1 and i = 2
            // shift the copy by 5 and 20.
            const Pt3D by = Pt3D_Unit(d2) * (i * f.D2) + Pt3D_Unit(d1) * (j * f.D1);
            any = PlaceInstance(&s.working, s.add, s.remove, Translation(by), true).ok || any;
        }
    }
    return Finish(array, s.working, any);
}

int16_t GEI_BuildRingArray(EntData* parent, EntData* array) {
    KernelFeatureSolid* kf = GEI_FeatureOf(array);
    Start s;
    if (kf == nullptr || !Begin(parent, array, &s))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    Pt3D axis = Vector(array, 1), radial = Vector(array, 2);
    Pt3D centre = Vector(array, 3), reference = Vector(array, 4);
    Pt3D faceNormal;
    if (PlaceFaceNormal(parent, array, f, &faceNormal) && Differs(faceNormal, axis)) {
        Pt3D to[3];
        FrameOf(faceNormal, to);
        // In both frames the third axis is the cross product of the first two, so they have the
        // same handedness and the carry between them is a rotation and not a mirror image.
        Pt3D from[3] = {Pt3D_Unit(radial), Pt3D_Unit(axis ^ radial), Pt3D()};
        from[2] = from[0] ^ from[1];
        const Pt3D goal[3] = {to[0], to[1], to[0] ^ to[1]};
        Matrix3D carry;
        Matrix3D_FrameToFrame(Pt3D(), from, Pt3D(), goal, &carry);
        // The centre and the reference go through the same transform as the axes, which keeps
        // their distance and their position relative to the axis.
        Matrix3D_TransformPoint(&centre, centre, carry);
        Matrix3D_TransformPoint(&reference, reference, carry);
        axis = faceNormal;
        radial = to[0];
    }
    bool any = false;
    for (int i = 0; i < f.S2; ++i) {
        // In a ring layout the number of copies grows with the ring, 1, 6 and 12 for the first
        // three rings of a full circle; otherwise each row has the same fixed number.
        const int copies = f.S4 != 0 ? GEI_RingCopyCount(i, f.D2) : f.S1;
        for (int j = 0; j < copies; ++j) {
            GEI_InstanceLayout l;
            l.axis = axis;
            l.radial = radial;
            l.centre = centre;
            l.reference = reference;
            // Used when the layout is not in rings: rows then step outwards on the line from the
            // centre through the reference point, while rings step along the radial direction.
            l.stepDirection = reference - centre;
            l.row = i;
            l.column = j;
            l.count = copies;
            l.rotateCopies = f.S3 != 0;
            l.rings = f.S4 != 0;
            l.angleStep = f.D1;
            l.sweptAngle = f.D2;
            l.spacing = f.D3;
            any = PlaceInstance(&s.working, s.add, s.remove, GEI_ArrayInstanceTransform(l), true).ok || any;
        }
    }
    return Finish(array, s.working, any);
}

int16_t GEI_RebuildFeatureArray(EntData* array) {
    if (array == nullptr)
        return 0;
    EntData* parent = nullptr;
    if (!link_FindParent(array->LinkHead(), LINK_SOLID_FEATURE_ARRAY, 1, &parent) || parent == nullptr) {
        LOGGER_Error(GEI_MISSING_ARRAY_PARENT, __FILE__, __LINE__);
        return 0;
    }
    // The subtype alone picks the builder. An unknown one gives 0 without a log entry, so a new
    // kind of array needs its own case here.
    switch (array->IsSubType()) {
        case GEI_INSTANCE_ARRAY_SOLID:
            return GEI_BuildInstanceArray(parent, array);
        case GEI_AXIAL_ARRAY_SOLID:
            return GEI_BuildAxialArray(parent, array);
        case GEI_TWO_AXIS_ARRAY_SOLID:
            return GEI_BuildTwoAxisArray(parent, array);
        case GEI_GRID_ARRAY_SOLID:
            return GEI_BuildGridArray(parent, array);
        case GEI_RING_ARRAY_SOLID:
            return GEI_BuildRingArray(parent, array);
        default:
            return 0;
    }
}
