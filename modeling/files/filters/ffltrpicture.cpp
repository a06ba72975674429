// The picture filter: the format table, the capture of the view and the write.
#include "modeling/files/filters/ffltrpicture.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/entity/white_background.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// Saves the current view as a picture file. Export checks the chosen format and the path, has the
// capture port fill an ImgPixels with the view, and hands the pixels to PictClass to be written;
// failures on the way go through Refuse and return 0. The default port draws the view under a
// DrawingOn guard, which changes shared drawing state and puts it back. The dialog methods keep
// the member options in step with the controls and the options file: controls are made on the
// first ShowOptions, read back on OK and stored by SaveOptions.
constexpr int16_t kTypePicture = 62;
constexpr int16_t kTypeLwi = 77;
constexpr int16_t kViewRedraw = 1;
constexpr int16_t kViewZoomExtents = 25;
constexpr const char* kSection = "SaveBMP";
constexpr uint32_t kTextFilterName = 8454;
constexpr uint32_t kTextRenderKitFormat = 8455;
constexpr uint32_t kTextCannotWriteFormat = 8452;
constexpr uint32_t kTextWriteFailed = 8453;

struct FormatRow {
    const char* name;
    int16_t type;
};
// In table order; the rendering kit's own format (its name from the string
// table) comes last.
constexpr FormatRow kFormats[] = {{"BMP", 19},  {"GIF", 81},  {"HDR", 82}, {"ICO", 83},
                                  {"JPG", 68},  {"JPEG", 22}, {"PBM", 75}, {"PGM", 76},
                                  {"PNG", 69},  {"PPM", 70},  {"TGA", 78}, {"TIFF", 21},
                                  {"WBMP", 84}, {"XBM", 71},  {"XPM", 72}, {"LWI", kTypeLwi}};
constexpr int16_t kTypeRenderKit = 67;
// The format list leaves out XBM, which is read but not offered.
constexpr const char* kOffered[] = {"BMP", "GIF", "HDR", "ICO",  "JPG",  "JPEG", "PBM", "PGM",
                                    "PNG", "PPM", "TGA", "TIFF", "WBMP", "XPM",  "LWI"};
constexpr int32_t kScopeBox = 12;
constexpr uint16_t kNoWindowSide = 400;

// The current drawing window's client size; 400 x 400 without one.
void ClientSize(uint16_t* width, uint16_t* height) {
    // The size is that of the window the drawing layer currently names, which need not be the
    // window PictureWindow finds. Sides are narrowed to 16 bits to match the stored width and
    // height.
    const QWidget* window = gl_CurrentWindow();
    *width = window != nullptr ? static_cast<uint16_t>(window->width()) : kNoWindowSide;
    *height = window != nullptr ? static_cast<uint16_t>(window->height()) : kNoWindowSide;
}

// The drawing window a picture is taken of: the current one (the drawing
// layer names a window only while it paints).
HWND PictureWindow() {
    return globals != nullptr ? win_TableWindow(globals->CurDrawWindow) : nullptr;
}

// Drawing switched on, into the window of the picture, while the picture is
// drawn: a batch conversion keeps its windows undrawn, its modal dialog
// leaves the drawing windows disabled (and a disabled window draws no frame),
// and the drawing layer draws only into the window it is told of. All is back
// as it was afterwards.
class DrawingOn {
  public:
    // The old redraw flag and current window are taken in the initialiser list, before the body
    // changes either of them.
    explicit DrawingOn(QWidget* window)
        : kept_(globals != nullptr ? globals->RedrawEnabled : 1), keptWindow_(gl_CurrentWindow()) {
        if (globals != nullptr)
            globals->RedrawEnabled = 1;
        // Climbs from the window to its outermost parent, since in Qt a widget stays disabled
        // while a parent is. WA_ForceDisabled marks widgets that were disabled themselves, not
        // through a parent, so only those are recorded and later disabled again.
        for (QWidget* widget = window; widget != nullptr; widget = widget->parentWidget())
            if (widget->testAttribute(Qt::WA_ForceDisabled)) {
                disabled_.emplace_back(widget);
                widget->setEnabled(true);
            }
        gl_SetCurrentWindow(window);
    }
    ~DrawingOn() {
        // Undoes the constructor's steps in reverse, with the outermost parent disabled first.
        gl_SetCurrentWindow(keptWindow_);
        for (auto it = disabled_.rbegin(); it != disabled_.rend(); ++it)
            if (!it->isNull())
                (*it)->setEnabled(false);
        if (globals != nullptr)
            globals->RedrawEnabled = kept_;
    }
    // A copy would restore the saved state a second time, so copying is ruled out.
    DrawingOn(const DrawingOn&) = delete;
    DrawingOn& operator=(const DrawingOn&) = delete;

