// The section and aligned section builders (see auxview_section.h).
#include "modeling/cad_entities/views/auxview_section.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "modeling/acis/booleans/split.h"
#include "modeling/acis/hidden/interactive.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_convert.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/secdim.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/mesh/mesh_slice.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_render.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"
#include "modeling/drafting/hatching/hatch_commands.h"
#include "modeling/hlm/d3ehl.h"
#include "modeling/math/angles.h"
#include "modeling/math/xform_build.h"

namespace {

constexpr uint8_t kHistoryHolderKind = 53;

bool Unit(Pt3D* v) {
    const double l = std::sqrt(*v * *v);
    if (!(l > 1e-12))
        return false;
    *v = *v * (1.0 / l);
    return true;
}

void DeleteAll(kelList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<EntData*>(list.GetAt(i));
    list.RemoveAll();
}

int CollectChild(EntData* child, void* list) {
    static_cast<kelList*>(list)->Add(child);
    return 1;
}

void SetPoints(EntData& e, std::vector<Pt3D> pts) {
    e.SetPtsArray(std::move(pts));
}

std::vector<Pt3D> PointsOf(const EntData& e) {
    std::vector<Pt3D> pts;
    for (int32_t k = 0; k < e.NumDefPts(); ++k)
        pts.push_back(*const_cast<EntData&>(e).AccessPts(k));
    return pts;
}

// The parent camera's screen axes in world space.
struct ScreenAxes {
    Pt3D x, y, z;
};

ScreenAxes AxesOf(const ViewClass& camera) {
    const Pt3D o = camera.ViewToWorld(Pt3D(0, 0, 0));
    ScreenAxes a;
    a.x = camera.ViewToWorld(Pt3D(1, 0, 0)) - o;
    a.y = camera.ViewToWorld(Pt3D(0, 1, 0)) - o;
    Unit(&a.x);
    Unit(&a.y);
    a.z = a.x ^ a.y;
    Unit(&a.z);
    return a;
}

bool IsCurveOrPoint(EntData& e) {
    return link_Services().IsCurve(e) || e.Type() == ENT_POINT;
}

}  // namespace

void auxview_AlignUpWithCutLine(const ViewClass& parentCamera, const Pt3D& p0, const Pt3D& p1,
                                const Pt3D& normal, Pt3D* up) {
    Pt3D v[2] = {p0, p1};
    parentCamera.WorldToViewPoints(2, v);
    Pt3D t = v[1] - v[0];
    t.z = 0;
    if (!Unit(&t))
        return;
    const double a = GEOM_AngleAbout(Pt3D(0, 1, 0), Pt3D(0, 0, 0), t, Pt3D(0, 0, 1));
    Matrix3D m;
    Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), normal * -1.0, a, &m);
    Pt3D r;
    Matrix3D_TransformPoint(&r, *up, m);
    *up = r;
}

