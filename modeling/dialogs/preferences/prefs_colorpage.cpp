// The Colors page (see prefs_colorpage.h).
#include "modeling/dialogs/preferences/prefs_colorpage.h"

#include "modeling/base/istring.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"

namespace {

// Edits the window's colours and background picture on working copies and paints a live preview of
// them. FromGroup loads the copies, the button, check box and list handlers change them, and Save
// hands them back to the group. The swatches and the preview are not controls: a change
// invalidates their rectangles, and the dialog's paint event then reaches Draw through Notify. The
// gradient check box is the master of its working value once it exists, so code that changes the
// value must set the box before SyncGradient runs.
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kEtched = 0x2;
constexpr int16_t kFill = 2;
constexpr int16_t kFrame = 5;
constexpr int16_t W = 236;
constexpr int16_t H = 305;

Color8 ToColor8(const PrefsColor& c) {
    return Color8(c.red, c.green, c.blue);
}

PrefsColor ToPrefs(const Color8& c) {
    return PrefsColor{c.red, c.green, c.blue};
}

void Fill(const kelRect& r) {
    win2d_FillRect(kFill, r.left, r.top, r.right, r.bottom, 0);
}

void Frame(const kelRect& r) {
    win2d_FillRect(kFrame, r.left, r.top, r.right, r.bottom, 0);
}

}  // namespace

void PREFS_DrawGradient(const kelRect& rect, const Color8& first, const Color8& last) {
    // The bottom row belongs to the rectangle, so top 10 and bottom 13 give 4 rows. An inverted
    // rectangle gives 0 or less and is left here, before n is used as a divisor.
    const int32_t n = int32_t(rect.bottom) - rect.top + 1;
    if (n <= 0)
        return;
    const auto mix = [n](uint8_t a, uint8_t b, int32_t i) {
        // For a = 0, b = 255 and n = 4 the rows get 0, 63, 127 and 191. The two weights add up to
        // n and both quotients round down, so the sum stays within 255 and the cast loses nothing.
        return static_cast<uint8_t>(a * (n - i) / n + b * i / n);
    };
    for (int32_t i = 0; i < n; ++i) {
        win2d_SetColor(Color8(mix(first.red, last.red, i), mix(first.green, last.green, i),
                              mix(first.blue, last.blue, i)));
        const int16_t y = static_cast<int16_t>(rect.top + i);
        win2d_DrawLine(rect.left, y, rect.right, y);
    }
}

kelColorPrefsPage::kelColorPrefsPage(kelColorPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), colors_(group), dialog_(dialog) {
    // Loaded before the early return, so the working values match the group even on a page without
    // controls, and a Save from such a page hands back what was read.
    FromGroup();
    if (dialog_ == nullptr || !Join(list))
        return;
    const std::string choose = IString_Text(2597, "Choose...");
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 0, W, 94)));
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(2596, "Background").c_str(),
                             UnitRect(4, 2, 150, 14)));
    Place(new kelPushBtnControl(dialog_, COLORPAGE_BACKGROUND, 0, choose.c_str(), UnitRect(4, 17, 58, 36)));
    Place(new kelTextControl(dialog_, COLORPAGE_BACKGROUND_NAME, 0, "", UnitRect(88, 18, W - 74, 31)));
    gradientBox_ = new kelCheckBtnControl(dialog_, COLORPAGE_GRADIENT, kTabStop,
                                          IString_Text(5280, "Gradient").c_str(), UnitRect(162, 17, 222, 31));
    // The pointer is kept only when Place accepts the control. Later code tests it for null and,
    // for this box, falls back to the working value.
    if (!Place(gradientBox_))
        gradientBox_ = nullptr;
    Place(new kelPushBtnControl(dialog_, COLORPAGE_BACKGROUND2, 0, choose.c_str(), UnitRect(4, 43, 58, 62)));
    Place(new kelTextControl(dialog_, COLORPAGE_BACKGROUND2_NAME, 0, "", UnitRect(88, 44, W - 74, 57)));
    pictureBox_ = new kelCheckBtnControl(dialog_, COLORPAGE_PICTURE, 0, IString_Text(5483, "Picture").c_str(),
                                         UnitRect(25, 70, 75, 83));
    if (!Place(pictureBox_))
        pictureBox_ = nullptr;
    pictureList_ =
        new kelFilesDropDownControl(dialog_, COLORPAGE_PICTURE_LIST, kTabStop, UnitRect(75, 70, 230, 400),
                                    nullptr, 0, 0, PREFS_PICTURE_FOLDER, PREFS_PictureExtensions());
    if (!Place(pictureList_))
        pictureList_ = nullptr;
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 99, W, 142)));
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(2599, "Foreground").c_str(),
                             UnitRect(4, 101, 150, 113)));
    Place(new kelPushBtnControl(dialog_, COLORPAGE_FOREGROUND, 0, choose.c_str(), UnitRect(4, 116, 58, 135)));
    Place(new kelTextControl(dialog_, COLORPAGE_FOREGROUND_NAME, 0, "", UnitRect(88, 118, W - 74, 131)));
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 147, W, H - 4)));
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(2211, "Preview").c_str(),
                             UnitRect(4, 149, 150, 161)));
    // UnitRect positions are relative to the page, and the painted areas have no control to place
    // them, so they are moved by the page's corner here. This has to happen before the calls
    // below, which invalidate these rectangles.
    kelRect area;
    list->GetPageRect(&area, true);
    swatchA_ = UnitRect(62, 15, 84, 37).Offset(area.left, area.top);
    swatchB_ = UnitRect(62, 41, 84, 63).Offset(area.left, area.top);
    swatchC_ = UnitRect(62, 114, 84, 136).Offset(area.left, area.top);
    preview_ = UnitRect(8, 166, W - 8, H - 12).Offset(area.left, area.top);
    ShowBackgroundNames();
    ShowForegroundName();
    UpdateControls();
}

