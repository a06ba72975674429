// The decal page (see entedit_decal.h).
#include "modeling/dialogs/properties/render/entedit_decal.h"

#include <cstring>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/render/entedit_light.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr int32_t kDecalPageId = 71;
constexpr uint32_t kKindTitle = 3989;
constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kTextRotation = 6753, kTextWidth = 6754, kTextHeight = 6755, kTextWrap = 6756;
constexpr uint32_t kTextAutoWrap = 6757, kTextLockNormal = 6758, kTextRadius = 6759, kTextMask = 6760;
constexpr uint32_t kTextStencil = 6761, kTextMaskText = 6762, kTextFactor = 6763, kTextLogo = 6764;
constexpr uint32_t kTextImage = 6765;
// Stands in a switch field's value when the decals disagree. It is neither 0 nor 1, so whichever
// state the user then chooses counts as a change.
constexpr int16_t kSwitchVaries = 99;
// The same idea for the three mode fields. PickMode compares a picked code with it, and the Update
// methods test for it to keep the radius and image rows visible for a mixed selection.
constexpr int16_t kModeVaries = -1;
// The file size also bounds the mask text that Apply reads from its edit field.
constexpr int kNameSize = 33, kFileSize = 256;
constexpr int16_t kMaskText = 102, kMaskStencil = 103, kMaskFactor = 104;
constexpr int16_t kLogoImage = 1002, kLogoColor = 1003;
// Indexes into numbers_. Accept and Write build their four-element arrays by position in this same
// order, so a new entry has to go into those arrays and into the loops that run to 4.
enum { kRotation, kWidth, kHeight, kRadius };

// Compares without regard to case. The lengths are matched first, and the count of size + 1 takes
// in the terminating zero.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && STR_EqualNoCase(a.c_str(), b.c_str(), static_cast<int>(a.size()) + 1);
}

// The code table ends with a 0, so 0 cannot be a real mode. PickMode relies on that when it takes
// 0 from a name lookup as "no such mode".
void Fill(kelDropDownControl* list, const int* codes, const char* (*nameOf)(int)) {
    for (const int* code = codes; *code != 0; ++code)
        list->AddString(nameOf(*code));
}

// Selects by name, not by position. A null name, or one the list does not hold, leaves the list
// with nothing selected.
void ShowMode(kelDropDownControl* list, const char* name) {
    if (name == nullptr || !list->SelectString(name))
        list->SetCurSel(-1);
}

// A name gathered from several decals: the first non-empty one is kept, a
// later one that differs marks it as varying.
void GatherName(const std::string& name, std::string* kept, int16_t* flag) {
    if (kept->empty())
        *kept = name;
    else if (*flag == 0 && !SameText(name, *kept))
        *flag = 1;
}

}  // namespace

