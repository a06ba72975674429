// The entity data page of the Edit Object window (see entedit_entdata.h).
#include "modeling/dialogs/properties/entedit_entdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kItemData = 0x4u;
// Pen widths come in two kinds told apart by sign: a world width is negative, a device width is 1
// or more. The small margin keeps zero and rounding noise around it from counting as a world
// width.
constexpr float kWorldLimit = -1e-6f;
// Longest name the page reads. Both name buffers are one character longer, for the terminator.
constexpr std::size_t kNameLimit = 80;

// Texts of the page.
constexpr uint32_t kTextName = 2128;
constexpr uint32_t kTextDisplay = 2111;
// First of five texts with consecutive ids, 2106 to 2110, added in a loop. They stand in the order
// of kModeOfItem, so text, item and table entry must be moved together.
constexpr uint32_t kTextFirstMode = 2106;
constexpr uint32_t kTextLayer = 2112;
constexpr uint32_t kTextColor = 2336;
constexpr uint32_t kTextDefPoints = 2337;
constexpr uint32_t kTextDefHidden = 2338;
constexpr uint32_t kTextPattern = 2340;
constexpr uint32_t kTextWidth = 2341;
constexpr uint32_t kTextArrowStart = 2342;
constexpr uint32_t kTextArrowEnd = 2343;
// First of eight consecutive texts, 2344 to 2351, in the order of kStyleOfItem.
constexpr uint32_t kTextFirstArrow = 2344;
constexpr uint32_t kTextLocked = 2352;
constexpr uint32_t kTextViewPen = 2353;
constexpr uint32_t kTextDeviceUnit = 2354;
constexpr uint32_t kTextOtherColor = 2355;
constexpr uint32_t kTextTitle = 3990;
constexpr uint32_t kTextStyle = 1009;
constexpr uint32_t kTextNone = 3691;
constexpr uint32_t kTextStyleOne = 5772;
constexpr uint32_t kTextModeOne = 5841;
constexpr uint32_t kTextSecondColor = 5949;
constexpr uint32_t kTextSwitch = 4925;
// The second-colour items before the colours: modes 0 to 2.
constexpr int32_t kSurfModes = 3;
// Messages of refused rows.
constexpr uint32_t kTextNameShared = 6540;
constexpr uint32_t kTextLayerGone = 6541;

// Display mode of each list item, by position: item 1 stands for mode 5, item 3 for mode 2.
// entdata_DisplayItem and entdata_DisplayMode read this table in opposite directions.
constexpr int kModeOfItem[5] = {4, 5, 3, 2, 1};
// Arrow style of each list item. Item 0 holds style 4, which the page treats as no arrow, so item
// 4 stands for style 5 and the later items match their style again from item 5 on shifted by one.
constexpr int kStyleOfItem[8] = {4, 1, 2, 3, 5, 6, 7, 8};

// Puts the three channels into the low 24 bits: red 1, green 2, blue 3 give 0x010203. The result
// never exceeds 0xFFFFFF, so ColorList can add 1 to it and keep 0 for an empty slot.
uint32_t Packed(const Color8& c) {
    return (static_cast<uint32_t>(c.red) << 16) | (static_cast<uint32_t>(c.green) << 8) | c.blue;
}

// Pen weights are single-precision: they differ from 0.0001 on.
bool NUM_DifferF4(float a, float b) {
    return std::fabs(a - b) >= 1e-4f;
}

// Spreads every bit of a packed colour over the low bits the colour index
// keeps (imported colours often differ in one channel only).
std::size_t Spread(uint32_t packed) {
    // The index masks off all but the low bits. Unmixed, 0x010000 and 0x020000 would both fall
    // into slot 0 of a 64-slot table, as would every colour without green or blue.
    uint32_t h = packed ^ (packed >> 16);
    h *= 0x45d9f3bu;
    h ^= h >> 16;
    h *= 0x45d9f3bu;
    return h ^ (h >> 16);
}

bool IsWorld(float w) {
    return w < kWorldLimit;
}

// The pen weight as the page holds it: a weight beyond the pen's bounds (a
// damaged or foreign document) is brought within them.
float ReadWeight(const EntData* entity) {
    return LineFont::BoundedWeight(entity->Pen().GetWeight());
}

std::string NameOf(EntData* entity) {
    char buffer[kNameLimit + 1] = {};
    entity->GetNameWrapper(buffer, static_cast<int>(sizeof buffer));
    return buffer;
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
    return STR_EqualNoCase(a.c_str(), b.c_str(), -1);
}

// The plane the surface rows edit: a surface of subtype 10.
SurfClass* Plane10(EntData* entity) {
    if (entity == nullptr || entity->Type() != ENT_SURF || entity->IsSubType() != 10)
        return nullptr;
    return plane_Of(entity);
}

// The entity's own name as an undo block: a byte saying whether it has one, then the name.
bool CaptureName(EntData* entity, std::vector<unsigned char>* out) {
    if (entity == nullptr || out == nullptr)
        return false;
    const char* name = entity->Name();
    // The block has no terminator; its length carries the end of the name. "AB" becomes the bytes
    // 1, 'A', 'B', an empty name becomes a single 1, and no name a single 0. RestoreName reads the
    // same layout, so the two must change together.
    out->assign(1, name != nullptr ? 1 : 0);
    if (name != nullptr)
        out->insert(out->end(), name, name + std::strlen(name));
    return true;
}

void RestoreName(EntData* entity, void* block, int32_t size) {
    // The flag byte must be there before it is read, hence the lower bound of 1. A block of
    // exactly one byte yields an empty name.
    if (entity == nullptr || block == nullptr || size < 1)
        return;
    const auto* bytes = static_cast<const char*>(block);
    // Copied into a string because the bytes in the block are not terminated and SetName is given
    // a plain C string.
    const std::string name(bytes + 1, static_cast<std::size_t>(size - 1));
    entity->SetName(bytes[0] != 0 ? name.c_str() : "");
}

// Records the name before it changes: the header record does not hold it.
void SaveName(EntData* entity) {
    std::vector<unsigned char> block;
    if (!CaptureName(entity, &block))
        return;
    UndoMiscCallbacks callbacks;
    // Undo needs both directions: one callback writes a recorded block back to the entity, the
    // other makes a block of the same layout from its present name.
    callbacks.restore = RestoreName;
    callbacks.capture = CaptureName;
    undo_SaveMiscData(entity, block.data(), static_cast<int32_t>(block.size()), callbacks);
}

}  // namespace

kelEntEditCtlPage* entedit_MakeEntityDataPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelEntDataEditPage(dialog, general);
}

// Searches from item 1 and falls back to item 0, so mode 4 and any mode outside the table both
// show as item 0. Mode 5 gives item 1, mode 1 gives item 4. Because of that fallback the shown
// item does not prove the entity's real mode; Apply therefore also asks whether the row was
// touched.
int entdata_DisplayItem(int mode) {
    for (int item = 1; item < 5; ++item)
        if (kModeOfItem[item] == mode)
            return item;
    return 0;
}

