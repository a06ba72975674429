// Stitched solids (see stitch.h).
#include "modeling/acis/features/stitch.h"
#include "modeling/ports/message_port.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/mesh/facet_body.h"

namespace {

// What the target keeps of a stitch: its sided choice (D4) and its result state (S3).
struct TargetFields {
    // Stays 0 when the target has no feature record, and 0 is also the value that makes the stitch
    // mark its input sheets single-sided.
    double value4 = 0.0;
    // Null when the target has no feature, so results are then simply not recorded; write through
    // SetState, which tests for it.
    int16_t* state = nullptr;
};

TargetFields FieldsOf(EntData* target) {
    TargetFields t;
    if (KernelFeatureSolid* f = GEI_FeatureOf(target)) {
        FeatureFields fields = f->FeatureFieldRefs();
        t.value4 = fields.D4;
        t.state = &fields.S3;
    }
    return t;
}

void SetState(const TargetFields& t, int16_t state) {
    if (t.state != nullptr)
        *t.state = state;
}

// One body of the triangles of every mesh of the list; null when there is none.
tvk::BodyPtr MeshBody(const std::vector<EntData*>& entities, bool* ok, bool* stopped) {
    // Points of all meshes go into one array, so facet indices, which count from 0 within each
    // mesh, must be shifted by the number of points already stored.
    std::vector<tvk::Point3> points;
    std::vector<std::array<int32_t, 3>> triangles;
    for (EntData* e : entities) {
        FacetMeshView mesh;
        if (e == nullptr || e->Type() != ENT_MESH || !Ent_GetFacetMesh(e, &mesh) || mesh.facets == nullptr ||
            mesh.points == nullptr)
            continue;
        // Taken before this mesh's points are appended. If the first mesh has 4 points, base is 4
        // for the second, and its point 2 becomes 6 in the joint array.
        const int32_t base = static_cast<int32_t>(points.size());
        for (int32_t i = 0; i < mesh.pointCount; ++i)
            points.push_back({mesh.points[i].x, mesh.points[i].y, mesh.points[i].z});
        auto valid = [&](int32_t i) { return i >= 0 && i < mesh.pointCount; };
        // A triangle with an index outside its own mesh is dropped, as the shifted index could
        // otherwise land on another mesh's point. A quadrilateral whose second corner is bad loses
        // only its first triangle; a bad first or third corner loses both.
        auto add = [&](int32_t a, int32_t b, int32_t c) {
            if (valid(a) && valid(b) && valid(c))
                triangles.push_back({base + a, base + b, base + c});
        };
        for (int32_t f = 0; f < mesh.facetCount; ++f) {
            const FacetRec& r = mesh.facets[f];
            add(r.point0, r.point1, r.point2);
            // A negative fourth index marks a plain triangle, which then gives no second half.
            if (r.point3 >= 0)
                add(r.point2, r.point3, r.point0);
        }
        // Tells that a mesh with facets was seen, not that a body came out of it: the sewing below
        // can still give null. Callers therefore also look at whether any sheet was produced.
        if (mesh.facetCount > 0)
            *ok = true;
        // Polled once per mesh, after its facets are collected. The separate flag lets the caller
        // tell a stop from a list without meshes, since both return null.
        if (tvk::interruptRequested()) {
            *stopped = true;
            return nullptr;
        }
    }
    if (triangles.empty())
        return nullptr;
    const tvk::OpResult sewn = tvk::sewTriangles(points, triangles);
    return sewn.ok() ? sewn.body : nullptr;
}

// The surfaces among a group's members, nested groups walked into (each group once, so
// that a group within itself ends), in member order.
struct GroupSurfaces {
    kelList* list;
    // Seeded with the starting group, so meeting that group again further down does not restart
    // the walk. Only groups are remembered; a surface reached through two groups is handed to the
    // list twice.
    std::unordered_set<const EntData*> groups;
};

int AddGroupMember(EntData* member, void* argument) {
    auto* walk = static_cast<GroupSurfaces*>(argument);
    if (member == nullptr)
        return 1;
    if (member->Type() == ENT_GROUP) {
        if (walk->groups.insert(member).second)
            link_ForEachParent(member, LINK_GROUP, AddGroupMember, walk);
    } else if (member->Type() == ENT_ASURF) {
        walk->list->Add(member);
    }
    return 1;
}

void AddGroupSurfaces(EntData* group, kelList* list) {
    GroupSurfaces walk{list, {group}};
    link_ForEachParent(group, LINK_GROUP, AddGroupMember, &walk);
}

// Whether every face of the body is reached from the first across shared edges.
bool FacesConnected(const tvk::Body& body) {
    // A body without faces counts as not connected, and a single face as connected.
    const int faces = body.faceCount();
    if (faces <= 1)
        return faces == 1;
    // Union-find over face positions: each face starts as its own root, and faces that share an
    // edge are merged.
    std::vector<int> root(static_cast<size_t>(faces));
    for (int f = 0; f < faces; ++f)
        root[static_cast<size_t>(f)] = f;
    auto find = [&](int f) {
        // Each step hangs the face on its grandparent, which shortens the chain for later lookups.
        // With 0 -> 1 -> 2, looking up 0 leaves 0 pointing straight at 2.
        while (root[static_cast<size_t>(f)] != f)
            f = root[static_cast<size_t>(f)] = root[static_cast<size_t>(root[static_cast<size_t>(f)])];
        return f;
    };
    // Drops by one per real merger, so four faces need three mergers to reach 1. Faces that touch
    // only at a vertex are never merged, because only edges are walked.
    int groups = faces;
    for (int e = 0; e < body.edgeCount(); ++e) {
        const std::vector<int> around = body.edgeFaces(e);
        // Starts at the second face, so an edge with one face or none merges nothing.
        for (size_t i = 1; i < around.size(); ++i) {
            const int a = find(around[0]), b = find(around[i]);
            if (a != b) {
                root[static_cast<size_t>(a)] = b;
                --groups;
            }
        }
    }
    return groups == 1;
}

}  // namespace