kelColorPrefsPage::~kelColorPrefsPage() = default;

void kelColorPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    // A group of another class makes the cast null, and no page is created.
    if (auto* colors = dynamic_cast<kelColorPrefsGroup*>(&group))
        new kelColorPrefsPage(*colors, dialog, list);
}

// Fills the working values only. The controls, the colour names and the preview picture still show
// the old state until the caller refreshes them, as Revert does.
void kelColorPrefsPage::FromGroup() {
    foreground = ToColor8(*colors_.GetForegroundColor());
    gradient = colors_.IsGradientEnabled();
    PrefsColor top, bottom;
    colors_.GetBackgroundColors(&top, &bottom);
    background = ToColor8(top);
    background2 = ToColor8(bottom);
    pictureOn = colors_.IsBackgroundImageEnabled();
    pictureName = colors_.GetBackgroundImage();
}

void kelColorPrefsPage::Invalidate(const kelRect& r) const {
    InvalidateArea(dialog_, r);
}

// Refreshes both background colours whichever one changed. The preview is invalidated too because
// it may show either of them.
void kelColorPrefsPage::ShowBackgroundNames() {
    if (dialog_ != nullptr) {
        dialog_->SetItemText(COLORPAGE_BACKGROUND_NAME, ColourName(background).c_str());
        dialog_->SetItemText(COLORPAGE_BACKGROUND2_NAME, ColourName(background2).c_str());
    }
    Invalidate(swatchA_);
    Invalidate(swatchB_);
    Invalidate(preview_);
}

// The preview is repainted along with the swatch because the sample text is drawn in this colour.
void kelColorPrefsPage::ShowForegroundName() {
    if (dialog_ != nullptr)
        dialog_->SetItemText(COLORPAGE_FOREGROUND_NAME, ColourName(foreground).c_str());
    Invalidate(swatchC_);
    Invalidate(preview_);
}

void kelColorPrefsPage::SyncGradient() {
    // The box decides when there is one, and the working value is overwritten from it below.
    // Without a box the working value is kept, reduced to 0 or 1.
    const bool on = gradientBox_ != nullptr ? gradientBox_->IsChecked() : gradient != 0;
    if (dialog_ != nullptr) {
        // The second colour has a use only as the end of the gradient, so its button and name are
        // enabled and disabled with it.
        dialog_->EnableItem(COLORPAGE_BACKGROUND2, on);
        dialog_->EnableItem(COLORPAGE_BACKGROUND2_NAME, on);
    }
    gradient = on ? 1 : 0;
    Invalidate(swatchA_);
    Invalidate(preview_);
    Invalidate(swatchB_);
}