// Builds the controls and fills the mode lists; no decal is read here. The pointers kept in
// members are shortcuts to controls that were also handed to the page, and the destructor deletes
// none of them.
kelDecalEditPage::kelDecalEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kDecalPageId, IString_Text(kKindTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    DimPage_AddLabel(this, kTextRotation, kelRect(4, 6, 60, 19));
    numbers_[kRotation] = DimPage_AddNumber(this, DECALPAGE_ROTATION, kelRect(65, 6, 143, 27));
    DimPage_AddLabel(this, kTextWidth, kelRect(4, 32, 60, 45));
    numbers_[kWidth] = DimPage_AddNumber(this, DECALPAGE_WIDTH, kelRect(65, 32, 108, 53));
    DimPage_AddLabel(this, kTextHeight, kelRect(113, 32, 147, 45));
    numbers_[kHeight] = DimPage_AddNumber(this, DECALPAGE_HEIGHT, kelRect(152, 32, 195, 53));
    DimPage_AddLabel(this, kTextWrap, kelRect(4, 66, 60, 79), DECALPAGE_WRAP_LABEL);
    wraps_ = new kelDropDownControl(dialog, DECALPAGE_WRAP, kTabStop, kelRect(65, 66, 195, 196));
    AddControl(wraps_, false);
    autoWrapBox_ = DimPage_AddBox(this, DECALPAGE_AUTO_WRAP, kTextAutoWrap, kelRect(4, 90, 94, 103));
    lockNormalBox_ = DimPage_AddBox(this, DECALPAGE_LOCK_NORMAL, kTextLockNormal, kelRect(4, 105, 94, 118));
    DimPage_AddLabel(this, kTextRadius, kelRect(96, 105, 139, 118), DECALPAGE_RADIUS_LABEL);
    numbers_[kRadius] = DimPage_AddNumber(this, DECALPAGE_RADIUS, kelRect(144, 105, 195, 126));
    DimPage_AddLabel(this, kTextMask, kelRect(4, 150, 60, 163), DECALPAGE_MASK_LABEL);
    masks_ = new kelDropDownControl(dialog, DECALPAGE_MASK, kTabStop, kelRect(65, 150, 195, 280));
    AddControl(masks_, false);
    // The stencil, mask text and factor rows share one place, starting at y = 176.
    // UpdateMaskControls shows at most one of them; with two visible they would be drawn over each
    // other.
    DimPage_AddLabel(this, kTextStencil, kelRect(4, 176, 60, 189), DECALPAGE_STENCIL_LABEL);
    stencils_ = new kelFilesDropDownControl(dialog, DECALPAGE_STENCIL, kTabStop, kelRect(65, 176, 195, 306),
                                            nullptr, 0, 0, LIGHTPAGE_PICTURE_FOLDER, "");
    AddControl(stencils_, false);
    DimPage_AddLabel(this, kTextMaskText, kelRect(4, 176, 60, 189), DECALPAGE_TEXT_LABEL);
    AddControl(new kelEditControl(dialog, DECALPAGE_TEXT, 0, "", kelRect(65, 176, 195, 197)), false);
    DimPage_AddLabel(this, kTextFactor, kelRect(4, 176, 60, 189), DECALPAGE_FACTOR_LABEL);
    factorSlider_ = new kelSliderControl(dialog, DECALPAGE_FACTOR, kTabStop, kelRect(65, 176, 195, 194));
    AddControl(factorSlider_, false);
    // The slider runs from 0 to 1 in 100 steps, so a line move of 0.01 is one step and a page move
    // of 0.05 is five.
    factorSlider_->SetValueRange(0.0, 1.0, 100);
    factorSlider_->SetLineSizeValue(0.01);
    factorSlider_->SetPageSizeValue(0.05);
    DimPage_AddLabel(this, kTextLogo, kelRect(4, 210, 60, 223), DECALPAGE_LOGO_LABEL);
    logos_ = new kelDropDownControl(dialog, DECALPAGE_LOGO, kTabStop, kelRect(65, 210, 195, 340));
    AddControl(logos_, false);
    DimPage_AddLabel(this, kTextImage, kelRect(4, 236, 60, 249), DECALPAGE_IMAGE_LABEL);
    images_ = new kelFilesDropDownControl(dialog, DECALPAGE_IMAGE, kTabStop, kelRect(65, 236, 195, 366),
                                          nullptr, 0, 0, LIGHTPAGE_PICTURE_FOLDER, "");
    AddControl(images_, false);

    numbers_[kRotation]->SetIsAngle(true);
    // The lists hold names alone, not codes. A pick is turned back into its code by the matching
    // FromName function, so each name must translate back to the code it came from.
    Fill(wraps_, kDecalWrapModes, decal_WrapModeName);
    Fill(masks_, kDecalMaskModes, decal_MaskModeName);
    Fill(logos_, kDecalLogoModes, decal_LogoModeName);
}

kelDecalEditPage::~kelDecalEditPage() = default;