  private:
    uint8_t kept_;
    QPointer<QWidget> keptWindow_;
    // QPointer turns null when its widget is destroyed, so a window that closes during the drawing
    // is passed over when the state is restored.
    std::vector<QPointer<QWidget>> disabled_;
};

PictureCapturePort gDefaultCapture;
PictureCapturePort* gCapture = nullptr;

// Gives the upper-case text after the last dot, without the dot: "a/view.jpg" gives "JPG". A dot
// that belongs to a folder does not count, so "a.b/view" gives an empty string.
std::string Extension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::vector<char> text(path.begin() + static_cast<std::ptrdiff_t>(dot) + 1, path.end());
    // The case change works in place on a C string, so it gets a terminated copy and the caller's
    // path stays as it is.
    text.push_back('\0');
    TXT_ChangeCaseInPlace(text.data(), TXT_UPPER);
    return std::string(text.data());
}

// Logs first and then shows the box if one is installed, so a run without a message box still
// leaves a trace of the reason.
void Refuse(const std::string& text) {
    LOGGER_Error(text.c_str(), "ffltrpicture", __LINE__);
    if (DOC_Services().messageBox)
        DOC_Services().messageBox(text, DOC_Text(kTextFilterName, "*.JPG, *.BMP..."));
}

}  // namespace

// Fills out only on success and message only on failure. Both pointers must be valid, as neither
// is tested.
bool PictureCapturePort::Capture(bool viewAreaOnly, ImgPixels* out, std::string* message) {
    const HWND hwnd = PictureWindow();
    QWidget* window = hwnd != nullptr ? qwin_Widget(hwnd) : gl_CurrentWindow();
    if (gCurView == nullptr || window == nullptr) {
        *message = "There is no drawing window to take the picture of";
        return false;
    }
    QImage image;
    {
        // The guard must cover both the drawing and the reading of the image; leaving this block
        // puts the window back into its earlier state.
        const DrawingOn drawing(window);
        // With the view area only, the view is redrawn as it stands; otherwise it is zoomed to its
        // extents first, so the picture shows the whole drawing.
        gCurView->DoCommand(viewAreaOnly ? kViewRedraw : kViewZoomExtents);
        // The window's own frame where it keeps one, else what it shows.
        const QImage* frame = hwnd != nullptr ? qwin_WindowImage(hwnd) : nullptr;
        // Both sources are brought to four bytes per pixel in the order red, green, blue, alpha,
        // which the size and row arithmetic below relies on.
        image = (frame != nullptr && !frame->isNull() ? *frame : window->grab().toImage())
                    .convertToFormat(QImage::Format_RGBA8888);
    }
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        *message = "The view could not be read";
        return false;
    }
    // The size comes from the image, not the widget, because a grabbed image can have more pixels
    // than the widget's logical size on a scaled display.
    out->width = image.width();
    out->height = image.height();
    out->rgba.resize(static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->height) * 4);
    const std::size_t row = static_cast<std::size_t>(out->width) * 4;
    // QImage keeps the top row first, while the output gets the bottom row first. With a height of
    // 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < out->height; ++y)
        std::memcpy(out->rgba.data() + static_cast<std::size_t>(out->height - 1 - y) * row,
                    image.constScanLine(y), row);
    return true;
}