bool auxview_SectionFrame(AuxViewClass& parent, AuxViewClass& view, int base, AuxSectionFrame* out) {
    ViewClass* camera = parent.Camera();
    if (camera == nullptr || out == nullptr)
        return false;
    Pt3D a0, a1;
    bool reversed = false;
    EntData* mark = auxview_ViewMark(view);
    auto* markDimension = dynamic_cast<DimenClass*>(mark);
    if (markDimension != nullptr && mark->NumDefPts() >= base + 2) {
        if (mark->Flags().NeedsRegen() != 0)
            mark->Update();
        a0 = *mark->AccessPts(base);
        a1 = *mark->AccessPts(base + 1);
        reversed = secdim_IsReversed(*markDimension);
    } else if (view.NumDefPts() >= base + 4) {
        a0 = *view.AccessPts(base + 2);
        a1 = *view.AccessPts(base + 3);
    } else {
        return false;
    }
    const ScreenAxes axes = AxesOf(*camera);
    const int16_t style = view.Settings().sectionStyle;
    const bool aligned = view.IsSubType() == AUXVIEW_ALIGNED_SECTION;
    std::vector<Pt3D> pts = PointsOf(view);
    if (pts.size() == 2) {
        // A view made from its mark alone gets the cutting line the style implies.
        pts.push_back(a0);
        pts.push_back(style == 0 ? a0 + axes.y : style == 1 ? a0 + axes.x : a1);
        SetPoints(view, pts);
    }
    if (pts.size() < static_cast<size_t>(base + 4))
        return false;
    // The direction the parent looks in, into the screen.
    const Pt3D d = axes.z * -1.0;
    Pt3D n = d ^ (pts[static_cast<size_t>(base + 3)] - pts[static_cast<size_t>(base + 2)]);
    if (!Unit(&n))
        return false;
    out->reference = a0;
    out->target = Pt3D(0, 0, 0);
    if (!aligned && style == 1) {
        out->normal = n * -1.0;
        out->eyeVector = axes.y * 500.0;
        out->up = axes.z * -1.0;
        if (reversed) {
            out->normal = out->normal * -1.0;
            out->eyeVector = out->eyeVector * -1.0;
            out->up = out->up * -1.0;
        }
        return true;
    }
    if (!aligned && style == 0) {
        out->normal = n;
        out->eyeVector = axes.x * 500.0;
        out->up = axes.y;
        if (reversed) {
            out->normal = out->normal * -1.0;
            out->eyeVector = out->eyeVector * -1.0;
        }
        return true;
    }
    // Style 2, and every aligned section whatever its style: along the plane's normal, so
    // that the camera never gets the zero vectors of a frame that sets none.
    out->normal = reversed ? n * -1.0 : n;
    out->eyeVector = out->normal * 300.0;
    Pt3D up = pts[3] - pts[2];
    if (!Unit(&up))
        up = axes.y;
    auxview_AlignUpWithCutLine(*camera, pts[2], pts[3], out->normal, &up);
    out->up = up;
    return true;
}

namespace {

bool SetFrameCamera(AuxViewClass& view, const AuxSectionFrame& f) {
    ViewClass* camera = view.Camera();
    if (camera == nullptr)
        return false;
    return camera->SetEyeAndTarget(f.target + f.eyeVector, f.target, f.up) != 0;
}

}  // namespace

Color8 auxview_ModelEntityColor(EntData& entity) {
    if (entity.Type() == ENT_SOLID && entity.IsSubType() == kHistoryHolderKind) {
        EntData* history = nullptr;
        if (link_FindParent(entity.LinkHead(), LINK_SOLID_HISTORY, 1, &history) && history != nullptr) {
            if (EntData* owner = link_Services().Solid_FindFeatureOwner(history, false, false))
                return owner->Pen().GetColor();
        }
    }
    return entity.Pen().GetColor();
}

Pt3D auxview_ClosestPointOnEntity(EntData& entity, const Pt3D& p) {
    Pt3D closest;
    double u = 0, v = 0;
    int32_t face = 0;
    if (GEI_ClosestPoint(&entity, p, &closest, &u, &v, &face) == 1)
        return closest;
    return p;
}

namespace {

constexpr double kSimplifyTolerance = 0.0001;

// A kernel curve of a section as the circle, arc or line it is, else as a B-spline, so
// that the hatches, which cross native curves, find every boundary; the kernel curve
// is deleted when it is replaced.
EntData* NativeCurve(EntData* c) {
    if (c->Type() != ENT_ACURVE)
        return c;
    EntData* simpler = nullptr;
    if (curve_Simplify(c, &simpler, kSimplifyTolerance) != 1 || simpler == nullptr)
        simpler = curve_ToSimplerEntity(c);
    if (simpler == nullptr)
        return c;
    if (auto* from = dynamic_cast<CurveClass*>(c))
        if (auto* to = dynamic_cast<CurveClass*>(simpler))
            to->SetEdgeId(from->EdgeId());
    simpler->Update();
    delete c;
    return simpler;
}

}  // namespace

