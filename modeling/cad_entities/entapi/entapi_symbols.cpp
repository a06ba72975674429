// The importer functions of groups, symbols and polygons, anchor points and
// extrusion normals (see entapi.h).
#include <cmath>
#include <cstring>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entapi/entapi_internal.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/lines.h"
#include "modeling/math/xform_build.h"

using namespace entapi_detail;

namespace {

// MakeSymbol is asked for a definition by this value and IsDefinition later tests the subtype
// against it, so the two uses must stay in step.
constexpr uint8_t kDefinition = 1;
constexpr uint8_t kInstance = 2;
constexpr uint8_t kFreePolygon = 5;
// Either hidden state makes EntData::IsVisible answer false. They differ in EntData::Update, which
// drops the snap cache for 1 and rebuilds it for 2.
constexpr uint8_t kHidden = 1;
constexpr uint8_t kDrawnByGroup = 2;
// Symbol names compare over this many characters.
constexpr std::size_t kSymbolNameCompare = 80;
// In EntData::Transform this kind applies the full matrix to all def points, where kind 1 would
// shift just the marked ones.
constexpr int kGeneralTransform = 2;
// Callers give angles in radians, while SetSymbolPlacement is handed degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Accepts null, so list elements and link results can be passed straight in.
bool IsDefinition(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SYMBOL && e->IsSubType() == kDefinition;
}

// The name cut to the 79 characters groups and symbols keep.
void SetShortName(EntData& entity, const char* name) {
    char kept[ENTAPI_NAME_CHARS + 1];
    CopyText(kept, sizeof kept, name);
    entity.SetName(kept);
}

}  // namespace

int32_t entapi_CreateGroup(int32_t* status, const char* name, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        // A null name is refused, but an empty one is not: EntData::SetName then leaves the group
        // unnamed.
        if (name == nullptr)
            return kFail;
        std::unique_ptr<EntData> group(entapi_Makers().MakeGroup());
        if (group == nullptr)
            return kFail;
        SetShortName(*group, name);
        return Give(std::move(group), out);
    });
}

// Links run from member to container: the entity is the parent and the group its child.
// AddToSymbol keeps the same direction, and ResolveSymbolDefs depends on it when it looks for
// members among the parents.
int32_t entapi_AddToGroup(int32_t* status, EntData* entity, EntData* group) {
    return Run(status, [&] {
        if (entity == nullptr || group == nullptr || group->Type() != ENT_GROUP)
            return kFail;
        link_Add(entity, group, LINK_GROUP, 0, 1);
        entity->Flags().ownerSubType = static_cast<int8_t>(group->IsSubType());
        // The member no longer counts as visible by itself, yet its snap cache is still rebuilt on
        // Update.
        entity->Flags().hiddenState = kDrawnByGroup;
        return kOk;
    });
}

// Makes a hidden definition whose def point 0 is the insertion point, the point that GetSymbolDef
// hands back.
int32_t entapi_CreateSymbolDef(int32_t* status, const Pt3D* insertion, const char* name, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (insertion == nullptr)
            return kFail;
        std::unique_ptr<EntData> symbol(entapi_Makers().MakeSymbol(kDefinition));
        if (symbol == nullptr)
            return kFail;
        // Without a usable name the definition gets one made from its type, subtype and entity id,
        // so that there is a name to look it up by.
        if (name != nullptr && *name != '\0') {
            SetShortName(*symbol, name);
        } else {
            char generated[ENTAPI_NAME_CHARS + 1] = {};
            symbol->DefaultName(generated, sizeof generated, 1);
            SetShortName(*symbol, generated);
        }
        symbol->AssignPts(insertion, 1);
        // Set before Update, so that Update drops the snap cache of the definition instead of
        // building one.
        symbol->Flags().hiddenState = kHidden;
        const int16_t layer = entapi_Makers().SymbolConstructionLayer();
        // A negative layer means that none was chosen, and the symbol keeps the one it has. The
        // null second argument limits SetLayer to storing the number, with no deselecting or
        // redrawing.
        if (layer >= 0)
            symbol->SetLayer(layer, nullptr);
        symbol->Update();
        return Give(std::move(symbol), out);
    });
}

