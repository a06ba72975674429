// The Model To Sheet dialog (see drawwiz_dialog.h).
#include "modeling/dialogs/drafting/drawwiz_dialog.h"

#include <strings.h>

#include <cmath>
#include <string>

#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/drafting/penstyles/penstyle_dropdown.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/keluserobj.h"

namespace {

// Runs the modal choice of layout, view methods, scale and edge pen styles, and writes the result
// into the caller's DrawingSheetSettings only when OK is accepted. The constructor seeds its
// members from that record, lays the values remembered in the ini over them, then lets a scale
// proposed for the layout replace the remembered one. While the dialog is open, HandleEvent keeps
// the members and the enabled state of the controls in step. OnOk checks the scale, fills the
// record, ends the dialog and has SaveSettings write the ini from the filled record. Method codes
// have a stored and a shown form, converted on the way in and out.
constexpr const char* kSection = "Model To Sheet";
constexpr short kLayoutsFolder = 1;
constexpr uint32_t kTitle = 2198;
constexpr uint32_t kLayoutLabel = 2199;
constexpr uint32_t kShadedLabel = 5881;
constexpr uint32_t kWireframeLabel = 4464;
constexpr uint32_t kGroupText = 5799;
constexpr uint32_t kUseLayoutText = 5298;
constexpr uint32_t kZoomText = 3412;
constexpr uint32_t kScaleFieldLabel = 10191;
constexpr uint32_t kOkText = 128;
constexpr uint32_t kCancelText = 129;
constexpr uint32_t kDefaultStyleName = 4782;
// One index runs through kStyleLabels, kStyleKeys, kStyleDefaultsNamed, styles_, stylesOpened_ and
// the record's edgePenChoice, so a reordering must be made in all of them together.
constexpr uint32_t kStyleLabels[5] = {2339, 2338, 4773, 4774, 4775};
// LoadSettings and SaveSettings both use these strings as ini keys, so changing a spelling loses
// the style remembered under the old one.
constexpr const char* kStyleKeys[5] = {"VisbileStyle", "HiddenStyle", "HolesStyle", "TangentStyle",
                                       "OutlineStyle"};
// Visible and tangent edges default to the style named by the text; the others to none.
constexpr bool kStyleDefaultsNamed[5] = {true, false, false, true, false};
// The settings' choice of the model's own pen, which the lists show as "no style".
constexpr int32_t kSettingsModelPen = 1;

// Relies on the ids of the view, shaded and wireframe lists being consecutive: the result indexes
// lists_ and methods_ as 0, 1 and 2. There is no range check here; Method makes its own.
int ListIndex(int32_t listId) {
    return listId - DRAWWIZ_VIEW_METHOD;
}

// The text of a method code (the photo-rendered ones carry their text).
std::string MethodText(int32_t code) {
    // Each code in the tables of drawwiz_Methods needs a case here, or its list item appears with
    // blank text.
    switch (code) {
        case DRAWWIZ_HIDDEN_LINE_SHOWN:
            return IString_Text(2223);
        case 20:
            return IString_Text(2224);
        case 0:
            return IString_Text(10192);
        case 2:
            return IString_Text(4697);
        case 3:
            return IString_Text(4698);
        case 5:
            return IString_Text(4699);
        case 17:
            return "Photo-Rendered";
        case 18:
            return "Photo-Rendered with Edges";
        case 19:
            return "Photo-Rendered (no materials)";
        default:
            return "";
    }
}

// Only the hidden-line code differs between the record and the lists; other codes pass through
// unchanged. The ini holds the stored form too, so this conversion must come after LoadSettings.
int32_t Shown(int32_t stored) {
    return stored == DRAWWIZ_HIDDEN_LINE_STORED ? DRAWWIZ_HIDDEN_LINE_SHOWN : stored;
}

// Undoes Shown before a code goes into the record. OnOk applies it to the view and wireframe
// methods only, since the shaded table has no hidden-line entry.
int32_t Stored(int32_t shown) {
    return shown == DRAWWIZ_HIDDEN_LINE_SHOWN ? DRAWWIZ_HIDDEN_LINE_STORED : shown;
}

// The settings' edge choice as a pen-style list value, and back.
int32_t StyleOfChoice(int32_t choice) {
    return choice == kSettingsModelPen ? 0 : choice;
}
// Not an exact inverse of StyleOfChoice: choices 0 and 1 both show as style 0, and style 0 comes
// back as 1. OnOk therefore writes a choice only if its style changed, so an untouched 0 stays 0.
int32_t ChoiceOfStyle(int32_t style) {
    return style == 0 ? kSettingsModelPen : style;
}

}  // namespace

