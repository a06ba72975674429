// The raster image import filter: its format list, its page and the
// placement of the picture facing the work plane.
#include "modeling/files/filters/FFltrBMP.h"

#include <strings.h>

#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/ports/message_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintablewin.h"

namespace {

// Handed to the base constructor as the filter's own type; the code a caller gets from GetType is
// the chosen row's type in kFormats instead.
constexpr int16_t kStoredType = 73;
constexpr const char* kKeyWorkPlane = "WorkPlaneStartPoint";
constexpr const char* kKeyCenter = "ImageCenter";
// Matches no row's text, so while it is the chosen format GetType logs an error and answers
// kFallbackType.
constexpr const char* kNoFormat = "NONE";
constexpr int16_t kFallbackType = 19;
constexpr uint32_t kTextName = 8362;
constexpr uint32_t kTextPlainBmp = 8363;
constexpr uint32_t kTextFormat = 8364;
constexpr uint32_t kTextCenter = 8365;
constexpr uint32_t kTextCenterNote = 8366;
constexpr uint32_t kTextWorkPlane = 8367;
constexpr uint32_t kTextWorkPlaneNote = 8368;
constexpr uint32_t kTextUnreadable = 5555;
constexpr int16_t kBusyCursor = 15;
constexpr uint32_t kCheckFlags = 4;
constexpr uint32_t kListFlags = 0x10000000;
constexpr int kSelTextSize = 255;

struct RasterFormat {
    const char* entry;  // null: the language table's text of the last entry
    int16_t type;
    const char* extension;
};

// The row order is the order of the page's list and the index that bmp_FormatEntry and
// bmp_FormatExtension take. BMP_FILTER_FORMATS must equal the number of rows: a larger value would
// leave zeroed rows whose null extension cannot be made into a string. Two rows share "bmp", types
// 19 and 66, and a search by extension stops at the first.
constexpr RasterFormat kFormats[BMP_FILTER_FORMATS] = {
    {"BMP (w/Alpha)", 19, "bmp"},
    {"G3", 87, "g3"},
    {"GIF (w/Alpha)", 81, "gif"},
    {"HDR", 82, "hdr"},
    {"ICO (w/Alpha)", 83, "ico"},
    {"IFF", 88, "iff"},
    {"LBM", 89, "lbm"},
    {"JNG", 90, "jng"},
    {"JPG", 68, "jpg"},
    {"JPEG", 22, "jpeg"},
    {"KOA", 91, "koa"},
    {"MNG", 92, "mng"},
    {"PBM", 75, "pbm"},
    {"PCD", 93, "pcd"},
    {"PCX", 94, "pcx"},
    {"PGM", 76, "pgm"},
    {"PNG (w/Alpha)", 69, "png"},
    {"PPM", 70, "ppm"},
    {"PSD", 95, "psd"},
    {"RAS", 96, "ras"},
    {"SGI", 97, "sgi"},
    {"TGA (w/Alpha)", 78, "tga"},
    {"TIFF (w/Alpha)", 79, "tif"},
    {"WBMP", 84, "wbmp"},
    {"XBM", 71, "xbm"},
    {"XPM", 72, "xpm"},
    {"LWI", 77, "lwi"},
    {nullptr, 66, "bmp"},
};

// The text doubles as the key by which a format is stored and found again, so the list,
// chosenFormat_ and bmp_FormatType must all take it from here.
std::string EntryText(const RasterFormat& format) {
    return format.entry != nullptr ? std::string(format.entry)
                                   : IString_Text(kTextPlainBmp, "BMP (no alpha)");
}

// The function-local static is built on first use, so the hook can be set before this file's other
// statics would be ready. The reference lets bmp_SetScreenDpi replace it.
std::function<double()>& DpiHook() {
    static std::function<double()> hook;
    return hook;
}

// Steps dx along x and dy along y from base. The axes are not normalised here, so distances come
// out in model units when both have length one.
Pt3D Along(const Pt3D& base, const Pt3D& x, double dx, const Pt3D& y, double dy) {
    return Pt3D(base.x + x.x * dx + y.x * dy, base.y + x.y * dx + y.y * dy, base.z + x.z * dx + y.z * dy);
}

// Answers 0 so that Import can show the message and return its failure result in one statement.
int16_t Refuse() {
    message_Port().MessageBox(1, IString_Text(kTextUnreadable, "The picture file could not be read."),
                              "Error");
    return 0;
}

// The busy cursor while the picture reads; the previous one back afterwards.
class BusyCursor {
  public:
    BusyCursor() : previous_(win_LastCursorId()) { win_ApplyCursor(kBusyCursor); }
    // The cursor id read at construction may be negative, in which case -3 is applied in its
    // place.
    ~BusyCursor() { win_ApplyCursor(previous_ >= 0 ? previous_ : -3); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    int16_t previous_;
};

}  // namespace

// The comparison is exact, case included. 0 can mean "not found" because no row has type 0.
int16_t bmp_FormatType(const std::string& entry) {
    for (const RasterFormat& format : kFormats)
        if (EntryText(format) == entry)
            return format.type;
    return 0;
}

std::string bmp_FormatEntry(int index) {
    return index >= 0 && index < BMP_FILTER_FORMATS ? EntryText(kFormats[index]) : std::string();
}

std::string bmp_FormatExtension(int index) {
    return index >= 0 && index < BMP_FILTER_FORMATS ? std::string(kFormats[index].extension) : std::string();
}

// Finds the lower-left corner first and measures the other three from it. For example, 192 x 96
// pixels at 96 dpi give w = 2 and h = 1; centred on the world origin with the default axes, the
// corners are (-1, 0.5), (1, -0.5), (-1, -0.5) and (1, 0.5), all at z = 0. The order must stay as
// it is, since Import passes the array straight to AssignPts.
void bmp_PictureCorners(int width, int height, double dpi, const PicturePlacement& placement,
                        Pt3D corners[4]) {
    // Model size in doubles straight from the pixels: nothing depends on the
    // zoom or passes through 16-bit screen coordinates.
    const double w = dpi > 0.0 ? width / dpi : 0.0;
    const double h = dpi > 0.0 ? height / dpi : 0.0;
    // Choosing the world origin moves the reference point alone; the picture still lies along the
    // plane's axes.
    const Pt3D reference = placement.workPlaneStart ? placement.planeOrigin : Pt3D(0, 0, 0);
    const Pt3D& x = placement.planeX;
    const Pt3D& y = placement.planeY;
    const Pt3D lowerLeft = placement.imageCenter ? Along(reference, x, -w / 2.0, y, -h / 2.0) : reference;
    corners[0] = Along(lowerLeft, x, 0.0, y, h);
    corners[1] = Along(lowerLeft, x, w, y, 0.0);
    corners[2] = lowerLeft;
    corners[3] = Along(lowerLeft, x, w, y, h);
}

void bmp_SetScreenDpi(std::function<double()> dpi) {
    DpiHook() = std::move(dpi);
}

double bmp_ScreenDpi() {
    const double dpi = DpiHook() ? DpiHook()() : static_cast<double>(win_GetScreenDpi());
    // Zero, negative, infinite and NaN values, from the hook or the screen, become 96, so the
    // division in bmp_PictureCorners gets a usable divisor.
    return std::isfinite(dpi) && dpi > 0.0 ? dpi : 96.0;
}

kelBMPFilterC::kelBMPFilterC(kelDialog* owner, kelCtlPage* optionPage)
    : kelFileFilterC(owner, kStoredType, IString_Text(kTextName, "Raster Images").c_str(), "bmp", 1, 0, 0),
      optionPage_(optionPage) {}

// The controls belong to the page (or the dialog) they were added to.
kelBMPFilterC::~kelBMPFilterC() = default;

int16_t kelBMPFilterC::GetType() const {
    const int16_t type = bmp_FormatType(chosenFormat_);
    if (type != 0)
        return type;
    LOGGER_Error("Unsupported format specified", "files\\FFltrBMP", __LINE__);
    return kFallbackType;
}

// The extension is compared without a leading dot: "JPG" chooses type 68 and "jpeg" type 22, while
// "tiff" finds nothing because the table holds "tif".
bool kelBMPFilterC::ChooseFormatOfExtension(const std::string& extension) {
    for (const RasterFormat& format : kFormats)
        if (strcasecmp(format.extension, extension.c_str()) == 0) {
            chosenFormat_ = EntryText(format);
            return true;
        }
    return false;
}

int16_t kelBMPFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    if (!filter_FileToRead(given, GetType(), &spec))
        return 0;

