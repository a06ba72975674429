// Composite wires of groups, sketches, polygons and bodiless surfaces (see
// composite.h).
#include "modeling/acis/curves/composite.h"

#include <unordered_set>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

SketchMemberPort& DefaultSketchPort() {
    static SketchMemberPort port;
    return port;
}

SketchMemberPort*& InstalledSketchPort() {
    static SketchMemberPort* port = nullptr;
    return port;
}

bool IsLive(const EntData* entity) {
    return entity != nullptr && entity->Flags().DeleteState() == 0;
}

// ---- members --------------------------------------------------------------------

// The live members of a group, a nested group walked into once (so that a group
// inside itself ends), in link order.
struct GroupWalk {
    std::vector<EntData*>* members;
    std::unordered_set<const EntData*> groups;
};

int AddGroupMember(EntData* member, void* argument) {
    auto* walk = static_cast<GroupWalk*>(argument);
    if (!IsLive(member))
        return 1;
    if (member->Type() == ENT_GROUP) {
        if (walk->groups.insert(member).second)
            link_ForEachParent(member, LINK_GROUP, AddGroupMember, walk);
    } else {
        walk->members->push_back(member);
    }
    return 1;
}

std::vector<EntData*> GroupMembers(EntData* group) {
    std::vector<EntData*> members;
    GroupWalk walk{&members, {group}};
    link_ForEachParent(group, LINK_GROUP, AddGroupMember, &walk);
    return acis_ChainOrder(members, GEI_CHAIN_TOLERANCE, false);
}

std::vector<EntData*> SketchMembers(EntData* sketch) {
    kelList list;
    acis_SketchMemberPort().GetMembers(sketch, &list);
    std::vector<EntData*> members;
    members.reserve(static_cast<std::size_t>(list.GetCount()));
    for (int32_t i = 0; i < list.GetCount(); ++i)
        members.push_back(static_cast<EntData*>(list.GetAt(i)));
    return members;
}

// The live curves among an entity's parents of the link type, in link order.
struct CurveParents {
    std::vector<EntData*> curves;
};

int AddCurveParent(EntData* parent, void* argument) {
    if (IsLive(parent) && parent->Category() == 1)
        static_cast<CurveParents*>(argument)->curves.push_back(parent);
    return 1;
}

std::vector<EntData*> LiveCurveParents(EntData* entity, uint8_t linkType) {
    CurveParents parents;
    link_ForEachParent(entity, linkType, AddCurveParent, &parents);
    return std::move(parents.curves);
}

// ---- edges ------------------------------------------------------------------------

// The edges of the members in order, at most GEI_MAX_COMPOSITE_EDGES: each member's
// edge, and the segments of a line made of several; members without an edge are
// left out. Each edge goes with the wire body the kernel joins it from.
struct MemberEdges {
    KernelObject first;
    std::vector<tvk::BodyPtr> wires;

    bool Full() const { return wires.size() >= static_cast<std::size_t>(GEI_MAX_COMPOSITE_EDGES); }
    void Add(const KernelObject& edge) {
        if (Full())
            return;
        tvk::BodyPtr wire = edge.body;
        if (wire->edgeCount() != 1) {
            const tvk::OpResult one = tvk::geom::edgeWire(*edge.body, edge.index);
            if (!one.ok())
                return;
            wire = one.body;
        }
        if (!first)
            first = edge;
        wires.push_back(std::move(wire));
    }
};

MemberEdges EdgesOf(const std::vector<EntData*>& members) {
    MemberEdges edges;
    for (EntData* member : members) {
        if (edges.Full())
            break;
        KernelObject object;
        if (GEI_MakeCurveBody(member, &object) == 0)
            continue;
        if (object.kind == tvk::TopoKind::edge) {
            edges.Add(object);
        } else if (object.kind == tvk::TopoKind::body) {
            for (int i = 0; i < object.body->edgeCount() && !edges.Full(); ++i)
                edges.Add(KernelObject::OfEdge(object.body, i));
        }
    }
    return edges;
}

