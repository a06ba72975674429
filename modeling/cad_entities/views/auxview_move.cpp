// Moving drawing views on the sheet (see auxview_move.h).
#include "modeling/cad_entities/views/auxview_move.h"

#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Two screen axes are one when their directions differ by less than this.
constexpr double kSameAxis = 1e-6;
// Two scales are one within this share of either.
constexpr double kSameScale = 1e-6;
// The model origins of two lined-up views lie on one line within this share of the
// frame's width (rounding of the frames and windows).
constexpr double kOnOneLine = 1e-3;

Pt3D Unit(const Pt3D& v) {
    const double l = std::sqrt(v * v);
    return l > 1e-12 ? v * (1.0 / l) : Pt3D(0, 0, 0);
}

// The camera's screen axis (x: 1, 0; y: 0, 1) in model space.
Pt3D ScreenAxis(const ViewClass& camera, double x, double y) {
    return Unit(camera.ViewToWorld(Pt3D(x, y, 0)) - camera.ViewToWorld(Pt3D(0, 0, 0)));
}

bool Same(const Pt3D& a, const Pt3D& b) {
    const Pt3D d = a - b;
    return d * d < kSameAxis * kSameAxis;
}

bool Movable(const AuxViewClass* v) {
    return v != nullptr && v->Flags().deleteState == 0 && v->IsVisible() && v->Camera() != nullptr &&
           v->NumDefPts() >= 2;
}

bool FromParentView(const AuxViewClass& view) {
    const uint8_t kind = view.IsSubType();
    return kind == AUXVIEW_SECTION || kind == AUXVIEW_ALIGNED_SECTION || kind == AUXVIEW_AUXILIARY;
}

// The drawing view a section or auxiliary view was cut from.
AuxViewClass* ParentView(const AuxViewClass& view) {
    EntData* parent = nullptr;
    for (int n = 1;
         link_FindParent(const_cast<AuxViewClass&>(view).LinkHead(), LINK_AUXVIEW_PARENT, n, &parent); ++n)
        if (AuxViewClass* v = auxview_Of(parent); Movable(v))
            return v;
    return nullptr;
}

// The sheet direction across the cutting or fold line (points 2 and 3, in the parent
// camera's model space) as the parent shows it.
bool AcrossFoldLine(const AuxViewClass& parent, const AuxViewClass& view, Pt3D* along) {
    if (view.NumDefPts() < 4 || parent.Camera() == nullptr)
        return false;
    Pt3D ends[2] = {*const_cast<AuxViewClass&>(view).AccessPts(2),
                    *const_cast<AuxViewClass&>(view).AccessPts(3)};
    parent.Camera()->WorldToViewPoints(2, ends);
    const Pt3D a = parent.WindowToSheet(Pt3D(ends[0].x, ends[0].y, 0));
    const Pt3D b = parent.WindowToSheet(Pt3D(ends[1].x, ends[1].y, 0));
    const Pt3D line = b - a;
    const Pt3D across = Unit(Pt3D(-line.y, line.x, 0));
    if (across * across == 0)
        return false;
    *along = across;
    return true;
}

// Two model views seen face on at one scale, one beside (or above) the other: the same
// screen y axis (x axis) and the model origin on one sheet row (column).
bool SideBySide(const AuxViewClass& a, const AuxViewClass& b, Pt3D* along) {
    const double sa = a.GetScale(), sb = b.GetScale();
    if (std::abs(sa - sb) > kSameScale * std::max(std::abs(sa), std::abs(sb)))
        return false;
    const Pt3D oa = a.SheetOrigin(), ob = b.SheetOrigin();
    const Pt3D* pa = const_cast<AuxViewClass&>(a).AccessPts(ENT_PTS_START);
    const double tolerance =
        kOnOneLine * std::max(1e-9, std::abs(pa[1].x - pa[0].x) + std::abs(pa[1].y - pa[0].y));
    const ViewClass& ca = *a.Camera();
    const ViewClass& cb = *b.Camera();
    if (std::abs(oa.y - ob.y) <= tolerance && Same(ScreenAxis(ca, 0, 1), ScreenAxis(cb, 0, 1)) &&
        !Same(ScreenAxis(ca, 1, 0), ScreenAxis(cb, 1, 0))) {
        *along = Pt3D(1, 0, 0);
        return true;
    }
    if (std::abs(oa.x - ob.x) <= tolerance && Same(ScreenAxis(ca, 1, 0), ScreenAxis(cb, 1, 0)) &&
        !Same(ScreenAxis(ca, 0, 1), ScreenAxis(cb, 0, 1))) {
        *along = Pt3D(0, 1, 0);
        return true;
    }
    return false;
}

std::vector<AuxViewClass*> SheetViews() {
    std::vector<AuxViewClass*> views;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (AuxViewClass* v = auxview_Of(e->GetEntity()); Movable(v))
            views.push_back(v);
    return views;
}

