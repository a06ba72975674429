// The current pen and fill: start-up from the preferences file, the
// selection queries and the current-attribute resolution.
#include "modeling/penui/penui_current.h"

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/penui/penui_services.h"
#include "modeling/penui/penui_weights.h"

namespace {

// Null until penui_SetPaletteBuilder is called; penui_LoadDefaults then skips the palette step, so
// the builder has to be set before the defaults are loaded.
PenUiPaletteBuilder g_paletteBuilder = nullptr;

// Weights that went through a float-to-text round trip may differ in the last digits, so 0.25 and
// 0.25005 count as equal while 0.25 and 0.2502 differ.
bool Differ(float a, float b) {
    return std::fabs(a - b) >= 0.0001f;
}

}  // namespace

void penui_SetPaletteBuilder(PenUiPaletteBuilder builder) {
    g_paletteBuilder = builder;
}

// Copies colour, pattern, pattern scale and weight, then records the style's number. Arrowheads
// are left as they are. If k is zero or negative, or the style lookup fails, the pen stays
// untouched.
void penui_ApplyStyleTo(LineFont& pen, int k) {
    LineFont style;
    if (k <= 0 || !penui_Services().PenStyle(k, &style))
        return;
    pen.SetColor(style.GetColor());
    pen.SetPattern(style.GetPattern());
    pen.SetPatScale(style.GetPatScale());
    pen.SetWeight(style.GetWeight());
    pen.SetPenStyleIndex(static_cast<uint8_t>(k));
}

// The order of the steps matters: the pen, weight table and arrowheads are set before the palette
// builder runs, and the menus and the current layer follow once pen and fill are complete. Without
// globals nothing is read.
void penui_LoadDefaults() {
    if (globals == nullptr)
        return;
    LineFont& pen = globals->DefaultPen;
    PenUiServices& s = penui_Services();
    Color8 color;
    {
        IniFile ini(app_Services().PreferencesPath(), true);
        // 1. Pattern, scale and weight keep the present values when missing.
        const uint16_t pattern = ini.GetUShort(PENUI_PEN_SECTION, "PenPattern", pen.GetPattern());
        const float scale = ini.GetFloat(PENUI_PEN_SECTION, "PenPatScale", pen.GetPatScale());
        const float weight = ini.GetFloat(PENUI_PEN_SECTION, "PenWeight", pen.GetWeight());
        // Unlike the other pen keys, a missing colour falls back to the foreground colour and not
        // to the present pen colour.
        if (!ini.GetRGB8(PENUI_PEN_SECTION, "PenColor", &color.red, &color.green, &color.blue))
            color = s.ForegroundColor();
        // Tested before the cast, which would keep just the low byte: 300 would become pattern 44,
        // whereas here it becomes 0.
        const uint8_t pattern8 = static_cast<uint8_t>(pattern > 255 ? 0 : pattern);
        // 2. A stored pen equal to a style refers to that style.
        const int style = s.PenStyleFindMatch(color, weight, pattern8, scale);
        // Style numbers start at 1. A result of 0 or less means no match, and the pen then takes
        // the separate values with style index 0.
        if (style > 0) {
            penui_ApplyStyleTo(pen, style);
        } else {
            pen.SetPattern(pattern8);
            pen.SetPatScale(scale);
            pen.SetWeight(weight);
            globals->SetPenColor(color);
            pen.SetPenStyleIndex(0);
        }
        // 3. The weight table.
        penui_LoadWeightTable(ini);
        // 4. Arrowheads.
        pen.SetArrowStartStyle(ini.GetUShort(PENUI_PEN_SECTION, "PenArrowStartStyle",
                                             static_cast<uint16_t>(pen.GetArrowStartStyle())));
        pen.SetArrowStartShow(ini.GetBool(PENUI_PEN_SECTION, "PenArrowStartShow", pen.GetArrowStartShow()));
        pen.SetArrowEndStyle(ini.GetUShort(PENUI_PEN_SECTION, "PenArrowEndStyle",
                                           static_cast<uint16_t>(pen.GetArrowEndStyle())));
        pen.SetArrowEndShow(ini.GetBool(PENUI_PEN_SECTION, "PenArrowEndShow", pen.GetArrowEndShow()));
        const float length = ini.GetFloat(PENUI_PEN_SECTION, "PenArrowLength", pen.GetArrowLength());
        const float width = ini.GetFloat(PENUI_PEN_SECTION, "PenArrowWidth", pen.GetArrowWidth());
        // A zero, negative or tiny length or width from the file is ignored, and the pen keeps its
        // present size.
        if (length > 1e-6f)
            pen.SetArrowLength(length);
        if (width > 1e-6f)
            pen.SetArrowWidth(width);
        // 5. The palettes.
        if (g_paletteBuilder != nullptr)
            g_paletteBuilder();
        // 6. The fill: a missing colour keeps the pen colour of step 1.
        ini.GetRGB8(PENUI_FILL_SECTION, "FillColor", &color.red, &color.green, &color.blue);
        globals->SetFillColor(color);
        // A missing fill pattern gives 0; the present fill pattern is not kept, in contrast to the
        // pen pattern.
        const uint16_t fill = ini.GetUShort(PENUI_FILL_SECTION, "FillPattern", 0);
        s.SetDefaultFillPattern(static_cast<uint8_t>(fill > 255 ? 0 : fill));
    }
    // 7-9. Marks, weight texts, pattern texts.
    penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_ALL, 0);
    penui_ReloadWeights();
    penui_SetPatternMenuTexts(PENUI_MENU_PATTERN, 1);
    // 10. The current layer takes the default pen.
    if (CurrentLayerTable != nullptr)
        CurrentLayerTable->SetCurrentPen(pen);
}

