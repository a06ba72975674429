// The "Object Counts" dialog (see object_counts.h).
#include "modeling/dialogs/analysis/object_counts.h"

#include <cstdio>

#include "modeling/acis/mesh/facets.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/win2d/win2d_system.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 2781;
constexpr uint32_t kFirstLabel = 2782;
constexpr uint32_t kMemoryGroup = 2801;
constexpr uint32_t kFreeLabel = 2802;
constexpr uint32_t kFacetLabel = 2803;
constexpr uint32_t kPointLabel = 2804;
constexpr uint32_t kOk = 128;
// The mode names; the current-layer mode has a text of its own, since the
// layer menu's "Layer" already holds the id next to the first mode's.
constexpr uint32_t kModeNames[OBJCOUNT_MODE_COUNT] = {3000, 10840, 3002, 3003, 3004};
constexpr const char* kName = "Object Counts";
constexpr const char* kKeyMode = "CntMode";
constexpr uint32_t kRight = 0x4;
constexpr uint32_t kPlacement = 0x10000000;

// Layout: the width, row height, gap and margin, and the heights of the list
// and the button.
constexpr int16_t kWidth = 200;
constexpr int16_t kRowHeight = 13;
constexpr int16_t kGap = 3;
constexpr int16_t kMargin = 3;
constexpr int16_t kListHeight = 20;
constexpr int16_t kButtonHeight = 22;
constexpr int16_t kBoxHeight = OBJCOUNT_ROWS * (kRowHeight + kGap) + kGap;
constexpr int16_t kHeight = kListHeight + 2 * kMargin + kBoxHeight + 2 * kRowHeight + 4 * kGap + 3 * kGap +
                            kButtonHeight + 5 * kRowHeight;
static_assert(kBoxHeight == 307 && kHeight == 467);

// The first type code of each row, then the older or related codes that the
// row also counts.
struct CategoryCodes {
    int32_t codes[3];
};
constexpr CategoryCodes kRowCodes[OBJCOUNT_ROWS] = {
    {{ENT_CIRCLE, 0, 0}},  {{ENT_AUXVIEW, 0, 0}},      {{ENT_CONIC, 0, 0}},
    {{ENT_HATCH, 0, 0}},   {{ENT_RENDER_DECAL, 0, 0}}, {{ENT_DIMENSION, ENT_OLD_DIMENSION, 0}},
    {{ENT_ELLIPSE, 0, 0}}, {{ENT_GROUP, 0, 0}},        {{ENT_LIGHT, 0, 0}},
    {{ENT_LINE, 0, 0}},    {{ENT_MESH, 0, 0}},         {{ENT_PICT, 0, 0}},
    {{ENT_POINT, 0, 0}},   {{ENT_POLY, 0, 0}},         {{ENT_SPLINE, ENT_ACURVE, ENT_BSPL}},
    {{ENT_SOLID, 0, 0}},   {{ENT_SURF, ENT_ASURF, 0}}, {{ENT_SYMBOL, 0, 0}},
    {{ENT_TEXT, 0, 0}},
};

constexpr int32_t kCurveCategory = 1;

}  // namespace

int32_t objcount_Category(int32_t typeCode) {
    if (typeCode == 0)
        return -1;
    for (int32_t k = 0; k < OBJCOUNT_ROWS; ++k)
        for (int32_t code : kRowCodes[k].codes)
            if (code == typeCode)
                return k;
    return -1;
}

