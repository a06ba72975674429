// The output drivers of a render: the drawing window, an image, the output
// file and the current movie frame, and the redisplay of the last picture.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/display/view/view_host.h"
#include "modeling/photorender/scene/render_execute.h"
#include "modeling/photorender/scene/render_output.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_image.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"
#include "platform/filesys/tempbeside.h"

namespace {

// A render output finds a kit driver by name, makes it current, passes it a target through
// controls and calls Render, which takes the height before the width. RenderToWin either lets the
// kit paint into the window or goes through RenderToImage, and keeps what it got in lastPicture_
// for RefreshLastRender to draw again. RenderToFile and RenderMovieFrame create and destroy their
// own kit image, sized by the world's image width and height, so that size must be set beforehand.
// Callers read a result of 1 as success.
constexpr int16_t kRenderMenu = 139;
constexpr int32_t kControlWindowClear = 0x1A000C;
constexpr int32_t kControlImageRender = 0x1A002D;

// RenderMovieFrame fills this handle and ren_MovieFrameImage gives it out by reference, so code
// outside this file can change it too.
LiHandle g_movieFrame = 0;

// A zero driver sends the value to the kit's general controls instead of one driver's own.
// Booleans travel in the same 32-bit field as integers; only the type tells them apart.
void SetControl(LiHandle driver, int32_t code, int32_t type, int32_t value) {
    KitArgValue v;
    v.Clear();
    v.type = type;
    v.v.i32 = value;
    if (driver)
        LiDriverSetControl(driver, code, &v);
    else
        LiControlSet(code, &v);
}

void SetPointer(LiHandle driver, int32_t code, void* pointer) {
    KitArgValue v;
    v.Clear();
    v.type = KIT_POINTER;
    v.v.ptr = pointer;
    if (driver)
        LiDriverSetControl(driver, code, &v);
    else
        LiControlSet(code, &v);
}

// Kit handles are integers, but the image and file controls are set as pointers. The handle's
// number itself becomes the pointer value, so the result must not be dereferenced.
void* HandlePointer(LiHandle handle) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(handle));
}

// Items 11 and 12 of the Render menu redisplay and save the last window render.
void EnableLastRenderItems(bool on) {
    view_Host().EnableMenuItem(kRenderMenu, 11, on);
    view_Host().EnableMenuItem(kRenderMenu, 12, on);
}

// The BEGIN and END lines an output writes into the kit journal.
class JournalTrace {
  public:
    explicit JournalTrace(const char* name) : name_(name) { Write("\n# BEGIN: " + name_ + "()\n"); }
    ~JournalTrace() { Write("\n# END: " + name_ + "()\n"); }
    static void Write(const std::string& line) {
        // The journal is looked up at each write, so a trace made while none is open simply writes
        // nothing.
        if (const uint32_t journal = ren_JournalFile())
            LiFileWriteText(journal, line.c_str());
    }

  private:
    std::string name_;
};

// The output image type is the world's setting: every output puts it back.
class KeepImageType {
  public:
    explicit KeepImageType(RenderWorld& world) : world_(world), type_(world.GetImageType()) {}
    ~KeepImageType() { world_.SetImageType(type_); }

  private:
    RenderWorld& world_;
    uint16_t type_;
};

bool DrawPicture(int16_t index, const PictClass& picture) {
    // The tests run from left to right, so the port is switched only for an index above 0 that has
    // a window in the table.
    if (index <= 0 || win_TableWindow(index) == nullptr || win_SetPortWindow(index, 2) == 0)
        return false;
    // The corners are inclusive: a picture of 640 by 480 is drawn from (0, 0) to (639, 479).
    picture.DrawBitmap(0, 0, static_cast<int16_t>(picture.Width() - 1),
                       static_cast<int16_t>(picture.Height() - 1));
    return true;
}

}  // namespace

void ren_TraceLine(const char* line) {
    JournalTrace::Write(line);
}

LiHandle& ren_MovieFrameImage() {
    return g_movieFrame;
}

int16_t ren_CurrentDrawingWindow() {
    return view_Host().CurrentWindow();
}

bool ren_PresentInWindow(void* window, const RenImage& pixels, int32_t x, int32_t y) {
    if (window == nullptr || pixels.Width() <= 0 || pixels.Height() <= 0)
        return false;
    int16_t index = -1;
    // The table is searched backwards from window to index, over slots 0 to 99, and the loop ends
    // at the first match because index is then no longer negative.
    for (int16_t i = 0; i < 100 && index < 0; ++i)
        if (win_TableWindow(i) == static_cast<HWND>(window))
            index = i;
    if (index < 0 || win_SetPortWindow(index, 2) == 0)
        return false;
    PictClass picture(pixels);
    picture.MakeDisplayBitmap();
    picture.DrawBitmap(static_cast<int16_t>(x), static_cast<int16_t>(y),
                       static_cast<int16_t>(x + pixels.Width() - 1),
                       static_cast<int16_t>(y + pixels.Height() - 1));
    return true;
}

