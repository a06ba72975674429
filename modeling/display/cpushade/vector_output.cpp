// Shaded vector output (see vector_output.h).
#include "modeling/display/cpushade/vector_output.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/cpushade/render_shade.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/math/lines.h"
#include "modeling/ports/solid_port.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"

namespace {

// Turns entity facets into a depth-sorted list of small shaded triangles and paints it, or hands
// the list to a caller. Collector takes each facet from world to view space, splits it, clips it
// to the window and appends the pieces to one shared list. Sort then puts that list in painting
// order, and Shade works out a colour and screen corners for each entry as it is painted. The
// current view must be set, and lights must be collected before shading, which render_VectorOutput
// does itself. The pieces go to the output painter if one is set, otherwise to the facet writer or
// the 2D port.
VectorFacetWriter g_facetWriter;

// Shared by render_VectorOutput and render_CollectEntityFacets: either call empties it, so a list
// handed out by the latter is lost when either one runs again.
std::vector<VectorFacet> g_facets;
// Borrowed, not owned: whoever sets it must set it back to null before the painter is destroyed.
QPainter* g_painter = nullptr;

Pt3D Widen(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

// Collects the triangles of entities into a facet list, split and clipped to
// the current view's window.
class Collector {
  public:
    Collector(const ViewClass& view, std::vector<VectorFacet>& out) : view_(view), out_(out) {
        const ViewWindow w = view.CurrentWindow();
        min_ = w.min;
        max_ = w.max;
        // For a window 200 units wide the longest allowed edge is 10. The window is read once
        // here, so a Collector serves one state of the view only.
        limit_ = 0.05 * (max_.x - min_.x);
    }

    void Entity(EntData& entity, const Color8& colour, int16_t mode);

  private:
    void Facet(const Pt3D* world, const Pt3D* normals, const Color8& colour, int16_t edges, bool cull);
    void Subdivide(const Pt3D* c, const Pt3D& normal, const Color8& colour, int16_t edges, int depth);
    void Add(const Pt3D* c, const Pt3D& normal, const Color8& colour, int16_t edges);
    void Append(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& normal, const Color8& colour,
                int16_t edges);
    // True only if all three corners lie beyond the same side. A triangle passing diagonally
    // outside a window corner can still return false; clipping then reduces it to nothing.
    bool Outside(const Pt3D* c) const {
        return (c[0].x < min_.x && c[1].x < min_.x && c[2].x < min_.x) ||
               (c[0].x > max_.x && c[1].x > max_.x && c[2].x > max_.x) ||
               (c[0].y < min_.y && c[1].y < min_.y && c[2].y < min_.y) ||
               (c[0].y > max_.y && c[1].y > max_.y && c[2].y > max_.y);
    }

    const ViewClass& view_;
    std::vector<VectorFacet>& out_;
    Pt3D min_, max_;
    double limit_;
};

void Collector::Entity(EntData& entity, const Color8& colour, int16_t mode) {
    const int32_t type = entity.Type();
    const int16_t edges =
        (type == ENT_MESH && (mode == RENDER_GOURAUD_EDGES || mode == RENDER_PHONG_EDGES)) ? 1 : 0;
    // Emits one facet record as one or two triangles. A bad vertex index drops the whole record
    // before anything is added, while a bad normal index only leaves that corner with a default
    // normal.
    auto facet = [&](const DPt3D* v, int32_t nv, const DPt3D* n, int32_t nn, const FacetRec& f,
                     const Color8& c, bool cull) {
        const int32_t p[4] = {f.point0, f.point1, f.point2, f.point3};
        const int32_t q[4] = {f.normal0, f.normal1, f.normal2, f.normal3};
        // A point3 of -1 marks a triangle; any other value is taken as a fourth vertex index and
        // checked like the rest.
        const int corners = f.point3 == -1 ? 3 : 4;
        Pt3D world[4], normals[4];
        for (int k = 0; k < corners; ++k) {
            if (p[k] < 0 || p[k] >= nv)
                return;
            world[k] = Widen(v[p[k]]);
            normals[k] = (q[k] >= 0 && q[k] < nn) ? Widen(n[q[k]]) : Pt3D();
        }
        Facet(world, normals, c, edges, cull);
        // The second half of a quad runs 2, 3, 0 after 0, 1, 2, so both halves share the diagonal
        // 0-2 and keep the same winding.
        if (corners == 4) {
            const Pt3D w2[3] = {world[2], world[3], world[0]};
            const Pt3D n2[3] = {normals[2], normals[3], normals[0]};
            Facet(w2, n2, c, edges, cull);
        }
    };
    if (type == ENT_SOLID || type == ENT_ASURF) {
        auto* holder = dynamic_cast<KernelBodyHolder*>(&entity);
        if (holder == nullptr)
            return;
        const FaceListClass* list = holder->CurrentFacetList();
        if (list == nullptr)
            return;
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            // Starts from the entity's colour for each face, so a colour given to one face does
            // not carry over to the next.
            Color8 c = colour;
            if (type == ENT_SOLID)
                solid_Port().FaceColor(entity, list->GetFaceId(i), &c);
            const FacetRec* facets = list->GetFacetsAt(i);
            // Only solids ask for culling. Surfaces and meshes may be seen from behind, and Shade
            // turns their normals towards the viewer instead.
            for (int32_t k = 0; facets != nullptr && k < list->GetFacetCountAt(i); ++k)
                facet(list->GetVerticesAt(i), list->GetVertexCountAt(i), list->GetNormalsAt(i),
                      list->GetNormalCountAt(i), facets[k], c, type == ENT_SOLID);
        }
    } else if (type == ENT_MESH) {
        auto* mesh = dynamic_cast<MeshClass*>(&entity);
        if (mesh == nullptr)
            return;
        for (const FacetRec& f : mesh->Facets())
            facet(mesh->Vertices().data(), mesh->VertexCount(), mesh->Normals().data(), mesh->NormalCount(),
                  f, colour, false);
    }
}

void Collector::Facet(const Pt3D* world, const Pt3D* normals, const Color8& colour, int16_t edges,
                      bool cull) {
    // A solid's facet that faces away from the viewer is hidden by the solid itself.
    const Pt3D viewNormal = view_.Data().normal;
    // The view normal points away from the viewer, so a positive product means a corner faces
    // away. With a view normal of (0, 0, -1), a corner normal of (0, 0, 1) gives -1 and keeps the
    // facet. All three corners must face away, so facets on the silhouette stay.
    if (cull && normals[0] * viewNormal > 0 && normals[1] * viewNormal > 0 && normals[2] * viewNormal > 0)
        return;
    Pt3D normal;
    // Taken from the world corners before they are converted, because shading works in world
    // space. All pieces of the facet share this normal.
    Pt3D_TriangleNormal(&normal, world[0], world[1], world[2]);
    Pt3D c[3] = {world[0], world[1], world[2]};
    view_.WorldToViewPoints(3, c);
    Subdivide(c, normal, colour, edges, 0);
}

void Collector::Subdivide(const Pt3D* c, const Pt3D& normal, const Color8& colour, int16_t edges, int depth) {
    // A piece wholly beyond one side of the window shows nothing.
    if (Outside(c))
        return;
    // Lengths include depth, so a facet seen nearly edge-on is split as finely as one seen
    // face-on, which keeps the mean depth of each piece close to its real depth.
    const double e[3] = {Pt3D_Distance(c[0], c[1]), Pt3D_Distance(c[1], c[2]), Pt3D_Distance(c[2], c[0])};
    const Pt3D cross = (c[1] - c[0]) ^ (c[2] - c[0]);
    // Slivers and collapsed triangles end here, whether they came from the model or from
    // splitting.
    if (0.5 * cross.Length() < 1e-6 || e[0] < 1e-6 || e[1] < 1e-6 || e[2] < 1e-6)
        return;
    // Each level halves the edges: with a limit of 10, an edge of 70 becomes 35, 17.5 and then
    // 8.75, giving up to 64 pieces after three levels. The depth test bounds the recursion if the
    // limit is never met.
    if ((e[0] <= limit_ && e[1] <= limit_ && e[2] <= limit_) || depth > 40) {
        Add(c, normal, colour, edges);
        return;
    }
    // Joining the edge midpoints gives four triangles of the same shape and winding, three at the
    // corners and one in the middle.
    const Pt3D m01 = (c[0] + c[1]) * 0.5, m12 = (c[1] + c[2]) * 0.5, m20 = (c[2] + c[0]) * 0.5;
    const Pt3D parts[4][3] = {{c[0], m01, m20}, {m01, c[1], m12}, {m12, c[2], m20}, {m01, m12, m20}};
    for (const auto& part : parts)
        Subdivide(part, normal, colour, edges, depth + 1);
}

// Clips the triangle to the window (x and y, the depth carried along) and adds
// what is left as a fan of triangles.
void Collector::Add(const Pt3D* c, const Pt3D& normal, const Color8& colour, int16_t edges) {
    std::vector<Pt3D> polygon(c, c + 3);
    // Cuts the polygon against one side of the window: inside points are kept, and a cut point is
    // added wherever an edge crosses. A triangle with one corner outside becomes four points,
    // hence two triangles. An empty polygon stays empty.
    auto clip = [&](auto inside, auto cut) {
        std::vector<Pt3D> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Pt3D& a = polygon[i];
            const Pt3D& b = polygon[(i + 1) % polygon.size()];
            if (inside(a))
                kept.push_back(a);
            if (inside(a) != inside(b))
                kept.push_back(cut(a, b));
        }
        polygon.swap(kept);
    };
    auto atX = [](double x) {
        // The division is never by zero, since a cut is made only when a and b lie on different
        // sides of the line. From a.x = 0 to b.x = 10 a cut at 4 takes 0.4 of the way, in depth as
        // well.
        return [x](const Pt3D& a, const Pt3D& b) { return a + (b - a) * ((x - a.x) / (b.x - a.x)); };
    };
    auto atY = [](double y) {
        return [y](const Pt3D& a, const Pt3D& b) { return a + (b - a) * ((y - a.y) / (b.y - a.y)); };
    };
    clip([&](const Pt3D& p) { return p.x >= min_.x; }, atX(min_.x));
    clip([&](const Pt3D& p) { return p.x <= max_.x; }, atX(max_.x));
    clip([&](const Pt3D& p) { return p.y >= min_.y; }, atY(min_.y));
    clip([&](const Pt3D& p) { return p.y <= max_.y; }, atY(max_.y));
    // The clipped polygon is convex, so a fan from its first point covers it exactly. Fewer than
    // three points add nothing; writing i + 1 < size avoids the unsigned wrap of size - 2.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        Append(polygon[0], polygon[i], polygon[i + 1], normal, colour, edges);
}