    std::unique_ptr<PictClass> picture;
    {
        // The inner block ends the busy cursor before Refuse can open its message box.
        const BusyCursor busy;
        picture.reset(new (std::nothrow) PictClass(spec.FullPath()));
    }
    // Checked before filter_MergeImport runs, so an unreadable picture is refused while the
    // document is still unchanged.
    if (!picture || picture->ImageMissing() || picture->Width() < 1 || picture->Height() < 1)
        return Refuse();

    PicturePlacement placement;
    placement.imageCenter = imageCenter != 0;
    placement.workPlaneStart = workPlaneStartPoint != 0;
    const double dpi = bmp_ScreenDpi();
    // The model list, view and plane are looked up when this runs rather than before the merge,
    // which may put the import in a new window. It captures Import's locals by reference, so it
    // must run before Import returns.
    auto place = [&]() -> int16_t {
        if (ModelList == nullptr)
            return 0;
        // The view faces the work plane, so the picture is seen square on.
        if (gCurView != nullptr)
            gCurView->DoCommand(VIEW_CMD_LOOK_ALONG_PLANE);
        // Without an active plane the defaults of PicturePlacement stand: the world origin and the
        // world X and Y axes.
        if (ActivePlane != nullptr) {
            placement.planeOrigin = ActivePlane->GetOrigin();
            placement.planeX = ActivePlane->GetXAxis();
            placement.planeY = ActivePlane->GetYAxis();
        }
        // The size is the file's: a picture of more than 2048 pixels a side
        // keeps a resampled copy, which stands for all the file's pixels.
        int width = picture->Width(), height = picture->Height();
        // Both sides are reset together, so a failed or partial size read cannot mix the file's
        // width with the copy's height. A file 4800 pixels wide thus measures 50 units at 96 dpi,
        // however small the copy kept in memory.
        if (!img_ReadSize(spec.FullPath(), &width, &height) || width < 1 || height < 1) {
            width = picture->Width();
            height = picture->Height();
        }
        Pt3D corners[4];
        bmp_PictureCorners(width, height, dpi, placement, corners);
        picture->AssignPts(corners, 4);
        picture->Update();
        // Kept as a plain pointer because picture is null after release, yet the entity still has
        // to be drawn.
        PictClass* placed = picture.get();
        // Until the append succeeds the unique_ptr owns the picture and deletes it on this return;
        // ownership is given up only afterwards, so the picture has one owner at each point.
        if (!ModelList->Append(placed))
            return 0;
        picture.release();
        placed->DrawAs(1);
        if (gCurView != nullptr)
            gCurView->DoCommand(VIEW_CMD_REDRAW);
        return 1;
    };
    return filter_MergeImport(&spec, scopeFlag, place) == 1 ? 1 : 0;
}