// Merges one decal into the page's fields. While decals are gathered, a field's flag means "the
// decals differ"; Manage turns that into a marker value and clears the flag, after which it means
// "the user changed this". A null object just asks whether the page is still accepting.
bool kelDecalEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    RendDecal d;
    // The type is tested before ReadDecal, so entities of another type are not read as decals.
    // After a refusal the accepting state is asked again, and the answer is whatever Refuse left.
    if (!IsAccepting() || object->Type() != ENT_RENDER_DECAL || !entedit_RenderData().ReadDecal(object, &d)) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    // Lengths are merged and shown in display units, and Apply converts them back. The rotation is
    // passed on unconverted.
    const double numbers[4] = {d.rotation, UNIT_ToDisplay(d.width, -1), UNIT_ToDisplay(d.height, -1),
                               UNIT_ToDisplay(d.wrapRadius, -1)};
    // A name counts only while its mode is in use. A decal with a text mask that still stores a
    // stencil file contributes an empty stencil name.
    const std::string stencil = d.maskMode == kMaskStencil ? d.stencilFile : std::string();
    const std::string text = d.maskMode == kMaskText ? d.maskText : std::string();
    const std::string image = d.logoMode == kLogoImage ? d.logoImage : std::string();
    // The first decal sets the values outright; the later ones are only compared with them. With
    // auto-wrap values 1, 1, 0 the field keeps 1 and the third decal raises the flag.
    if (Objects().empty()) {
        autoWrap_.value = d.autoWrap;
        lockNormal_.value = d.lockNormal;
        wrapMode_.value = d.wrapMode;
        maskMode_.value = d.maskMode;
        logoMode_.value = d.logoMode;
        maskText_.value = text;
        stencil_.value = stencil;
        // The factor is taken only from a decal whose mask uses it, so for other modes the value
        // left by Reset stands.
        if (d.maskMode == kMaskFactor)
            factor_.value = d.maskFactor;
        logoImage_.value = image;
        for (int i = 0; i < 4; ++i)
            numbers_[i]->SetValue(numbers[i]);
    } else {
        const std::pair<Value<int16_t>*, int16_t> switches[] = {{&autoWrap_, d.autoWrap},
                                                                {&lockNormal_, d.lockNormal},
                                                                {&wrapMode_, d.wrapMode},
                                                                {&maskMode_, d.maskMode},
                                                                {&logoMode_, d.logoMode}};
        for (const auto& [field, value] : switches)
            if (field->value != value)
                field->flag = 1;
        // Decals in another mask or logo mode are passed over here. Otherwise their blank names
        // would make the field look mixed.
        if (d.maskMode == kMaskText)
            GatherName(text, &maskText_.value, &maskText_.flag);
        if (d.maskMode == kMaskStencil)
            GatherName(stencil, &stencil_.value, &stencil_.flag);
        if (d.maskMode == kMaskFactor && factor_.flag == 0 && NUM_Differ8(d.maskFactor, factor_.value))
            factor_.flag = 1;
        if (d.logoMode == kLogoImage)
            GatherName(image, &logoImage_.value, &logoImage_.flag);
        for (int i = 0; i < 4; ++i)
            numbers_[i]->AddValue(numbers[i]);
    }
    // Must follow the merge: the test for an empty object list above is what tells the first decal
    // from the later ones.
    Take(object);
    return true;
}

// The switches and modes lose only their flags, since the first decal accepted overwrites their
// values. The factor has to be cleared in full because Accept does not always set it.
void kelDecalEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    for (Value<int16_t>* v : {&autoWrap_, &lockNormal_, &wrapMode_, &maskMode_, &logoMode_})
        v->flag = 0;
    for (Value<std::string>* v : {&stencil_, &maskText_, &logoImage_})
        *v = Value<std::string>{};
    factor_ = Value<double>{};
    // Apply skips the radius field until UpdateWrapControls has run and found it shown.
    radiusShown_ = false;
}