// The order of the codes matters as well as their values, because FillMethods adds items in this
// order and other methods test positions. Index 0 of the shaded and wireframe lists is code 0,
// which UpdateOkButton takes as drawing nothing, and index 1 of the wireframe list is the
// hidden-line method that UpdateStyleControls looks for. The vectors are static, so the returned
// reference stays valid.
const std::vector<int32_t>& drawwiz_Methods(int32_t listId) {
    static const std::vector<int32_t> kView = {DRAWWIZ_HIDDEN_LINE_SHOWN, 20, 2, 3, 5, 17, 18, 19};
    static const std::vector<int32_t> kShaded = {0, 2, 3, 5, 17, 19};
    static const std::vector<int32_t> kWireframe = {0, DRAWWIZ_HIDDEN_LINE_SHOWN, 20};
    static const std::vector<int32_t> kNone;
    switch (listId) {
        case DRAWWIZ_VIEW_METHOD:
            return kView;
        case DRAWWIZ_SHADED:
            return kShaded;
        case DRAWWIZ_WIREFRAME:
            return kWireframe;
        default:
            return kNone;
    }
}

kelDrawWizDlgC::kelDrawWizDlgC(DrawingSheetSettings* settings, int32_t helpValue, uint32_t flags)
    : kelDialog(DRAWWIZ_DIALOG, IString_Text(kTitle).c_str(), dlg_UnitBox(261, 302), flags, helpValue,
                kSection),
      settings_(settings) {
    kelFolder layouts(kLayoutsFolder, "", "");
    layouts.Sort(1);
    for (int i = 0; i < layouts.GetCount(); ++i) {
        std::string name, path;
        // Name and path are stored only when both can be read, which keeps the two vectors
        // parallel: a list index picks the name and the path of the same layout.
        if (layouts.GetName(i, name) != 0 && layouts.GetFullPath(i, path) != 0) {
            layoutNames_.push_back(name);
            layoutPaths_.push_back(path);
        }
    }
    if (settings_ != nullptr) {
        scale_ = settings_->viewScale;
        methods_[0] = settings_->viewDrawMode;
        // The shaded list (index 1) goes with viewHiddenLineMode and the wireframe list (index 2)
        // with viewShadeMode. OnOk and SaveSettings use the same pairing, so it must be changed in
        // all three places or not at all.
        methods_[1] = settings_->viewHiddenLineMode;
        methods_[2] = settings_->viewShadeMode;
        for (size_t i = 0; i < 5; ++i)
            styles_[i] = StyleOfChoice(settings_->edgePenChoice[i]);
        useLayoutSettings_ = settings_->scaleOne != 0 ? 1 : 0;
        zoomExtents_ = settings_->fitViews != 0 ? 1 : 0;
    }
    // What the settings' own choices show as: a list that still shows it keeps the settings' value.
    stylesOpened_ = styles_;
    // The first layout is the fallback when the ini names none or names one that is no longer in
    // the folder.
    layoutIndex_ = 0;
    LoadPosition(0);

    const uint32_t rightAligned = 0x4;
    AddControl(new kelTextControl(this, -1, rightAligned, IString_Text(kLayoutLabel).c_str(),
                                  dlg_UnitRect(6, 10, 90, 22)));
    layoutList_ = new kelDropDownControl(this, DRAWWIZ_LAYOUT, 0, dlg_UnitRect(94, 8, 254, 100));
    AddControl(layoutList_);
    AddControl(new kelTextControl(this, -1, rightAligned, IString_Text(kShadedLabel).c_str(),
                                  dlg_UnitRect(6, 30, 90, 42)));
    // The view method follows the record unseen: it stands outside the dialog.
    lists_[0] = new kelDropDownControl(this, DRAWWIZ_VIEW_METHOD, KEL_OBJ_ITEM_DATA,
                                       dlg_UnitRect(10000, 10000, 10100, 10100));
    AddControl(lists_[0]);
    lists_[1] =
        new kelDropDownControl(this, DRAWWIZ_SHADED, KEL_OBJ_ITEM_DATA, dlg_UnitRect(94, 28, 254, 120));
    AddControl(lists_[1]);
    AddControl(new kelTextControl(this, -1, rightAligned, IString_Text(kWireframeLabel).c_str(),
                                  dlg_UnitRect(6, 50, 90, 62)));
    lists_[2] =
        new kelDropDownControl(this, DRAWWIZ_WIREFRAME, KEL_OBJ_ITEM_DATA, dlg_UnitRect(94, 48, 254, 120));
    AddControl(lists_[2]);
    AddControl(new kelGroupControl(this, DRAWWIZ_GROUP, 0, IString_Text(kGroupText).c_str(),
                                   dlg_UnitRect(4, 68, 256, 272)));
    useLayout_ = new kelCheckBtnControl(this, DRAWWIZ_USE_LAYOUT, 0, IString_Text(kUseLayoutText).c_str(),
                                        dlg_UnitRect(12, 82, 250, 94));
    AddControl(useLayout_);
    zoom_ = new kelCheckBtnControl(this, DRAWWIZ_ZOOM_EXTENTS, 0, IString_Text(kZoomText).c_str(),
                                   dlg_UnitRect(12, 98, 250, 110));
    AddControl(zoom_);
    AddControl(new kelTextControl(this, -1, rightAligned, IString_Text(kScaleFieldLabel).c_str(),
                                  dlg_UnitRect(6, 118, 90, 130)));
    scaleField_ = new kelEditControl(this, DRAWWIZ_SCALE, 0, "", dlg_UnitRect(94, 116, 180, 130));
    AddControl(scaleField_);
    for (int i = 0; i < 5; ++i) {
        // Rows are 24 units apart: i = 0 starts at 140 and i = 4 at 236, whose label ends at 250,
        // inside the group that ends at 272. The lower edge of each list, top + 120, reaches
        // beyond its row.
        const auto top = static_cast<int16_t>(140 + i * 24);
        AddControl(new kelTextControl(this, DRAWWIZ_STYLE_LABEL_FIRST + i, rightAligned,
                                      IString_Text(kStyleLabels[i]).c_str(),
                                      dlg_UnitRect(6, top + 2, 90, top + 14)));
        // Each list is given the address of its own styles_ element, and OnOk reads the styles
        // from there; HandleEvent has no case for these lists. LoadSettings fills the elements
        // after this point.
        styleLists_[i] = new kelPenStyleDropDownControl(this, DRAWWIZ_STYLE_FIRST + i, 0,
                                                        dlg_UnitRect(94, top, 250, top + 120),
                                                        &styles_[static_cast<size_t>(i)]);
        AddControl(styleLists_[i]);
    }
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOkText).c_str(),
                                     dlg_UnitRect(60, 278, 124, 296)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancelText).c_str(),
                                     dlg_UnitRect(136, 278, 200, 296)));
    for (const std::string& name : layoutNames_)
        layoutList_->AddString(name.c_str());

    // Must follow the folder scan, whose names it searches, and the copy into stylesOpened_. A
    // remembered style that differs from the record's then counts as a change, and OnOk writes it.
    LoadSettings();
    // The scale proposed for the selection on the layout shown replaces the one
    // remembered from another part.
    proposed_ = Proposal(layoutIndex_);
    if (proposed_ > 0)
        scale_ = proposed_;
    methods_[0] = Shown(methods_[0]);
    methods_[2] = Shown(methods_[2]);
    for (int i = 0; i < 3; ++i)
        FillMethods(lists_[i], DRAWWIZ_VIEW_METHOD + i, methods_[i]);
    if (!layoutNames_.empty())
        layoutList_->SetCurSel(layoutIndex_);
}

