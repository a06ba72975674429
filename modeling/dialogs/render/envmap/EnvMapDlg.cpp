// The views' environment-map and zebra dialog (see EnvMapDlg.h).
#include "modeling/dialogs/render/envmap/EnvMapDlg.h"

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/render/material/material_texts.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winpaint.h"

namespace {

constexpr int32_t kDialogId = 1000;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
// Categories, by shader type.
constexpr uint32_t kCategoryTexts[3] = {5820, 2336, 3154};
// Properties: the image file, the colour, the stripes' thickness and direction.
constexpr uint32_t kPictureText = 3615;
constexpr uint32_t kColourText = 2336;
constexpr uint32_t kThicknessText = 1054;
constexpr uint32_t kDirectionText = 4324;
constexpr uint32_t kNoPropertyText = 2810;
constexpr uint32_t kPreviewText = 2211;
constexpr uint32_t kUpdateText = 5953;
// The preview shapes: cone, cube, cylinder, flat, sphere, torus.
constexpr uint32_t kTorusText = 3803;
constexpr uint32_t kPreviewShapeTexts[6] = {mattext::kCone, mattext::kCube,   mattext::kCylinder,
                                            mattext::kFlat, mattext::kSphere, kTorusText};
constexpr uint32_t kComponentTexts[3] = {548, 549, 550};
constexpr uint32_t kHorizontalText = 487;
constexpr uint32_t kVerticalText = 489;
constexpr uint32_t kUnreadableText = 5555;
constexpr uint32_t kDefaultNameText = 1878;
// The position in this array is the thickness level, 0 to 4, that the stripes page stores and
// passes to envmap_StripeFile.
const uint32_t kThicknessTexts[5] = {ENVDLG_STR_THINNEST, 4782, 3009, 4783, ENVDLG_STR_THICKEST};
constexpr const char* kColourHelp = "Color. Range: [0, 0, 0] to [255, 255, 255]";
constexpr int32_t kCategoryList = ENVDLG_CATEGORIES;
constexpr int32_t kPropertyFrame = 1008;

// The page-switch flag: raised while a page opens, so that its set-up does
// not count as a change.
bool g_switchingPage = false;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// Works for lists and drop-downs alike; null when the id is missing or belongs to another kind of
// control, which the callers check.
kelBaseListControl* ListOf(kelDialog& d, int32_t id) {
    return dynamic_cast<kelBaseListControl*>(d.FindControl(id));
}

// Categories and properties are recognised by comparing this text with the loaded label, so a
// label has to fit the 64-byte buffer. Empty means no selection.
std::string SelectedText(kelDialog& d, int32_t id) {
    char text[64] = "";
    int32_t index = -1;
    kelBaseListControl* list = ListOf(d, id);
    if (list == nullptr || !list->GetCurSel(&index, text, sizeof text) || index < 0)
        return "";
    return text;
}

}  // namespace

// ---- Pages ---------------------------------------------------------------------------------

kelCtrlEMPage::kelCtrlEMPage(kelEnvMapDlg& dialog, int32_t pageId, const char* title, uint32_t flags)
    : kelCtlPage(&dialog, pageId, title, flags), owner_(dialog) {}

// The controls are created with the dialog as parent and then handed to the page, so that
// switching pages can show and hide them as a set.
void kelCtrlEMPage::Add(kelControl* control) {
    if (control != nullptr)
        AddControl(control, false);
}

void kelCtrlEMPage::Activate(bool active, bool setFocus) {
    kelCtlPage::Activate(active, setFocus);
    if (active)
        owner_.SetItemText(ENVDLG_PAGE_FRAME, GetTitle());
}

void kelCtrlEMPage::SetPropertyName(const char* text) {
    propertyName_ = text != nullptr ? std::string(text).substr(0, 63) : "";
}