void kelColorPrefsPage::UpdateControls() {
    // The box must be set before SyncGradient, which reads it back. In the other order the old
    // check mark would replace the value just loaded by Revert or Factory.
    if (gradientBox_ != nullptr)
        gradientBox_->SetCheck(gradient != 0 ? 1 : 0);
    SyncGradient();
    if (pictureBox_ != nullptr)
        pictureBox_->SetCheck(pictureOn != 0 ? 1 : 0);
    if (dialog_ != nullptr)
        dialog_->EnableItem(COLORPAGE_PICTURE_LIST, pictureOn != 0);
    if (pictureList_ == nullptr)
        return;
    // With no picture named, the list goes to its first entry and the preview picture is released.
    if (pictureName.empty()) {
        pictureList_->SetCurSel(0);
        previewPicture_.reset();
        Invalidate(preview_);
        return;
    }
    // A file copied into the folder since the list was made is listed now.
    if (!rend_EnsureTextureFile(pictureName, PREFS_PICTURE_FOLDER))
        kelFilesDropDownControl::RescanAll(PREFS_PICTURE_FOLDER);
    pictureList_->SelectString(pictureName.c_str());
    // The picture is loaded even while pictureOn is 0. Draw tests that flag itself, so a loaded
    // picture does not show by being there.
    if (PREFS_IsPictureFile(pictureName))
        previewPicture_ = PREFS_LoadPicture(pictureName);
    Invalidate(preview_);
}

void kelColorPrefsPage::LoadPreviewPicture() {
    char chosen[1024] = {};
    // When there is no list, or it yields no file name, the working name becomes empty, and a
    // later Save passes that empty name to the group.
    if (pictureList_ == nullptr || !pictureList_->GetSelFileName(chosen, sizeof chosen)) {
        pictureName.clear();
        previewPicture_.reset();
        Invalidate(preview_);
        return;
    }
    pictureName = chosen;
    // A name that is no picture keeps the previous preview.
    if (PREFS_IsPictureFile(pictureName))
        previewPicture_ = PREFS_LoadPicture(pictureName);
    Invalidate(preview_);
}

// Runs the colour chooser on one of the three working colours. The caller must pass the address of
// the member itself, not of a copy, because the address also selects what is refreshed.
void kelColorPrefsPage::OnChoose(Color8* colour) {
    if (dialog_ == nullptr)
        return;
    // Any result other than 1 counts as no choice, and nothing is refreshed.
    if (win2d_ChooseColor(-1, colour, reinterpret_cast<intptr_t>(dialog_->GetHwnd())) != 1)
        return;
    // Addresses are compared, not colours, so the right names are refreshed even when the
    // foreground and a background have the same value.
    if (colour == &foreground)
        ShowForegroundName();
    else
        ShowBackgroundNames();
}

// Switching the picture on takes the name from the list's current selection. Switching it off
// keeps the name and the loaded picture, so Save still hands over the name with the flag at 0.
void kelColorPrefsPage::OnPictureCheck() {
    pictureOn = pictureBox_ != nullptr && pictureBox_->IsChecked() ? 1 : 0;
    if (dialog_ != nullptr)
        dialog_->EnableItem(COLORPAGE_PICTURE_LIST, pictureOn != 0);
    if (pictureOn != 0)
        LoadPreviewPicture();
    Invalidate(preview_);
}