int32_t entapi_GetSymbolDef(int32_t* status, Pt3D* point, char* buffer, int32_t length, EntData* symbol) {
    return Run(status, [&] {
        if (point == nullptr || buffer == nullptr || length <= 0 || symbol == nullptr) {
            // Whichever outputs were given are still cleared, so the caller does not read old
            // values after a refused call. A symbol without def points is no failure: it answers
            // the origin and kOk.
            if (point != nullptr)
                *point = Pt3D(0, 0, 0);
            if (buffer != nullptr && length > 0)
                buffer[0] = '\0';
            return kFail;
        }
        *point = symbol->AllocatedPts() > 0 ? symbol->RefPts(0) : Pt3D(0, 0, 0);
        CopyText(buffer, length, symbol->Name());
        return kOk;
    });
}

int32_t entapi_AddToSymbol(int32_t* status, EntData* symbol, EntData* entity) {
    return Run(status, [&] {
        if (!IsDefinition(symbol) || entity == nullptr)
            return kFail;
        // The entity goes in as the parent, as in AddToGroup. The member is then hidden with state
        // 1, so its next Update drops the snap cache.
        link_Add(entity, symbol, LINK_SYMBOL, 0, 1);
        entity->Flags().hiddenState = kHidden;
        return kOk;
    });
}

// Searches the list from the front, so the first of several definitions with the same name wins.
// Deleted definitions are not skipped, and finding none gives kFail with *out null.
int32_t entapi_FindSymbolDef(int32_t* status, const char* name, EntData** out, kelList* list) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (name == nullptr || list == nullptr)
            return kFail;
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            auto* e = static_cast<EntData*>(list->GetAt(i));
            // The name is tested for null here because strncmp may not be given a null pointer.
            if (!IsDefinition(e) || e->Name() == nullptr)
                continue;
            if (std::strncmp(e->Name(), name, kSymbolNameCompare) == 0) {
                *out = e;
                return kOk;
            }
        }
        return kFail;
    });
}

// Places an instance of a named definition. A definition that cannot be found is no failure: the
// instance is made without a link and carries the name instead. Angle and scale are first brought
// to the form SetSymbolPlacement is given: a rotation in degrees, positive scales and a separate
// mirror axis.
int32_t entapi_InsertSymbol(int32_t* status, const char* name, const Pt3D* position, const Pt3D* scale,
                            double angle, EntData** out, kelList* list) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (position == nullptr || scale == nullptr)
            return kFail;
        EntData* definition = nullptr;
        // The result is ignored on purpose. If the search fails, definition stays null, and the
        // later steps test for that.
        if (name != nullptr)
            entapi_FindSymbolDef(nullptr, name, &definition, list);
        // Adds one full turn to a negative angle: -90 degrees becomes 270, about 4.712 radians.
        if (angle < 0.0)
            angle = ((angle * kDegreesPerRadian) + 360.0) * kRadiansPerDegree;
        Pt3D s = *scale;
        int16_t mirror = 0;
        double* components[3] = {&s.x, &s.y, &s.z};
        // A zero scale, which would flatten the symbol, counts as 1. A negative one is made
        // positive and its axis noted: (-2, 0, 1) becomes (2, 1, 1) with mirror 1.
        for (int16_t k = 0; k < 3; ++k) {
            double& c = *components[k];
            if (c == 0.0)
                c = 1.0;
            if (c < 0.0) {
                c = -c;
                // Axes count from 1 for x to 3 for z, which leaves 0 to mean no mirror.
                mirror = static_cast<int16_t>(k + 1);
            }
        }
        std::unique_ptr<EntData> instance(entapi_Makers().MakeSymbol(kInstance));
        if (instance == nullptr)
            return kFail;
        // The definition is the parent and the instance its child, which is how ResolveSymbolDefs
        // later finds out whether a definition has instances.
        if (definition != nullptr)
            link_Add(definition, instance.get(), LINK_INSTANCE, 0, 1);
        instance->AssignPts(position, 1);
        if (!entapi_Makers().SetSymbolPlacement(*instance, Pt3D(0, 0, angle * kDegreesPerRadian), s,
                                                mirror)) {
            // The link to the definition must go before the instance is freed on return.
            link_RemoveAll(instance.get(), 0, 0);
            return kFail;
        }
        instance->Update();
        // Kept by name, so that it can be resolved when its definition comes later.
        if (definition == nullptr && name != nullptr)
            SetShortName(*instance, name);
        return Give(std::move(instance), out);
    });
}