// ---- selection ----

bool penui_IsSelected(const EntData* entity) {
    // A selected entity that is not visible does not count, so the searches below pass over it.
    return entity != nullptr && entity->Flags().IsSelected() != 0 && entity->IsVisible();
}

// Walks the model list from its head, so "first" means list order and not the order in which the
// user selected.
EntData* penui_FirstSelected(bool curvesOnly) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = EntListClass::Next(e)) {
        EntData* entity = e->GetEntity();
        if (penui_IsSelected(entity) && (!curvesOnly || penui_IsCurve(entity)))
            return entity;
    }
    return nullptr;
}

EntData* penui_FirstSelectedEntity() {
    return penui_FirstSelected(false);
}

bool penui_IsCurve(const EntData* entity) {
    return entity != nullptr && entity->Category() == 1;
}

// Wider than penui_IsCurve: the listed types take a weight whatever their category, and other
// types do so when they are curves.
bool penui_AcceptsWeight(const EntData* entity) {
    if (entity == nullptr)
        return false;
    switch (entity->Type()) {
        case ENT_GROUP:
        case ENT_POLY:
        case ENT_ASURF:
        case ENT_HATCH:
        case ENT_SOLID:
            return true;
        default:
            return penui_IsCurve(entity);
    }
}

EntData* penui_FirstSelectedForWeight() {
    EntData* found = nullptr;
    // The search stops through the found test in the loop condition, which gives the first match
    // in list order.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr && found == nullptr;
         e = EntListClass::Next(e)) {
        EntData* entity = e->GetEntity();
        if (penui_IsSelected(entity) && penui_AcceptsWeight(entity))
            found = entity;
    }
    return found;
}

bool penui_IsPolygon(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_POLY;
}

EntData* penui_FirstSelectedPolygon() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = EntListClass::Next(e)) {
        EntData* entity = e->GetEntity();
        if (penui_IsSelected(entity) && penui_IsPolygon(entity))
            return entity;
    }
    return nullptr;
}

// Counts the entities that penui_ForEachSelected visits, without a filter of its own.
int32_t penui_CountSelected() {
    int32_t count = 0;
    penui_ForEachSelected([&](EntData*) { ++count; });
    return count;
}

// ---- current attributes ----

uint32_t penui_PenDifferences(const LineFont& a, const LineFont& b) {
    uint32_t bits = 0;
    if (a.GetPenStyle() != b.GetPenStyle())
        bits |= PEN_ATTR_STYLE;
    if (a.GetColor() != b.GetColor())
        bits |= PEN_ATTR_COLOR;
    // Weights are floats, so they are compared with the tolerance of Differ; the other attributes
    // are compared exactly.
    if (Differ(a.GetWeight(), b.GetWeight()))
        bits |= PEN_ATTR_WEIGHT;
    if (a.GetArrowStartStyle() != b.GetArrowStartStyle())
        bits |= PEN_ATTR_ARROW_STYLE;
    if (a.GetPattern() != b.GetPattern())
        bits |= PEN_ATTR_PATTERN;
    if (a.GetArrowStartShow() != b.GetArrowStartShow())
        bits |= PEN_ATTR_ARROW_START_SHOW;
    if (a.GetArrowEndShow() != b.GetArrowEndShow())
        bits |= PEN_ATTR_ARROW_END_SHOW;
    return bits;
}

namespace {

// A null entity selects the default pen and sets isDefault to 1. The result is a pointer to the
// pen itself, so it must not be kept beyond the life of the entity or of globals. When globals is
// null the result is null and isDefault is not written.
const LineFont* PenOf(EntData* entity, int16_t* isDefault) {
    if (globals == nullptr)
        return nullptr;
    if (isDefault != nullptr)
        *isDefault = entity == nullptr ? 1 : 0;
    return entity != nullptr ? &entity->Pen() : &globals->DefaultPen;
}

}  // namespace

const LineFont* penui_GetCurrentPen(int16_t* isDefault) {
    return PenOf(penui_FirstSelectedEntity(), isDefault);
}

// Bits are added to mixed and it is not cleared here, so the caller must set it to 0 first. With
// no curve selected mixed stays as it was.
const LineFont* penui_GetCurrentCurvePen(int16_t* isDefault, uint32_t* mixed) {
    EntData* curve = penui_FirstSelected(true);
    const LineFont* pen = PenOf(curve, isDefault);
    // The first curve's pen is the reference. The lambda makes no curve test, so the pen of any
    // entity visited is compared with it.
    if (pen != nullptr && curve != nullptr && mixed != nullptr)
        penui_ForEachSelected([&](EntData* e) { *mixed |= penui_PenDifferences(*pen, e->Pen()); });
    return pen;
}

