// Wireframe of kernel bodies (see wireframe.h).
#include "modeling/acis/draw/wireframe.h"

#include <algorithm>

#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/math/geom_context.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/faceting.h"

namespace {

// The polyline mode of wireframe drawn straight into the view.
constexpr int kWireDrawMode = 2;

// Kinds other than straight and ellipse fall to the spline code, which has the densest sampling.
// GEI_DrawEdge turns away an edge of kind none before it asks for a code.
int TypeCodeOf(tvk::EdgeCurveKind kind) {
    switch (kind) {
        case tvk::EdgeCurveKind::straight:
            return GEI_CURVE_STRAIGHT;
        case tvk::EdgeCurveKind::ellipse:
            return GEI_CURVE_ELLIPSE;
        default:
            return GEI_CURVE_SPLINE;
    }
}

tvk::geom::SampleCounts CountsFor(const EntData* entity) {
    tvk::geom::SampleCounts counts;
    counts.straight = GEI_EdgeSampleCount(GEI_CURVE_STRAIGHT, entity);
    counts.ellipse = GEI_EdgeSampleCount(GEI_CURVE_ELLIPSE, entity);
    counts.spline = GEI_EdgeSampleCount(GEI_CURVE_SPLINE, entity);
    return counts;
}

// Draws sampled points into the view, or appends them to the entity's buffer.
void Emit(EntData* entity, const std::vector<tvk::Point3>& samples) {
    // An empty sample list must not reach the buffer or the view as a polyline of no points.
    if (samples.empty())
        return;
    std::vector<Pt3D> points(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        points[i].Set(samples[i].x, samples[i].y, samples[i].z);
    if (entity != nullptr)
        GEI_AppendDisplayPolyline(entity, points.data(), static_cast<int>(points.size()));
    else
        GEOM_Context().draw_PolyLine3D(points.data(), static_cast<int>(points.size()), kWireDrawMode);
}

// Each curve becomes a polyline of its own; pieces are not joined, so gaps between them stay open.
void EmitCurves(EntData* entity, const std::vector<tvk::geom::FaceCurve>& curves) {
    for (const tvk::geom::FaceCurve& c : curves)
        Emit(entity, c.points);
}

// A body gives all its vertices and a vertex object gives itself; an edge or face gives none. An
// index outside the body also gives an empty list, so callers can use the result without checking
// it.
std::vector<int> VerticesOf(const KernelObject& object) {
    std::vector<int> vertices;
    if (!object)
        return vertices;
    if (object.kind == tvk::TopoKind::body) {
        for (int v = 0; v < object.body->vertexCount(); ++v)
            vertices.push_back(v);
    } else if (object.kind == tvk::TopoKind::vertex && object.index >= 0 &&
               object.index < object.body->vertexCount()) {
        vertices.push_back(object.index);
    }
    return vertices;
}

// Works like VerticesOf: an edge or vertex object has no faces here, so GEI_DrawWire adds no
// isolines or silhouettes to it.
std::vector<int> FacesOf(const KernelObject& object) {
    std::vector<int> faces;
    if (!object)
        return faces;
    if (object.kind == tvk::TopoKind::body) {
        for (int f = 0; f < object.body->faceCount(); ++f)
            faces.push_back(f);
    } else if (object.kind == tvk::TopoKind::face && object.index >= 0 &&
               object.index < object.body->faceCount()) {
        faces.push_back(object.index);
    }
    return faces;
}

}  // namespace

int GEI_EdgeSampleCount(int curveType, const EntData* entity) {
    // Without an entity there is no display mode to ask, and mode 2 gives the unscaled base
    // counts.
    if (entity == nullptr)
        return GEI_EdgeSampleCountForMode(curveType, 2);
    return GEI_EdgeSampleCountForMode(curveType, entity->Flags().displayMode);
}

// The mode scales the base count. An ellipse gets 4, 16, 32, 64 and 96 samples in modes 0, 1, 2, 3
// and 4, a spline 4, 21, 42, 84 and 126; mode 5 equals mode 4, and a mode outside 0 to 5 gives the
// base.
int GEI_EdgeSampleCountForMode(int curveType, int displayMode) {
    int base = 42;  // any curve other than a line or an ellipse is sampled as a B-spline
    if (curveType == GEI_CURVE_STRAIGHT)
        base = 2;
    else if (curveType == GEI_CURVE_ELLIPSE)
        base = 32;
    // A line needs just its two ends. This must come before the switch, where mode 0 would give it
    // 4 samples and mode 1 only one.
    if (base == 2)
        return base;
    switch (displayMode) {
        case 0:
            return 4;
        case 1:
            return base / 2;
        case 3:
            return 2 * base;
        case 4:
        case 5:
            return 3 * base;
        default:
            return base;
    }
}

int16_t GEI_DrawEntity(const KernelObject& object, EntData* entity) {
    if (!object)
        return 0;
    // The window is made active before the first drawing call. The result is 0 whether or not the
    // object held anything to draw.
    ent_Services().ActivateDrawWindow();
    GEI_DrawWire(object, nullptr, entity);
    return 0;
}

void GEI_DrawWire(const KernelObject& object, const Matrix3D*, EntData* entity) {
    if (!object)
        return;
    const std::vector<int> edges = acis_EdgesOf(object);
    for (int e : edges)
        GEI_DrawEdge(KernelObject::OfEdge(object.body, e), nullptr, entity);
    // Points are drawn only when there are no edges, as for a body of points or a single vertex;
    // otherwise the ends of the edges show them already.
    if (edges.empty()) {
        for (int v : VerticesOf(object)) {
            const tvk::Point3 p = object.body->vertexPoint(v);
            ent_Services().draw_Point3D(Pt3D(p.x, p.y, p.z));
        }
    }
    // The 0 matters: GEI_GetWireOptions clears u and v itself, but leaves silhouette as it is when
    // the entity is null, of another type or no body holder.
    int silhouette = 0;
    int16_t u = 0, v = 0;
    GEI_GetWireOptions(entity, &silhouette, &u, &v);
    if (silhouette == 0 && u == 0 && v == 0)
        return;
    for (int f : FacesOf(object)) {
        const KernelObject face = KernelObject::OfFace(object.body, f);
        // One direction is enough; the other is then asked for with a count of 0.
        if (u != 0 || v != 0)
            GEI_DrawIsolines(face, nullptr, entity, u, v);
        if (silhouette != 0)
            GEI_DrawSilhouettes(face, nullptr, entity, silhouette);
    }
}

int16_t GEI_DrawEdge(const KernelObject& edge, const Matrix3D*, EntData* entity) {
    if (!edge || edge.kind != tvk::TopoKind::edge)
        return 0;
    const tvk::EdgeCurveKind kind = tvk::edgeCurveKind(*edge.body, edge.index);
    // An edge without a curve has nothing to sample.
    if (kind == tvk::EdgeCurveKind::none)
        return 0;
    std::vector<tvk::Point3> samples;
    if (!tvk::sampleEdge(*edge.body, edge.index, GEI_EdgeSampleCount(TypeCodeOf(kind), entity), samples).ok())
        return 0;
    Emit(entity, samples);
    return 1;
}

void GEI_GetWireOptions(EntData* entity, int* silhouette, int16_t* u, int16_t* v) {
    if (u != nullptr)
        *u = 0;
    if (v != nullptr)
        *v = 0;
    if (entity == nullptr || (entity->Type() != ENT_ASURF && entity->Type() != ENT_SOLID))
        return;
    auto* holder = dynamic_cast<KernelBodyHolder*>(entity);
    if (holder == nullptr)
        return;
    const int setting = holder->SilhouetteSetting();
    // Settings from 100 up carry the same mode with 100 added, so 102 and 2 both give 2.
    if (silhouette != nullptr)
        *silhouette = setting >= 100 ? setting - 100 : setting;
    // Isolines are for surfaces only; for a solid u and v keep the 0 set above.
    if (entity->Type() == ENT_ASURF && u != nullptr && v != nullptr)
        holder->IsolineCounts(u, v);
}

// The buffer is one run of floats: the number of polylines, then for each its point count and its
// x, y, z triples. A first polyline of 2 points makes 8 floats: 1, 2 and six coordinates. Whoever
// reads or writes the buffer must keep to this layout.
void GEI_AppendDisplayPolyline(EntData* entity, const Pt3D* points, int count) {
    auto* holder = dynamic_cast<KernelBodyHolder*>(entity);
    std::vector<float>* buffer = holder != nullptr ? holder->DisplayPolylines() : nullptr;
    if (buffer == nullptr || points == nullptr || count <= 0)
        return;
    try {
        // Slot 0 is the polyline counter and must exist before the first polyline. If the resize
        // below then fails, a lone 0 remains, which still reads as no polylines.
        if (buffer->empty())
            buffer->push_back(0.0f);
        // Grown geometrically (not to the exact size), so that many appends stay linear.
        const size_t at = buffer->size();
        buffer->resize(at + 1 + 3 * static_cast<size_t>(count));
        // The pointer is taken after the resize, which may move the data. Nothing from here on can
        // throw, and the counter is raised last, once the polyline is complete.
        float* out = buffer->data() + at;
        *out++ = static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            *out++ = static_cast<float>(points[i].x);
            *out++ = static_cast<float>(points[i].y);
            *out++ = static_cast<float>(points[i].z);
        }
        (*buffer)[0] += 1.0f;
    } catch (const std::bad_alloc&) {
        // The buffer keeps what it held: the polyline is not appended.
    }
}

