// Planar regions, profile surfaces and trimmed surfaces (see chain_regions.h).
#include "modeling/cad_entities/curveutils/chain_regions.h"

#include <memory>
#include <vector>

#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve_geom_entity.h"
#include "modeling/cad_entities/curveutils/chain_loops.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/outline.h"
#include "platform/kernel/bodies/query.h"

namespace {

// The face relations the combining acts on.
constexpr int16_t kInside = 3;
constexpr int16_t kOverlap = 1;
// Boxes closer than this may share points.
constexpr double kBoxSlack = 1e-5;

// The world box of a face's body.
struct FaceBox {
    // The box means something only when valid is set; a face without a body, or with an empty box,
    // leaves it false.
    tvk::Box3 box;
    bool valid = false;
};
FaceBox BoxOf(ProfileSurface* face) {
    FaceBox out;
    const KernelObject object = GEI_GetBody(&face->Entity());
    if (object.IsBody()) {
        out.box = tvk::boundingBox(*object.body);
        out.valid = !out.box.empty;
    }
    return out;
}
// True only when a gap wider than the slack separates the boxes on at least one axis. With one box
// ending at x = 1, another starting at 1.000005 is not apart, while one starting at 1.1 is. An
// invalid box is never apart, so the kernel is asked instead of a pair being dropped.
bool Apart(const FaceBox& a, const FaceBox& b) {
    if (!a.valid || !b.valid)
        return false;
    return a.box.max.x + kBoxSlack < b.box.min.x || b.box.max.x + kBoxSlack < a.box.min.x ||
           a.box.max.y + kBoxSlack < b.box.min.y || b.box.max.y + kBoxSlack < a.box.min.y ||
           a.box.max.z + kBoxSlack < b.box.min.z || b.box.max.z + kBoxSlack < a.box.min.z;
}

// The plane normal of a chain of curves, when one can be found.
bool ChainNormal(kelList* chain, Pt3D* normal) {
    // Owns the adapters that geom points to. Each sits in its own allocation, so the raw pointers
    // stay valid while this vector grows, and it must outlive the plane query.
    std::vector<std::unique_ptr<CurveGeomEntity>> wrapped;
    std::vector<const GeomEntity*> geom;
    for (EntData* e : curveutil_Entries(chain)) {
        if (CurveClass* c = curveutil_AsCurve(e)) {
            wrapped.push_back(std::make_unique<CurveGeomEntity>(*c));
            geom.push_back(wrapped.back().get());
        }
    }
    return !geom.empty() && GEOM_CurvesPlaneNormal(geom.data(), static_cast<int>(geom.size()), normal);
}

// One face per chain: a new surface covered by the chain, or a surface member as it is.
std::vector<ProfileSurface*> MakeFaces(const std::vector<kelList*>& chains) {
    // The first entry of a chain decides how the whole chain is handled. Empty chains, failed
    // covers and entries of other kinds yield no face, so the result can be shorter than the input
    // and its indexes do not correspond to the chains.
    CurveUtilServices& services = curveutil_Services();
    std::vector<ProfileSurface*> faces;
    for (kelList* chain : chains) {
        services.SpinBusy();
        EntData* first = chain->GetCount() > 0 ? static_cast<EntData*>(chain->GetAt(0)) : nullptr;
        if (first == nullptr)
            continue;
        if (first->Category() == 1 || first->Category() == ENT_POLY) {
            ProfileSurface* face = services.NewSurface();
            if (face == nullptr)
                continue;
            if (GEI_CoverCurves(chain, &face->Entity()) == 0) {
                delete &face->Entity();
                continue;
            }
            // This subtype is also what CombineFaces looks for when it retires the intermediate
            // faces, so a new face must carry it before it is handed on.
            face->Entity().SetSubType(PROFILE_SURFACE_SUBTYPE);
            Pt3D normal;
            if (ChainNormal(chain, &normal))
                face->SetPlaneNormal(normal);
            faces.push_back(face);
        } else if (ProfileSurface* surface = services.AsProfileSurface(first)) {
            faces.push_back(surface);
        }
    }
    return faces;
}

// Subtracts the pending holes from face i at once.
void Flush(ProfileSurface* face, std::vector<ProfileSurface*>& holes) {
    // Does nothing without holes, so callers can flush unconditionally. The list is emptied
    // afterwards so that no hole is cut twice.
    if (holes.empty())
        return;
    kelList list;
    for (ProfileSurface* h : holes)
        list.Add(&h->Entity());
    GEI_SubtractInnerFaces(&face->Entity(), &list);
    holes.clear();
}

// Merges the faces: inner faces subtracted, overlapping ones united, then the rest
// united; the one face left gives the target its body and normal.
bool CombineFaces(const std::vector<ProfileSurface*>& faces, ProfileSurface* target) {
    CurveUtilServices& services = curveutil_Services();
    const size_t n = faces.size();
    // A face that has been subtracted or united is switched off here instead of being erased,
    // which keeps the indexes of faces and boxes in step.
    std::vector<char> alive(n, 1);
    std::vector<FaceBox> boxes(n);
    for (size_t i = 0; i < n; ++i)
        boxes[i] = BoxOf(faces[i]);
    // Pass 1: faces inside face i are subtracted from it. Holes apart from each other
    // are collected and cut at once; a face whose box meets a collected hole is asked
    // only after the holes are cut, so it sees face i as it then is.
    services.SpinBusy();
    for (size_t i = 0; i < n; ++i) {
        if (!alive[i])
            continue;
        std::vector<ProfileSurface*> holes;
        std::vector<size_t> holeIndex;
        for (size_t j = 0; j < n; ++j) {
            if (j == i || !alive[j] || Apart(boxes[i], boxes[j]))
                continue;
            for (size_t h : holeIndex) {
                // Take A containing B, and C inside B. Once B is collected, C's box meets it, so B
                // is cut first and C is then compared with A minus B instead of with the full A.
                if (!Apart(boxes[h], boxes[j])) {
                    Flush(faces[i], holes);
                    holeIndex.clear();
                    boxes[i] = BoxOf(faces[i]);
                    // The loop has to stop here, because clearing holeIndex invalidates the
                    // iterators it runs on.
                    break;
                }
            }
            int16_t code = 0;
            if (GEI_RegionRelation(&faces[i]->Entity(), &faces[j]->Entity(), &code) != 0 && code == kInside) {
                holes.push_back(faces[j]);
                holeIndex.push_back(j);
                // Switched off as soon as it is collected, although the cut itself may come later;
                // the face then takes no part in later comparisons.
                alive[j] = 0;
            }
        }
        Flush(faces[i], holes);
        // Later turns and pass 2 rely on this box, so it is taken again from the body as it stands
        // after the cuts.
        boxes[i] = BoxOf(faces[i]);
    }
    // Pass 2: overlapping faces united; pass 3: every remaining pair united.
    for (int pass = 2; pass <= 3; ++pass) {
        services.SpinBusy();
        for (size_t i = 0; i < n; ++i) {
            if (!alive[i])
                continue;
            for (size_t j = 0; j < n; ++j) {
                if (j == i || !alive[j])
                    continue;
                int16_t code = 0;
                // The order of the tests matters: the cheap box check spares kernel calls, and the
                // code is read only after the relation query has succeeded. Pass 3 skips all three
                // tests, so faces that do not touch are also combined into one body.
                if (pass == 2 && (Apart(boxes[i], boxes[j]) ||
                                  GEI_RegionRelation(&faces[i]->Entity(), &faces[j]->Entity(), &code) == 0 ||
                                  code != kOverlap))
                    continue;
                // A failed union leaves both faces alive, so the pair can be tried again with the
                // roles swapped or in the next pass.
                if (GEI_BooleanBodies(&faces[i]->Entity(), &faces[j]->Entity(), 0) != 0) {
                    alive[j] = 0;
                    boxes[i] = BoxOf(faces[i]);
                }
            }
        }
    }
    ProfileSurface* result = nullptr;
    // Searches from the last index down; testing before decrementing lets the unsigned index stop
    // after 0 without wrapping round.
    for (size_t i = n; i-- > 0;) {
        if (alive[i]) {
            result = faces[i];
            break;
        }
    }
    bool done = false;
    if (result != nullptr) {
        const KernelObject body = GEI_GetBody(&result->Entity());
        // The target keeps its face and edge ids where the new body has the same ones.
        done =
            body.IsBody() && GEI_ReplaceBody(&target->Entity(), KernelObject::OfBody(body.body), false) != 0;
        if (done)
            target->SetPlaneNormal(result->PlaneNormal());
    }
    // The faces made on the way stay in the model, deleted and hidden, for undo.
    for (ProfileSurface* face : faces) {
        // Runs whether or not the target received a body, and only after the result's body and
        // normal have been read, since a face may be freed here. The target itself and faces
        // without the profile subtype are left untouched. A face already in a list stays there; a
        // loose one is appended to the model, or deleted if that is impossible.
        EntData& e = face->Entity();
        if (&e == &target->Entity() || !e.IsSubType(PROFILE_SURFACE_SUBTYPE))
            continue;
        e.Flags().SetDeleteState(ENT_DELETED);
        e.Flags().hiddenState = 1;
        if (e.OwningList() == nullptr && (ModelList == nullptr || !ModelList->Append(&e)))
            delete &e;
    }
    return done;
}

// The LINK_PROFILE parents of an entity, in link order.
std::vector<EntData*> ProfileParents(EntData& surface) {
    std::vector<EntData*> parents;
    EntData* parent = nullptr;
    // Parent numbers start at 1, and the first number without a parent ends the search.
    for (int k = 1; link_FindParent(surface.LinkHead(), LINK_PROFILE, k, &parent); ++k)
        parents.push_back(parent);
    return parents;
}

}  // namespace

