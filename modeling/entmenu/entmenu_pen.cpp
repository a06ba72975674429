// The pen-style, line-weight and line-pattern submenus of the entity menus.
// The builders mark the value that every entity of the list shares; the
// commands are those of the Pen menu, which act on the selected entities
// (the menus leave the entities they serve selected).
//
// The pen submenu numbers its fixed items after nine built-in styles (items
// 5 to 13) and the user's styles from item 16 on; the k-th user style is
// applied as the k-th user style however many built-in styles the list has.
#include <cmath>
#include <string>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_internal.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/penui/penui_services.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/ui/dialog/menu.h"

using namespace entmenu_detail;

namespace {

constexpr uint32_t kTextPen = 5202;
constexpr uint32_t kTextPenDialog = 3594;
constexpr uint32_t kTextDeleteStyle = 5200;
constexpr uint32_t kTextEditStyle = 5201;
constexpr uint32_t kBuiltInTexts[9] = {4781, 4782, 4783, 4784, 4785, 4786, 4787, 4788, 4789};
constexpr uint32_t kTextWeight = 1896;
constexpr uint32_t kDeviceWidthTexts[8] = {5768, 1898, 1899, 1900, 1901, 1902, 1903, 1904};
constexpr uint32_t kWorldWeightTexts[4] = {1905, 1906, 1907, 1908};
constexpr uint32_t kTextOtherWeight = 1909;
constexpr uint32_t kTextPattern = 1882;
constexpr uint32_t kTextOtherPattern = 1894;

constexpr int32_t kFixedStyles = 9;
constexpr int32_t kFirstFixedStyleItem = 5;
constexpr int32_t kFirstUserStyleItem = 15;
constexpr int32_t kOtherWeightItem = 15;
constexpr int32_t kPatternCount = 11;
constexpr int32_t kOtherPatternItem = 13;
constexpr double kWeightTolerance = 0.0001;

// The 1-based position of the item with the id in the menu; 0 when none.
int32_t PositionOfItem(const kelMenu* menu, int32_t base, int32_t item) {
    for (int32_t p = 1; p <= menu->GetEntryCount(); ++p)
        if (const kelMenuItem* row = menu->ItemAt(p);
            row != nullptr && row->GetId() == kel_CommandId(base, item))
            return p;
    return 0;
}

// The user-style submenu of deleting or editing: item n is the n-th user style.
kelMenu* UserStyleMenu(int32_t base, uint32_t titleId) {
    kelMenu* sub = NewSubMenu(base, titleId);
    PenUiServices& s = penui_Services();
    const int builtIn = s.PenStyleCount();
    const int total = s.PenStyleCountAll();
    if (total - builtIn <= 0)
        return sub;
    for (int i = builtIn + 1; i <= total; ++i)
        if (s.PenStyleIsUser(i))
            AddItem(sub, base, i - builtIn, s.PenStyleName(i));
    return sub;
}

// Whether every entity of the list has the pen value of the first.
template <class Value>
bool Shared(const EntRefList& list, Value value) {
    if (list.empty() || list.front() == nullptr)
        return false;
    const auto first = value(*list.front());
    for (EntData* e : list)
        if (e == nullptr || !(value(*e) == first))
            return false;
    return true;
}

}  // namespace

// ---- pen style ----

int32_t entmenu_PenItemOf(int32_t style) {
    const int builtIn = penui_Services().PenStyleCount();
    if (style >= 1 && style <= builtIn)
        return style + 4;
    if (style > builtIn)
        return 14 + (style - builtIn);
    return 0;
}

kelMenu* entmenu_AddDeletePenStyleMenu() {
    return UserStyleMenu(ENTMENU_BASE_PEN_DELETE, kTextDeleteStyle);
}

kelMenu* entmenu_AddEditPenStyleMenu() {
    return UserStyleMenu(ENTMENU_BASE_PEN_EDIT, kTextEditStyle);
}

void entmenu_AddPenMenu(const EntRefList& list, kelMenu* menu) {
    if (menu == nullptr)
        return;
    PenUiServices& s = penui_Services();
    const int builtIn = s.PenStyleCount();
    const int total = s.PenStyleCountAll();
    const bool userStyles = total - builtIn > 0;
    kelMenu* sub = NewSubMenu(ENTMENU_BASE_PEN, kTextPen);
    AddItem(sub, ENTMENU_BASE_PEN, 1, Text(kTextPenDialog));
    sub->AppendSubMenu(entmenu_AddDeletePenStyleMenu());
    sub->AppendSubMenu(entmenu_AddEditPenStyleMenu());
    sub->AppendSeparator();
    for (int32_t k = 0; k < kFixedStyles; ++k) {
        AddItem(sub, ENTMENU_BASE_PEN, kFirstFixedStyleItem + k, Text(kBuiltInTexts[k]));
        // An item without a built-in style behind it would apply nothing.
        if (k >= builtIn)
            EnableAt(sub, kFirstFixedStyleItem + k, false);
    }
    sub->AppendSeparator();
    for (int i = builtIn, j = 0; i <= total; ++i, ++j)
        if (i >= 1 && s.PenStyleIsUser(i))
            AddItem(sub, ENTMENU_BASE_PEN, kFirstUserStyleItem + j, s.PenStyleName(i));
    EnableAt(sub, 2, userStyles);
    EnableAt(sub, 3, userStyles);
    if (Shared(list, [](const EntData& e) { return e.Pen().GetPenStyle(); }))
        CheckAt(sub, entmenu_PenItemOf(list.front()->Pen().GetPenStyle()), true);
    if (!menu->AppendSubMenu(sub))
        delete sub;
}