// Links nothing, in spite of its name. It marks as deleted the live definitions that have no live
// member and deletes what is linked to them when they have instances. *dropped receives how many
// definitions went.
int32_t entapi_ResolveSymbolDefs(int32_t* status, kelList* list, int32_t* dropped) {
    // Done ahead of the list check, so a call with a null list still sets the count.
    if (dropped != nullptr)
        *dropped = 0;
    return Run(status, [&] {
        if (list == nullptr)
            return kFail;
        // Notes who was live at the start, so that the count covers definitions deleted through
        // links as well as those marked directly in the loop, and leaves out those deleted
        // earlier.
        std::vector<EntData*> liveBefore;
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            auto* definition = static_cast<EntData*>(list->GetAt(i));
            if (IsDefinition(definition) && definition->Flags().DeleteState() == ENT_LIVE)
                liveBefore.push_back(definition);
        }
        // An instance of an empty definition may be the only member of
        // another definition, which is then empty in its turn: passes go on
        // until one drops nothing.
        for (bool again = true; again;) {
            // A further pass follows only when this one marked a live definition as deleted. Since
            // marked definitions are skipped from then on, the passes come to an end.
            again = false;
            for (int32_t i = 0; i < list->GetCount(); ++i) {
                auto* definition = static_cast<EntData*>(list->GetAt(i));
                if (!IsDefinition(definition) || definition->Flags().DeleteState() != ENT_LIVE)
                    continue;
                bool hasMember = false;
                // Members are the parents on LINK_SYMBOL links, as AddToSymbol made them. They are
                // asked for by number from 1 until there is no further one.
                for (int32_t n = 1;; ++n) {
                    EntData* member = nullptr;
                    if (!link_FindParent(definition->LinkHead(), LINK_SYMBOL, n, &member))
                        break;
                    // A link to a deleted member does not keep the definition alive.
                    if (member != nullptr && member->Flags().DeleteState() == ENT_LIVE) {
                        hasMember = true;
                        break;
                    }
                }
                if (hasMember)
                    continue;
                // Which instance comes back does not matter. The lookup just tells whether there
                // is one, and so whether anything has to be deleted along with the definition.
                EntData* instance = nullptr;
                if (link_FindChild(definition->LinkHead(), LINK_INSTANCE, 1, &instance))
                    link_DeleteLinked(definition, 0, 0);
                // The definition is marked and not freed here, so the list and liveBefore can go
                // on pointing at it.
                definition->Flags().SetDeleteState(ENT_DELETED);
                again = true;
            }
        }
        // Counted afterwards: deleting an instance deletes what holds it too.
        for (EntData* definition : liveBefore)
            if (dropped != nullptr && definition->Flags().DeleteState() != ENT_LIVE)
                ++*dropped;
        return kOk;
    });
}

int32_t entapi_CreatePolygon(int32_t* status, const Pt3D* points, int32_t count, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (!PointsGiven(points, count, 1))
            return kFail;
        std::unique_ptr<EntData> polygon(entapi_Makers().MakePolygon());
        if (polygon == nullptr)
            return kFail;
        polygon->AssignPts(points, count);
        // As with the meshes, a differing count is how a failed allocation in AssignPts shows.
        if (polygon->AllocatedPts() != count)
            return kFail;
        polygon->Update();
        return Give(std::move(polygon), out);
    });
}

