// The Display page (see prefs_displaypage.h).
#include "modeling/dialogs/preferences/prefs_displaypage.h"

#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/ports/beep_port.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"

namespace {

// Edits the display settings of several object kinds through one set of controls. The array
// working holds a copy for each kind, and _ObjTypeNdx tells which one the controls show.
// _SynchControls carries values from the copy to the controls and _ReadControls carries them back,
// so the controls must be read before the index changes. Edge mode and edge colour go into the
// copy as soon as they are chosen, because the visible controls and the swatch depend on them.
// Save passes the whole array to the group, and Revert fetches it again.
constexpr const char* kDialogSection = "Preferences";
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kEtched = 0x2;
constexpr int16_t W = 236;
constexpr int16_t H = 120;
// The left edge of the fields: 236 / 2 - 15 = 103. Labels end 4 units before it, at 99, and fields
// reach to W - 8 = 228.
constexpr int16_t E = W / 2 - 15;

Color8 ToColor8(const PrefsColor& c) {
    return Color8(c.red, c.green, c.blue);
}

PrefsColor ToPrefs(const Color8& c) {
    return PrefsColor{c.red, c.green, c.blue};
}

template <std::size_t N>
void Fill(kelDropDownControl* list, const std::array<kelDisplayPrefsGroup::Choice, N>& choices) {
    // Entries go in by array order, and PositionOf and SelectedValue take a list position as an
    // array index, so the list must not sort its entries.
    if (list != nullptr)
        for (const auto& choice : choices)
            list->AddString(IString_Text(choice.text).c_str());
}

// The position of a value among the choices, or 0.
template <std::size_t N>
int32_t PositionOf(const std::array<kelDisplayPrefsGroup::Choice, N>& choices, uint8_t value) {
    for (std::size_t i = 0; i < N; ++i)
        if (choices[i].value == value)
            return static_cast<int32_t>(i);
    return 0;
}

// The value of the selected position; the fallback for a position past the choices.
template <std::size_t N>
bool SelectedValue(kelDropDownControl* list, const std::array<kelDisplayPrefsGroup::Choice, N>& choices,
                   uint8_t fallback, uint8_t* value) {
    int32_t index = -1;
    // Without a selection *value is left alone, so a caller that passes a setting's address keeps
    // the old setting.
    if (list == nullptr || !list->GetCurSel(&index, nullptr, 0) || index < 0)
        return false;
    *value = static_cast<std::size_t>(index) < N ? choices[static_cast<std::size_t>(index)].value : fallback;
    return true;
}

}  // namespace