// Shows the merged values, then changes the meaning of the flags from "differs" to "changed by the
// user".
void kelDecalEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    for (auto [box, field] : {std::pair{autoWrapBox_, &autoWrap_}, std::pair{lockNormalBox_, &lockNormal_}}) {
        if (field->flag != 0) {
            box->SetIndeterminate();
            field->value = kSwitchVaries;
        } else {
            box->SetCheck(field->value != 0 ? 1 : 0);
        }
    }
    // Only the auto-wrap flag is cleared here. Apply works out the lock-normal flag afresh from
    // the box before anything uses it.
    autoWrap_.flag = 0;
    const std::pair<kelDropDownControl*, std::pair<Value<int16_t>*, const char* (*)(int)>> modes[] = {
        {wraps_, {&wrapMode_, decal_WrapModeName}},
        {masks_, {&maskMode_, decal_MaskModeName}},
        {logos_, {&logoMode_, decal_LogoModeName}}};
    for (const auto& [list, mode] : modes) {
        Value<int16_t>* field = mode.first;
        // The marker must be stored before the flag is cleared, as it is then the only record that
        // the modes differ.
        if (field->flag != 0)
            field->value = kModeVaries;
        ShowMode(list, field->flag != 0 ? nullptr : mode.second(field->value));
        field->flag = 0;
    }
    if (stencil_.flag != 0)
        stencil_.value.clear();
    // Two blank states are kept apart: differing names leave the list without a selection, while
    // an empty or unlisted name selects the "no file" item.
    if (stencil_.value.empty() || !stencils_->SelectString(stencil_.value.c_str()))
        stencils_->SetCurSel(stencil_.flag != 0 ? -1 : KEL_FILES_NO_FILE_ITEM);
    if (maskText_.flag != 0)
        maskText_.value.clear();
    OwnerDialog()->SetItemText(DECALPAGE_TEXT, maskText_.value.c_str());
    // -1 lies outside the slider's range of 0 to 1. The slider then shows 1.0, and once it has
    // been touched any position differs from -1 and is written, even 1.0 itself.
    if (factor_.flag != 0)
        factor_.value = -1.0;
    factorSlider_->SetValue(factor_.value < 0.0 ? 1.0 : factor_.value);
    if (logoImage_.flag != 0 || logoImage_.value.empty() || !images_->SelectString(logoImage_.value.c_str()))
        images_->SetCurSel(logoImage_.flag != 0 ? -1 : KEL_FILES_NO_FILE_ITEM);
    // From here on a set flag means that the user changed the field.
    stencil_.flag = maskText_.flag = factor_.flag = logoImage_.flag = 0;
}

void kelDecalEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    if (!active || !HasObjects())
        return;
    // The visible rows depend on the modes settled by Manage, so they are worked out again on each
    // activation.
    UpdateWrapControls();
    UpdateMaskControls();
    UpdateLogoControls();
}

// The wrap list is open to the user unless auto wrap is 1, so a mixed selection (99) leaves it
// enabled. The radius row shows for modes 3 and 4 and for differing modes; under auto wrap it
// stays visible but disabled.
void kelDecalEditPage::UpdateWrapControls() {
    kelDialog* dialog = OwnerDialog();
    const bool manual = autoWrap_.value != 1;
    dialog->EnableItem(DECALPAGE_WRAP_LABEL, manual);
    dialog->EnableItem(DECALPAGE_WRAP, manual);
    const int16_t mode = wrapMode_.value;
    const bool curved = mode == 3 || mode == 4 || mode == kModeVaries;
    // Remembered for Apply, which reads the radius only while its row is shown.
    radiusShown_ = curved;
    for (int32_t id : {DECALPAGE_RADIUS_LABEL, DECALPAGE_RADIUS}) {
        dialog->ShowItem(id, curved);
        dialog->EnableItem(id, curved && manual);
    }
}

