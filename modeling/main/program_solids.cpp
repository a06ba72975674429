// Wires the solid entities into the program (see program_solids.h).
#include "modeling/main/program_solids.h"

#include <memory>

#include "modeling/acis/acis_services.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/files/doc_factory.h"

EntData* SolidPort::MakeHistoryHolder() const {
    auto* holder = new SolidClass();
    holder->SetSubType(solidsub::historyHolder);
    holder->Flags().hiddenState = 1;
    return holder;
}

bool SolidPort::FaceColor(const EntData& solid, int32_t faceId, Color8* color) const {
    const SolidClass* s = solid_Of(&solid);
    return s != nullptr && s->GetFaceColor(faceId, color);
}

const SolidPort& program_SolidPort() {
    static const SolidPort port;
    return port;
}

namespace {

// The link code's services with the solids' answers: every question goes to
// the services installed before, except the history holder, which is the
// solids'. The walks along feature chains keep the interface's own
// implementation, which asks this object for a new holder.
class SolidLinkServices : public LinkServices {
  public:
    LinkServices* next = nullptr;

    void EnableRegenerate(bool on) override { next->EnableRegenerate(on); }
    void EditBarLayout() override { next->EditBarLayout(); }
    void ShowStatus(int textId) override { next->ShowStatus(textId); }
    void ShowMessage(int textId, int titleId) override { next->ShowMessage(textId, titleId); }
    bool AskYesNo(int a, int b, int title) override { return next->AskYesNo(a, b, title); }
    void Beep() override { next->Beep(); }
    void SpinBusy(const std::string& text, int32_t total, int32_t position) override {
        next->SpinBusy(text, total, position);
    }
    void EndProgress() override { next->EndProgress(); }
    void RefreshDesignExplorer() override { next->RefreshDesignExplorer(); }
    std::string GetText(int textId) override { return next->GetText(textId); }
    void ActivateDrawWindow() override { next->ActivateDrawWindow(); }
    void RedrawCurrentView() override { next->RedrawCurrentView(); }
    bool IsInActiveSheetView(const EntData& entity) override { return next->IsInActiveSheetView(entity); }
    bool SketchIsActive() override { return next->SketchIsActive(); }
    bool SketchSolveActive() override { return next->SketchSolveActive(); }
    int32_t CountSelected() override { return next->CountSelected(); }
    void SelectionUpdate(int phase) override { next->SelectionUpdate(phase); }
    void SaveLinks(EntData& entity) override { next->SaveLinks(entity); }
    void ClearUndo() override { next->ClearUndo(); }
    bool HasKernelBody(const EntData& entity) override { return next->HasKernelBody(entity); }
    bool feat_RegenerateChain(EntData& solid) override { return next->feat_RegenerateChain(solid); }
    void feat_EnsureBody(EntData& solid) override { next->feat_EnsureBody(solid); }
    EntData* Solid_MakeHistoryHolder() override { return program_SolidPort().MakeHistoryHolder(); }
    bool IsCurve(const EntData& entity) override { return next->IsCurve(entity); }
    EntData* curve_FindCounterpart(EntData& oldCurve, kelList& newList) override {
        return next->curve_FindCounterpart(oldCurve, newList);
    }
    bool AuxViewKeepsUnmatched(const EntData& view) override { return next->AuxViewKeepsUnmatched(view); }
};

SolidLinkServices g_solidLinkServices;
LinkServices* g_linkBefore = nullptr;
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
    g_linkBefore = &link_Services();
    g_solidLinkServices.next = g_linkBefore;
    link_SetServices(&g_solidLinkServices);
}

void program_RemoveSolids() {
    if (&link_Services() == &g_solidLinkServices)
        link_SetServices(g_linkBefore);
    acis_SetEntityMaker(AcisEntityKind::solid, g_makerBefore);
    DOC_RegisterEntityKind(ENT_SOLID, g_docBefore);
}
