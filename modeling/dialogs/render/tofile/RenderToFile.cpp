// The Render to File dialog (see RenderToFile.h).
#include "modeling/dialogs/render/tofile/RenderToFile.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "modeling/base/filemgr.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/no_fields_set.h"
#include "modeling/dialogs/render/SunLightCommands.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/scene/render_save.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/templates/templates.h"
#include "platform/win/winwindow.h"

namespace {

constexpr int32_t kDialogId = 100;
// For labels and the output group, which stay as built: nothing looks them up, shows or hides them
// by id later.
constexpr int32_t kNoId = -1;
constexpr const char* kSection = "Render to File";
constexpr const char* kOpenKey = "OpenResultedImage";
constexpr short kDialogSettings = 1;
constexpr short kRenderSettings = 7;
constexpr uint32_t kRightAligned = 0x4;
constexpr uint32_t kDefaultButton = 1;
constexpr uint32_t kRuleFlags = 0x2;
constexpr int16_t kStatusKind = 4;
// Both the typing limit of the two movie text fields and the size of the buffers that read them
// back come from this number, so the two stay in step.
constexpr int32_t kMovieTextChars = 64;
constexpr uint32_t kAngleFormat = 4;

// Texts.
constexpr uint32_t kKindLabel = 12501;
constexpr uint32_t kOutputGroup = 12502;
constexpr uint32_t kFormatLabel = 12503;
constexpr uint32_t kWidthLabel = 12504;
constexpr uint32_t kHeightLabel = 12505;
constexpr uint32_t kLockText = 12506;
constexpr uint32_t kMovieGroup = 12507;
constexpr uint32_t kText1Label = 12508;
constexpr uint32_t kText2Label = 12509;
constexpr uint32_t kText1Default = 2901;
constexpr uint32_t kCameraHeading = 12510;
constexpr uint32_t kFieldOfViewLabel = 12511;
constexpr uint32_t kEyeLabel = 12512;
constexpr uint32_t kCountLabel = 12513;
constexpr uint32_t kRefLabel = 12514;
constexpr uint32_t kPanHeading = 12515;
constexpr uint32_t kStartLabel = 12516;
constexpr uint32_t kEndLabel = 12517;
constexpr uint32_t kInitialLabel = 12518;
constexpr uint32_t kTiltHeading = 12519;
constexpr uint32_t kRenderButton = 12520;
constexpr uint32_t kObjectMovieText = 12521;
constexpr uint32_t kSunText = 12522;
constexpr uint32_t kOpenImageText = 12523;
constexpr uint32_t kPanoramaTitle = 12524;
constexpr uint32_t kObjectTitle = 12525;
constexpr uint32_t kWalkTitle = 12526;
constexpr uint32_t kFlyByTitle = 12527;
constexpr uint32_t kPathsTitle = 12528;
constexpr uint32_t kYLabel = 2163;
constexpr uint32_t kZLabel = 2547;
constexpr uint32_t kSunTimeLineText = 5429;
constexpr uint32_t kCancelText = 129;

// Dialog-unit layout: the dialog as built, and the movie panel below it.
constexpr int16_t kWidthUnits = 428;
constexpr int16_t kHeightUnits = 132;
// Two units below the built height of 132, so the whole movie panel is out of sight until
// ApplyFileType adds height to the dialog.
constexpr int16_t kPanelTop = 134;
constexpr int16_t kTextRow1 = 148;
constexpr int16_t kTextRow2 = 166;
constexpr int16_t kCameraRow = 186;
constexpr int16_t kFieldOfViewRow = 202;
constexpr int16_t kEyeRow = 222;
constexpr int16_t kRefRow = 242;
constexpr int16_t kPanHeadingRow = 262;
constexpr int16_t kPanRow = 278;
constexpr int16_t kTiltHeadingRow = 298;
constexpr int16_t kTiltRow = 314;
constexpr int16_t kRowHeight = 14;

// While this is null, renfile_CanWrite asks the render pipeline itself.
RenFileWritable g_writable = nullptr;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// Keep this in step with the cases of LayoutOf and with the checks in UpdateOkButton. The
// constructor drops a fixed type that is not listed here and the dialog then opens with a free
// choice of format.
bool IsMovieType(uint16_t type) {
    return type == 28 || type == 29 || type == 39 || type == 40 || type == 41 || type == 65;
}

// The panel of one format: its group title, the height it adds (dialog
// units), which sections show and which set takes picked points.
struct PanelLayout {
    uint32_t title;  // 0: "QuickTime Static Movie Settings"; 1: keep
    // Added to the height the dialog was built with, not to its present height. For type 29 that
    // is 132 + 220 = 352 units, just past the group's bottom at 346.
    int16_t added;
    bool texts, panCount, panRange, frames, camera, eyeSet;
    int16_t groupBottom;
    // Top of the row with the frame count, the sun box and the time-line button, which
    // ApplyFileType moves.
    int16_t framesRow;
};

PanelLayout LayoutOf(uint16_t type) {
    switch (type) {
        case 28:
            return {kPanoramaTitle, 182, true, true, false, false, true, true, 338, kEyeRow};
        case 29:
            return {kObjectTitle, 220, true, true, true, false, true, true, 346, kEyeRow};
        case 39:
            return {kWalkTitle, 148, true, false, false, true, false, false, 274, kEyeRow};
        case 40:
            return {kFlyByTitle, 148, true, false, false, true, false, false, 274, kEyeRow};
        case 41:
            return {kPathsTitle, 148, true, false, false, true, false, false, 274, kEyeRow};
        case 65:
            // Here the frames row and the camera rows show together. The frames row would cover
            // the eye row at 222, so it goes to the pan heading's row at 262, which is free
            // because the pan controls are hidden for this type.
            return {0, 212, true, false, false, true, true, true, 338, kPanHeadingRow};
        default:
            // No height is added for the other formats, so the camera rows marked as shown still
            // lie below the dialog's lower edge. The eye and reference sets stay off, and picked
            // points do not go to fields the user cannot see.
            return {1, 0, false, false, false, false, true, false, 338, kEyeRow};
    }
}

std::string ItemText(uint16_t type) {
    // Either lookup can answer null, and null must not reach the %s of snprintf, so an empty text
    // takes its place. The note for a format that cannot be written is added after the formatting,
    // so the 160-byte buffer never cuts it off.
    const char* ext = FILETYPE_ExtById(static_cast<short>(type));
    const char* name = FILETYPE_NameById(static_cast<short>(type));
    char item[160];
    std::snprintf(item, sizeof item, "%s (%s)", ext != nullptr ? ext : "", name != nullptr ? name : "");
    std::string text = item;
    if (!renfile_CanWrite(type))
        text += " " + Text(RENFILE_STR_NOT_WRITABLE_NOTE);
    return text;
}

uint32_t Truncated(double value) {
    // NaN, infinities and negative values become 0, which the dialog treats as "no usable side".
    // Large values stop at the highest 32-bit number, because converting a double outside the
    // target's range is undefined in C++.
    if (!std::isfinite(value) || value < 0.0)
        return 0;
    if (value >= 4294967295.0)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

}  // namespace

void renfile_SetWritable(RenFileWritable writable) {
    // Set this before a dialog is constructed: the "not writable" notes are put into the format
    // list while it is built, whereas the check behind the Render button asks again each time.
    g_writable = writable;
}

bool renfile_CanWrite(uint16_t fileType) {
    return g_writable != nullptr ? g_writable(fileType) : ren_CanWriteFileType(fileType);
}

uint32_t renfile_MaxSide() {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, kRenderSettings), false);
    const uint32_t side = ini.GetUINT32("ToFile", "MaxImageSide", RENFILE_DEFAULT_MAX_SIDE);
    // A limit outside 1 to 65535 is replaced by the default, not moved to the nearer bound: 70000
    // gives RENFILE_DEFAULT_MAX_SIDE, not 65535.
    return side >= 1 && side <= 65535 ? side : RENFILE_DEFAULT_MAX_SIDE;
}

