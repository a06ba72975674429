// Wires the drafting subsystems (see program_drafting.h).
#include "modeling/main/program_drafting.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/dialogs/analysis/materialdb.h"
#include "modeling/dialogs/drafting/LinePattern.h"
#include "modeling/dialogs/drafting/SymManager.h"
#include "modeling/dialogs/drafting/attbom_dialog.h"
#include "modeling/dialogs/drafting/bomsettings_dialog.h"
#include "modeling/dialogs/drafting/crosshatch_dialog.h"
#include "modeling/dialogs/drafting/drawwiz_dialog.h"
#include "modeling/dialogs/drafting/gdt_dialog.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/drafting/hatching/hatch_commands.h"
#include "modeling/drafting/patterns/pattern_command.h"
#include "modeling/drafting/patterns/pattern_document.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/drafting/penstyles/penstyle_document.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/eps/eps_writer.h"
#include "modeling/files/plot/calcomp.h"
#include "modeling/input/input_track.h"
#include "modeling/main/program_pagelayout.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/ports/crosshatch_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/dimensions/dimtool_gdt.h"
#include "modeling/tools/polygon/polytool.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/symbols/symtool.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_bitmap.h"

namespace {

static_assert(DRAW_PATTERN_SIZE == PATTERN_MAX_VALUES + 1, "the drawing layer expands the table's patterns");

class ProgramDrawServices : public DrawServices {
  public:
    double DrawingScale() const override { return program_DrawingScale(); }
    void pattern_Scale(int index, double scale, double out[DRAW_PATTERN_SIZE]) const override {
        ::pattern_Scale(index, scale, out);
    }
    // While an EPS page is open and its flag set, the polylines become PostScript paths.
    bool EPSCapturing() const override { return DrawServices::EPSCapturing() && EPS_Capturing(); }
    void eps_PolyLine(int count, const Pt3D* worldPoints) override { EPS_PolyLine(count, worldPoints); }
    // While a plot is open and its flag set, the 2D path's polylines become pen codes.
    bool PlotCapturing() const override { return CalComp_Capturing(); }
    void plot_PolyLine(int count, const Pt3D* viewPoints) override {
        CalComp_WritePolyline(count, viewPoints);
    }
};

ProgramDrawServices g_drawServices;

// The bill of materials' questions: the table's settings from the BOM Settings
// dialog (the second flag stays off), a solid's material from the material database.
class ProgramBomServices : public BomServices {
  public:
    bool AskTableSettings(BomTableSettings* settings) override {
        return BomSettings_Run(&settings->textHeight, &settings->topDown, &settings->corner) == 1;
    }
    bool SolidMaterial(EntData& solid, std::string* material, std::string* category) override {
        char name[MATERIAL_NAME_SIZE];
        char group[MATERIAL_CATEGORY_SIZE];
        materialdb_SolidMaterial(&solid, name, group);
        if (name[0] == '\0')
            return false;
        *material = name;
        *category = group;
        return true;
    }
};

ProgramBomServices g_bomServices;
DocSectionHandler g_patternsBefore;
DocSectionHandler g_penStylesBefore;
DocEntityKind g_hatchBefore;
DocEntityKind g_polygonBefore;
DocEntityKind g_attributeBefore;
DocEntityKind g_symbolBefore;

// The symbol tools' questions to the shell, the menus, the views and the windows.
class ProgramSymbolToolPort : public SymbolToolPort {
  public:
    void Message(uint32_t textId, uint32_t titleId) override {
        app_MessageBox(1, app_Text(textId), app_Text(titleId));
    }
    bool Ask(uint32_t textId, uint32_t titleId) override {
        return app_MessageBox(2, app_Text(textId), app_Text(titleId));
    }
    void Status(int16_t kind, const std::string& text) override {
        status_Port().ui_ShowStatus(kind, 0, text.c_str());
    }
    void EnableMenuItem(int16_t menu, int16_t item, bool on) override {
        if (gMainMenuBar != nullptr)
            gMainMenuBar->EnableItem(menu, item, on);
    }
    void UndoListChanged() override {
        TableWindowRecord* record = nullptr;
        if (win_GetCurrentWindow(&record))
            win_StoreDocumentState(record);
    }
    void FitView(bool standard) override {
        if (standard)
            view_SelectViewByCode(5);
        if (gCurView != nullptr)
            gCurView->DoCommand(VIEW_CMD_FIT);
    }
    void Redraw() override {
        if (globals == nullptr || globals->CurDrawWindow == -1 || gCurView == nullptr)
            return;
        win_System().SetPortWindow(globals->CurDrawWindow, 0);
        view_Redraw(gCurView, gRenderOptions != nullptr ? gRenderOptions->staticMode : 1, 1, 0, nullptr);
    }
    // Control during a placement opens the Symbol Manager.
    void RunManager() override { SymManager_Run(); }
    bool ClientSize(int16_t* w, int16_t* h) override {
        WinScreenRect rect;
        if (globals == nullptr || globals->CurDrawWindow < 0 ||
            !win_System().GetClientRect(globals->CurDrawWindow, &rect))
            return false;
        *w = static_cast<int16_t>(rect.right - rect.left);
        *h = static_cast<int16_t>(rect.bottom - rect.top);
        return *w > 0 && *h > 0;
    }
    void DrawExitButton(int16_t left, int16_t top, int16_t right, int16_t bottom) override {
        constexpr int16_t kMasked = 16;
        constexpr int32_t kExitBitmap = 310;
        win2d_DrawBitmap(kMasked, left, top, right, bottom, kExitBitmap, 0);
    }
    void AfterExitClick() override { tool_ResetToSelect(); }
};

ProgramSymbolToolPort g_symbolTools;

DocSectionHandler PatternSection() {
    DocSectionHandler h;
    h.write = [](DocWriteContext& ctx) { return pattern_WriteDocument(ctx.stream, ctx.mode, ctx.written); };
    h.read = [](DocReadContext& ctx) {
        return pattern_ReadDocument(ctx.stream, ctx.mode, ctx.newEntities, &ctx.error) != 0;
    };
    return h;
}

// The pen-style section: every document of this program carries one (an
// empty one before the list is made), so that any reader, with or without a
// list of its own, finds the sections after it where they are. Its reader's
// answer does not fail the document: a section it cannot take is stepped
// over and the pens keep their styles.
DocSectionHandler PenStyleSection() {
    DocSectionHandler h;
    h.present = [] { return true; };
    h.write = [](DocWriteContext& ctx) {
        static const PenStyleList kNone;
        const PenStyleList* list = penstyle_List();
        return penstyle_WriteDocument(ctx.stream, ctx.mode, list != nullptr ? *list : kNone);
    };
    h.read = [](DocReadContext& ctx) {
        (void)penstyle_ReadDocument(ctx.stream, ctx.mode, ctx.newEntities, penstyle_List());
        return true;
    };
    return h;
}

// The GD&T frame tool and the GD&T page of the Edit Object window open the
// Feature Control dialog on the record they hand in; its result comes back
// only after an OK whose fields all read.
class FeatureControlDialog final : public GdtFrameDialogPort {
  public:
    bool EditNewFrame(GdtFrameRecord* record) override {
        if (record == nullptr)
            return false;
        kelGDTDlgC dialog(record, 0, kFeatureControlFlags);
        return dialog.DoModal() != 0 && dialog.GetFrameData(record);
    }

