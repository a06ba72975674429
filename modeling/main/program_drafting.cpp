// Wires the drafting subsystems (see program_drafting.h).
#include "modeling/main/program_drafting.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/units.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/drafting/patterns/pattern_command.h"
#include "modeling/drafting/patterns/pattern_document.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/drafting/penstyles/penstyle_document.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_sections.h"
#include "modeling/input/input_track.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/tools/polygon/polytool.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

static_assert(DRAW_PATTERN_SIZE == PATTERN_MAX_VALUES + 1, "the drawing layer expands the table's patterns");

class ProgramDrawServices : public DrawServices {
  public:
    void pattern_Scale(int index, double scale, double out[DRAW_PATTERN_SIZE]) const override {
        ::pattern_Scale(index, scale, out);
    }
};

ProgramDrawServices g_drawServices;
DocSectionHandler g_patternsBefore;
DocSectionHandler g_penStylesBefore;
DocEntityKind g_hatchBefore;
DocEntityKind g_polygonBefore;
DocEntityKind g_attributeBefore;

// The Line Pattern dialog's stand-in: the pattern number through the value
// prompt; an answer that is no whole pattern of the table is refused.
bool PromptPatternNumber(int16_t* index, double* /*scale*/, const char* title) {
    double value = *index;
    if (prompt_Value(title, &value) != 1)
        return false;
    if (!(value >= 0) || value != std::floor(value) || value >= pattern_GetCount())
        return false;
    *index = static_cast<int16_t>(value);
    return true;
}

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

}  // namespace

void program_InstallDrafting() {
    draw_SetServices(&g_drawServices);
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
    polytool_ResetState();
    polytool_RegisterPalette();
    tool_SetEntry(TOOL_MAIN, POLYGON_PALETTE_ID, [](int16_t) { polytool_Run(); });
    pattern_SetPrompt(PromptPatternNumber);
    // A change of the document unit reloads the weight table and gives the
    // built-in pen styles, and the pens that name them, the new unit's weights.
    UNIT_SetChangeHook(UnitChangeStep::ReloadPens, [] {
        penui_ReloadWeights();
        if (PenStyleList* list = penstyle_List())
            list->ResetBuiltInWeights(ModelList);
    });
}

void program_RemoveDrafting() {
    UNIT_SetChangeHook(UnitChangeStep::ReloadPens, penui_ReloadWeights);
    pattern_SetPrompt(nullptr);
    tool_SetEntry(TOOL_MAIN, POLYGON_PALETTE_ID, {});
    polytool_UnregisterPalette();
    polytool_ResetState();
    attr_SetTableRegenerator(nullptr);
    DOC_RegisterEntityKind(ENT_ATTRIBUTE, g_attributeBefore);
    DOC_RegisterEntityKind(ENT_POLY, g_polygonBefore);
    DOC_RegisterEntityKind(ENT_HATCH, g_hatchBefore);
    DOC_SetSectionHandler(DOC_SECTION_PEN_STYLES, g_penStylesBefore);
    DOC_SetSectionHandler(DOC_SECTION_LINE_PATTERNS, g_patternsBefore);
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
