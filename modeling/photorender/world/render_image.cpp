// The render image record over the kit's images and drivers.
#include "modeling/photorender/world/render_image.h"

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/photorender/world/render_system.h"
#include "platform/render/ren_image.h"

// Owns one kit image handle and moves pixels between it, files, windows and callers. Allocate and
// ReadFile first let go of what was held, and a move takes the handle away from its source, so a
// non-zero image_ has one record that must destroy it. Calls that read or write single pixels use
// the depth in bits_, while copying and drawing work at 32 bits whatever that depth is. Saving and
// drawing share one pattern: find a kit driver, make it current, give it its controls, then copy
// the image to it.
RenderImage::RenderImage(int32_t width, int32_t height) {
    Allocate(width, height);
}

RenderImage RenderImage::RenderImageFromRect(const RenderRect& rect) {
    RenderImage image;
    // The corners are inclusive, so left 0 and right 0 give a width of 1. A default rectangle (0,
    // 0, -1, -1) counts as reversed and gives an empty record.
    if (rect.left <= rect.right && rect.top <= rect.bottom)
        image.Allocate(rect.right - rect.left + 1, rect.bottom - rect.top + 1);
    return image;
}

RenderImage RenderImage::RenderImageFromFile(const char* name) {
    RenderImage image;
    image.ReadFile(name);
    return image;
}

// The depth is copied even when the source is empty. The file name is not, since the copy's pixels
// did not come from reading that file.
RenderImage::RenderImage(const RenderImage& other) : bits_(other.bits_) {
    if (!other.HasImage() || !Allocate(other.GetWidth(), other.GetHeight()))
        return;
    // Row by row from the source's pixels: reading its file again would give
    // what the file holds now, not what the source shows.
    uint8_t pixel[4];
    for (int32_t y = 0; y < other.GetHeight(); ++y)
        for (int32_t x = 0; x < other.GetWidth(); ++x)
            if (LiImageGetPixel(other.image_, 32, x, y, pixel))
                LiImageSetPixel(image_, 32, x, y, pixel);
}

RenderImage::RenderImage(RenderImage&& other) noexcept
    : image_(other.image_), bits_(other.bits_), fileName_(std::move(other.fileName_)) {
    // Without this both records would destroy the same handle. The source keeps its depth and is
    // empty otherwise.
    other.image_ = 0;
}

RenderImage::~RenderImage() {
    Release();
}

void RenderImage::Release() {
    if (image_) {
        // The pixel data goes before the handle it belongs to.
        LiImageDeallocateData(image_);
        LiImageDestroy(image_);
    }
    image_ = 0;
    fileName_.clear();
}

bool RenderImage::Allocate(int32_t width, int32_t height) {
    Release();
    if (width <= 0 || height <= 0)
        return false;
    image_ = LiImageCreate(width, height);
    // A handle whose pixel data could not be made is given back at once, so callers see either a
    // usable image or 0.
    if (image_ && LiImageAllocateData(image_) != LI_OK)
        Release();
    return image_ != 0;
}

// Asks for the pixels rather than testing the handle, so a handle without pixel data counts as no
// image.
bool RenderImage::HasImage() const {
    return LiImagePixels(image_) != nullptr;
}

int32_t RenderImage::GetWidth() const {
    const RenImage* pixels = LiImagePixels(image_);
    return pixels ? pixels->Width() : 0;
}

int32_t RenderImage::GetHeight() const {
    const RenImage* pixels = LiImagePixels(image_);
    return pixels ? pixels->Height() : 0;
}

bool RenderImage::SetBitsPerPixel(int32_t bits) {
    if (bits != 8 && bits != 24 && bits != 32)
        return false;
    bits_ = bits;
    return true;
}

// The name must not point into this record's own FileName(), because Release clears that string
// before the name is used.
LiHandle RenderImage::ReadFile(const char* name) {
    Release();
    if (!name || !*name)
        return 0;
    image_ = LiImageRead(name);
    if (image_)
        fileName_ = name;
    return image_;
}

bool RenderImage::WriteLWI(const char* name) const {
    if (!HasImage() || !name || !*name)
        return false;
    const LiHandle driver = LiDriverFindFromName("lidrvlwi");
    if (!driver || LiDriverSet(driver) != LI_OK)
        return false;
    const LiHandle file = LiFileOpen(name, LI_FILE_WRITE);
    if (!file)
        return false;
    KitArgValue value;
    value.Clear();
    value.type = KIT_POINTER;
    value.v.ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(file));
    // The file must be set on the driver before the copy; if setting it fails, the copy is not
    // tried.
    bool ok =
        LiDriverSetControl(driver, LI_CONTROL_FILE, &value) == LI_OK && LiDriverCopyImage(image_) == LI_OK;
    // LiFileClose stands first so that it runs even after a failed copy. A failed close also makes
    // the result false.
    ok = LiFileClose(file) == LI_OK && ok;
    return ok;
}