// Gives all four points or none: *count is 4 on success and 0 on failure. The points array must
// have room for four.
int32_t entapi_GetFourPoints(int32_t* status, Pt3D* points, int32_t* count, EntData* entity) {
    return Run(status, [&] {
        if (points == nullptr || count == nullptr)
            return kFail;
        *count = 0;
        if (entity == nullptr || entity->IsSubType() != kFreePolygon || entity->NumDefPts() != 4 ||
            entity->AllocatedPts() != 4)
            return kFail;
        for (int32_t i = 0; i < 4; ++i)
            points[i] = entity->RefPts(i);
        *count = 4;
        return kOk;
    });
}

// Each supported type keeps its anchor elsewhere, hence the switch. On failure the point is the
// origin, which can also be a real anchor, so callers must go by the result.
int32_t entapi_GetAnchorPoint(int32_t* status, EntData* entity, Pt3D* point) {
    return Run(status, [&] {
        if (point == nullptr)
            return kFail;
        *point = Pt3D(0, 0, 0);
        if (entity == nullptr)
            return kFail;
        switch (entity->Type()) {
            case ENT_TEXT:
                if (entity->AllocatedPts() < 1)
                    return kFail;
                *point = entity->RefPts(0);
                return kOk;
            case ENT_CIRCLE:
                // The type code alone does not give access to GetCenter. The cast does, and an
                // entity whose class does not match its code fails here.
                if (const auto* circle = dynamic_cast<const CircleClass*>(entity)) {
                    *point = circle->GetCenter();
                    return kOk;
                }
                return kFail;
            case ENT_ELLIPSE:
                if (const auto* ellipse = dynamic_cast<const EllipseClass*>(entity)) {
                    *point = ellipse->GetCenter();
                    return kOk;
                }
                return kFail;
            case ENT_DIMENSION:
                return entapi_Makers().DimensionAnchor(*entity, point) ? kOk : kFail;
            default:
                return kFail;
        }
    });
}

// Brings an entity read in the coordinate frame of an extrusion normal into world space. Circles
// and ellipses with a downward normal are mirrored, and the rest are turned by a frame change.
int32_t entapi_ApplyExtrusion(int32_t* status, EntData* entity, const Pt3D* normal) {
    return Run(status, [&] {
        if (entity == nullptr || normal == nullptr)
            return kFail;
        const Pt3D n = *normal;
        // Expects a unit normal: (0, 0, -1) passes, but (0, 0, -2) is off by 1 in z and takes the
        // general path.
        const bool downwards = std::fabs(n.x) < 1e-6 && std::fabs(n.y) < 1e-6 && std::fabs(n.z + 1.0) < 1e-6;
        const auto* circle = dynamic_cast<const CircleClass*>(entity);
        const auto* ellipse = dynamic_cast<const EllipseClass*>(entity);
        if (downwards && (circle != nullptr || ellipse != nullptr)) {
            // A curve read against the downward normal is the mirror image of
            // the one drawn: mirrored in the plane of its X axis and the normal.
            const Pt3D center = circle != nullptr ? circle->GetCenter() : ellipse->GetCenter();
            // The mirror plane runs through the centre and contains the curve's own X axis, so
            // both stay where they are and the curve's other in-plane direction is reversed.
            const Pt3D xAxis = circle != nullptr ? circle->GetXAxis() : ellipse->GetXAxis();
            Matrix3D mirror;
            Matrix3D_MirrorInPlane(&mirror, center, xAxis, n);
            entity->Transform(kGeneralTransform, mirror);
            return kOk;
        }
        Pt3D x, y;
        // When no axes can be made from the normal, the entity stays as it is and the call still
        // counts as done.
        if (!Pt3D_MakeFrameAxes(n, &x, &y))
            return kOk;
        Pt3D z = n;
        // Normalised so that the length of the given normal does not scale the entity along z.
        z.Normalize();
        const Pt3D origin(0, 0, 0);
        const Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        const Pt3D frame[3] = {x, y, z};
        Matrix3D toFrame;
        // Both frames share the origin, so the matrix adds no shift: the world X axis goes to x, Y
        // to y and Z to z.
        Matrix3D_FrameToFrame(origin, world, origin, frame, &toFrame);
        entity->Transform(kGeneralTransform, toFrame);
        return kOk;
    });
}
