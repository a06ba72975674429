// Net surfaces and coedge lofts (see net_surfaces.h).
#include "modeling/acis/sweeps/net_surfaces.h"

#include <algorithm>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/surface_nets.h"

namespace {

EntData* At(kelList* list, int32_t i) {
    return static_cast<EntData*>(list->GetAt(i));
}

int32_t Id(double value) {
    return static_cast<int32_t>(value);
}

bool OnBody(const EntData* e) {
    return e != nullptr && (e->Type() == ENT_ASURF || e->Type() == ENT_SOLID);
}

tvk::Outcome TooFew(const char* what) {
    return tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::tooFewSections, what);
}

int16_t Reported(const tvk::Outcome& outcome, int16_t report = 1) {
    if (report != 0)
        GEI_ReportError(outcome, nullptr, nullptr);
    return 0;
}

// The wire of one edge of its body; null when the object names no edge.
tvk::BodyPtr EdgeWire(const KernelObject& edge) {
    const int at = edge.EdgePosition();
    if (at < 0)
        return nullptr;
    if (edge.body->kind() == tvk::BodyKind::wire && edge.body->edgeCount() == 1)
        return edge.body;
    const tvk::OpResult wire = tvk::geom::edgeWire(*edge.body, at);
    return wire.ok() ? wire.body : nullptr;
}

// The sheet of the face an edge bounds on its sheet body; null for an edge of a wire,
// and for a solid's own edge (a solid section takes its tangency from a face sheet only).
tvk::BodyPtr FaceOfEdge(const KernelObject& edge) {
    const int at = edge.EdgePosition();
    if (at < 0 || edge.body->kind() != tvk::BodyKind::sheet)
        return nullptr;
    const std::vector<int> faces = edge.body->edgeFaces(at);
    if (faces.empty())
        return nullptr;
    const tvk::OpResult sheet = tvk::sheetFromFace(*edge.body, faces.front());
    return sheet.ok() ? sheet.body : nullptr;
}

// A solid's edge by id, carried onto a sheet of its face by id; with `needFace`, empty
// when the solid has no such face, else the solid's own edge.
KernelObject SolidSectionEdge(const EntData* solid, int32_t edgeId, int32_t faceId, bool needFace) {
    if (edgeId < 1)
        return {};
    const KernelObject body = GEI_GetBody(solid);
    if (!body.IsBody())
        return {};
    const KernelObject edge = GEI_FindEdgeById(body.body, edgeId, false);
    if (!edge)
        return {};
    const int face = body.body->findFace(faceId);
    if (face < 0)
        return needFace ? KernelObject{} : edge;
    const tvk::OpResult sheet = tvk::sheetFromFace(*body.body, face);
    if (!sheet.ok())
        return needFace ? KernelObject{} : edge;
    const KernelObject moved = GEI_FindCoincidentEdge(edge, sheet.body);
    return moved ? moved : (needFace ? KernelObject{} : edge);
}

KernelObject SurfaceSectionEdge(const EntData* surface, int32_t edgeId) {
    tvk::BodyPtr copy;
    if (edgeId < 1 || !GEI_CopyBody(surface, &copy))
        return {};
    return GEI_FindEdgeById(copy, edgeId, false);
}

KernelObject CurveSectionEdge(EntData* curve) {
    tvk::BodyPtr wire;
    if (!GEI_MakeCurveWire(curve, &wire) || !wire || wire->edgeCount() == 0)
        return {};
    return KernelObject::OfEdge(wire, 0);
}

// The loft section of an edge: its wire, and its face's sheet when it is to be tangent.
tvk::LoftSection SectionOf(const KernelObject& edge, bool tangent, double factor) {
    tvk::LoftSection s;
    s.curve = EdgeWire(edge);
    s.face = tangent ? FaceOfEdge(edge) : nullptr;
    s.factor = factor;
    return s;
}

}  // namespace

