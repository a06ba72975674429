// The software scanline renderer (see scanline.h).
#include "modeling/display/cpushade/scanline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/cpushade/render_shade.h"
#include "modeling/display/cpushade/vector_output.h"
#include "modeling/display/cpushade/zebra.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/redraw/model_pass.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/winevents.h"

namespace {

// A larger view depth wins in Pixel, so an empty column starts at a value far below the depths
// expected of a model.
constexpr float kFarDepth = -10000000.0f;
constexpr uint32_t kScanPrompt = 3551;

// Outcome of the latest Render call. It is cleared on entry, so a render that returns early with
// nothing to draw reports false.
bool g_aborted = false;

// One triangle of a facet: world corners and normals.
struct WorldTriangle {
    Pt3D p[3];
    Pt3D n[3];
};

// A triangle mapped to the screen once: per corner the screen x and y, the
// view depth, the normal and the world point.
struct ScanTriangle {
    // The eight values are interpolated together by one loop in TriangleRow. y is kept apart
    // because it is the parameter of that interpolation.
    double v[3][8];  // x, depth, normal x y z, point x y z
    double y[3];
    int entity;
};

Pt3D Widen(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

// Walks the triangles of one entity's facets, quadrilaterals as (0, 1, 2) and
// (2, 3, 0). Solids and analytic surfaces give their face list; meshes their
// arrays; other kinds nothing.
template <typename Visit>
void ForEachTriangle(EntData& entity, Visit&& visit) {
    // Checks the facet's indices against both arrays before reading them. One bad corner drops the
    // whole facet, so half a quadrilateral is never shown.
    auto facet = [&](const DPt3D* vertices, int32_t nv, const DPt3D* normals, int32_t nn, const FacetRec& f) {
        const int32_t p[4] = {f.point0, f.point1, f.point2, f.point3};
        const int32_t n[4] = {f.normal0, f.normal1, f.normal2, f.normal3};
        // A point3 of -1 marks a triangle; its fourth point and normal are then neither checked
        // nor read.
        const int corners = f.point3 == -1 ? 3 : 4;
        for (int c = 0; c < corners; ++c)
            if (p[c] < 0 || p[c] >= nv || n[c] < 0 || n[c] >= nn)
                return;
        // Both halves share the diagonal 0-2 and keep the winding. Points 10, 11, 12, 13 become
        // (10, 11, 12) and (12, 13, 10).
        static constexpr int kTriangles[2][3] = {{0, 1, 2}, {2, 3, 0}};
        for (int t = 0; t < (corners == 4 ? 2 : 1); ++t) {
            WorldTriangle w;
            for (int k = 0; k < 3; ++k) {
                w.p[k] = Widen(vertices[p[kTriangles[t][k]]]);
                w.n[k] = Widen(normals[n[kTriangles[t][k]]]);
            }
            visit(w);
        }
    };
    const int32_t type = entity.Type();
    if (type == ENT_SOLID || type == ENT_ASURF) {
        auto* holder = dynamic_cast<KernelBodyHolder*>(&entity);
        if (holder == nullptr)
            return;
        const FaceListClass* list = holder->CurrentFacetList();
        if (list == nullptr)
            return;
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            const FacetRec* facets = list->GetFacetsAt(i);
            const DPt3D* vertices = list->GetVerticesAt(i);
            const DPt3D* normals = list->GetNormalsAt(i);
            if (facets == nullptr || vertices == nullptr || normals == nullptr)
                continue;
            for (int32_t k = 0; k < list->GetFacetCountAt(i); ++k)
                facet(vertices, list->GetVertexCountAt(i), normals, list->GetNormalCountAt(i), facets[k]);
        }
    } else if (type == ENT_MESH) {
        auto* mesh = dynamic_cast<MeshClass*>(&entity);
        if (mesh == nullptr || mesh->Vertices().empty() || mesh->Normals().empty())
            return;
        for (const FacetRec& f : mesh->Facets())
            facet(mesh->Vertices().data(), mesh->VertexCount(), mesh->Normals().data(), mesh->NormalCount(),
                  f);
    }
}

// The kinds accepted here must match those ForEachTriangle can walk; a kind added only here would
// yield no triangles and be dropped by Prepare.
bool Drawn(EntData* entity) {
    const int32_t type = entity->Type();
    return entity->IsVisible() && (type == ENT_SOLID || type == ENT_ASURF || type == ENT_MESH);
}

class Renderer {
  public:
    // Copies the screen limits, which are inclusive on all four sides, but keeps a reference to
    // the view, so the view must outlive the renderer. The view normal is reversed to get the
    // direction towards the viewer that the lighting model expects.
    Renderer(const ViewClass& view, int16_t mode) : view_(view), mode_(mode) {
        const ViewData& v = view.Data();
        left_ = v.sMinX;
        right_ = v.sMaxX;
        top_ = v.sMinY;
        bottom_ = v.sMaxY;
        viewDirection_ = -v.normal;
    }

