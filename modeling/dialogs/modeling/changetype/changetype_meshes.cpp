// Meshes exploded and made from the facets of solids and surfaces, and solids
// made from closed meshes and from the lumps of a solid (see
// changetype_commands.h).
#include <memory>
#include <utility>
#include <vector>

#include "modeling/acis/booleans/split.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/files/stl/stl_writer.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ports/solid_port.h"
#include "modeling/undo/hook/undo_types.h"
#include "platform/kernel/bodies/query.h"

FacetParams ChangeType_MeshParams;
uint8_t ChangeType_ReuseMeshParams = 0;

namespace {

constexpr uint32_t kTextOneLump = 2943;
constexpr uint32_t kTextMeshNotClosed = 10600;  // "%s does not close into a solid: it is left as it is."
constexpr uint32_t kTextNoFacets = 10601;       // "%s could not be faceted: it is left as it is."

// The shown flags the preview put aside, by entity.
std::vector<std::pair<EntData*, uint8_t>>& PreviewShown() {
    static std::vector<std::pair<EntData*, uint8_t>> kept;
    return kept;
}

bool IsBody(const EntData* entity) {
    return entity->Type() == ENT_SOLID || entity->Type() == ENT_ASURF;
}

bool NoParamsYet(const FacetParams& p) {
    return p.gridAspectRatio == 0.0 && p.surfaceTolerance == 0.0 && p.normalTolerance == 0.0 &&
           p.maxEdgeLength == 0.0;
}

// Faceting that failed or gave no mesh leaves the entity with its own facets.
void RestoreOwnFacets(EntData* entity) {
    if (auto* holder = dynamic_cast<KernelBodyHolder*>(entity)) {
        holder->SetFacetStaleCode(1);
        holder->RefreshFacets();
    }
}

// Puts the preview's shown flags back when it ends, on every path.
class PreviewScope {
  public:
    explicit PreviewScope(EntData* entity) { ChangeType_IsolateForPreview(0, entity); }
    ~PreviewScope() { ChangeType_IsolateForPreview(1, nullptr); }
    PreviewScope(const PreviewScope&) = delete;
    PreviewScope& operator=(const PreviewScope&) = delete;
};

int16_t MeshToSolid(EntData* mesh) {
    SolidClass* made = nullptr;
    // A mesh that sews into no closed shell gives no solid at all.
    Solid_NewFromFacets(mesh, &made);
    std::unique_ptr<SolidClass> solid(made);
    double volume = 0.0;
    // Only a valid body that encloses material is a solid: not one whose
    // facets face inwards or cross each other.
    if (solid == nullptr || !solid->Body() || !tvk::isValid(*solid->Body()) ||
        !Solid_GetVolume(solid.get(), &volume) || volume <= 0.0) {
        ChangeType_ReportRefusal(mesh, kTextMeshNotClosed,
                                 "%s does not close into a solid: it is left as it is.");
        return 0;
    }
    mesh->DrawAs(0);
    ChangeType_PlaceResult(mesh, solid.release(), false, true);
    return 1;
}

int16_t SolidToLumps(EntData* source) {
    GEI_PieceList lumps;
    if (GEI_SeparateLumps(source, &lumps) == 0)
        return 0;
    if (lumps.size() < 2) {
        ChangeType_ReportRefusal(source, kTextOneLump, "%s has one lump only.");
        return 0;
    }
    for (const tvk::BodyPtr& lump : lumps) {
        auto solid = std::make_unique<SolidClass>();
        solid->SetSubType(solidsub::plain);
        if (GEI_ReplaceBody(solid.get(), KernelObject::OfBody(lump), false) == 0)
            continue;
        EntData::CopyAttributes(source, solid.get());
        solid->Update();
        ChangeType_PlaceResult(source, solid.release(), false, true);
    }
    return 1;
}

}  // namespace

// ---- meshes ----