// Each control is created on the first showing and reused later, hence the null test before each
// one. Later calls just reload the options and show the controls again.
int16_t kelBMPFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (!HasPage())
        return 0;
    auto place = [this](kelControl* control) { filter_PlaceControl(ownerDialog, optionPage_, control); };
    if (formatLabel_ == nullptr) {
        formatLabel_ = new kelTextControl(ownerDialog, -1, 0, IString_Text(kTextFormat, "Format:").c_str(),
                                          filter_UnitRect(160, 30, 210, 50));
        place(formatLabel_);
    }
    if (centerCheck_ == nullptr) {
        centerCheck_ = new kelCheckBtnControl(
            ownerDialog, -1, kCheckFlags, IString_Text(kTextCenter, "Place by the picture's centre").c_str(),
            filter_UnitRect(160, 105, 281, 120));
        place(centerCheck_);
    }
    if (centerNote_ == nullptr) {
        centerNote_ = new kelTextControl(
            ownerDialog, -1, 0, IString_Text(kTextCenterNote, "(else by its lower-left corner)").c_str(),
            filter_UnitRect(178, 120, 283, 135));
        place(centerNote_);
    }
    if (workPlaneCheck_ == nullptr) {
        workPlaneCheck_ =
            new kelCheckBtnControl(ownerDialog, -1, kCheckFlags,
                                   IString_Text(kTextWorkPlane, "Start at the work plane origin").c_str(),
                                   filter_UnitRect(160, 135, 283, 150));
        place(workPlaneCheck_);
    }
    if (workPlaneNote_ == nullptr) {
        workPlaneNote_ = new kelTextControl(
            ownerDialog, -1, 0, IString_Text(kTextWorkPlaneNote, "(else at the world origin)").c_str(),
            filter_UnitRect(178, 150, 283, 165));
        place(workPlaneNote_);
    }
    if (formatList_ == nullptr) {
        formatList_ = new kelDropDownControl(ownerDialog, BMP_FILTER_LIST_ID, kListFlags,
                                             filter_UnitRect(160, 50, 275, 530));
        place(formatList_);
        formatList_->SetFont(nullptr, 0, 0);
        // Added in table order, so a list position equals the row's index in kFormats.
        for (const RasterFormat& format : kFormats)
            formatList_->AddString(EntryText(format).c_str());
        // Done only when the list is created, so showing the page again does not reset the
        // selection here. The text is also the initial value of chosenFormat_, which keeps the two
        // in step at the start.
        formatList_->SelectString(BMP_FILTER_FIRST_FORMAT);
    }
    // Must follow the creation of the check boxes, since LoadOptions sets the boxes that exist. It
    // also overwrites both option members with the stored values.
    LoadOptions();
    formatLabel_->Show(1);
    centerCheck_->Show(1);
    centerNote_->Show(1);
    workPlaneCheck_->Show(1);
    workPlaneNote_->Show(1);
    formatList_->Show(1);
    return 1;
}

