// The builders of the views derived from a parent view (see auxview.h): the auxiliary
// view folded out of its parent along a fold line, and the detail view that shows what
// the parent shows inside a circle.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "modeling/acis/hidden/interactive.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curveclip/trim_clip.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/secdim.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"
#include "modeling/hlm/d3ehl.h"

namespace {

double Length(const Pt3D& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Pt3D Unit(const Pt3D& v) {
    const double l = Length(v);
    return l > 0 ? v * (1.0 / l) : Pt3D(0, 0, 1);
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

void SetPoint(EntData& e, int index, const Pt3D& p) {
    std::vector<Pt3D> pts;
    for (int32_t k = 0; k < e.NumDefPts(); ++k)
        pts.push_back(*e.AccessPts(k));
    if (static_cast<int>(pts.size()) <= index)
        pts.resize(static_cast<size_t>(index) + 1, p);
    pts[static_cast<size_t>(index)] = p;
    e.SetPtsArray(std::move(pts));
}

// The curves of the entities through a camera as the current mode asks: 1 when they were
// made, 0 when the computation failed, -1 when the entities hold no body, 2 when the mode
// makes no edge curves.
int16_t EdgeCurves(ViewClass& camera, int16_t mode, double patternScale, kelList& entities, kelList* out,
                   const uint8_t pens[5]) {
    if (auxview_IsLineMode(mode)) {
        const D3ehlCamera driverCamera{&camera, 1};
        return d3ehl_ComputeHiddenLines(driverCamera, patternScale, 0, &entities, out, pens);
    }
    if (mode == AUXVIEW_KERNEL_HIDDEN_LINE_MODE)
        return GEI_ComputeInteractiveHiddenLine(&camera, mode, patternScale, 0, &entities, out, 0);
    return 2;
}

// The mark's first two points and its reversed flag: the fold line of an auxiliary view.
bool FoldLine(AuxViewClass& view, Pt3D* a, Pt3D* b, bool* reversed) {
    *reversed = false;
    if (EntData* mark = auxview_ViewMark(view); mark != nullptr && mark->NumDefPts() >= 2) {
        if (mark->Flags().NeedsRegen() != 0)
            mark->Update();
        *a = *mark->AccessPts(0);
        *b = *mark->AccessPts(1);
        if (auto* dimension = dynamic_cast<DimenClass*>(mark))
            *reversed = secdim_IsReversed(*dimension);
        if (view.NumDefPts() == 2) {
            SetPoint(view, 2, *a);
            SetPoint(view, 3, *b);
        }
        return true;
    }
    if (view.NumDefPts() < 4)
        return false;
    *a = *view.AccessPts(2);
    *b = *view.AccessPts(3);
    return true;
}

}  // namespace

void auxview_BuildAuxiliaryView(AuxViewClass& view) {
    AuxViewSettings& s = view.Settings();
    AuxViewClass* parent = auxview_ParentView(view);
    ViewClass* camera = view.Camera();
    if (parent == nullptr || parent->Camera() == nullptr || camera == nullptr)
        return;
    Pt3D a, b;
    bool markReversed = false;
    if (!FoldLine(view, &a, &b, &markReversed))
        return;
    AuxViewCamera folded;
    if (!auxview_AuxiliaryCamera(parent->Camera()->ViewDirection(), a, b, s.reverseDirection != 0, &folded))
        return;
    // A mark drawn reversed looks from the other side of the fold line.
    if (markReversed)
        folded.eye = folded.target * 2.0 - folded.eye;
    camera->SetEyeAndTarget(folded.eye, folded.target, folded.up);

    kelList shown;
    parent->CollectParents(LINK_AUXVIEW_PARENT, &shown);
    if (shown.GetCount() == 0)
        return;
    kelList result;
    if (auxview_IsShadedMode(s.drawMode)) {
        auxview_CopyModelForShading(view, shown, &result);
        auxview_ReplaceGeneratedByMatch(view, result);
        return;
    }
    const int16_t r =
        EdgeCurves(*camera, s.drawMode, s.hiddenPatternScale, shown, &result, s.edgePens.data());
    if (r != 1) {
        // Another mode leaves the generated entities as they are; a failure keeps them.
        DeleteAll(result);
        return;
    }
    const Color8 foreground = auxview_DrawPort().ForegroundColor();
    for (int32_t i = 0; i < result.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(result.GetAt(i));
        curve->Flags().ownerViewId = view.GetId();
        curve->Pen().SetColor(foreground);
        if (s.drawMode == AUXVIEW_KERNEL_HIDDEN_LINE_MODE && curve->Type() == ENT_LINE &&
            curve->IsSubType() == 2)
            curve->Update();
    }
    auxview_ReplaceGeneratedByMatch(view, result);
}

EntData* auxview_MakeDetailCircle(AuxViewClass& view) {
    EntData* mark = auxview_ViewMark(view);
    if (mark == nullptr || mark->Type() != ENT_DIMENSION || mark->NumDefPts() < 2 || view.Camera() == nullptr)
        return nullptr;
    const Pt3D centre = *mark->AccessPts(0);
    const double radius = Length(*mark->AccessPts(1) - centre);
    if (!(radius > 0))
        return nullptr;
    auto* circle = new CircleClass(centre, radius, Unit(view.Camera()->ViewDirection()));
    circle->Update();
    circle->Pen().SetColor(auxview_DrawPort().ForegroundColor());
    return circle;
}

namespace {

// The parent's shown curves, its hatches' lines among them.
void CollectParentShown(AuxViewClass& parent, kelList* shown, std::vector<std::unique_ptr<EntData>>* made) {
    kelList children;
    parent.CollectChildren(LINK_AUXVIEW_CHILD, &children);
    parent.CollectChildren(LINK_AUXVIEW_COPY, &children);
    parent.CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &children);
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(children.GetAt(i));
        shown->Add(e);
        if (auto* hatch = dynamic_cast<HatchClass*>(e); hatch != nullptr && e->Type() == ENT_HATCH) {
            std::vector<EntData*> lines;
            hatch->Explode(&lines);
            for (EntData* line : lines) {
                made->emplace_back(line);
                shown->Add(line);
            }
        }
    }
}

// The detail solid: the union of the shown solids and surfaces cut by the cylinder through
// the circle, as a free surface with the detail marker; null when there is nothing to cut.
EntData* DetailSolid(AuxViewClass& view, AuxViewClass& parent, kelList& shown, const CircleClass& circle) {
    std::vector<EntData*> sources;
    for (int32_t i = 0; i < shown.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(shown.GetAt(i));
        if (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF)
            sources.push_back(e);
    }
    if (sources.empty() && !auxview_IsShadedMode(parent.Settings().drawMode)) {
        kelList model;
        parent.CollectParents(LINK_AUXVIEW_PARENT, &model);
        for (int32_t i = 0; i < model.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(model.GetAt(i));
            if (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF)
                sources.push_back(e);
        }
    }
    std::vector<tvk::BodyPtr> bodies;
    for (EntData* e : sources) {
        tvk::BodyPtr body;
        if (GEI_CopyBody(e, &body) == 1 && body)
            bodies.push_back(body);
    }
    if (bodies.empty())
        return nullptr;
    const tvk::OpResult cut =
        auxview_DetailSolidBody(bodies, circle.GetCenter(), circle.GetNormal(), circle.GetRadius());
    if (!cut.ok() || !cut.body)
        return nullptr;
    auto solid = std::make_unique<ASurfClass>();
    solid->SetSubType(AUXVIEW_DETAIL_SOLID_KIND);
    solid->fields.ShortParam1 = AUXVIEW_DETAIL_SOLID_MARKER;
    if (GEI_ReplaceBody(solid.get(), KernelObject::OfBody(cut.body), true) != 1)
        return nullptr;
    EntData::CopyAttributes(sources.front(), solid.get());
    solid->SetLayer(view.GetLayer(), solid.get());
    solid->Flags().hiddenState = 0;
    return solid.release();
}

bool IsDetailSolid(const EntData& e) {
    const auto* surface = dynamic_cast<const ASurfClass*>(&e);
    return surface != nullptr && e.Type() == ENT_ASURF &&
           const_cast<EntData&>(e).IsSubType() == AUXVIEW_DETAIL_SOLID_KIND &&
           surface->fields.ShortParam1 == AUXVIEW_DETAIL_SOLID_MARKER;
}

// The parent's mode while a detail view of mode 18 builds from its shaded picture.
class ParentModeScope {
  public:
    ParentModeScope(AuxViewClass& view, AuxViewClass& parent) : parent_(parent) {
        active_ = view.Settings().drawMode == 18;
        if (!active_)
            return;
        saved_ = parent_.Settings().drawMode;
        parent_.Settings().drawMode = 17;
        auxview_BuildProjection(parent_);
    }
    ~ParentModeScope() {
        if (!active_)
            return;
        // A parent of mode 18 rebuilds its hidden lines (mode 7) and keeps its mode.
        if (saved_ == 18) {
            parent_.Settings().drawMode = 7;
        } else {
            parent_.Settings().drawMode = saved_;
        }
        auxview_BuildProjection(parent_);
        if (saved_ == 18)
            parent_.Settings().drawMode = 18;
    }
    ParentModeScope(const ParentModeScope&) = delete;
    ParentModeScope& operator=(const ParentModeScope&) = delete;