// Members that are all two-point lines, as the line builder makes their edges,
// joined end to end: their wire made straight from their points (the same wire as
// joining the lines' own edges, without a body for each line and a join of them).
// Null when the members are not such lines or do not join end to end in their
// order: the general way then makes and joins their edges.
tvk::BodyPtr SegmentChainWire(const std::vector<EntData*>& members) {
    if (members.size() < 2 || members.size() > static_cast<std::size_t>(GEI_MAX_COMPOSITE_EDGES))
        return nullptr;
    std::vector<tvk::Point3> starts, ends;
    starts.reserve(members.size());
    ends.reserve(members.size());
    for (EntData* member : members) {
        if (member->Type() != ENT_LINE || GEI_CurveEdgeBuilderOf(ENT_LINE) != &GEI_MakeLineEdge ||
            member->NumDefPts() != 2 || member->AllocatedPts() < 2)
            return nullptr;
        const Pt3D* pts = static_cast<const EntData*>(member)->AccessPts(ENT_PTS_START);
        starts.push_back(Pt3D_ToPosition(pts[0]));
        ends.push_back(Pt3D_ToPosition(pts[1]));
    }
    const tvk::OpResult chain = tvk::geom::makeSegmentChain(starts, ends);
    return chain.ok() ? chain.body : nullptr;
}

// The builder of groups and sketches over their ordered members.
int16_t CompositeWire(const std::vector<EntData*>& members, int16_t makeWire, KernelObject* edge,
                      tvk::BodyPtr* body) {
    if (makeWire != 0 && body != nullptr) {
        if (tvk::BodyPtr chain = SegmentChainWire(members)) {
            if (edge != nullptr)
                *edge = KernelObject::OfEdge(chain, 0);
            *body = std::move(chain);
            return 1;
        }
    }
    const MemberEdges edges = EdgesOf(members);
    if (edges.wires.empty())
        return 0;
    if (edge != nullptr)
        *edge = edges.first;
    if (makeWire == 0 || body == nullptr)
        return 1;
    const tvk::OpResult joined = tvk::joinPathWire(edges.wires);
    if (joined.ok()) {
        *body = joined.body;
        return 1;
    }
    // Edges that do not run end to end: a single member may still have a wire of its
    // own; planar ones are covered as faces instead.
    if (members.size() == 1 && GEI_MakeCurveWire(members.front(), body) != 0 && *body)
        return 1;
    const tvk::OpResult covered = tvk::coverPlanarEdges(edges.wires, {0.0, 0.0, 0.0}, GEI_COVER_TOLERANCE);
    if (covered.ok()) {
        *body = covered.body;
        return 1;
    }
    GEI_ReportError(joined.outcome, nullptr, nullptr);
    if (edge != nullptr)
        *edge = {};
    return 0;
}

}  // namespace

SketchMemberPort& acis_SketchMemberPort() {
    SketchMemberPort* installed = InstalledSketchPort();
    return installed != nullptr ? *installed : DefaultSketchPort();
}

void acis_SetSketchMemberPort(SketchMemberPort* port) {
    InstalledSketchPort() = port;
}

int16_t GEI_MakeGroupWire(EntData* group, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    if (group == nullptr)
        return 0;
    const std::vector<EntData*> members = GroupMembers(group);
    if (members.empty()) {
        // A group of nothing is the kernel's refusal of a path without edges, reported.
        GEI_ReportError(tvk::joinPathWire({}).outcome, nullptr, nullptr);
        return 0;
    }
    return CompositeWire(members, makeWire, edge, body);
}

int16_t GEI_MakeSketchWire(EntData* sketch, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    if (sketch == nullptr)
        return 0;
    return CompositeWire(SketchMembers(sketch), makeWire, edge, body);
}