kelDisplayPrefsPage::kelDisplayPrefsPage(kelDisplayPrefsGroup& group, kelDialog* dialog,
                                         kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), display_(group), dialog_(dialog) {
    if (dialog_ == nullptr || !Join(list))
        return;
    const auto label = [this](int32_t id, uint32_t text, const char* fallback, int16_t top) {
        Place(new kelTextControl(dialog_, id, 4, IString_Text(text, fallback).c_str(),
                                 UnitRect(4, top, E - 4, static_cast<int16_t>(top + 13))));
    };
    const auto dropDown = [this](int32_t id, int16_t top) {
        // The rectangle's height of H units covers the opened list, not just the closed field. A
        // drop-down that could not be placed is returned as null, which the later code tests for.
        auto* made = new kelDropDownControl(dialog_, id, kTabStop, UnitRect(E, top, W - 8, H + top));
        return Place(made) ? made : nullptr;
    };
    // The frame goes first: a control made later lies above it and takes the clicks.
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 26, W, 229)));
    label(-1, 2605, "Object type:", 3);
    kind_ = dropDown(DISPPAGE_KIND, 0);
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(7038, "Display of new objects").c_str(),
                             UnitRect(4, 28, 150, 40)));
    label(-1, 2111, "Resolution:", 46);
    resolution_ = dropDown(DISPPAGE_RESOLUTION, 43);
    label(DISPPAGE_ISOU_LABEL, 7032, "Iso lines in U:", 72);
    Place(new kelEditControl(dialog_, DISPPAGE_ISOU, 0, "", UnitRect(E, 69, W - 8, 90)));
    label(DISPPAGE_ISOV_LABEL, 7033, "Iso lines in V:", 98);
    Place(new kelEditControl(dialog_, DISPPAGE_ISOV, 0, "", UnitRect(E, 95, W - 8, 116)));
    label(DISPPAGE_SILHOUETTE_LABEL, 7034, "Silhouette:", 124);
    silhouette_ = dropDown(DISPPAGE_SILHOUETTE, 121);
    label(DISPPAGE_EDGE_LABEL, 7039, "Edge colour:", 150);
    edgeMode_ = dropDown(DISPPAGE_EDGE_MODE, 147);
    Place(new kelPushBtnControl(dialog_, DISPPAGE_EDGE_COLOR, 0, IString_Text(2597, "Choose...").c_str(),
                                UnitRect(E - 79, 173, E - 29, 192)));
    Place(new kelTextControl(dialog_, DISPPAGE_EDGE_NAME, 0, "", UnitRect(E, 176, W - 8, 189)));
    transparent_ = new kelCheckBtnControl(dialog_, DISPPAGE_TRANSPARENT, 0,
                                          IString_Text(7046, "New objects transparent").c_str(),
                                          UnitRect(4, 201, W - 4, 220));
    if (!Place(transparent_))
        transparent_ = nullptr;
    // This text and the slider overlap the check box above, which is possible because Activate
    // hides both of them.
    Place(new kelTextControl(dialog_, DISPPAGE_TRANSPARENCY_TEXT, 4, "0", UnitRect(E, 196, E + 30, 209)));
    slider_ =
        new kelSliderControl(dialog_, DISPPAGE_TRANSPARENCY, kTabStop, UnitRect(E + 34, 196, W - 8, 209));
    if (!Place(slider_))
        slider_ = nullptr;
    const kelRect area = PageArea();
    // The swatch is painted into the dialog's window, so its page position is moved by the page's
    // origin. It spans 78 to 99, between the button ending at 74 and the field at 103.
    swatch_ = UnitRect(E - 25, 171, E - 4, 192).Offset(area.left, area.top);
    // The lists must be filled before the remembered kind is looked up by its text below.
    Fill(kind_, kelDisplayPrefsGroup::kKinds);
    Fill(resolution_, kelDisplayPrefsGroup::kResolutions);
    Fill(silhouette_, kelDisplayPrefsGroup::kSilhouettes);
    Fill(edgeMode_, kelDisplayPrefsGroup::kEdgeModes);
    // The kind shown last; an unknown text (another language's) shows curves.
    _ObjTypeNdx = 0;
    if (kind_ != nullptr) {
        const std::string last = IniFile(dialog_->GetIniFileName(nullptr, 0), false)
                                     .GetText(kDialogSection, DISPPAGE_LAST_OBJTYPE, "");
        int32_t index = -1;
        // Each step depends on the one before it, and a failure anywhere gives kind 0. The upper
        // limit matters because the index later selects an element of working.
        if (last.empty() || !kind_->SelectString(last.c_str()) || !kind_->GetCurSel(&index, nullptr, 0) ||
            index < 0 || index >= PREFS_DISPLAY_KINDS)
            index = 0;
        _ObjTypeNdx = index;
        kind_->SetCurSel(index);
    }
    if (slider_ != nullptr) {
        slider_->SetValueRange(0.0, 100.0, 100);
        slider_->SetLineSizeValue(1.0);
        slider_->SetPageSizeValue(20.0);
        slider_->SetValue(display_.SPTransparency);
    }
    // Comes last because it fills the working copies and shows the kind chosen above. During
    // construction the call reaches this class's own version, even if a class derived from it
    // overrides Revert.
    Revert();
}

void kelDisplayPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    // A group of another type gets no page. The new page joins the list in its constructor, so the
    // pointer is not kept here.
    if (auto* display = dynamic_cast<kelDisplayPrefsGroup*>(&group))
        new kelDisplayPrefsPage(*display, dialog, list);
}

// Modes 0 and 1 follow the foreground and background preferences, or their built-in values while
// there is no colour group. Mode 3 is the kind's own colour; mode 2 and unknown values give a
// light grey.
Color8 kelDisplayPrefsPage::EdgeModeColor(uint8_t mode) const {
    const kelColorPrefsGroup* colors = gPrefsMgr != nullptr ? gPrefsMgr->colors : nullptr;
    switch (mode) {
        case 0:
            return ToColor8(colors != nullptr ? *colors->GetForegroundColor()
                                              : kelColorPrefsGroup::kForegroundBuiltIn);
        case 1:
            return ToColor8(colors != nullptr ? *colors->GetBackgroundColor()
                                              : kelColorPrefsGroup::kBackgroundBuiltIn);
        case 3:
            return ToColor8(Kind().EdgeColor);
        default:
            return Color8(192, 192, 192);
    }
}