void Collector::Append(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& normal, const Color8& colour,
                       int16_t edges) {
    VectorFacet f;
    const Pt3D corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        f.corners[2 * k] = corners[k].x;
        f.corners[2 * k + 1] = corners[k].y;
    }
    // One mean depth stands for the whole piece, both for sorting and for its conversion to the
    // screen. Splitting beforehand keeps the error small.
    f.depth = (a.z + b.z + c.z) / 3.0;
    f.normal[0] = static_cast<float>(normal.x);
    f.normal[1] = static_cast<float>(normal.y);
    f.normal[2] = static_cast<float>(normal.z);
    f.colour[0] = colour.red;
    f.colour[1] = colour.green;
    f.colour[2] = colour.blue;
    f.edges = edges;
    try {
        out_.push_back(f);
    } catch (const std::bad_alloc&) {
        // A list that cannot grow keeps what it has.
    }
}

bool Collected(EntData* entity) {
    const int32_t type = entity->Type();
    return entity->IsVisible() && (type == ENT_SOLID || type == ENT_ASURF || type == ENT_MESH);
}

void Sort(std::vector<VectorFacet>& facets) {
    // Larger depth is nearer, so ascending order paints far pieces first and near ones over them.
    // The stable sort keeps collection order at equal depth, letting the later entity end on top.
    std::stable_sort(facets.begin(), facets.end(),
                     [](const VectorFacet& a, const VectorFacet& b) { return a.depth < b.depth; });
}

