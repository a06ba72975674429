// RenderImage: the owner of one rendering-kit image.
//
// Window renders, picture entities and the render library's previews keep
// their pictures in it. Pixels are read and written at the record's depth: 8
// bits (red only), 24 bits (red, green, blue) or 32 bits (the three and a
// fourth byte written as 0). Access outside the image answers false. A copy
// copies the pixels, never reading the source's file again, so a copy taken
// before the original changes keeps what it saw.
#pragma once

#include <cstdint>
#include <string>

#include "platform/render/kit_ops.h"

struct Color8;
class kelUserObj;

// An inclusive pixel rectangle.
struct RenderRect {
    int16_t left = 0, top = 0, right = -1, bottom = -1;
};

class RenderImage {
  public:
    RenderImage() = default;
    RenderImage(int32_t width, int32_t height);
    // (right - left + 1) x (bottom - top + 1); empty for a reversed rectangle.
    static RenderImage RenderImageFromRect(const RenderRect& rect);
    static RenderImage RenderImageFromFile(const char* name);
    RenderImage(const RenderImage& other);
    RenderImage(RenderImage&& other) noexcept;
    RenderImage& operator=(const RenderImage&) = delete;
    ~RenderImage();

    // Lets the image go; the record is empty after.
    void Release();
    // Holds a width x height image (the old pixels are not kept); false, the
    // record empty, when either is 0 or the kit refuses.
    bool Allocate(int32_t width, int32_t height);
    bool HasImage() const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    LiHandle GetDriverImage() const { return image_; }

    // 8, 24 or 32; any other value refused.
    bool SetBitsPerPixel(int32_t bits);
    int32_t GetBitsPerPixel() const { return bits_; }

    // Reads the file into the record (which is released first); the new
    // handle, 0 when nothing was read.
    LiHandle ReadFile(const char* name);
    const std::string& FileName() const { return fileName_; }
    // Writes the image as a LightWorks image file; false when nothing was written.
    bool WriteLWI(const char* name) const;

    bool GetPixel(int32_t x, int32_t y, Color8* colour) const;
    bool GetPixelRGB(int32_t x, int32_t y, int16_t* red, int16_t* green, int16_t* blue) const;
    bool SetPixel(int32_t x, int32_t y, const Color8& colour);
    bool SetPixelRGB(int32_t x, int32_t y, int red, int green, int blue);

    // The size the image is drawn at in the rectangle: the rectangle's, or
    // with fit the image's proportions within its width (wider images) or
    // height (the others), from its top-left corner.
    RenderRect DrawnRect(const RenderRect& rect, bool fit) const;
    // Shows the image in the window through the kit's window driver; nothing
    // without a window or an image.
    void Draw(void* window, const RenderRect& rect, bool fit) const;
    // Draw into a dialog control's window (the previews of the render
    // library and the material dialog).
    void DrawInControl(kelUserObj* control, const RenderRect& rect, bool fit) const;

  private:
    LiHandle image_ = 0;
    int32_t bits_ = 24;
    std::string fileName_;
};