std::vector<int> GEI_OpenEdges(const tvk::Body& body) {
    std::vector<int> open;
    for (int e = 0; e < body.edgeCount(); ++e) {
        // An edge with no face at all is listed too, not just the border of a sheet.
        if (body.edgeFaces(e).size() < 2)
            open.push_back(e);
    }
    return open;
}

void GEI_DrawOpenEdges(const tvk::BodyPtr& body) {
    if (!body)
        return;
    // The positions are valid only for the body they were taken from, so the same body must be
    // searched and drawn.
    for (int e : GEI_OpenEdges(*body))
        GEI_DrawEntity(KernelObject::OfEdge(body, e), nullptr);
}

// Sheets are appended to `out` without clearing it, the mesh body first whatever `reverse` says.
// After a 0 the list may already hold some sheets, so the caller must not use it.
int16_t GEI_MakeSheetsFromEntities(kelList* entities, std::vector<tvk::BodyPtr>* out, int16_t reverse,
                                   int16_t singleSided) {
    if (entities == nullptr || out == nullptr || entities->GetCount() == 0)
        return 0;
    std::vector<EntData*> list;
    for (int32_t i = 0; i < entities->GetCount(); ++i)
        list.push_back(static_cast<EntData*>(entities->GetAt(i)));
    // Starts false, so a list whose entities have neither facets nor a body ends as 0.
    bool ok = false, stopped = false;
    tvk::BodyPtr meshes = MeshBody(list, &ok, &stopped);
    if (stopped)
        return 0;
    if (meshes) {
        if (singleSided)
            GEI_MakeFacesSingleSided(&meshes);
        out->push_back(meshes);
    }
    // Turns only the local copy; the caller's list keeps its order.
    if (reverse)
        std::reverse(list.begin(), list.end());
    for (EntData* e : list) {
        if (e == nullptr || e->Type() == ENT_MESH)
            continue;
        const KernelObject object = GEI_GetBody(e);
        // An entity without a body is passed over here, whereas HealedCopies gives up on one.
        if (!object.IsBody())
            continue;
        for (int f = 0; f < object.body->faceCount(); ++f) {
            tvk::OpResult sheet = tvk::sheetFromFace(*object.body, f);
            ok = sheet.ok();
            if (!ok)
                continue;
            tvk::BodyPtr body = sheet.body;
            if (singleSided)
                GEI_MakeFacesSingleSided(&body);
            out->push_back(body);
        }
        if (!ok)
            break;
    }
    return ok ? 1 : 0;
}