KernelObject GEI_FindCoincidentEdge(const KernelObject& edge, const tvk::BodyPtr& body) {
    const int at = edge.EdgePosition();
    if (at < 0 || !body)
        return {};
    const int found = tvk::coincidentEdge(*edge.body, at, *body);
    return found < 0 ? KernelObject{} : KernelObject::OfEdge(body, found);
}

KernelObject GEI_GetSectionEdge(kelList* list, int32_t index, int32_t edgeId, int32_t faceId) {
    if (list == nullptr || index < 0 || index >= list->GetCount())
        return {};
    EntData* e = At(list, index);
    if (e == nullptr)
        return {};
    if (e->Type() == ENT_ASURF)
        return SurfaceSectionEdge(e, edgeId);
    if (e->Type() == ENT_SOLID)
        return SolidSectionEdge(e, edgeId, faceId, false);
    return CurveSectionEdge(e);
}

tvk::Outcome GEI_NetFromWires(kelList* first, kelList* second, const GEI_SurfaceBuild& /*fields*/,
                              tvk::BodyPtr* body) {
    auto wires = [](kelList* family) {
        std::vector<tvk::BodyPtr> out;
        const int32_t n = std::min(family->GetCount(), GEI_NET_MAX_WIRES);
        for (int32_t i = 0; i < n; ++i) {
            tvk::BodyPtr wire;
            if (GEI_MakeCurveWire(At(family, i), &wire) && wire)
                out.push_back(wire);
        }
        return out;
    };
    tvk::NetOptions options;
    options.meetTolerance = GEI_NET_TOLERANCE;
    const tvk::OpResult made = tvk::netSurface(wires(first), wires(second), options);
    if (made.ok())
        *body = made.body;
    return made.outcome;
}

tvk::Outcome GEI_NetFromSections(kelList* first, kelList* second, const GEI_SurfaceBuild& fields,
                                 tvk::BodyPtr* body) {
    auto sections = [&](kelList* family, double firstId, double otherId, std::vector<tvk::BodyPtr>* out) {
        const int32_t n = std::min(family->GetCount(), GEI_NET_MAX_SECTIONS);
        for (int32_t i = 0; i < n; ++i) {
            const tvk::BodyPtr wire =
                EdgeWire(GEI_GetSectionEdge(family, i, Id(i == 0 ? firstId : otherId), 0));
            if (!wire)
                return false;
            out->push_back(wire);
        }
        return true;
    };
    std::vector<tvk::BodyPtr> a, b;
    if (!sections(first, fields.Param[0], fields.Param[1], &a) ||
        !sections(second, fields.Param[2], fields.Param[3], &b))
        return tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::sectionNotChained,
                                     "net surface: a section has no edge of its id");
    tvk::NetOptions options;
    options.meetTolerance = GEI_NET_TOLERANCE;
    const tvk::OpResult made = tvk::netSurface(a, b, options);
    if (made.ok())
        *body = made.body;
    return made.outcome;
}

int16_t GEI_NetSurface(kelList* first, kelList* second, EntData* surface, const GEI_SurfaceBuild& fields,
                       int16_t report) {
    if (first == nullptr || second == nullptr || first->GetCount() == 0 || second->GetCount() == 0)
        return 0;
    bool fromSections = false;
    for (kelList* family : {first, second})
        for (int32_t i = 0; i < family->GetCount(); ++i)
            fromSections = fromSections || OnBody(At(family, i));
    tvk::BodyPtr body;
    const tvk::Outcome outcome = fromSections ? GEI_NetFromSections(first, second, fields, &body)
                                              : GEI_NetFromWires(first, second, fields, &body);
    if (!outcome.ok() || !body)
        return Reported(outcome, report);
    return GEI_FinishSurface(surface, body);
}