// An item outside 0 to 4, such as -1 for no selection, yields mode 2 instead of reading past the
// table.
int entdata_DisplayMode(int item) {
    return item >= 0 && item < 5 ? kModeOfItem[item] : 2;
}

// A hidden arrow is item 0 whatever style the pen still stores. A shown style 5 gives item 4; a
// shown style that is 4 or unknown falls back to item 0 as well.
int entdata_ArrowItem(bool shown, int style) {
    if (!shown)
        return 0;
    for (int item = 1; item < 8; ++item)
        if (kStyleOfItem[item] == style)
            return item;
    return 0;
}

// Reverse of entdata_ArrowItem. Item 4 gives style 5; item 0 and anything out of range give 4,
// which Apply turns into a hidden arrow.
int entdata_ArrowStyle(int item) {
    return item > 0 && item < 8 ? kStyleOfItem[item] : 4;
}

// Decides which entities feed the width, pattern and arrow rows in Accept and which ones Apply
// writes those rows to. Both sides must use the same test, or a row could show a value that is
// never written.
bool ent_HasLinePen(const EntData* entity) {
    return entity != nullptr && (entity->Category() == 1 || entity->Type() == ENT_POLY);
}

// Wider than ent_HasLinePen: texts, dimensions, auxiliary views and hatches qualify too. Callers
// also require a nonzero ownerViewId before they use the answer.
bool ent_TakesViewPenScale(const EntData* entity) {
    if (entity == nullptr)
        return false;
    if (ent_HasLinePen(entity))
        return true;
    const int32_t type = entity->Type();
    return type == ENT_TEXT || type == ENT_OLD_DIMENSION || type == ENT_DIMENSION || type == ENT_AUXVIEW ||
           type == ENT_HATCH;
}

// ---- kelEntDataEditPage ----

kelEntDataEditPage::kelEntDataEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, 10, IString_Text(kTextTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    // Labels passed an id of -1 stay in place for every selection. Those with an id of their own
    // belong to rows that Activate hides, so they have to be found again later.
    auto label = [&](uint32_t text, int32_t id, int top) {
        AddControl(
            new kelTextControl(dialog, id, 0, IString_Text(text).c_str(), kelRect(4, top, 76, top + 13)),
            false);
    };
    auto dropDown = [&](int32_t id, uint32_t flags, int top) {
        auto* list = new kelDropDownControl(dialog, id, flags, kelRect(82, top, 210, top + 123));
        AddControl(list, false);
        return list;
    };
    label(kTextName, -1, 4);
    AddControl(new kelEditControl(dialog, ENTDATA_NAME, 0, "", kelRect(82, 1, 210, 24)), false);
    label(kTextDisplay, -1, 29);
    kelDropDownControl* modes = dropDown(ENTDATA_DISPLAY, kTabStop, 25);
    for (uint32_t i = 0; i < 5; ++i)
        modes->AddString(IString_Text(kTextFirstMode + i).c_str());
    label(kTextColor, -1, 50);
    dropDown(ENTDATA_COLOR, kTabStop, 46);
    label(kTextDefPoints, -1, 71);
    kelDropDownControl* defPoints = dropDown(ENTDATA_DEFPOINTS, kTabStop, 68);
    defPoints->AddString(IString_Text(kTextDefHidden).c_str());
    defPoints->AddString(IString_Text(kTextDefHidden + 1).c_str());
    label(kTextLayer, -1, 92);
    // The list carries a layer id with each item, because its position in the indented tree says
    // nothing about the id.
    dropDown(ENTDATA_LAYER, kTabStop | kItemData, 89);
    // FillLayerList looks the control up by id, so it can run only after the drop-down has been
    // added.
    FillLayerList();
    label(kTextPattern, ENTDATA_PATTERN_LABEL, 113);
    kelDropDownControl* patterns = dropDown(ENTDATA_PATTERN, kTabStop | kItemData, 110);
    std::string patternName, preview;
    // The list position doubles as the pattern number: Manage selects the pen's pattern as an
    // index and Apply writes the chosen index back. Skipping or sorting entries here would assign
    // wrong patterns. The loop ends at the first number the table has no name for.
    for (int i = 0; pattern_GetName(i, &patternName, &preview); ++i) {
        const std::string text = patternName + " " + preview;
        patterns->AddItem(text.c_str(), 0);
    }
    label(kTextWidth, ENTDATA_WIDTH_LABEL, 134);
    dropDown(ENTDATA_WIDTH, kTabStop, 131);
    label(kTextArrowStart, ENTDATA_ARROW_START_LABEL, 155);
    kelDropDownControl* starts = dropDown(ENTDATA_ARROW_START, kTabStop, 152);
    label(kTextArrowEnd, ENTDATA_ARROW_END_LABEL, 176);
    kelDropDownControl* ends = dropDown(ENTDATA_ARROW_END, kTabStop, 173);
    for (uint32_t i = 0; i < 8; ++i) {
        starts->AddString(IString_Text(kTextFirstArrow + i).c_str());
        ends->AddString(IString_Text(kTextFirstArrow + i).c_str());
    }
    AddControl(new kelCheckBtnControl(dialog, ENTDATA_LOCKED, kTabStop | KEL_CHECK_THREE_STATE,
                                      IString_Text(kTextLocked).c_str(), kelRect(19, 199, 91, 212)),
               false);
    AddControl(new kelCheckBtnControl(dialog, ENTDATA_VIEWPEN, kTabStop | KEL_CHECK_THREE_STATE,
                                      IString_Text(kTextViewPen).c_str(), kelRect(95, 199, 195, 212)),
               false);
    // The surface rows reuse the positions of the pen rows (113 and 134 for the labels), so both
    // sets exist at once and Activate hides the set that does not apply.
    label(kTextStyle, ENTDATA_SURF_STYLE_LABEL, 113);
    kelDropDownControl* styles = dropDown(ENTDATA_SURF_STYLE, kTabStop, 110);
    styles->AddString(IString_Text(kTextNone).c_str());
    styles->AddString(IString_Text(kTextStyleOne).c_str());
    // The six items, numbered 0 to 5, stand for the sizeStyle values of the same number; there is
    // no table between them, so the order here is part of the stored meaning.
    for (const char* text : {"1", "15", "30", "50"})
        styles->AddString(text);
    styles->SetCurSel(0);
    label(kTextSecondColor, ENTDATA_SURF_COLOR_LABEL, 134);
    dropDown(ENTDATA_SURF_COLOR, kTabStop, 131);
    AddControl(new kelCheckBtnControl(dialog, ENTDATA_SURF_SWITCH, kTabStop | KEL_CHECK_THREE_STATE,
                                      IString_Text(kTextSwitch).c_str(), kelRect(82, 152, 230, 187)),
               false);
}

kelEntDataEditPage::~kelEntDataEditPage() = default;

