// The kind -> regeneration table of kernel surfaces (see asurf_regen.h).
#include "modeling/cad_entities/surfaces/asurf_regen.h"

#include <algorithm>
#include <array>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curveutils/chain_regions.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"

namespace {

// Ruled 11, revolved 12, skinned 13, Coons 14, the sweep family (15, 17, 23, 24,
// 26, 31, 32, 56, 59, 61, 65), polygon net 16, tube 20, profile sweep 21,
// instance 22, blend 25, tangent 27, extrusion 28, fillet 30, surface Booleans 33
// to 35, planar profile 36, the intersections 50 to 53, trimmed 55, face copy 57,
// deformed 58, imprinted 60, matched 62, Coons patch 63, apex loft 64, joined 66,
// branched 69, bent 70 and 71, clipped 72, offset 223, net 251.
constexpr std::array<uint8_t, 45> kSlots = {11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24, 25, 26,  27,
                                            28, 30, 31, 32, 33, 34, 35, 36, 50, 51, 52, 53, 55, 56,  57,
                                            58, 59, 60, 61, 62, 63, 64, 65, 66, 69, 70, 71, 72, 223, 251};
static_assert(std::is_sorted(kSlots.begin(), kSlots.end()));

int RegenProfile(ASurfClass& surface) {
    return chain_RegenerateProfileSurface(&surface) ? 1 : 0;
}

int RegenFaceCopy(ASurfClass& surface) {
    return surface.RegenFaceCopy();
}

std::array<ASurfRegenerator, kSlots.size()>& Table() {
    static std::array<ASurfRegenerator, kSlots.size()> table = [] {
        std::array<ASurfRegenerator, kSlots.size()> t{};
        for (size_t i = 0; i < kSlots.size(); ++i) {
            if (kSlots[i] == ASURF_PLANAR_REGION)
                t[i] = RegenProfile;
            else if (kSlots[i] == ASURF_FACE_COPY)
                t[i] = RegenFaceCopy;
        }
        return t;
    }();
    return table;
}

int SlotOf(uint8_t kind) {
    const auto* at = std::lower_bound(kSlots.begin(), kSlots.end(), kind);
    return at != kSlots.end() && *at == kind ? static_cast<int>(at - kSlots.begin()) : -1;
}

}  // namespace

std::span<const uint8_t> asurf_RegenerationSlots() {
    return kSlots;
}

bool asurf_HasRegenerationSlot(uint8_t kind) {
    return SlotOf(kind) >= 0;
}

ASurfRegenerator asurf_Regenerator(uint8_t kind) {
    const int slot = SlotOf(kind);
    return slot >= 0 ? Table()[slot] : nullptr;
}

ASurfRegenerator asurf_SetRegenerator(uint8_t kind, ASurfRegenerator regenerator) {
    const int slot = SlotOf(kind);
    if (slot < 0)
        return nullptr;
    const ASurfRegenerator old = Table()[slot];
    Table()[slot] = regenerator;
    return old;
}

ASurfRebuildCount asurf_RebuildLostBodies(const std::vector<EntData*>& entities) {
    ASurfRebuildCount count;
    for (EntData* e : entities) {
        ASurfClass* surface = asurf_Of(e);
        if (surface == nullptr)
            continue;
        // One rebuilt already, by a parent it shares with one before it, counts as rebuilt.
        if (!GEI_GetBody(surface) || surface->fields.FailureState == ASURF_FAILED) {
            if (!asurf_HasRegenerationSlot(surface->IsSubType())) {
                EntData* parent = nullptr;
                for (int n = 1; link_FindParent(surface->LinkHead(), LINK_ALL, n, &parent); ++n)
                    if (ASurfClass* maker = asurf_Of(parent);
                        maker != nullptr && asurf_HasRegenerationSlot(maker->IsSubType()))
                        maker->Update();
            }
            // Without a slot the update only takes what the parents handed over;
            // it answers 1 with no body when they handed nothing.
            if (surface->Update() == 0 || !GEI_GetBody(surface)) {
                surface->fields.FailureState = ASURF_FAILED;
                ++count.kept;
                continue;
            }
        }
        ++count.rebuilt;
    }
    return count;
}