void entmenu_PenCommand(int32_t item) {
    if (item < kFirstUserStyleItem) {
        penui_PenStyleMenu(static_cast<int16_t>(item));
        return;
    }
    // Item 15 + k is the k-th user style, list entry B + k - 1 from 0, which
    // the Pen menu's command applies for the number 15 + that entry.
    const int builtIn = penui_Services().PenStyleCount();
    penui_PenStyleMenu(static_cast<int16_t>(item + builtIn - 1));
}

// ---- line weight ----

void entmenu_AddWeightMenu(const EntRefList& list, kelMenu* menu) {
    if (menu == nullptr)
        return;
    kelMenu* sub = NewSubMenu(ENTMENU_BASE_WEIGHT, kTextWeight);
    for (int16_t k = 1; k <= 8; ++k) {
        // The table's own label where it has one, as the Pen menu shows it.
        const char* label = penui_GetWeightLabel(k, nullptr, 0);
        AddItem(sub, ENTMENU_BASE_WEIGHT, k,
                label != nullptr ? std::string(label) : Text(kDeviceWidthTexts[k - 1]));
    }
    sub->AppendSeparator();
    for (int32_t k = 0; k < 4; ++k)
        AddItem(sub, ENTMENU_BASE_WEIGHT, 10 + k, Text(kWorldWeightTexts[k]));
    sub->AppendSeparator();
    AddItem(sub, ENTMENU_BASE_WEIGHT, kOtherWeightItem, Text(kTextOtherWeight));
    if (Shared(list, [](const EntData& e) { return e.Pen().GetWeight(); })) {
        const double w = list.front()->Pen().GetWeight();
        bool found = false;
        for (int16_t k = 1; k <= 8; ++k) {
            const bool mark = w <= 0.0 && !found && penui_IsTableWeight(k, static_cast<float>(-w));
            CheckAt(sub, k, mark);
            found = found || mark;
        }
        for (int32_t k = 0; k < 4 && !found; ++k) {
            if (std::fabs(w - (k + 1)) < kWeightTolerance) {
                CheckAt(sub, 10 + k, true);
                found = true;
            }
        }
        CheckAt(sub, kOtherWeightItem, !found);
    }
    if (!menu->AppendSubMenu(sub))
        delete sub;
}

// ---- line pattern ----

void entmenu_AddPatternMenu(const EntRefList& list, kelMenu* menu) {
    if (list.empty() || menu == nullptr)
        return;
    PenUiServices& s = penui_Services();
    kelMenu* sub = NewSubMenu(ENTMENU_BASE_PATTERN, kTextPattern);
    for (int32_t i = 0; i < kPatternCount; ++i) {
        std::string name, preview;
        if (!s.PatternName(i, &name, &preview))
            break;
        AddItem(sub, ENTMENU_BASE_PATTERN, i + 1, name + " " + preview);
    }
    sub->AppendSeparator();
    AddItem(sub, ENTMENU_BASE_PATTERN, kOtherPatternItem, Text(kTextOtherPattern));
    if (Shared(list, [](const EntData& e) { return e.Pen().GetPattern(); })) {
        // Marks go by item, so that a table of fewer patterns still marks the
        // entity's own pattern (or "other") and nothing else.
        const int32_t p = list.front()->Pen().GetPattern();
        for (int32_t i = 0; i < kPatternCount; ++i)
            if (const int32_t position = PositionOfItem(sub, ENTMENU_BASE_PATTERN, i + 1); position != 0)
                CheckAt(sub, position, p == i);
        CheckAt(sub, PositionOfItem(sub, ENTMENU_BASE_PATTERN, kOtherPatternItem), p >= kPatternCount);
    }
    if (!menu->AppendSubMenu(sub))
        delete sub;
}

void entmenu_RunPenBase(int32_t base, int32_t item) {
    const auto n = static_cast<int16_t>(item);
    switch (base) {
        case ENTMENU_BASE_PEN:
            entmenu_PenCommand(item);
            break;
        case ENTMENU_BASE_PEN_DELETE:
            penui_DeleteStyleMenu(n);
            break;
        case ENTMENU_BASE_PEN_EDIT:
            penui_EditStyleMenu(n);
            break;
        case ENTMENU_BASE_WEIGHT:
            penui_WeightMenu(n);
            break;
        case ENTMENU_BASE_PATTERN:
            penui_PatternMenu(n);
            break;
        default:
            break;
    }
}