// Gives -1 both for a control that does not exist and for a list without a selection, so callers
// test for sel >= 0 before using it as an index.
int32_t kelEntDataEditPage::Selected(int32_t id) {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(id));
    int32_t index = -1;
    if (list == nullptr || !list->GetCurSel(&index, nullptr, 0))
        return -1;
    return index;
}

// Tells a choice made in the list from a selection the page set itself. An id that never raised a
// selection change has no entry and counts as untouched.
bool kelEntDataEditPage::Touched(int32_t id) const {
    const auto it = touched_.find(id);
    return it != touched_.end() && it->second;
}

void kelEntDataEditPage::FillLayerList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ENTDATA_LAYER));
    if (list == nullptr || CurrentLayerTable == nullptr)
        return;
    // The selection is remembered by layer id, not by position, since added or deleted layers
    // shift the rows. 0xFFFF stands for nothing selected.
    intptr_t remembered = 0xFFFF;
    int32_t at = -1;
    if (!list->GetSelData(&remembered, &at))
        remembered = 0xFFFF;
    list->ResetContent();
    const LayerClass& table = *CurrentLayerTable;
    // Depth first, each level below the top indented by three blanks.
    auto addLevel = [&](auto&& self, int16_t parent, int depth) -> void {
        // Visits the children of one parent; -1 ends a level. The call below lists a layer's whole
        // subtree before its next sibling, so a layer two levels down gets six blanks. The lambda
        // receives itself as a parameter because it cannot refer to its own name.
        for (int16_t id = table.GetFirst(2, 0, parent); id != -1; id = table.GetNext(id, 2, 0, parent)) {
            const std::string text =
                std::string(static_cast<std::size_t>(3 * depth), ' ') + table.GetName(id);
            list->AddItem(text.c_str(), id);
            self(self, id, depth + 1);
        }
    };
    // Id 0 is the parent of the top level, which is also why a remembered 0 is not looked for
    // again below.
    addLevel(addLevel, 0, 0);
    // If the remembered layer is gone, the row is left without a selection rather than on some
    // other layer.
    if (remembered == 0 || remembered == 0xFFFF || !list->SelectByData(remembered, &at))
        list->SetCurSel(-1);
}

void kelEntDataEditPage::AddWidthItem(float width, int32_t decimals) {
    // Lets through the two valid kinds alone: 0, 0.5 and values that are not finite are dropped.
    // The first test also keeps NaN away from the sort in Manage, whose ordering it would break.
    if (!std::isfinite(width) || (width >= kWorldLimit && width < 1.0f))
        return;
    // The first entry for a width wins, along with its number of decimals. A pen weight that
    // equals a table weight therefore keeps the table's three decimals, although Accept offers it
    // with six.
    if (FindWidthItem(width) >= 0)
        return;
    widths_.push_back(WidthItem{decimals, width});
}

int32_t kelEntDataEditPage::FindWidthItem(float width) const {
    int32_t found = -1;
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        const float w = widths_[i].width;
        // World widths match within a millionth; device widths match by their whole part, so 2.0
        // and 2.7 are the same item. A world width never matches a device width. If several
        // entries match, the last one is returned.
        const bool same =
            (IsWorld(w) && IsWorld(width) && std::fabs(w - width) < 1e-6f) ||
            (w >= 1.0f && width >= 1.0f && static_cast<int16_t>(w) == static_cast<int16_t>(width));
        if (same)
            found = static_cast<int32_t>(i);
    }
    return found;
}

// The slots are zeroed but keep their size, so refilling the list needs no new growth. itemOf may
// hold stale numbers, which do no harm because it is read only where a key is set.
void kelEntDataEditPage::ColorList::Clear() {
    items.clear();
    std::fill(keys.begin(), keys.end(), 0u);
}

// Open addressing with linear probing. The table size is a power of two, so the mask replaces a
// division and the step wraps from the last slot to the first. The loop has no other bound: it
// ends because Insert leaves empty slots.
int32_t kelEntDataEditPage::ColorList::Find(uint32_t packed) const {
    if (keys.empty())
        return -1;
    const std::size_t mask = keys.size() - 1;
    for (std::size_t i = Spread(packed) & mask;; i = (i + 1) & mask) {
        if (keys[i] == 0)
            return -1;
        // Keys are stored plus one, so black, packed as 0, is kept as 1 and differs from an empty
        // slot.
        if (keys[i] == packed + 1)
            return itemOf[i];
    }
}

bool kelEntDataEditPage::ColorList::Insert(uint32_t packed, int32_t item) {
    // Kept at most half full, so that a probe ends soon.
    if ((items.size() + 1) * 2 > keys.size()) {
        std::vector<uint32_t> oldKeys = std::move(keys);
        std::vector<int32_t> oldItemOf = std::move(itemOf);
        const std::size_t size = std::max<std::size_t>(64, oldKeys.size() * 2);
        keys.assign(size, 0u);
        itemOf.assign(size, -1);
        // Every key must be placed anew, since its slot depends on the mask. These nested calls
        // cannot grow the table again: the item count has not changed and the table is now twice
        // as large.
        for (std::size_t i = 0; i < oldKeys.size(); ++i)
            if (oldKeys[i] != 0)
                Insert(oldKeys[i] - 1, oldItemOf[i]);
    }
    const std::size_t mask = keys.size() - 1;
    for (std::size_t i = Spread(packed) & mask;; i = (i + 1) & mask) {
        if (keys[i] == packed + 1)
            return false;
        if (keys[i] == 0) {
            keys[i] = packed + 1;
            itemOf[i] = item;
            return true;
        }
    }
}

void kelEntDataEditPage::AddColorItem(ColorList* list, const Color8& color) {
    // One look-up per colour: an import of thousands of colours must not walk the list.
    if (!list->Insert(Packed(color), static_cast<int32_t>(list->items.size())))
        return;
    ColorItem item;
    item.color = color;
    item.index = gColorTable != nullptr ? gColorTable->FindRGB(color, -1, 0) : -1;
    list->items.push_back(item);
}

int32_t kelEntDataEditPage::FindColorItem(const ColorList& list, const Color8& color) {
    return list.Find(Packed(color));
}

int32_t kelEntDataEditPage::FillSurfaceColorList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ENTDATA_SURF_COLOR));
    if (list == nullptr)
        return -1;
    // Order of the items: three modes, then the colours, then the entry that opens the colour
    // chooser. With nine colours, item 3 is the first colour and item 12 the chooser.
    list->ResetContent();
    list->AddString(IString_Text(kTextNone).c_str());
    list->AddString(IString_Text(kTextModeOne).c_str());
    list->AddString(IString_Text(kTextModeOne + 1).c_str());
    for (const ColorItem& item : surfaceColors_.items) {
        char name[64] = {};
        if (gColorTable != nullptr)
            gColorTable->GetName(item.color, name, sizeof name, 0);
        else
            colour_FormatNameOf(item.color, name, sizeof name, "", "");
        list->AddString(name);
    }
    list->AddString(IString_Text(kTextOtherColor).c_str());
    int32_t selected = -1;
    // With one common value, a mode of 0 to 2 is shown as the mode itself; otherwise the colour's
    // position plus 3 is selected. The colour has to be in the list even for a mode, or nothing is
    // selected. Accept makes sure of that by adding each plane's second colour.
    if (surfColorVaries_ == 0) {
        const int32_t found = FindColorItem(surfaceColors_, surfChosenColor_);
        if (found >= 0)
            selected = currentSurfColor_ >= 0 && currentSurfColor_ < kSurfModes ? currentSurfColor_
                                                                                : found + kSurfModes;
    }
    list->SetCurSel(selected);
    return selected;
}