// Types without a case of their own get the bitmap driver. With a buffer the name is copied, cut
// to fit and terminated; without one the returned pointer is to a string literal and stays valid.
const char* RenderWorld::DriverNameForImageType(uint16_t type, char* buffer, size_t size) {
    const char* name = "lidrvbmp";
    switch (type) {
        case 12:
            name = "lidrvps";
            break;
        case 20:
            name = "lidrvtga";
            break;
        case 21:
            name = "lidrvtif";
            break;
        case 22:
        case 28:
        case 29:
            name = "lidrvjpg";
            break;
        case 23:
            name = "lidrvlwi";
            break;
        default:
            break;
    }
    if (buffer == nullptr || size == 0)
        return name;
    std::snprintf(buffer, size, "%s", name);
    return buffer;
}

int16_t RenderWorld::RenderToWin() {
    JournalTrace trace("RenderToWin");
    const int16_t index = ren_CurrentDrawingWindow();
    HWND window = index > 0 ? win_TableWindow(index) : nullptr;
    if (window == nullptr)
        return 0;
    // The driver must be current and know its window before the reset and the controls that
    // follow.
    const LiHandle driver = LiDriverFindFromName("lidrvwin");
    if (!driver || LiDriverSet(driver) != LI_OK)
        return 0;
    SetPointer(driver, LI_CONTROL_WINDOW, window);
    LiDriverReset(driver);
    SetControl(driver, kControlWindowClear, KIT_BOOLEAN, 0);
    SetControl(0, kControlWindowClear, KIT_BOOLEAN, 0);
    SetControl(driver, LI_CONTROL_ORIGIN_X, KIT_INT32, 0);
    SetControl(driver, LI_CONTROL_ORIGIN_Y, KIT_INT32, 0);
    int16_t width = 0, height = 0;
    win_GetWindowSize(index, &width, &height);
    // A window without an area ends the call before the image type, the last picture or the menu
    // items are touched.
    if (width <= 0 || height <= 0)
        return 0;
    int16_t result = 0;
    {
        KeepImageType keep(*this);
        // The render runs with type 0 whatever file type the user chose; keep restores that choice
        // when this block ends.
        imageType_ = 0;
        if (ren_ShowProgress()) {
            // The kit paints into the window while it renders; the picture
            // it painted, taken from the kit, is the last picture.
            result = Render(nullptr, height, width, 1, 1);
            LiHandle shown = 0;
            if (LiDriverCopyLast(driver, &shown) == LI_OK && shown != 0) {
                if (const RenImage* pixels = LiImagePixels(shown)) {
                    auto picture = std::make_shared<PictClass>(*pixels);
                    picture->MakeDisplayBitmap();
                    lastPicture_ = std::move(picture);
                }
                // The copy belongs to this function, so it is destroyed once the picture has been
                // made from its pixels.
                LiImageDestroy(shown);
            }
        } else {
            RenderImage image(width, height);
            // RenderToImage makes the image driver current, so the kit does not paint the window
            // on this path; the finished picture is drawn below in one go.
            result = RenderToImage(image);
            if (image.HasImage()) {
                if (const RenImage* pixels = LiImagePixels(image.GetDriverImage())) {
                    auto picture = std::make_shared<PictClass>(*pixels);
                    picture->MakeDisplayBitmap();
                    lastPicture_ = std::move(picture);
                }
            }
            if (lastPicture_)
                DrawPicture(index, *lastPicture_);
        }
    }
    // This has to come last, because RenderToImage switches the same items off on its way.
    EnableLastRenderItems(true);
    return result;
}

int16_t RenderWorld::RenderToImage(RenderImage& image) {
    JournalTrace trace("RenderToImage");
    if (!image.HasImage()) {
        JournalTrace::Write("\n# ERROR: NIL == GetSysImagePtr()\n");
        return 0;
    }
    const LiHandle driver = LiDriverFindFromName("lidrvimg");
    if (!driver || LiDriverSet(driver) != LI_OK)
        return 0;
    // Render takes the address of a handle, so it gets this local one and image keeps its own.
    LiHandle kitImage = image.GetDriverImage();
    SetPointer(0, LI_CONTROL_IMAGE, HandlePointer(kitImage));
    // The switch is set twice, once for the kit in general and once for the driver.
    SetControl(0, kControlImageRender, KIT_BOOLEAN, 1);
    SetControl(driver, kControlImageRender, KIT_BOOLEAN, 1);
    SetControl(driver, LI_CONTROL_ORIGIN_X, KIT_INT32, 0);
    SetControl(driver, LI_CONTROL_ORIGIN_Y, KIT_INT32, 0);
    KeepImageType keep(*this);
    EnableLastRenderItems(false);
    imageType_ = 0;
    const int16_t result = Render(&kitImage, image.GetHeight(), image.GetWidth(), 1, 0);
    LiDriverSet(driver);
    return result;
}