// Sides in proportion are truncated, but a ratio of two whole sides (a
// window's width over its height) gives the other side back whole, not a
// rounding error below it.
constexpr double kSideSlack = 1e-6;

uint32_t renfile_HeightFromWidth(uint32_t width, double aspect) {
    // With an aspect of 1.5, a width of 1921 gives 1280.67 and so a height of 1280. An aspect of
    // zero or below, which stands for no lock in the dialog, gives 0.
    return aspect > 0.0 ? Truncated(static_cast<double>(width) / aspect + kSideSlack) : 0;
}

uint32_t renfile_WidthFromHeight(uint32_t height, double aspect) {
    // Not an exact inverse of renfile_HeightFromWidth: the height of 1280 made from a width of
    // 1921 at aspect 1.5 leads back to 1920. The dialog must therefore not let one computed side
    // recompute the other.
    return aspect > 0.0 ? Truncated(aspect * static_cast<double>(height) + kSideSlack) : 0;
}

kelRenFileDlgC::kelRenFileDlgC(uint16_t fixedType, uint32_t flags)
    : kelDialog(kDialogId, Text(RENFILE_STR_TITLE).c_str(), dlg_UnitBox(kWidthUnits, kHeightUnits), flags, 0,
                kSection),
      fixedType_(IsMovieType(fixedType) ? fixedType : 0),
      maxSide_(renfile_MaxSide()) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    Build();
}

// The placement is restored, never saved: a cancelled render leaves
// "txDialogs.ini" exactly as it was.
kelRenFileDlgC::~kelRenFileDlgC() = default;

