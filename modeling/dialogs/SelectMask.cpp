// The "SelectMaskDlg" window (see SelectMask.h).
#include "modeling/dialogs/SelectMask.h"

#include <memory>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Runs a window of three multi-select lists, for entity kinds, layers and colours, that sets what
// can be picked in the drawing. Kinds and colours are stored as bytes in the Selection's
// SelectionMask, layers as a selectable state in the current layer table, so the lists are only a
// view of both. CollectShown decides which rows exist, the Fill methods build the lists from the
// stored state, and the Read methods carry a user's change back. Refresh joins the first two and
// skips lists whose rows did not change. The free functions own the single window and open, store,
// reset or delete it.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 2805;
constexpr uint32_t kKindsCaption = 2806;
constexpr uint32_t kLayersCaption = 2807;
constexpr uint32_t kColorsCaption = 2808;
constexpr uint32_t kAllCaption = 2809;
constexpr uint32_t kNoneCaption = 2810;
constexpr uint32_t kUsedOnlyCaption = 3531;
constexpr uint32_t kModeless = 0x8000000;
constexpr uint32_t kTabStop = 0x10000000;
constexpr int16_t kWidth = 440;
constexpr int16_t kHeight = 180;
constexpr int32_t kKindBox = 101;
constexpr int32_t kLayerBox = 103;
constexpr int32_t kColorBox = 105;
constexpr const char* kStartupKey = "DisplayAtStartup";
constexpr const char* kUsedOnlyKey = "ShowUsedOnly";
constexpr const char* kAutoRefreshKey = "AutoRefresh";
// Item data of this value is passed over by ReadLayerList. Cast to int16_t it would become -1, the
// id on which the walk over the layer table ends.
constexpr intptr_t kNoLayer = 0xFFFF;

// The row of every type code 0..40. Calculations, constraint entities and
// attributes (38-40) have no kind of their own and go with the others.
constexpr std::array<int8_t, PICK_TYPE_ENTRIES> kKindRowOfType = {
    19, 19, 8,  7,  9,  10, 11, 6,  0,  1,  2,  4,  5,  3,  19, 8,  5,  5,  19, 19, 19,
    13, 14, 19, 19, 15, 12, 19, 19, 19, 19, 17, 19, 11, 19, 19, 16, 18, 19, 19, 19};

// The kind rows' texts, in row order; the last also names the colour row of
// colours outside the table.
constexpr std::array<uint32_t, SELMASK_KIND_ROWS> kMaskKindTexts = {3510, 3511, 3512, 3513, 3514, 3515, 3516,
                                                                    3517, 3518, 3519, 3520, 3521, 3522, 3523,
                                                                    3524, 3525, 3526, 3527, 3528, 3529};

// One set for the whole program, read again from the settings file on each KEL_DLG_INIT. Until the
// first one, the getters below return these defaults: show everything, refresh automatically.
struct Settings {
    bool showUsedOnly = false;
    bool autoRefresh = true;
};

Settings& MaskSettings() {
    static Settings settings;
    return settings;
}

// The holder is allocated and never freed, so no static destructor deletes the window at program
// exit, when the things its destructor uses might already be gone. Deleting is explicit, through
// SelectMask_Toggle with a null manager.
std::unique_ptr<kelSelectMaskDlgC>& Window() {
    static auto* window = new std::unique_ptr<kelSelectMaskDlgC>;
    return *window;
}

std::string SettingsPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
}

// Calls f with id and item for every layer the table yields, of all kinds; callers that want
// ordinary layers test LayerIsListedKind themselves. The next id is looked up from the current one
// after f returns, so f must not remove the layer it is given.
template <typename F>
void ForEachLayer(LayerClass& table, F&& f) {
    for (int16_t id = table.GetFirst(LAYER_ALL_KINDS, 1, -1); id != -1;
         id = table.GetNext(id, LAYER_ALL_KINDS, 1, -1))
        if (LayerItem* item = table.GetItem(id))
            f(id, *item);
}

