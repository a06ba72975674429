// The kernel side of the precise hidden line (see precise.h).
#include "modeling/acis/hidden/precise.h"

#include <cmath>
#include <unordered_set>

#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/features/mesh_bodies.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_view.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/geometry/edge_piece.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/faceting.h"

namespace {

// Solid subtype of a feature-history holder.
constexpr uint8_t kHistoryHolder = 53;
// A parameter span above this is a whole circle.
constexpr double kFullCircleSpan = 6.28318;
// A view normal component above this makes the view look along an axis.
constexpr double kAxisView = 0.9999;

// One owner is recorded for each body added to the scene, in the same order. Position i here
// matches position i of the scene only if the caller's scene list was empty at the start, since
// only the owners are cleared.
std::vector<EntData*>& Owners() {
    static std::vector<EntData*> owners;
    return owners;
}

bool IsSolidOrSurface(const EntData* e) {
    return e != nullptr && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF);
}

bool IsHistoryHolder(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID && e->IsSubType(kHistoryHolder) != 0;
}

// The feature owner of a history holder's first history parent; null when it has none.
EntData* HistoryOwner(EntData* holder, bool allowHidden) {
    // The parent is set to null first and tested as well as the answer, so a link without an
    // entity counts as having no parent.
    EntData* parent = nullptr;
    if (!link_FindParent(holder->LinkHead(), LINK_SOLID_HISTORY, 1, &parent) || parent == nullptr)
        return nullptr;
    return link_Services().Solid_FindFeatureOwner(parent, false, allowHidden);
}

class SceneBuilder {
  public:
    SceneBuilder(const KernelView* view, AcisBodyList& scene, AcisBodyList& temporary)
        : view_(view), scene_(scene), temporary_(temporary) {}

    // A copy of the entity's body, in the colour of the entity (or, for a history
    // holder, of its feature owner), owned by the entity's owner. Each entity once.
    void AddBody(EntData* entity) {
        // The entity is marked as seen before its body is looked at, so one without a body is not
        // tried again. The set lasts as long as the builder, so an entity both listed and found in
        // a group is added once.
        if (entity == nullptr || !seen_.insert(entity).second)
            return;
        const KernelObject object = GEI_GetBody(entity);
        if (!object.IsBody())
            return;
        // The colour comes from an owner looked up without hidden ones, while the recorded owner
        // below allows them. A holder can thus have an owner but no colour source, and its copy
        // then keeps the attributes of the entity's body.
        EntData* colourSource = IsHistoryHolder(entity) ? HistoryOwner(entity, false) : entity;
        // The copy shares the shape, which never changes: the entity's body stays as it is.
        KernelObject copy = KernelObject::OfBody(object.body->withAttributes(object.body->attributes()));
        if (colourSource != nullptr)
            GEI_PushColor(colourSource, &copy);
        Add(copy.body, GEI_HiddenLineBodyOwner(entity), false);
    }

    // Every facet of a mesh as triangle sheets facing the view, owned by the mesh.
    void AddMesh(EntData* mesh) {
        // Meshes do not pass through the seen set, so a mesh listed twice adds its triangles
        // twice.
        FacetMeshView facets;
        if (!Ent_GetFacetMesh(mesh, &facets) || facets.points == nullptr || facets.facets == nullptr)
            return;
        const Pt3D normal = view_ != nullptr ? view_->ViewNormal() : Pt3D(0, 0, 1);
        // Point indices come from the mesh's facet records, so each one is checked against the
        // point count before use; a triangle with an index out of range is dropped.
        auto valid = [&](int32_t i) { return i >= 0 && i < facets.pointCount; };
        auto triangle = [&](int32_t a, int32_t b, int32_t c) {
            if (!valid(a) || !valid(b) || !valid(c))
                return;
            DPt3D p0 = facets.points[a];
            const DPt3D p1 = facets.points[b];
            DPt3D p2 = facets.points[c];
            // Three points on a line span no plane and have no normal to test, so such a triangle
            // is skipped.
            if (DPt3D_Collinear(p0, p1, p2))
                return;
            const Pt3D u(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z);
            const Pt3D v(p2.x - p0.x, p2.y - p0.y, p2.z - p0.z);
            // The cross product of the two sides gives the normal. If it points along the view
            // normal, swapping the first and last points turns it round: with view normal (0,0,1),
            // the points (0,0,0), (1,0,0), (0,1,0) give (0,0,1) and are swapped, which makes it
            // (0,0,-1). A triangle seen edge-on has a product of 0 and keeps its order.
            const Pt3D n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
            if (n.x * normal.x + n.y * normal.y + n.z * normal.z > 0.0)
                std::swap(p0, p2);
            if (tvk::BodyPtr sheet = GEI_MakeTriangleBody(p0, p1, p2))
                Add(sheet, mesh, true);
        };
        for (int32_t f = 0; f < facets.facetCount; ++f) {
            const FacetRec& r = facets.facets[f];
            triangle(r.point0, r.point1, r.point2);
            // A negative fourth index marks a triangle. A four-sided facet is cut along the
            // diagonal from its first to its third point, so 4, 5, 6, 7 gives (4,5,6) and (6,7,4),
            // both with the same sense of rotation.
            if (r.point3 >= 0)
                triangle(r.point2, r.point3, r.point0);
        }
    }