bool curve_ChainJoin(kelList* curves, ProfileSurface* target, int* status, bool closeGaps) {
    if (target == nullptr)
        return false;
    kelList selected;
    // A null list means the current selection. The local list is declared outside the branch
    // because curves points to it for the rest of the function.
    if (curves == nullptr) {
        chain_CollectSelected(&selected);
        curves = &selected;
    }
    if (target->ProfileKind() == PROFILE_DIRECT_COVER) {
        kelList sorted;
        chain_SortAll(curves, &sorted);
        // When the direct cover fails, control falls through to the loop building below, so this
        // kind still gets a second attempt.
        if (GEI_CoverPlanarEdges(&sorted, &target->Entity())) {
            target->Entity().SetSubType(PROFILE_SURFACE_SUBTYPE);
            return true;
        }
    }
    kelList chainList;
    int16_t count = 0;
    chain_BuildLoops(curves, &chainList, &count, closeGaps);
    std::vector<kelList*> chains;
    // Only the first count lists hold closed loops. Two loops followed by an open run leave three
    // lists with a count of 2, the last one empty; the clean-up at the end therefore goes by the
    // list's own length.
    for (int16_t i = 0; i < count; ++i)
        chains.push_back(static_cast<kelList*>(chainList.GetAt(i)));
    // Polygon and surface entities are not picked up as loops, so each gets a one-entry chain of
    // its own. These lists are freed through own, those of the loops by the explicit deletion
    // below.
    std::vector<std::unique_ptr<kelList>> own;
    for (EntData* e : curveutil_Entries(curves)) {
        if (e != nullptr && (e->Category() == ENT_POLY || e->Category() == ENT_ASURF)) {
            own.push_back(std::make_unique<kelList>());
            own.back()->Add(e);
            chains.push_back(own.back().get());
        }
    }
    bool done = false;
    if (!chains.empty()) {
        // The status is written only when there is at least one chain; success is told by the
        // return value alone.
        if (status != nullptr)
            *status = 0;
        const std::vector<ProfileSurface*> faces = MakeFaces(chains);
        if (!faces.empty() && CombineFaces(faces, target)) {
            target->Entity().SetSubType(PROFILE_SURFACE_SUBTYPE);
            done = true;
        }
    }
    for (int32_t i = 0; i < chainList.GetCount(); ++i)
        delete static_cast<kelList*>(chainList.GetAt(i));
    return done;
}