const LineFont* penui_GetCurrentWeightPen(int16_t* isDefault) {
    return PenOf(penui_FirstSelectedForWeight(), isDefault);
}

void penui_GetCurrentFill(Color8* color, uint8_t* pattern, int16_t* isDefault, uint32_t* mixed) {
    PenUiServices& s = penui_Services();
    // The defaults are loaded first and replaced by the fill of the first selected polygon, so the
    // outputs have a value when no polygon is selected. Any of the four output pointers may be
    // null.
    Color8 firstColor = globals != nullptr ? globals->FillColor : Color8();
    uint8_t firstPattern = s.DefaultFillPattern();
    EntData* polygon = penui_FirstSelectedPolygon();
    if (polygon != nullptr)
        s.PolygonFill(*polygon, &firstColor, &firstPattern);
    if (polygon != nullptr && mixed != nullptr) {
        penui_ForEachSelected([&](EntData* e) {
            Color8 c;
            uint8_t p = 0;
            // Entities that are not polygons, and polygons for which PolygonFill reports false,
            // have no say in the mixed bits.
            if (!penui_IsPolygon(e) || !s.PolygonFill(*e, &c, &p))
                return;
            // As with the pens, bits are added to what the caller passed in. Polygons filled red,
            // red and blue with one pattern set just the colour bit.
            if (c != firstColor)
                *mixed |= PEN_ATTR_FILL_COLOR;
            if (p != firstPattern)
                *mixed |= PEN_ATTR_FILL_PATTERN;
        });
    }
    if (color != nullptr)
        *color = firstColor;
    if (pattern != nullptr)
        *pattern = firstPattern;
    if (isDefault != nullptr)
        *isDefault = polygon == nullptr ? 1 : 0;
}

// Tries three searches in turn: the first selected curve, the first entity that accepts a weight,
// then any selected entity. With a lone hatch outside the curve category, the first finds nothing
// and the second returns the hatch's pen. Just the curve search can add to mixed.
const LineFont* penui_ShownPen(uint32_t* mixed) {
    // Starts at 1 because PenOf leaves it unwritten when globals is null; the three searches then
    // run through and the result is null.
    int16_t isDefault = 1;
    const LineFont* pen = penui_GetCurrentCurvePen(&isDefault, mixed);
    if (isDefault != 0)
        pen = penui_GetCurrentWeightPen(&isDefault);
    if (isDefault != 0)
        pen = penui_GetCurrentPen(&isDefault);
    return pen;
}

// ---- default writers ----

void penui_WritePenKey(const char* key) {
    if (globals == nullptr)
        return;
    const LineFont& pen = globals->DefaultPen;
    IniFile ini(app_Services().PreferencesPath(), true);
    // A std::string makes the comparisons below compare characters; == on the raw pointer would
    // compare addresses.
    const std::string k = key;
    if (k == "PenColor")
        ini.WriteRGB(PENUI_PEN_SECTION, key, pen.GetColor().red, pen.GetColor().green, pen.GetColor().blue);
    else if (k == "PenWeight")
        ini.WriteFloat(PENUI_PEN_SECTION, key, pen.GetWeight());
    else if (k == "PenPattern")
        ini.WriteUShort(PENUI_PEN_SECTION, key, pen.GetPattern());
    else if (k == "PenPatScale")
        ini.WriteFloat(PENUI_PEN_SECTION, key, pen.GetPatScale());
    else if (k == "PenArrowStartShow")
        ini.WriteBool(PENUI_PEN_SECTION, key, pen.GetArrowStartShow());
    else if (k == "PenArrowEndShow")
        ini.WriteBool(PENUI_PEN_SECTION, key, pen.GetArrowEndShow());
    else if (k == "PenArrowStartStyle")
        ini.WriteUShort(PENUI_PEN_SECTION, key, static_cast<uint16_t>(pen.GetArrowStartStyle()));
    else if (k == "PenArrowEndStyle")
        ini.WriteUShort(PENUI_PEN_SECTION, key, static_cast<uint16_t>(pen.GetArrowEndStyle()));
    else if (k == "PenArrowLength")
        ini.WriteFloat(PENUI_PEN_SECTION, key, pen.GetArrowLength());
    else if (k == "PenArrowWidth")
        ini.WriteFloat(PENUI_PEN_SECTION, key, pen.GetArrowWidth());
}

// The counterpart for the fill section. The colour comes from globals but the pattern from the pen
// services, the same two places that penui_LoadDefaults fills.
void penui_WriteFillKey(const char* key) {
    if (globals == nullptr)
        return;
    IniFile ini(app_Services().PreferencesPath(), true);
    const std::string k = key;
    if (k == "FillColor")
        ini.WriteRGB(PENUI_FILL_SECTION, key, globals->FillColor.red, globals->FillColor.green,
                     globals->FillColor.blue);
    else if (k == "FillPattern")
        ini.WriteUShort(PENUI_FILL_SECTION, key, penui_Services().DefaultFillPattern());
}
