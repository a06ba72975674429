// The RGBA image holder (see ren_image.h).
#include "platform/render/ren_image.h"

#include <cstddef>

// Drops SetSize's result, so a refused size shows only through Empty().
RenImage::RenImage(int width, int height) {
    SetSize(width, height);
}

bool RenImage::SetSize(int width, int height) {
    // Released before the check, so a refused size leaves the image empty and the old buffer never
    // coexists with the new one.
    Release();
    // Widened to 64 bits because 65536 x 65536 overflows an int; exactly 2^28 pixels still pass.
    if (width < 1 || height < 1 || int64_t{width} * height > ren_kMaxPixels)
        return false;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (std::size_t i = 3; i < pixels_.size(); i += 4)
        pixels_[i] = 255;
    width_ = width;
    height_ = height;
    return true;
}

bool RenImage::GetPixel(int x, int y, uint8_t* red, uint8_t* green, uint8_t* blue) const {
    // An empty image has width and height 0, so every coordinate is turned away before the
    // indexing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    // In an image 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
    if (red != nullptr)
        *red = pixels_[at];
    if (green != nullptr)
        *green = pixels_[at + 1];
    if (blue != nullptr)
        *blue = pixels_[at + 2];
    return true;
}

void RenImage::SetPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
    pixels_[at] = red;
    pixels_[at + 1] = green;
    pixels_[at + 2] = blue;
    pixels_[at + 3] = 255;
}

void RenImage::Release() {
    // The swap gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    width_ = 0;
    height_ = 0;
}