  private:
    static constexpr uint32_t kFeatureControlFlags = 0x4000001;
};
FeatureControlDialog g_featureControl;

// Layout > Model To Sheet and the Sheet Tools palette's button ask the Model To Sheet dialog.
class ModelToSheetDialog final : public DrawingSheetDialog {
  public:
    bool Run(DrawingSheetSettings* settings) override {
        if (settings == nullptr)
            return false;
        kelDrawWizDlgC dialog(settings, 0, DLG_MODAL);
        return dialog.DoModal() == 1;
    }
};
ModelToSheetDialog g_modelToSheet;

class CrossHatchWindow final : public CrossHatchDialogPort {
  public:
    void CrossHatch_Refresh() override { ::CrossHatch_Refresh(); }
    void CrossHatch_Show() override { ::CrossHatch_Show(); }
    void CrossHatch_Delete() override { ::CrossHatch_Delete(); }
};
CrossHatchWindow g_crossHatch;

}  // namespace

void program_InstallDrafting() {
    draw_SetServices(&g_drawServices);
    dimtool_SetGdtDialog(&g_featureControl);
    drawingsheet_SetDialog(&g_modelToSheet);
    crosshatch_SetDialogPort(&g_crossHatch);
    bom_SetServices(&g_bomServices);
    g_patternsBefore = DOC_SetSectionHandler(DOC_SECTION_LINE_PATTERNS, PatternSection());
    g_penStylesBefore = DOC_SetSectionHandler(DOC_SECTION_PEN_STYLES, PenStyleSection());
    // Hatch records read as hatches without a definition of their own; the record fills it.
    g_hatchBefore = DOC_RegisterEntityKind(
        ENT_HATCH, {[](int) { return std::unique_ptr<EntData>(new HatchClass()); }, {}});
    g_polygonBefore =
        DOC_RegisterEntityKind(ENT_POLY, {[](int) { return std::unique_ptr<EntData>(new PolyClass()); }, {}});
    // Bills of materials: attribute records read as attributes, table records
    // rebuild their tables when their sources change.
    g_attributeBefore = DOC_RegisterEntityKind(
        ENT_ATTRIBUTE, {[](int) { return std::unique_ptr<EntData>(new AttributeClass()); }, {}});
    attr_SetTableRegenerator(bom_RegenerateTable);
    g_symbolBefore = DOC_RegisterEntityKind(
        ENT_SYMBOL, {[](int) { return std::unique_ptr<EntData>(new SymbolClass()); }, {}});
    symtool_SetPort(&g_symbolTools);
    symtool_Register();
    polytool_ResetState();
    polytool_RegisterPalette();
    tool_SetEntry(TOOL_MAIN, POLYGON_PALETTE_ID, [](int16_t) { polytool_Run(); });
    pattern_SetPrompt(prompt_LinePattern);
    // An open hatch boundary is told as the solid tools tell an open profile.
    hatch_SetOpenReport([](kelList* curves) { (void)profile_ReportOpenChain(curves); });
    // A change of the document unit reloads the weight table and gives the
    // built-in pen styles, and the pens that name them, the new unit's weights.
    UNIT_SetChangeHook(UnitChangeStep::ReloadPens, [] {
        penui_ReloadWeights();
        if (PenStyleList* list = penstyle_List())
            list->ResetBuiltInWeights(ModelList);
    });
}