// Hides the controls without deleting them, so the pointers stay valid for the next ShowOptions.
// Those not yet created are null and skipped.
int16_t kelBMPFilterC::HideOptions() {
    if (ownerDialog == nullptr)
        return 0;
    if (importDirection != 0) {
        kelControl* controls[] = {formatLabel_,    centerCheck_,   centerNote_,
                                  workPlaneCheck_, workPlaneNote_, formatList_};
        for (kelControl* control : controls)
            if (control != nullptr)
                control->Show(0);
    }
    return 1;
}

void kelBMPFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == BMP_FILTER_LIST_ID && event->code == KEL_LIST_SELCHANGE && formatList_ != nullptr) {
        // One byte more than the size passed on, and zero-filled, so a selection that fills all
        // 255 characters still ends in a null.
        char text[kSelTextSize + 1] = {};
        // A failed or empty selection stores "NONE" rather than keeping the earlier choice.
        chosenFormat_ = formatList_->GetSelText(text, kSelTextSize) && text[0] != '\0' ? text : kNoFormat;
    } else if (kel_ButtonPushed(event, controlId, FILTER_ID_OK)) {
        // The options follow the page, so that an import without it uses them.
        if (centerCheck_ != nullptr)
            imageCenter = centerCheck_->IsChecked() ? 1 : 0;
        if (workPlaneCheck_ != nullptr)
            workPlaneStartPoint = workPlaneCheck_->IsChecked() ? 1 : 0;
    }
}

// Writes the members, not the check boxes, so changes on the page reach the file only once
// HandleEvent has copied them on OK. The chosen format is not stored.
void kelBMPFilterC::SaveOptions() {
    if (!HasPage() || OptionsFile().empty())
        return;
    IniFile ini(OptionsFile(), true);
    ini.WriteBool(SectionName().c_str(), kKeyWorkPlane, workPlaneStartPoint != 0);
    ini.WriteBool(SectionName().c_str(), kKeyCenter, imageCenter != 0);
}

// Unlike SaveOptions, this does not require the import direction, and it works before the page has
// controls: the members are set first and the boxes follow where they exist.
void kelBMPFilterC::LoadOptions() {
    if (ownerDialog == nullptr || OptionsFile().empty())
        return;
    IniFile ini(OptionsFile(), true);
    workPlaneStartPoint = ini.GetBool(SectionName().c_str(), kKeyWorkPlane, true) ? 1 : 0;
    imageCenter = ini.GetBool(SectionName().c_str(), kKeyCenter, true) ? 1 : 0;
    if (workPlaneCheck_ != nullptr)
        workPlaneCheck_->SetCheck(workPlaneStartPoint);
    if (centerCheck_ != nullptr)
        centerCheck_->SetCheck(imageCenter);
}
