// The pen-weight table and its menu texts.
#include "modeling/penui/penui_weights.h"

#include <array>
#include <cmath>
#include <cstring>
#include <list>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/ui/dialog/menu.h"

namespace {

// Keeps up to eight pen weights in one shared table, filled from the preferences section that
// suits the drawing's unit or, when that yields no valid entry, from the built-in widths. Weights
// are held in inches whatever the unit, and the lookup, label and menu functions read them by pen
// number. Until penui_LoadWeightTable has run the table is empty and lookups find nothing, so a
// reload fills it before it renews the menu texts and marks.
std::array<PenWeightEntry, PEN_MAX_WTS> g_table;

struct BuiltInPen {
    const char* label;
    double width;
};
// Imperial widths in inches; metric widths in millimetres.
constexpr BuiltInPen kImperial[PEN_MAX_WTS] = {{"0.002\"", 0.002}, {"0.005", 0.005}, {"0.010", 0.010},
                                               {"0.016", 0.016},   {"0.020", 0.020}, {"0.032", 0.032},
                                               {"0.040", 0.040},   {"0.050", 0.050}};
constexpr BuiltInPen kMetric[PEN_MAX_WTS] = {{"0.18mm", 0.18}, {"0.25", 0.25}, {"0.35", 0.35},
                                             {"0.50", 0.50},   {"0.70", 0.70}, {"1.00", 1.00},
                                             {"1.40", 1.40},   {"2.00", 2.00}};
constexpr double kMillimetresPerInch = 25.4;

void StoreEntry(int index, const char* label, double inches) {
    PenWeightEntry& e = g_table[static_cast<std::size_t>(index)];
    e.pen = static_cast<int16_t>(index + 1);
    // strncpy writes no terminator when the label fills the space, so the last byte is set
    // separately; a label longer than 63 characters is cut.
    std::strncpy(e.label, label, PEN_LABEL_SIZE - 1);
    e.label[PEN_LABEL_SIZE - 1] = '\0';
    e.weight = static_cast<float>(inches);
}

bool Differ(float a, float b) {
    return std::fabs(a - b) >= 0.0001f;
}

}  // namespace

void penui_LoadWeightTable(IniFile& ini) {
    const int16_t unit = UNIT_GetDocumentUnit();
    const bool metric = UNIT_IsMetric(unit);
    const char* section = metric ? "MetricPens" : "ImperialPens";
    g_table.fill(PenWeightEntry{});
    std::list<std::string> names;
    ini.GetEntryNames(section, names);
    int count = 0;
    for (const std::string& name : names) {
        if (count >= PEN_MAX_WTS) {
            const std::string text = std::string("Pen weight entry beyond the eighth ignored: ") + name;
            LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
            // Goes on instead of stopping, so that each surplus entry is logged by name.
            continue;
        }
        const double value = ini.GetDFLOAT(section, name.c_str(), 0.0);
        const double inches = UNIT_FromDisplay(value, unit);
        // Written as a negated comparison so that NaN is refused too. The upper limit keeps the
        // later narrowing to float within range.
        if (!(value > 0.0) || !std::isfinite(value) || !std::isfinite(inches) || !(inches > 0.0) ||
            inches > 3.0e38) {
            const std::string text = std::string("Pen weight entry skipped (not a positive number): ") + name;
            LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
            continue;
        }
        // The count rises only for a stored entry, so a skipped one leaves no gap in the pen
        // numbers.
        StoreEntry(count, name.c_str(), inches);
        ++count;
    }
    if (count > 0)
        return;
    for (int i = 0; i < PEN_MAX_WTS; ++i) {
        const BuiltInPen& pen = metric ? kMetric[i] : kImperial[i];
        // A metric 0.35 becomes 0.35 / 25.4, about 0.0138 inch; imperial widths are inches
        // already.
        StoreEntry(i, pen.label, metric ? pen.width / kMillimetresPerInch : pen.width);
    }
}

void penui_ReloadWeights() {
    {
        // The inner block destroys the IniFile before the menus are refreshed.
        IniFile ini(app_Services().PreferencesPath(), true);
        penui_LoadWeightTable(ini);
    }
    penui_SetWeightMenuTexts(PENUI_MENU_WEIGHT, 1);
    penui_Refresh(true);
}

const PenWeightEntry* penui_FindWeightEntry(int16_t pen) {
    for (const PenWeightEntry& e : g_table) {
        // Empty entries carry pen 0, so without the second test a search for 0 would return one of
        // them.
        if (e.pen == pen && pen != 0)
            return &e;
    }
    return nullptr;
}

float penui_GetTableWeight(int16_t pen) {
    const PenWeightEntry* e = penui_FindWeightEntry(pen);
    return e != nullptr ? e->weight : 0.0f;
}

bool penui_WeightEquals(const PenWeightEntry* entry, float w) {
    return entry != nullptr && w >= 0.0f && !Differ(entry->weight, w);
}

bool penui_IsTableWeight(int16_t pen, float w) {
    return penui_WeightEquals(penui_FindWeightEntry(pen), w);
}

const char* penui_GetWeightLabel(int16_t pen, char* buffer, std::size_t size) {
    const PenWeightEntry* e = penui_FindWeightEntry(pen);
    if (e == nullptr || e->label[0] == '\0' || !Differ(e->weight, 0.0f))
        return nullptr;
    if (buffer == nullptr || size == 0)
        return e->label;
    std::strncpy(buffer, e->label, size - 1);
    buffer[size - 1] = '\0';
    return buffer;
}

void penui_SetWeightMenuTexts(int16_t menu, int16_t firstItem) {
    for (int i = 0; i < PEN_MAX_WTS; ++i) {
        const int16_t item = static_cast<int16_t>(firstItem + i);
        // The item number doubles as the pen number: firstItem 1 puts pens 1 to 8 on items 1 to 8.
        const char* label = penui_GetWeightLabel(item, nullptr, 0);
        if (label == nullptr)
            break;
        if (gMainMenuBar != nullptr)
            gMainMenuBar->SetItemText(menu, item, label);
    }
}