int16_t GEI_GetPolygonMembers(EntData* polygon, int16_t linkType, int16_t* flag, PolygonMembers* out) {
    if (flag != nullptr)
        *flag = 0;
    if (polygon == nullptr || out == nullptr)
        return 0;
    out->members.clear();
    out->made.clear();
    const KernelPolygonProfile* profile = GEI_PolygonOf(polygon);
    const int16_t subtype = profile != nullptr ? profile->PolygonSubtype() : 0;
    if (subtype >= 2 && subtype <= 4) {
        if (profile->PolygonSideCurves(&out->made)) {
            for (const std::unique_ptr<EntData>& side : out->made)
                if (side != nullptr)
                    out->members.push_back(side.get());
        }
        return static_cast<int16_t>(out->members.size());
    }
    EntData* parent = nullptr;
    for (int n = 1; static_cast<int>(out->members.size()) < GEI_MAX_POLYGON_MEMBERS &&
                    link_FindParent(polygon->LinkHead(), static_cast<uint8_t>(linkType), n, &parent) &&
                    parent != nullptr;
         ++n)
        out->members.push_back(parent);
    return static_cast<int16_t>(out->members.size());
}

int16_t GEI_MakePolygonWire(EntData* polygon, int linkType, tvk::BodyPtr* body) {
    if (body == nullptr)
        return 0;
    *body = nullptr;
    const KernelPolygonProfile* profile = GEI_PolygonOf(polygon);
    if (polygon == nullptr)
        return 0;
    if (profile != nullptr && profile->PolygonSubtype() == GEI_POLYGON_OF_CURVES) {
        const std::vector<EntData*> chain = acis_ChainOrder(
            LiveCurveParents(polygon, static_cast<uint8_t>(linkType)), GEI_CHAIN_TOLERANCE, true);
        const MemberEdges edges = EdgesOf(chain);
        if (!edges.wires.empty()) {
            const tvk::OpResult joined = tvk::joinPathWire(edges.wires);
            if (joined.ok()) {
                *body = joined.body;
                return 1;
            }
        }
    }
    // The sides' own wires, each later one united with the first.
    PolygonMembers members;
    int16_t flag = 0;
    GEI_GetPolygonMembers(polygon, static_cast<int16_t>(linkType), &flag, &members);
    std::vector<tvk::BodyPtr> wires;
    for (EntData* member : members.members) {
        tvk::BodyPtr wire;
        if (static_cast<int>(wires.size()) < GEI_MAX_POLYGON_MEMBERS &&
            GEI_MakeCurveWire(member, &wire) != 0 && wire)
            wires.push_back(std::move(wire));
    }
    if (wires.empty())
        return 0;
    tvk::BodyPtr united = wires.front();
    for (std::size_t i = 1; i < wires.size(); ++i) {
        const tvk::BodyPtr pair[2] = {wires[i], united};
        const tvk::OpResult made = tvk::geom::combineWires(pair);
        if (!made.ok()) {
            GEI_ReportError(made.outcome, nullptr, nullptr);
            continue;
        }
        united = made.body;
    }
    *body = united;
    return 1;
}

int16_t GEI_RebuildSurfaceWire(EntData* surface, int16_t /*flag*/, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    if (surface == nullptr || body == nullptr)
        return 0;
    kelList curves;
    struct Sketch {
        kelList* list;
    } sketch{&curves};
    link_ForEachParent(
        surface, LINK_SKETCH,
        [](EntData* parent, void* argument) {
            if (IsLive(parent) && (parent->Category() == 1 || parent->Type() == ENT_POINT))
                static_cast<Sketch*>(argument)->list->Add(parent);
            return 1;
        },
        &sketch);
    if (curves.GetCount() == 0)
        return 0;
    const AcisEntityMaker maker = acis_EntityMaker(AcisEntityKind::surface);
    std::unique_ptr<EntData> temporary(maker != nullptr ? maker() : nullptr);
    if (temporary == nullptr)
        return 0;
    temporary->SetSubType(GEI_PROFILE_SURFACE);
    tvk::BodyPtr rebuilt;
    if (!GEI_CoverPlanarEdges(&curves, temporary.get()) || GEI_CopyBody(temporary.get(), &rebuilt) == 0 ||
        !rebuilt)
        return 0;
    if (GEI_ReplaceBody(surface, KernelObject::OfBody(rebuilt), false) == 0)
        return 0;
    return GEI_CopyBody(surface, body) != 0 && *body ? 1 : 0;
}