// The colour of one entry and its screen corners.
struct Painted {
    Color8 colour;
    int16_t x[3], y[3];
};

Painted Shade(const ViewClass& view, const std::vector<ShadeLight>& lights, const VectorFacet& f) {
    ShadeColour base{f.colour[0] / 255.0, f.colour[1] / 255.0, f.colour[2] / 255.0};
    // Pure black is shaded as mid grey, so that the lighting can show the form.
    if (f.colour[0] == 0 && f.colour[1] == 0 && f.colour[2] == 0)
        base = ShadeColour{0.5, 0.5, 0.5};
    Painted p;
    for (int k = 0; k < 3; ++k)
        view.ViewToScreen(f.corners[2 * k], f.corners[2 * k + 1], f.depth, &p.x[k], &p.y[k]);
    Pt3D point;
    // The colour is computed at the first corner only, and the point goes back to world space to
    // match the normal.
    view.ViewToWorld(f.corners[0], f.corners[1], f.depth, &point.x, &point.y, &point.z);
    const Pt3D viewDirection = -view.Data().normal;
    Pt3D normal(f.normal[0], f.normal[1], f.normal[2]);
    // Flips a normal that points away from the viewer, so both sides of an open surface are lit
    // alike whatever their winding.
    if (normal * viewDirection < 0)
        normal = -normal;
    const ShadeColour c = render_ShadePointWith(lights, point, normal, viewDirection, base);
    p.colour = Color8(render_ToByte(c.r), render_ToByte(c.g), render_ToByte(c.b));
    return p;
}

}  // namespace

