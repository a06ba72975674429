// What a solid records for undo, and its snapshot.
//
// The snapshot is a copy of the solid's state block: every parameter, the
// per-edge records, the feature references, the id lists, the created ids and
// the face colours, but none of the display data made from the body. A solid
// without a history (16) also keeps its own body in the snapshot, since such a
// body cannot be rebuilt; any other solid keeps its current body when a
// snapshot is restored and rebuilds from the restored parameters. Each
// recording makes a snapshot object of its own, which the undo history copies
// and later destroys.
#include "modeling/cad_entities/solids/solid_undo.h"

#include <new>

#include "modeling/acis/session/link.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr uint8_t kInstance = 220;

void RestoreSnapshot(EntData* entity, void* block, int32_t /*size*/) {
    SolidClass* solid = solid_Of(entity);
    const auto* snapshot = static_cast<const SolidSnapshot*>(block);
    if (solid == nullptr || snapshot == nullptr)
        return;
    solid_RestoreSnapshot(*solid, *snapshot);
}

UndoMiscCallbacks SnapshotCallbacks() {
    UndoMiscCallbacks callbacks;
    callbacks.restore = RestoreSnapshot;
    callbacks.solidRecord = true;
    return callbacks;
}

}  // namespace

std::unique_ptr<SolidSnapshot> solid_MakeSnapshot(const SolidClass& solid) {
    auto snapshot = std::make_unique<SolidSnapshot>();
    snapshot->data = solid.data;
    snapshot->data.Body = {};
    if (solid.IsSubType() == solidsub::plain) {
        // The own body, also while another is shown in its place.
        const KernelObject own = GEI_GetOwnBody(&solid);
        if (own.IsBody())
            snapshot->body = own;
    }
    return snapshot;
}

void solid_RestoreSnapshot(SolidClass& solid, const SolidSnapshot& snapshot) {
    solid.ClearFacets();
    bool bodyChanged = false;
    if (snapshot.body) {
        if (solid.IsSubType() == solidsub::plain) {
            GEI_SetBody(&solid, snapshot.body);
            if (solid.data.BodySwapped != 0) {
                solid.SavedBody() = {};
                solid.data.BodySwapped = 0;
            }
            bodyChanged = true;
        }
    }
    // What describes the display made from the current body stays the solid's.
    const KernelObject body = solid.data.Body;
    const uint8_t buildState = solid.data.BuildState;
    const uint8_t swapped = solid.data.BodySwapped;
    const uint8_t view = solid.data.SilhouetteView;
    const int32_t ticks = solid.data.SilhouetteTicks;
    solid.data = snapshot.data;
    solid.data.Body = body;
    solid.data.BuildState = buildState;
    solid.data.BodySwapped = swapped;
    solid.data.SilhouetteView = view;
    solid.data.SilhouetteTicks = ticks;
    solid.data.FacetState = 1;
    if (bodyChanged) {
        solid.ClearDisplayData();
        solid.RefreshSubEntityIds(false);
        solid.data.BuildState = 0;
        solid.FreeExtents();
    }
    link_Propagate(1, &solid);
}

void* solid_CloneSnapshotRecord(const void* record) {
    if (record == nullptr)
        return nullptr;
    try {
        return new SolidSnapshot(*static_cast<const SolidSnapshot*>(record));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* solid_CaptureSnapshotRecord(EntData& entity) {
    const SolidClass* solid = solid_Of(&entity);
    if (solid == nullptr)
        return nullptr;
    try {
        return solid_MakeSnapshot(*solid).release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void solid_DestroySnapshotRecord(void* record) {
    delete static_cast<SolidSnapshot*>(record);
}

int16_t SolidClass::Undo(int action, int32_t value) {
    if (!undo_IsValidActionType(action)) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", __FILE__, __LINE__);
        return 0;
    }
    switch (action) {
        case UNDO_PTS:
            return undo_SavePoints(this);
        case UNDO_FLAGS:
            return undo_SaveHeader(this);
        case UNDO_REMOVE:
            return undo_SaveRemove(this, value);
        case UNDO_FLAG:
            return undo_SaveFlag(this, value);
        case UNDO_MISC_DATA: {
            std::unique_ptr<SolidSnapshot> snapshot;
            try {
                snapshot = solid_MakeSnapshot(*this);
            } catch (const std::bad_alloc&) {
                LOGGER_Error("SolidClass::Undo: no memory for the solid snapshot", __FILE__, __LINE__);
                return 0;
            }
            // The history keeps its own copy of the snapshot.
            int16_t recorded = undo_SaveMiscData(
                this, snapshot.get(), static_cast<int32_t>(sizeof(SolidSnapshot)), SnapshotCallbacks());
            if (IsSubType() == kInstance) {
                recorded = static_cast<int16_t>(recorded | undo_SaveLinks(this));
                recorded = static_cast<int16_t>(recorded | undo_SavePoints(this));
            }
            return recorded;
        }
        default:
            return 0;
    }
}