std::string objcount_BytesText(int64_t bytes, int64_t items) {
    constexpr int64_t kK = 1024;
    constexpr int64_t kM = kK * kK;
    constexpr int64_t kG = kM * kK;
    double value = static_cast<double>(bytes);
    const char* unit = "Bytes";
    if (bytes >= 2 * kG) {
        value /= static_cast<double>(kG);
        unit = "G";
    } else if (bytes >= 2 * kM) {
        value /= static_cast<double>(kM);
        unit = "M";
    } else if (bytes >= kK) {
        value /= static_cast<double>(kK);
        unit = "K";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%5.1f %s", value, unit);
    std::string shown = text;
    if (items > 0)
        shown += "(" + std::to_string(items) + ")";
    return shown;
}

void objcount_SetBytesText(kelControl* control, int64_t bytes, int64_t items) {
    if (control != nullptr)
        control->SetText(objcount_BytesText(bytes, items).c_str());
}

kelObjectCountDlgC::kelObjectCountDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), kelRect(0, 0, kWidth, kHeight), flags, helpValue,
                kName) {
    LoadPosition(kPlacement);
    int16_t top = kMargin;
    modes_ = new kelDropDownControl(this, OBJCOUNT_MODES, KEL_OBJ_TABSTOP,
                                    kelRect(kMargin, top, kWidth - kMargin, 236));
    AddControl(modes_);
    top += kListHeight + kGap;
    AddControl(new kelBoxControl(this, -1, 2, kelRect(kMargin, top, kWidth - kMargin, top + kBoxHeight)));
    top += kGap;
    for (int32_t k = 0; k < OBJCOUNT_ROWS; ++k) {
        const int16_t bottom = top + kRowHeight;
        AddControl(new kelTextControl(this, OBJCOUNT_FIRST_LABEL + 2 * k, 0,
                                      IString_Text(kFirstLabel + static_cast<uint32_t>(k)).c_str(),
                                      kelRect(9, top, 80, bottom)));
        AddControl(new kelTextControl(this, OBJCOUNT_FIRST_LABEL + 2 * k + 1, kRight, "0",
                                      kelRect(85, top, 191, bottom)));
        top += kRowHeight + kGap;
    }
    top += kRowHeight + kGap + 5;
    AddControl(new kelGroupControl(this, 142, 0, IString_Text(kMemoryGroup).c_str(),
                                   kelRect(kMargin, top, kWidth - kMargin, top + 4 * kRowHeight + 5 * kGap)));
    const uint32_t memoryLabels[3] = {kFreeLabel, kFacetLabel, kPointLabel};
    for (int32_t i = 0; i < 3; ++i) {
        top += kRowHeight + kGap;
        AddControl(new kelTextControl(this, 143 + 2 * i, 0, IString_Text(memoryLabels[i]).c_str(),
                                      kelRect(9, top, 80, top + kRowHeight)));
        AddControl(
            new kelTextControl(this, 144 + 2 * i, kRight, "0", kelRect(85, top, 191, top + kRowHeight)));
    }
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(),
                              kelRect(kWidth / 3, kHeight - 5 - kButtonHeight, 2 * kWidth / 3, kHeight - 5)));
    FillModeList();
    IniFile ini(GetIniFileName(nullptr, 0), true);
    const std::string stored = ini.GetText(kName, kKeyMode, "");
    if (stored.empty() || stored.size() >= 64 || !modes_->SelectString(stored.c_str()))
        modes_->SetCurSel(0);
    Refresh();
}

kelObjectCountDlgC::~kelObjectCountDlgC() {
    SavePosition();
}

std::string kelObjectCountDlgC::ModeName(int32_t index) {
    if (index < 0 || index >= OBJCOUNT_MODE_COUNT)
        return {};
    return IString_Text(kModeNames[index]);
}

void kelObjectCountDlgC::FillModeList() {
    if (modes_ == nullptr)
        return;
    for (int32_t i = 0; i < OBJCOUNT_MODE_COUNT; ++i)
        if (!modes_->AddItem(ModeName(i).c_str(), 0))
            break;
}

void kelObjectCountDlgC::Refresh() {
    int32_t index = -1;
    char text[128] = {};
    if (modes_ == nullptr || !modes_->GetCurSel(&index, text, sizeof text) || index < 0 ||
        index >= OBJCOUNT_MODE_COUNT || index == mode_)
        return;
    mode_ = index;
    CountObjects();
    ShowCounts();
}

bool kelObjectCountDlgC::InMode(const EntData* entity) const {
    if (entity == nullptr)
        return false;
    const FlagData& f = entity->Flags();
    const bool shown = f.shown != 0;
    switch (mode_) {
        case 0:
            return true;
        case 1:
            return shown && CurrentLayerTable != nullptr &&
                   entity->GetLayer() == CurrentLayerTable->GetCurrentIndex();
        case 2:
            return shown && CurrentLayerTable != nullptr &&
                   CurrentLayerTable->IsVisible(entity->GetLayer()) != 0;
        case 3:
            return shown && f.IsSelected() != 0;
        case 4:
            return !shown;
        default:
            return false;
    }
}

