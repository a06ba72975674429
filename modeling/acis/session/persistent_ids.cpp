// Persistent face and edge ids over the kernel layer's id rules.
#include "modeling/acis/session/persistent_ids.h"

#include <string>

#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/math/matrix3d.h"
#include "platform/kernel/bodies/body_ids.h"

namespace {

// All id changes here draw on this one program-wide counter, so ids handed out by assignment, by
// transfer or for a single object come from the same sequence.
tvk::IdCounter& Counter() {
    return tvk::globalIdCounter();
}

// Used by GEI_UniquifyIds, which compares the counts before and after to learn how many ids were
// dropped.
int CountWithout(const std::vector<tvk::Id>& ids) {
    int n = 0;
    for (tvk::Id id : ids)
        n += id == tvk::kNoId ? 1 : 0;
    return n;
}

// Face (kind 1) or edge (kind 2) ids of a body; null for another kind.
const std::vector<tvk::Id>* IdsOfKind(const tvk::Body& body, int kind) {
    if (kind == GEI_FACES)
        return &body.faceIds();
    if (kind == GEI_EDGES)
        return &body.edgeIds();
    return nullptr;
}

// GEI_FACES_AND_EDGES and unknown kinds map to none. Callers screen the kind with IdsOfKind first,
// so the kernel calls here only ever receive face or edge.
tvk::TopoKind TopoKindOf(int kind) {
    return kind == GEI_FACES   ? tvk::TopoKind::face
           : kind == GEI_EDGES ? tvk::TopoKind::edge
                               : tvk::TopoKind::none;
}

}  // namespace

tvk::Id GEI_GetId(const KernelObject& object) {
    if (!object)
        return tvk::kNoId;
    switch (object.kind) {
        case tvk::TopoKind::face:
            return object.body->faceId(object.index);
        case tvk::TopoKind::edge:
            return object.body->edgeId(object.index);
        case tvk::TopoKind::body:
            return object.body->bodyId();
        // Vertices end up here, as they carry no id.
        default:
            return tvk::kNoId;
    }
}

tvk::Id GEI_GetOrAssignId(KernelObject* object, tvk::Id id) {
    if (object == nullptr || !*object)
        return tvk::kNoId;
    const tvk::Body& body = *object->body;
    // The body itself cannot be changed, so the edit is made on copies of its id tables, and slot
    // points at the one entry to read or write.
    std::vector<tvk::Id> faces = body.faceIds();
    std::vector<tvk::Id> edges = body.edgeIds();
    tvk::Id bodyId = body.bodyId();
    tvk::Id* slot = nullptr;
    if (object->kind == tvk::TopoKind::face && object->index >= 0 && object->index < body.faceCount())
        slot = &faces[object->index];
    else if (object->kind == tvk::TopoKind::edge && object->index >= 0 && object->index < body.edgeCount())
        slot = &edges[object->index];
    else if (object->kind == tvk::TopoKind::body && body.faceCount() == 0 && body.edgeCount() == 0)
        slot = &bodyId;
    if (slot == nullptr)
        return tvk::kNoId;  // nothing there can carry an id
    // Asking for an id the object already has returns here, before a new body is built and without
    // using up a counter value.
    if (id == tvk::kNoId) {
        if (*slot != tvk::kNoId)
            return *slot;
        id = Counter().take();
        acis_NoteIdCounter();
    }
    *slot = id;
    // The id must be written through slot before this line, because the vectors it points into are
    // moved away. The assignment may also release the body that the reference above names, so
    // nothing may read it afterwards.
    object->body = body.withIds(std::move(faces), std::move(edges), bodyId);
    return id;
}

int16_t GEI_AssignIds(tvk::BodyPtr* body, bool renumber) {
    if (body == nullptr || !*body)
        return 0;
    *body = tvk::assignIds(**body, renumber, Counter());
    acis_NoteIdCounter();
    return 1;
}

int32_t GEI_SyncIdCounter(const EntData* entity) {
    const KernelObject object = GEI_GetBody(entity);
    if (object) {
        auto raise = [](const std::vector<tvk::Id>& ids) {
            for (tvk::Id id : ids) {
                // With the base step of 100000, a derived id of 200123 has base 123, so the
                // counter is raised above 123 and not above 200123.
                const tvk::Id base = tvk::baseId(id);
                if (base != tvk::kNoId)
                    Counter().raiseAbove(base);
            }
        };
        raise(object.body->edgeIds());
        raise(object.body->faceIds());
        raise({object.body->bodyId()});
        acis_NoteIdCounter();
    }
    // Reached with or without a body: an entity that has none raises nothing but still gets the
    // counter's answer.
    return Counter().peek();
}

void GEI_ResetIdCounter() {
    Counter().reset();
}

void GEI_UniquifyIds(tvk::BodyPtr* body) {
    if (body == nullptr || !*body)
        return;
    // This refers to the body held by the caller's pointer, so the counting below has to finish
    // before the new body is stored there.
    const tvk::Body& before = **body;
    tvk::BodyPtr after = tvk::uniquifyIds(before);
    // Entries that had no id beforehand are subtracted, so only ids removed by this call count.
    // With one face lacking an id before and after, and edges without ids going from 0 to 2, the
    // result is 2.
    const int lost = CountWithout(after->faceIds()) - CountWithout(before.faceIds()) +
                     CountWithout(after->edgeIds()) - CountWithout(before.edgeIds());
    if (lost > 0) {
        const std::string text =
            std::to_string(lost) + " repeated face or edge ids had no derived id that fits and were removed";
        LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
    }
    *body = std::move(after);
}

