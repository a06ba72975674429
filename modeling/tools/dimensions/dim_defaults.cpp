// The defaults of new dimensions (see dim_defaults.h).
#include "modeling/tools/dimensions/dim_defaults.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/dimensions/dim_format.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/tools/dimensions/dim_menu.h"
#include "modeling/ui/dialog/menu.h"

// Sets up the style, pen and option values that new dimensions start from, and keeps the model's
// existing dimensions in step with the document's unit. dimtool_LoadDefaults builds the style in
// layers: a built-in record, then a standard, then the keys of the preferences file, so a later
// layer overrides an earlier one. It then calls dimtool_UnitsChanged, which relabels menus and
// sends the model's dimensions through two passes split by the typed-value flag. Small scope
// classes change shared state for those passes and restore it in their destructors. The Dimension
// menu code writes many of the keys that are read here.
int16_t DefaultAngularPrecision = 3;
int16_t DefaultAngularTolMode = 1;
int16_t DefaultAngularTolPrecision = 3;

namespace {

constexpr const char* kSection = DIM_DEFAULTS_SECTION;
// The text-size items whose sizes depend on the unit system, and the inch labels' texts.
constexpr int16_t kFirstFixedSize = 11;
// String numbers for items 11 to 15 in that order. The metric array below runs in parallel, so
// both must keep five entries in the same sequence.
constexpr uint32_t kInchSizeLabels[5] = {1938, 1939, 1940, 1941, 1942};
constexpr const char* kMetricSizeLabels[5] = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
// The Windows Latin-1 diameter sign.
constexpr char kDiameter = '\xD8';
// The longest font or standard name a key holds.
constexpr std::size_t kNameLength = 64;
// Items of the precision menus: precisions 0..6, tolerance modes 1..8 and
// the fraction modes 9 and 10, tolerance precisions 0..5, arrowheads 1..11.
constexpr int kMaxPrecision = 6;
constexpr int kMaxToleranceMode = 13;
constexpr int kMaxArrowType = 11;

DimToolOptions g_options;
DimDefaultsServices g_defaultServices;
// Not owned. The setter puts the built-in instance back when it is given null, so this pointer is
// never null and is used without a test. A replacement must stay alive for as long as it is
// installed.
DimDefaultsServices* g_services = &g_defaultServices;
// The unit system the text-size items were labelled for: -1 none yet, 0 inch, 1 metric.
int16_t g_labelledMetric = -1;

// The document's unit as the formatting reads it, replaced for a scope and
// put back on every path.
class DocumentUnitScope {
  public:
    // The old provider is saved in the initialiser, before the new one goes in. The replacement
    // answers from a snapshot held by the lambda, so every preference other than the unit stays
    // frozen at its present value while the scope lives.
    explicit DocumentUnitScope(int16_t unit) : previous_(TXT_GetDisplayPrefsProvider()) {
        TXT_DisplayPrefs prefs = TXT_GetDisplayPrefs();
        prefs.UnitType = unit;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
    ~DocumentUnitScope() { TXT_SetDisplayPrefsProvider(previous_); }
    DocumentUnitScope(const DocumentUnitScope&) = delete;
    DocumentUnitScope& operator=(const DocumentUnitScope&) = delete;

  private:
    TXT_DisplayPrefsProvider previous_;
};

// Link propagation switched off for a scope, put back as it was on every path.
class PropagationOffScope {
  public:
    // The flag is saved rather than taken to be on, so a scope opened while propagation is already
    // off leaves it off when it ends.
    PropagationOffScope() : previous_(globals != nullptr ? globals->LinkUpdateEnabled : 1) {
        if (globals != nullptr)
            globals->LinkUpdateEnabled = 0;
    }
    ~PropagationOffScope() {
        if (globals != nullptr)
            globals->LinkUpdateEnabled = previous_;
    }
    PropagationOffScope(const PropagationOffScope&) = delete;
    PropagationOffScope& operator=(const PropagationOffScope&) = delete;