PictureCapturePort& picture_CapturePort() {
    return gCapture != nullptr ? *gCapture : gDefaultCapture;
}
// The port is borrowed, so it must stay alive until another one is set. Null brings back the
// default capture.
void picture_SetCapturePort(PictureCapturePort* port) {
    gCapture = port;
}

// An empty nameText counts the same as null and gives the name from the string table. That text is
// a temporary that lives only until the base constructor has returned.
kelPictureFilterC::kelPictureFilterC(kelDialog* owner, int32_t layoutFlag, const char* nameText,
                                     kelCtlPage* optionsPage)
    : kelFileFilterC(owner, kTypePicture,
                     nameText != nullptr && nameText[0] != '\0'
                         ? nameText
                         : DOC_Text(kTextFilterName, "*.JPG, *.BMP...").c_str(),
                     "bmp", 0, 1, 0),
      optionsPage_(optionsPage),
      layoutFlag_(layoutFlag) {}

// Finds the type by the format name without regard to case, so "png" and "PNG" both give 69. JPG
// and JPEG are separate rows with different types, 68 and 22.
int16_t kelPictureFilterC::GetFileType() const {
    std::vector<char> text(formatName_.begin(), formatName_.end());
    text.push_back('\0');
    TXT_ChangeCaseInPlace(text.data(), TXT_UPPER);
    const std::string upper(text.data());
    for (const FormatRow& row : kFormats)
        if (upper == row.name)
            return row.type;
    // Only the kept name was put in upper case, so the text from the string table has to be in
    // capitals itself to match.
    if (upper == DOC_Text(kTextRenderKitFormat, "RENDERING KIT IMAGE"))
        return kTypeRenderKit;
    LOGGER_Error("Unsupported format specified", "ffltrpicture", 124);
    // Export relies on this negative value to refuse the format.
    return -1;
}

void kelPictureFilterC::SetFormatName(const std::string& name) {
    formatName_ = name;
    // The added dot lets Extension do the upper-casing: "png" becomes ".png" and then "PNG".
    const std::string upper = Extension("." + name);
    // The name has already been taken by now; only the default extension stays as it was. The same
    // happens to a name that matches no row, such as the rendering kit's.
    if (upper == "LWI")
        return;
    for (const FormatRow& row : kFormats)
        if (upper == row.name) {
            std::string lower = upper;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            defaultExtension = lower;
            return;
        }
}

bool kelPictureFilterC::TakesExtension(const std::string& extension) const {
    const std::string upper = Extension("." + extension);
    // TIF has no row of its own, since the table spells the format TIFF, so the short form is
    // accepted here.
    if (upper == "TIF")
        return true;
    for (const FormatRow& row : kFormats)
        if (upper == row.name)
            return true;
    return false;
}

int16_t kelPictureFilterC::Import(const FileSpec* /*spec*/) {
    return 0;
}

int16_t kelPictureFilterC::Export(const FileSpec& spec) {
    const std::string path = spec.FullPath();
    const std::string cannotWrite = DOC_Text(kTextCannotWriteFormat, "This picture format cannot be written");
    // Either reason is enough: a format name that GetFileType does not know, or a path ending in
    // LWI whatever the chosen name. Both are tested before the view is touched.
    if (GetFileType() < 0 || Extension(path) == "LWI") {
        Refuse(cannotWrite + ": " + path);
        return 0;
    }
    ImgPixels pixels;
    std::string message;
    {
        // The background setting is held only for this block, so it ends once the pixels are
        // taken, also when the capture fails and the method returns early.
        PrefsWhiteBackground background(ignoreBackground_);
        if (!picture_CapturePort().Capture(viewAreaOnly_, &pixels, &message)) {
            Refuse(DOC_Text(kTextWriteFailed, "The picture could not be written:") + " " + message);
            return 0;
        }
    }
    PictClass picture;
    // The pixels are moved into the picture and must not be used afterwards. SaveImage runs only
    // if they were accepted, and its message, when there is one, is added in brackets after the
    // path.
    if (!picture.SetPixels(std::move(pixels)) || picture.SaveImage(path, &message) != 1) {
        Refuse(DOC_Text(kTextWriteFailed, "The picture could not be written:") + " " + path +
               (message.empty() ? std::string() : " (" + message + ")"));
        return 0;
    }
    return 1;
}