void GEI_TransferIds(const tvk::Body& old, tvk::BodyPtr* fresh, int16_t mode) {
    if (fresh == nullptr || !*fresh)
        return;
    const tvk::TransferMode m = mode == 3 ? tvk::TransferMode::positional : tvk::TransferMode::fill;
    *fresh = tvk::transferIds(old, **fresh, m, Counter());
    acis_NoteIdCounter();
}

void GEI_TransferEntityIds(const EntData* old, EntData* fresh, int16_t mode) {
    const KernelObject from = GEI_GetBody(old);
    // The entity's own field is needed here, not the copy GEI_GetBody gives, because the
    // relabelled body has to be stored back into the entity.
    KernelObject* to = acis_Field(fresh, true);
    if (!from || to == nullptr || !*to)
        return;
    GEI_TransferIds(*from.body, &to->body, mode);
}

KernelObject GEI_FindFaceById(const tvk::BodyPtr& body, tvk::Id id, bool loose) {
    if (!body)
        return {};
    // A negative position means no match. The object returned holds the body together with the
    // position, since a position means something only within that body.
    const int face = body->findFace(id, loose);
    return face >= 0 ? KernelObject::OfFace(body, face) : KernelObject{};
}

KernelObject GEI_FindEdgeById(const tvk::BodyPtr& body, tvk::Id id, bool loose) {
    if (!body)
        return {};
    const int edge = body->findEdge(id, loose);
    return edge >= 0 ? KernelObject::OfEdge(body, edge) : KernelObject{};
}

KernelObject GEI_GetVertexAt(const tvk::BodyPtr& body, int position) {
    if (!body || position < 0 || position >= body->vertexCount())
        return {};
    return KernelObject::OfVertex(body, position);
}

bool GEI_IdsMatch(tvk::Id a, tvk::Id b, bool loose) {
    return tvk::idsMatch(a, b, loose);
}

tvk::Id GEI_BaseId(tvk::Id id) {
    return tvk::baseId(id);
}

int16_t GEI_HasSubEntityId(tvk::Id id, const EntData* entity, int kind, bool loose) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    // Each search runs only when its kind was asked for; a kind outside the three constants
    // searches nothing and gives 0.
    const bool faces =
        (kind == GEI_FACES || kind == GEI_FACES_AND_EDGES) && object.body->findFace(id, loose) >= 0;
    const bool edges =
        (kind == GEI_EDGES || kind == GEI_FACES_AND_EDGES) && object.body->findEdge(id, loose) >= 0;
    return faces || edges ? 1 : 0;
}

void GEI_GetSubEntityIds(const EntData* entity, int kind, IdList* list) {
    if (list == nullptr)
        return;
    // Emptied before any test, so an entity without a body, or a kind other than faces or edges,
    // leaves an empty list and not the caller's old contents.
    list->RemoveAll();
    const KernelObject object = GEI_GetBody(entity);
    if (!object || IdsOfKind(*object.body, kind) == nullptr)
        return;
    for (tvk::Id id : tvk::subEntityIds(*object.body, TopoKindOf(kind)))
        list->Add(id);
}

void GEI_ApplyIdsByPosition(EntData* entity, int kind, const IdList& list) {
    KernelObject* field = acis_Field(entity, true);
    // Combined or unknown kinds change nothing: one list of positions can describe the faces or
    // the edges, but not both.
    if (field == nullptr || !*field || IdsOfKind(*field->body, kind) == nullptr)
        return;
    const std::vector<tvk::Id> values(list.begin(), list.end());
    field->body = tvk::applyIdsByPosition(*field->body, TopoKindOf(kind), values);
}

int16_t GEI_GetEdgeIdsAtPoint(const EntData* entity, const Pt3D& point, IdList* list) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    // Vertices are in the body's own coordinates: bring the point there.
    Matrix3D inverse;
    GEI_GetOwnerInverseTransform(object, &inverse);
    Pt3D local;
    Matrix3D_TransformPoint(&local, point, inverse);
    // Ids are added after whatever the list already holds. The answer tells only that the entity
    // has a body, so it is 1 even for a null list or when no edge lies at the point.
    if (list != nullptr) {
        for (tvk::Id id : tvk::edgeIdsAtPoint(*object.body, {local.x, local.y, local.z}))
            list->Add(id);
    }
    return 1;
}

void GEI_ClearIds(tvk::BodyPtr* body) {
    if (body == nullptr || !*body)
        return;
    *body = tvk::clearIds(**body);
}

int16_t GEI_StoreEdgeRecordIds(EntData* entity) {
    const KernelObject object = GEI_GetBody(entity);
    auto* holder = dynamic_cast<KernelBodyHolder*>(entity);
    // The holder test must precede the Type calls: a null entity gives a null holder, which ends
    // the condition before the entity is used.
    if (!object || holder == nullptr || (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF))
        return 1;
    const std::vector<tvk::EdgeRecordIds> ids = tvk::edgeRecordIds(*object.body);
    // Records and edges are paired purely by position, so differing counts leave every record as
    // it was. With 11 records and 12 edges, none is written.
    if (holder->EdgeRecordCount() != static_cast<int32_t>(ids.size()))
        return 1;
    for (size_t i = 0; i < ids.size(); ++i)
        holder->SetEdgeRecordIds(static_cast<int32_t>(i), ids[i].edge, ids[i].face1, ids[i].face2);
    return 1;
}