    bool Prepare();
    void RunEveryFacet();
    void RunSpanning();
    bool Aborted() const { return aborted_; }

  private:
    ScanTriangle Project(const WorldTriangle& w, int entity) const;
    bool RowStart(int y, int* rowsInside);
    bool EntitySkipsRow(int entity, int y) const;
    void TriangleRow(const ScanTriangle& t, int y);
    void Pixel(int x, int y, const double* a, const double* b, double t, int entity);

    const ViewClass& view_;
    int16_t mode_;
    int left_, right_, top_, bottom_;
    Pt3D viewDirection_;
    int firstRow_ = 0, endRow_ = 0;
    std::vector<EntData*> entities_;
    // Runs parallel to entities_ and colours_: one index selects the same entity in all three.
    // Both rows are inclusive, unlike endRow_, which is one past the last row.
    std::vector<std::pair<int, int>> entityRows_;  // first and last screen row of each entity's facets
    std::vector<ShadeColour> colours_;
    std::vector<ShadeLight> lights_;
    // Points at the row buffer owned by gRenderOptions. It is set only when Prepare succeeds, so
    // neither Run method may be called after Prepare returned false.
    std::vector<float>* depth_ = nullptr;
    bool aborted_ = false;
};

// Gathers the drawable entities with their rows and colours, then the lights and the depth row.
// False means there is nothing to draw or nowhere to keep depths.
bool Renderer::Prepare() {
    firstRow_ = INT32_MAX;
    endRow_ = INT32_MIN;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || !Drawn(entity))
            continue;
        // The rows the entity's facets span on the screen.
        std::pair<int, int> rows{INT32_MAX, INT32_MIN};
        // Only the rows matter in this pass, so the entity number handed to Project is a dummy 0.
        ForEachTriangle(*entity, [&](const WorldTriangle& w) {
            const ScanTriangle t = Project(w, 0);
            rows.first = std::min(rows.first, static_cast<int>(std::min({t.y[0], t.y[1], t.y[2]})));
            rows.second = std::max(rows.second, static_cast<int>(std::max({t.y[0], t.y[1], t.y[2]})));
        });
        // The range starts inverted, so an entity that produced no triangle still has first above
        // second and is left out.
        if (rows.first > rows.second)
            continue;
        firstRow_ = std::min(firstRow_, rows.first);
        // The box's last row is drawn too (a model one row high would show nothing).
        endRow_ = std::max(endRow_, rows.second + 1);
        Color8 c;
        entity->GetColor(&c);
        entities_.push_back(entity);
        entityRows_.push_back(rows);
        colours_.push_back(ShadeColour{c.red / 255.0, c.green / 255.0, c.blue / 255.0});
    }
    if (gRenderOptions == nullptr || right_ < left_ || entities_.empty())
        return false;
    // The lights are read once here, so gLightTable must have been filled before Prepare runs.
    lights_ = render_ShadeLights();
    depth_ = &gRenderOptions->rowDepthBuffer;
    // One depth for each column of a single row is enough, because a row is finished for all
    // entities before the next one starts. Columns 100 to 299 need 200 values.
    depth_->assign(static_cast<std::size_t>(right_ - left_ + 1), kFarDepth);
    if (mode_ == ZEBRA_MODE_REFLECTION || mode_ == ZEBRA_MODE_NORMAL)
        zebra_Prepare(gZebraAnalysis);
    return true;
}