kelColorCtrlEMPage::kelColorCtrlEMPage(kelEnvMapDlg& dialog) : kelCtrlEMPage(dialog, 3, "Color", 0) {
    Add(new kelDropDownControl(&dialog, ENVDLG_COLOUR_NAMES, 0, dlg_UnitRect(150, 30, 300, 160)));
    for (int i = 0; i < 3; ++i) {
        const auto top = static_cast<int16_t>(58 + 25 * i);
        Add(new kelTextControl(&dialog, 1028 + 3 * i, 0, Text(kComponentTexts[i]).c_str(),
                               dlg_UnitRect(150, top, 185, static_cast<int16_t>(top + 17))));
        Add(new kelEditControl(
            &dialog, ENVDLG_RED + 3 * i, 0, "",
            dlg_UnitRect(188, static_cast<int16_t>(top - 3), 220, static_cast<int16_t>(top + 20))));
        Add(new kelSliderControl(
            &dialog, ENVDLG_RED + 1 + 3 * i, 0,
            dlg_UnitRect(224, static_cast<int16_t>(top - 1), 300, static_cast<int16_t>(top + 18))));
        // The slider is looked up through the dialog by its id, so this has to follow the Add
        // above.
        colourrows_SetUpSlider(dialog, ENVDLG_RED + 1 + 3 * i);
    }
    swatch_ = dlg_UnitRect(188, 136, 300, 160);
    const EnvMapSettings& r = dialog.Working();
    colour_ = Color8(r.red, r.green, r.blue);
    // Filling comes before SelectMatchingName, which finds nothing until the name order has been
    // built.
    names_.Fill(dynamic_cast<kelDropDownControl*>(dialog.FindControl(ENVDLG_COLOUR_NAMES)));
    ShowComponents();
    SelectMatchingName();
}

// Each row's edit has the id ENVDLG_RED + 3 * i and its slider the next one; HandleControlEvent
// relies on the same spacing when it steps from one to the other with + 1 and - 1.
void kelColorCtrlEMPage::ShowComponents() {
    for (int i = 0; i < 3; ++i) {
        const uint8_t value = colourrows_Component(colour_, i);
        owner_.SetItemUShort(ENVDLG_RED + 3 * i, value);
        if (auto* slider = dynamic_cast<kelSliderControl*>(owner_.FindControl(ENVDLG_RED + 1 + 3 * i)))
            slider->SetPos(value);
    }
}

void kelColorCtrlEMPage::SelectMatchingName() {
    names_.SelectMatching(dynamic_cast<kelDropDownControl*>(owner_.FindControl(ENVDLG_COLOUR_NAMES)),
                          colour_);
}

// The first page is opened from the dialog's constructor, when there may be no window to
// invalidate yet.
void kelColorCtrlEMPage::RepaintSwatch() {
    if (owner_.GetHwnd() == nullptr)
        return;
    const RECT r{swatch_.left, swatch_.top, swatch_.right, swatch_.bottom};
    InvalidateRect(owner_.GetHwnd(), &r, true);
}

void kelColorCtrlEMPage::Activate(bool active, bool setFocus) {
    kelCtrlEMPage::Activate(active, setFocus);
    if (active) {
        owner_.SetHelpText(kColourHelp);
        ShowComponents();
    }
    // Repainted on leaving as well: Paint draws nothing for an inactive page, so the invalidated
    // area loses the old swatch.
    RepaintSwatch();
}