// The position is saved however the dialog ended, while the choices go to the ini only through
// OnOk.
kelDrawWizDlgC::~kelDrawWizDlgC() {
    SavePosition();
}

// Returns 0 for "no proposal": no settings, no callback, a layout index out of range (such as -1
// for no selection), or a scale that is not finite or lies below DRAWWIZ_MIN_SCALE. Callers test
// for a value above 0.
double kelDrawWizDlgC::Proposal(int32_t layout) const {
    if (settings_ == nullptr || !settings_->proposeScale || layout < 0 ||
        layout >= static_cast<int32_t>(layoutPaths_.size()))
        return 0;
    const double scale = settings_->proposeScale(layoutPaths_[static_cast<size_t>(layout)], settings_->views);
    return std::isfinite(scale) && scale >= DRAWWIZ_MIN_SCALE ? scale : 0;
}

void kelDrawWizDlgC::OnLayoutChosen() {
    int32_t chosen = -1;
    layoutList_->GetCurSel(&chosen, nullptr, 0);
    double typed = 0;
    // A scale the user typed stays; the one proposed follows the layout.
    const bool proposedShown = proposed_ > 0 && scaleField_->GetDouble(&typed) != 0 &&
                               std::abs(typed - proposed_) <= 1e-9 * proposed_;
    // Replaced only after the comparison above, which needs the old proposal. If the new layout
    // has none, the field keeps its number and proposed_ becomes 0, so later layout changes leave
    // the field alone as well.
    proposed_ = Proposal(chosen);
    if (proposedShown && proposed_ > 0) {
        scale_ = proposed_;
        scaleField_->SetDouble(scale_, 0, 16);
        UpdateOkButton();
    }
}