bool LayerIsListedKind(const LayerItem& item) {
    return item.Kind() == LAYER_KIND_LAYER;
}

// A list's rows refilled with redrawing suspended and the top row kept.
template <typename F>
void Refill(kelListControl* list, F&& fill) {
    if (list == nullptr)
        return;
    // The top row has to be read before ResetContent empties the list, and can be set again only
    // once the rows are back. Redrawing stays off between, so the empty list is not painted.
    int32_t top = 0;
    list->GetTopIndex(&top);
    list->SetRedraw(0);
    list->ResetContent();
    fill(*list);
    list->SetTopIndex(top);
    list->SetRedraw(1);
}

}  // namespace

// Gives a row for any int, so callers can index kinds_ without a check of their own. Type 12 gives
// row 5, as do 16 and 17; -1 or 41 lies outside the table and gives the row for others.
int selmask_KindRow(int type) {
    if (type < 0 || type >= PICK_TYPE_ENTRIES)
        return SELMASK_OTHER_KIND_ROW;
    return kKindRowOfType[static_cast<size_t>(type)];
}

// Keeps a pair of dividers only if the first is at least 20, the second more than 20 beyond it and
// more than 20 short of the width. At width 440, 100 and 121 pass, while 100 and 120 fail because
// 100 < 100 is false. One bad value replaces both, since a default next to a stored value could
// again be too close.
void selmask_ValidDividers(int16_t width, int16_t* div1, int16_t* div2) {
    const int d1 = *div1;
    const int d2 = *div2;
    if (!(20 <= d1 && d1 < d2 - 20 && d2 - 20 < width - 40)) {
        *div1 = SELMASK_DIV1;
        *div2 = SELMASK_DIV2;
    }
}

bool SelectMask_ShowUsedOnly() {
    return MaskSettings().showUsedOnly;
}

bool SelectMask_AutoRefresh() {
    return MaskSettings().autoRefresh;
}

// Builds the controls with a placeholder rectangle and lets Layout place them, so the divider
// positions must be loaded and checked before that call. The lists stay empty here; they are
// filled when KEL_DLG_INIT arrives.
kelSelectMaskDlgC::kelSelectMaskDlgC(Selection* manager)
    : kelDialog(nullptr, kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(kWidth, kHeight), kModeless, 0,
                SELMASK_SECTION),
      manager_(manager) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    {
        IniFile settings(SettingsPath(), true);
        div1_ = settings.GetShort(SELMASK_SECTION, "Div1", SELMASK_DIV1);
        div2_ = settings.GetShort(SELMASK_SECTION, "Div2", SELMASK_DIV2);
    }
    selmask_ValidDividers(kWidth, &div1_, &div2_);
    const kelRect none = dlg_UnitRect(0, 0, 10, 10);
    AddControl(new kelGroupControl(this, kKindBox, 0, IString_Text(kKindsCaption).c_str(), none));
    AddControl(new kelListControl(this, SELMASK_KINDS, kTabStop | KEL_LIST_MULTIPLE, none, 0));
    AddControl(new kelGroupControl(this, kLayerBox, 0, IString_Text(kLayersCaption).c_str(), none));
    // This list alone carries item data, the layer id. Its rows can therefore be matched to layers
    // directly, while the other two lists are matched by counting the shown rows.
    AddControl(
        new kelListControl(this, SELMASK_LAYERS, kTabStop | KEL_LIST_MULTIPLE | KEL_OBJ_ITEM_DATA, none, 0));
    AddControl(new kelGroupControl(this, kColorBox, 0, IString_Text(kColorsCaption).c_str(), none));
    AddControl(new kelListControl(this, SELMASK_COLORS, kTabStop | KEL_LIST_MULTIPLE, none, 0));
    AddControl(new kelCheckBtnControl(this, SELMASK_USED_ONLY, kTabStop,
                                      IString_Text(kUsedOnlyCaption).c_str(), none));
    AddControl(new kelPushBtnControl(this, SELMASK_ALL, 0, IString_Text(kAllCaption).c_str(), none));
    AddControl(new kelPushBtnControl(this, SELMASK_NONE, 0, IString_Text(kNoneCaption).c_str(), none));
    // The methods below rely on these controls. If one could not be made, the constructor leaves
    // early with failed_ set, and SelectMask_Toggle, which tests Failed() right after creation,
    // drops the object.
    if (List(SELMASK_KINDS) == nullptr || List(SELMASK_LAYERS) == nullptr ||
        List(SELMASK_COLORS) == nullptr || FindControl(SELMASK_USED_ONLY) == nullptr) {
        EndDialog(0);
        failed_ = true;
        return;
    }
    Layout(kWidth, kHeight);
    MarkLayersListed();
    SetMenuCommand(SELMASK_MENU, SELMASK_MENU_ITEM);
    allOn_ = 1;
}