void kelColorCtrlEMPage::Paint() {
    if (!IsActive())
        return;
    win2d_SetColor(colour_);
    win2d_FillRect(2, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
    win2d_SetColor(Color8{0, 0, 0});
    win2d_FillRect(5, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
}

// True tells the dialog that the event is used up: it sets the result and skips its base handler.
// The drop-down, the edits and the sliders all change colour_ first and bring the other controls
// into line with it.
bool kelColorCtrlEMPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    if (controlId == ENVDLG_COLOUR_NAMES && event->group == KEL_GROUP_LIST &&
        event->code == KEL_LIST_SELCHANGE) {
        int32_t position = -1;
        Color8 chosen;
        auto* names = dynamic_cast<kelDropDownControl*>(owner_.FindControl(ENVDLG_COLOUR_NAMES));
        // An entry without a valid colour leaves colour_ and the settings as they were, though the
        // event still counts as handled.
        if (names != nullptr && names->GetCurSel(&position, nullptr, 0) &&
            names_.ColourAt(position, &chosen)) {
            colour_ = chosen;
            ShowComponents();
            RepaintSwatch();
            Apply();
        }
        return true;
    }
    for (int row = 0; row < 3; ++row) {
        if (controlId == ENVDLG_RED + 3 * row && event->group == KEL_GROUP_EDIT &&
            event->code == KEL_EDIT_TEXTCHANGE) {
            // Raised by the slider branch below when it writes the edit itself. The change that
            // the edit then reports is swallowed once; otherwise every slider step would run the
            // name search and Apply as typing does.
            int16_t& flag = setBySlider_[static_cast<std::size_t>(row)];
            if (flag != 0) {
                flag = 0;
                return true;
            }
            const uint8_t value = colourrows_Typed(owner_, controlId);
            colourrows_Component(colour_, row) = value;
            // The slider follows the limited value while the typed text stays as it is: after
            // typing 300 the field still reads 300 and the slider stands at 255.
            if (auto* slider = dynamic_cast<kelSliderControl*>(owner_.FindControl(controlId + 1)))
                slider->SetPos(value);
            RepaintSwatch();
            // The name is matched before Apply, because Apply stores the drop-down's current
            // position as the colour number.
            SelectMatchingName();
            Apply();
            return true;
        }
        if (controlId == ENVDLG_RED + 1 + 3 * row && event->group == KEL_GROUP_SLIDER) {
            // The name search and Apply wait for this event; the other slider events only update
            // the colour, the number and the swatch, so the settings do not change at every step.
            if (event->code == KEL_SLIDER_PAGE_VALDROP) {
                SelectMatchingName();
                Apply();
                return true;
            }
            auto* slider = dynamic_cast<kelSliderControl*>(owner_.FindControl(controlId));
            uint16_t position = 0;
            if (slider != nullptr && slider->GetPos(&position)) {
                // Limited before narrowing, so a position of 256 would give 255 and not wrap to 0.
                colourrows_Component(colour_, row) = static_cast<uint8_t>(std::min<uint16_t>(position, 255));
                // Set before the edit is written, as the edit may report its change from within
                // that call.
                setBySlider_[static_cast<std::size_t>(row)] = 1;
                owner_.SetItemUShort(controlId - 1, colourrows_Component(colour_, row));
                RepaintSwatch();
            }
            return true;
        }
    }
    return false;
}

// Brings the picture, the three components and the list position in the working settings up to
// date together. The position is -1 when the colour matches no listed name.
void kelColorCtrlEMPage::Apply() {
    EnvMapSettings& r = owner_.Working();
    r.picture = envmap_ColourPicture(colour_.red, colour_.green, colour_.blue);
    r.red = colour_.red;
    r.green = colour_.green;
    r.blue = colour_.blue;
    int32_t position = -1;
    if (auto* names = dynamic_cast<kelDropDownControl*>(owner_.FindControl(ENVDLG_COLOUR_NAMES)))
        if (!names->GetCurSel(&position, nullptr, 0))
            position = -1;
    r.color = position;
    owner_.MarkChanged();
}

kelStringCtrlEMPage::kelStringCtrlEMPage(kelEnvMapDlg& dialog) : kelCtrlEMPage(dialog, 8, "String", 0) {
    Add(new kelFilesDropDownControl(&dialog, ENVDLG_FILES, 0, dlg_UnitRect(150, 30, 300, 200), nullptr, 0, 0,
                                    ENVMAP_FOLDER, ""));
}

void kelStringCtrlEMPage::Activate(bool active, bool setFocus) {
    kelCtrlEMPage::Activate(active, setFocus);
    if (!active)
        return;
    owner_.SetHelpText(Text(kPictureText).c_str());
    // By the stored name: the folder's list may have changed since it was chosen.
    auto* files = dynamic_cast<kelFilesDropDownControl*>(owner_.FindControl(ENVDLG_FILES));
    if (files == nullptr)
        return;
    // ShowPropertyPage calls Apply right after this, so the item selected here decides which
    // picture the settings get. An empty name, or one no longer listed, falls back to the no-file
    // item.
    const std::string& name = owner_.Working().fileName;
    if (name.empty() || !files->SelectString(name.c_str()))
        files->SetCurSel(KEL_FILES_NO_FILE_ITEM);
}

bool kelStringCtrlEMPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    if (controlId != ENVDLG_FILES || event->group != KEL_GROUP_LIST || event->code != KEL_LIST_SELCHANGE)
        return false;
    Apply();
    return true;
}

// There are four outcomes: no file chosen clears the picture; a file the folder search cannot find
// changes nothing; an unreadable file is reported and dropped from the list; a good one is stored
// with its position and name.
void kelStringCtrlEMPage::Apply() {
    EnvMapSettings& r = owner_.Working();
    auto* files = dynamic_cast<kelFilesDropDownControl*>(owner_.FindControl(ENVDLG_FILES));
    char name[256] = "";
    int32_t index = -1;
    if (files == nullptr || !files->GetSelFileName(name, sizeof name) ||
        !files->GetCurSel(&index, nullptr, 0)) {
        r.picture.reset();
        r.fileChoice = 0;
        r.fileName = "None";
        owner_.MarkChanged();
        return;
    }
    std::string path;
    // Returns before anything is written or marked, so the previous picture stays in force.
    if (!kelFolder(ENVMAP_FOLDER, "", "").Find(name, path))
        return;
    r.picture = envmap_FilePicture(name);
    if (!r.picture) {
        msgbox_Run(Text(kUnreadableText).c_str(), "Error", 1);
        // The index was read together with the name above and still points at the item of the
        // unreadable file. Removing it keeps the user from choosing the same file again in this
        // list.
        files->DeleteString(index);
        files->SetCurSel(KEL_FILES_NO_FILE_ITEM);
        r.fileChoice = 0;
        r.fileName = Text(kDefaultNameText).substr(0, 4);
        owner_.MarkChanged();
        return;
    }
    r.fileChoice = index;
    r.fileName = name;
    owner_.MarkChanged();
}