// Shows the one row that belongs to the current mask mode. Other codes, the marker for differing
// modes included, hide all three.
void kelDecalEditPage::UpdateMaskControls() {
    kelDialog* dialog = OwnerDialog();
    const int16_t mode = maskMode_.value;
    const std::pair<int16_t, std::pair<int32_t, int32_t>> rows[] = {
        {kMaskText, {DECALPAGE_TEXT_LABEL, DECALPAGE_TEXT}},
        {kMaskStencil, {DECALPAGE_STENCIL_LABEL, DECALPAGE_STENCIL}},
        {kMaskFactor, {DECALPAGE_FACTOR_LABEL, DECALPAGE_FACTOR}}};
    for (const auto& [code, ids] : rows) {
        dialog->ShowItem(ids.first, mode == code);
        dialog->ShowItem(ids.second, mode == code);
    }
    if (mode == kMaskFactor)
        factorSlider_->SetValue(factor_.value < 0.0 ? 1.0 : factor_.value);
}

void kelDecalEditPage::UpdateLogoControls() {
    // With differing logo modes the image row stays available, and Write then puts a picked image
    // only into the decals whose own mode is the image logo.
    const bool shown = logoMode_.value == kLogoImage || logoMode_.value == kModeVaries;
    OwnerDialog()->ShowItem(DECALPAGE_IMAGE_LABEL, shown);
    OwnerDialog()->ShowItem(DECALPAGE_IMAGE, shown);
}

// Returns true only for a real change, so callers refresh the rows only when needed. Going from
// mode A to B and back to A leaves the flag set, but Write compares with each decal and stores
// nothing where A is already there.
bool kelDecalEditPage::PickMode(kelDropDownControl* list, int (*fromName)(const char*),
                                Value<int16_t>* mode) {
    char text[kNameSize] = {};
    if (!list->GetSelText(text, kNameSize))
        return false;
    const int code = fromName(text);
    if (code == 0 || code == mode->value)
        return false;
    *mode = Value<int16_t>{1, static_cast<int16_t>(code)};
    return true;
}

// A list without a selected file counts as the empty name, so choosing "no file" replaces an
// earlier name and is marked as a change.
bool kelDecalEditPage::PickFile(kelFilesDropDownControl* list, Value<std::string>* name) {
    char text[kFileSize] = {};
    if (!list->GetSelFileName(text, kFileSize))
        text[0] = '\0';
    if (SameText(text, name->value))
        return false;
    *name = Value<std::string>{1, text};
    return true;
}

void kelDecalEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    const int16_t code = event->code;
    if (code == KEL_CHECK_CLICKED &&
        (controlId == DECALPAGE_AUTO_WRAP || controlId == DECALPAGE_LOCK_NORMAL)) {
        kelCheckBtnControl* box = controlId == DECALPAGE_AUTO_WRAP ? autoWrapBox_ : lockNormalBox_;
        // A click that lands on the third state is turned into unchecked, so the user can only
        // choose on or off.
        if (box->IsIndeterminate())
            box->Uncheck();
        const int16_t state = box->IsChecked() ? 1 : 0;
        // Auto wrap is recorded at once because the wrap and radius controls depend on it. The
        // lock-normal box has no such followers and is read in Apply.
        if (controlId == DECALPAGE_AUTO_WRAP && state != autoWrap_.value) {
            autoWrap_ = Value<int16_t>{1, state};
            UpdateWrapControls();
        }
        event->result = 1;
        return;
    }
    // Only the fact of a move is noted. Apply fetches the final position, so the steps in between
    // cost nothing.
    if (code >= KEL_SLIDER_VALCHANGE && code <= KEL_SLIDER_PAGE_RIGHTDN && controlId == DECALPAGE_FACTOR) {
        factor_.flag = 1;
        event->result = 1;
        return;
    }
    if (code != KEL_LIST_SELCHANGE)
        return;
    switch (controlId) {
        case DECALPAGE_WRAP:
            if (PickMode(wraps_, decal_WrapModeFromName, &wrapMode_))
                UpdateWrapControls();
            break;
        case DECALPAGE_MASK:
            if (!PickMode(masks_, decal_MaskModeFromName, &maskMode_))
                break;
            UpdateMaskControls();
            if (maskMode_.value == kMaskStencil) {
                // The file already selected in the list goes along with the new mode. The flag is
                // forced because PickFile leaves it alone when the name is unchanged, yet the
                // decals now switching to a stencil still need that name.
                PickFile(stencils_, &stencil_);
                stencil_.flag = 1;
            } else if (maskMode_.value == kMaskFactor) {
                // Set after UpdateMaskControls, which has just put the slider at the previous
                // factor. If it stands at 0.4, Apply compares 0.4 with -1, finds a difference and
                // writes 0.4 even though the slider was not moved.
                factor_ = Value<double>{1, -1.0};
            }
            break;
        case DECALPAGE_STENCIL:
            PickFile(stencils_, &stencil_);
            break;
        case DECALPAGE_LOGO:
            if (PickMode(logos_, decal_LogoModeFromName, &logoMode_))
                UpdateLogoControls();
            break;
        case DECALPAGE_IMAGE:
            PickFile(images_, &logoImage_);
            break;
        default:
            break;
    }
}