// The second-colour list can be used only while the switch is checked; an indeterminate box counts
// as not checked if the control reports it so.
void kelEntDataEditPage::EnableSurfaceColor() {
    kelDialog* dialog = OwnerDialog();
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(ENTDATA_SURF_SWITCH));
    if (dialog != nullptr && box != nullptr && FindControl(ENTDATA_SURF_COLOR) != nullptr)
        dialog->EnableItem(ENTDATA_SURF_COLOR, box->IsChecked());
}

// The first object sets the values of the surface rows, later ones are compared with them. A
// single object that is no such plane turns the rows off for the whole selection.
void kelEntDataEditPage::AcceptSurface(EntData* object, bool first) {
    SurfClass* plane = Plane10(object);
    if (first) {
        surfaceRows_ = plane != nullptr ? 1 : 0;
        if (plane == nullptr)
            return;
        surfStyle_ = plane->fields.sizeStyle;
        surfSwitch_ = plane->fields.clipping != 0 ? 1 : 0;
        surfApplyColor_ = surfChosenColor_ = plane->fields.capColor;
        shownSurfColor_ = currentSurfColor_ = plane->fields.capMode;
        surfStyleVaries_ = surfColorVaries_ = 0;
        surfSwitchVaries_ = 0;
        surfaceColors_.Clear();
        // Offers the first nine entries of the colour table. Without a table, valid stays 0 and
        // nothing is added.
        for (int i = 0; i <= 8; ++i) {
            int16_t valid = 0;
            Color8 named;
            if (gColorTable != nullptr)
                gColorTable->GetRGB(&named, i, &valid);
            if (valid != 0)
                AddColorItem(&surfaceColors_, named);
        }
        // The cast makes a negative mode count as large, so everything outside 0 to 2 means a
        // colour of its own. Such a colour is added and the row number computed from its place:
        // place 9 gives item 12.
        if (static_cast<uint32_t>(plane->fields.capMode) > 2) {
            AddColorItem(&surfaceColors_, plane->fields.capColor);
            shownSurfColor_ = currentSurfColor_ =
                FindColorItem(surfaceColors_, plane->fields.capColor) + kSurfModes;
        }
        return;
    }
    // Once cleared, the flag stays cleared for the rest of the selection, even if further planes
    // follow. This also guards the dereferences of plane below.
    surfaceRows_ = surfaceRows_ != 0 && plane != nullptr ? 1 : 0;
    if (surfaceRows_ == 0) {
        surfStyleVaries_ = surfColorVaries_ = 1;
        surfSwitchVaries_ = 1;
        return;
    }
    if (surfStyleVaries_ == 0 && plane->fields.sizeStyle != surfStyle_)
        surfStyleVaries_ = 1;
    if (surfSwitchVaries_ == 0 && (plane->fields.clipping != 0 ? 1 : 0) != surfSwitch_)
        surfSwitchVaries_ = 1;
    if (surfColorVaries_ == 0 && plane->fields.capColor.NotEqual(surfApplyColor_))
        surfColorVaries_ = 1;
}

void kelEntDataEditPage::SurfaceClicked() {
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(ENTDATA_SURF_SWITCH));
    if (box == nullptr)
        return;
    // Clicking leaves the mixed state for good: the box ends up checked or clear, so Apply gets a
    // definite value.
    if (box->IsIndeterminate())
        box->Uncheck();
    EnableSurfaceColor();
    // Clipping planes are drawn at their own size: the scale follows the switch.
    auto* styles = dynamic_cast<kelDropDownControl*>(FindControl(ENTDATA_SURF_STYLE));
    int32_t style = -1;
    if (styles == nullptr || !styles->GetCurSel(&style, nullptr, 0))
        return;
    // Only styles 0 and 1 follow the switch. A size chosen by hand, items 2 to 5, is left alone,
    // and so is a row without a selection.
    if (style == 0 && box->IsChecked())
        style = 1;
    else if (style == 1 && box->IsUnchecked())
        style = 0;
    styles->SetCurSel(style);
}

std::string kelEntDataEditPage::WidthText(const WidthItem& item) {
    char text[96] = {};
    if (IsWorld(item.width)) {
        const bool metric = UNIT_IsMetric(UNIT_GetDocumentUnit());
        const double shown = UNIT_ToDisplay(std::fabs(static_cast<double>(item.width)), metric ? 4 : 1);
        const char* formatted = TXT_FormatNumber(shown, nullptr, 0, false, item.decimals);
        std::string number = formatted != nullptr ? formatted : "";
        // Trailing zeros say nothing about a width: 0.010 reads 0.01, 2.000 reads 2.
        if (number.find('.') != std::string::npos) {
            while (!number.empty() && number.back() == '0')
                number.pop_back();
            if (!number.empty() && number.back() == '.')
                number.pop_back();
        }
        std::snprintf(text, sizeof text, "%s%s", number.c_str(), metric ? "mm" : "\"");
    } else {
        std::snprintf(text, sizeof text, "%ld %s", static_cast<long>(item.width),
                      IString_Text(kTextDeviceUnit).c_str());
    }
    return text;
}

int32_t kelEntDataEditPage::FillColorList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ENTDATA_COLOR));
    if (list == nullptr)
        return -1;
    list->ResetContent();
    // One row per entry of colors_, in the same order, so a selected row can be used directly as
    // an index. The chooser entry comes last and has no colour behind it.
    for (const ColorItem& item : colors_.items) {
        char name[64] = {};
        if (gColorTable != nullptr)
            gColorTable->GetName(item.color, name, sizeof name, 0);
        else
            colour_FormatNameOf(item.color, name, sizeof name, "", "");
        list->AddString(name);
    }
    list->AddString(IString_Text(kTextOtherColor).c_str());
    int32_t selected = -1;
    if (colorVaries_ == 0)
        selected = FindColorItem(chosenColor_);
    list->SetCurSel(selected);
    return selected;
}

// Prepares the page for a new selection. The varies flags and the two have flags must be clear,
// because Accept sets them but does not clear them. The shown values need no reset where the first
// Accept assigns them.
void kelEntDataEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    FillLayerList();
    havePen_ = haveViewPen_ = 0;
    nameVaries_ = displayVaries_ = defPointsVaries_ = patternVaries_ = 0;
    arrowStartVaries_ = arrowEndVaries_ = colorVaries_ = widthVaries_ = 0;
    lockedVaries_ = layerVaries_ = viewPenVaries_ = 0;
    locked_ = viewPen_ = 0;
    touched_.clear();
}