void auxview_SliceModel(AuxViewClass& parent, AuxViewClass& view, const Pt3D& point, const Pt3D& normal,
                        kelList* curves, AuxSectionGroups* groups) {
    kelList shown;
    parent.CollectParents(LINK_AUXVIEW_PARENT, &shown);
    const uint8_t pen = view.Settings().edgePens[0];
    for (int32_t i = 0; i < shown.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(shown.GetAt(i));
        kelList made;
        if (e->Type() == ENT_MESH) {
            if (auto* mesh = dynamic_cast<MeshClass*>(e))
                mesh_PlanarSlice(*mesh, point, normal, &made);
        } else if (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF) {
            if (GEI_PlanarSlice(e, point, normal, &made) != 1)
                DeleteAll(made);
        }
        std::vector<EntData*> group;
        for (int32_t k = 0; k < made.GetCount(); ++k) {
            auto* c = NativeCurve(static_cast<EntData*>(made.GetAt(k)));
            auxview_PenForModelCurve(*c, pen);
            curves->Add(c);
            group.push_back(c);
        }
        if (!group.empty() && groups != nullptr)
            groups->push_back(std::move(group));
    }
}

namespace {

// A temporary solid of the cut-piece subtype holding the body, in the colour. It takes
// the source's render properties only once it is kept as a member of a shaded view: a
// piece that only feeds the hidden-line pass is freed after it, and render properties
// made for it would be left in the model, recorded in the undo command, after it.
EntData* CutPiece(const tvk::BodyPtr& body, const Color8& colour) {
    auto piece = std::make_unique<SolidClass>();
    piece->SetSubType(AUXVIEW_CUT_SOLID_KIND);
    if (GEI_ReplaceBody(piece.get(), KernelObject::OfBody(body), true) != 1)
        return nullptr;
    piece->Pen().SetColor(colour);
    return piece.release();
}

}  // namespace

void auxview_CutModelHiddenLines(AuxViewClass& parent, AuxViewClass& view, const Pt3D& point,
                                 const Pt3D& normal, kelList* curves) {
    kelList shown;
    parent.CollectParents(LINK_AUXVIEW_PARENT, &shown);
    kelList kept;
    std::vector<EntData*> sources;  // the model solid each kept piece was cut from
    for (int32_t i = 0; i < shown.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(shown.GetAt(i));
        if (e->Type() != ENT_SOLID)
            continue;
        const Color8 colour = auxview_ModelEntityColor(*e);
        GEI_PieceList pieces;
        if (GEI_SplitByPlane(e, point, normal, &pieces, 1, 1) == 1 && !pieces.empty()) {
            for (const tvk::BodyPtr& body : pieces) {
                if (EntData* piece = CutPiece(body, colour)) {
                    kept.Add(piece);
                    sources.push_back(e);
                }
            }
            continue;
        }
        // Missed by the plane: shown whole when it lies behind the plane.
        tvk::BodyPtr whole;
        if (((auxview_ClosestPointOnEntity(*e, point) - point) * normal) < 0 &&
            GEI_CopyBody(e, &whole) == 1 && whole) {
            if (EntData* piece = CutPiece(whole, colour)) {
                kept.Add(piece);
                sources.push_back(e);
            }
        }
    }
    if (kept.GetCount() == 0)
        return;
    AuxViewSettings& s = view.Settings();
    if (auxview_IsShadedMode(s.drawMode)) {
        for (int32_t i = 0; i < kept.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(kept.GetAt(i));
            solid_RenderServices().rend_CopyRenderProps(*sources[static_cast<size_t>(i)], *e, 1);
            e->SetLayer(view.GetLayer(), e);
            e->Flags().hiddenState = 0;
            e->Flags().ownerViewId = view.GetId();
            curves->Add(e);
        }
        return;
    }
    kelList result;
    int16_t r = 0;
    if (view.Camera() != nullptr) {
        if (s.drawMode == AUXVIEW_KERNEL_HIDDEN_LINE_MODE) {
            r = GEI_ComputeInteractiveHiddenLine(view.Camera(), s.drawMode, 0.0, 0, &kept, &result, 0);
        } else if (auxview_IsLineMode(s.drawMode)) {
            const D3ehlCamera driverCamera{view.Camera(), 1};
            r = d3ehl_ComputeHiddenLines(driverCamera, 0.0, 0, &kept, &result, s.edgePens.data());
        }
    }
    if (r == 1) {
        for (int32_t i = 0; i < result.GetCount(); ++i)
            curves->Add(result.GetAt(i));
    } else {
        // A failed computation leaves only the section curves.
        DeleteAll(result);
    }
    DeleteAll(kept);
}

