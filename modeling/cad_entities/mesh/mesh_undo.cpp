// The mesh's own undo recording and its snapshot.
//
// A snapshot is the mesh's fields and its three arrays copied into one block of
// bytes: a head (the three counts and the fields) followed by the vertices, the
// normals and the facet records. The undo history keeps the block in its action
// and hands it back once; it holds no pointers, so nothing is left to free when
// it is never restored, and redo takes a new snapshot of the mesh as it is then.
#include <cstring>
#include <new>
#include <type_traits>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/undo/hook/undo.h"

namespace {

struct SnapshotHead {
    int32_t vertexCount = 0;
    int32_t normalCount = 0;
    int32_t facetCount = 0;
    int32_t unused = 0;
    MeshFields fields;
};
static_assert(sizeof(SnapshotHead) == 16 + sizeof(MeshFields), "no hidden padding");
static_assert(std::is_trivially_copyable_v<SnapshotHead>, "snapshots are copied as bytes");
static_assert(std::is_trivially_copyable_v<MeshFacet>, "snapshots are copied as bytes");

std::size_t SnapshotSize(const SnapshotHead& head) {
    return sizeof(SnapshotHead) +
           sizeof(DPt3D) *
               (static_cast<std::size_t>(head.vertexCount) + static_cast<std::size_t>(head.normalCount)) +
           sizeof(MeshFacet) * static_cast<std::size_t>(head.facetCount);
}

template <typename T>
void Append(std::vector<unsigned char>& out, const T* items, std::size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(items);
    out.insert(out.end(), bytes, bytes + sizeof(T) * count);
}

template <typename T>
std::vector<T> Take(const unsigned char*& at, int32_t count) {
    std::vector<T> items(static_cast<std::size_t>(count));
    std::memcpy(items.data(), at, sizeof(T) * items.size());
    at += sizeof(T) * items.size();
    return items;
}

UndoMiscCallbacks SnapshotCallbacks() {
    UndoMiscCallbacks callbacks;
    callbacks.restore = [](EntData* entity, void* block, int32_t size) {
        MeshClass::RestoreSnapshot(entity, block, size);
    };
    callbacks.capture = [](EntData* entity, std::vector<unsigned char>* out) {
        const auto* mesh = dynamic_cast<const MeshClass*>(entity);
        if (mesh == nullptr || out == nullptr)
            return false;
        *out = mesh->MakeSnapshot();
        return true;
    };
    return callbacks;
}

// Records the snapshot; a mesh too large to copy records nothing (logged).
int16_t SaveSnapshot(MeshClass* mesh) {
    std::vector<unsigned char> block;
    try {
        block = mesh->MakeSnapshot();
    } catch (const std::bad_alloc&) {
        LOGGER_Error("MeshClass::Undo: no memory for the mesh snapshot", __FILE__, __LINE__);
        return 0;
    }
    return undo_SaveMiscData(mesh, block.data(), static_cast<int32_t>(block.size()), SnapshotCallbacks());
}

}  // namespace

std::vector<unsigned char> MeshClass::MakeSnapshot() const {
    SnapshotHead head;
    head.vertexCount = VertexCount();
    head.normalCount = NormalCount();
    head.facetCount = FacetCount();
    head.fields = fields_;
    std::vector<unsigned char> out;
    out.reserve(SnapshotSize(head));
    Append(out, &head, 1);
    Append(out, vertices_.data(), vertices_.size());
    Append(out, normals_.data(), normals_.size());
    Append(out, facets_.data(), facets_.size());
    return out;
}

int16_t MeshClass::RestoreSnapshot(EntData* entity, const void* block, int32_t size) {
    auto* mesh = dynamic_cast<MeshClass*>(entity);
    if (mesh == nullptr || block == nullptr || entity->Type() != ENT_MESH || size < 0 ||
        static_cast<std::size_t>(size) < sizeof(SnapshotHead))
        return 0;
    SnapshotHead head;
    std::memcpy(&head, block, sizeof head);
    if (head.vertexCount < 0 || head.normalCount < 0 || head.facetCount < 0 ||
        SnapshotSize(head) != static_cast<std::size_t>(size))
        return 0;
    const auto* at = static_cast<const unsigned char*>(block) + sizeof head;
    std::vector<DPt3D> vertices, normals;
    std::vector<MeshFacet> facets;
    try {
        vertices = Take<DPt3D>(at, head.vertexCount);
        normals = Take<DPt3D>(at, head.normalCount);
        facets = Take<MeshFacet>(at, head.facetCount);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!mesh_FacetsFit(facets, vertices.size(), normals.size()))
        return 0;
    mesh->fields_ = head.fields;
    mesh->TakeArrays(std::move(vertices), std::move(normals), std::move(facets));
    mesh->DropDisplayData(true);
    mesh->ComputeExtents(17);
    return 1;
}

int16_t MeshClass::Undo(int action, int32_t value) {
    if (!undo_IsValidActionType(action))
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", "mesh", 327);
    switch (action) {
        case UNDO_PTS: {
            const int16_t points = undo_SavePoints(this);
            return static_cast<int16_t>(points | SaveSnapshot(this));
        }
        case UNDO_FLAGS:
            return undo_SaveHeader(this);
        case UNDO_REMOVE:
            return undo_SaveRemove(this, value);
        case UNDO_FLAG:
            return undo_SaveFlag(this, value);
        case UNDO_MISC_DATA: {
            const int16_t snapshot = SaveSnapshot(this);
            return static_cast<int16_t>(snapshot | undo_SavePoints(this));
        }
        default:
            return 0;
    }
}