bool chain_RegenerateProfileSurface(ProfileSurface* surface) {
    if (surface == nullptr)
        return false;
    EntData& entity = surface->Entity();
    const std::vector<EntData*> parents = ProfileParents(entity);
    // For this kind the first parent supplies the reference face. The plane is brought up to date
    // before the rebuild, so that the parent curves already lie on it when they are joined.
    if (surface->ProfileKind() == PROFILE_FOLLOWS_FACE && surface->ReferenceFaceId() != 0 &&
        !parents.empty()) {
        double u = 0.0, v = 0.0;
        surface->ReferenceFaceParams(&u, &v);
        Pt3D point, normal;
        if (GEI_EvalFaceByIdAt(parents[0], surface->ReferenceFaceId(), u, v, &point, &normal) != 0 &&
            normal.Normalize()) {
            const Pt3D first = entity.HasPoints() ? entity.RefPts(0) : Pt3D();
            // This needs the unit normal ensured above. For a face point (3, 4, 5) and normal (0,
            // 0, 1) the product is 5 and the foot is (0, 0, 5).
            const Pt3D q = normal * (normal * point);  // the foot of the origin on the face's plane
            Matrix3D toOrigin, turn, toFace;
            toOrigin.Translate(-first.x, -first.y, -first.z);
            // Reads the old plane normal, so it has to come before SetPlaneNormal. The combined
            // matrix takes the old first point to the origin, turns the old normal onto the new
            // one and then moves to q.
            turn.RotationBetween(surface->PlaneNormal(), normal);
            toFace.Translate(q.x, q.y, q.z);
            const Matrix3D m = Matrix3D_Multiply(Matrix3D_Multiply(toOrigin, turn), toFace);
            surface->SetPlaneNormal(normal);
            if (entity.HasPoints())
                entity.SetPts(0, q.x, q.y, q.z);
            for (EntData* p : parents)
                if (curveutil_AsCurve(p) != nullptr)
                    p->Transform(2, m);
        }
    }
    // A surface that has lost all its parents is marked deleted, and that counts as a successful
    // regeneration.
    if (parents.empty()) {
        entity.Flags().SetDeleteState(ENT_DELETED);
        return true;
    }
    if (surface->ProfileKind() == PROFILE_NEVER_REBUILT)
        return true;
    kelList list;
    for (EntData* p : parents)
        list.Add(p);
    int status = 0;
    // Gaps are not closed here, because doing so would edit the parent curves themselves; their
    // ends must already meet within the closure tolerance.
    return curve_ChainJoin(&list, surface, &status, false);
}