namespace {

// Takes the links between the view and the entities away on both sides in one walk of
// the view's list: a view holds thousands of generated curves, and unlinking them one at
// a time would walk that list once for each.
void DetachFromView(AuxViewClass& view, const std::vector<EntData*>& entities) {
    if (entities.empty())
        return;
    const std::unordered_set<const EntData*> gone(entities.begin(), entities.end());
    for (LinkRecord** at = &view.LinkHead(); *at != nullptr;) {
        LinkRecord* r = *at;
        if (r->other != nullptr && gone.count(r->other) != 0) {
            *at = r->next;
            r->next = nullptr;
            link_FreeRecord(r);
        } else {
            at = &r->next;
        }
    }
    for (EntData* e : entities) {
        for (LinkRecord** at = &e->LinkHead(); *at != nullptr;) {
            LinkRecord* r = *at;
            if (r->other == &view) {
                *at = r->next;
                r->next = nullptr;
                link_FreeRecord(r);
            } else {
                at = &r->next;
            }
        }
    }
}

// link_Add (view, child, LINK_AUXVIEW_CHILD, 0, state 1) for each entity in order, the
// view's records appended in one walk of its list.
void LinkToView(AuxViewClass& view, const std::vector<EntData*>& children) {
    LinkRecord** tail = &view.LinkHead();
    while (*tail != nullptr)
        tail = &(*tail)->next;
    int32_t id = link_NextFreeId(view.LinkHead());
    for (EntData* child : children) {
        // Past the top id a free one is searched for, one link at a time.
        if (id >= INT16_MAX) {
            link_Add(&view, child, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
            continue;
        }
        LinkRecord* onView = link_NewRecord();
        LinkRecord* onChild = link_NewRecord();
        if (onView == nullptr || onChild == nullptr) {
            link_FreeRecord(onView);
            link_FreeRecord(onChild);
            return;
        }
        for (LinkRecord* r : {onView, onChild}) {
            r->type = LINK_AUXVIEW_CHILD;
            r->state = LINK_STATE_NORMAL;
            r->id = static_cast<int16_t>(id);
        }
        onView->role = LINK_ROLE_PARENT;
        onChild->role = LINK_ROLE_CHILD;
        link_SetRecordTarget(child, onView);
        link_SetRecordTarget(&view, onChild);
        onView->next = nullptr;
        *tail = onView;
        tail = &onView->next;
        link_AppendRecord(child, onChild);
        ++id;
    }
}

}  // namespace

void auxview_ReplaceGenerated(AuxViewClass& view, kelList& fresh) {
    auxview_DropOutOfModelRange(view, fresh);
    kelList all;
    link_ForEachChild(view.LinkHead(), LINK_AUXVIEW_CHILD, CollectChild, &all);
    const bool shadingPass = view.Settings().hiddenLinePass == 0;
    std::vector<EntData*> old;
    for (int32_t i = 0; i < all.GetCount(); ++i) {
        auto* o = static_cast<EntData*>(all.GetAt(i));
        const uint8_t state = o->Flags().deleteState;
        // The shading pass retires everything the view generated; the hidden-line pass
        // only what the last hidden-line pass left, so that its curves never pile up.
        if (shadingPass ? state != ENT_DELETED : state == ENT_TEMPORARY)
            old.push_back(o);
    }
    DetachFromView(view, old);
    for (size_t i = 0; i < old.size(); ++i) {
        EntData* o = old[i];
        link_RemoveAll(o, 0, 0);
        if (shadingPass && i < static_cast<size_t>(fresh.GetCount()) && IsCurveOrPoint(*o))
            EntData::CopyAttributes(o, static_cast<EntData*>(fresh.GetAt(static_cast<int32_t>(i))));
        o->Flags().SetDeleteState(ENT_TEMPORARY);
    }
    const Color8 foreground = auxview_DrawPort().ForegroundColor();
    std::vector<EntData*> linked;
    for (int32_t i = 0; i < fresh.GetCount(); ++i) {
        auto* f = static_cast<EntData*>(fresh.GetAt(i));
        if (ModelList == nullptr || !ModelList->Append(f))
            continue;
        if (!shadingPass || static_cast<size_t>(i) >= old.size()) {
            if (IsCurveOrPoint(*f))
                f->Pen().SetColor(foreground);
            f->SetLayer(view.GetLayer(), f);
        }
        f->Flags().ownerViewId = view.GetId();
        linked.push_back(f);
    }
    LinkToView(view, linked);
    auxview_LinkViewDimensions(view);
}

void auxview_UpdateSectionHatches(AuxViewClass& view, const AuxSectionGroups& groups) {
    kelList dependants;
    view.CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &dependants);
    std::vector<HatchClass*> hatches;
    for (int32_t i = 0; i < dependants.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(dependants.GetAt(i));
        auto* h = dynamic_cast<HatchClass*>(e);
        if (h != nullptr && e->Type() == ENT_HATCH && e->IsSubType() == HATCH_SECTION)
            hatches.push_back(h);
    }
    const AuxViewSettings& s = view.Settings();
    double a = -1.0;
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::vector<EntData*>& group = groups[i];
        if (i < hatches.size()) {
            HatchClass* h = hatches[i];
            h->Flags().SetDeleteState(ENT_LIVE);
            if (s.hiddenLinePass == 0) {
                std::vector<EntData*> previous;
                h->CollectBoundaries(&previous);
                for (EntData* b : previous)
                    link_Unlink(b, h);
                for (EntData* c : group)
                    link_Add(c, h, LINK_HATCH, 0, 2);
            }
            for (EntData* c : group)
                c->Flags().SetDeleteState(s.hiddenLinePass);
            h->Update();
            continue;
        }
        HatchClass* h = Hatch_CreateForCurves(group, HATCH_SECTION, 1.0);
        if (h == nullptr)
            continue;
        if (a == -1.0) {
            a = h->GetRotation();
        } else {
            a += 45.0;
            h->SetRotation(a);
            h->Update();
        }
        h->Flags().ownerViewId = view.GetId();
        link_Add(&view, h, LINK_AUXVIEW_VIEWDEPEND, 0, LINK_STATE_NORMAL);
    }
    for (size_t i = groups.size(); i < hatches.size(); ++i) {
        hatches[i]->Flags().SetDeleteState(ENT_DELETED);
        link_RemoveAll(hatches[i], 0, 0);
    }
}