  private:
    uint8_t previous_;
};

// An entity's link list taken off for a scope and given back on every path,
// with whatever links were made meanwhile kept after it.
class DetachedLinksScope {
  public:
    // While the scope lives the entity's own list reads as empty, and the old records hang on
    // saved_ alone. The entity is held by reference and must outlive the scope.
    explicit DetachedLinksScope(EntData& entity) : entity_(entity), saved_(entity.LinkHead()) {
        entity_.LinkHead() = nullptr;
    }
    ~DetachedLinksScope() {
        LinkRecord* added = entity_.LinkHead();
        entity_.LinkHead() = saved_;
        // Walks to the last next pointer and hangs the new records there: with A, B saved and C
        // made meanwhile the list becomes A, B, C. If nothing was saved, tail is still the head
        // pointer itself, so C becomes the head.
        if (added != nullptr) {
            LinkRecord** tail = &entity_.LinkHead();
            while (*tail != nullptr)
                tail = &(*tail)->next;
            *tail = added;
        }
    }
    DetachedLinksScope(const DetachedLinksScope&) = delete;
    DetachedLinksScope& operator=(const DetachedLinksScope&) = delete;

  private:
    EntData& entity_;
    LinkRecord* saved_;
};

bool Live(const EntData& entity) {
    return entity.Flags().DeleteState() == ENT_LIVE;
}

// Every dimension of the model list after `after` (all for null).
void ForEachDimensionAfter(EntData* after, const std::function<void(DimenClass&)>& visit) {
    if (ModelList == nullptr)
        return;
    EntListElement* e = EntListClass::GetHead(ModelList);
    // Skips up to and past the given entity. If it is not in the list, the walk runs off the end
    // and nothing is visited.
    if (after != nullptr) {
        while (e != nullptr && e->GetEntity() != after)
            e = e->Next();
        if (e != nullptr)
            e = e->Next();
    }
    // The next element is read after the visit, so a visitor must not take the current dimension
    // out of the list.
    for (; e != nullptr; e = e->Next())
        if (DimenClass* dimension = dim_Of(e->GetEntity()))
            visit(*dimension);
}

// A 16-bit key whose value reads and lies within first..last; otherwise the
// target keeps its value.
template <class Field>
void ReadUShort(IniFile& prefs, const char* key, Field* target, int first, int last) {
    // The target's present value doubles as the reader's default, and a value is taken only when
    // it converted and is in range. For example an arrow type of 12 lies outside 1..11 and leaves
    // the style's arrow type as the standard set it.
    bool converted = false;
    const uint16_t value = prefs.GetUShort(kSection, key, static_cast<uint16_t>(*target), &converted);
    if (converted && value >= first && value <= last)
        *target = static_cast<Field>(value);
}

// A length key: finite and above 0, else the target keeps its value.
void ReadLength(IniFile& prefs, const char* key, double* target) {
    bool isDefault = true;
    // The finite test matters because infinity would pass the test for being above 0.
    const double value = prefs.GetDFLOAT(kSection, key, *target, &isDefault);
    if (!isDefault && std::isfinite(value) && value > 0.0)
        *target = value;
}

void ResetOptions() {
    // Starting from a fresh record keeps a repeated load from carrying over texts or sizes of the
    // one before. The two sizes are inches and are replaced near the end of dimtool_LoadDefaults
    // for millimetre and centimetre documents.
    g_options = DimToolOptions{};
    g_options.RadialText = "R #";
    g_options.DiameterText = std::string(1, kDiameter) + "#";
    g_options.TargetSizeText = std::string(1, kDiameter);
    g_options.LinearText = g_options.AngularText = g_options.OrdinateText = "#";
    g_options.BalloonText = "A";
    g_options.BalloonText2 = g_options.TargetLabelText = "B";
    g_options.BalloonSize = 0.5;
    g_options.CenterMarkSize = 1.5;
}

void ReadKeys(IniFile& prefs, LineFont& pen) {
    DimStyleRecord& style = DefaultDimStyle;
    uint8_t r = 0, g = 0, b = 0;
    // The three bytes are set by the key or, when it does not read, by the services, so the pen
    // gets a colour either way.
    if (!prefs.GetRGB8(kSection, "DimColor", &r, &g, &b))
        g_services->ForegroundColor(&r, &g, &b);
    pen.SetColor(Color8(r, g, b));

    char name[kNameLength + 1] = {};
    prefs.GetString(kSection, "DimFontType", "", name, sizeof name);
    if (name[0] != '\0')
        style.FontIndex = app_Services().font_Find(name);

    // The standard is applied before the single keys below are read, so that heights, precisions
    // and arrow settings stored by the user win over the standard's. A name the list does not hold
    // changes nothing.
    if (const DimStdDefs* list = dim_Standards()) {
        char standard[kNameLength + 1] = {};
        prefs.GetString(kSection, "DimStandard", "", standard, sizeof standard);
        if (standard[0] != '\0')
            if (const DimStdEntry* entry = list->FindByName(standard, nullptr))
                dim_ApplyStandard(&style, entry->Record.StandardCode, true);
    }

    ReadLength(prefs, "DimFontHeight", &style.FontHeight);
    ReadUShort(prefs, "DimTextPlacement", &style.TextPlacement, DIM_PLACE_HORIZONTAL, DIM_PLACE_SCREEN);
    bool weightDefault = true;
    const float weight = prefs.GetFloat(kSection, "DimWeight", pen.GetWeight(), &weightDefault);
    // Zero is refused but negative values pass, because the weight menu stores its table weights
    // with a minus sign.
    if (!weightDefault && std::isfinite(weight) && weight != 0.0f)
        pen.SetWeight(weight);
    bool converted = false;
    // Read as a signed 16-bit number and range-checked before the cast: 256 would otherwise turn
    // into style 0 in the byte field.
    const int16_t fontStyle = prefs.GetShort(kSection, "DimFontStyle", style.FontStyle, &converted);
    if (converted && fontStyle >= 0 && fontStyle <= 0xFF)
        style.FontStyle = static_cast<uint8_t>(fontStyle);
    ReadUShort(prefs, "DimLinearNumDec", &style.Precision, 0, kMaxPrecision);
    ReadUShort(prefs, "DimLinearTextTol", &style.ToleranceMode, 1, kMaxToleranceMode);
    ReadUShort(prefs, "DimLinearTol", &style.TolPrecision, 0, kMaxPrecision);
    ReadUShort(prefs, "DimAngularNumDec", &DefaultAngularPrecision, 0, kMaxPrecision);
    ReadUShort(prefs, "DimAngularTextTol", &DefaultAngularTolMode, 1, kMaxToleranceMode);
    ReadUShort(prefs, "DimArrowType", &style.ArrowType, 1, kMaxArrowType);
    ReadLength(prefs, "DimArrowLength", &style.ArrowLength);
    ReadLength(prefs, "DimArrowHeight", &style.ArrowHeight);
    // The present setting is handed in as the default, so a missing key leaves what the standard
    // chose.
    style.WitnessStart = prefs.GetBool(kSection, "DimWitnessStart", style.WitnessStart != 0) ? 1 : 0;
    style.WitnessEnd = prefs.GetBool(kSection, "DimWitnessEnd", style.WitnessEnd != 0) ? 1 : 0;
}

void RelabelSizeItems() {
    // The unit is reduced to metric or not, so a change from millimetres to centimetres relabels
    // nothing.
    const int16_t metric = UNIT_IsMetric(UNIT_GetDocumentUnit()) ? 1 : 0;
    // Before the menu bar exists nothing is labelled, and nothing remembered.
    if (metric == g_labelledMetric || gMainMenuBar == nullptr)
        return;
    g_labelledMetric = metric;
    // Index and item run together: i = 0 is item 11 and reads "3.5 mm" or string 1938, and i = 4
    // is item 15 and reads "15.0" or string 1942.
    for (int16_t i = 0; i < 5; ++i) {
        const std::string label = metric != 0 ? kMetricSizeLabels[i] : IString_Text(kInchSizeLabels[i]);
        gMainMenuBar->SetItemText(DIM_SIZE_MENU, static_cast<int16_t>(kFirstFixedSize + i), label.c_str());
    }
}

bool LayerNameContains(const LayerClass& table, int16_t id, const char* part) {
    const LayerItem* item = table.GetItem(id);
    return item != nullptr && item->HasName() && table.GetName(id).find(part) != std::string::npos;
}

}  // namespace

DimToolOptions& dimtool_Options() {
    return g_options;
}

DimDefaultsServices& dimtool_DefaultsServices() {
    return *g_services;
}

void dimtool_SetDefaultsServices(DimDefaultsServices* services) {
    g_services = services != nullptr ? services : &g_defaultServices;
}

std::string dimtool_PreferencesPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS);
}

