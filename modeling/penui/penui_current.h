// The current pen and fill: the defaults that new entities take (kept in the
// application state and the preferences file "txPrefs.ini", sections
// "DefaultPen" and "DefaultFill"), and the queries that tell which pen and
// fill the menus and palettes show: those of the first suitable selected
// entity, with a bit for each attribute the selection disagrees on, or else
// the defaults.
//
// "Selected" means an entity of the model list whose visibility test passes
// and whose selected byte is set; "first" is first in model-list order.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"

class EntData;

// Mixed-value bits (also the group selectors of the menu marks).
enum PenAttrGroup : uint32_t {
    PEN_ATTR_STYLE = 0x1,
    PEN_ATTR_COLOR = 0x2,
    PEN_ATTR_WEIGHT = 0x4,
    PEN_ATTR_ARROW_STYLE = 0x8,
    PEN_ATTR_PATTERN = 0x10,
    PEN_ATTR_FILL_COLOR = 0x20,
    PEN_ATTR_FILL_PATTERN = 0x40,
    PEN_ATTR_ARROW_START_SHOW = 0x80,
    PEN_ATTR_ARROW_END_SHOW = 0x100,
    PEN_ATTR_ALL = 0x7fffffff,
};

// Preference keys.
inline constexpr const char* PENUI_PEN_SECTION = "DefaultPen";
inline constexpr const char* PENUI_FILL_SECTION = "DefaultFill";

// Start-up: reads the defaults, loads the weight table, has the colour and
// pattern palettes built, sets the menu marks and texts, and gives the
// current layer the default pen.
void penui_LoadDefaults();
// Called by penui_LoadDefaults to build the palettes (installed by the palette module).
using PenUiPaletteBuilder = void (*)();
void penui_SetPaletteBuilder(PenUiPaletteBuilder builder);

// ---- selection ----
EntData* penui_FirstSelectedEntity();
EntData* penui_FirstSelected(bool curvesOnly);
bool penui_IsSelected(const EntData* entity);
bool penui_IsCurve(const EntData* entity);
bool penui_AcceptsWeight(const EntData* entity);
EntData* penui_FirstSelectedForWeight();
bool penui_IsPolygon(const EntData* entity);
EntData* penui_FirstSelectedPolygon();
// Calls f for every selected entity in model-list order.
template <class F>
void penui_ForEachSelected(F&& f);
// The number of selected entities.
int32_t penui_CountSelected();

// ---- current attributes (isDefault may be null) ----
// Null without the application state object.
const LineFont* penui_GetCurrentPen(int16_t* isDefault);
const LineFont* penui_GetCurrentCurvePen(int16_t* isDefault, uint32_t* mixed);
const LineFont* penui_GetCurrentWeightPen(int16_t* isDefault);
void penui_GetCurrentFill(Color8* color, uint8_t* pattern, int16_t* isDefault, uint32_t* mixed);
// The pen the menus show: first selected curve, then first weight-accepting
// entity, then first selected entity, else the default; the mixed bits of the
// curve try go into *mixed.
const LineFont* penui_ShownPen(uint32_t* mixed);

// The mixed-value bits of pen b against pen a.
uint32_t penui_PenDifferences(const LineFont& a, const LineFont& b);

// Copies pen style k (colour, pattern, scale, weight) onto the pen and sets its
// style index; nothing when the list has no style k.
void penui_ApplyStyleTo(LineFont& pen, int k);

// ---- default writers (each opens the preferences file, writes one key) ----
void penui_WritePenKey(const char* key);
void penui_WriteFillKey(const char* key);

template <class F>
void penui_ForEachSelected(F&& f) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = EntListClass::Next(e)) {
        EntData* entity = e->GetEntity();
        if (penui_IsSelected(entity))
            f(entity);
    }
}