namespace {

// What both builders do with the generated entities once they are made.
void FinishGenerated(AuxViewClass& view, kelList& made, const AuxSectionGroups* groups) {
    AuxViewSettings& s = view.Settings();
    auxview_ReplaceGenerated(view, made);
    for (int32_t i = 0; i < made.GetCount(); ++i) {
        auto* c = static_cast<EntData*>(made.GetAt(i));
        if (link_Services().IsCurve(*c))
            c->Flags().SetDeleteState(s.hiddenLinePass);
    }
    if (groups != nullptr && s.sectionOptionA != 0) {
        view.Flags().SetNeedsRegen(0);
        auxview_UpdateSectionHatches(view, *groups);
    }
}

}  // namespace

void auxview_BuildSectionView(AuxViewClass& view) {
    view.Settings().needsProjection = 0;
    AuxViewClass* parent = auxview_ParentView(view);
    if (parent == nullptr)
        return;
    AuxSectionFrame frame;
    if (!auxview_SectionFrame(*parent, view, 0, &frame) || !SetFrameCamera(view, frame))
        return;
    kelList curves;
    AuxSectionGroups groups;
    auxview_SliceModel(*parent, view, frame.reference, frame.normal, &curves, &groups);
    if (view.Settings().sectionOptionB == 0)
        auxview_CutModelHiddenLines(*parent, view, frame.reference, frame.normal, &curves);
    FinishGenerated(view, curves, &groups);
}