int32_t render_EstimateFacets() {
    int64_t total = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || !Collected(entity))
            continue;
        if (entity->Type() == ENT_MESH) {
            // Counted double because a quad yields two triangles. Splitting is not counted, so the
            // result is a starting capacity and no upper bound; the 64-bit total is clamped before
            // narrowing.
            if (auto* mesh = dynamic_cast<MeshClass*>(entity))
                total += 2 * int64_t{mesh->FacetCount()};
        } else if (auto* holder = dynamic_cast<KernelBodyHolder*>(entity)) {
            if (const FaceListClass* list = holder->FacetList(false))
                for (int32_t i = 0; i < list->GetCount(); ++i)
                    total += 2 * int64_t{list->GetFacetCountAt(i)};
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(total, 1, INT32_MAX));
}

void render_SetOutputPainter(QPainter* painter) {
    g_painter = painter;
}

void render_PaintFacets(QPainter& painter, const std::vector<VectorFacet>& facets) {
    if (gCurView == nullptr)
        return;
    painter.save();
    // Antialiasing would blend the borders of neighbouring triangles with the background and show
    // as fine seams.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Uses the lights as last collected and paints in the order given: this function neither
    // collects lights nor sorts.
    const std::vector<ShadeLight> lights = render_ShadeLights();
    for (const VectorFacet& f : facets) {
        const Painted p = Shade(*gCurView, lights, f);
        const QColor colour(p.colour.red, p.colour.green, p.colour.blue);
        const QPolygon triangle({QPoint(p.x[0], p.y[0]), QPoint(p.x[1], p.y[1]), QPoint(p.x[2], p.y[2])});
        painter.setBrush(colour);
        // Width 0 is a cosmetic pen, one pixel wide at any scale. In the fill colour it covers the
        // gaps between adjoining triangles.
        painter.setPen(f.edges != 0 ? QPen(Qt::black, 0) : QPen(colour, 0));
        painter.drawPolygon(triangle);
    }
    painter.restore();
}

void render_SetFacetWriter(VectorFacetWriter writer) {
    g_facetWriter = std::move(writer);
}

void render_VectorOutput(int16_t mode) {
    if (gCurView == nullptr)
        return;
    // Must come before the render_ShadeLights calls below, which supply the lights used for the
    // colours.
    light_CollectLights(0);
    g_facets.clear();
    try {
        g_facets.reserve(static_cast<std::size_t>(render_EstimateFacets()));
    } catch (const std::bad_alloc&) {
        return;
    }
    Collector collect(*gCurView, g_facets);
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || !Collected(entity))
            continue;
        Color8 colour;
        entity->GetColor(&colour);
        collect.Entity(*entity, colour, mode);
    }
    Sort(g_facets);
    if (g_painter != nullptr) {
        render_PaintFacets(*g_painter, g_facets);
    } else {
        const std::vector<ShadeLight> lights = render_ShadeLights();
        for (const VectorFacet& f : g_facets) {
            const Painted p = Shade(*gCurView, lights, f);
            if (g_facetWriter && globals != nullptr && globals->PostScriptOutput != 0) {
                // Cleared before the call so that an old value is not taken for the writer's
                // answer, and again afterwards so that the answer does not reach later drawing. A
                // handled facet skips both its fill and its outline.
                globals->DrawHandled = 0;
                g_facetWriter(p.colour, f.corners);
                const bool handled = globals->DrawHandled != 0;
                globals->DrawHandled = 0;
                if (handled)
                    continue;
            }
            win2d_FillTriangle(p.colour, p.x[0], p.y[0], p.x[1], p.y[1], p.x[2], p.y[2]);
            if (f.edges != 0) {
                win2d_SetColor(Color8(0, 0, 0));
                for (int k = 0; k < 3; ++k)
                    win2d_DrawLine(p.x[k], p.y[k], p.x[(k + 1) % 3], p.y[(k + 1) % 3]);
            }
        }
    }
    // Swapping with an empty vector gives the memory back; clear would keep the capacity.
    std::vector<VectorFacet>().swap(g_facets);
}

bool render_CollectEntityFacets(EntData* entity, int32_t capacity, const std::vector<VectorFacet>** facets,
                                int32_t* count) {
    // The previous list is released before the arguments are checked, so even a call that returns
    // false invalidates it.
    std::vector<VectorFacet>().swap(g_facets);
    if (entity == nullptr || gCurView == nullptr || facets == nullptr || count == nullptr)
        return false;
    try {
        g_facets.reserve(static_cast<std::size_t>(std::max(capacity, 1)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    Color8 colour;
    entity->GetColor(&colour);
    // Replaces only the entity's own colour; a colour the solid port sets for a face is used as it
    // is.
    if (colour == Color8(0, 0, 0) || colour == Color8(255, 255, 255))
        colour = Color8(128, 128, 128);
    // Visibility is not tested here, and an entity without usable facets gives true with a count
    // of 0.
    Collector(*gCurView, g_facets).Entity(*entity, colour, RENDER_PHONG);
    Sort(g_facets);
    *facets = &g_facets;
    *count = static_cast<int32_t>(g_facets.size());
    return true;
}
