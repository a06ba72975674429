// The display mode, hidden-line pieces, wire curves and sorted lit facets of
// the page writers.
#include "modeling/files/page_content/page_content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "modeling/acis/draw/body_curves.h"
#include "modeling/acis/hidden/interactive.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/kernel_view.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/render_modes/render_options.h"

// Turns an entity into what a page writer draws: wire curves, hidden-line pieces, or lit facets in
// painting order, with small tests that sort the display modes. Curves computed for the page go
// into an owning list, whose destructor deletes them, while curves the entity keeps are handed out
// as plain pointers. Both the entity and the list must therefore outlive the vectors returned.
// Silhouettes and hidden lines need a kernel view; facets can be made without any view.
PageOwnedList::~PageOwnedList() {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<EntData*>(list.GetAt(i));
}

// The pointers are borrowed and end with the list.
std::vector<EntData*> PageOwnedList::Entities() const {
    std::vector<EntData*> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.push_back(static_cast<EntData*>(list.GetAt(i)));
    return out;
}

int PAGE_DisplayMode() {
    // Without render options the page falls back to wireframe.
    return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->staticMode) : RENDER_WIREFRAME;
}

bool PAGE_HiddenLineMode(int mode) {
    return mode == RENDER_HIDDEN || mode == RENDER_HIDDEN_DIMMED;
}

bool PAGE_ShadedMode(int mode) {
    // Relies on the order of the mode constants: a mode placed between these two counts as shaded.
    return mode >= RENDER_GOURAUD && mode <= RENDER_PHONG_EDGES;
}

bool PAGE_EdgedMode(int mode) {
    return mode == RENDER_GOURAUD_EDGES || mode == RENDER_PHONG_EDGES;
}

// The result mixes the entity's own curves with curves owned by the list, so the caller deletes
// none of them. Entities other than solids and surfaces give an empty result.
std::vector<EntData*> PAGE_WireCurves(EntData& entity, const ModelView* view, PageOwnedList* made) {
    std::vector<EntData*> out;
    auto add = [&out](const std::vector<std::unique_ptr<CurveClass>>& list) {
        for (const auto& curve : list)
            if (curve != nullptr)
                out.push_back(curve.get());
    };
    const std::vector<std::unique_ptr<CurveClass>>* kept = nullptr;
    if (auto* solid = dynamic_cast<SolidClass*>(&entity)) {
        // A solid may have no curves yet. They are made before any pointer is taken, because the
        // vector returned points straight into the solid's lists.
        if (solid->EdgeCurves().empty())
            solid->TessellateCurves(0);
        add(solid->EdgeCurves());
        add(solid->IsoCurves());
        kept = &solid->SilhouetteCurves();
    } else if (auto* surface = dynamic_cast<ASurfClass*>(&entity)) {
        add(surface->EdgeCurves());
        add(surface->IsoCurves());
        kept = &surface->SilhouetteCurves();
    } else {
        return out;
    }
    // The silhouettes the entity keeps were made for the window's view and only when its
    // setting asks for them; the page's own are made from the page's eye.
    const auto* camera = dynamic_cast<const KernelView*>(view);
    // New silhouettes need both an eye and a list to own them; lacking either, the kept ones are
    // used.
    if (camera == nullptr || made == nullptr) {
        add(*kept);
        return out;
    }
    Pt3D eye, target;
    double nearDistance = 0, farDistance = 0;
    camera->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
    // The list may already hold curves of earlier entities. Starting at the old count leaves those
    // alone: with 5 present and 3 added, the loop runs over 5 to 7.
    const int32_t before = made->list.GetCount();
    GEI_MakeSilhouetteCurves(&entity, eye, target, &made->list);
    Color8 colour;
    entity.GetColor(&colour);
    for (int32_t i = before; i < made->list.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(made->list.GetAt(i));
        // The new curves take the entity's pen and colour, so they match its other lines.
        curve->Pen() = entity.Pen();
        curve->SetColor(colour);
        out.push_back(curve);
    }
    return out;
}

void PAGE_HiddenLineCurves(EntData& entity, int mode, const ModelView* view, PageOwnedList* out) {
    const auto* camera = dynamic_cast<const KernelView*>(view);
    if (camera == nullptr || out == nullptr)
        return;
    kelList input;
    input.Add(&entity);
    // The computation sees the entity as unselected; the flag is put back afterwards, so the
    // selection is unchanged for the user.
    const auto selected = entity.Flags().selected;
    entity.Flags().SetSelected(0);
    GEI_ComputeInteractiveHiddenLine(camera, static_cast<int16_t>(mode), 0.0, 0, &input, &out->list, 0);
    entity.Flags().selected = selected;
}