namespace {

// Half the length of the line along which an aligned section's curves are split at a
// joint: far beyond any drawing.
constexpr double kJointReach = 1.0e5;
// Points closer than this to a curve's end do not split it.
constexpr double kSameSplitPoint = 1.0e-6;
// A curve crossing a joint line more often than this is left as it is.
constexpr int kMostSplits = 16;

bool NearEnd(CurveClass& curve, const Pt3D& p) {
    const int32_t n = curve.NumDefPts();
    if (n < 1)
        return false;
    Pt3D ends[2];
    curve.Evaluate(0, 0.0, &ends[0], nullptr);
    curve.Evaluate(0, 1.0, &ends[1], nullptr);
    for (const Pt3D& e : ends) {
        const Pt3D d = e - p;
        if ((d * d) <= kSameSplitPoint * kSameSplitPoint)
            return true;
    }
    return false;
}

// The curves split where they cross the line through `joint` along `along`, each piece
// with its curve's pen and edge. `pieces` takes, for each curve that was split, its
// pieces in place of it; the split curves are deleted.
void SplitAtJoint(std::vector<EntData*>* curves, const Pt3D& joint, const Pt3D& along,
                  std::unordered_map<EntData*, std::vector<EntData*>>* pieces) {
    const Pt3D ends[2] = {joint - along * kJointReach, joint + along * kJointReach};
    LineClass line(&ends[0], &ends[1]);
    std::vector<EntData*> out;
    std::vector<std::pair<EntData*, int>> work;
    for (EntData* c : *curves)
        work.emplace_back(c, 0);
    while (!work.empty()) {
        auto [e, splits] = work.back();
        work.pop_back();
        auto* curve = dynamic_cast<CurveClass*>(e);
        if (curve == nullptr || splits >= kMostSplits) {
            out.push_back(e);
            continue;
        }
        Pt3D crossings[CURVE_INTERSECT_CAPACITY];
        int count = 0;
        curve_Intersect(curve, &line, 0, crossings, &count);
        const Pt3D* at = nullptr;
        for (int k = 0; k < count && at == nullptr; ++k)
            if (!NearEnd(*curve, crossings[k]))
                at = &crossings[k];
        if (at == nullptr) {
            out.push_back(e);
            continue;
        }
        kelList split;
        curve->SplitAt(at, 1, &split);
        if (split.GetCount() < 2) {
            for (int32_t k = 0; k < split.GetCount(); ++k)
                delete static_cast<EntData*>(split.GetAt(k));
            out.push_back(e);
            continue;
        }
        // Whatever stood for the split curve now stands for its pieces.
        std::vector<EntData*> made;
        for (int32_t k = 0; k < split.GetCount(); ++k) {
            auto* piece = static_cast<EntData*>(split.GetAt(k));
            if (auto* c = dynamic_cast<CurveClass*>(piece)) {
                c->Pen() = curve->Pen();
                c->SetEdgeId(curve->EdgeId());
            }
            piece->Update();
            made.push_back(piece);
            work.emplace_back(piece, splits + 1);
        }
        for (auto& [from, to] : *pieces) {
            std::vector<EntData*> now;
            for (EntData* t : to) {
                if (t == e)
                    now.insert(now.end(), made.begin(), made.end());
                else
                    now.push_back(t);
            }
            to = std::move(now);
        }
        delete e;
    }
    *curves = std::move(out);
}

}  // namespace