// Normals and points stay in world coordinates because lighting and zebra stripes are worked out
// there; only x, y and depth belong to the view.
ScanTriangle Renderer::Project(const WorldTriangle& w, int entity) const {
    ScanTriangle t;
    t.entity = entity;
    for (int k = 0; k < 3; ++k) {
        Pt3D p = w.p[k];
        view_.WorldToViewPoints(1, &p);
        // Screen positions arrive as whole numbers. TriangleRow relies on this when it compares a
        // row with a corner by == and when it treats a tiny edge height as zero.
        int16_t sx = 0, sy = 0;
        view_.ViewToScreen(p.x, p.y, p.z, &sx, &sy);
        double* v = t.v[k];
        v[0] = sx;
        v[1] = p.z;
        v[2] = w.n[k].x;
        v[3] = w.n[k].y;
        v[4] = w.n[k].z;
        v[5] = w.p[k].x;
        v[6] = w.p[k].y;
        v[7] = w.p[k].z;
        t.y[k] = sy;
    }
    return t;
}

// Every fourth row inside the screen asks whether Escape was pressed; a row
// inside the screen starts with a clear depth row. False when the row is not drawn.
bool Renderer::RowStart(int y, int* rowsInside) {
    if (y < top_ || y > bottom_)
        return false;
    if (++*rowsInside % 4 == 0 && win_CheckEscape() != 0) {
        aborted_ = true;
        return false;
    }
    std::fill(depth_->begin(), depth_->end(), kFarDepth);
    return true;
}

bool Renderer::EntitySkipsRow(int entity, int y) const {
    const std::pair<int, int>& rows = entityRows_[static_cast<std::size_t>(entity)];
    return y < rows.first || y > rows.second;
}

// Blends two span ends, t = 0 giving a and t = 1 giving b. x must lie within left_ to right_,
// since it indexes the depth row unchecked; TriangleRow clips it first.
void Renderer::Pixel(int x, int y, const double* a, const double* b, double t, int entity) {
    const double depth = a[1] + (b[1] - a[1]) * t;
    float& stored = (*depth_)[static_cast<std::size_t>(x - left_)];
    // An equal depth passes and overwrites, so among coincident surfaces the one drawn later
    // shows. This is why both walks must visit triangles in the same order.
    if (depth < stored)
        return;
    stored = static_cast<float>(depth);
    Pt3D normal(a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t, a[4] + (b[4] - a[4]) * t);
    const Pt3D point(a[5] + (b[5] - a[5]) * t, a[6] + (b[6] - a[6]) * t, a[7] + (b[7] - a[7]) * t);
    ShadeColour base = colours_[static_cast<std::size_t>(entity)];
    // In the zebra modes the stripe replaces the entity's colour as the base, and the lighting
    // below is still applied to it.
    if (mode_ == ZEBRA_MODE_REFLECTION || mode_ == ZEBRA_MODE_NORMAL) {
        normal.Normalize();
        const Color8 stripe =
            zebra_StripeColour(gZebraAnalysis, point, normal, mode_ == ZEBRA_MODE_REFLECTION);
        base = ShadeColour{stripe.red / 255.0, stripe.green / 255.0, stripe.blue / 255.0};
    }
    const ShadeColour c = render_ShadePointWith(lights_, point, normal, viewDirection_, base);
    win2d_SetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), render_ToByte(c.r), render_ToByte(c.g),
                   render_ToByte(c.b));
}