int16_t kelPictureFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (ownerDialog == nullptr)
        return 0;
    auto place = [this](auto* control) { return filter_Place(ownerDialog, optionsPage_, control); };
    // The controls are made and the options loaded only on the first showing. Later showings reuse
    // the members, so choices made in the meantime are not overwritten from the file.
    if (formatLabel_ == nullptr && backgroundBox_ == nullptr && formatList_ == nullptr) {
        constexpr uint32_t kTabStop = 0x10000000;
        widthLabel_ =
            place(new kelTextControl(ownerDialog, -1, 0, DOC_Text(PICTURE_STR_WIDTH, "Width").c_str(),
                                     filter_UnitRect(3160, 60, 3210, 80)));
        heightLabel_ =
            place(new kelTextControl(ownerDialog, -1, 0, DOC_Text(PICTURE_STR_HEIGHT, "Height").c_str(),
                                     filter_UnitRect(3220, 60, 3270, 80)));
        widthField_ = place(new kelEditControl(ownerDialog, PICTURE_ID_WIDTH, kTabStop, "",
                                               filter_UnitRect(3160, 80, 3210, 100)));
        heightField_ = place(new kelEditControl(ownerDialog, PICTURE_ID_HEIGHT, kTabStop, "",
                                                filter_UnitRect(3220, 80, 3270, 100)));
        formatLabel_ =
            place(new kelTextControl(ownerDialog, -1, 0, DOC_Text(PICTURE_STR_FORMAT, "Format").c_str(),
                                     filter_UnitRect(160, 30, 275, 50)));
        viewAreaBox_ = filter_MakeCheckBox(
            ownerDialog, optionsPage_,
            {PICTURE_ID_VIEW_AREA, PICTURE_STR_VIEW_AREA, "View area only", 160, 105, 275, 125});
        backgroundBox_ = filter_MakeCheckBox(
            ownerDialog, optionsPage_,
            {PICTURE_ID_BACKGROUND, PICTURE_STR_BACKGROUND, "White background", 160, 125, 283, 155});
        formatList_ = place(new kelDropDownControl(ownerDialog, PICTURE_ID_FORMAT, kTabStop,
                                                   filter_UnitRect(160, 50, 275, 530)));
        if (formatList_ != nullptr) {
            for (const char* name : kOffered)
                formatList_->AddString(name);
            formatList_->AddString(DOC_Text(kTextRenderKitFormat, "RENDERING KIT IMAGE").c_str());
        }
        // Loading comes after the controls are made, because LoadOptions ends by filling them.
        LoadOptions();
    }
    // The box with this id is disabled while the picture options are up, and HideOptions enables
    // it again, so the two calls belong together.
    if (auto* scope = dynamic_cast<kelCheckBtnControl*>(ownerDialog->FindControl(kScopeBox)))
        scope->Enable(0);
    if (formatList_ == nullptr || formatLabel_ == nullptr || viewAreaBox_ == nullptr ||
        backgroundBox_ == nullptr)
        return 0;
    // The list shows "BMP" each time; the kept name changes only with a choice.
    formatList_->SelectString("BMP");
    FillControls();
    // The width and height labels and fields are not in this list, while HideOptions hides all
    // eight controls.
    filter_ShowControls({formatLabel_, formatList_, viewAreaBox_, backgroundBox_}, 1);
    return 1;
}

int16_t kelPictureFilterC::HideOptions() {
    if (ownerDialog == nullptr)
        return 0;
    if (auto* scope = dynamic_cast<kelCheckBtnControl*>(ownerDialog->FindControl(kScopeBox)))
        scope->Enable(1);
    filter_ShowControls({widthLabel_, heightLabel_, formatLabel_, widthField_, heightField_, formatList_,
                         viewAreaBox_, backgroundBox_},
                        0);
    return 1;
}

void kelPictureFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || ownerDialog == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, FILTER_ID_OK)) {
        uint16_t clientWidth = 0, clientHeight = 0;
        ClientSize(&clientWidth, &clientHeight);
        uint32_t value = 0;
        // A size from 1 to 65535 is taken as typed; 0 or a larger number, such as 70000, is
        // replaced by the window's side. If the field cannot be read, the earlier width stays.
        if (widthField_ != nullptr && ownerDialog->GetItemULong(PICTURE_ID_WIDTH, &value))
            width_ = value != 0 && value <= UINT16_MAX ? static_cast<uint16_t>(value) : clientWidth;
        if (heightField_ != nullptr && ownerDialog->GetItemULong(PICTURE_ID_HEIGHT, &value))
            height_ = value != 0 && value <= UINT16_MAX ? static_cast<uint16_t>(value) : clientHeight;
        if (viewAreaBox_ != nullptr)
            viewAreaOnly_ = viewAreaBox_->IsChecked();
        if (backgroundBox_ != nullptr)
            ignoreBackground_ = backgroundBox_->IsChecked();
    } else if (controlId == PICTURE_ID_FORMAT && event->code == KEL_LIST_SELCHANGE &&
               formatList_ != nullptr) {
        char name[256] = {};
        // With no readable selection the name becomes "NONE", which matches no format, so a later
        // export is refused instead of using the previous choice.
        SetFormatName(formatList_->GetSelText(name, sizeof(name)) ? std::string(name) : std::string("NONE"));
    }
}

// Copies the members into the controls and never the other way. It uses ownerDialog without a
// test, so callers must have checked it.
void kelPictureFilterC::FillControls() {
    if (viewAreaBox_ != nullptr)
        viewAreaBox_->SetCheck(viewAreaOnly_ ? 1 : 0);
    if (backgroundBox_ != nullptr)
        backgroundBox_->SetCheck(ignoreBackground_ ? 1 : 0);
    if (widthField_ != nullptr)
        ownerDialog->SetItemUShort(PICTURE_ID_WIDTH, width_);
    if (heightField_ != nullptr)
        ownerDialog->SetItemUShort(PICTURE_ID_HEIGHT, height_);
}

void kelPictureFilterC::SaveOptions() {
    if (ownerDialog == nullptr || OptionsFile().empty())
        return;
    uint16_t clientWidth = 0, clientHeight = 0;
    ClientSize(&clientWidth, &clientHeight);
    IniFile ini(OptionsFile(), true);
    // A side of 0 means that none has been set, and the window's present size is stored in its
    // place. The chosen format is not among the stored values.
    ini.WriteUINT32(kSection, "Width", width_ != 0 ? width_ : clientWidth);
    ini.WriteUINT32(kSection, "Height", height_ != 0 ? height_ : clientHeight);
    ini.WriteBool(kSection, "ViewAreaOnly", viewAreaOnly_);
    ini.WriteBool(kSection, "IgnoreBackground", ignoreBackground_);
}

void kelPictureFilterC::LoadOptions() {
    if (ownerDialog == nullptr || OptionsFile().empty())
        return;
    uint16_t clientWidth = 0, clientHeight = 0;
    ClientSize(&clientWidth, &clientHeight);
    IniFile ini(OptionsFile(), true);
    const uint32_t width = ini.GetUINT32(kSection, "Width", 0);
    const uint32_t height = ini.GetUINT32(kSection, "Height", 0);
    // A missing entry reads as 0 and so falls back to the window's side, as does a number too
    // large for 16 bits. The range test must come before the cast, which would turn 65537 into 1.
    width_ = width != 0 && width <= UINT16_MAX ? static_cast<uint16_t>(width) : clientWidth;
    height_ = height != 0 && height <= UINT16_MAX ? static_cast<uint16_t>(height) : clientHeight;
    viewAreaOnly_ = ini.GetBool(kSection, "ViewAreaOnly", false);
    ignoreBackground_ = ini.GetBool(kSection, "IgnoreBackground", false);
    FillControls();
}