kelThicknessCtrlEMPage::kelThicknessCtrlEMPage(kelEnvMapDlg& dialog)
    : kelCtrlEMPage(dialog, 9, "THIKNESS", 0) {
    // The five thickness buttons and the two direction buttons start at the same place; Activate
    // shows one group at a time.
    for (int i = 0; i < 5; ++i) {
        const auto top = static_cast<int16_t>(30 + 22 * i);
        Add(new kelRadioBtnControl(&dialog, ENVDLG_THICKNESS + i, i == 0 ? 0x20000000 : 0,
                                   Text(kThicknessTexts[i]).c_str(),
                                   dlg_UnitRect(150, top, 300, static_cast<int16_t>(top + 18))));
    }
    Add(new kelRadioBtnControl(&dialog, ENVDLG_HORIZONTAL, 0x20000000, Text(kHorizontalText).c_str(),
                               dlg_UnitRect(150, 30, 300, 48)));
    Add(new kelRadioBtnControl(&dialog, ENVDLG_VERTICAL, 0, Text(kVerticalText).c_str(),
                               dlg_UnitRect(150, 52, 300, 70)));
    // The page keeps thickness and direction side by side, so changing one in its mode leaves the
    // other as it was.
    const EnvMapSettings& r = dialog.Working();
    thickness_ = r.thicknessLevel;
    mode_ = r.attributeNumber;
    orientation_ = r.stripesOrientation;
}

void kelThicknessCtrlEMPage::Activate(bool active, bool setFocus) {
    // The base shows all seven buttons; the mode's group stays, the other goes.
    kelCtrlEMPage::Activate(active, setFocus);
    const auto tick = [this](int32_t id, bool on) {
        if (auto* radio = dynamic_cast<kelRadioBtnControl*>(FindControl(id)))
            radio->SetCheck(on);
    };
    // Covers both groups by id, so the two direction ids must stay between ENVDLG_THICKNESS and
    // ENVDLG_VERTICAL. It also runs on leaving the page, which ends with all the buttons hidden.
    for (int32_t id = ENVDLG_THICKNESS; id <= ENVDLG_VERTICAL; ++id) {
        tick(id, false);
        owner_.ShowItem(id, false);
    }
    if (!active)
        return;
    if (mode_ == 0) {
        owner_.SetHelpText(Text(kThicknessText).c_str());
        for (int32_t id = ENVDLG_THICKNESS; id < ENVDLG_THICKNESS + 5; ++id)
            owner_.ShowItem(id, true);
        // -1 stands for a thickness not chosen yet and becomes the middle of the five levels. Any
        // other value outside 0 to 4 leaves every button unticked.
        if (thickness_ == -1)
            thickness_ = 2;
        if (thickness_ >= 0 && thickness_ <= 4)
            tick(ENVDLG_THICKNESS + thickness_, true);
    } else if (mode_ == 1) {
        owner_.SetHelpText(Text(kDirectionText).c_str());
        owner_.ShowItem(ENVDLG_HORIZONTAL, true);
        owner_.ShowItem(ENVDLG_VERTICAL, true);
        // A direction not chosen yet becomes 1, horizontal; 0 is vertical.
        if (orientation_ == -1)
            orientation_ = 1;
        if (orientation_ == 0)
            tick(ENVDLG_VERTICAL, true);
        else if (orientation_ == 1)
            tick(ENVDLG_HORIZONTAL, true);
    }
}

bool kelThicknessCtrlEMPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    if (event->group != KEL_GROUP_RADIOBTN || event->code != KEL_RADIO_CLICKED)
        return false;
    // The level is the distance from the first button, so the id ENVDLG_THICKNESS + 3 gives level
    // 3.
    if (controlId >= ENVDLG_THICKNESS && controlId < ENVDLG_THICKNESS + 5)
        thickness_ = controlId - ENVDLG_THICKNESS;
    else if (controlId == ENVDLG_HORIZONTAL)
        orientation_ = 1;
    else if (controlId == ENVDLG_VERTICAL)
        orientation_ = 0;
    else
        return false;
    Apply();
    return true;
}