// Creates the controls of all formats once, with empty or default contents. OnInit later fills in
// the values, and ApplyFileType only shows, hides and moves what is made here, so a new control
// needs an id that falls into the right one of its ranges.
void kelRenFileDlgC::Build() {
    // The text starts two units below the row's top so that it lines up with the text inside the
    // edit field beside it.
    const auto label = [this](int32_t id, uint32_t text, int16_t left, int16_t top, int16_t right) {
        AddControl(new kelTextControl(this, id, kRightAligned, Text(text).c_str(),
                                      dlg_UnitRect(left, static_cast<int16_t>(top + 2), right,
                                                   static_cast<int16_t>(top + kRowHeight))));
    };
    const auto edit = [this](int32_t id, const char* text, int16_t left, int16_t top, int16_t right) {
        auto* control =
            new kelEditControl(this, id, 0, text, dlg_UnitRect(left, top, right, top + kRowHeight));
        AddControl(control);
        return control;
    };
    const auto number = [this](int32_t id, int16_t left, int16_t top, int16_t right) {
        AddControl(new kelFloatControl(this, id, 0, 0.0, dlg_UnitRect(left, top, right, top + kRowHeight)));
    };
    const auto heading = [this](int32_t textId, int32_t ruleId, uint32_t text, int16_t top) {
        AddControl(new kelTextControl(this, textId, 0, Text(text).c_str(),
                                      dlg_UnitRect(14, top, 80, static_cast<int16_t>(top + 12))));
        AddControl(new kelBoxControl(
            this, ruleId, kRuleFlags,
            dlg_UnitRect(82, static_cast<int16_t>(top + 6), 410, static_cast<int16_t>(top + 8))));
    };
    // The render mode and the output.
    label(kNoId, kKindLabel, 8, 6, 70);
    AddControl(new kelDropDownControl(this, RENFILE_KIND, KEL_OBJ_ITEM_DATA, dlg_UnitRect(72, 6, 300, 120)));
    AddControl(
        new kelGroupControl(this, kNoId, 0, Text(kOutputGroup).c_str(), dlg_UnitRect(6, 24, 330, 128)));
    label(kNoId, kFormatLabel, 12, 40, 70);
    AddControl(
        new kelDropDownControl(this, RENFILE_FORMAT, KEL_OBJ_ITEM_DATA, dlg_UnitRect(72, 40, 322, 200)));
    label(kNoId, kWidthLabel, 12, 60, 70);
    edit(RENFILE_WIDTH, "", 72, 60, 140);
    label(kNoId, kHeightLabel, 146, 60, 200);
    edit(RENFILE_HEIGHT, "", 202, 60, 270);
    AddControl(new kelCheckBtnControl(this, RENFILE_LOCK, 0, Text(kLockText).c_str(),
                                      dlg_UnitRect(72, 80, 322, 94)));
    // The movie panel, below the visible area until the dialog grows.
    AddControl(new kelGroupControl(this, RENFILE_MOVIE_GROUP, 0, Text(kMovieGroup).c_str(),
                                   dlg_UnitRect(6, kPanelTop, 420, 338)));
    // The literal ids are not arbitrary: ApplyFileType shows and hides whole runs of them, 107 to
    // 110 for the two text rows and 111 to 114 for the camera heading and the field of view.
    label(107, kText1Label, 12, kTextRow1, 90);
    edit(RENFILE_TEXT1, Text(kText1Default).c_str(), 92, kTextRow1, 410)->SetTextLimit(kMovieTextChars);
    label(109, kText2Label, 12, kTextRow2, 90);
    edit(RENFILE_TEXT2, "", 92, kTextRow2, 410)->SetTextLimit(kMovieTextChars);
    heading(111, 112, kCameraHeading, kCameraRow);
    label(113, kFieldOfViewLabel, 12, kFieldOfViewRow, 90);
    edit(RENFILE_FIELD_OF_VIEW, "", 92, kFieldOfViewRow, 150);
    AddControl(new kelCheckBtnControl(this, RENFILE_OBJECT_MOVIE, 0, Text(kObjectMovieText).c_str(),
                                      dlg_UnitRect(160, kFieldOfViewRow, 300, kFieldOfViewRow + kRowHeight)));
    AddControl(new kelCheckBtnControl(this, RENFILE_SUN, 0, Text(kSunText).c_str(),
                                      dlg_UnitRect(160, kEyeRow, 250, kEyeRow + kRowHeight)));
    AddControl(new kelPushBtnControl(this, RENFILE_SUN_TIME_LINE, 0, Text(kSunTimeLineText).c_str(),
                                     dlg_UnitRect(256, kEyeRow - 1, 336, kEyeRow + kRowHeight + 1)));
    // Uses six ids in a row: label and field for X, then Y, then Z. The eye point has 116 to 121
    // and the reference point 122 to 127. The input sets below and the axis arithmetic in
    // HandleEvent depend on this spacing of two.
    const auto pointRow = [&](int32_t first, uint32_t text, int16_t top) {
        label(first, text, 12, top, 90);
        number(first + 1, 92, top, 170);
        label(first + 2, kYLabel, 172, top, 190);
        number(first + 3, 192, top, 270);
        label(first + 4, kZLabel, 272, top, 290);
        number(first + 5, 292, top, 370);
    };
    pointRow(116, kEyeLabel, kEyeRow);
    // Built on the same row as the eye point. The two are kept apart by ApplyFileType, which hides
    // one of them or moves this one.
    label(128, kCountLabel, 12, kEyeRow, 90);
    edit(RENFILE_FRAMES, "", 92, kEyeRow, 150);
    pointRow(122, kRefLabel, kRefRow);
    // The id passed in is that of the count field. Its label is one below it, and the start, end
    // and initial fields follow at +2, +4 and +6 with their labels between them.
    const auto rangeRow = [&](int32_t first, int16_t top) {
        label(first - 1, kCountLabel, 12, top, 60);
        edit(first, "", 62, top, 100);
        label(first + 1, kStartLabel, 104, top, 140);
        edit(first + 2, "", 142, top, 200);
        label(first + 3, kEndLabel, 204, top, 240);
        edit(first + 4, "", 242, top, 300);
        label(first + 5, kInitialLabel, 304, top, 340);
        edit(first + 6, "", 342, top, 400);
    };
    heading(130, 131, kPanHeading, kPanHeadingRow);
    rangeRow(RENFILE_PAN_COUNT, kPanRow);
    heading(140, 141, kTiltHeading, kTiltHeadingRow);
    rangeRow(RENFILE_TILT_COUNT, kTiltRow);
    // The buttons, the open-image switch and the status text.
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kDefaultButton, Text(kRenderButton).c_str(),
                                     dlg_UnitRect(340, 30, 420, 48)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(kCancelText).c_str(),
                                     dlg_UnitRect(340, 54, 420, 72)));
    AddControl(new kelCheckBtnControl(this, RENFILE_OPEN_IMAGE, 0, Text(kOpenImageText).c_str(),
                                      dlg_UnitRect(306, 6, 424, 20)));
    AddControl(new kelTextControl(this, RENFILE_STATUS, 0, "", dlg_UnitRect(12, 98, 324, 124)));

    // Eye and reference take points picked in the drawing; the empty set
    // keeps the modal loop waiting while neither is shown.
    eyeSet_ = std::make_unique<kelInputSetXYZ>(this, 0, 116, kelInputPairIds{116, RENFILE_EYE_X},
                                               kelInputPairIds{118, RENFILE_EYE_Y},
                                               kelInputPairIds{120, RENFILE_EYE_Z});
    refSet_ = std::make_unique<kelInputSetXYZ>(this, 0, 122, kelInputPairIds{122, RENFILE_REF_X},
                                               kelInputPairIds{124, RENFILE_REF_Y},
                                               kelInputPairIds{126, RENFILE_REF_Z});
    emptySet_ = std::make_unique<dlg_NoFieldsSet>(this);
    // The unique_ptr members own the sets; the dialog's list is given plain pointers. Which set is
    // active is decided later, in ApplyFileType.
    AddInputSet(eyeSet_.get(), false);
    AddInputSet(refSet_.get(), false);
    AddInputSet(emptySet_.get(), false);

    // The render modes, each with its mode as item data.
    if (auto* kinds = dynamic_cast<kelDropDownControl*>(FindControl(RENFILE_KIND))) {
        // The cursor carries the position from one call to the next, and a null name ends the
        // list. The mode goes in as item data, which OnInit uses to select the row and HandleEvent
        // to read the choice.
        int32_t cursor = 0, mode = 0;
        char name[65] = {};
        for (const char* entry = ren_FirstRenderMode(&cursor, &mode, name, sizeof name); entry != nullptr;
             entry = ren_NextRenderMode(&cursor, &mode, name, sizeof name))
            kinds->AddItem(entry, mode);
    }
    if (auto* formats = dynamic_cast<kelDropDownControl*>(FindControl(RENFILE_FORMAT))) {
        // The movie dialog lists more or other rows than the free one by count alone, and in both
        // row i must stay entry i of RENFILE_FORMATS: ApplyFileType turns the selected row into a
        // type by indexing that table.
        const int count = fixedType_ != 0 ? RENFILE_FORMAT_COUNT : RENFILE_FREE_FORMAT_COUNT;
        for (int i = 0; i < count; ++i)
            formats->AddItem(ItemText(RENFILE_FORMATS[i]).c_str(), RENFILE_FORMATS[i]);
    }
    kelRect built;
    // Measured while the dialog still has its smallest size. ApplyFileType adds each panel to this
    // size, so switching formats back and forth does not make the dialog grow step by step. With
    // an unusable rectangle the members are left alone.
    if (GetRect(&built, 0) && built.right > built.left && built.bottom > built.top) {
        builtWidth_ = static_cast<int16_t>(built.right - built.left);
        builtHeight_ = static_cast<int16_t>(built.bottom - built.top);
    }
    if (auto* sun = dynamic_cast<kelCheckBtnControl*>(FindControl(RENFILE_SUN)))
        sun->SetCheck(sunFlag);
}