int16_t GEI_LoftToApex(EntData* surface, kelList* boundary, const GEI_SurfaceBuild& fields) {
    if (boundary == nullptr || fields.points.empty())
        return 0;
    const double edgeIds[GEI_APEX_MAX_EDGES] = {static_cast<double>(fields.IntParam2),
                                                static_cast<double>(fields.IntParam1),
                                                fields.Param[2],
                                                fields.Param[3],
                                                fields.Param[4],
                                                fields.Param[5],
                                                static_cast<double>(fields.ShortParam1),
                                                static_cast<double>(fields.ShortParam2),
                                                static_cast<double>(fields.IsoU),
                                                static_cast<double>(fields.IsoV)};
    std::vector<tvk::BodyPtr> edges;
    const int32_t n = std::min(boundary->GetCount(), GEI_APEX_MAX_EDGES);
    for (int32_t i = 0; i < n; ++i) {
        tvk::BodyPtr copy;
        if (!GEI_CopyBody(At(boundary, i), &copy))
            return 0;
        const KernelObject edge = GEI_FindEdgeById(copy, Id(edgeIds[i]), false);
        if (tvk::BodyPtr wire = EdgeWire(edge))
            edges.push_back(wire);
    }
    if (edges.empty())
        return Reported(TooFew("apex loft: no boundary edge was found"));
    const tvk::OpResult joined = edges.size() == 1 ? tvk::OpResult{tvk::Outcome::success(), edges.front(), {}}
                                                   : tvk::geom::combineWires(edges);
    if (!joined.ok())
        return Reported(joined.outcome);
    const Pt3D& apex = fields.points.front();
    const tvk::OpResult made = tvk::loftToApex(*joined.body, {apex.x, apex.y, apex.z});
    if (!made.ok())
        return Reported(made.outcome);
    return GEI_FinishSurface(surface, made.body);
}

int16_t GEI_LoftSections(kelList* sections, EntData* surface, const GEI_SurfaceBuild& fields) {
    if (sections == nullptr)
        return 0;
    const int32_t n = std::min(sections->GetCount(), GEI_LOFT_MAX_SECTIONS);
    std::vector<tvk::LoftSection> row;
    for (int32_t i = 0; i < n; ++i) {
        const bool isFirst = i == 0, isLast = i == n - 1;
        const KernelObject edge =
            GEI_GetSectionEdge(sections, i, Id(isFirst ? fields.Param[2] : fields.Param[3]),
                               Id(isFirst ? fields.Param[4] : fields.Param[5]));
        if (!edge)
            continue;
        const bool tangent = (isFirst && fields.ShortParam1 == 0) || (isLast && fields.ShortParam2 == 0);
        const double factor = isFirst ? fields.Param[0] : isLast ? fields.Param[1] : 1.0;
        tvk::LoftSection s = SectionOf(edge, tangent, factor);
        if (s.curve)
            row.push_back(s);
    }
    if (row.size() < 2)
        return Reported(TooFew("loft: a loft needs two sections with edges"));
    // Tangency is read at the two ends only.
    const tvk::OpResult made = tvk::loftSections(row);
    if (!made.ok())
        return Reported(made.outcome);
    return GEI_FinishSurface(surface, made.body);
}

int16_t GEI_LoftTwoSections(EntData* first, EntData* second, EntData* surface,
                            const GEI_SurfaceBuild& fields) {
    auto edgeOf = [](EntData* e, double edgeId, double faceId) -> KernelObject {
        if (e == nullptr)
            return {};
        if (e->Type() == ENT_SOLID)
            return SolidSectionEdge(e, Id(edgeId), Id(faceId), true);
        if (e->Type() == ENT_ASURF)
            return SurfaceSectionEdge(e, Id(edgeId));
        return CurveSectionEdge(e);
    };
    const KernelObject a = edgeOf(first, fields.Param[2], fields.Param[4]);
    const KernelObject b = edgeOf(second, fields.Param[3], fields.Param[5]);
    if (!a || !b)
        return 0;
    const std::vector<tvk::LoftSection> row{SectionOf(a, fields.ShortParam1 == 0, fields.Param[0]),
                                            SectionOf(b, fields.ShortParam2 == 0, fields.Param[1])};
    if (!row[0].curve || !row[1].curve)
        return 0;
    const tvk::OpResult made = tvk::loftSections(row);
    if (!made.ok())
        return Reported(made.outcome);
    return GEI_FinishSurface(surface, made.body);
}