void kelDisplayPrefsPage::_SynchControls() {
    if (dialog_ == nullptr)
        return;
    if (slider_ != nullptr)
        slider_->SetValue(transparency);
    dialog_->SetItemLong(DISPPAGE_TRANSPARENCY_TEXT, transparency);
    // Applied at once and not only on Save, so a Revert also puts the display back to the group's
    // transparency.
    PREFS_ApplyTransparency(transparency);
    const DisplayKindSettings& k = Kind();
    if (resolution_ != nullptr)
        resolution_->SetCurSel(PositionOf(kelDisplayPrefsGroup::kResolutions, k.Resolution));
    dialog_->SetItemShort(DISPPAGE_ISOU, k.IsoU);
    dialog_->SetItemShort(DISPPAGE_ISOV, k.IsoV);
    if (silhouette_ != nullptr)
        silhouette_->SetCurSel(PositionOf(kelDisplayPrefsGroup::kSilhouettes, k.Silhouette));
    if (transparent_ != nullptr)
        transparent_->SetCheck(k.TransparentByDefault != 0 ? 1 : 0);
    // The list and the visibility of the edge controls follow the mode first, then the name and
    // the swatch follow the colour.
    _SelectEdgeMode();
    _ShowEdgeColor();
}

// The kind is a parameter because OnKind calls this when the drop-down already shows the new kind
// while the other controls still hold the old one's values. Controls hidden for kind 0 are read
// too; they hold what _SynchControls put there for that kind.
void kelDisplayPrefsPage::_ReadControls(int32_t kind) {
    if (dialog_ == nullptr || kind < 0 || kind >= PREFS_DISPLAY_KINDS)
        return;
    DisplayKindSettings& k = working[static_cast<std::size_t>(kind)];
    SelectedValue(resolution_, kelDisplayPrefsGroup::kResolutions, 2, &k.Resolution);
    // A count that is no number keeps the value, with a beep for the user.
    for (const auto& [id, value] : {std::pair{DISPPAGE_ISOU, &k.IsoU}, std::pair{DISPPAGE_ISOV, &k.IsoV}}) {
        int16_t typed = 0;
        if (dialog_->GetItemShort(id, &typed) == 1)
            *value = typed;
        else
            beep_Port().win_Beep();
    }
    SelectedValue(silhouette_, kelDisplayPrefsGroup::kSilhouettes, 2, &k.Silhouette);
    SelectedValue(edgeMode_, kelDisplayPrefsGroup::kEdgeModes, 3, &k.EdgeMode);
    if (transparent_ != nullptr)
        k.TransparentByDefault = transparent_->IsChecked() ? 1 : 0;
}

void kelDisplayPrefsPage::_ShowKindControls() {
    if (dialog_ == nullptr)
        return;
    // Kind 0 has none of these settings on show. IsActive is needed because Revert also runs for
    // pages that are not in front, and ShowItem would then put this page's controls over another
    // page.
    const bool shown = _ObjTypeNdx != 0 && IsActive();
    for (int32_t id : {DISPPAGE_ISOU_LABEL, DISPPAGE_ISOU, DISPPAGE_ISOV_LABEL, DISPPAGE_ISOV,
                       DISPPAGE_SILHOUETTE_LABEL, DISPPAGE_SILHOUETTE, DISPPAGE_TRANSPARENT})
        dialog_->ShowItem(id, shown);
    _ShowEdgeControls();
}

void kelDisplayPrefsPage::_ShowEdgeControls() {
    if (dialog_ == nullptr)
        return;
    const bool kind = _ObjTypeNdx != 0 && IsActive();
    // Mode 3 shows the button and the colour's name, modes 0 and 1 only the name since their
    // colour is set elsewhere, and mode 2 neither.
    const uint8_t mode = Kind().EdgeMode;
    dialog_->ShowItem(DISPPAGE_EDGE_LABEL, kind);
    dialog_->ShowItem(DISPPAGE_EDGE_MODE, kind);
    dialog_->ShowItem(DISPPAGE_EDGE_COLOR, kind && mode == 3);
    dialog_->ShowItem(DISPPAGE_EDGE_NAME, kind && mode != 2);
}

void kelDisplayPrefsPage::_ShowEdgeColor() {
    if (dialog_ == nullptr)
        return;
    // The name is set even while its text is hidden, so it is right when the text appears. The
    // swatch is only invalidated here; the paint event draws it.
    dialog_->SetItemText(DISPPAGE_EDGE_NAME, ColourName(EdgeModeColor(Kind().EdgeMode)).c_str());
    InvalidateArea(dialog_, swatch_);
}

void kelDisplayPrefsPage::_SelectEdgeMode() {
    if (edgeMode_ != nullptr)
        edgeMode_->SetCurSel(PositionOf(kelDisplayPrefsGroup::kEdgeModes, Kind().EdgeMode));
    _ShowEdgeControls();
}