// The span of one triangle on row y: the two edge crossings give the ends
// (x, depth, normal and point); the columns between are filled.
void Renderer::TriangleRow(const ScanTriangle& t, int y) {
    const double* y3 = t.y;
    // The every-facet walk hands over each triangle of an entity for each of its rows, so misses
    // are rejected before any interpolation.
    if ((y < y3[0] && y < y3[1] && y < y3[2]) || (y > y3[0] && y > y3[1] && y > y3[2]))
        return;
    if ((t.v[0][0] < left_ && t.v[1][0] < left_ && t.v[2][0] < left_) ||
        (t.v[0][0] > right_ && t.v[1][0] > right_ && t.v[2][0] > right_))
        return;
    static constexpr int kEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    bool crosses[3];
    for (int e = 0; e < 3; ++e) {
        const double ya = y3[kEdges[e][0]], yb = y3[kEdges[e][1]];
        // Both ends count as crossed, so a row through a corner touches the two edges meeting
        // there, and possibly the third as well.
        crosses[e] = y >= std::min(ya, yb) && y <= std::max(ya, yb);
    }
    int first = -1, second = -1;
    if (crosses[0] && crosses[1] && crosses[2]) {
        // The row runs through a vertex: the two edges that give a span.
        if (y == y3[0]) {
            first = 0;
            second = 1;
        } else if (y == y3[1]) {
            first = 1;
            second = 2;
        } else {
            first = 2;
            second = 0;
        }
    } else {
        for (int e = 0; e < 3; ++e) {
            if (!crosses[e])
                continue;
            (first < 0 ? first : second) = e;
        }
    }
    double ends[2][8];
    if (first < 0 || second < 0) {
        std::copy(t.v[0], t.v[0] + 8, ends[0]);
        std::copy(t.v[1], t.v[1] + 8, ends[1]);
    } else {
        const int chosen[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            const int a = kEdges[chosen[i]][0], b = kEdges[chosen[i]][1];
            const double span = y3[b] - y3[a];
            // Corner rows are whole numbers, so a height under 0.0001 means a horizontal edge. Its
            // first corner is used instead of dividing by zero.
            const double f = std::fabs(span) < 0.0001 ? 0.0 : (y - y3[a]) / span;
            for (int k = 0; k < 8; ++k)
                ends[i][k] = std::fabs(span) < 0.0001 ? t.v[a][k] : t.v[a][k] + (t.v[b][k] - t.v[a][k]) * f;
        }
    }
    // The whole records are swapped, so depth, normal and point stay with their x.
    if (ends[1][0] < ends[0][0])
        std::swap(ends[0], ends[1]);
    const int start = static_cast<int>(ends[0][0]);
    const int end = static_cast<int>(ends[1][0]);
    // Only the loop is clipped, while the fraction is still measured from the unclipped start. For
    // a span from -10 to 30 with left_ at 0, the first pixel gets 10 / 40 = 0.25, as it would
    // without clipping.
    for (int x = std::max(start, left_); x <= std::min(end, right_) && gLeaveTool == 0; ++x) {
        // A span one column wide would divide zero by zero, so it takes the right end.
        const double f = start == end ? 1.0 : static_cast<double>(x - start) / (end - start);
        Pixel(x, y, ends[0], ends[1], f, t.entity);
    }
}

// Stores no triangles: each one is projected again for every row its entity covers. The work grows
// with rows times triangles, where RunSpanning projects each triangle once.
void Renderer::RunEveryFacet() {
    int rowsInside = 0;
    for (int y = firstRow_; y < endRow_ && !aborted_ && gLeaveTool == 0; ++y) {
        if (!RowStart(y, &rowsInside))
            continue;
        for (std::size_t i = 0; i < entities_.size() && gLeaveTool == 0; ++i) {
            if (EntitySkipsRow(static_cast<int>(i), y))
                continue;
            ForEachTriangle(*entities_[i], [&](const WorldTriangle& w) {
                // The walk over the facets cannot be broken off from inside, so once gLeaveTool is
                // set the remaining visits do nothing.
                if (gLeaveTool == 0)
                    TriangleRow(Project(w, static_cast<int>(i)), y);
            });
        }
    }
}

