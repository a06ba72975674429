// The rendering kit's line pass over a traced picture: polylines at their
// pixel width, and the edge overlay of the "vector" style drawn from the
// meshes of the current list (features, silhouettes and, when asked, the
// parts hidden behind the last render's surfaces).
#include <map>

#include "platform/render/kit_view.h"

namespace kit {

namespace {

// Draws the segment over the picture: walked a pixel at a time along its
// longer screen axis, painting w pixels across it where the line is no
// farther than the traced surface (visible) or farther (hidden), as asked.
// slack is the share of the depth a line may lie behind a surface and still
// count as on it.
void DrawSegment(const Camera& cam, const V3& a3, const V3& b3, const PixelRect& rect,
                 std::vector<uint8_t>* rgba, const std::vector<float>& depth, const uint8_t colour[3], int w,
                 bool visible, bool hidden, float slack) {
    const int below = (w - 1) / 2;
    float ax, ay, az, bx, by, bz;
    if (!cam.Project(a3, &ax, &ay, &az) || !cam.Project(b3, &bx, &by, &bz))
        return;
    // Ends far outside the picture would overflow the pixel arithmetic.
    constexpr float kFar = 1e7f;
    if (!(std::fabs(ax) < kFar && std::fabs(ay) < kFar && std::fabs(bx) < kFar && std::fabs(by) < kFar))
        return;
    const float dx = bx - ax, dy = by - ay;
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const float longest = std::max(std::fabs(dx), std::fabs(dy));
    if (!(longest < static_cast<float>(1 << 20)))
        return;  // a segment running out of any sensible picture
    const int steps = std::max(1, static_cast<int>(std::ceil(longest)));
    for (int s = 0; s <= steps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        const float x = ax + dx * t, y = ay + dy * t;
        // Depth along the view: linear on screen for parallel views, its
        // reciprocal linear for perspective ones.
        const float z = cam.perspective ? 1.0f / ((1.0f - t) / az + t / bz) : az + (bz - az) * t;
        const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
        for (int o = -below; o < w - below; ++o) {
            const int px = alongX ? cx : cx + o;
            const int py = alongX ? cy + o : cy;
            if (px < rect.left || px > rect.right || py < rect.top || py > rect.bottom)
                continue;
            const size_t at =
                static_cast<size_t>(py) * static_cast<size_t>(cam.width) + static_cast<size_t>(px);
            const bool behind = z > depth[at] + slack * std::fabs(depth[at]) + 1e-5f;
            if (behind ? !hidden : !visible)
                continue;
            uint8_t* p = rgba->data() + at * 4;
            p[0] = colour[0];
            p[1] = colour[1];
            p[2] = colour[2];
            p[3] = 255;
        }
    }
}

}  // namespace

void DrawPolyline(const Camera& cam, const Primitive& line, const PixelRect& rect, std::vector<uint8_t>* rgba,
                  const std::vector<float>& depth, const V3& lineColour, int w) {
    const uint8_t colour[3] = {ToByte(lineColour[0]), ToByte(lineColour[1]), ToByte(lineColour[2])};
    const size_t points = line.positions.size() / 3;
    for (size_t k = 0; k + 1 < points; ++k) {
        const float* a = line.positions.data() + k * 3;
        const float* b = a + 3;
        DrawSegment(cam, {a[0], a[1], a[2]}, {b[0], b[1], b[2]}, rect, rgba, depth, colour, w, true, false,
                    1e-4f);
    }
}

namespace {

// Edge bits of the "vector" style.
constexpr uint32_t kHiddenEdges = 1, kSilhouetteEdges = 4, kVisibleEdges = 8, kSmoothEdges = 16;

// Draws a mesh's edges: each edge (vertices matched by position) is a
// feature where it bounds one face or its faces meet at more than 30
// degrees, a silhouette where one of its faces turns to the eye and the
// other away; other edges are smooth and drawn only with every edge asked.
void DrawMeshEdges(const Camera& cam, const Primitive& mesh, const kit::Style& style, const PixelRect& rect,
                   std::vector<uint8_t>* rgba, const std::vector<float>& depth, int w) {
    const uint8_t colour[3] = {ToByte(style.lineColour[0]), ToByte(style.lineColour[1]),
                               ToByte(style.lineColour[2])};
    std::map<V3, int32_t> ids;
    std::vector<V3> where;
    const auto idOf = [&](int32_t k) {
        const float* v = mesh.positions.data() + static_cast<size_t>(k) * 3;
        const V3 p{v[0], v[1], v[2]};
        const auto [it, added] = ids.emplace(p, static_cast<int32_t>(where.size()));
        if (added)
            where.push_back(p);
        return it->second;
    };
    struct Edge {
        std::vector<V3> normals;
    };
    std::map<std::pair<int32_t, int32_t>, Edge> edges;
    size_t at = 0;
    for (int32_t size : mesh.faceSizes) {
        const int32_t* ix = mesh.indices.data() + at;
        at += static_cast<size_t>(size);
        const auto pos = [&](int k) {
            const float* v = mesh.positions.data() + static_cast<size_t>(ix[k]) * 3;
            return V3{v[0], v[1], v[2]};
        };
        V3 normal = Cross(Sub(pos(1), pos(0)), Sub(pos(2), pos(0)));
        if (size == 4)
            normal = Add(normal, Cross(Sub(pos(2), pos(0)), Sub(pos(3), pos(0))));
        normal = Unit(normal);
        for (int k = 0; k < size; ++k) {
            const int32_t a = idOf(ix[k]), b = idOf(ix[(k + 1) % size]);
            if (a != b)
                edges[{std::min(a, b), std::max(a, b)}].normals.push_back(normal);
        }
    }
    const float crease = std::cos(30.0f * 3.14159265f / 180.0f);
    for (const auto& [key, edge] : edges) {
        const V3 &a = where[static_cast<size_t>(key.first)], &b = where[static_cast<size_t>(key.second)];
        const V3 view = cam.perspective ? Sub(Mul(Add(a, b), 0.5f), cam.eye) : cam.forward;
        bool feature = edge.normals.size() != 2 || Dot(edge.normals[0], edge.normals[1]) < crease;
        bool silhouette = false;
        if (edge.normals.size() == 2) {
            const float s0 = Dot(edge.normals[0], view), s1 = Dot(edge.normals[1], view);
            silhouette = (s0 < 0.0f) != (s1 < 0.0f);
        } else if (edge.normals.size() == 1) {
            silhouette = true;  // an open edge bounds the mesh as seen
        }
        bool shown = style.allEdges || (feature && (style.visibleEdges & kVisibleEdges) != 0) ||
                     (silhouette && (style.visibleEdges & kSilhouetteEdges) != 0);
        if (!feature && !silhouette && !style.allEdges && (style.ignoreEdges & kSmoothEdges) != 0)
            shown = false;
        if (!shown)
            continue;
        const bool hidden = style.allEdges || (style.visibleEdges & kHiddenEdges) != 0;
        DrawSegment(cam, a, b, rect, rgba, depth, colour, w, true, hidden, 3e-2f);
    }
}

}  // namespace

int32_t DrawLines(const Style& style, RenImage* picture) {
    State& s = S();
    const View& view = s.view;
    if (!view.set || picture->Width() != view.width || picture->Height() != view.height)
        return Fail(LI_ERR_STATE, "There is no picture of the view to draw the lines over");
    const Camera camera = MakeCamera(view);
    const PixelRect rect = RectOf(view);
    const size_t pixels = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
    if (s.depthScratch.size() != pixels)
        s.depthScratch.assign(pixels, std::numeric_limits<float>::infinity());
    if (const auto list = s.lists.find(s.currentList); list != s.lists.end())
        for (LiHandle h : list->second) {
            const auto found = s.primitives.find(h);
            if (found == s.primitives.end())
                continue;
            const int width = s.lineThickness > 0 ? s.lineThickness : found->second->lineWidth;
            if (found->second->kind == PrimKind::polyline)
                DrawPolyline(camera, *found->second, rect, &picture->Pixels(), s.depthScratch,
                             style.lineColour, width);
            else if (found->second->kind == PrimKind::mesh)
                DrawMeshEdges(camera, *found->second, style, rect, &picture->Pixels(), s.depthScratch,
                              std::max(1, s.lineThickness));
        }
    return LI_OK;
}

}  // namespace kit