void kelDrawWizDlgC::FillMethods(kelDropDownControl* list, int32_t listId, int32_t value) {
    const std::vector<int32_t>& codes = drawwiz_Methods(listId);
    for (int32_t code : codes)
        list->AddItem(MethodText(code).c_str(), code);
    int32_t found = -1;
    // A stored code no item carries leaves the list without a selection.
    if (!list->SelectByData(value, &found))
        list->SetCurSel(-1);
}

// Gives the code in its shown form, as last loaded or chosen, and -1 for an id that is not one of
// the three method lists.
int32_t kelDrawWizDlgC::Method(int32_t listId) const {
    const int i = ListIndex(listId);
    return i >= 0 && i < 3 ? methods_[i] : -1;
}

void kelDrawWizDlgC::LoadSettings() {
    char name[256];
    IniFile ini(GetIniFileName(nullptr, 0), true);
    const std::string layout = ini.GetText(kSection, "Layout", "");
    // The layout is remembered by name, compared without regard to case, so it is found again even
    // if files added to the folder have shifted its index.
    if (!layout.empty())
        for (size_t i = 0; i < layoutNames_.size(); ++i)
            if (strcasecmp(layoutNames_[i].c_str(), layout.c_str()) == 0) {
                layoutIndex_ = static_cast<int32_t>(i);
                break;
            }
    methods_[1] = static_cast<int32_t>(ini.GetUINT32(kSection, "ShadedMode", 5));
    methods_[2] = static_cast<int32_t>(ini.GetUINT32(kSection, "WireframeMode", DRAWWIZ_HIDDEN_LINE_STORED));
    methods_[0] = static_cast<int32_t>(ini.GetUINT32(kSection, "Method", DRAWWIZ_HIDDEN_LINE_STORED));
    bool isDefault = false;
    const double scale = ini.GetDFLOAT(kSection, "Scale", 1.0, &isDefault);
    // Only infinities and NaN are replaced here; the lower limit is left to OnOk, which checks the
    // number in the field.
    scale_ = std::isfinite(scale) ? scale : 1.0;
    useLayoutSettings_ = ini.GetBool(kSection, "UseLayoutSettings", false) ? 1 : 0;
    zoomExtents_ = ini.GetBool(kSection, "ZoomExtents", false) ? 1 : 0;
    const std::string named = IString_Text(kDefaultStyleName);
    const PenStyleList* pens = penstyle_List();
    for (size_t i = 0; i < 5; ++i) {
        const std::string text =
            ini.GetText(kSection, kStyleKeys[i], kStyleDefaultsNamed[i] ? named.c_str() : "");
        // An empty text keeps the style already taken from the settings record. A name that is
        // present replaces it, or gives 0 (no style) when there is no pen list.
        if (text.empty())
            continue;
        STR_CopyN(name, text.c_str(), sizeof name);
        styles_[i] = pens != nullptr ? pens->FindByName(name) : 0;
    }
}

