// Wires the solid entities into the program (see program_solids.h).
#include "modeling/main/program_solids.h"

#include <memory>

#include "modeling/acis/acis_services.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/files/doc_factory.h"
#include "modeling/ports/solid_port.h"

namespace {

// What lower layers ask of solids, answered by the solid entities: painted
// face colours and new history holders. The trim arrows, facet parameters and
// rotation notices keep the stand-in until the solid tools land.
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
};

ProgramSolidPort g_solidPort;
DocEntityKind g_docBefore;
AcisEntityMaker g_makerBefore = nullptr;

EntData* NewSolid() {
    return new SolidClass();
}

}  // namespace

void program_InstallSolids() {
    // Every solid record reads as a plain SolidClass: its subtype says what it is.
    g_docBefore = DOC_RegisterEntityKind(ENT_SOLID, {&Solid_MakeForDocument, {}});
    g_makerBefore = acis_SetEntityMaker(AcisEntityKind::solid, &NewSolid);
    solid_SetPort(&g_solidPort);
}

void program_RemoveSolids() {
    solid_SetPort(nullptr);
    acis_SetEntityMaker(AcisEntityKind::solid, g_makerBefore);
    DOC_RegisterEntityKind(ENT_SOLID, g_docBefore);
}