// A negative count becomes 0 and one above GEI_MAX_ISOLINES becomes that limit, so the kernel is
// not asked for an unbounded number of curves.
int GEI_BoundedIsolines(int count) {
    return std::clamp(count, 0, GEI_MAX_ISOLINES);
}

void GEI_DrawIsolines(const KernelObject& face, const Matrix3D*, EntData* entity, int u, int v) {
    if (!face || face.kind != tvk::TopoKind::face)
        return;
    std::vector<tvk::geom::FaceCurve> curves;
    if (tvk::geom::faceIsolines(*face.body, face.index, GEI_BoundedIsolines(u), GEI_BoundedIsolines(v),
                                CountsFor(entity), curves)
            .ok())
        EmitCurves(entity, curves);
}

void GEI_DrawSilhouettes(const KernelObject& face, const Matrix3D*, EntData* entity, int mode) {
    if (!face || face.kind != tvk::TopoKind::face || mode == 0)
        return;
    // Mode 1 limits silhouettes to the three surface kinds that body_curves.cpp takes in its
    // curved mode; a higher mode takes the face whatever its surface.
    if (mode == 1) {
        const tvk::geom::SurfaceKind kind = tvk::geom::faceSurfaceKind(*face.body, face.index);
        if (kind != tvk::geom::SurfaceKind::cone && kind != tvk::geom::SurfaceKind::sphere &&
            kind != tvk::geom::SurfaceKind::torus)
            return;
    }
    Pt3D eye, reference;
    double depth = 0.0;
    // Without a current view there is no direction to look along, so nothing is drawn.
    if (!ent_Services().CurrentViewCamera(&eye, &reference, &depth))
        return;
    // The direction is that of the view at this moment. Silhouettes stored in an entity's buffer
    // therefore fit only that view and have to be made again when it turns.
    const Pt3D d = reference - eye;
    std::vector<tvk::geom::FaceCurve> curves;
    if (tvk::geom::faceSilhouettes(*face.body, face.index, {d.x, d.y, d.z}, CountsFor(entity), curves).ok())
        EmitCurves(entity, curves);
}