void dimtool_LoadDefaults() {
    ResetOptions();
    DimStyleRecord& style = DefaultDimStyle;
    // The built-in record comes first to give the fields a defined value; the ANSI standard is
    // then laid over it.
    dim_InitStyleRecord(&style, DIM_STD_ISO);
    dim_ApplyStandard(&style, DIM_STD_ANSI, false);
    // The angular values are copied here, before the keys are read. The stored linear precision
    // and tolerance keys therefore do not leak into the angular defaults, which have keys of their
    // own for precision and mode.
    DefaultAngularPrecision = style.Precision;
    DefaultAngularTolMode = style.ToleranceMode;
    DefaultAngularTolPrecision = style.TolPrecision;
    const int16_t unit = UNIT_GetDocumentUnit();
    style.Units = unit;
    if (CurrentLayerTable != nullptr)
        CurrentLayerTable->SetDimensionLayer(CurrentLayerTable->FindByName("Dimension", 1, -1));

    // Without the application settings the pen values land in a local pen and are dropped, while
    // the style fields are still loaded.
    LineFont scratch;
    LineFont& pen = globals != nullptr ? globals->DimensionPen : scratch;
    {
        // The block ends the life of the preferences object before the menus and the model's
        // dimensions are brought up to date.
        IniFile prefs(dimtool_PreferencesPath(), true);
        ReadKeys(prefs, pen);
    }
    // The arrow sizes may have come from the standard or from the keys, so they are copied to the
    // pen after both have been applied.
    pen.SetArrowLength(static_cast<float>(style.ArrowLength));
    pen.SetArrowWidth(static_cast<float>(style.ArrowHeight));

    dimtool_UnitsChanged();

    // The factor turns millimetres into the document's unit: in centimetres 10.0 * 0.1 is 1 cm and
    // 0.01 * 0.1 is 0.001 cm, the same lengths as 10 mm and 0.01 mm. UNIT_FromDisplay then
    // converts them to the inches the fields hold.
    if (unit == UNIT_MM || unit == UNIT_CM) {
        const double factor = unit == UNIT_MM ? 1.0 : 0.1;
        g_options.BalloonSize = UNIT_FromDisplay(10.0 * factor, unit);
        g_options.CenterMarkSize = UNIT_FromDisplay(10.0 * factor, unit);
        style.UpperTolerance = UNIT_FromDisplay(0.01 * factor, unit);
        style.LowerTolerance = UNIT_FromDisplay(0.01 * factor, unit);
    }
    style.MarkerStyle = 0;
}