void kelRenFileDlgC::SetMovieText1(const char* text) {
    SetItemText(RENFILE_TEXT1, text != nullptr ? text : "");
}

void kelRenFileDlgC::SetMovieText2(const char* text) {
    SetItemText(RENFILE_TEXT2, text != nullptr ? text : "");
}

std::string kelRenFileDlgC::GetMovieText1() {
    // One byte more than the typing limit leaves room for the terminator, and the zeroed buffer
    // gives an empty string if nothing is written into it.
    char text[kMovieTextChars + 1] = {};
    GetItemText(RENFILE_TEXT1, text, sizeof text);
    return text;
}

std::string kelRenFileDlgC::GetMovieText2() {
    char text[kMovieTextChars + 1] = {};
    GetItemText(RENFILE_TEXT2, text, sizeof text);
    return text;
}

void kelRenFileDlgC::SetEyePoint(const Pt3D& point) {
    // The member holds the point in display units, the same numbers the fields show, so typed
    // coordinates can be stored without conversion. Only this setter and GetEyePoint convert.
    UNIT_PointToDisplay(&eyePoint, point, -1);
}

void kelRenFileDlgC::SetRefPoint(const Pt3D& point) {
    UNIT_PointToDisplay(&refPoint, point, -1);
}

Pt3D kelRenFileDlgC::GetEyePoint() const {
    Pt3D p;
    UNIT_PointFromDisplay(&p, eyePoint, -1);
    return p;
}

Pt3D kelRenFileDlgC::GetRefPoint() const {
    Pt3D p;
    UNIT_PointFromDisplay(&p, refPoint, -1);
    return p;
}

void kelRenFileDlgC::OnShow(int16_t shown) {
    // The base class does its part first. Only a modal dialog then takes the activation; a
    // modeless one leaves it where it is.
    kelDialog::OnShow(shown);
    if (shown != 0 && IsModal())
        SetActiveWindow(GetHwnd());
}