void auxview_BuildAlignedSectionView(AuxViewClass& view) {
    view.Settings().needsProjection = 0;
    AuxViewClass* parent = auxview_ParentView(view);
    if (parent == nullptr || parent->Camera() == nullptr)
        return;
    const std::vector<Pt3D> pts = PointsOf(view);
    const int segments = static_cast<int>(pts.size()) - 3;
    if (segments < 1)
        return;
    AuxSectionFrame first;
    if (!auxview_SectionFrame(*parent, view, 0, &first))
        return;
    // Every segment's curves together: each later segment's plane is unfolded about the
    // joints, through the parent's viewing direction, into the plane of the first.
    const Pt3D axis = AxesOf(*parent->Camera()).z * -1.0;
    std::vector<Matrix3D> unfold;  // unfold[k] turns segment k + 1 onto segment k
    std::vector<Pt3D> joints;      // each joint, unfolded as its later segment is
    kelList all;
    AuxSectionGroups allGroups;
    for (int i = 0; i < segments; ++i) {
        AuxSectionFrame f;
        if (!auxview_SectionFrame(*parent, view, i, &f) || !SetFrameCamera(view, f))
            continue;
        kelList curves;
        AuxSectionGroups groups;
        auxview_SliceModel(*parent, view, f.reference, f.normal, &curves, &groups);
        if (view.Settings().sectionOptionB == 0)
            auxview_CutModelHiddenLines(*parent, view, f.reference, f.normal, &curves);
        if (i > 0) {
            const Pt3D joint = pts[static_cast<size_t>(i + 2)];
            Pt3D previous = joint - pts[static_cast<size_t>(i + 1)];
            Pt3D next = pts[static_cast<size_t>(i + 3)] - joint;
            Matrix3D m;
            if (Unit(&previous) && Unit(&next)) {
                const double s = GEOM_AngleAbout(joint + next, joint, joint + previous, axis);
                if (std::abs(s) > 1e-9 && std::abs(s - 360.0) > 1e-9)
                    Matrix3D_RotationAboutAxis(joint, axis, s, &m);
            }
            unfold.push_back(m);
            Pt3D unfoldedJoint = joint;
            for (int k = i - 1; k >= 0; --k) {
                for (int32_t c = 0; c < curves.GetCount(); ++c)
                    static_cast<EntData*>(curves.GetAt(c))->Transform(2, unfold[static_cast<size_t>(k)]);
                Pt3D_TransformArray(1, &unfoldedJoint, unfold[static_cast<size_t>(k)]);
            }
            joints.push_back(unfoldedJoint);
        }
        for (int32_t c = 0; c < curves.GetCount(); ++c)
            all.Add(curves.GetAt(c));
        for (auto& g : groups)
            allGroups.push_back(std::move(g));
    }
    SetFrameCamera(view, first);
    // Laid into the first segment's plane.
    kelList flat;
    std::unordered_map<EntData*, EntData*> replaced;
    for (int32_t i = 0; i < all.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(all.GetAt(i));
        auto* curve = dynamic_cast<CurveClass*>(e);
        if (curve == nullptr) {
            flat.Add(e);
            continue;
        }
        CurveClass* p = curve->ProjectToPlane(&first.reference, &first.normal, 0);
        if (p != nullptr) {
            p->Pen() = curve->Pen();
            p->SetEdgeId(curve->EdgeId());
            p->Update();
            flat.Add(p);
            replaced[e] = p;
        }
    }
    for (int32_t i = 0; i < all.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(all.GetAt(i));
        if (dynamic_cast<CurveClass*>(e) != nullptr)
            delete e;
    }
    // Split where they cross the joints, seen along the parent's viewing direction, so
    // that every curve lies on one segment's side.
    std::unordered_map<EntData*, std::vector<EntData*>> standsFor;
    for (const auto& [from, to] : replaced)
        standsFor[from] = {to};
    std::vector<EntData*> pieces;
    for (int32_t i = 0; i < flat.GetCount(); ++i)
        pieces.push_back(static_cast<EntData*>(flat.GetAt(i)));
    for (const Pt3D& joint : joints) {
        // Into the first plane, as the curves were.
        const Pt3D onPlane = joint - first.normal * ((joint - first.reference) * first.normal);
        SplitAtJoint(&pieces, onPlane, axis, &standsFor);
    }
    flat.RemoveAll();
    for (EntData* e : pieces)
        flat.Add(e);
    for (auto& g : allGroups) {
        std::vector<EntData*> kept;
        for (EntData* c : g) {
            const auto found = standsFor.find(c);
            if (found != standsFor.end())
                kept.insert(kept.end(), found->second.begin(), found->second.end());
        }
        g = std::move(kept);
    }
    FinishGenerated(view, flat, &allGroups);
}