bool kelEntDataEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    const Color8 color = object->Pen().GetColor();
    // The first object supplies the common values. For each later one a difference sets the row's
    // varies flag, which then stays set, so the order of the remaining objects does not matter.
    if (Objects().empty()) {
        AcceptSurface(object, true);
        name_ = NameOf(object);
        displayMode_ = object->Flags().displayMode;
        defPoints_ = (object->Flags().displayOptions & 0x01) != 0 ? 1 : 0;
        applyColor_ = chosenColor_ = color;
        layer_ = object->GetLayer();
        locked_ = object->Flags().pickLock != 0 ? 1 : 0;
        // The list starts with up to nine table colours; each accepted object's own colour is
        // added further down, so the common colour can always be found and selected.
        colors_.Clear();
        for (int i = 0; i <= 8; ++i) {
            int16_t valid = 0;
            Color8 named;
            if (gColorTable != nullptr)
                gColorTable->GetRGB(&named, i, &valid);
            if (valid != 0)
                AddColorItem(named);
        }
    } else {
        if (nameVaries_ == 0 && !SameNameNoCase(name_, NameOf(object)))
            nameVaries_ = 1;
        if (displayVaries_ == 0 && displayMode_ != object->Flags().displayMode)
            displayVaries_ = 1;
        if (defPointsVaries_ == 0 && defPoints_ != ((object->Flags().displayOptions & 0x01) != 0 ? 1 : 0))
            defPointsVaries_ = 1;
        if (colorVaries_ == 0 && color.NotEqual(applyColor_))
            colorVaries_ = 1;
        if (layerVaries_ == 0 && layer_ != object->GetLayer())
            layerVaries_ = 1;
        if (lockedVaries_ == 0 && locked_ != (object->Flags().pickLock != 0 ? 1 : 0))
            lockedVaries_ = 1;
        AcceptSurface(object, false);
    }
    if (object->Flags().ownerViewId != 0 && ent_TakesViewPenScale(object)) {
        const int16_t bit = object->Flags().TestBits(FLAG_PEN_UNSCALED, 1) ? 1 : 0;
        // Taken from the first object that qualifies, which need not be the first of the
        // selection. A separate flag is needed because earlier objects may have no such setting.
        if (haveViewPen_ == 0) {
            haveViewPen_ = 1;
            viewPen_ = bit;
        } else if (viewPenVaries_ == 0 && viewPen_ != bit) {
            viewPenVaries_ = 1;
        }
    }
    if (ent_HasLinePen(object)) {
        const LineFont& pen = object->Pen();
        const float weight = ReadWeight(object);
        const int start = entdata_ArrowItem(pen.GetArrowStartShow(), pen.GetArrowStartStyle());
        const int end = entdata_ArrowItem(pen.GetArrowEndShow(), pen.GetArrowEndStyle());
        // As above, the first object with a line pen sets the values, even if objects without a
        // pen came before it.
        if (havePen_ == 0) {
            havePen_ = 1;
            pattern_ = pen.GetPattern();
            arrowStart_ = start;
            arrowEnd_ = end;
            width_ = weight;
            widths_.clear();
            for (int16_t i = 1; i <= PEN_MAX_WTS; ++i) {
                // The first weight without a label ends the table.
                if (penui_GetWeightLabel(i, nullptr, 0) == nullptr)
                    break;
                // Table weights are positive and are negated here, since a world width is stored
                // as a negative number.
                AddWidthItem(-penui_GetTableWeight(i), 3);
            }
            for (float device = 1.0f; device <= 4.0f; device += 1.0f)
                AddWidthItem(device, 3);
        } else {
            if (patternVaries_ == 0 && pattern_ != pen.GetPattern())
                patternVaries_ = 1;
            if (arrowStartVaries_ == 0 && arrowStart_ != start)
                arrowStartVaries_ = 1;
            if (arrowEndVaries_ == 0 && arrowEnd_ != end)
                arrowEndVaries_ = 1;
            if (widthVaries_ == 0 && NUM_DifferF4(width_, weight))
                widthVaries_ = 1;
        }
        // Puts an unusual weight in the list too, with six decimals so that it is not rounded into
        // a neighbour. Without it the row could not show the pen's real width.
        AddWidthItem(weight, 6);
    }
    AddColorItem(color);
    // AcceptSurface has run for this object by now, so a nonzero flag means that it is a plane.
    // The colour is added even if the mode is 0 to 2, since FillSurfaceColorList needs to find it.
    if (surfaceRows_ != 0)
        AddColorItem(&surfaceColors_, plane_Of(object)->fields.capColor);
    Take(object);
    viewResult_ = object->Flags().TestBits(FLAG_VIEW_RESULT, 1) ? 1 : 0;
    return IsAccepting();
}

void kelEntDataEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    kelDialog* dialog = OwnerDialog();
    if (dialog == nullptr)
        return;
    auto select = [&](int32_t id, int32_t index) {
        if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(id)))
            list->SetCurSel(index);
    };
    if (nameVaries_ != 0)
        name_.clear();
    if (FindControl(ENTDATA_NAME) != nullptr)
        dialog->SetItemText(ENTDATA_NAME, name_.c_str());
    // Where objects differ, the row is left empty and the stored value is set to one no item
    // stands for, here 255. Any choice then differs from it and Apply writes it, even if it equals
    // the value of some of the objects.
    if (displayVaries_ != 0) {
        select(ENTDATA_DISPLAY, -1);
        displayMode_ = 255;
    } else {
        select(ENTDATA_DISPLAY, entdata_DisplayItem(displayMode_));
    }
    if (defPointsVaries_ != 0) {
        select(ENTDATA_DEFPOINTS, -1);
        defPoints_ = 99;
    } else {
        select(ENTDATA_DEFPOINTS, defPoints_);
    }
    // World widths from the thinnest to the widest, then device widths.
    std::stable_sort(widths_.begin(), widths_.end(), [](const WidthItem& a, const WidthItem& b) {
        if (IsWorld(a.width) != IsWorld(b.width))
            return IsWorld(a.width);
        return IsWorld(a.width) ? a.width > b.width : a.width < b.width;
    });
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ENTDATA_WIDTH))) {
        list->ResetContent();
        for (const WidthItem& item : widths_)
            list->AddString(WidthText(item).c_str());
        if (widthVaries_ != 0) {
            list->SetCurSel(-1);
            width_ = 0.0f;
        } else {
            list->SetCurSel(FindWidthItem(width_));
        }
    }
    // Pattern and arrow rows store the list position itself, so the value can be selected without
    // conversion.
    auto showIndex = [&](int32_t id, int16_t varies, int* stored) {
        if (varies != 0) {
            select(id, -1);
            *stored = 99;
        } else {
            select(id, *stored);
        }
    };
    showIndex(ENTDATA_PATTERN, patternVaries_, &pattern_);
    showIndex(ENTDATA_ARROW_START, arrowStartVaries_, &arrowStart_);
    showIndex(ENTDATA_ARROW_END, arrowEndVaries_, &arrowEnd_);
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ENTDATA_LAYER))) {
        int32_t at = -1;
        if (layerVaries_ != 0) {
            list->SetCurSel(-1);
            layer_ = -1;
        } else if (!list->SelectByData(layer_, &at)) {
            list->SetCurSel(-1);
        }
    }
    if (surfaceRows_ != 0) {
        if (surfStyleVaries_ != 0) {
            select(ENTDATA_SURF_STYLE, -1);
            surfStyle_ = 0xFFFF;
        } else {
            select(ENTDATA_SURF_STYLE, surfStyle_);
        }
    }
    // The shown index remembers what Manage displayed and is the base for comparison in Apply; the
    // current index follows the user's choices and is where the list returns when the chooser is
    // cancelled.
    shownColor_ = currentColor_ = FillColorList();
    if (surfaceRows_ != 0)
        shownSurfColor_ = currentSurfColor_ = FillSurfaceColorList();
    auto showBox = [&](int32_t id, int16_t varies, int16_t* stored) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id));
        if (box == nullptr)
            return;
        // -1 equals neither 0 nor 1, so either state the user leaves the box in counts as a change
        // in ReadBox.
        if (varies != 0) {
            box->SetIndeterminate();
            *stored = -1;
        } else {
            box->SetCheck(*stored);
        }
    };
    showBox(ENTDATA_LOCKED, lockedVaries_, &locked_);
    const bool enable = viewResult_ == 0;
    for (int32_t id :
         {ENTDATA_WIDTH, ENTDATA_WIDTH_LABEL, ENTDATA_COLOR, ENTDATA_PATTERN, ENTDATA_PATTERN_LABEL})
        if (FindControl(id) != nullptr)
            dialog->EnableItem(id, enable);
    showBox(ENTDATA_VIEWPEN, viewPenVaries_, &viewPen_);
    if (surfaceRows_ != 0) {
        int16_t stored = surfSwitch_;
        showBox(ENTDATA_SURF_SWITCH, surfSwitchVaries_, &stored);
        surfSwitch_ = stored;
        EnableSurfaceColor();
    }
    // Last step, so that choices count from here on and none of the selections made above can pass
    // for one.
    touched_.clear();
}

void kelEntDataEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    kelDialog* dialog = OwnerDialog();
    EnableSurfaceColor();
    if (!active || dialog == nullptr)
        return;
    // The switch has its text built in and the style and colour labels have ids of their own, so
    // the whole set of rows can be hidden by id.
    if (surfaceRows_ == 0) {
        for (int32_t id : {ENTDATA_SURF_STYLE, ENTDATA_SURF_STYLE_LABEL, ENTDATA_SURF_COLOR_LABEL,
                           ENTDATA_SURF_COLOR, ENTDATA_SURF_SWITCH})
            if (FindControl(id) != nullptr)
                dialog->ShowItem(id, false);
    }
    // The surface rows stand where the pen rows would.
    if (havePen_ == 0 || surfaceRows_ != 0)
        for (int32_t id :
             {ENTDATA_WIDTH, ENTDATA_PATTERN, ENTDATA_ARROW_START, ENTDATA_ARROW_END, ENTDATA_WIDTH_LABEL,
              ENTDATA_PATTERN_LABEL, ENTDATA_ARROW_START_LABEL, ENTDATA_ARROW_END_LABEL})
            if (FindControl(id) != nullptr)
                dialog->ShowItem(id, false);
    // The box is shown as soon as one object of the selection takes the setting; Apply tests each
    // object again before writing.
    if (haveViewPen_ == 0 && FindControl(ENTDATA_VIEWPEN) != nullptr)
        dialog->ShowItem(ENTDATA_VIEWPEN, false);
}

void kelEntDataEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Marked before the branches below, which return early. Style, layer, pattern, width and arrow
    // rows rely on this mark in Apply.
    if (event->code == KEL_LIST_SELCHANGE)
        touched_[controlId] = true;
    if (controlId == ENTDATA_COLOR && event->code == KEL_LIST_SELCHANGE) {
        auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ENTDATA_COLOR));
        const int32_t selected = Selected(ENTDATA_COLOR);
        if (list != nullptr && list->GetCount() > 0 && selected >= 0) {
            if (selected == list->GetCount() - 1) {
                // The chooser works on a copy, so cancelling leaves chosenColor_ as it was.
                Color8 start = chosenColor_;
                int16_t palette = -1;
                if (colorVaries_ != 0)
                    palette = 0;
                kelDialog* dialog = OwnerDialog();
                const intptr_t owner = dialog != nullptr ? reinterpret_cast<intptr_t>(dialog->GetHwnd()) : 0;
                if (win2d_ChooseColor(palette, &start, owner) != 0) {
                    chosenColor_ = start;
                    // The colour must be listed and the varies flag cleared before the refill:
                    // FillColorList selects nothing while the flag is set or the colour is
                    // missing.
                    AddColorItem(start);
                    colorVaries_ = 0;
                    currentColor_ = FillColorList();
                } else {
                    // The chooser entry is no colour, so the list goes back to the row that was
                    // selected before.
                    list->SetCurSel(currentColor_);
                }
            } else if (selected < static_cast<int32_t>(colors_.items.size())) {
                chosenColor_ = colors_.items[static_cast<std::size_t>(selected)].color;
                currentColor_ = selected;
                colorVaries_ = 0;
            }
        }
        event->result = 1;
        return;
    }
    if (controlId == ENTDATA_SURF_STYLE && event->code == KEL_LIST_SELCHANGE) {
        event->result = 1;
        return;
    }
    if (controlId == ENTDATA_SURF_SWITCH && event->code == KEL_CHECK_CLICKED) {
        SurfaceClicked();
        // SurfaceClicked may move the style row from code. Marking the row here makes Apply take
        // that selection as a choice.
        touched_[ENTDATA_SURF_STYLE] = true;
        event->result = 1;
        return;
    }
    if (controlId == ENTDATA_SURF_COLOR && event->code == KEL_LIST_SELCHANGE) {
        auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ENTDATA_SURF_COLOR));
        const int32_t selected = Selected(ENTDATA_SURF_COLOR);
        if (list != nullptr && list->GetCount() > 0 && selected >= 0) {
            if (selected == list->GetCount() - 1) {
                Color8 start = surfChosenColor_;
                const int16_t palette = surfColorVaries_ != 0 ? 0 : -1;
                kelDialog* dialog = OwnerDialog();
                const intptr_t owner = dialog != nullptr ? reinterpret_cast<intptr_t>(dialog->GetHwnd()) : 0;
                if (win2d_ChooseColor(palette, &start, owner) != 0) {
                    // Has to be set before the refill. If a mode, 0 to 2, were still current,
                    // FillSurfaceColorList would select that mode again instead of the new colour.
                    // The chooser's own position is at least 3, which is enough to take the other
                    // path.
                    currentSurfColor_ = selected;
                    surfChosenColor_ = start;
                    AddColorItem(&surfaceColors_, start);
                    surfColorVaries_ = 0;
                    currentSurfColor_ = FillSurfaceColorList();
                } else {
                    list->SetCurSel(currentSurfColor_);
                }
            } else {
                currentSurfColor_ = selected;
                // A mode gives a negative number here and keeps the last chosen colour, so
                // switching from a colour to a mode does not lose it. Row 5 gives colour 2.
                const int32_t colour = selected - kSurfModes;
                if (colour >= 0 && colour < static_cast<int32_t>(surfaceColors_.items.size())) {
                    surfChosenColor_ = surfaceColors_.items[static_cast<std::size_t>(colour)].color;
                    surfColorVaries_ = 0;
                }
            }
        }
        event->result = 1;
        return;
    }
    if ((controlId == ENTDATA_LOCKED || controlId == ENTDATA_VIEWPEN) && event->code == KEL_CHECK_CLICKED) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(controlId));
        // Once clicked the box is either checked or clear.
        if (box != nullptr && box->IsIndeterminate())
            box->Uncheck();
        event->result = 1;
    }
}

