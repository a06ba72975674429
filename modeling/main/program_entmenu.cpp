// Wires the context menus (see program_entmenu.h).
#include "modeling/main/program_entmenu.h"

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/links/entcopy.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/constraints/dcm_driving.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/input/input_context_menu.h"
#include "modeling/main/program_drafting.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_sketch.h"
#include "modeling/main/program_texttools.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/instances/instances.h"

namespace {

// The undo command's name of a material's new name.
constexpr uint32_t kTextRenameMaterial = 9671;

// The solids' and kernel surfaces' edge curves, as they keep them for their display, the solids'
// linked instances and their copies with their feature history.
class ProgramMenuServices : public EntMenuServices {
  public:
    // The popup's Add to Library: the entity's material written as a new
    // library item under the category and name the prompt asks for.
    bool AddMaterialToLibrary(EntData& entity) override {
        kelRenderMaterial* material = nullptr;
        kelRenderProps* props = nullptr;
        if (RENU_GetEntityMaterial(&entity, &props, &material) == 0 || material == nullptr)
            return false;
        return RENU_AddMaterialToLibDlg(*material) != 0;
    }
    // Symbols (program_drafting.cpp).
    bool HasSymbols() const override { return true; }
    EntData* CreateSymbolDefinition() override { return program_symbols::CreateDefinition(); }
    int16_t SymbolConstructionLayer() override { return program_symbols::ConstructionLayer(); }
    int16_t SymbolDisplayLayer() override { return program_symbols::DisplayLayer(); }
    int32_t CountSymbolDefinitions() const override { return program_symbols::CountDefinitions(); }
    void SetCurrentSymbol(int32_t index) override { program_symbols::SetCurrent(index); }
    void RunSymbolManager() override { program_symbols::RunManager(); }
    // A context click on the sheet while a drawing view is active opens that view's menu.
    void RunDrawingViewPopup(EntData& view, int16_t x, int16_t y) override {
        program_drawingviews::Popup(view, x, y);
    }
    EntData* DrawingViewAt(int16_t x, int16_t y) override { return program_drawingviews::ViewAt(x, y); }
    // The context menus' sketch items: the sketch of the entity, and editing it.
    EntData* SketchFor(EntData& entity, int32_t faceId) override {
        return program_sketch::SketchFor(entity, faceId);
    }
    void EditSketch(EntData& sketch) override { program_sketch::EditSketch(sketch); }
    bool EditText(EntData& text) override { return program_texttools::EditTextInPlace(text); }
    // The copy walks the entity's inputs through its whole feature history
    // (the link code's copy): the copy of the entity first, then its inputs.
    bool CanCopyWithHistory() const override { return true; }
    bool CopyWithHistory(EntData& entity, std::vector<EntData*>* made, EntData** copy) override {
        kelList copies;
        EntData* top = nullptr;
        if (feat_CopyEntityWithHistory(&entity, &copies, &top) == 0 || top == nullptr)
            return false;
        for (int32_t i = 0; i < copies.GetCount(); ++i)
            made->push_back(static_cast<EntData*>(copies.GetAt(i)));
        *copy = top;
        return true;
    }

    void EdgeCurves(EntData& body, std::vector<EntData*>* out) override {
        if (auto* solid = dynamic_cast<SolidClass*>(&body))
            for (const std::unique_ptr<CurveClass>& curve : solid->EdgeCurves())
                out->push_back(curve.get());
        // A surface whose rebuild failed hands out none of the curves it kept.
        if (ASurfClass* surface = asurf_Of(&body); surface != nullptr &&
                                                   surface->fields.FailureState != ASURF_FAILED &&
                                                   surface->EnsureWireframe() != 0)
            for (const std::unique_ptr<CurveClass>& curve : surface->EdgeCurves())
                out->push_back(curve.get());
    }

    // A copy or instance takes the source's whole-entity material.
    void PassRenderProps(EntData& source, EntData& result) override {
        rend_CopyRenderProps(&source, &result, 1);
    }
    // Linked instances: made untransformed (of a solid's root solid).
    bool CanMakeInstances() const override { return true; }
    EntData* MakeInstance(EntData& entity) override {
        EntData* made = nullptr;
        return inst_MakeInstance(&entity, &made, Matrix3D()) != 0 ? made : nullptr;
    }
    // The sketch a dimension of sketch geometry belongs to.
    EntData* SketchOwning(EntData& dimension) override { return sketch_OwnerSolid(&dimension); }
    // The Driving item of a sketch dimension's menu.
    bool IsDrivingDimension(const EntData& dimension) const override {
        return sketch_IsDrivingDimension(&dimension);
    }
    void MakeDimensionReference(EntData& dimension) override { sketch_MakeDimensionReference(&dimension); }
    // Driving again: the dimension's constraint entity comes back (or is
    // made) and the sketch is solved, so that the dimension drives at once.
    void MakeDimensionDriving(EntData& dimension) override {
        sketch_AddDrivingDimension(&dimension, sketch_OwnerSolid(&dimension));
    }

    // The material items: the name of the render properties whose material
    // covers the whole entity, and its new name in one undo step.
    bool FindMaterial(EntData& entity, std::string* name) override {
        kelRenderProps* props = nullptr;
        if (!RENU_GetEntityMaterial(&entity, &props))
            return false;
        char text[256] = "";
        *name = props->GetName(text, sizeof text);
        return true;
    }
    void RenameMaterial(EntData& entity, const std::string& name) override {
        kelRenderProps* props = nullptr;
        if (!RENU_GetEntityMaterial(&entity, &props))
            return;
        UndoList* history = undo_GetCurrent();
        const bool own = history && !history->IsOpen() &&
                         history->InitList(IString_Text(kTextRenameMaterial).c_str(), 1) != 0;
        props->Undo(UNDO_MISC_DATA, 0);
        props->SetName(name.c_str());
        if (own)
            history->CloseList();
    }

    // The render material dialog on the entity's material.
    void EditMaterial(EntData& entity) override { RENU_EditEntityMaterial(&entity); }

    // The solid an instance solid was made from.
    EntData* InstanceSource(EntData& solid) override {
        EntData* source = nullptr;
        if (inst_IsInstance(&solid))
            Instance_GetTransform(&solid, nullptr, &source);
        return source;
    }
};

ProgramMenuServices g_services;

class ProgramContextMenu : public ContextMenuPort {
  public:
    void Open(int16_t h, int16_t v) override { entmenu_Open(h, v); }
};

ProgramContextMenu g_menu;

}  // namespace

void program_InstallEntMenu() {
    entmenu_SetServices(&g_services);
    input_SetContextMenuPort(&g_menu);
}

void program_RemoveEntMenu() {
    input_SetContextMenuPort(nullptr);
    entmenu_SetServices(nullptr);
}