void kelRenFileDlgC::OnInit() {
    // While this is set, the change events caused by filling the fields do not write the
    // displayed, possibly rounded, text back into the field of view, the points and the frame
    // count.
    initialising_ = true;
    // Keeps a copy of the sun record for EndDialog to restore on Cancel. With no record in the
    // model the pointer stays null, which EndDialog reads as "there was none".
    if (const SunSkyRecord* sun = rend_GetModelSunSky(false))
        sunBefore_ = std::make_unique<SunSkyRecord>(*sun);
    if (auto* kinds = dynamic_cast<kelDropDownControl*>(FindControl(RENFILE_KIND)))
        kinds->SelectByData(renderKind, nullptr);
    // A fixed type wins over whatever the caller left in fileType, and its format name becomes the
    // dialog's title.
    if (fixedType_ != 0) {
        fileType = fixedType_;
        const char* name = FILETYPE_NameById(static_cast<short>(fixedType_));
        SetTitle(name != nullptr ? name : "");
    }
    if (auto* formats = dynamic_cast<kelDropDownControl*>(FindControl(RENFILE_FORMAT)))
        if (!formats->SelectByData(fileType, nullptr))
            formats->SetCurSel(0);
    // Forced, because fileType usually equals the selected row already and the panel would
    // otherwise never be laid out for it.
    ApplyFileType(true);
    EnableItem(RENFILE_FORMAT, fixedType_ == 0);
    // Each guard swallows one change event. It is raised again for the height because the width's
    // event has already lowered it, and cleared afterwards in case a text did not change and sent
    // no event.
    changeGuard_ = 1;
    SetItemULong(RENFILE_WIDTH, width);
    changeGuard_ = 1;
    SetItemULong(RENFILE_HEIGHT, height);
    changeGuard_ = 0;
    // With the sides locked the width leads: a width of 1000 and an aspect of 1.25 replace a given
    // height of 700 by 800. Without a lock both sides stay as the caller set them.
    SetHeightFromWidth(width);
    // The sign of aspect is the lock: positive is locked, negative is unlocked with the ratio kept
    // for later, and zero means there is no ratio, so the box is disabled.
    if (auto* lock = dynamic_cast<kelCheckBtnControl*>(FindControl(RENFILE_LOCK)))
        lock->SetCheck(aspect > 0.0 ? 1 : 0);
    EnableItem(RENFILE_LOCK, aspect != 0.0);
    if (auto* object = dynamic_cast<kelCheckBtnControl*>(FindControl(RENFILE_OBJECT_MOVIE)))
        object->SetCheck(objectMovie != 0 ? 1 : 0);
    SetItemULong(RENFILE_PAN_COUNT, panCount);
    SetItemULong(RENFILE_TILT_COUNT, tiltCount);
    SetItemAngle(RENFILE_PAN_START, panStart, kAngleFormat);
    SetItemAngle(RENFILE_PAN_END, panEnd, kAngleFormat);
    SetItemAngle(RENFILE_PAN_INITIAL, panInitial, kAngleFormat);
    SetItemAngle(RENFILE_TILT_START, tiltStart, kAngleFormat);
    SetItemAngle(RENFILE_TILT_END, tiltEnd, kAngleFormat);
    SetItemAngle(RENFILE_TILT_INITIAL, tiltInitial, kAngleFormat);
    SetItemDouble(RENFILE_EYE_X, eyePoint.x, 0, 16);
    SetItemDouble(RENFILE_EYE_Y, eyePoint.y, 0, 16);
    SetItemDouble(RENFILE_EYE_Z, eyePoint.z, 0, 16);
    SetItemDouble(RENFILE_REF_X, refPoint.x, 0, 16);
    SetItemDouble(RENFILE_REF_Y, refPoint.y, 0, 16);
    SetItemDouble(RENFILE_REF_Z, refPoint.z, 0, 16);
    SetItemAngle(RENFILE_FIELD_OF_VIEW, fieldOfView, kAngleFormat);
    SetItemLong(RENFILE_FRAMES, frameCount);
    if (auto* sun = dynamic_cast<kelCheckBtnControl*>(FindControl(RENFILE_SUN)))
        sun->SetCheck(sunFlag != 0 ? 1 : 0);
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, kDialogSettings), false);
    // The stored choice replaces whatever the caller put into the member. It is written back only
    // when Render is accepted.
    openResultedImage = ini.GetBool(kSection, kOpenKey, false) ? 1 : 0;
    if (auto* open = dynamic_cast<kelCheckBtnControl*>(FindControl(RENFILE_OPEN_IMAGE)))
        open->SetCheck(openResultedImage);
    initialising_ = false;
}

void kelRenFileDlgC::EndDialog(int16_t result) {
    // Cancel takes back what the sun box and the time-line dialog did to the
    // model's sun record while the dialog was open.
    if (result == 0) {
        // A record made while the dialog was open is not removed but set to its default values,
        // since there is no earlier state to copy. If the model has no record now, there is
        // nothing to undo.
        if (SunSkyRecord* sun = rend_GetModelSunSky(false))
            *sun = sunBefore_ != nullptr ? *sunBefore_ : SunSkyRecord();
    }
    kelDialog::EndDialog(result);
}