// The preview gets the picture when it is on and loaded, the gradient when the picture is off and
// the gradient on, and the plain background when both are off. The sample text goes over that, and
// the frames are drawn last so that the fills do not cover them.
void kelColorPrefsPage::Draw() const {
    win2d_SetColor(background);
    Fill(swatchA_);
    if (pictureOn != 0 && previewPicture_ != nullptr) {
        previewPicture_->DrawInRect(preview_.left, preview_.top, preview_.right, preview_.bottom);
        if (gradient != 0) {
            win2d_SetColor(background2);
            Fill(swatchB_);
        }
    } else if (gradient != 0) {
        win2d_SetColor(background2);
        Fill(swatchB_);
        if (pictureOn == 0)
            PREFS_DrawGradient(preview_, background, background2);
    } else if (pictureOn == 0) {
        win2d_SetColor(background);
        Fill(preview_);
    }
    win2d_SetColor(foreground);
    Fill(swatchC_);
    const std::string sample = IString_Text(2601, "Sample text");
    int16_t h = 0;
    const int16_t w = win2d_TextWidth(sample.c_str(), &h);
    // Centres the text: half its width is taken from the middle and half its height added. With a
    // preview of 16 to 191 across and 140 to 218 down and a text of 60 by 12, x is 16 + 87 - 30 =
    // 73 and y is 140 + 39 + 6 = 185.
    const int16_t x = static_cast<int16_t>(preview_.left + (preview_.right - preview_.left) / 2 - w / 2);
    const int16_t y = static_cast<int16_t>(preview_.top + (preview_.bottom - preview_.top) / 2 + h / 2);
    Color8 previous;
    // The port's back colour is kept in previous and put back after the text, so later drawing in
    // the same port does not inherit the page's background.
    win2d_SetBackColor(&previous, background);
    win2d_DrawText(x, y, sample.c_str());
    win2d_SetBackColor(nullptr, previous);
    win2d_SetColor(Color8(0, 0, 0));
    Frame(swatchA_);
    if (gradient != 0 && pictureOn == 0)
        Frame(swatchB_);
    Frame(swatchC_);
}

// The swatches and the preview have no controls that would repaint themselves when pages change,
// so their areas are invalidated on both showing and hiding.
void kelColorPrefsPage::Activate(bool active, bool setFocus) {
    kelPrefsCtlPage::Activate(active, setFocus);
    Invalidate(swatchC_);
    Invalidate(swatchA_);
    Invalidate(swatchB_);
    Invalidate(preview_);
}

void kelColorPrefsPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (event->group == KEL_GROUP_DIALOG) {
        // Only the active page paints, since the dialog's area is shared with other pages. The
        // port has to be set to the dialog's window first because Draw uses whatever port is
        // current.
        if (event->code == KEL_DLG_PAINT && IsActive() && dialog_ != nullptr) {
            win2d_BeginControlDraw(dialog_->GetHwnd());
            Draw();
            event->result = 1;
        }
        return;
    }
    // The three colour buttons react to a press only; other events with their ids pass without a
    // result.
    const bool pushed = event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED;
    switch (controlId) {
        case COLORPAGE_BACKGROUND:
            if (pushed) {
                OnChoose(&background);
                event->result = 1;
            }
            break;
        case COLORPAGE_BACKGROUND2:
            if (pushed) {
                OnChoose(&background2);
                event->result = 1;
            }
            break;
        case COLORPAGE_FOREGROUND:
            if (pushed) {
                OnChoose(&foreground);
                event->result = 1;
            }
            break;
        // The check boxes are handled on any event with their id. Both handlers read the box's
        // state instead of flipping a value, so a repeated event ends in the same state.
        case COLORPAGE_GRADIENT:
            SyncGradient();
            event->result = 1;
            break;
        case COLORPAGE_PICTURE:
            OnPictureCheck();
            event->result = 1;
            break;
        case COLORPAGE_PICTURE_LIST:
            if (event->code == KEL_LIST_SELCHANGE) {
                LoadPreviewPicture();
                event->result = 1;
            }
            break;
        default:
            break;
    }
}

// The group gets all the working values before the base class's Save runs, so that call finds the
// group already up to date.
void kelColorPrefsPage::Save() {
    colors_.SetForegroundColor(ToPrefs(foreground));
    colors_.SetBackgroundColors(ToPrefs(background), ToPrefs(background2));
    colors_.SetGradientEnabled(gradient);
    colors_.SetBackgroundImageEnabled(pictureOn);
    colors_.SetBackgroundImage(pictureName);
    kelPrefsCtlPage::Save();
}

// Drops the user's changes by reading the group again. The working values must be loaded first, as
// the three calls after it only show them.
void kelColorPrefsPage::Revert() {
    FromGroup();
    ShowBackgroundNames();
    ShowForegroundName();
    UpdateControls();
}

// Sets the same values the members start with in the class. The group is untouched until Save. The
// empty name makes UpdateControls release the preview picture when the list exists.
void kelColorPrefsPage::Factory() {
    foreground = Color8(0, 0, 0);
    background = Color8(255, 255, 255);
    background2 = Color8(0, 64, 128);
    gradient = 1;
    pictureOn = 0;
    pictureName.clear();
    ShowBackgroundNames();
    ShowForegroundName();
    UpdateControls();
}