void kelEntDataEditPage::RefreshValues() {
    FillLayerList();
}

// Reports a change only for a definite state that differs from the stored one, and stores it at
// once. A second Apply without another click therefore finds nothing to write. A box still
// indeterminate leaves the objects' differing values alone.
bool kelEntDataEditPage::ReadBox(int32_t id, int16_t* stored) {
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id));
    if (box == nullptr || box->IsIndeterminate())
        return false;
    const int16_t value = box->IsChecked() ? 1 : 0;
    if (value == *stored)
        return false;
    *stored = value;
    return true;
}

// Counts dimensions over the whole selection: one may be renamed, alone or among other objects.
// With two or more the name is refused for every object, but Apply still writes the other rows.
bool kelEntDataEditPage::NameAllowed(const std::vector<EntData*>& objects) {
    int dimensions = 0;
    for (EntData* object : objects)
        if (object->Type() == ENT_DIMENSION)
            ++dimensions;
    if (dimensions <= 1)
        return true;
    // Every dimension renamed alike would leave their equation variables
    // sharing one name, and the equations would bind ambiguously.
    msgbox_Show(1, IString_Text(kTextNameShared).c_str(), IString_Text(kTextTitle).c_str());
    return false;
}

void kelEntDataEditPage::Apply() {
    kelDialog* dialog = OwnerDialog();
    // Taken once, so the name check and the writing loop work on the same set of objects.
    const std::vector<EntData*> objects = LiveObjects();
    if (dialog == nullptr || objects.empty())
        return;
    // Apply works in two passes: first it reads the rows and notes which ones changed, then it
    // writes just those to each object. Rows left alone never overwrite values that differ between
    // the objects.
    bool nameChanged = false, modeChanged = false, defChanged = false, widthChanged = false;
    bool patternChanged = false, startChanged = false, endChanged = false, layerChanged = false;
    bool colorChanged = false, lockedChanged = false, viewPenChanged = false;

    if (FindControl(ENTDATA_NAME) != nullptr) {
        char typed[kNameLimit + 1] = {};
        const int16_t read = dialog->GetItemText(ENTDATA_NAME, typed, static_cast<int16_t>(sizeof typed));
        // A name that differs in case alone counts as unchanged. An empty field is what Manage
        // shows for differing names, so in that case it is not taken as a wish to clear them.
        if (read != 0 && !SameNameNoCase(typed, name_) && !(typed[0] == 0 && nameVaries_ != 0)) {
            name_ = typed;
            nameChanged = true;
        }
    }
    int32_t sel = Selected(ENTDATA_DISPLAY);
    // The touched test matters for a mode outside the table: mode 9 shows as item 0, which reads
    // back as mode 4, and a comparison alone would rewrite it unasked.
    if (sel >= 0 && Touched(ENTDATA_DISPLAY) && entdata_DisplayMode(sel) != displayMode_) {
        displayMode_ = entdata_DisplayMode(sel);
        modeChanged = true;
    }
    sel = Selected(ENTDATA_DEFPOINTS);
    if (sel >= 0 && Touched(ENTDATA_DEFPOINTS) && (sel != 0 ? 1 : 0) != defPoints_) {
        defPoints_ = sel != 0 ? 1 : 0;
        defChanged = true;
    }
    if (havePen_ != 0) {
        sel = Selected(ENTDATA_WIDTH);
        if (sel >= 0 && Touched(ENTDATA_WIDTH) && sel < static_cast<int32_t>(widths_.size())) {
            const float w = widths_[static_cast<std::size_t>(sel)].width;
            // A width beyond the pen's limit is refused with a beep. width_ stays as it was and
            // the other rows are still applied.
            if (std::fabs(w) > PEN_MAX_WEIGHT) {
                beep_Port().win_Beep();
            } else if (NUM_DifferF4(w, width_)) {
                width_ = w;
                widthChanged = true;
            }
        }
        auto readIndex = [&](int32_t id, int* stored, bool* changed) {
            const int32_t s = Selected(id);
            if (s >= 0 && Touched(id) && s != *stored) {
                *stored = s;
                *changed = true;
            }
        };
        readIndex(ENTDATA_PATTERN, &pattern_, &patternChanged);
        readIndex(ENTDATA_ARROW_START, &arrowStart_, &startChanged);
        readIndex(ENTDATA_ARROW_END, &arrowEnd_, &endChanged);
    }
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ENTDATA_LAYER))) {
        intptr_t data = 0;
        int32_t at = -1;
        if (Touched(ENTDATA_LAYER) && list->GetSelData(&data, &at) && at >= 0 && data != layer_) {
            // A layer deleted while the window was open is not written.
            if (CurrentLayerTable == nullptr ||
                CurrentLayerTable->GetItem(static_cast<int16_t>(data)) == nullptr) {
                msgbox_Show(1, IString_Text(kTextLayerGone).c_str(), IString_Text(kTextTitle).c_str());
            } else {
                layer_ = static_cast<int16_t>(data);
                layerChanged = true;
            }
        }
    }
    sel = Selected(ENTDATA_COLOR);
    // Compared with the row Manage showed. New colours are appended, so that row number still
    // means the same colour. If the colours differed it is -1, and any choice counts. The chooser
    // entry equals the item count and is excluded.
    if (sel >= 0 && sel != shownColor_ && sel < static_cast<int32_t>(colors_.items.size())) {
        applyColor_ = colors_.items[static_cast<std::size_t>(sel)].color;
        colorChanged = true;
    }
    lockedChanged = ReadBox(ENTDATA_LOCKED, &locked_);
    bool styleChanged = false, switchChanged = false, surfColorChanged = false;
    if (surfaceRows_ != 0) {
        sel = Selected(ENTDATA_SURF_STYLE);
        if (sel >= 0 && Touched(ENTDATA_SURF_STYLE) && sel != surfStyle_) {
            surfStyle_ = sel;
            styleChanged = true;
        }
        switchChanged = ReadBox(ENTDATA_SURF_SWITCH, &surfSwitch_);
        sel = Selected(ENTDATA_SURF_COLOR);
        if (sel >= 0) {
            surfColorChanged = sel != shownSurfColor_;
            const int32_t colour = sel - kSurfModes;
            // A mode row carries the last chosen colour along, since SetSecondColor takes both a
            // mode and a colour. Row 5 reads colour 2 of the list.
            if (sel < kSurfModes)
                surfApplyColor_ = surfChosenColor_;
            else if (colour < static_cast<int32_t>(surfaceColors_.items.size()))
                surfApplyColor_ = surfaceColors_.items[static_cast<std::size_t>(colour)].color;
            else
                surfApplyColor_ = Color8(0, 0, 0);
        }
    }
    if (haveViewPen_ != 0)
        viewPenChanged = ReadBox(ENTDATA_VIEWPEN, &viewPen_);
    if (nameChanged && !NameAllowed(objects))
        nameChanged = false;

    // Without a change nothing is recorded for undo, updated or redrawn.
    if (!(nameChanged || modeChanged || defChanged || widthChanged || patternChanged || startChanged ||
          endChanged || layerChanged || colorChanged || lockedChanged || viewPenChanged || styleChanged ||
          switchChanged || surfColorChanged))
        return;

    // Opens the update that the call with 2 closes after the loop. Nothing in between returns
    // early, which keeps the pair balanced.
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(1);
    const double viewScale = ent_Services().auxview_GetScale(nullptr);
    for (EntData* entity : objects) {
        if (globals != nullptr && globals->CurDrawWindow != -1)
            win_ActivateWindow(globals->CurDrawWindow, 0);
        entity->DrawAs(4);
        // Recorded before the first write to the entity; the state saved after a write would not
        // give the old values back.
        entity->Undo(UNDO_FLAGS, 0);
        SurfClass* plane = surfaceRows_ != 0 ? plane_Of(entity) : nullptr;
        // The plane's own fields are recorded too, so undo gives them back.
        const bool surfaceWrite =
            plane != nullptr && (styleChanged || switchChanged || surfColorChanged || colorChanged);
        if (surfaceWrite)
            entity->Undo(UNDO_MISC_DATA, 0);
        bool propagate = false, tessellate = false, extents = false;
        const bool pen = ent_HasLinePen(entity);
        if (nameChanged) {
            SaveName(entity);
            // A dimension whose equation variable the name would duplicate keeps
            // its name (the rename says why); the other rows still apply.
            if (entity->Type() != ENT_DIMENSION || dcm_RenameDimension(entity, name_.c_str()) != 0)
                entity->SetNameWrapper(name_.c_str());
        }
        if (surfaceWrite) {
            if (styleChanged)
                entity->SetSurfaceStyle(surfStyle_);
            if (switchChanged) {
                // Turning the switch on also sets the bit of the def points row. That row is
                // handled further down, so if both changed, its own choice decides the bit.
                plane->fields.clipping = static_cast<uint8_t>(surfSwitch_ != 0 ? 1 : 0);
                if (surfSwitch_ != 0)
                    entity->Flags().displayOptions |= 0x01;
            }
            // Planes whose second colours differ keep theirs: there is no mode to write.
            if ((surfColorChanged || colorChanged) && currentSurfColor_ >= 0)
                entity->SetSecondColor(currentSurfColor_, surfApplyColor_);
        }
        if (modeChanged) {
            entity->SetDisplayMode(displayMode_);
            if (entity->Type() == ENT_POLY)
                tessellate = true;
        }
        if (defChanged) {
            if (defPoints_ != 0)
                entity->Flags().displayOptions |= 0x01;
            else
                entity->Flags().displayOptions &= static_cast<uint8_t>(~0x01);
            // Shown def points are snapped to: the snap points are gathered again.
            entity->SetSnapCache(ent_Services().SCData_RebuildSnapCache(*entity));
            extents = true;
        }
        // A mixed selection shows the pen rows as soon as one object has a line pen, so each
        // entity is tested before its pen is written.
        if (pen && widthChanged) {
            entity->Pen().SetWeight(width_);
            tessellate = true;
        }
        if (pen && patternChanged)
            entity->Pen().SetPattern(static_cast<uint8_t>(pattern_));
        if (pen && startChanged) {
            entity->Pen().SetArrowStartStyle(entdata_ArrowStyle(arrowStart_));
            // Style 4, the value for item 0, hides the arrow; any other style shows it. Both
            // properties are set so that entdata_ArrowItem reads the same item back.
            entity->Pen().SetArrowStartShow(entdata_ArrowStyle(arrowStart_) != 4);
        }
        if (pen && endChanged) {
            entity->Pen().SetArrowEndStyle(entdata_ArrowStyle(arrowEnd_));
            entity->Pen().SetArrowEndShow(entdata_ArrowStyle(arrowEnd_) != 4);
        }
        if (layerChanged && entity->GetLayer() != layer_)
            entity->SetLayer(layer_, entity);
        if (colorChanged) {
            // Undo gives every member back its own colour.
            if (auto* group = dynamic_cast<GroupClass*>(entity))
                for (EntData* member : group->LiveMembers())
                    member->Undo(UNDO_FLAGS, 0);
            int32_t status = 0;
            entapi_SetColor(&status, entity, applyColor_);
        }
        if (lockedChanged)
            entity->Flags().pickLock = static_cast<uint8_t>(locked_ != 0 ? 1 : 0);
        // Entities whose flag already has the wanted value are skipped. Scaling one of them again
        // would change its line width a second time.
        if (viewPenChanged && entity->Flags().ownerViewId != 0 && ent_TakesViewPenScale(entity) &&
            entity->Flags().TestBits(FLAG_PEN_UNSCALED, 1) != (viewPen_ != 0)) {
            if (viewPen_ != 0) {
                // The two branches swap the scale arguments, so one reverses the other. The flag
                // is set after scaling here and cleared before scaling below, so it is clear
                // during both calls; keep that order.
                propagate = entity->ScaleLineWidth(1.0, viewScale) != 0;
                entity->Flags().SetBits(FLAG_PEN_UNSCALED);
            } else {
                entity->Flags().ClearBits(FLAG_PEN_UNSCALED);
                propagate = entity->ScaleLineWidth(viewScale, 1.0) != 0;
            }
        }
        // Link propagation takes the place of the separate tessellation and extents steps, which
        // run only when it is not needed.
        if (propagate) {
            link_Propagate(1, entity);
        } else {
            if (tessellate)
                entity->Tessellate(1, 0, 0);
            if (extents)
                entity->ComputeExtents(17);
        }
    }
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(2);
    // Done once after the loop, and only if the layer row changed, not for each entity.
    if (layerChanged)
        designexplorer_Port().RefreshLayers(0);
    view_RedrawCurrentView();
}