// How many model views a model view is lined up with.
int LinedUpCount(const AuxViewClass& view, const std::vector<AuxViewClass*>& views) {
    int count = 0;
    Pt3D along;
    for (const AuxViewClass* v : views)
        if (v != &view && v->IsSubType() == AUXVIEW_MODEL && SideBySide(view, *v, &along))
            ++count;
    return count;
}

bool Skipped(const AuxViewClass* v, const std::vector<const AuxViewClass*>& skip) {
    return std::find(skip.begin(), skip.end(), v) != skip.end();
}

void Shift(AuxViewClass& view, const Pt3D& offset, bool record) {
    if (record) {
        view.Undo(UNDO_PTS, 0);
        view.Undo(UNDO_MISC_DATA, 0);
    }
    Pt3D* pts = view.AccessPts(ENT_PTS_START);
    pts[0] += offset;
    pts[1] += offset;
    view.SyncCamera();
    view.ComputeExtents(17);
}

// The view and, across their lines, the views projected from it (found before anything
// moves: lining up is read from where the views stand).
void Carry(AuxViewClass& view, const Pt3D& offset, bool record, const std::vector<const AuxViewClass*>& skip,
           std::vector<AuxViewClass*>* moved) {
    if (std::find(moved->begin(), moved->end(), &view) != moved->end())
        return;
    const bool first = moved->empty();
    moved->push_back(&view);
    std::vector<std::pair<AuxViewClass*, Pt3D>> children;
    for (AuxViewClass* child : auxview_ProjectedViews(view)) {
        Pt3D along;
        if (!Skipped(child, skip) && auxview_LinedUp(view, *child, &along))
            children.emplace_back(child, along);
    }
    Shift(view, offset, record && !first);
    for (auto& [child, along] : children) {
        const Pt3D across = offset - along * (offset * along);
        if (across * across > 0)
            Carry(*child, across, record, skip, moved);
    }
}

}  // namespace

bool auxview_LinedUp(const AuxViewClass& from, const AuxViewClass& view, Pt3D* along) {
    if (&from == &view || !Movable(&from) || !Movable(&view))
        return false;
    if (FromParentView(view) && ParentView(view) == &from)
        return AcrossFoldLine(from, view, along);
    if (FromParentView(from) && ParentView(from) == &view)
        return AcrossFoldLine(view, from, along);
    if (from.IsSubType() != AUXVIEW_MODEL || view.IsSubType() != AUXVIEW_MODEL)
        return false;
    return SideBySide(from, view, along);
}

AuxViewClass* auxview_ProjectedFrom(const AuxViewClass& view, Pt3D* along) {
    if (!Movable(&view))
        return nullptr;
    if (FromParentView(view)) {
        AuxViewClass* parent = ParentView(view);
        return parent != nullptr && AcrossFoldLine(*parent, view, along) ? parent : nullptr;
    }
    if (view.IsSubType() != AUXVIEW_MODEL)
        return nullptr;
    const std::vector<AuxViewClass*> views = SheetViews();
    const int own = LinedUpCount(view, views);
    bool earlier = true;
    AuxViewClass* best = nullptr;
    int bestCount = -1;
    for (AuxViewClass* v : views) {
        if (v == &view) {
            earlier = false;
            continue;
        }
        Pt3D line;
        if (v->IsSubType() != AUXVIEW_MODEL || !SideBySide(*v, view, &line))
            continue;
        const int count = LinedUpCount(*v, views);
        if ((count > own || (count == own && earlier)) && count > bestCount) {
            best = v;
            bestCount = count;
            *along = line;
        }
    }
    return best;
}

std::vector<AuxViewClass*> auxview_ProjectedViews(const AuxViewClass& view) {
    std::vector<AuxViewClass*> children;
    Pt3D along;
    for (AuxViewClass* v : SheetViews())
        if (v != &view && auxview_ProjectedFrom(*v, &along) == &view)
            children.push_back(v);
    return children;
}

Pt3D auxview_AllowedOffset(const AuxViewClass& view, const Pt3D& offset) {
    Pt3D along;
    if (auxview_ProjectedFrom(view, &along) == nullptr)
        return offset;
    return along * (offset * along);
}

Pt3D auxview_MoveOnSheet(AuxViewClass& view, const Pt3D& offset, bool locked, bool record,
                         const std::vector<const AuxViewClass*>& skip) {
    if (!Movable(&view))
        return Pt3D(0, 0, 0);
    Pt3D step = offset;
    Pt3D along;
    if (locked) {
        const AuxViewClass* parent = auxview_ProjectedFrom(view, &along);
        if (parent != nullptr && !Skipped(parent, skip))
            step = along * (offset * along);
    }
    std::vector<AuxViewClass*> moved;
    Carry(view, step, record, skip, &moved);
    return step;
}