// Puts the changed fields into one decal's record and returns whether anything in it really
// changed. The modes go in before the names and the factor, because those are tested against the
// decal's mode as it will be.
bool kelDecalEditPage::Write(EntData* entity, RendDecal* d, const double typed[4],
                             const bool changed[4]) const {
    bool wrote = false;
    auto put = [&wrote](auto* field, auto value) {
        if (*field != value) {
            *field = value;
            wrote = true;
        }
    };
    if (autoWrap_.flag != 0)
        put(&d->autoWrap, autoWrap_.value);
    if (lockNormal_.flag != 0)
        put(&d->lockNormal, lockNormal_.value);
    // A decal under auto wrap does not take a wrap mode. If auto wrap is mixed (99) and the decals
    // hold 1 and 0, only the second one gets it. The record already carries any new auto-wrap
    // value at this point.
    if (wrapMode_.flag != 0 && autoWrap_.value != 1 && (autoWrap_.value == 0 || d->autoWrap == 0))
        put(&d->wrapMode, wrapMode_.value);
    if (maskMode_.flag != 0)
        put(&d->maskMode, maskMode_.value);
    if (stencil_.flag != 0 && d->maskMode == kMaskStencil)
        put(&d->stencilFile, stencil_.value);
    if (maskText_.flag != 0 && d->maskMode == kMaskText && !SameText(d->maskText, maskText_.value))
        put(&d->maskText, maskText_.value);
    if (factor_.flag != 0 && d->maskMode == kMaskFactor)
        put(&d->maskFactor, factor_.value);
    // A decal that changes to the colour logo starts from its entity's colour. One that is already
    // in that mode is left out, so its stored logo colour survives.
    if (logoMode_.flag != 0 && logoMode_.value != d->logoMode) {
        if (logoMode_.value == kLogoColor)
            entity->GetColor(&d->logoColor);
        put(&d->logoMode, logoMode_.value);
    }
    // Tested against the record's logo mode after the step above, so a decal switched to the image
    // logo in this same Apply also gets the picture.
    if (logoImage_.flag != 0 && d->logoMode == kLogoImage && !SameText(d->logoImage, logoImage_.value))
        put(&d->logoImage, logoImage_.value);
    double* const numbers[4] = {&d->rotation, &d->width, &d->height, &d->wrapRadius};
    for (int i = 0; i < 4; ++i)
        if (changed[i] && NUM_Differ8(*numbers[i], typed[i])) {
            *numbers[i] = typed[i];
            wrote = true;
        }
    return wrote;
}