int16_t ChangeType_EntityToMesh(EntData* entity, int16_t deleteSources) {
    if (entity == nullptr)
        return 0;
    if (entity->Type() == ENT_MESH)
        return ChangeType_ExplodeMesh(entity);
    if (IsBody(entity))
        return ChangeType_BodyToMesh(entity, deleteSources);
    return 0;
}

int16_t ChangeType_ExplodeMesh(EntData* entity) {
    auto* mesh = dynamic_cast<MeshClass*>(entity);
    if (mesh == nullptr)
        return 0;
    // A mesh without facets has nothing to give: it is not counted as
    // exploded, so that deleting the sources cannot lose it.
    const int32_t facets = mesh->FacetCount();
    if (facets < 2 && !(facets == 1 && mesh->AllocatedPts() == 0))
        return 0;
    int32_t made = 0;
    for (int32_t f = 0; f < facets; ++f) {
        std::unique_ptr<MeshClass> piece = mesh->FacetPiece(f);
        if (piece == nullptr)
            continue;
        EntData::CopyAttributes(mesh, piece.get());
        ChangeType_PlaceResult(mesh, piece.release(), false, false);
        ++made;
    }
    if (made == 0)
        return 0;
    mesh->DrawAs(0);
    return 1;
}

int16_t ChangeType_BodyToMesh(EntData* entity, int16_t deleteSources) {
    if (entity == nullptr || !IsBody(entity))
        return 0;
    if (ChangeType_ReuseMeshParams == 0 && !ChangeType_AskMeshParams(entity, &ChangeType_MeshParams))
        return 0;
    MeshClass* made = nullptr;
    if (Ent_Refacet(entity, ChangeType_MeshParams, 0, 1) == 0 || !Solid_MakeMeshFromFacets(entity, &made)) {
        RestoreOwnFacets(entity);
        ChangeType_ReportRefusal(entity, kTextNoFacets, "%s could not be faceted: it is left as it is.");
        return 0;
    }
    std::unique_ptr<MeshClass> mesh(made);
    // The entity's own data go on record, so that undo gives it back with its
    // former faceting.
    entity->Undo(UNDO_MISC_DATA, 0);
    EntData::CopyAttributes(entity, mesh.get());
    mesh->Update();
    ChangeType_PlaceResult(entity, mesh.release(), false, true);
    if (deleteSources == 0 && entity->Type() == ENT_SOLID)
        RestoreOwnFacets(entity);
    return 1;
}

bool ChangeType_AskMeshParams(EntData* entity, FacetParams* params) {
    if (entity == nullptr || params == nullptr)
        return false;
    FacetParams asked = *params;
    // Before a first OK the dialog starts from the entity's own parameters.
    bool fine = false;
    if (NoParamsYet(asked))
        solid_Port().Ent_GetFacetParams(entity, &asked, &fine);
    bool confirmed = false;
    {
        const PreviewScope preview(entity);
        confirmed = stl_MeshParamsPort().Ask(*entity, &asked);
    }
    if (confirmed)
        *params = asked;
    return confirmed;
}

void ChangeType_IsolateForPreview(int16_t mode, EntData* entity) {
    auto& kept = PreviewShown();
    if (mode == 0) {
        if (entity == nullptr || ModelList == nullptr)
            return;
        kept.clear();
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            if (EntData* each = e->GetEntity()) {
                kept.emplace_back(each, each->Flags().shown);
                each->Flags().shown = 0;
            }
        entity->Flags().shown = 1;
    } else {
        for (const auto& [each, shown] : kept)
            each->Flags().shown = shown;
        kept.clear();
    }
    refresh_Port().RedrawCurrentView();
}

// ---- solids ----

int16_t ChangeType_EntityToSolids(EntData* entity) {
    if (entity == nullptr)
        return 0;
    if (entity->Type() == ENT_MESH)
        return MeshToSolid(entity);
    if (entity->Type() == ENT_SOLID)
        return SolidToLumps(entity);
    return 0;
}