// The target is touched only by the hand-over at the end, so every earlier return leaves its body
// as it was and the caller can go on to healing.
int16_t GEI_StitchSheets(const std::vector<tvk::BodyPtr>& sheets, EntData* target) {
    const int count = static_cast<int>(sheets.size());
    if (count <= 0 || count > GEI_STITCH_MAX_SHEETS)
        return 0;
    GEI_BeginKernelOperation();
    // Exact stitching: the sheets' edges must coincide.
    bool closed = false;
    const tvk::OpResult sewn = tvk::sewBodies(sheets, 1e-6, &closed);
    // A stop is kept apart from an ordinary failure, so that the caller does not start the longer
    // healing route after the user has cancelled.
    if (!sewn.ok())
        return GEI_WasStopped(sewn.outcome) ? -1 : 0;
    if (!closed)
        return GEI_KernelStopped() ? -1 : 0;
    double volume = 0.0;
    // The size is compared without its sign, since an inside-out solid measures negative and is
    // dealt with below. A cube of edge 0.01 encloses 1e-6 and passes; one of edge 0.001 encloses
    // 1e-9 and is refused.
    if (!tvk::volume(*sewn.body, volume) || std::fabs(volume) <= GEI_STITCH_MIN_VOLUME)
        return GEI_KernelStopped() ? -1 : 0;
    // The signed volume just measured tells the side: a solid turned inside
    // out is turned back without classifying a point against it.
    tvk::BodyPtr body = sewn.body;
    if (volume < 0.0) {
        const tvk::OpResult turned = tvk::reverseBody(*body);
        if (turned.ok())
            body = turned.body;
    }
    return GEI_HandOver(target, body);
}