void dimtool_FreeStandards() {
    dim_SetStandards(nullptr);
}

bool dimtool_UnitsDiffer(const DimenClass& dimension) {
    return UNIT_GetDocumentUnit() != dimension.GetUnits(true);
}

void dimtool_UnitsChanged() {
    // Every step reads the document's unit for itself, so the unit must already be changed when
    // this is called. The two dimension passes do not overlap: the first skips typed values and
    // the second takes nothing else.
    RelabelSizeItems();
    if (gMainMenuBar != nullptr)
        penui_SetWeightMenuTexts(DIM_WEIGHT_MENU, 1);
    dimtool_UpdateDimMenu();
    dimtool_UpdateDimUnits();
    dimtool_ConvertTypedValues(nullptr);
    DefaultDimStyle.Units = UNIT_GetDocumentUnit();
}

int dimtool_UpdateDimUnits() {
    int updated = 0;
    const int16_t unit = UNIT_GetDocumentUnit();
    ForEachDimensionAfter(nullptr, [&](DimenClass& d) {
        // Typed values are left to dimtool_ConvertTypedValues. Angular dimensions carry no length,
        // so a change of length unit does not concern them.
        if (!Live(d) || (d.Style.DimFlags & DIMFLAG_TYPED_VALUE) != 0 || d.Kind() == DIM_KIND_ANGULAR)
            return;
        const bool visible = d.IsVisible();
        if (visible)
            d.DrawAs(0);
        // A visible dimension is erased and drawn again even when its unit already agrees, but it
        // counts as updated only if the unit was changed.
        if (dimtool_UnitsDiffer(d)) {
            d.SetUnits(unit);
            if (d.Kind() == DIM_KIND_LENGTH) {
                d.Update();
            } else {
                // The scope is entered after SetUnits and closes right after Update, so the links
                // are back in place before the dimension is drawn.
                DetachedLinksScope detached(d);
                d.Update();
            }
            ++updated;
        }
        if (visible)
            d.DrawAs(1);
    });
    return updated;
}