// Settles what the user changed, checks the numbers, then writes each decal. A refused value drops
// out alone and the rest is still written.
void kelDecalEditPage::Apply() {
    kelDialog* dialog = OwnerDialog();
    lockNormal_.flag = 0;
    // A box left in its third state changes nothing. After a mixed selection the stored value is
    // 99, so either definite state differs and is written to all decals.
    if (!lockNormalBox_->IsIndeterminate()) {
        const int16_t state = lockNormalBox_->IsChecked() ? 1 : 0;
        if (state != lockNormal_.value)
            lockNormal_ = Value<int16_t>{1, state};
    }
    maskText_.flag = 0;
    char text[kFileSize] = {};
    dialog->GetItemText(DECALPAGE_TEXT, text, kFileSize);
    // An emptied text field is taken as no change, so the stored mask text stays.
    if (text[0] != '\0' && !SameText(text, maskText_.value))
        maskText_ = Value<std::string>{1, text};
    if (factor_.flag != 0) {
        double value = 0.0;
        // The flag said only that the slider was touched. Brought back to the value it started
        // from, it counts as unchanged.
        factor_.flag = factorSlider_->GetValue(&value) && NUM_Differ8(value, factor_.value) ? 1 : 0;
        if (factor_.flag != 0)
            factor_.value = value;
    }
    // The stencil mask needs a picture: without one neither the mode nor the
    // file is written.
    if (maskMode_.flag != 0 && maskMode_.value == kMaskStencil && stencil_.value.empty()) {
        CurvePage_Refuse(DECALPAGE_TEXT_STENCIL);
        maskMode_.flag = stencil_.flag = 0;
    }
    double typed[4] = {};
    bool changed[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (i == kRadius && !radiusShown_)
            continue;
        // Fields that cannot be read or were not edited are left out, which also keeps a display
        // value merged from several decals from being written back to them.
        if (DimPage_Unreadable(numbers_[i]) || !numbers_[i]->GetChangedValue(&typed[i]))
            continue;
        // The rotation has neither a unit conversion nor a lower limit, so zero and negative
        // angles pass.
        if (i == kRotation) {
            changed[i] = true;
            continue;
        }
        // Converted before the check, so the smallest size is the same whatever the display unit.
        // A size equal to the limit is refused too: width 0 with height 5 gives a message for the
        // width and writes the height.
        typed[i] = UNIT_FromDisplay(typed[i], -1);
        if (typed[i] <= DECALPAGE_MIN_SIZE) {
            CurvePage_Refuse(i == kRadius ? DECALPAGE_TEXT_RADIUS : DECALPAGE_TEXT_SIZE);
            continue;
        }
        changed[i] = true;
    }
    bool any = changed[0] || changed[1] || changed[2] || changed[3];
    for (int16_t flag : {autoWrap_.flag, lockNormal_.flag, wrapMode_.flag, maskMode_.flag, stencil_.flag,
                         maskText_.flag, factor_.flag, logoMode_.flag, logoImage_.flag})
        any = any || flag != 0;
    // Leaves before the loop, so an Apply without changes records no undo step.
    if (!any)
        return;
    EntEditRenderData& data = entedit_RenderData();
    for (EntData* decal : LiveObjects()) {
        RendDecal d;
        // Undo is recorded before the decal is read and rewritten, so that it can hold the earlier
        // state.
        decal->Undo(UNDO_MISC_DATA, 0);
        if (!data.ReadDecal(decal, &d))
            continue;
        if (Write(decal, &d, typed, changed)) {
            // Only decals whose record changed are stored and propagated, and the store comes
            // first so that whatever follows from the decal finds the new data.
            data.WriteDecal(decal, d);
            link_Propagate(1, decal);
        }
    }
}

// Returns a newly allocated page and keeps no pointer to it.
kelEntEditCtlPage* entedit_MakeDecalPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelDecalEditPage(dialog, general);
}