// Thickness and direction together name one stripe file, so either mode applies the whole pair.
// When the pair has no file, or the folder search does not find it, the settings stay as they were
// and no change is marked.
void kelThicknessCtrlEMPage::Apply() {
    const char* file = envmap_StripeFile(orientation_, thickness_);
    std::string path;
    if (file == nullptr || !kelFolder(ENVMAP_FOLDER, "", "").Find(file, path))
        return;
    EnvMapSettings& r = owner_.Working();
    r.picture = envmap_FilePicture(file);
    r.thicknessLevel = thickness_;
    r.attributeNumber = mode_;
    r.stripesOrientation = orientation_;
    owner_.MarkChanged();
}

// ---- The countdown ---------------------------------------------------------------------------

UpdateTimerEM::UpdateTimerEM(kelEnvMapDlg& owner) : kelTimer(nullptr, 0), owner_(owner) {
    // A one-shot timer stops after firing, so Notify has to enable it again for each further step.
    SetOneShot(true);
}

// Counts ten steps. The step length is the caller's business: SetDirty sets a period of one tenth
// first, which makes the wait one second.
void UpdateTimerEM::Start() {
    countdown_ = 10;
    owner_.ShowCountdown(10);
    Enable(true);
}

// Ends the wait without refreshing the preview, and puts the plain caption back on the Update
// button.
void UpdateTimerEM::Stop() {
    owner_.ShowCountdown(0);
    Disable();
}

int32_t UpdateTimerEM::Notify(int32_t mode) {
    if (mode != kFired)
        return 0;
    // From 10, nine firings show 9 down to 1 and enable the timer again; the tenth reaches 0 and
    // refreshes the preview, which also restores the caption.
    --countdown_;
    if (countdown_ > 0) {
        Enable(true);
        owner_.ShowCountdown(countdown_);
    } else {
        owner_.RefreshPreview();
    }
    return 0;
}

// ---- The dialog ----------------------------------------------------------------------------

kelEnvMapDlg::kelEnvMapDlg(const EnvMapSettings& record, kelUserObj* parent, int32_t helpValue,
                           uint32_t flags)
    : kelDialog(parent, kDialogId, Text(ENVDLG_STR_TITLE).c_str(), dlg_UnitBox(461, 252), flags, helpValue,
                "Environment Map Settings"),
      working_(record),
      timer_(*this) {
    // The steps from here on build on each other: the pages read the working settings and place
    // their controls, the property list depends on the selected category, and the page to open
    // depends on the selected property.
    LoadPosition(DLG_PLACE_ON_FRAME);
    BuildControls();
    if (kelBaseListControl* type = ListOf(*this, ENVDLG_TYPE)) {
        type->ResetContent();
        type->AddString(Text(ENVDLG_STR_ENVIRONMENT_MAP).c_str());
    }
    CreatePages();
    FillCategoryList();
    FillPropertyList();
    ShowPropertyPage(SelectedText(*this, ENVDLG_PROPERTIES).c_str());
}

// Adds the controls that stay visible whatever page is open. The pages put theirs between 150 and
// 300 units across, inside the settings frame made here from 144 to 306.
void kelEnvMapDlg::BuildControls() {
    AddControl(new kelTextControl(this, ENVDLG_TYPE_LABEL, 0, Text(mattext::kClassLabel).c_str(),
                                  dlg_UnitRect(6, 8, 56, 22)));
    AddControl(new kelDropDownControl(this, ENVDLG_TYPE, 0, dlg_UnitRect(58, 4, 140, 60)));
    AddControl(
        new kelGroupControl(this, 1006, 0, Text(ENVDLG_STR_SOURCE).c_str(), dlg_UnitRect(4, 26, 140, 96)));
    AddControl(new kelListControl(this, ENVDLG_CATEGORIES, 0, dlg_UnitRect(10, 40, 134, 92), 16));
    AddControl(new kelListControl(this, ENVDLG_PROPERTIES, 0, dlg_UnitRect(10, 114, 134, 200), 16));
    AddControl(new kelGroupControl(this, kPropertyFrame, 0, Text(ENVDLG_STR_PROPERTY).c_str(),
                                   dlg_UnitRect(4, 100, 140, 204)));
    AddControl(new kelGroupControl(this, ENVDLG_PAGE_FRAME, 0, Text(ENVDLG_STR_SETTINGS).c_str(),
                                   dlg_UnitRect(144, 4, 306, 204)));
    AddControl(new kelGroupControl(this, ENVDLG_PREVIEW, 0, Text(kPreviewText).c_str(),
                                   dlg_UnitRect(310, 4, 457, 140)));
    AddControl(new kelDropDownControl(this, ENVDLG_PREVIEW_SHAPE, 0, dlg_UnitRect(316, 144, 450, 240)));
    if (kelBaseListControl* shapes = ListOf(*this, ENVDLG_PREVIEW_SHAPE))
        for (uint32_t text : kPreviewShapeTexts)
            shapes->AddString(Text(text).c_str());
    AddControl(new kelCheckBtnControl(this, ENVDLG_AUTO_UPDATE, 0, Text(ENVDLG_STR_AUTO_UPDATE).c_str(),
                                      dlg_UnitRect(316, 166, 450, 184)));
    AddControl(new kelPushBtnControl(this, ENVDLG_UPDATE, 0, Text(kUpdateText).c_str(),
                                     dlg_UnitRect(316, 186, 450, 206)));
    AddControl(
        new kelTextControl(this, ENVDLG_HELP, 0, "Help text goes here", dlg_UnitRect(4, 212, 300, 246)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOk).c_str(), dlg_UnitRect(310, 222, 380, 246)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(kCancel).c_str(),
                                     dlg_UnitRect(386, 222, 456, 246)));
}

