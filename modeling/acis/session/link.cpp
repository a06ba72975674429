// The entity-body link.
#include "modeling/acis/session/link.h"

#include <string>

#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/geometry/spline_convert.h"

namespace {

// Text shown when a SAT file is offered for import.

bool IsSolidOrSurface(const EntData* entity) {
    // The two types GEI_DropBody clears; curves pass through it unchanged.
    return entity != nullptr && (entity->Type() == ENT_SOLID || entity->Type() == ENT_ASURF);
}

}  // namespace

KernelObject GEI_GetBody(const EntData* entity) {
    // The caller gets its own reference, so the body stays alive even if the entity is given
    // another one meanwhile.
    const KernelObject* field = acis_Field(entity, false);
    return field != nullptr ? *field : KernelObject{};
}

KernelObject GEI_GetOwnBody(const EntData* entity) {
    // A null entity casts to null and falls through to GEI_GetBody, which answers with an empty
    // object.
    const auto* holder = dynamic_cast<const KernelBodyHolder*>(entity);
    if (holder != nullptr && holder->SetAsideObject() != nullptr)
        return *holder->SetAsideObject();
    return GEI_GetBody(entity);
}

void GEI_SetBody(EntData* entity, KernelObject object) {
    if (KernelObject* field = acis_Field(entity, true))
        *field = std::move(object);
}

void GEI_DeleteBody(KernelObject object) {
    // The facets go first because the service needs the body itself, which may end with this
    // object.
    if (object.body)
        acis_Services().DeleteBodyFacets(*object.body);
    // The object is released here, with this last reference of the caller's.
}

void GEI_DeleteSolidBody(EntData* solid) {
    if (solid == nullptr || solid->Type() != ENT_SOLID)
        return;
    KernelObject* field = acis_Field(solid, true);
    if (field == nullptr || !*field)
        return;
    // The move hands over the field's reference; the assignment after it leaves the field in a
    // defined empty state.
    GEI_DeleteBody(std::move(*field));
    *field = {};
}

void GEI_DropBody(EntData* entity) {
    if (!IsSolidOrSurface(entity))
        return;
    auto* holder = dynamic_cast<KernelBodyHolder*>(entity);
    if (holder == nullptr)
        return;
    // Done before the field is looked at, so an entity without a body loses its display data as
    // well.
    holder->ClearFacets();
    KernelObject& field = holder->KernelField();
    if (field) {
        GEI_DeleteBody(std::move(field));
        field = {};
    }
}

int16_t GEI_ReplaceBody(EntData* entity, KernelObject object, bool renumber) {
    KernelObject* field = acis_Field(entity, true);
    if (field == nullptr || !object)
        return 0;
    // A copy, not a reference: it keeps the old body alive for the id transfer and still tells,
    // after the field is emptied, that there was one. The id calls get the address of object.body,
    // so read the body from there afterwards.
    const KernelObject old = *field;
    // Ids live on the whole body; an edge object carries its body's ids with it.
    if (old)
        GEI_TransferIds(*old.body, &object.body, 1);
    else
        GEI_AssignIds(&object.body, renumber);
    // Must follow the numbering above, which can leave one id on several faces or edges. Dropping
    // the old body must in turn come before the store below, or it would clear the new object.
    GEI_UniquifyIds(&object.body);
    if (old)
        GEI_DropBody(entity);
    // Whatever the entity held before is released when the field takes the new object.
    *field = std::move(object);
    return 1;
}

void GEI_CopyBodyTo(const EntData* source, EntData* target, bool renumber) {
    // A copy of a solid is a copy of its own body, never of one shown in its place.
    const KernelObject from = GEI_GetOwnBody(source);
    if (!from)
        return;
    const tvk::OpResult copy = tvk::copyBody(*from.body);
    if (!copy.ok()) {
        // The target has not been touched yet and keeps its previous object.
        GEI_ReportError(copy.outcome, nullptr, nullptr);
        return;
    }
    // The copy is of the whole body even when the source names one edge. For edge 3, the history
    // gives the new edge whose sources include origin 0, 3.
    KernelObject object = acis_Follow(from, copy);
    GEI_AssignIds(&object.body, renumber);
    GEI_SetBody(target, std::move(object));
}

