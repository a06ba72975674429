// Entities from restored kernel objects (see restored.h).
#include "modeling/acis/documents/restored.h"

#include <cmath>
#include <memory>

#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/face_sheet.h"

namespace {

// These ids go to acis_Text together with an English fallback for the message.
constexpr uint32_t kTextImportTitle = 4;
constexpr uint32_t kTextGroupMade = 5270;
constexpr uint32_t kTextGroupTitle = 25;
constexpr uint8_t kSolidFromKernel = 16;
constexpr uint8_t kSurfaceFromKernel = 225;
constexpr uint8_t kGroupSubtype = 1;
// Points whose coordinates add up to this much or more are not made.
constexpr double kFarPoint = 1e9;

// Takes a new entity into the model; one the list refuses is deleted.
int16_t Append(std::unique_ptr<EntData> entity) {
    // The list gets the bare pointer while the unique_ptr still owns the entity, and ownership is
    // given up only after the list has accepted it. Releasing earlier would leak an entity that
    // the list refuses, or one made while there is no model list.
    if (ModelList == nullptr || !ModelList->Append(entity.get()))
        return 0;
    entity.release();
    return 1;
}

// Gives an empty pointer both when no maker exists for the kind and when the maker returns null,
// so callers test the result before using it.
std::unique_ptr<EntData> Make(AcisEntityKind kind) {
    const AcisEntityMaker maker = acis_EntityMaker(kind);
    return std::unique_ptr<EntData>(maker != nullptr ? maker() : nullptr);
}

void ShowNotAnEntity(uint32_t textId, const char* fallback) {
    message_Port().MessageBox(3, acis_Text(textId, fallback), acis_Text(kTextImportTitle, "Import"));
}

}  // namespace

KernelObjectKind GEI_KindOf(const KernelObject& object) {
    // An object that tests false is switched on as none and ends up as other. The kinds point,
    // wire, lump, shell, loop and coedge never come from here; they reach the makers only when a
    // caller names them itself.
    switch (object ? object.kind : tvk::TopoKind::none) {
        case tvk::TopoKind::body:
            return KernelObjectKind::body;
        case tvk::TopoKind::face:
            return KernelObjectKind::face;
        case tvk::TopoKind::edge:
            return KernelObjectKind::edge;
        case tvk::TopoKind::vertex:
            return KernelObjectKind::vertex;
        default:
            return KernelObjectKind::other;
    }
}

int16_t GEI_EntityFromKernel(const KernelObject& object) {
    return GEI_EntityFromKernel(object, GEI_KindOf(object));
}

// The kind given by the caller decides the route and is not compared with the object's own. The
// makers do their own checks: the face maker refuses an object that names no face, while the
// vertex maker accepts a whole body and takes its first vertex.
int16_t GEI_EntityFromKernel(const KernelObject& object, KernelObjectKind kind) {
    switch (kind) {
        case KernelObjectKind::body:
            return object ? GEI_EntitiesFromBody(object.body) : 0;
        case KernelObjectKind::face:
            return GEI_SurfaceFromFace(object, nullptr);
        case KernelObjectKind::edge:
            return GEI_CurveFromEdge(object);
        case KernelObjectKind::point:
        case KernelObjectKind::vertex:
            return GEI_PointFromVertex(object);
        case KernelObjectKind::wire:
            ShowNotAnEntity(5, "A wire on its own makes no entity; it was left out.");
            return 0;
        case KernelObjectKind::lump:
            ShowNotAnEntity(6, "A lump on its own makes no entity; it was left out.");
            return 0;
        case KernelObjectKind::shell:
            ShowNotAnEntity(7, "A shell on its own makes no entity; it was left out.");
            return 0;
        case KernelObjectKind::loop:
            ShowNotAnEntity(8, "A loop on its own makes no entity; it was left out.");
            return 0;
        case KernelObjectKind::coedge:
            ShowNotAnEntity(9, "A coedge on its own makes no entity; it was left out.");
            return 0;
        // The kind other ends here without a message, unlike the named kinds above.
        default:
            return 0;
    }
}