// Counterpart of LoadPosition in the constructor. The placement is written when the object is
// deleted, not here on each close.
kelSelectMaskDlgC::~kelSelectMaskDlgC() {
    SavePosition();
}

// Points into the Selection itself, not at a copy, so a byte written through it is at once the
// state the Selection holds. Null without a manager, which each user of the pointer checks.
PickRequest* kelSelectMaskDlgC::Mask() const {
    return manager_ != nullptr ? &manager_->SelectionMask : nullptr;
}

// The kind is checked before the cast, so an id that belongs to another sort of control gives null
// rather than a wrongly typed pointer.
kelListControl* kelSelectMaskDlgC::List(int32_t id) {
    kelControl* c = FindControl(id);
    return c != nullptr && c->GetKind() == KEL_KIND_LIST ? static_cast<kelListControl*>(c) : nullptr;
}

// Places three columns split at the dividers, with a row of buttons below. With width 440 and
// height 180 the boxes end at 156 and the lists run from 16 to 153. The None button spans 342 to
// 432, All 244 to 334, both from 159 to 179, and the check box takes 8 to 236 on the left.
void kelSelectMaskDlgC::Layout(int16_t width, int16_t height) {
    const int16_t bottom = static_cast<int16_t>(height - 24);
    const int16_t lefts[3] = {8, static_cast<int16_t>(div1_ + 8), static_cast<int16_t>(div2_ + 8)};
    const int16_t rights[3] = {div1_, div2_, static_cast<int16_t>(width - 8)};
    const int32_t boxes[3] = {kKindBox, kLayerBox, kColorBox};
    const int32_t lists[3] = {SELMASK_KINDS, SELMASK_LAYERS, SELMASK_COLORS};
    for (int i = 0; i < 3; ++i) {
        SetItemRect(boxes[i], dlg_UnitRect(lefts[i], 1, rights[i], bottom));
        SetItemRect(lists[i],
                    dlg_UnitRect(static_cast<int16_t>(lefts[i] + 3), 1 + 12 + 3,
                                 static_cast<int16_t>(rights[i] - 3), static_cast<int16_t>(bottom - 3)));
    }
    const int16_t buttonTop = static_cast<int16_t>(height - 21);
    const int16_t buttonBottom = static_cast<int16_t>(height - 1);
    SetItemRect(SELMASK_NONE, dlg_UnitRect(static_cast<int16_t>(width - 98), buttonTop,
                                           static_cast<int16_t>(width - 8), buttonBottom));
    SetItemRect(SELMASK_ALL, dlg_UnitRect(static_cast<int16_t>(width - 196), buttonTop,
                                          static_cast<int16_t>(width - 106), buttonBottom));
    SetItemRect(SELMASK_USED_ONLY,
                dlg_UnitRect(8, static_cast<int16_t>(height - 16), static_cast<int16_t>(width - 196 - 8),
                             static_cast<int16_t>(height - 3)));
}