void Renderer::RunSpanning() {
    // Every triangle projected once, then filed under its first row; the active
    // list keeps model order so that equal depths resolve as in the row-by-row walk.
    // The projected triangles keep their storage from one render to the next,
    // so a redraw does not fault in tens of megabytes anew.
    static std::vector<ScanTriangle> triangles;
    static std::vector<int> lastRow;
    triangles.clear();
    for (std::size_t i = 0; i < entities_.size(); ++i)
        ForEachTriangle(*entities_[i], [&](const WorldTriangle& w) {
            triangles.push_back(Project(w, static_cast<int>(i)));
        });
    const int rows = endRow_ - firstRow_;
    if (rows <= 0)
        return;
    // One list for each row, indexed from firstRow_: with firstRow_ = 40, a triangle starting on
    // row 43 is filed in list 3.
    std::vector<std::vector<uint32_t>> starting(static_cast<std::size_t>(rows));
    lastRow.assign(triangles.size(), 0);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const ScanTriangle& t = triangles[i];
        const double lo = std::min({t.y[0], t.y[1], t.y[2]});
        const double hi = std::max({t.y[0], t.y[1], t.y[2]});
        const bool left = t.v[0][0] < left_ && t.v[1][0] < left_ && t.v[2][0] < left_;
        const bool right = t.v[0][0] > right_ && t.v[1][0] > right_ && t.v[2][0] > right_;
        const int from = std::max(static_cast<int>(lo), firstRow_);
        lastRow[i] = static_cast<int>(hi);
        // Triangles wholly beside the screen never become active. Those above or below it are
        // still filed, and RowStart skips their rows.
        if (left || right || from >= endRow_ || lastRow[i] < from)
            continue;
        starting[static_cast<std::size_t>(from - firstRow_)].push_back(static_cast<uint32_t>(i));
    }
    std::vector<uint32_t> active, merged;
    int rowsInside = 0;
    for (int y = firstRow_; y < endRow_ && !aborted_ && gLeaveTool == 0; ++y) {
        const std::vector<uint32_t>& fresh = starting[static_cast<std::size_t>(y - firstRow_)];
        if (!fresh.empty()) {
            merged.clear();
            // Indices are filed in ascending order, so both inputs are sorted, as std::merge
            // requires, and the result is again in model order: {2, 7} and {4} give {2, 4, 7}. The
            // output must not overlap the inputs, hence the second vector and the swap.
            std::merge(active.begin(), active.end(), fresh.begin(), fresh.end(), std::back_inserter(merged));
            active.swap(merged);
        }
        // On a row off the screen only the drawing is skipped. The merge above and the removal
        // below still run, so a triangle that starts above the screen is active when the first
        // visible row comes.
        if (!RowStart(y, &rowsInside)) {
            if (aborted_)
                break;
        } else {
            for (uint32_t i : active) {
                if (gLeaveTool != 0)
                    break;
                const ScanTriangle& t = triangles[i];
                if (!EntitySkipsRow(t.entity, y))
                    TriangleRow(t, y);
            }
        }
        // Removal follows drawing because lastRow is inclusive: a triangle ending on row 20 is
        // drawn there and then dropped. std::remove_if keeps the order of the rest, which the next
        // merge needs.
        active.erase(
            std::remove_if(active.begin(), active.end(), [&](uint32_t i) { return lastRow[i] <= y; }),
            active.end());
    }
}

void Render(int16_t mode, bool everyFacet) {
    g_aborted = false;
    if (ModelList == nullptr || ModelList->Count() == 0 || gCurView == nullptr)
        return;
    Renderer renderer(*gCurView, mode);
    // Must precede Prepare, which copies the lights out of the table this call fills.
    light_CollectLights(0);
    if (!renderer.Prepare())
        return;
    RedrawServices& s = redraw_Services();
    // The current prompt is kept so that it can be put back after the scan message. The early
    // returns above happen before the message is shown, so they have nothing to restore.
    const std::string prompt = s.PromptText();
    status_Port().ui_ShowStatus(1, 0, s.Text(kScanPrompt).c_str());
    if (everyFacet)
        renderer.RunEveryFacet();
    else
        renderer.RunSpanning();
    g_aborted = renderer.Aborted();
    status_Port().ui_ShowStatus(1, 0, prompt.c_str());
}

}  // namespace

void render_SoftwareRender(int16_t mode) {
    Render(mode, false);
}

void render_SoftwareRenderEveryFacet(int16_t mode) {
    Render(mode, true);
}

// True only when Escape stopped the latest render. One cut short by gLeaveTool reports false,
// although its picture may be incomplete too.
bool render_LastRenderAborted() {
    return g_aborted;
}

// Chooses the drawing path for a mode. Hidden-line modes go to view_DrawHiddenLines even while
// printing or writing PostScript; the other modes go to the vector output then. On the screen, a
// mode in none of the groups below draws nothing.
void render_SoftwareDispatch(int16_t mode) {
    if (gLeaveTool != 0 && (mode == ZEBRA_MODE_REFLECTION || mode == ZEBRA_MODE_NORMAL))
        return;
    const bool output = globals != nullptr && (globals->Printing != 0 || globals->PostScriptOutput != 0);
    const bool hidden = mode == RENDER_HIDDEN || mode == RENDER_HIDDEN_DIMMED;
    if (output && !hidden) {
        render_VectorOutput(mode);
        return;
    }
    // The modes from RENDER_FLAT to RENDER_PHONG_EDGES are all drawn as RENDER_PHONG. The test is
    // a range, so a mode value placed between those two would be drawn this way as well.
    if (hidden)
        view_DrawHiddenLines(mode);
    else if (mode >= RENDER_FLAT && mode <= RENDER_PHONG_EDGES)
        render_SoftwareRender(RENDER_PHONG);
    else if (mode == ZEBRA_MODE_REFLECTION || mode == ZEBRA_MODE_NORMAL)
        render_SoftwareRender(mode);
}