int16_t GEI_EntitiesFromBody(const tvk::BodyPtr& body) {
    if (!body)
        return 0;
    // Both tests must hold. A body marked solid that does not pass as closed goes on to the face
    // branch and becomes surfaces.
    if (body->kind() == tvk::BodyKind::solid && GEI_IsClosedBody(KernelObject::OfBody(body), false) == 1)
        return GEI_SolidFromBody(body);
    const int faces = body->faceCount();
    if (faces > 0) {
        std::unique_ptr<EntData> group;
        // The group is created before the surfaces because each one is linked to it as it is made.
        // If it cannot be created, the surfaces are still made, unlinked and without the message.
        if (faces > 1) {
            group = Make(AcisEntityKind::group);
            if (group) {
                group->SetSubType(kGroupSubtype);
                group->Flags().hiddenState = 0;
            }
        }
        int16_t result = 0;
        // Each pass overwrites the result, so without a group it tells only about the last face.
        // With a group, the append below replaces it.
        for (int f = 0; f < faces; ++f)
            result = GEI_SurfaceFromFace(KernelObject::OfFace(body, f), group.get());
        if (group) {
            // The group follows its members in the model.
            result = Append(std::move(group));
            message_Port().MessageBox(3,
                                      acis_Text(kTextGroupMade,
                                                "The faces of an open body became surfaces, "
                                                "gathered in one group."),
                                      acis_Text(kTextGroupTitle, "Kernel data"));
        }
        return result;
    }
    if (body->edgeCount() > 0) {
        // Only the last edge decides the answer: with three edges where the third fails, two
        // curves are in the model and the result is 0. A caller cannot read 0 as nothing added.
        int16_t result = 0;
        for (int e = 0; e < body->edgeCount(); ++e)
            result = GEI_CurveFromEdge(KernelObject::OfEdge(body, e));
        return result;
    }
    // A body with no vertices either skips the loop and gives 0.
    int16_t result = 0;
    for (int v = 0; v < body->vertexCount(); ++v)
        result = GEI_PointFromVertex(KernelObject::OfVertex(body, v));
    return result;
}

namespace {

// A solid bound to the body, in no list.
std::unique_ptr<EntData> NewSolid(const tvk::BodyPtr& body) {
    std::unique_ptr<EntData> solid = Make(AcisEntityKind::solid);
    if (!solid || !body)
        return nullptr;
    GEI_PullColor(KernelObject::OfBody(body), solid.get());
    // The ids the file brought mean nothing in this model: the solid's are fresh.
    if (GEI_ReplaceBody(solid.get(), KernelObject::OfBody(body), true) != 1)
        return nullptr;
    solid->SetSubType(kSolidFromKernel);
    // Tessellation and extents come after the body is bound, since they describe the solid's
    // shape.
    solid->Tessellate(1, 0.0, 0.0);
    solid->ComputeExtents(17);
    return solid;
}

// A kernel surface or curve bound to the whole body, in no list.
std::unique_ptr<EntData> NewCarrier(const tvk::BodyPtr& body, AcisEntityKind kind) {
    std::unique_ptr<EntData> entity = Make(kind);
    if (!entity || !body)
        return nullptr;
    GEI_PullColor(KernelObject::OfBody(body), entity.get());
    // The flag that asks for fresh ids in NewSolid is off here.
    if (GEI_ReplaceBody(entity.get(), KernelObject::OfBody(body), false) != 1)
        return nullptr;
    if (kind == AcisEntityKind::surface)
        entity->SetSubType(kSurfaceFromKernel);
    entity->Update();
    return entity;
}

}  // namespace