// Writes the methods and the scale from the record rather than from the members, so OnOk must have
// filled the record first. That also puts the stored method codes in the ini, which is the form
// LoadSettings expects.
void kelDrawWizDlgC::SaveSettings() {
    if (settings_ == nullptr)
        return;
    IniFile ini(GetIniFileName(nullptr, 0), true);
    ini.WriteString(kSection, "Layout", layoutName_.c_str());
    ini.WriteUINT32(kSection, "Method", static_cast<uint32_t>(settings_->viewDrawMode));
    ini.WriteUINT32(kSection, "ShadedMode", static_cast<uint32_t>(settings_->viewHiddenLineMode));
    ini.WriteUINT32(kSection, "WireframeMode", static_cast<uint32_t>(settings_->viewShadeMode));
    ini.WriteDFLOAT(kSection, "Scale", settings_->viewScale);
    ini.WriteBool(kSection, "UseLayoutSettings", useLayoutSettings_ != 0);
    ini.WriteBool(kSection, "ZoomExtents", zoomExtents_ != 0);
    const PenStyleList* pens = penstyle_List();
    for (size_t i = 0; i < 5; ++i) {
        // Only the low byte of a style value selects the pen. A value without a pen in the list is
        // saved as an empty text.
        const PenStyle* style = pens != nullptr ? pens->Get(styles_[i] & 0xFF) : nullptr;
        ini.WriteString(kSection, kStyleKeys[i], style != nullptr ? style->name.c_str() : "");
    }
}

// OK needs a readable number in the scale field and at least one of the two lists off its first
// item: shaded 0 with wireframe 0 disables it, shaded 0 with wireframe 1 does not. A number that
// is too small still leaves OK enabled and is refused by OnOk.
void kelDrawWizDlgC::UpdateOkButton() {
    int32_t shaded = -1, wireframe = -1;
    lists_[1]->GetCurSel(&shaded, nullptr, 0);
    lists_[2]->GetCurSel(&wireframe, nullptr, 0);
    double scale = 0;
    const bool drawsNothing = shaded == 0 && wireframe == 0;
    EnableItem(KEL_ID_OK, !drawsNothing && scaleField_->GetDouble(&scale) != 0);
}

void kelDrawWizDlgC::UpdateStyleControls() {
    int32_t wireframe = -1;
    lists_[2]->GetCurSel(&wireframe, nullptr, 0);
    // Position 1 in the wireframe table is the hidden-line method. The edge styles and the
    // layout-settings box are available only with it.
    const bool on = wireframe == 1;
    for (int i = 0; i < 5; ++i) {
        EnableItem(DRAWWIZ_STYLE_FIRST + i, on);
        EnableItem(DRAWWIZ_STYLE_LABEL_FIRST + i, on);
    }
    EnableItem(DRAWWIZ_USE_LAYOUT, on);
}

// The scale can be typed only while neither check box is on. OnOk reads and checks the field even
// when it is disabled.
void kelDrawWizDlgC::EnableScale() {
    EnableItem(DRAWWIZ_SCALE, useLayoutSettings_ == 0 && zoomExtents_ == 0);
}

void kelDrawWizDlgC::Initialise() {
    // The field is filled before UpdateOkButton runs, because that method reads the scale back
    // from the field and not from scale_.
    scaleField_->SetDouble(scale_, 0, 16);
    scaleField_->SetFocus(1);
    scaleField_->SelectAll();
    zoom_->SetCheck(zoomExtents_);
    useLayout_->SetCheck(useLayoutSettings_);
    EnableScale();
    UpdateStyleControls();
    UpdateOkButton();
}

void kelDrawWizDlgC::OnMethodChosen(int32_t listId) {
    kelDropDownControl* list = lists_[ListIndex(listId)];
    intptr_t code = 0;
    int32_t index = -1;
    // Without a selected item the old code stays. A stored code that matches no item, which
    // FillMethods shows as no selection, thus survives OK unless the user picks another.
    if (list->GetSelData(&code, &index) && index >= 0)
        methods_[ListIndex(listId)] = static_cast<int32_t>(code);
}