namespace {

// The cross product of the edges from a to b and a to c, not scaled to length 1. It is zero when
// the three points lie on a line, so callers check the length before dividing.
Pt3D Normal(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    return Pt3D(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
}

double Length(const Pt3D& n) {
    return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
}

}  // namespace

// The corners returned are in world coordinates; the view's coordinates serve only for depth and
// light. An entity without a facet mesh gives an empty result.
std::vector<PageFacet> PAGE_ShadedFacets(EntData& entity, const ModelView* view) {
    std::vector<PageFacet> out;
    FacetMeshView mesh;
    if (!Ent_GetFacetMesh(&entity, &mesh) || mesh.points == nullptr || mesh.facets == nullptr)
        return out;
    Color8 base;
    entity.GetColor(&base);
    // Pure black and pure white give way to a middle grey; black times any light stays black and
    // would show no shading.
    if ((base.red == 0 && base.green == 0 && base.blue == 0) ||
        (base.red == 255 && base.green == 255 && base.blue == 255))
        base = Color8(128, 128, 128);
    std::vector<Pt3D> inView(static_cast<std::size_t>(std::max<int32_t>(0, mesh.pointCount)));
    for (int32_t i = 0; i < mesh.pointCount; ++i)
        inView[static_cast<std::size_t>(i)] = Pt3D(mesh.points[i].x, mesh.points[i].y, mesh.points[i].z);
    // The copy must come before the conversion below, which overwrites inView in place. Without a
    // view both stay equal and depth is the world z.
    const std::vector<Pt3D> world = inView;
    if (view != nullptr && !inView.empty())
        view->WorldToViewPoints(static_cast<int32_t>(inView.size()), inView.data(), 0);

    // Triangles, a warped quadrilateral split in two, each with its depth.
    struct Facet {
        // A triangle has -1 as its fourth corner, so only the first count entries may be used as
        // indices.
        std::array<int32_t, 4> corners;
        int count;
        double depth;
    };
    std::vector<Facet> facets;
    facets.reserve(static_cast<std::size_t>(std::max<int32_t>(0, mesh.facetCount)));
    auto valid = [&](int32_t k) { return k >= 0 && k < mesh.pointCount; };
    // The depth is the mean view z of the corners: 1, 2 and 6 give 3. Facets of equal depth keep
    // their mesh order in the stable sort.
    auto add = [&](std::array<int32_t, 4> c, int count) {
        double depth = 0;
        for (int i = 0; i < count; ++i)
            depth += inView[static_cast<std::size_t>(c[static_cast<std::size_t>(i)])].z;
        facets.push_back({c, count, depth / count});
    };
    for (int32_t f = 0; f < mesh.facetCount; ++f) {
        const FacetRec& r = mesh.facets[f];
        // A facet with a bad index among its first three corners is dropped; a bad fourth one only
        // makes it a triangle.
        if (!valid(r.point0) || !valid(r.point1) || !valid(r.point2))
            continue;
        if (r.point3 < 0 || !valid(r.point3)) {
            add({r.point0, r.point1, r.point2, -1}, 3);
            continue;
        }
        const Pt3D& a = world[static_cast<std::size_t>(r.point0)];
        const Pt3D& d = world[static_cast<std::size_t>(r.point3)];
        const Pt3D n =
            Normal(a, world[static_cast<std::size_t>(r.point1)], world[static_cast<std::size_t>(r.point2)]);
        const double length = Length(n);
        // The distance of the fourth corner from the plane of the first three. A unit square with
        // that corner lifted by 0.1 gives 0.1 and is split; when the first three lie on a line
        // there is no plane, and 0 keeps the facet whole.
        const double off =
            length > 0 ? std::fabs(n.x * (d.x - a.x) + n.y * (d.y - a.y) + n.z * (d.z - a.z)) / length : 0;
        if (off > 1e-14) {
            // Both halves share the diagonal from point0 to point2 and keep the facet's direction
            // of turn.
            add({r.point0, r.point1, r.point2, -1}, 3);
            add({r.point2, r.point3, r.point0, -1}, 3);
        } else {
            add({r.point0, r.point1, r.point2, r.point3}, 4);
        }
    }
    // Far facets first, so that near ones paint over them.
    std::stable_sort(facets.begin(), facets.end(),
                     [](const Facet& x, const Facet& y) { return x.depth < y.depth; });
    out.reserve(facets.size());
    for (const Facet& facet : facets) {
        PageFacet lit;
        for (int i = 0; i < facet.count; ++i)
            lit.corners.push_back(
                world[static_cast<std::size_t>(facet.corners[static_cast<std::size_t>(i)])]);
        // Three corners are enough, as a quadrilateral kept whole counts as flat.
        const Pt3D n = Normal(inView[static_cast<std::size_t>(facet.corners[0])],
                              inView[static_cast<std::size_t>(facet.corners[1])],
                              inView[static_cast<std::size_t>(facet.corners[2])]);
        // The absolute value below lights front and back alike, whichever way the corners turn.
        // Light runs from 0.35 edge-on to 1 facing the viewer, and a facet without area gets 0.35.
        const double length = Length(n);
        // Lit from the viewer: the facet's turn towards the view direction.
        const double light = 0.35 + 0.65 * (length > 0 ? std::fabs(n.z) / length : 0);
        // Colours leave as fractions of 1: grey 128 on a facet tilted by 60 degrees has light
        // 0.675 and gives about 0.339.
        lit.red = base.red / 255.0 * light;
        lit.green = base.green / 255.0 * light;
        lit.blue = base.blue / 255.0 * light;
        out.push_back(std::move(lit));
    }
    return out;
}
