// Render decals: what the base operations see of the decal's points, its
// extents, picking inside the outline and drawing (see kelrenderdecal.h).
#include <algorithm>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"

// Sets the point count the base operations see for the life of a call.
class DecalSeenPoints {
  public:
    explicit DecalSeenPoints(kelRenderDecal& decal) : decal_(decal), before_(decal.seenPoints_) {
        const bool editable = (decal.Flags().displayOptions & 1) != 0 && !decal.LockNormal();
        decal.seenPoints_ = std::min<int32_t>(decal.AllocatedPts(), editable ? 2 : 1);
    }
    ~DecalSeenPoints() { decal_.seenPoints_ = before_; }
    DecalSeenPoints(const DecalSeenPoints&) = delete;
    DecalSeenPoints& operator=(const DecalSeenPoints&) = delete;

  private:
    kelRenderDecal& decal_;
    int32_t before_;
};

namespace {

// Whether p lies inside the closed outline made of the segments (points 2i,
// 2i + 1), by the parity of the segments a ray from p along +x crosses (an
// end counting as above the ray's line). The segments may come in any order,
// as the arcs of a wrapped outline do.
bool InsideSegments(const Pt3D& p, const Pt3D* points, int count) {
    bool inside = false;
    for (int i = 0; i + 1 < count; i += 2) {
        const Pt3D& a = points[i];
        const Pt3D& b = points[i + 1];
        if ((a.y > p.y) == (b.y > p.y))
            continue;
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x > p.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace

int32_t kelRenderDecal::NumDefPts() const {
    return seenPoints_ >= 0 ? seenPoints_ : AllocatedPts();
}

void kelRenderDecal::ComputeExtents(int flags) {
    DecalSeenPoints seen(*this);
    EntData::ComputeExtents(flags);
}

void kelRenderDecal::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    DecalSeenPoints seen(*this);
    const EntServices& s = ent_Services();
    const bool toView = (flags & EXT_VIEW) != 0;
    auto extend = [&](const Pt3D& world) {
        const Pt3D p = toView ? s.WorldToView(world) : world;
        *min = Pt3D(std::min(min->x, p.x), std::min(min->y, p.y), std::min(min->z, p.z));
        *max = Pt3D(std::max(max->x, p.x), std::max(max->y, p.y), std::max(max->z, p.z));
    };
    const DPt3D* outline = DPoints();
    if ((Flags().displayOptions & 1) != 0 || !outline)
        for (int32_t i = 0; i < NumDefPts(); ++i)
            extend(RefPts(i));
    for (int32_t i = 0; outline && i < NumDPoints(); ++i)
        extend(Pt3D(outline[i].x, outline[i].y, outline[i].z));
}

int kelRenderDecal::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    {
        DecalSeenPoints seen(*this);
        if (EntData::Pick(request, hit, hitData) != 0)
            return 1;
    }
    HitTestPort& port = hittest_Port();
    double rect[4] = {0.0, 0.0, 0.0, 0.0};
    if (!hittest_PickBox(request, hitData, rect))
        return 0;
    Pt3D points[DECAL_MAX_DRAW_POINTS + 1];
    // The outline without the three axis segments, seen in the view.
    const int outline = BuildDrawPoints(points, -1.0) - 6;
    if (outline <= 0)
        return 0;
    const EntServices& s = ent_Services();
    for (int i = 0; i < outline; ++i)
        points[i] = s.WorldToView(points[i]);
    const Pt3D centre((rect[0] + rect[2]) / 2.0, (rect[1] + rect[3]) / 2.0, 0.0);
    if (!InsideSegments(centre, points, outline))
        return 0;
    port.Selection_StoreEntityHit(hit, *this, 2, RefPts(0));
    return 1;
}

void kelRenderDecal::Draw(int mode) {
    DecalSeenPoints seen(*this);
    EntServices& s = ent_Services();
    // The outline lies on the solid's face: offset, it shows in front of the
    // shaded face instead of flickering through it.
    const int renderMode = s.RenderMode();
    s.gl_EdgeOffset(0, renderMode);
    EntData::Draw(mode);
    if (NumDefPts() == 2) {
        const Pt3D line[2] = {RefPts(0), RefPts(1)};
        s.draw_PolyLine3D(line, 2, Pen());
    }
    s.gl_EdgeOffset(1, renderMode);
}

void kelRenderDecal::DrawDefPoints(int mode, int marker) {
    if (NumDefPts() >= AllocatedPts() || (mode != 2 && mode != 4)) {
        EntData::DrawDefPoints(mode, marker);
        return;
    }
    for (int32_t i = 0; i < NumDefPts(); ++i)
        ent_Services().draw_Diamond3D(RefPts(i), marker, mode);
}