int16_t GEI_HighlightSubEntity(int32_t id, EntData* entity, int16_t highlight) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    const tvk::Body& body = *object.body;
    KernelObject found;
    // Faces are searched before edges and the first match ends both loops, so if a face and an
    // edge share the id, the face is the one drawn.
    for (int f = 0; f < body.faceCount() && !found; ++f) {
        if (body.faceId(f) == id)
            found = KernelObject::OfFace(object.body, f);
    }
    for (int e = 0; e < body.edgeCount() && !found; ++e) {
        if (body.edgeId(e) == id)
            found = KernelObject::OfEdge(object.body, e);
    }
    if (!found)
        return 0;
    EntServices& services = ent_Services();
    // The colour is changed only for highlighting; otherwise the object is drawn in whatever
    // colour is current. Palette colour 0 is set afterwards so that later drawing does not inherit
    // the selection colour.
    if (highlight != 0)
        services.win2d_SetColor(prefs_Port().SelectColor());
    // The null entity sends the lines straight to the view, so the highlight does not end up in
    // the entity's stored polylines. It also means mode 2 sampling and no isolines or silhouettes.
    GEI_DrawEntity(found, nullptr);
    if (highlight != 0)
        services.win2d_SetPaletteColor(0);
    return 1;
}

void GEI_HighlightEdge(const KernelObject& edge) {
    EntServices& services = ent_Services();
    services.win2d_SetColor(prefs_Port().SelectColor());
    GEI_DrawEntity(edge, nullptr);
    services.win2d_SetPaletteColor(0);
}

int16_t GEI_MakeIsolineCurves(EntData* entity, int u, int v, kelList* list) {
    const KernelObject object = GEI_GetBody(entity);
    // One positive count will do, since the other is bounded to 0 below: u = 3 with v = -1 asks
    // for 3 and 0.
    if ((u <= 0 && v <= 0) || !object || list == nullptr)
        return 0;
    const int displayMode = entity->Flags().displayMode;
    for (int f = 0; f < object.body->faceCount(); ++f) {
        // The kernel returns the isolines as the edges of a separate body, so they can go through
        // the same edge conversion as real edges. A face that fails is passed over and the
        // remaining faces are still tried.
        const tvk::OpResult isolines =
            tvk::geom::faceIsolineEdges(*object.body, f, GEI_BoundedIsolines(u), GEI_BoundedIsolines(v));
        if (!isolines.ok())
            continue;
        for (int e = 0; e < isolines.body->edgeCount(); ++e) {
            EntData* curve = nullptr;
            if (!GEI_EdgeToCurve(KernelObject::OfEdge(isolines.body, e), nullptr, 3, displayMode, &curve))
                continue;
            // The attributes are copied while the curve is still ours; after a refused Add it is
            // deleted.
            EntData::CopyAttributes(entity, curve);
            if (!list->Add(curve))
                delete curve;
        }
    }
    // The answer is 1 even if no face gave a curve; a caller that needs to know compares the
    // list's count.
    return 1;
}

int16_t GEI_DrawBody(EntData* entity) {
    // The entity supplies only the body. Null is passed on in its place, so the edges go to the
    // view and its display buffer stays as it was.
    return GEI_DrawEntity(GEI_GetBody(entity), nullptr);
}