void kelDrawWizDlgC::OnOk() {
    double scale = 0;
    // A refused scale leaves the dialog open with the entry selected for retyping, and nothing has
    // been written to the record yet.
    if (scaleField_->GetDouble(&scale) == 0 || !std::isfinite(scale) || scale < DRAWWIZ_MIN_SCALE) {
        scaleField_->SetFocus(1);
        scaleField_->SelectAll();
        beep_Port().win_Beep();
        return;
    }
    if (settings_ == nullptr) {
        // With no record to fill, OK ends with the same result as Cancel.
        EndDialog(0);
        return;
    }
    int32_t chosen = -1;
    layoutList_->GetCurSel(&chosen, nullptr, 0);
    // With no layout selected, the record keeps its templatePath. The remembered name is cut to
    // 254 characters, the path is not.
    if (chosen >= 0 && chosen < static_cast<int32_t>(layoutNames_.size())) {
        layoutName_ = layoutNames_[static_cast<size_t>(chosen)].substr(0, 254);
        settings_->templatePath = layoutPaths_[static_cast<size_t>(chosen)];
    }
    settings_->hiddenLineFlag = 1;
    // Reads all three lists once more, so methods_ matches what they show even if no change event
    // arrived.
    for (int i = 0; i < 3; ++i)
        OnMethodChosen(DRAWWIZ_VIEW_METHOD + i);
    settings_->viewDrawMode = static_cast<int16_t>(Stored(methods_[0]));
    settings_->viewHiddenLineMode = static_cast<int16_t>(methods_[1]);
    settings_->viewShadeMode = static_cast<int16_t>(Stored(methods_[2]));
    settings_->viewScale = scale;
    // The scale typed holds for every view rather than a scale fitted to the sheet.
    settings_->fitSheet = 0;
    // The two fields are opposites: with the layout's settings in use, applyPens is 0 and scaleOne
    // is 1.
    settings_->applyPens = useLayoutSettings_ != 0 ? 0 : 1;
    settings_->scaleOne = useLayoutSettings_;
    settings_->fitViews = zoomExtents_;
    for (size_t i = 0; i < 5; ++i)
        if (styles_[i] != stylesOpened_[i])
            settings_->edgePenChoice[i] = ChoiceOfStyle(styles_[i]);
    EndDialog(1);
    SaveSettings();
}

void kelDrawWizDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        kelDialog::HandleEvent(controlId, event);
        Initialise();
        // Initialise has already put the focus in the scale field, and the event is marked to say
        // so.
        if (auto* start = dynamic_cast<kelEventDlg*>(event))
            start->focusDone = 1;
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        OnOk();
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    switch (controlId) {
        case DRAWWIZ_LAYOUT:
            // Other codes from a known control leave the switch and go to the base class at the
            // end, as do events from controls not listed here.
            if (event->code == KEL_LIST_SELCHANGE) {
                OnLayoutChosen();
                event->result = 1;
                return;
            }
            break;
        case DRAWWIZ_SHADED:
        case DRAWWIZ_WIREFRAME:
            if (event->code == KEL_LIST_SELCHANGE) {
                OnMethodChosen(controlId);
                if (controlId == DRAWWIZ_WIREFRAME)
                    UpdateStyleControls();
                // The full rule on every change: a sheet that draws nothing is never confirmed.
                UpdateOkButton();
                event->result = 1;
                return;
            }
            break;
        case DRAWWIZ_SCALE:
            if (event->code == KEL_EDIT_TEXTCHANGE) {
                UpdateOkButton();
                event->result = 1;
                return;
            }
            break;
        case DRAWWIZ_USE_LAYOUT:
            if (event->code == KEL_CHECK_CLICKED) {
                // The flag is flipped, not read from the box, so it relies on Initialise having
                // set the box from the same 0 or 1. The zoom box below works the same way.
                useLayoutSettings_ = useLayoutSettings_ != 0 ? 0 : 1;
                EnableScale();
                for (int i = 0; i < 5; ++i)
                    EnableItem(DRAWWIZ_STYLE_FIRST + i, useLayoutSettings_ == 0);
                event->result = 1;
                return;
            }
            break;
        case DRAWWIZ_ZOOM_EXTENTS:
            if (event->code == KEL_CHECK_CLICKED) {
                zoomExtents_ = zoomExtents_ != 0 ? 0 : 1;
                EnableScale();
                event->result = 1;
                return;
            }
            break;
        default:
            break;
    }
    kelDialog::HandleEvent(controlId, event);
}

// There is nothing to release: the method tables are function statics, and the remembered choices
// are in the ini.
void ModelToSheet_Shutdown() {}