void kelRenFileDlgC::ApplyFileType(bool force) {
    auto* formats = dynamic_cast<kelDropDownControl*>(FindControl(RENFILE_FORMAT));
    int32_t index = -1;
    // Without a valid selection the type and the layout stay as they are. The bound also protects
    // the table lookup that follows.
    if (formats == nullptr || !formats->GetCurSel(&index, nullptr, 0) || index < 0 ||
        index >= RENFILE_FORMAT_COUNT)
        return;
    const uint16_t code = RENFILE_FORMATS[index];
    // Choosing the same format again does no work, which avoids a needless relayout and resize.
    if (code == fileType && !force)
        return;
    fileType = code;
    const PanelLayout layout = LayoutOf(code);
    // Title 0 stands for a fixed text that has no string id, and title 1 leaves the old text,
    // which does not matter there because the group is hidden.
    if (layout.title == 0)
        SetItemText(RENFILE_MOVIE_GROUP, "QuickTime Static Movie Settings");
    else if (layout.title != 1)
        SetItemText(RENFILE_MOVIE_GROUP, Text(layout.title).c_str());
    // Both ends of the range are included, and the range must hold nothing but controls of the one
    // section.
    const auto show = [this](int32_t first, int32_t last, bool shown) {
        for (int32_t id = first; id <= last; ++id)
            ShowItem(id, shown);
    };
    show(107, 110, layout.texts);
    // The field of view goes with the movie texts and not with the camera rows, since the walk,
    // fly-by and path movies need it too although they show no eye point.
    show(111, 114, layout.texts);
    // The first run is the pan heading with its count; the second takes in the rest of the pan row
    // and the whole tilt section. A panorama shows only the first, an object movie both.
    show(130, 133, layout.panCount);
    show(134, 149, layout.panRange);
    ShowItem(RENFILE_OBJECT_MOVIE, layout.panRange);
    for (int32_t id : {128, RENFILE_FRAMES, RENFILE_SUN, RENFILE_SUN_TIME_LINE})
        ShowItem(id, layout.frames);
    show(116, 127, layout.camera);
    // The frames row sits where the eye row is, or under the camera rows
    // when those show too.
    const int16_t top = layout.framesRow;
    // These rectangles repeat the offsets used in Build, so a change to the row's layout has to be
    // made in both places.
    SetItemRect(128,
                dlg_UnitRect(12, static_cast<int16_t>(top + 2), 90, static_cast<int16_t>(top + kRowHeight)));
    SetItemRect(RENFILE_FRAMES, dlg_UnitRect(92, top, 150, static_cast<int16_t>(top + kRowHeight)));
    SetItemRect(RENFILE_SUN, dlg_UnitRect(160, top, 250, static_cast<int16_t>(top + kRowHeight)));
    SetItemRect(RENFILE_SUN_TIME_LINE, dlg_UnitRect(256, static_cast<int16_t>(top - 1), 336,
                                                    static_cast<int16_t>(top + kRowHeight + 1)));
    SetItemRect(RENFILE_MOVIE_GROUP, dlg_UnitRect(6, kPanelTop, 420, layout.groupBottom));
    ShowItem(RENFILE_MOVIE_GROUP, layout.texts);
    // Either the two point sets or the empty set are enabled, never both, and the active set is
    // taken from the enabled side.
    eyeSet_->enabled = refSet_->enabled = layout.eyeSet ? 1 : 0;
    emptySet_->enabled = layout.eyeSet ? 0 : 1;
    SetActiveInputSet(layout.eyeSet ? static_cast<kelInputSet*>(eyeSet_.get()) : emptySet_.get());
    if (builtWidth_ > 0 && builtHeight_ > 0)
        SetSize(kelSize{builtWidth_, static_cast<int16_t>(builtHeight_ + dlg_UnitsToPixelsY(layout.added))});
}

void kelRenFileDlgC::SetHeightFromWidth(uint32_t newWidth) {
    // Zero or negative means the sides are not locked, and the height is then left to the user.
    if (aspect <= 0.0)
        return;
    // Showing the height sends a change event that would work the width out again from the
    // truncated height. At aspect 1.5 a typed width of 1921 would turn into 1920 under the user's
    // hands.
    changeGuard_ = 1;
    if (newWidth != 0) {
        height = renfile_HeightFromWidth(newWidth, aspect);
        SetItemULong(RENFILE_HEIGHT, height);
    } else {
        // A width of 0 means empty or unreadable text. The height field is blanked too, so no side
        // is left over from an earlier width, and UpdateOkButton reports the width.
        height = 0;
        SetItemText(RENFILE_HEIGHT, "");
    }
    // The change event came while the text was set; a text that did not
    // change sent none, and a guard left up would swallow the user's next edit.
    changeGuard_ = 0;
}

void kelRenFileDlgC::SetWidthFromHeight(uint32_t newHeight) {
    if (aspect <= 0.0)
        return;
    // Guards against the same loop as in SetHeightFromWidth, here with the width as the computed
    // side.
    changeGuard_ = 1;
    if (newHeight != 0) {
        width = renfile_WidthFromHeight(newHeight, aspect);
        SetItemULong(RENFILE_WIDTH, width);
    } else {
        width = 0;
        SetItemText(RENFILE_WIDTH, "");
    }
    changeGuard_ = 0;
}

uint32_t kelRenFileDlgC::ReadSide(int32_t id) {
    double typed = 0.0;
    if (GetItemDouble(id, &typed) != 1 || !std::isfinite(typed))
        return 0;
    // The sign is dropped and the fraction cut off, so -640.9 reads as 640. An unreadable text
    // gives 0, which keeps the Render button disabled.
    return Truncated(std::fabs(typed));
}

void kelRenFileDlgC::ReadCount(int32_t id, uint16_t* count, uint16_t unreadable) {
    *count = unreadable;
    // The caller chooses a value for unreadable text that the range check will refuse: 0 for the
    // pan count, which must be at least 1, but 65535 for the tilt count, where 0 is allowed.
    double typed = 0.0;
    if (GetItemDouble(id, &typed) != 1 || !std::isfinite(typed))
        return;
    // A count past 16 bits stays out of range instead of wrapping into it.
    const double magnitude = std::fabs(typed);
    *count = magnitude > 65535.0 ? 65535 : static_cast<uint16_t>(magnitude);
}

void kelRenFileDlgC::ReadAngle(int32_t id, double* angle, double unreadable) {
    *angle = unreadable;
    // The fallback is chosen like that of ReadCount: -1 lies below each valid pan angle and -100
    // below each valid tilt angle, so one unreadable field makes the range check fail. The field
    // of view passes its own present value and so keeps the last good number.
    double typed = 0.0;
    kelControl* field = FindControl(id);
    if (field != nullptr && field->GetValueWithUnits(&typed, nullptr, nullptr, nullptr) == 1 &&
        std::isfinite(typed))
        *angle = typed;
}

bool kelRenFileDlgC::FieldReads(int32_t id) {
    // Reads the text afresh because the member cannot tell: for the points and the frame count it
    // still holds the last good number when the field has become empty or unreadable.
    double typed = 0.0;
    return GetItemDouble(id, &typed) == 1 && std::isfinite(typed);
}