void kelDisplayPrefsPage::PaintSwatch() const {
    const uint8_t mode = Kind().EdgeMode;
    // Kind 0 and mode 2 have no colour to show, but the area is still painted over so that an
    // earlier swatch does not remain.
    if (_ObjTypeNdx != 0 && mode != 2) {
        // The qualified name is required: the PaintSwatch without parameters in this class hides
        // the base class's version.
        kelPrefsCtlPage::PaintSwatch(swatch_, EdgeModeColor(mode));
        return;
    }
    // Nothing to show: the dialog's face colour.
    win2d_SetColor(Color8(240, 240, 240));
    win2d_FillRect(2, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
}

void kelDisplayPrefsPage::Activate(bool active, bool setFocus) {
    // The base class goes first, because _ShowKindControls asks IsActive and then hides again what
    // the shown kind does not use.
    kelPrefsCtlPage::Activate(active, setFocus);
    if (active)
        _ShowKindControls();
    // The transparency is set where the drawing is: never on this page.
    if (dialog_ != nullptr) {
        dialog_->HideItem(DISPPAGE_TRANSPARENCY_TEXT);
        dialog_->HideItem(DISPPAGE_TRANSPARENCY);
    }
    // Needed when the page is left too, so that the swatch's area is repainted without it.
    _ShowEdgeColor();
}

void kelDisplayPrefsPage::OnKind() {
    int32_t index = -1;
    if (kind_ == nullptr || !kind_->GetCurSel(&index, nullptr, 0) || index == _ObjTypeNdx || index < 0 ||
        index >= PREFS_DISPLAY_KINDS)
        return;
    // From kind 1 to kind 2, the controls are first read into working[1], then the index moves and
    // the controls are filled from working[2]. In another order the edits of kind 1 would be lost
    // or would land in kind 2.
    _ReadControls(_ObjTypeNdx);
    _ObjTypeNdx = index;
    _ShowKindControls();
    _SynchControls();
}

void kelDisplayPrefsPage::OnEdgeMode() {
    uint8_t mode = 0;
    // Choosing the same mode again changes nothing. A new one must be in the copy before the two
    // calls below, since both take the mode from there.
    if (!SelectedValue(edgeMode_, kelDisplayPrefsGroup::kEdgeModes, 3, &mode) || mode == Kind().EdgeMode)
        return;
    Kind().EdgeMode = mode;
    _ShowEdgeControls();
    _ShowEdgeColor();
}

void kelDisplayPrefsPage::OnChooseColor() {
    // The chooser gets a local copy, so the working colour changes only when the result is 1.
    Color8 colour = ToColor8(Kind().EdgeColor);
    if (win2d_ChooseColor(-1, &colour, reinterpret_cast<intptr_t>(dialog_->GetHwnd())) != 1)
        return;
    Kind().EdgeColor = ToPrefs(colour);
    _ShowEdgeColor();
}

void kelDisplayPrefsPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr || dialog_ == nullptr)
        return;
    if (event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_PAINT && IsActive()) {
            // The list and the edge controls are matched to the working mode before the swatch is
            // painted from the same mode.
            _SelectEdgeMode();
            win2d_BeginControlDraw(dialog_->GetHwnd());
            PaintSwatch();
            event->result = 1;
        }
        return;
    }
    // The two selection events leave the result unset, so the base dialog receives them as well;
    // the button press is marked as handled.
    if (controlId == DISPPAGE_KIND && event->code == KEL_LIST_SELCHANGE) {
        OnKind();
    } else if (controlId == DISPPAGE_EDGE_MODE && event->code == KEL_LIST_SELCHANGE) {
        OnEdgeMode();
    } else if (controlId == DISPPAGE_EDGE_COLOR && event->group == KEL_GROUP_PUSHBTN &&
               event->code == KEL_BTN_PRESSED) {
        OnChooseColor();
        event->result = 1;
    }
}

void kelDisplayPrefsPage::Save() {
    // Only the shown kind has edits still in its controls; the others were read when OnKind left
    // them.
    _ReadControls(_ObjTypeNdx);
    double value = 0.0;
    if (slider_ != nullptr && slider_->GetValue(&value)) {
        display_.SPTransparency = value;
        PREFS_ApplyTransparency(value);
    }
    // All kinds go over together, before the base Save, so that the group is complete when that
    // runs.
    display_.current = working;
    char shown[64] = {};
    // The kind is remembered by its text, which the constructor looks up in the list again. An
    // empty selection leaves the stored entry alone.
    if (kind_ != nullptr && dialog_ != nullptr && kind_->GetSelText(shown, sizeof shown) && shown[0] != '\0')
        IniFile(dialog_->GetIniFileName(nullptr, 0), true)
            .WriteString(kDialogSection, DISPPAGE_LAST_OBJTYPE, shown);
    kelPrefsCtlPage::Save();
}

void kelDisplayPrefsPage::Revert() {
    // Replaces the copies of all kinds, so edits made to kinds not on show are dropped as well.
    working = display_.current;
    // The fraction is cut off, not rounded: 37.6 is shown and applied as 37.
    transparency = static_cast<int32_t>(display_.SPTransparency);
    _ShowKindControls();
    _SynchControls();
}