// Covers kinds and colours, whether or not their rows are shown. Layers are not part of the mask,
// so SelectAll and SelectNone set them separately in the layer table.
void kelSelectMaskDlgC::SetAllBytes(uint8_t value) {
    if (PickRequest* mask = Mask()) {
        mask->typeFilter.fill(value);
        mask->colorFilter.fill(value);
    }
}

// Gives the layer flags a known start: listed now, not listed before. The flags live in the layer
// items themselves and so outlast this window.
void kelSelectMaskDlgC::MarkLayersListed() {
    if (CurrentLayerTable == nullptr)
        return;
    ForEachLayer(*CurrentLayerTable, [](int16_t, LayerItem& item) {
        item.flags |= SELMASK_LAYER_LISTED;
        item.flags &= ~SELMASK_LAYER_LISTED_BEFORE;
    });
}

// Works out which rows each list should have and keeps the previous answer beside it, so that
// Refresh can compare the two. With the used-only setting off, all kinds and layers are shown;
// with it on, everything starts hidden and the scan of the model turns rows on.
void kelSelectMaskDlgC::CollectShown(int flags) {
    const bool usedOnly = MaskSettings().showUsedOnly;
    if (flags & SELMASK_KINDS_BIT)
        for (KindRow& row : kinds_) {
            row.shownBefore = row.shown;
            row.shown = usedOnly ? 0 : 1;
        }
    if (CurrentLayerTable != nullptr)
        ForEachLayer(*CurrentLayerTable, [usedOnly](int16_t, LayerItem& item) {
            if (!LayerIsListedKind(item))
                return;
            // Copies the listed bit into the listed-before bit. This must come before the listed
            // bit is changed below, or the old state would be lost and Refresh could see no
            // difference.
            item.flags = (item.flags & ~SELMASK_LAYER_LISTED_BEFORE) |
                         ((item.flags & SELMASK_LAYER_LISTED) != 0 ? SELMASK_LAYER_LISTED_BEFORE : 0u);
            if (usedOnly)
                item.flags &= ~SELMASK_LAYER_LISTED;
            else
                item.flags |= SELMASK_LAYER_LISTED;
        });
    if (flags & SELMASK_COLORS_BIT)
        for (int i = 0; i < SELMASK_COLOR_ROWS; ++i) {
            ColorRow& row = colors_[static_cast<size_t>(i)];
            row.shownBefore = row.shown;
            // Table entries without a name get no row. The last row stands for colours outside the
            // table and needs no name.
            const bool named = i == SELMASK_OTHER_COLOR_ROW ||
                               (gColorTable != nullptr && gColorTable->EntryName(i)[0] != '\0');
            row.shown = !usedOnly && named ? 1 : 0;
        }
    // Without the used-only setting the rows are already settled, so the walk over the whole model
    // is saved.
    if (!usedOnly || ModelList == nullptr)
        return;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // Invisible entities do not count as use: a layer whose entities are all hidden drops out
        // of the used-only list.
        if (entity == nullptr || !entity->IsVisible())
            continue;
        if (flags & SELMASK_KINDS_BIT)
            kinds_[static_cast<size_t>(selmask_KindRow(entity->Type()))].shown = 1;
        if ((flags & SELMASK_LAYERS_BIT) && CurrentLayerTable != nullptr)
            if (LayerItem* item = CurrentLayerTable->GetItem(entity->GetLayer()))
                item->flags |= SELMASK_LAYER_LISTED;
        if (flags & SELMASK_COLORS_BIT) {
            // Looked up without adding: a colour outside the table counts
            // under the last row and the program's table stays as it is.
            Color8 color;
            entity->GetColor(&color);
            const int found = gColorTable != nullptr ? gColorTable->FindRGB(color, -1, 0) : -1;
            // A failed search gives -1, and an index at or past the last row would not name a
            // table colour; both are counted under the last row, which keeps the index inside
            // colors_.
            const int row = found >= 0 && found < SELMASK_OTHER_COLOR_ROW ? found : SELMASK_OTHER_COLOR_ROW;
            colors_[static_cast<size_t>(row)].shown = 1;
        }
    }
}