  private:
    AuxViewClass& parent_;
    bool active_ = false;
    int16_t saved_ = 0;
};

// Carries the curves into the plane of the circle's frame (the circle's plane becomes
// z = 0 with its centre at the origin) or back: the circle clip works in that plane.
Matrix3D CircleFrame(const CircleClass& circle) {
    const Pt3D n = Unit(circle.GetNormal());
    const Pt3D helper = std::abs(n.x) < 0.9 ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
    const Pt3D u = Unit(helper ^ n);
    const Pt3D v = n ^ u;
    const Pt3D c = circle.GetCenter();
    Matrix3D m;
    // Row vectors: p' = p * m.
    m.m[0][0] = u.x, m.m[0][1] = v.x, m.m[0][2] = n.x, m.m[0][3] = 0;
    m.m[1][0] = u.y, m.m[1][1] = v.y, m.m[1][2] = n.y, m.m[1][3] = 0;
    m.m[2][0] = u.z, m.m[2][1] = v.z, m.m[2][2] = n.z, m.m[2][3] = 0;
    m.m[3][0] = -(c.x * u.x + c.y * u.y + c.z * u.z);
    m.m[3][1] = -(c.x * v.x + c.y * v.y + c.z * v.z);
    m.m[3][2] = -(c.x * n.x + c.y * n.y + c.z * n.z);
    m.m[3][3] = 1;
    m.SetType(MATRIX3D_COMBINED);
    return m;
}

}  // namespace