void dimtool_ConvertTypedValues(EntData* after) {
    const int16_t unit = UNIT_GetDocumentUnit();
    bool any = false;
    ForEachDimensionAfter(after, [&](DimenClass& d) {
        if (!Live(d) || (d.Style.DimFlags & DIMFLAG_TYPED_VALUE) == 0 || d.Kind() == DIM_KIND_ANGULAR ||
            !dimtool_UnitsDiffer(d))
            return;
        any = true;
        const bool visible = d.IsVisible();
        if (visible)
            d.DrawAs(5);
        double value = 0.0;
        {
            // Setting the text and updating would otherwise be free to push changes on to linked
            // entities, although the dimension's real size stays the same.
            PropagationOffScope quiet;
            {
                // The driving value is read while the display preferences report the dimension's
                // old unit. The inner block ends before SetUnits, so the formatting and the update
                // below run under the document's own preferences again.
                DocumentUnitScope dimensionUnit(d.GetUnits(true));
                value = d.GetDrivingValue(nullptr, false);
            }
            d.SetUnits(unit);
            char text[DIM_VALUE_TEXT_SIZE] = {};
            dim_FormatValue(unit, value, false, d.GetPrecision(), text, d.GetDimLeadingZeros() != 0,
                            d.GetDimTrailingZeros() != 0);
            // The automatic-text setting is kept across SetText, so a conversion of units does not
            // change how the dimension's text is treated later.
            const uint8_t autoText = d.Style.AutoText;
            d.SetText(text);
            d.Style.AutoText = autoText;
            d.Update();
        }
        if (visible)
            d.DrawAs(5);
    });
    // Done once after the whole walk, and skipped when no typed dimension had to change.
    if (any)
        equations_ReformatUnits();
}

int16_t dimtool_GetDimLayer() {
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr)
        return -1;
    int16_t layer = table->GetDimensionLayer();
    // The stored dimension layer is the starting answer here and stands if no visible layer
    // matches. The loop does not stop at a match, which is what makes the last one win.
    if (ent_Services().ActiveDrawingViewId() != 0 || sketch_IsActive()) {
        for (int16_t id : table->CollectIds(LAYER_KIND_LAYER | LAYER_KIND_SYSTEM, 1, -1))
            if (table->IsVisible(id) != 0 && LayerNameContains(*table, id, "Dimension"))
                layer = id;
        return layer;
    }
    return table->ResolveDimensionLayer();
}

void dimtool_PrepareNewDim(DimenClass& dimension) {
    const int16_t layer = dimtool_GetDimLayer();
    if (dimension.GetTextPlacement() == DIM_PLACE_HORIZONTAL) {
        const Pt3D n = dimension.Style.PlaneNormal;
        const Pt3D v = ent_Services().ViewNormal();
        const double ln = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const double lv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // The cosine of the angle between the dimension plane's normal and the view's. A normal of
        // zero length gives 1.0, so the plane counts as facing the screen and no flag is set.
        const double dot = ln > 0.0 && lv > 0.0 ? (n.x * v.x + n.y * v.y + n.z * v.z) / (ln * lv) : 1.0;
        // The limit of 0.999 allows a tilt of about 2.6 degrees. The absolute value makes a plane
        // seen from behind count as untilted too.
        if (std::fabs(dot) < 0.999)
            dimension.Style.DimFlags |= DIMFLAG_PIECES_IN_PLANE;
    }
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr)
        return;
    // Both -1 and layer 0 fail the first test and lead to the current layer, as does a hidden
    // dimension layer.
    if (layer > 0 && table->IsVisible(layer) != 0)
        dimension.SetLayer(layer, nullptr);
    else
        dimension.SetLayer(table->GetCurrentIndex(), nullptr);
}

void dimtool_DropEdgeLinks(DimenClass& dimension, const CurveClass& curve) {
    // An edge id of 0 or -1 marks a curve that is not a solid's edge; links to such a curve are
    // kept.
    if (curve.EdgeId() == 0 || curve.EdgeId() == -1)
        return;
    // One link of this type on the curve is enough to keep the dimension's links, so the search
    // must finish before anything is removed.
    for (const LinkRecord* link = curve.LinkHead(); link != nullptr; link = link->next)
        if (link->type == LINK_AUXVIEW_CHILD)
            return;
    link_RemoveAll(&dimension, 0, 0);
}