    // A wire body of an entity attached to a solid, owned by the solid's owner.
    void AddWire(EntData* attached, EntData* solid) {
        tvk::BodyPtr wire;
        if (GEI_MakeWireBody(attached, &wire) == 1 && wire)
            Add(wire, GEI_HiddenLineBodyOwner(solid), true);
    }

  private:
    // Every addition to the scene goes through here, which keeps scene and owners in step. A
    // temporary body is put on both lists, so the temporary list is a subset of what this builder
    // added to the scene.
    void Add(const tvk::BodyPtr& body, EntData* owner, bool temporary) {
        scene_.push_back(body);
        if (temporary)
            temporary_.push_back(body);
        Owners().push_back(owner);
    }

    const KernelView* view_;
    AcisBodyList& scene_;
    AcisBodyList& temporary_;
    std::unordered_set<const EntData*> seen_;
};

// The solids and surfaces among a group's members, nested groups opened.
struct MemberWalk {
    std::vector<EntData*>* members;
    std::unordered_set<const EntData*>* groups;
};

int CollectMember(EntData* member, void* argument) {
    auto* walk = static_cast<MemberWalk*>(argument);
    if (member == nullptr)
        return 1;
    if (member->Type() == ENT_GROUP) {
        // Groups stay in the set after their walk, so a nested group reached by two paths is
        // opened once and a cycle ends. Meshes inside a group match neither branch and are left
        // out.
        if (walk->groups->insert(member).second)
            link_ForEachParent(member, LINK_GROUP, CollectMember, walk);
    } else if (IsSolidOrSurface(member)) {
        walk->members->push_back(member);
    }
    return 1;
}

// Gives the body and index of an object of the wanted kind. For an empty object or another kind
// the result is null and the index is left as the caller set it.
tvk::BodyPtr WholeBody(const KernelObject& object, int* index, tvk::TopoKind kind) {
    if (!object || object.kind != kind)
        return nullptr;
    *index = object.index;
    return object.body;
}

// The parameter span of a circular or elliptical edge; false for other edges.
bool EllipseSpan(const tvk::BodyPtr& body, int edge, double* span) {
    if (tvk::edgeCurveKind(*body, edge) != tvk::EdgeCurveKind::ellipse)
        return false;
    // The span is the absolute difference of the two end parameters, so a curve whose parameters
    // run backwards gives the same value.
    const std::shared_ptr<tvk::geom::CurveEdge> curve = tvk::geom::CurveEdge::make(body, edge);
    if (!curve)
        return false;
    *span = std::abs(curve->last() - curve->first());
    return true;
}

}  // namespace

EntData* GEI_HiddenLineBodyOwner(EntData* entity) {
    if (IsHistoryHolder(entity)) {
        // A holder whose history leads to no owner falls through and is its own owner, so the
        // result is null only for a null entity.
        if (EntData* owner = HistoryOwner(entity, true))
            return owner;
    }
    return entity;
}

const std::vector<EntData*>& GEI_PreciseHiddenLineOwners() {
    return Owners();
}

int16_t GEI_CollectPreciseHiddenLineBodies(const KernelView* view, kelList* entities, AcisBodyList* scene,
                                           AcisBodyList* temporary) {
    Owners().clear();
    // These stand in for lists the caller did not ask for. The builder keeps references to them,
    // so they must be declared before it and outlive it; the owners are recorded even when both
    // lists are left out.
    AcisBodyList unusedScene, unusedTemporary;
    SceneBuilder builder(view, scene != nullptr ? *scene : unusedScene,
                         temporary != nullptr ? *temporary : unusedTemporary);
    if (entities != nullptr) {
        // Groups are set aside until the listed entities are done, so bodies from groups come last
        // in the scene, whatever their place in the list.
        std::vector<EntData*> groups;
        for (int32_t i = 0; i < entities->GetCount(); ++i) {
            auto* entity = static_cast<EntData*>(entities->GetAt(i));
            if (entity == nullptr)
                continue;
            if (entity->Type() == ENT_MESH)
                builder.AddMesh(entity);
            else if (entity->Type() == ENT_GROUP)
                groups.push_back(entity);
            else
                builder.AddBody(entity);
        }
        for (EntData* group : groups) {
            std::vector<EntData*> members;
            // The walk starts with the group itself in the set, so a nested group that contains it
            // does not open it again.
            std::unordered_set<const EntData*> walked{group};
            MemberWalk walk{&members, &walked};
            link_ForEachParent(group, LINK_GROUP, CollectMember, &walk);
            for (EntData* member : members)
                builder.AddBody(member);
        }
        return 1;
    }
    // From the model: what the last redraw drew, copied like a list's entities, owners
    // recorded, and the wires of a solid's attached entities as temporary bodies.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // These tests apply to the model list only; a caller's entities are taken without regard
        // to visibility or the redraw mark.
        if (!IsSolidOrSurface(entity) || entity->Flags().redrawMark == 0 || !entity->IsVisible())
            continue;
        // The body is made up to date before AddBody reads it, because an entity without a body is
        // marked as seen and skipped.
        if (entity->Type() == ENT_SOLID)
            link_Services().feat_EnsureBody(*entity);
        builder.AddBody(entity);
        if (entity->Type() == ENT_SOLID) {
            for (EntData* attached : acis_Services().Solid_AttachedEntities(entity))
                builder.AddWire(attached, entity);
        }
    }
    return 1;
}