void auxview_BuildDetailView(AuxViewClass& view) {
    AuxViewSettings& s = view.Settings();
    AuxViewClass* parent = auxview_ParentView(view);
    if (parent == nullptr)
        return;
    if (EntData* mark = auxview_ViewMark(view); mark != nullptr && mark->NumDefPts() >= 2) {
        SetPoint(view, 2, *mark->AccessPts(0));
        SetPoint(view, 3, *mark->AccessPts(1));
        view.Pen().SetPattern(mark->Pen().GetPattern());
        view.Pen().SetPatScale(mark->Pen().GetPatScale());
        s.hiddenLineOption = parent->Settings().hiddenLineOption;
        s.hiddenLineParameter = parent->Settings().hiddenLineParameter;
        s.edgePens = parent->Settings().edgePens;
    }
    ParentModeScope parentModeScope(view, *parent);

    kelList shown;
    std::vector<std::unique_ptr<EntData>> hatchLines;
    CollectParentShown(*parent, &shown, &hatchLines);
    std::unique_ptr<EntData> circle(auxview_MakeDetailCircle(view));
    auto* c = dynamic_cast<CircleClass*>(circle.get());
    if (c == nullptr)
        return;

    // Hidden lines of a parent that is shaded: the driver over what it shows, through the
    // parent's camera.
    kelList computed;
    const int16_t parentMode = parent->Settings().drawMode;
    if ((auxview_IsLineMode(s.drawMode) || s.drawMode == AUXVIEW_KERNEL_HIDDEN_LINE_MODE) &&
        auxview_IsShadedMode(parentMode) && parent->Camera() != nullptr) {
        const D3ehlCamera driverCamera{parent->Camera(), 1};
        if (d3ehl_ComputeHiddenLines(driverCamera, 0.0, 0, &shown, &computed, s.edgePens.data()) != 1)
            DeleteAll(computed);
        for (int32_t i = 0; i < computed.GetCount(); ++i)
            shown.Add(computed.GetAt(i));
    }

    // Everything laid in the circle's plane, carried into its frame, clipped there and
    // carried back.
    const Pt3D centre = c->GetCenter();
    const Pt3D normal = Unit(c->GetNormal());
    const Matrix3D toFrame = CircleFrame(*c);
    Matrix3D fromFrame;
    if (Matrix3D_Inverse(toFrame, &fromFrame) != 1)
        return;
    fromFrame.SetType(MATRIX3D_COMBINED);
    kelList projected;
    for (int32_t i = 0; i < shown.GetCount(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(shown.GetAt(i)));
        if (curve == nullptr)
            continue;
        CurveClass* p = curve->ProjectToPlane(&centre, &normal, 0);
        if (p == nullptr)
            continue;
        p->Pen() = curve->Pen();
        p->Flags().layer = curve->Flags().layer;
        p->SetEdgeId(curve->EdgeId());
        p->Transform(2, toFrame);
        projected.Add(p);
    }
    DeleteAll(computed);
    CircleClass flatCircle(Pt3D(0, 0, 0), c->GetRadius(), Pt3D(0, 0, 1));
    flatCircle.Update();
    kelList clipped;
    trim_ClipToCircle(&projected, &clipped, flatCircle);
    std::unordered_set<void*> kept;
    for (int32_t i = 0; i < clipped.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(clipped.GetAt(i));
        kept.insert(e);
        e->Flags().SetDeleteState(0);
        e->Transform(2, fromFrame);
        e->Update();
    }
    for (int32_t i = 0; i < projected.GetCount(); ++i) {
        if (kept.count(projected.GetAt(i)) == 0)
            delete static_cast<EntData*>(projected.GetAt(i));
    }

    EntData* solid = auxview_IsShadedMode(s.drawMode) ? DetailSolid(view, *parent, shown, *c) : nullptr;
    kelList old;
    link_ForEachChild(view.LinkHead(), LINK_AUXVIEW_CHILD, CollectChild, &old);
    auxview_ReplaceGeneratedByMatch(view, clipped);
    // A new detail solid replaces those of the last generation (deleted, kept for undo);
    // it is never matched by geometry, as its body is what changes. The hidden-line pass,
    // which builds none, leaves the shading pass's solid.
    if (solid != nullptr || s.hiddenLinePass == 0) {
        for (int32_t i = 0; i < old.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(old.GetAt(i));
            if (IsDetailSolid(*e))
                e->Flags().SetDeleteState(ENT_DELETED);
        }
    }
    if (solid != nullptr) {
        solid->Flags().ownerViewId = view.GetId();
        link_Add(&view, solid, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
        if (ModelList == nullptr || !ModelList->Append(solid)) {
            link_RemoveAll(solid, 0, 0);
            delete solid;
        }
    }
}