int16_t GEI_CopyBody(const EntData* entity, tvk::BodyPtr* out) {
    const KernelObject object = GEI_GetOwnBody(entity);
    if (!object.IsBody())
        return 0;
    const tvk::OpResult copy = tvk::copyBody(*object.body);
    if (!copy.ok()) {
        GEI_ReportError(copy.outcome, nullptr, nullptr);
        return 0;
    }
    if (out != nullptr)
        *out = copy.body;
    return 1;
}

int16_t GEI_SheetFromFace(const EntData* source, tvk::Id faceId, EntData* target) {
    const KernelObject object = GEI_GetBody(source);
    if (!object)
        return 0;
    // Valid throughout, because `object` holds the body even when source and target are the same
    // entity and its field is replaced.
    const tvk::Body& body = *object.body;
    for (int face = 0; face < body.faceCount(); ++face) {
        if (faceId != tvk::kNoId && body.faceId(face) != faceId)
            continue;
        const tvk::OpResult sheet = tvk::sheetFromFace(body, face);
        // A failed face is passed over without a report, and the walk goes on to the next face the
        // id allows.
        if (!sheet.ok())
            continue;
        // A face of our kernel has no side of its own: the sheet is usable from both.
        return GEI_ReplaceBody(target, KernelObject::OfBody(sheet.body), false);
    }
    return 0;
}

int16_t GEI_ConvertBodyToSplines(EntData* entity) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    const tvk::OpResult converted = tvk::convertToSplines(*object.body);
    if (!converted.ok())
        return 0;
    // If the named edge has no successor in the result, the followed object is empty, and
    // GEI_ReplaceBody answers 0 and leaves the entity as it was.
    return GEI_ReplaceBody(entity, acis_Follow(object, converted), false);
}

int16_t GEI_EntityFromBody(const KernelObject& object, EntData** solid, EntData** surface, EntData** curve) {
    if (!object.IsBody())
        return 0;
    const tvk::Body& body = *object.body;
    AcisEntityKind kind;
    uint8_t subType = 0;
    EntData** out;
    // Faces are counted first, so the closed test is asked just of bodies that have some. A closed
    // box of 6 faces becomes a solid, an open shell of 5 a surface, and 4 edges without faces a
    // curve, whose subtype is left alone.
    if (body.faceCount() == 0) {
        if (body.edgeCount() == 0)
            return 0;
        kind = AcisEntityKind::kernelCurve;
        out = curve;
    } else if (tvk::isClosed(body)) {
        kind = AcisEntityKind::solid;
        subType = SOLID_PLAIN;
        out = solid;
    } else {
        kind = AcisEntityKind::surface;
        subType = ASURF_PLAIN;
        out = surface;
    }
    const AcisEntityMaker maker = acis_EntityMaker(kind);
    // Checked before anything is made, so there is no entity to clean up on this path.
    if (out == nullptr || maker == nullptr)
        return 0;
    EntData* entity = maker();
    if (entity == nullptr)
        return 0;
    if (subType != 0)
        entity->SetSubType(subType);
    // The new entity belongs to this function until it is handed out, so a refusal must delete it.
    if (!GEI_ReplaceBody(entity, object, false)) {
        // The registered class cannot keep a body: nothing is made.
        delete entity;
        return 0;
    }
    // Updated with its body in place and handed out last: every failure above leaves the three
    // outputs untouched.
    entity->Update();
    *out = entity;
    return 1;
}

int16_t GEI_EntityFromSatFile(const char* path, EntData** /*solid*/, EntData** /*surface*/,
                              EntData** /*curve*/) {
    std::string text = acis_Text(kTextSatNotRead, "Kernel data in SAT form is not read:");
    text += " ";
    // Appending a null pointer to a string is undefined, so a missing path adds nothing.
    text += path != nullptr ? path : "";
    GEI_ReportError(GEI_Refusal(tvk::Code::badData, text), nullptr, text.c_str());
    return 0;
}

int16_t GEI_ReleaseSurfaceData(void* /*handle*/) {
    return 0;
}