bool RenderImage::GetPixel(int32_t x, int32_t y, Color8* colour) const {
    // Starts at zero so that a depth filling fewer than three bytes leaves the other colours at 0.
    uint8_t pixel[4] = {0, 0, 0, 0};
    if (!colour || !LiImageGetPixel(image_, bits_, x, y, pixel))
        return false;
    *colour = Color8(pixel[0], pixel[1], pixel[2]);
    return true;
}

bool RenderImage::GetPixelRGB(int32_t x, int32_t y, int16_t* red, int16_t* green, int16_t* blue) const {
    Color8 colour;
    if (!red || !green || !blue || !GetPixel(x, y, &colour))
        return false;
    *red = colour.red;
    *green = colour.green;
    *blue = colour.blue;
    return true;
}

bool RenderImage::SetPixel(int32_t x, int32_t y, const Color8& colour) {
    const uint8_t pixel[4] = {colour.red, colour.green, colour.blue, 0};
    return LiImageSetPixel(image_, bits_, x, y, pixel);
}

// Each value keeps its low eight bits: 300 is stored as 44. Callers clamp beforehand if they need
// to.
bool RenderImage::SetPixelRGB(int32_t x, int32_t y, int red, int green, int blue) {
    return SetPixel(
        x, y, Color8(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)));
}

RenderRect RenderImage::DrawnRect(const RenderRect& rect, bool fit) const {
    int32_t w = rect.right - rect.left + 1, h = rect.bottom - rect.top + 1;
    const int32_t iw = GetWidth(), ih = GetHeight();
    // The image's shape alone picks the side that is kept. A 400 x 200 image in a 100 x 100
    // rectangle keeps w = 100 and gets h = 100 * 200 / 400 = 50; a square image keeps the height.
    if (fit && iw > 0 && ih > 0) {
        if (iw > ih)
            h = static_cast<int32_t>(static_cast<int64_t>(w) * ih / iw);
        else
            w = static_cast<int32_t>(static_cast<int64_t>(h) * iw / ih);
    }
    RenderRect out;
    out.left = rect.left;
    out.top = rect.top;
    out.right = static_cast<int16_t>(rect.left + w - 1);
    out.bottom = static_cast<int16_t>(rect.top + h - 1);
    return out;
}

void RenderImage::Draw(void* window, const RenderRect& rect, bool fit) const {
    const RenImage* pixels = LiImagePixels(image_);
    if (!window || !pixels)
        return;
    const RenderRect drawn = DrawnRect(rect, fit);
    const int32_t w = drawn.right - drawn.left + 1, h = drawn.bottom - drawn.top + 1;
    // Fitting a very thin image can round a side down to 0, and then there is nothing to draw.
    if (w <= 0 || h <= 0)
        return;
    // The picture stretched to the drawn size, each pixel from the nearest source pixel.
    RenderImage stretched(w, h);
    if (!stretched.HasImage())
        return;
    // Multiplying before dividing keeps the scaling exact: with a source 100 wide drawn 50 wide, x
    // = 49 reads column 98. The 64-bit product cannot overflow.
    uint8_t pixel[4];
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (LiImageGetPixel(image_, 32,
                                static_cast<int32_t>(static_cast<int64_t>(x) * pixels->Width() / w),
                                static_cast<int32_t>(static_cast<int64_t>(y) * pixels->Height() / h), pixel))
                LiImageSetPixel(stretched.image_, 32, x, y, pixel);
    const LiHandle driver = LiDriverFindFromName("lidrvwin");
    if (!driver || LiDriverSet(driver) != LI_OK)
        return;
    KitArgValue value;
    value.Clear();
    value.type = KIT_POINTER;
    value.v.ptr = window;
    LiDriverSetControl(driver, LI_CONTROL_WINDOW, &value);
    // Cleared between uses so that no bytes of the window pointer stay behind the narrower
    // integer.
    value.Clear();
    value.type = KIT_INT32;
    value.v.i32 = drawn.left;
    LiDriverSetControl(driver, LI_CONTROL_ORIGIN_X, &value);
    value.v.i32 = drawn.top;
    LiDriverSetControl(driver, LI_CONTROL_ORIGIN_Y, &value);
    LiDriverCopyImage(stretched.image_);
}

void RenderImage::DrawInControl(kelUserObj* control, const RenderRect& rect, bool fit) const {
    Draw(control ? ren_Hooks().ControlWindow(control) : nullptr, rect, fit);
}