int16_t GEI_StitchEntities(kelList* entities, EntData* target, int16_t makeTolerant, int16_t reverse,
                           int16_t showGaps, int16_t tryQuick, int16_t simplify, double stitchTolerance,
                           double geometryTolerance) {
    if (entities == nullptr || target == nullptr || entities->GetCount() == 0)
        return 0;
    const TargetFields t = FieldsOf(target);
    const int16_t singleSided = t.value4 == 0.0 ? 1 : 0;
    const int32_t count = entities->GetCount();
    EntData* first = static_cast<EntData*>(entities->GetAt(0));
    // A lone solid is healed as one whole copy instead of being cut into a sheet per face, and it
    // never takes the quick route.
    const bool singleSolid = count == 1 && first != nullptr && first->Type() == ENT_SOLID;
    // Ten surfaces go quick only with `tryQuick` set and neither simplifying nor tolerant edges
    // asked for, as exact sewing does neither. One entity that is not a solid goes quick whatever
    // the flags say, and 25 or more never do.
    const bool quick = !singleSolid && count < GEI_STITCH_QUICK_LIMIT &&
                       ((tryQuick && simplify == 0 && makeTolerant == 0) || count == 1);
    if (quick) {
        std::vector<tvk::BodyPtr> sheets;
        // The quick route passes 0 for the order; `reverse` matters only to the sheets made for
        // healing.
        if (GEI_MakeSheetsFromEntities(entities, &sheets, 0, singleSided)) {
            const int16_t r = GEI_StitchSheets(sheets, target);
            if (r == 1) {
                SetState(t, GEI_STITCH_CLOSED);
                return 1;
            }
            // Stopped by the user: leave without healing and without changing the stored state.
            if (r == -1)
                return 0;
        } else if (GEI_KernelStopped()) {
            return 0;
        }
    }
    std::vector<tvk::BodyPtr> input;
    if (singleSolid) {
        tvk::BodyPtr copy;
        // Healing works on a copy, so the solid in the list is not the one being altered.
        if (!GEI_CopyBody(first, &copy))
            return 0;
        input.push_back(copy);
    } else if (!GEI_MakeSheetsFromEntities(entities, &input, reverse, singleSided) || input.empty()) {
        return 0;
    }
    HealOptions o;
    o.simplify = simplify;
    o.secondFlag = t.value4 == 0.0 ? 1 : 0;
    o.stitchTolerance = stitchTolerance;
    o.geometryTolerance = geometryTolerance;
    o.makeTolerant = makeTolerant;
    o.splitFailing = 0;
    // The check of the healed result is asked for sheets, but not for a lone solid.
    o.check = singleSolid ? 0 : 1;
    std::vector<tvk::BodyPtr> output;
    const int16_t verdict = GEI_HealBodies(input, &output, o);
    // Written before the verdict is looked at, so a failed healing also leaves the state at 0
    // rather than at the value of an earlier stitch.
    SetState(t, GEI_STITCH_OPEN);
    switch (verdict) {
        case GEI_HEAL_CLOSED:
            SetState(t, GEI_STITCH_CLOSED);
            break;
        case GEI_HEAL_OPEN:
            // Only a positive D4 records an open sheet (2); with zero or a negative value the
            // state stays 0 although the open body is still handed over.
            if (t.value4 > 0.0)
                SetState(t, GEI_STITCH_OPEN_SHEET);
            break;
        case GEI_HEAL_CHECK_FAILED:
            message_Port().MessageBox(3, acis_Text(GEI_TEXT_STITCH_CHECK, "The stitched body is not valid."),
                                      acis_Text(GEI_TEXT_STITCH_CHECK_DETAIL, "Stitch"));
            return 0;
        default:
            // Reached when healing gave neither a closed nor an open result nor a failed check;
            // the open edges of what it did produce show the user where the pieces do not meet.
            if (showGaps && !output.empty())
                GEI_DrawOpenEdges(output.front());
            return 0;
    }
    tvk::BodyPtr body = output.front();
    if (verdict == GEI_HEAL_CLOSED)
        GEI_ZeroVolumeTest(&body);
    if (t.value4 != 0.0)
        GEI_MakeFacesSingleSided(&body);
    return GEI_HandOver(target, body);
}

namespace {

// Copies of the entities' bodies healed into one: the healed body (a closed one
// passed through the zero-volume test) or null when an entity has no body or
// the healing closed nothing and left nothing open.
tvk::BodyPtr HealedCopies(kelList* entities, const HealOptions& options) {
    std::vector<tvk::BodyPtr> input;
    for (int32_t i = 0; i < entities->GetCount(); ++i) {
        tvk::BodyPtr copy;
        // One entity without a body fails the whole call, so a result never silently lacks one of
        // the inputs.
        if (!GEI_CopyBody(static_cast<const EntData*>(entities->GetAt(i)), &copy) || !copy)
            return nullptr;
        input.push_back(copy);
    }
    std::vector<tvk::BodyPtr> output;
    const int16_t verdict = GEI_HealBodies(input, &output, options);
    if ((verdict != GEI_HEAL_CLOSED && verdict != GEI_HEAL_OPEN) || output.empty() || !output.front())
        return nullptr;
    tvk::BodyPtr body = output.front();
    if (verdict == GEI_HEAL_CLOSED)
        GEI_ZeroVolumeTest(&body);
    return body;
}

}  // namespace