// Brings the lists named by the flags up to date, refilling one only if its set of rows changed or
// the force bit is set. A refill also renews the selection marks, so without force a changed mask
// byte alone does not show up.
void kelSelectMaskDlgC::Refresh(int flags) {
    // Set while this window writes to the layer table. A refresh that arrives during that time,
    // forced or not, is dropped, so the layer list is not rebuilt while ReadLayerList is still
    // walking it by index.
    if (writing_)
        return;
    if (!(flags & SELMASK_FORCE_BIT)) {
        // Switching automatic refresh off matters only with used-only on, the one case that needs
        // the model scanned. The force bit passes both this test and the one for an open window.
        if (!MaskSettings().autoRefresh && MaskSettings().showUsedOnly)
            return;
        if (!IsOpen())
            return;
    }
    const bool force = (flags & SELMASK_FORCE_BIT) != 0;
    CollectShown(flags);
    if (flags & SELMASK_KINDS_BIT) {
        bool changed = force;
        for (const KindRow& row : kinds_)
            changed = changed || row.shown != row.shownBefore;
        if (changed)
            FillKindList();
    }
    if (flags & SELMASK_LAYERS_BIT) {
        bool changed = force;
        if (CurrentLayerTable != nullptr && !changed)
            ForEachLayer(*CurrentLayerTable, [&changed](int16_t, LayerItem& item) {
                changed = changed || ((item.flags & SELMASK_LAYER_LISTED) != 0) !=
                                         ((item.flags & SELMASK_LAYER_LISTED_BEFORE) != 0);
            });
        if (changed) {
            FillLayerList();
            // Collecting a second time makes the previous state equal to the present one. After
            // the colour list is filled here, the colour check further down finds no difference
            // and, unless forced, does not fill it again.
            CollectShown(SELMASK_KINDS_BIT | SELMASK_LAYERS_BIT | SELMASK_COLORS_BIT);
            FillColorList();
        }
    }
    if (flags & SELMASK_COLORS_BIT) {
        bool changed = force;
        for (const ColorRow& row : colors_)
            changed = changed || row.shown != row.shownBefore;
        if (changed)
            FillColorList();
    }
}

// A row is selected if at least one of its types is on, because several types can share a row.
// With only type 12 on, row 5 is selected although 16 and 17 are off.
void kelSelectMaskDlgC::FillKindList() {
    const PickRequest* mask = Mask();
    for (KindRow& row : kinds_)
        row.selected = 0;
    if (mask != nullptr)
        for (int type = 0; type < PICK_TYPE_ENTRIES; ++type)
            kinds_[static_cast<size_t>(selmask_KindRow(type))].selected |=
                mask->typeFilter[static_cast<size_t>(type)] != 0 ? 1 : 0;
    Refill(List(SELMASK_KINDS), [this](kelListControl& list) {
        int32_t index = 0;
        for (int row = 0; row < SELMASK_KIND_ROWS; ++row) {
            const KindRow& k = kinds_[static_cast<size_t>(row)];
            if (!k.shown)
                continue;
            list.AddString(IString_Text(kMaskKindTexts[static_cast<size_t>(row)]).c_str());
            // The index counts rows added to the list, not kind rows. If only kinds 0 and 5 are
            // shown, they are list rows 0 and 1, which is the counting ReadKindList repeats.
            list.SetSel(index++, k.selected != 0);
        }
    });
}