void program_RemoveDrafting() {
    AttBom_Destroy();
    CrossHatch_Delete();
    crosshatch_SetDialogPort(nullptr);
    UNIT_SetChangeHook(UnitChangeStep::ReloadPens, penui_ReloadWeights);
    pattern_SetPrompt(nullptr);
    hatch_SetOpenReport(nullptr);
    tool_SetEntry(TOOL_MAIN, POLYGON_PALETTE_ID, {});
    polytool_UnregisterPalette();
    polytool_ResetState();
    attr_SetTableRegenerator(nullptr);
    DOC_RegisterEntityKind(ENT_ATTRIBUTE, g_attributeBefore);
    symtool_Unregister();
    symtool_SetPort(nullptr);
    DOC_RegisterEntityKind(ENT_SYMBOL, g_symbolBefore);
    DOC_RegisterEntityKind(ENT_POLY, g_polygonBefore);
    DOC_RegisterEntityKind(ENT_HATCH, g_hatchBefore);
    DOC_SetSectionHandler(DOC_SECTION_PEN_STYLES, g_penStylesBefore);
    DOC_SetSectionHandler(DOC_SECTION_LINE_PATTERNS, g_patternsBefore);
    bom_SetServices(nullptr);
    drawingsheet_SetDialog(nullptr);
    dimtool_SetGdtDialog(nullptr);
    ModelToSheet_Shutdown();
    draw_SetServices(nullptr);
}

void program_drafting::CopyBomAttributes(EntData& source, EntData& copy) {
    bom_CopyAttributes(&source, &copy);
}

AttributeClass* program_drafting::PlaceBomTable(const AttributeClass& templ) {
    int32_t count = 1;
    std::vector<Pt3D> points;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    if (count < 1 || points.empty())
        return nullptr;
    return bom_TableCommand(templ, points[0]);
}

namespace program_symbols {

bool Editing() {
    return symbol_EditingOn();
}

int16_t ConstructionLayer() {
    return symbol_GetConLayer();
}

int16_t DisplayLayer() {
    return symbol_GetDisLayer();
}

EntData* Make(uint8_t subType) {
    if (subType != SYMBOL_DEFINITION && subType != SYMBOL_INSTANCE)
        return nullptr;
    auto* symbol = new (std::nothrow) SymbolClass();
    if (symbol != nullptr)
        symbol->SetSubType(subType);
    return symbol;
}

bool SetPlacement(EntData& entity, const Pt3D& rotation, const Pt3D& scale, int16_t mirror) {
    SymbolClass* symbol = symbol_Of(&entity);
    if (symbol == nullptr || !symbol->IsInstance() || mirror < 0 || mirror > 3)
        return false;
    symbol->Data().rotation = rotation;
    symbol->Data().scale = scale;
    symbol->Data().flipMode = static_cast<int8_t>(mirror);
    return true;
}

bool InUse(const EntData& definition) {
    return symbol_CountInstances(&definition) > 0 || symbol_EditedDefinition() == &definition;
}

EntData* CreateDefinition() {
    SymbolClass* definition = nullptr;
    return symbol_NewDefinition(&definition, Pt3D(0, 0, 0), nullptr) ? definition : nullptr;
}

int32_t CountDefinitions() {
    return symbol_CountDefinitions();
}

void SetCurrent(int32_t index) {
    symbol_SetCurrentIndex(index);
}

void RunManager() {
    SymManager_Run();
}

void DrawExitButton() {
    symbol_ExitButton(0, 0, true);
}

bool ExitButtonClick(int16_t h, int16_t v) {
    return symbol_ExitButton(h, v, false);
}

void LeaveEditing() {
    symbol_EndEdit();
}

}  // namespace program_symbols