// Unlike the longer overload, this one goes straight to healing, leaves the S3 state alone and
// reports closed and open through different return values.
int16_t GEI_StitchEntities(kelList* entities, EntData* target) {
    if (entities == nullptr || target == nullptr || entities->GetCount() == 0)
        return 0;
    HealOptions o;
    o.makeTolerant = 0;
    o.check = 1;
    const tvk::BodyPtr body = HealedCopies(entities, o);
    // The body is replaced only once a healed one exists, so a failure before that leaves the
    // target untouched.
    if (!body || GEI_ReplaceBody(target, KernelObject::OfBody(body), false) == 0)
        return 0;
    // HealedCopies does not pass its verdict on, so closedness is asked of the final body, after
    // the zero-volume test.
    return GEI_IsClosedBody(KernelObject::OfBody(body), false) == 1 ? 2 : 1;
}

int16_t GEI_JoinSurfaces(kelList* surfaces, EntData* joined, const JoinOptions& options) {
    if (surfaces == nullptr || joined == nullptr || surfaces->GetCount() < 2)
        return 0;
    HealOptions o;
    o.simplify = options.simplify;
    o.stitchTolerance = options.stitchTolerance;
    // With the flag off and a stitch tolerance of 0.1 the geometry tolerance is 0.3; with it on,
    // the stored value is used even when it is 0.
    o.geometryTolerance =
        options.useGeometryTolerance ? options.geometryTolerance : 3.0 * options.stitchTolerance;
    o.makeTolerant = options.makeTolerant;
    o.check = 1;
    const tvk::BodyPtr body = HealedCopies(surfaces, o);
    // Surfaces that share no edge are no join: the sewn body falls apart into pieces.
    if (!body || !FacesConnected(*body))
        return 0;
    if (GEI_ReplaceBody(joined, KernelObject::OfBody(body), true) == 0)
        return 0;
    return GEI_IsClosedBody(KernelObject::OfBody(body), false) == 1 ? 2 : 1;
}

// Collects the parent surfaces, groups opened up into their members, and stitches them in up to
// two passes that differ in order, quick route and gap display.
int16_t GEI_BuildStitch(EntData* solid) {
    KernelFeatureSolid* feature = GEI_FeatureOf(solid);
    if (feature == nullptr)
        return 0;
    FeatureFields f = feature->FeatureFieldRefs();
    kelList list;
    EntData* parent = nullptr;
    // Parents are numbered from 1, and the loop ends at the first number for which none is found.
    for (int n = 1; link_FindParent(solid->LinkHead(), LINK_SOLID_SURFACE, n, &parent); ++n) {
        if (parent == nullptr)
            continue;
        if (parent->Type() == ENT_GROUP)
            AddGroupSurfaces(parent, &list);
        else
            list.Add(parent);
    }
    // A zero D2 derives the geometry tolerance from the stitch tolerance: D1 = 0.05 gives 0.15.
    const double geometry = f.D2 != 0.0 ? f.D3 : 3.0 * f.D1;
    // First pass: list order, quick route allowed, no gaps drawn, because a second pass may still
    // succeed.
    if (GEI_StitchEntities(&list, solid, f.S4, 0, 0, 1, f.S1, f.D1, geometry))
        return 1;
    // A non-zero S2 rules out the second pass, and with it the drawing of gaps.
    if (f.S2 != 0)
        return 0;
    // Second pass: the entities are taken from last to first, since the order of the sheets can
    // change what healing achieves, and a failure now shows the gaps. The quick route is no longer
    // requested, though a single surface still takes it.
    return GEI_StitchEntities(&list, solid, f.S4, 1, 1, 0, f.S1, f.D1, geometry);
}

int16_t ACIS_SolidFromSurfaces(EntData* solid) {
    return GEI_BuildStitch(solid);
}