// Reads the selection by counting the shown rows again, so row.shown must still be what it was
// when the list was filled. Each shown row is then written to all its types: with row 5 selected,
// types 12, 16 and 17 all become 1.
void kelSelectMaskDlgC::ReadKindList() {
    kelListControl* list = List(SELMASK_KINDS);
    PickRequest* mask = Mask();
    if (list == nullptr || mask == nullptr)
        return;
    // The list holds the shown rows in row order.
    int32_t index = 0;
    for (KindRow& row : kinds_) {
        if (!row.shown)
            continue;
        bool on = false;
        // If the list cannot answer for a row, the row keeps the selection it had from the last
        // fill.
        if (list->GetSel(index++, &on))
            row.selected = on ? 1 : 0;
    }
    for (int type = 0; type < PICK_TYPE_ENTRIES; ++type) {
        const KindRow& row = kinds_[static_cast<size_t>(selmask_KindRow(type))];
        // Types of a hidden row keep their bytes, since the user had no row with which to change
        // them.
        if (row.shown)
            mask->typeFilter[static_cast<size_t>(type)] = row.selected != 0 ? 1 : 0;
    }
    // The mask now follows the user's choice, so SelectMask_Idle may no longer skip its reset, and
    // a press in the kinds list is handled as an ordinary one.
    allOn_ = 0;
}

// The selection shown is the table's own selectable state. Without a layer table the list is
// emptied, so no rows of an earlier table remain.
void kelSelectMaskDlgC::FillLayerList() {
    kelListControl* list = List(SELMASK_LAYERS);
    if (CurrentLayerTable == nullptr) {
        if (list != nullptr)
            list->ResetContent();
        return;
    }
    LayerClass& table = *CurrentLayerTable;
    Refill(list, [&table](kelListControl& l) {
        int32_t index = 0;
        ForEachLayer(table, [&](int16_t id, LayerItem& item) {
            if (!LayerIsListedKind(item) || (item.flags & SELMASK_LAYER_LISTED) == 0)
                return;
            l.AddItem(table.GetName(id).c_str(), id);
            l.SetSel(index++, table.IsSelectable(id) != 0);
        });
    });
}

void kelSelectMaskDlgC::ReadLayerList() {
    kelListControl* list = List(SELMASK_LAYERS);
    if (list == nullptr || CurrentLayerTable == nullptr)
        return;
    writing_ = true;
    intptr_t data = 0;
    // No count is needed: the loop ends at the first index for which the list has no item data.
    // Each row names its layer by id, so hidden layers are not touched.
    for (int32_t index = 0; list->GetItemData(index, &data); ++index) {
        bool on = false;
        if (data != kNoLayer && list->GetSel(index, &on))
            CurrentLayerTable->SetSelectable(static_cast<int16_t>(data), on ? 1 : 0);
    }
    writing_ = false;
    allOn_ = 0;
}

// Selects a row from its own byte in the colour filter, one byte to a row, unlike the kinds. With
// no mask the rows appear unselected.
void kelSelectMaskDlgC::FillColorList() {
    const PickRequest* mask = Mask();
    Refill(List(SELMASK_COLORS), [this, mask](kelListControl& list) {
        int32_t index = 0;
        for (int row = 0; row < SELMASK_COLOR_ROWS; ++row) {
            if (!colors_[static_cast<size_t>(row)].shown)
                continue;
            const std::string text =
                row == SELMASK_OTHER_COLOR_ROW
                    ? IString_Text(kMaskKindTexts[SELMASK_OTHER_KIND_ROW])
                    : std::string(gColorTable != nullptr ? gColorTable->EntryName(row) : "");
            list.AddString(text.c_str());
            list.SetSel(index++, mask != nullptr && mask->colorFilter[static_cast<size_t>(row)] != 0);
        }
    });
}

// Counts through the shown rows as FillColorList did; a hidden colour advances no index and keeps
// its byte.
void kelSelectMaskDlgC::ReadColorList() {
    kelListControl* list = List(SELMASK_COLORS);
    PickRequest* mask = Mask();
    if (list == nullptr || mask == nullptr)
        return;
    int32_t index = 0;
    for (int row = 0; row < SELMASK_COLOR_ROWS; ++row) {
        if (!colors_[static_cast<size_t>(row)].shown)
            continue;
        bool on = false;
        if (list->GetSel(index++, &on))
            mask->colorFilter[static_cast<size_t>(row)] = on ? 1 : 0;
    }
    allOn_ = 0;
}