void kelObjectCountDlgC::CountObjects() {
    if (mode_ < 0 || mode_ >= OBJCOUNT_MODE_COUNT)
        return;
    ObjectCountRow& row = rows_[static_cast<std::size_t>(mode_)];
    if (row.counted)
        return;
    row = ObjectCountRow{};
    row.counted = true;
    ++walks_;
    if (ModelList != nullptr) {
        for (EntListElement* element = ModelList->GetHead(); element != nullptr; element = element->Next()) {
            EntData* e = element->GetEntity();
            if (e == nullptr || e->Flags().DeleteState() != 0 || e->Flags().hiddenState != 0 || !InMode(e))
                continue;
            const int32_t type = e->Type();
            if (const int32_t k = objcount_Category(type); k >= 0)
                ++row.categories[static_cast<std::size_t>(k)];
            if (e->Category() == kCurveCategory) {
                row.pointBytes += static_cast<int64_t>(e->NumDPoints()) * 12;
                row.points += e->NumDPoints();
            }
            if (type == ENT_SOLID || type == ENT_ASURF || type == ENT_MESH) {
                int32_t vertices = 0, facets = 0;
                Ent_CountFacets(e, &vertices, &facets);
                row.facetBytes += static_cast<int64_t>(vertices) * 24 + static_cast<int64_t>(facets) * 40;
                row.facets += facets;
            }
            if (const SolidClass* solid = type == ENT_SOLID ? solid_Of(e) : nullptr) {
                objcount_AddCurvePoints(solid->EdgeCurves(), &row.pointBytes, &row.points);
                objcount_AddCurvePoints(solid->IsoCurves(), &row.pointBytes, &row.points);
                objcount_AddCurvePoints(solid->SilhouetteCurves(), &row.pointBytes, &row.points);
            } else if (const ASurfClass* surface = type == ENT_ASURF ? asurf_Of(e) : nullptr) {
                objcount_AddCurvePoints(surface->EdgeCurves(), &row.pointBytes, &row.points);
                objcount_AddCurvePoints(surface->IsoCurves(), &row.pointBytes, &row.points);
                objcount_AddCurvePoints(surface->SilhouetteCurves(), &row.pointBytes, &row.points);
            }
        }
    }
    row.freeMemory = static_cast<int64_t>(win_GetFreeMemory(nullptr));
}

void kelObjectCountDlgC::ShowRow(kelControl* value, kelControl* label, int64_t count) {
    if (value == nullptr || label == nullptr)
        return;
    value->SetText(std::to_string(count).c_str());
    value->Enable(count != 0 ? 1 : 0);
}

void kelObjectCountDlgC::ShowCounts() {
    if (mode_ < 0 || mode_ >= OBJCOUNT_MODE_COUNT)
        return;
    const ObjectCountRow& row = rows_[static_cast<std::size_t>(mode_)];
    for (int32_t k = 0; k < OBJCOUNT_ROWS; ++k)
        ShowRow(FindControl(OBJCOUNT_FIRST_LABEL + 2 * k + 1), FindControl(OBJCOUNT_FIRST_LABEL + 2 * k),
                row.categories[static_cast<std::size_t>(k)]);
    objcount_SetBytesText(FindControl(OBJCOUNT_FREE_MEMORY), row.freeMemory, -1);
    objcount_SetBytesText(FindControl(OBJCOUNT_FACET_MEMORY), row.facetBytes, row.facets);
    objcount_SetBytesText(FindControl(OBJCOUNT_POINT_MEMORY), row.pointBytes, row.points);
}

void kelObjectCountDlgC::OnOK() {
    char text[64] = {};
    if (modes_ != nullptr && modes_->GetSelText(text, sizeof text)) {
        IniFile ini(GetIniFileName(nullptr, 0), true);
        ini.WriteString(kName, kKeyMode, text);
    }
    EndDialog(1);
}

void kelObjectCountDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        OnOK();
        event->result = 1;
        return;
    }
    if (controlId == OBJCOUNT_MODES && event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE) {
        Refresh();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