bool kelRenFileDlgC::AngleReads(int32_t id) {
    double typed = 0.0;
    kelControl* field = FindControl(id);
    return field != nullptr && field->GetValueWithUnits(&typed, nullptr, nullptr, nullptr) == 1 &&
           std::isfinite(typed);
}

bool kelRenFileDlgC::CameraIsValid() {
    // Both ends are excluded. The range is written as a negated "inside" test so that NaN, for
    // which each comparison is false, is refused as well.
    if (!AngleReads(RENFILE_FIELD_OF_VIEW) || !(fieldOfView > 0.0 && fieldOfView < 180.0)) {
        fault_ = RENFILE_STR_BAD_FIELD_OF_VIEW;
        return false;
    }
    for (int32_t id :
         {RENFILE_EYE_X, RENFILE_EYE_Y, RENFILE_EYE_Z, RENFILE_REF_X, RENFILE_REF_Y, RENFILE_REF_Z})
        if (!FieldReads(id)) {
            fault_ = RENFILE_STR_BAD_POINT;
            return false;
        }
    // With both points in one place there is no viewing direction. The test compares the stored
    // points, which is why the texts are checked first.
    if (!(Pt3D_Distance(eyePoint, refPoint) > 0.0)) {
        fault_ = RENFILE_STR_EYE_AT_TARGET;
        return false;
    }
    return true;
}

void kelRenFileDlgC::ShowFault(uint32_t fault) {
    fault_ = fault;
    std::string text;
    // Only these two messages contain a placeholder, for the side limit and for the format's name.
    // Their strings serve as format strings, so a translation must keep the same placeholder.
    if (fault == RENFILE_STR_TOO_LARGE) {
        char line[256];
        std::snprintf(line, sizeof line, Text(fault).c_str(), static_cast<unsigned>(maxSide_));
        text = line;
    } else if (fault == RENFILE_STR_CANNOT_WRITE) {
        const char* name = FILETYPE_NameById(static_cast<short>(fileType));
        char line[256];
        std::snprintf(line, sizeof line, Text(fault).c_str(), name != nullptr ? name : "");
        text = line;
    } else if (fault != 0) {
        text = Text(fault);
    }
    SetItemText(RENFILE_STATUS, text.c_str());
    // Fault 0 clears the text in the dialog but sends nothing to the program's status display.
    if (fault != 0)
        status_Port().ui_ShowStatus(kStatusKind, 0, text.c_str());
}

bool kelRenFileDlgC::UpdateOkButton() {
    // The tests run from the sides to the format's own settings and stop at the first fault, so
    // the user sees one message at a time. HandleEvent calls this after each event it handles and
    // once more when Render is pressed.
    fault_ = 0;
    bool ok = true;
    if (width == 0) {
        fault_ = RENFILE_STR_BAD_WIDTH;
    } else if (height == 0) {
        fault_ = RENFILE_STR_BAD_HEIGHT;
    } else if (width > maxSide_ || height > maxSide_) {
        fault_ = RENFILE_STR_TOO_LARGE;
    } else if (!renfile_CanWrite(fileType)) {
        fault_ = RENFILE_STR_CANNOT_WRITE;
    } else {
        switch (fileType) {
            case 28:
                // CameraIsValid stores its own fault when it fails, and the && then skips the
                // count test, so the camera's message is not overwritten.
                if (CameraIsValid() && (panCount < 1 || panCount > 99))
                    fault_ = RENFILE_STR_BAD_PAN_COUNT;
                break;
            case 29:
                // Zero rows of tilt are accepted, unlike zero pan steps. Start must lie below end,
                // and the initial angle may equal either: a tilt of -30 to 30 allows an initial
                // angle of -30, but not of 31.
                if (tiltCount > 99)
                    fault_ = RENFILE_STR_BAD_TILT_COUNT;
                else if (!(tiltStart >= -90.0 && tiltEnd <= 90.0 && tiltStart < tiltEnd &&
                           tiltStart <= tiltInitial && tiltInitial <= tiltEnd))
                    fault_ = RENFILE_STR_BAD_TILT;
                else if (!(panStart >= 0.0 && panEnd <= 360.0 && panStart < panEnd &&
                           panStart <= panInitial && panInitial <= panEnd))
                    fault_ = RENFILE_STR_BAD_PAN;
                else if (CameraIsValid() && (panCount < 1 || panCount > 99))
                    fault_ = RENFILE_STR_BAD_PAN_COUNT;
                break;
            case 39:
            case 40:
            case 41:
                // These movies take no eye point from the dialog, so the field of view is tested
                // directly and not through CameraIsValid. At least two frames are needed.
                if (!AngleReads(RENFILE_FIELD_OF_VIEW) || !(fieldOfView > 0.0 && fieldOfView < 180.0))
                    fault_ = RENFILE_STR_BAD_FIELD_OF_VIEW;
                else if (!FieldReads(RENFILE_FRAMES) || frameCount <= 1)
                    fault_ = RENFILE_STR_BAD_FRAMES;
                break;
            default:
                break;
        }
    }
    ok = fault_ == 0;
    ShowFault(fault_);
    EnableItem(KEL_ID_OK, ok);
    return ok;
}

void kelRenFileDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = false;
    // The dialog's own showing of its values is not an edit; a point picked
    // in the drawing, which the input set shows in the fields, is one.
    const bool fromProgram = initialising_;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        OnInit();
        handled = true;
    } else if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        switch (controlId) {
            case RENFILE_WIDTH:
            case RENFILE_HEIGHT:
                // This event comes from the dialog writing the field itself. It uses up the guard,
                // and the member already holds the value, so nothing is read back.
                if (changeGuard_ != 0) {
                    changeGuard_ = 0;
                } else if (controlId == RENFILE_WIDTH) {
                    width = ReadSide(RENFILE_WIDTH);
                    SetHeightFromWidth(width);
                } else {
                    height = ReadSide(RENFILE_HEIGHT);
                    SetWidthFromHeight(height);
                }
                handled = true;
                break;
            case RENFILE_FIELD_OF_VIEW:
                if (!fromProgram)
                    ReadAngle(controlId, &fieldOfView, fieldOfView);
                handled = true;
                break;
            case RENFILE_EYE_X:
            case RENFILE_EYE_Y:
            case RENFILE_EYE_Z:
            case RENFILE_REF_X:
            case RENFILE_REF_Y:
            case RENFILE_REF_Z:
                if (!fromProgram) {
                    // The eye fields have the lower ids, so one comparison picks the point.
                    Pt3D& point = controlId < RENFILE_REF_X ? eyePoint : refPoint;
                    // The fields are two ids apart: offsets 0, 2 and 4 are the eye's X, Y and Z,
                    // and 6, 8 and 10 the reference point's. Offset 8 gives 4, and 4 % 3 is 1, the
                    // Y axis.
                    const int axis = ((controlId - RENFILE_EYE_X) / 2) % 3;
                    double typed = 0.0;
                    if (GetItemDouble(controlId, &typed) == 1 && std::isfinite(typed))
                        (axis == 0 ? point.x : axis == 1 ? point.y : point.z) = typed;
                }
                handled = true;
                break;
            case RENFILE_FRAMES:
                if (!fromProgram) {
                    double typed = 0.0;
                    // The magnitude is tested before the cast because a double beyond the int32_t
                    // range must not be converted. A refused entry keeps the previous count, while
                    // 12.9 is stored as 12.
                    if (GetItemDouble(controlId, &typed) == 1 && std::isfinite(typed) &&
                        std::fabs(typed) < 2147483647.0)
                        frameCount = static_cast<int32_t>(typed);
                }
                handled = true;
                break;
            case RENFILE_PAN_COUNT:
                ReadCount(controlId, &panCount, 0);
                handled = true;
                break;
            case RENFILE_TILT_COUNT:
                ReadCount(controlId, &tiltCount, 65535);
                handled = true;
                break;
            case RENFILE_PAN_START:
                ReadAngle(controlId, &panStart, -1.0);
                handled = true;
                break;
            case RENFILE_PAN_END:
                ReadAngle(controlId, &panEnd, -1.0);
                handled = true;
                break;
            case RENFILE_PAN_INITIAL:
                ReadAngle(controlId, &panInitial, -1.0);
                handled = true;
                break;
            case RENFILE_TILT_START:
                ReadAngle(controlId, &tiltStart, -100.0);
                handled = true;
                break;
            case RENFILE_TILT_END:
                ReadAngle(controlId, &tiltEnd, -100.0);
                handled = true;
                break;
            case RENFILE_TILT_INITIAL:
                ReadAngle(controlId, &tiltInitial, -100.0);
                handled = true;
                break;
            default:
                break;
        }
    } else if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(controlId));
        const bool checked = box != nullptr && box->IsChecked();
        if (controlId == RENFILE_LOCK) {
            // Unlocking only turns the sign, so 1.5 becomes -1.5 and locking again brings the same
            // ratio back, whatever sides were typed in between.
            aspect = checked ? std::fabs(aspect) : -std::fabs(aspect);
            if (aspect > 0.0) {
                // On locking again the width leads and the height follows. The height leads only
                // when the width is empty.
                if (width != 0)
                    SetHeightFromWidth(width);
                else if (height != 0)
                    SetWidthFromHeight(height);
            }
            handled = true;
        } else if (controlId == RENFILE_SUN) {
            // Acts on the model at once, making the sun record when it is missing; EndDialog
            // undoes it on Cancel.
            if (SunSkyRecord* sun = rend_GetModelSunSky(true))
                sun->isOn = checked ? 1 : 0;
            handled = true;
        } else if (controlId == RENFILE_OPEN_IMAGE) {
            openResultedImage = checked ? 1 : 0;
            handled = true;
        }
    } else if (event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE) {
        if (controlId == RENFILE_KIND) {
            // The mode is the item's data: two modes of one name, or of none,
            // are still told apart.
            intptr_t mode = 0;
            auto* kinds = dynamic_cast<kelDropDownControl*>(FindControl(RENFILE_KIND));
            renderKind =
                kinds != nullptr && kinds->GetSelData(&mode, nullptr) ? static_cast<int32_t>(mode) : 0;
            handled = true;
        } else if (controlId == RENFILE_FORMAT) {
            ApplyFileType(false);
            handled = true;
        }
    } else if (kel_ButtonPushed(event, controlId, RENFILE_SUN_TIME_LINE)) {
        SunLight_RunTimeLine();
        handled = true;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // Marked as handled before the check, and the refused case returns, so the base class
        // never sees a Render press whose values are not valid.
        event->result = 1;
        if (!UpdateOkButton())
            return;
        // A click on this box has no branch of its own above, so its state is collected here,
        // before the dialog ends.
        if (auto* object = dynamic_cast<kelCheckBtnControl*>(FindControl(RENFILE_OBJECT_MOVIE)))
            objectMovie = object->IsChecked() ? 1 : 0;
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, kDialogSettings), true);
        ini.WriteBool(kSection, kOpenKey, openResultedImage != 0);
        EndDialog(1);
        // Returns at once so that the check and the status text below do not run on a dialog that
        // has already ended.
        return;
    }
    if (handled) {
        // Each handled event may have changed a value, so the Render button and the status text
        // are brought up to date here, in one place. Events not handled go to the base class,
        // Cancel among them.
        event->result = 1;
        UpdateOkButton();
    } else {
        kelDialog::HandleEvent(controlId, event);
    }
}