// Any id other than the two tested is taken for the colour list, so callers must pass the id of
// one of the three lists.
void kelSelectMaskDlgC::ReadList(int32_t id) {
    if (id == SELMASK_KINDS)
        ReadKindList();
    else if (id == SELMASK_LAYERS)
        ReadLayerList();
    else
        ReadColorList();
}

// Writes the mask and the layer table first and fills the lists afterwards, because filling reads
// the selection back from both. It does not need the window to be open, which SelectMask_Idle
// relies on.
void kelSelectMaskDlgC::SelectAll() {
    SetAllBytes(1);
    if (CurrentLayerTable != nullptr) {
        writing_ = true;
        CurrentLayerTable->SetSelectableOnAll(1, static_cast<int>(LAYER_KIND_LAYER), 1, -1);
        writing_ = false;
    }
    FillKindList();
    FillLayerList();
    FillColorList();
    allOn_ = 1;
}

// Clears hidden rows as well: with used-only on, kinds, colours and layers that have no row at the
// moment also become unpickable.
void kelSelectMaskDlgC::SelectNone() {
    SetAllBytes(0);
    if (CurrentLayerTable != nullptr) {
        writing_ = true;
        CurrentLayerTable->SetSelectableOnAll(0, static_cast<int>(LAYER_KIND_LAYER), 1, -1);
        writing_ = false;
    }
    FillKindList();
    FillLayerList();
    FillColorList();
}

void kelSelectMaskDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    const bool isList =
        controlId == SELMASK_KINDS || controlId == SELMASK_LAYERS || controlId == SELMASK_COLORS;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_INIT) {
            {
                IniFile settings(SettingsPath(), true);
                MaskSettings().showUsedOnly = settings.GetBool(SELMASK_SECTION, kUsedOnlyKey, false);
                MaskSettings().autoRefresh = settings.GetBool(SELMASK_SECTION, kAutoRefreshKey, true);
            }
            // The box is set from the stored setting before the lists are filled, so both show the
            // same state from the start.
            if (auto* box = static_cast<kelCheckBtnControl*>(FindControl(SELMASK_USED_ONLY)))
                box->SetCheck(MaskSettings().showUsedOnly ? 1 : 0);
            // Forced, so the first fill depends neither on the window already counting as open nor
            // on the automatic refresh setting.
            Refresh(SELMASK_KINDS_BIT | SELMASK_LAYERS_BIT | SELMASK_COLORS_BIT | SELMASK_FORCE_BIT);
            event->result = 1;
            return;
        }
        if (event->code == KEL_DLG_CLOSE_REQUEST) {
            // The object stays in its holder after closing, so its rows and allOn_ are kept for
            // the next opening.
            Close();
            event->result = 1;
            return;
        }
    }
    if (controlId == SELMASK_KINDS && event->group == KEL_GROUP_RAW && event->code == KEL_RAW_MOUSEBTN &&
        (event->flags & KEL_FLAG_PRIMARY_DOWN) != 0 && allOn_) {
        // After All the first press makes only the pressed kind pickable
        // rather than taking it out of a fully selected list; the list then
        // takes the press itself.
        allOn_ = 0;
        // Suppose All was pressed and the user now presses the row of type 8. All type bytes
        // become 0 and the refilled list shows nothing selected; the list then selects the pressed
        // row, and the selection change lets ReadKindList set byte 8 alone to 1.
        if (PickRequest* mask = Mask())
            mask->typeFilter.fill(0);
        FillKindList();
        return;
    }
    // A double click selects every row of that one list. Unlike the All button it leaves hidden
    // rows and the other two lists alone.
    if (isList && event->group == KEL_GROUP_LIST && event->code == KEL_LIST_DBLCLK) {
        if (kelListControl* list = List(controlId)) {
            int32_t count = 0;
            list->GetCount(&count);
            for (int32_t i = 0; i < count; ++i)
                list->SetSel(i, true);
        }
        ReadList(controlId);
        event->result = 1;
        return;
    }
    if (isList && event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE) {
        ReadList(controlId);
        event->result = 1;
        return;
    }
    if (controlId == SELMASK_USED_ONLY && event->group == KEL_GROUP_CHECKBTN &&
        event->code == KEL_CHECK_CLICKED) {
        auto* box = static_cast<kelCheckBtnControl*>(FindControl(SELMASK_USED_ONLY));
        // The new setting must be in place before Refresh, since CollectShown reads it from there.
        // It is saved at once, because KEL_DLG_INIT loads it from the file again.
        MaskSettings().showUsedOnly = box != nullptr && box->IsChecked();
        {
            IniFile settings(SettingsPath(), true);
            settings.WriteBool(SELMASK_SECTION, kUsedOnlyKey, MaskSettings().showUsedOnly);
        }
        Refresh(SELMASK_KINDS_BIT | SELMASK_LAYERS_BIT | SELMASK_COLORS_BIT);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, SELMASK_ALL)) {
        SelectAll();
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, SELMASK_NONE)) {
        SelectNone();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// Null until the first toggle creates the window and again after it is deleted; a closed window is
// still returned.
kelSelectMaskDlgC* SelectMask_Window() {
    return Window().get();
}

bool SelectMask_Shown() {
    const kelSelectMaskDlgC* window = SelectMask_Window();
    return window != nullptr && window->IsOpen();
}

// Null deletes the window, which also saves its position. Otherwise the manager is used only when
// the window is created; an existing window keeps the one it was built with.
void SelectMask_Toggle(Selection* manager) {
    std::unique_ptr<kelSelectMaskDlgC>& window = Window();
    if (manager == nullptr) {
        window.reset();
        return;
    }
    if (window == nullptr) {
        window = std::make_unique<kelSelectMaskDlgC>(manager);
        if (window->Failed()) {
            window.reset();
            return;
        }
    }
    // The menu's check and state follow the window's own shown state, so a
    // window hidden by the palettes' reset opens again on the next toggle.
    if (window->IsOpen())
        window->Close();
    else
        window->DoModal();
}

// The startup and store flags are requests of their own and return before any refresh, startup
// being tested first. Other flags go to Refresh, and nothing happens if the window was never made.
void SelectMask_Show(int flags) {
    if (flags & SELMASK_SHOW_STARTUP) {
        IniFile settings(SettingsPath(), true);
        // The test for a shown window matters because SelectMask_Toggle would close one that is
        // already open. Without a stored value the window does not open.
        if (settings.GetBool(SELMASK_SECTION, kStartupKey, false) && gSelect != nullptr &&
            !SelectMask_Shown()) {
            SelectMask_Toggle(gSelect);
            selection_Host().SetLeaveTool(1);
        }
        return;
    }
    if (flags & SELMASK_SHOW_STORE) {
        IniFile settings(SettingsPath(), true);
        // Records whether the window is open now; the startup branch above reads the same key.
        settings.WriteBool(SELMASK_SECTION, kStartupKey, SelectMask_Shown());
        return;
    }
    if (kelSelectMaskDlgC* window = SelectMask_Window())
        window->Refresh(flags);
}

// Once the window is closed, makes everything pickable again, so a mask the user can no longer see
// does not go on limiting selection. An open window is left alone unless forced.
void SelectMask_Idle(int force) {
    kelSelectMaskDlgC* window = SelectMask_Window();
    if (window == nullptr || (window->IsOpen() && force == 0))
        return;
    // A mask already all on needs no reset: the idle pass runs on every
    // round of the main loop.
    if (window->AllOn() && force == 0)
        return;
    window->SelectAll();
}

// Undoes any collapse first, so the window is moved onto the screen in its expanded state. With
// onScreen zero it is closed but not deleted.
void SelectMask_ResetWindow(int onScreen) {
    kelSelectMaskDlgC* window = SelectMask_Window();
    if (window == nullptr)
        return;
    window->SetCollapseEdges(0, 0);
    window->Expand();
    if (onScreen != 0)
        win_KeepWindowOnScreen(window);
    else
        window->Close();
}