int16_t RenderWorld::RenderToFile() {
    if (imageFileName_.empty())
        return 0;
    // DriverNameForImageType would give these two types the JPEG driver, so they must be turned
    // away before the lookup.
    if (imageType_ == 28 || imageType_ == 29) {
        LOGGER_Error("QuickTime VR movies cannot be rendered: no movie writer is available", __FILE__,
                     __LINE__);
        return 0;
    }
    // The driver names are eight characters long, so 16 bytes hold any of them with the
    // terminator.
    char name[16];
    const LiHandle driver = LiDriverFindFromName(DriverNameForImageType(imageType_, name, sizeof name));
    if (!driver || LiDriverSet(driver) != LI_OK)
        return 0;
    // The picture goes to a new file beside the target, which takes its place
    // only when the render and the write both succeeded: a failed or
    // cancelled render leaves the target as it was.
    TempBeside temporary(imageFileName_);
    if (!temporary.IsOpen()) {
        LOGGER_Error(
            ("The render cannot write beside " + imageFileName_ + ": " + std::strerror(errno)).c_str(),
            __FILE__, __LINE__);
        return 0;
    }
    const LiHandle file = LiFileOpen(temporary.Path().c_str(), LI_FILE_WRITE);
    if (!file)
        return 0;
    SetPointer(driver, LI_CONTROL_FILE, HandlePointer(file));
    EnableLastRenderItems(false);
    const auto width = static_cast<int32_t>(imageWidth_), height = static_cast<int32_t>(imageHeight_);
    LiHandle image = LiImageCreate(width, height);
    int16_t result = 0;
    if (image && LiImageAllocateData(image) == LI_OK) {
        result = Render(&image, height, width, 1, 0);
        // The file driver is selected again after the render, because LiDriverCopyImage below
        // names no driver and has to reach this one.
        LiDriverSet(driver);
        // The file gets its picture here, and only after a complete render; a failed write turns
        // the result into a failure.
        if (result == 1 && LiDriverCopyImage(image) != LI_OK)
            result = 0;
        LiImageDeallocateData(image);
    }
    if (image)
        LiImageDestroy(image);
    // The file is closed on failure too, and before Commit, so that an error reported on closing
    // still keeps the target from being replaced.
    if (LiFileClose(file) != LI_OK)
        result = 0;
    if (result != 1)
        return 0;
    if (!temporary.Commit()) {
        LOGGER_Error(
            ("The rendered picture cannot replace " + imageFileName_ + ": " + std::strerror(errno)).c_str(),
            __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

int16_t RenderWorld::RenderMovieFrame() {
    JournalTrace trace("RenderMovieFrame");
    const LiHandle driver = LiDriverFindFromName("lidrvimg");
    if (!driver || LiDriverSet(driver) != LI_OK)
        return 0;
    KeepImageType keep(*this);
    EnableLastRenderItems(false);
    imageType_ = 0;
    const auto width = static_cast<int32_t>(imageWidth_), height = static_cast<int32_t>(imageHeight_);
    LiHandle image = LiImageCreate(width, height);
    int16_t result = 0;
    if (image && LiImageAllocateData(image) == LI_OK) {
        SetPointer(0, LI_CONTROL_IMAGE, HandlePointer(image));
        SetControl(0, kControlImageRender, KIT_BOOLEAN, 1);
        SetControl(driver, kControlImageRender, KIT_BOOLEAN, 1);
        const SunSkyRecord* sun = rend_GetModelSunSky(false);
        // It is 1 only if the model has a sun and sky record that is switched on and follows the
        // time line. A sun that is on with useTimeLine false gives 0.
        const int16_t moving = sun != nullptr && sun->IsOn() && sun->useTimeLine ? 1 : 0;
        result = Render(&image, height, width, moving, 0);
        // The duplicate is taken before the pixel data is released, since the frame must outlast
        // the local image.
        LiImageDup(image, &g_movieFrame);
        LiImageDeallocateData(image);
    }
    if (image)
        LiImageDestroy(image);
    return result;
}

// The kit's own refresh is tried first, unless an external render is active. If it is skipped or
// fails, the kept picture is drawn into the window that is current now, which need not be the one
// it was rendered in.
int16_t RenderWorld::RefreshLastRender() {
    if (!ren_Hooks().ExternalRenderActive() && LiDriverRefresh(0) == LI_OK)
        return 1;
    if (!lastPicture_)
        return 0;
    return DrawPicture(ren_CurrentDrawingWindow(), *lastPicture_) ? 1 : 0;
}