// The dialog owns the pages for its whole life, and current_ merely points at one of them. The
// stripes page serves two properties, thickness and direction, told apart by its mode.
void kelEnvMapDlg::CreatePages() {
    image_ = std::make_unique<kelStringCtrlEMPage>(*this);
    colour_ = std::make_unique<kelColorCtrlEMPage>(*this);
    zebra_ = std::make_unique<kelThicknessCtrlEMPage>(*this);
}

// False means that the list had lost its selection and the first item was put back; the
// preview-shape branch of HandleEvent then marks no change. A missing list answers true.
bool kelEnvMapDlg::KeepSelection(int32_t id) {
    kelBaseListControl* list = ListOf(*this, id);
    int32_t index = -1;
    if (list == nullptr || (list->GetCurSel(&index, nullptr, 0) && index >= 0))
        return true;
    list->SetCurSel(0);
    return false;
}

kelEnvMapDlg::~kelEnvMapDlg() {
    // Stopped first, because a firing timer calls back into this dialog.
    timer_.Disable();
    SavePosition();
}

void kelEnvMapDlg::FillCategoryList() {
    kelBaseListControl* list = ListOf(*this, kCategoryList);
    if (list == nullptr)
        return;
    list->ResetContent();
    for (uint32_t text : kCategoryTexts)
        list->AddString(Text(text).c_str());
    // The shader type is the position in the list: 0 picture, 1 colour, 2 stripes. Any other value
    // selects nothing, and FillPropertyList then leaves its list empty and disabled.
    if (working_.shaderType >= 0 && working_.shaderType <= 2)
        list->SetCurSel(working_.shaderType);
}

// Rebuilds the list from the category's displayed text, so the category has to be selected first.
// Picture and colour have one property each, while stripes have two, of which attributeNumber
// picks the one last used.
void kelEnvMapDlg::FillPropertyList() {
    kelBaseListControl* list = ListOf(*this, ENVDLG_PROPERTIES);
    if (list == nullptr)
        return;
    list->ResetContent();
    const std::string category = SelectedText(*this, kCategoryList);
    const bool any = !category.empty();
    EnableItem(kPropertyFrame, any);
    EnableItem(ENVDLG_PROPERTIES, any);
    if (!any)
        return;
    if (category == Text(kCategoryTexts[0])) {
        list->AddString(Text(kPictureText).c_str());
        list->SetCurSel(0);
    } else if (category == Text(kCategoryTexts[1])) {
        list->AddString(Text(kColourText).c_str());
        list->SetCurSel(0);
    } else if (category == Text(kCategoryTexts[2])) {
        list->AddString(Text(kThicknessText).c_str());
        list->AddString(Text(kDirectionText).c_str());
        list->SetCurSel(working_.attributeNumber == 1 ? 1 : 0);
    }
}

// The shader type is stored before the property list and the page are renewed. The change is then
// marked with SetDirty directly, because MarkChanged is held back while a page opens and would not
// record the new category.
void kelEnvMapDlg::SelectCategory() {
    int32_t index = -1;
    if (kelBaseListControl* list = ListOf(*this, kCategoryList);
        list != nullptr && list->GetCurSel(&index, nullptr, 0))
        working_.shaderType = index;
    FillPropertyList();
    SelectProperty();
    SetDirty(1);
}

