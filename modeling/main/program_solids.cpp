// Wires the solid entities into the program (see program_solids.h).
#include "modeling/main/program_solids.h"

#include <memory>
#include <vector>

#include "modeling/acis/acis_services.h"
#include "modeling/acis/acismesh.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_io.h"
#include "modeling/cad_entities/solids/solid_services.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_services.h"
#include "modeling/penui/penui_services.h"
#include "modeling/ports/solid_port.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// What lower layers ask of solids, answered by the solid entities.
class ProgramSolidPort : public SolidPort {
  public:
    bool FaceColor(const EntData& solid, int32_t faceId, Color8* color) const override {
        const SolidClass* s = solid_Of(&solid);
        return s != nullptr && s->GetFaceColor(faceId, color);
    }
    bool HasFaceColors(EntData& solid) const override {
        const SolidClass* s = solid_Of(&solid);
        return s != nullptr && !s->data.FaceColors.empty();
    }
    void RemoveFaceColors(EntData& solid) override {
        if (SolidClass* s = solid_Of(&solid))
            s->data.FaceColors.clear();
    }
    void SetFaceColor(EntData& solid, int32_t faceId, const Color8& color) override {
        if (SolidClass* s = solid_Of(&solid))
            s->data.FaceColors[faceId] = color;
    }
    EntData* Solid_MakeHistoryHolder() override {
        auto* holder = new SolidClass();
        holder->SetSubType(solidsub::historyHolder);
        holder->Flags().hiddenState = 1;
        return holder;
    }
    void MarkRootSolidForRegen(EntData& solid) override {
        if (SolidClass* root = Solid_GetRootSolid(&solid, false); root != nullptr && root != &solid)
            root->Flags().SetNeedsRegen(1);
    }
    void solid_DrawTrimArrows(CurveClass& curve, const Pt3D& direction) override {
        ::solid_DrawTrimArrows(curve, direction);
    }
    bool Ent_GetFacetParams(EntData* entity, FacetParams* params, bool* fine) override {
        SolidFacetParams p;
        ::Ent_GetFacetParams(entity, &p);
        if (params != nullptr)
            *params = p.params;
        if (fine != nullptr)
            *fine = p.fine;
        return true;
    }
    void SolidsRotating(bool starting) override {
        if (starting)
            solid_BeginDynamic();
        else
            solid_EndDynamic();
    }
};

// The Pen menu paints the faces of solids: their count, and their painted
// colours recorded before they change (the solid's undo snapshot holds them).
class ProgramPenUiServices : public PenUiServices {
  public:
    int SolidFaceCount(EntData& solid) const override { return solid_FaceCount(solid); }
    void SolidSaveForUndo(EntData& solid) override { solid.Undo(UNDO_MISC_DATA, 0); }
};

ProgramSolidPort g_solidPort;
ProgramPenUiServices g_penUiServices;
DocEntityKind g_docBefore;
AcisEntityMaker g_makerBefore = nullptr;

EntData* NewSolid() {
    return new SolidClass();
}

// The solids of a read whose kernel data could not be read are built again from
// their defining data.
DocRebuildCount RebuildLostSolids(const std::vector<EntData*>& solids) {
    const SolidRebuildCount count = Solid_RebuildLostBodies(solids);
    return DocRebuildCount{count.rebuilt, count.kept};
}

}  // namespace

void program_InstallSolids() {
    // Every solid record reads as a plain SolidClass: its subtype says what it is.
    g_docBefore = DOC_RegisterEntityKind(ENT_SOLID, {&Solid_MakeForDocument, {}});
    g_makerBefore = acis_SetEntityMaker(AcisEntityKind::solid, &NewSolid);
    solid_SetPort(&g_solidPort);
    penui_SetServices(&g_penUiServices);
    DocServices doc = DOC_Services();
    doc.rebuildLostSolids = RebuildLostSolids;
    DOC_SetServices(doc);
}

void program_RemoveSolids() {
    DocServices doc = DOC_Services();
    doc.rebuildLostSolids = nullptr;
    DOC_SetServices(doc);
    penui_SetServices(nullptr);
    solid_SetPort(nullptr);
    acis_SetEntityMaker(AcisEntityKind::solid, g_makerBefore);
    DOC_RegisterEntityKind(ENT_SOLID, g_docBefore);
}