// Tests the body in the same order as GEI_EntitiesFromBody but never splits it: an open body of
// three faces gives one surface here, and three surfaces with a group there. When nothing is made,
// *kind keeps the caller's value.
EntData* GEI_EntityOfWholeBody(const tvk::BodyPtr& body, AcisEntityKind* kind) {
    if (!body)
        return nullptr;
    // The edge branch relies on this starting value; the other two branches replace it.
    AcisEntityKind made = AcisEntityKind::kernelCurve;
    std::unique_ptr<EntData> entity;
    if (body->kind() == tvk::BodyKind::solid && GEI_IsClosedBody(KernelObject::OfBody(body), false) == 1) {
        made = AcisEntityKind::solid;
        entity = NewSolid(body);
    } else if (body->faceCount() > 0) {
        made = AcisEntityKind::surface;
        entity = NewCarrier(body, made);
    } else if (body->edgeCount() > 0) {
        entity = NewCarrier(body, made);
    }
    if (entity && kind != nullptr)
        *kind = made;
    return entity.release();
}

int16_t GEI_SolidFromBody(const tvk::BodyPtr& body) {
    std::unique_ptr<EntData> solid = NewSolid(body);
    if (!solid)
        return 0;
    // The move below empties the smart pointer, so the address is kept first. It may be used only
    // after Append answers 1, because a refused solid has already been deleted.
    EntData* made = solid.get();
    if (Append(std::move(solid)) != 1)
        return 0;
    if (auto* holder = dynamic_cast<KernelBodyHolder*>(made)) {
        // The ids are read back from the body the solid now holds, because the argument still has
        // the ids from the file.
        const tvk::Body& own = *GEI_GetBody(made).body;
        holder->StoreSubEntityIds(own.faceIds(), own.edgeIds());
    }
    return 1;
}

int16_t GEI_SurfaceFromFace(const KernelObject& face, EntData* group) {
    if (!face || face.kind != tvk::TopoKind::face)
        return 0;
    std::unique_ptr<EntData> surface = Make(AcisEntityKind::surface);
    if (!surface)
        return 0;
    GEI_PullColor(face, surface.get());
    // The surface gets a sheet body made from this one face, so it does not carry the other faces
    // of the source body.
    const tvk::OpResult sheet = tvk::sheetFromFace(*face.body, face.index);
    if (!sheet.ok() || GEI_ReplaceBody(surface.get(), KernelObject::OfBody(sheet.body), false) != 1)
        return 0;
    surface->SetSubType(kSurfaceFromKernel);
    surface->Update();
    EntData* made = surface.get();
    if (Append(std::move(surface)) != 1)
        return 0;
    // Linking waits until the append has succeeded, so the group is never linked to a surface that
    // was refused and deleted.
    if (group != nullptr)
        link_Add(made, group, LINK_GROUP, 0, LINK_STATE_NORMAL);
    return 1;
}

int16_t GEI_CurveFromEdge(const KernelObject& edge) {
    EntData* curve = nullptr;
    if (GEI_EdgeToCurve(edge, nullptr, 3, acis_Services().CurveDisplaySetting(), &curve) != 1 ||
        curve == nullptr)
        return 0;
    // From here the curve is owned, so a refused append deletes it.
    std::unique_ptr<EntData> made(curve);
    GEI_PullColor(edge, made.get());
    return Append(std::move(made));
}

int16_t GEI_PointFromVertex(const KernelObject& vertex) {
    if (!vertex)
        return 0;
    const int index = vertex.kind == tvk::TopoKind::vertex ? vertex.index : 0;
    // This also stops a body without vertices, where index 0 is not below a count of 0.
    if (index < 0 || index >= vertex.body->vertexCount())
        return 0;
    const tvk::Point3 p = vertex.body->vertexPoint(index);
    // The test is written as a negated less-than so that a NaN coordinate, for which every such
    // comparison is false, is refused as well. The limit applies to the sum: (6e8, -5e8, 0) adds
    // up to 1.1e9 and makes no point, though each coordinate is below 1e9.
    if (!(std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z) < kFarPoint))
        return 0;
    auto point = std::make_unique<PointClass>(Pt3D(p.x, p.y, p.z));
    GEI_PullColor(vertex, point.get());
    return Append(std::move(point));
}