bool chain_TrimSurface(ProfileSurface* surface, kelList* curves, kelList* projected, ProfileSurface* target,
                       bool closeGaps) {
    if (surface == nullptr || projected == nullptr || target == nullptr)
        return false;
    // Curves are mapped only when the caller supplies no projected ones. The mapped curves are
    // left in the caller's list, and those that cannot be mapped are passed over.
    if (projected->GetCount() == 0) {
        for (EntData* e : curveutil_Entries(curves)) {
            CurveClass* mapped = nullptr;
            if (CurveClass* c = curveutil_AsCurve(e);
                c != nullptr && curve_MapOntoSurface(&surface->Entity(), c, false, &mapped))
                projected->Add(mapped);
        }
    }
    // A planar surface needs no trimming in the kernel: the projected curves are joined into a
    // region directly, and no copies are put into the model.
    if (surface->IsPlanar())
        return curve_ChainJoin(projected, target, nullptr, closeGaps);
    for (kelList* list : {curves, projected}) {
        for (EntData* e : curveutil_Entries(list)) {
            if (e == nullptr || ModelList == nullptr)
                continue;
            // The model receives copies, while the trim below works on the curves in the two
            // lists. A copy the model does not accept is deleted here, as nothing else holds it.
            EntData* copy = e->Clone(Matrix3D());
            if (copy != nullptr && !ModelList->Append(copy))
                delete copy;
        }
    }
    return GEI_TrimSurfaceByCurves(curves, projected, &surface->Entity(), &target->Entity()) != 0;
}