void kelEnvMapDlg::SelectProperty() {
    const std::string category = SelectedText(*this, kCategoryList);
    const std::string property = SelectedText(*this, ENVDLG_PROPERTIES);
    // Null stands for nothing selected and leads to the branch without a page.
    ShowPropertyPage(category.empty() || property.empty() ? nullptr : property.c_str());
}

void kelEnvMapDlg::ShowPropertyPage(const char* text) {
    // The old page goes first even when the same object is opened again: thickness and direction
    // share one page, whose buttons must be hidden before the mode changes.
    if (current_ != nullptr)
        current_->Deactivate();
    current_ = nullptr;
    const std::string t = text != nullptr ? text : "";
    kelCtrlEMPage* page = nullptr;
    if (!t.empty()) {
        if (t == Text(kPictureText)) {
            page = image_.get();
        } else if (t == Text(kColourText)) {
            page = colour_.get();
        } else if (t == Text(kThicknessText)) {
            // The mode must be set before Activate, which uses it to choose the group of buttons
            // and the help text.
            zebra_->SetMode(0);
            working_.attributeNumber = 0;
            page = zebra_.get();
        } else if (t == Text(kDirectionText)) {
            zebra_->SetMode(1);
            working_.attributeNumber = 1;
            page = zebra_.get();
        }
    }
    if (page != nullptr) {
        g_switchingPage = true;
        page->SetPropertyName(t.c_str());
        page->Activate(true, true);
        current_ = page;
        // Brings the working picture into line with the page just opened, even if the user touches
        // nothing on it. The raised flag keeps this from counting as a change, so moving between
        // thickness and direction alone does not start a countdown.
        page->Apply();
        g_switchingPage = false;
    } else {
        // With no page the list shows a single notice instead of properties, and the lines below
        // disable it along with both frames.
        if (kelBaseListControl* list = ListOf(*this, ENVDLG_PROPERTIES)) {
            list->ResetContent();
            list->AddString(Text(kNoPropertyText).c_str());
        }
        SetItemText(ENVDLG_PAGE_FRAME, Text(ENVDLG_STR_SETTINGS).c_str());
        SetHelpText(Text(kNoPropertyText).c_str());
    }
    EnableItem(kPropertyFrame, page != nullptr);
    EnableItem(ENVDLG_PROPERTIES, page != nullptr);
    EnableItem(ENVDLG_PAGE_FRAME, page != nullptr);
}

void kelEnvMapDlg::SetHelpText(const char* text) {
    SetItemText(ENVDLG_HELP, text != nullptr ? text : "");
}

// With automatic update ticked, each change starts the countdown again from ten tenths, so the
// preview is renewed one second after the last change and not during a run of them.
void kelEnvMapDlg::SetDirty(int16_t flag) {
    dirty_ = flag;
    EnableItem(ENVDLG_UPDATE, flag == 1);
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(ENVDLG_AUTO_UPDATE));
    if (flag == 1 && box != nullptr && box->IsChecked()) {
        timer_.Disable();
        timer_.SetPeriodTenths(1);
        timer_.Start();
    }
}

// The pages report through here rather than through SetDirty, so that the Apply made while a page
// opens goes unnoticed.
void kelEnvMapDlg::MarkChanged() {
    if (!g_switchingPage)
        SetDirty(1);
}

void kelEnvMapDlg::ShowCountdown(int32_t tenths) {
    if (tenths <= 0) {
        SetItemText(ENVDLG_UPDATE, Text(kUpdateText).c_str());
        return;
    }
    char caption[80];
    // Tenths become seconds with one decimal: 10 shows as 1.0 and 7 as 0.7. A caption too long for
    // the buffer is cut.
    std::snprintf(caption, sizeof caption, "%s %2.1lf", Text(kUpdateText).c_str(), tenths / 10.0);
    SetItemText(ENVDLG_UPDATE, caption);
}

// Painting uses shown_, not the working picture, so edits stay out of the preview until this runs.
// Disabling the timer first cancels a countdown still under way when the user pushes Update.
void kelEnvMapDlg::RefreshPreview() {
    timer_.Disable();
    shown_ = working_.picture;
    ShowCountdown(0);
    kelRect r;
    if (GetHwnd() != nullptr && GetItemRect(ENVDLG_PREVIEW, &r) != 0) {
        const RECT rect{r.left, r.top, r.right, r.bottom};
        InvalidateRect(GetHwnd(), &rect, true);
    }
}