KernelObject GEI_MakeEdgePieceByPoints(const KernelObject& edge, const Pt3D& start, const Pt3D& end) {
    int index = -1;
    const tvk::BodyPtr body = WholeBody(edge, &index, tvk::TopoKind::edge);
    if (!body)
        return {};
    const tvk::OpResult piece =
        tvk::edgePieceByPoints(*body, index, {start.x, start.y, start.z}, {end.x, end.y, end.z});
    // The piece comes as a body of its own with the new edge at index 0. An empty object means the
    // input was not an edge or the kernel could not cut it; nothing is reported here.
    return piece.ok() ? KernelObject::OfEdge(piece.body, 0) : KernelObject{};
}

KernelObject GEI_MakeEdgePieceByParams(const KernelObject& edge, double start, double end) {
    int index = -1;
    const tvk::BodyPtr body = WholeBody(edge, &index, tvk::TopoKind::edge);
    if (!body)
        return {};
    const tvk::OpResult piece = tvk::edgePieceByParams(*body, index, start, end);
    return piece.ok() ? KernelObject::OfEdge(piece.body, 0) : KernelObject{};
}

int16_t GEI_IsFullCircleCase(const KernelObject& edge, const KernelObject& face) {
    double span = 0.0;
    // A given face decides alone and the edge is then ignored. The face must be of the cone kind
    // and have at least one circular or elliptical edge that runs all the way round.
    if (face) {
        int f = -1;
        const tvk::BodyPtr body = WholeBody(face, &f, tvk::TopoKind::face);
        if (!body || tvk::geom::faceSurfaceKind(*body, f) != tvk::geom::SurfaceKind::cone)
            return 0;
        for (int e : body->faceEdges(f)) {
            // The limit lies just under two pi (6.283185...), so a full turn passes in spite of
            // rounding, while a half circle with a span of about 3.14 does not.
            if (EllipseSpan(body, e, &span) && span > kFullCircleSpan)
                return 1;
        }
        return 0;
    }
    int e = -1;
    const tvk::BodyPtr body = WholeBody(edge, &e, tvk::TopoKind::edge);
    // A null body ends the test before EllipseSpan would use it.
    return body && EllipseSpan(body, e, &span) && span > kFullCircleSpan ? 1 : 0;
}

int16_t GEI_ProjectCurveToViewPlane(EntData* curve, const KernelView* view, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = curve;
    if (curve == nullptr || view == nullptr)
        return 0;
    const Pt3D n = view->ViewNormal();
    // Unless the view looks almost exactly along an axis, the curve is left as it is and the
    // answer is still 1. A normal of (0,0,1) goes on to the projection; (0.6,0.8,0) returns here.
    if (std::abs(n.x) <= kAxisView && std::abs(n.y) <= kAxisView && std::abs(n.z) <= kAxisView)
        return 1;
    // A line is flattened in place, so *out remains the curve that was passed in and its old
    // points are lost.
    if (auto* line = dynamic_cast<LineClass*>(curve)) {
        Pt3D* points = line->AccessPts(ENT_PTS_START);
        for (int32_t i = 0; points != nullptr && i < line->NumDefPts(); ++i) {
            // The distance along the normal is removed from each point, which puts it on the plane
            // through the origin. With normal (0,0,1), the point (3,4,5) has d = 5 and becomes
            // (3,4,0). This relies on the normal having unit length.
            const double d = points[i].x * n.x + points[i].y * n.y + points[i].z * n.z;
            points[i] = points[i] - n * d;
        }
        line->Update();
        return 1;
    }
    auto* general = dynamic_cast<CurveClass*>(curve);
    if (general == nullptr)
        return 0;
    const Pt3D origin(0, 0, 0);
    // Other curves yield a separate flat curve. A caller can tell by comparing *out with the curve
    // passed in; if the projection fails, *out still holds the original and the answer is 0.
    CurveClass* flat = general->ProjectToPlane(&origin, &n, 0);
    if (flat == nullptr)
        return 0;
    *out = flat;
    return 1;
}