void kelEnvMapDlg::PaintPreview() {
    kelRect r;
    if (!shown_ || shown_->width <= 0 || shown_->height <= 0 || GetItemRect(ENVDLG_PREVIEW, &r) == 0)
        return;
    QImage image(shown_->width, shown_->height, QImage::Format_ARGB32);
    const uint8_t* from = shown_->rgba.data();
    // Every pixel takes four bytes, so 64 by 32 needs 8192. A shorter buffer is refused before the
    // loop below could read past its end; the cast makes the product be computed in size_t.
    if (shown_->rgba.size() < static_cast<std::size_t>(shown_->width) * shown_->height * 4)
        return;
    for (int y = 0; y < shown_->height; ++y) {
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The fourth byte is skipped, and qRgb makes each pixel opaque.
        for (int x = 0; x < shown_->width; ++x, from += 4)
            to[x] = qRgb(from[0], from[1], from[2]);
    }
    const Win2dImage bitmap = win2d_MakeImage(std::move(image));
    // The picture goes into a square whatever its own proportions. In a frame 200 wide and 180
    // high the side is min(184, 156) = 156, set 22 in from the left and 18 down, which leaves 6
    // below it.
    const int16_t side = static_cast<int16_t>(std::min(r.Width() - 16, r.Height() - 24));
    const auto left = static_cast<int16_t>(r.left + (r.Width() - side) / 2);
    const auto top = static_cast<int16_t>(r.top + 18);
    win2d_DrawBitmap(2, left, top, static_cast<int16_t>(left + side), static_cast<int16_t>(top + side),
                     &bitmap, 0);
}

void kelEnvMapDlg::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        switch (event->code) {
            case KEL_DLG_INIT:
                kelDialog::HandleEvent(controlId, event);
                if (kelBaseListControl* type = ListOf(*this, ENVDLG_TYPE))
                    type->SetCurSel(0);
                if (kelBaseListControl* shapes = ListOf(*this, ENVDLG_PREVIEW_SHAPE))
                    shapes->SetCurSel(0);
                MarkChanged();
                SetDirty(1);
                // Puts the opening picture into the preview at once, and stops any countdown that
                // SetDirty has just started.
                RefreshPreview();
                return;
            // A close request ends the dialog with 0, the same as Cancel.
            case KEL_DLG_CLOSE_REQUEST:
                EndDialog(0);
                event->result = 1;
                return;
            case KEL_DLG_PAINT:
                // The base paints first, so that the page's swatch and the preview picture land on
                // top of it.
                kelDialog::HandleEvent(controlId, event);
                if (current_ != nullptr)
                    current_->Paint();
                PaintPreview();
                return;
            default:
                kelDialog::HandleEvent(controlId, event);
                return;
        }
    }
    if (controlId == kCategoryList && event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE) {
        SelectCategory();
    } else if (controlId == ENVDLG_PROPERTIES && event->group == KEL_GROUP_LIST &&
               event->code == KEL_LIST_SELCHANGE) {
        SelectProperty();
    } else if (controlId == ENVDLG_TYPE && event->group == KEL_GROUP_LIST &&
               event->code == KEL_LIST_SELCHANGE) {
        // Its one choice is fixed: nothing reads it.
        KeepSelection(ENVDLG_TYPE);
    } else if (controlId == ENVDLG_PREVIEW_SHAPE && event->group == KEL_GROUP_LIST &&
               event->code == KEL_LIST_SELCHANGE) {
        if (KeepSelection(ENVDLG_PREVIEW_SHAPE))
            MarkChanged();
    } else if (controlId == ENVDLG_AUTO_UPDATE && event->group == KEL_GROUP_CHECKBTN &&
               event->code == KEL_CHECK_CLICKED) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(ENVDLG_AUTO_UPDATE));
        // Unticking abandons a running countdown. Ticking with a change already marked goes
        // through SetDirty to start one, so that change reaches the preview without another edit.
        if (box != nullptr && !box->IsChecked())
            timer_.Stop();
        else if (dirty_ != 0)
            SetDirty(1);
    } else if (kel_ButtonPushed(event, controlId, ENVDLG_UPDATE)) {
        RefreshPreview();
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // The open page writes its present state into the working settings once more before the
        // dialog ends with 1.
        if (current_ != nullptr)
            current_->Apply();
        EndDialog(1);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
    } else if (current_ == nullptr || !current_->HandleControlEvent(controlId, event)) {
        // Reached when the open page does not want the event either. The base decides the result
        // here, hence the return before the line that marks the event as handled.
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    event->result = 1;
}
