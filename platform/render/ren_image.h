// RenImage: the image holder of the photorender side, a plain grid of RGBA
// pixels kept in memory.
//
// Rows run from the top of the image (row 0) downward, pixels from the left;
// each pixel is four bytes red, green, blue, alpha. The renderer writes its
// results into one, pictures exchange their pixels with it, and it is never
// read from or written to a file of its own: image files go through
// image_files.h.
#pragma once

#include <cstdint>
#include <vector>

class RenImage {
  public:
    RenImage() = default;
    // A width x height image of opaque black; an empty one for a size below 1
    // or above ren_kMaxPixels pixels.
    RenImage(int width, int height);

    // Resizes to width x height of opaque black (the pixels are not kept);
    // false, the image empty, for a size below 1 or too many pixels.
    bool SetSize(int width, int height);
    // 0 for an empty image.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }

    // The colour of pixel (x, y); false, outputs unchanged, outside the image.
    bool GetPixel(int x, int y, uint8_t* red, uint8_t* green, uint8_t* blue) const;
    // Sets pixel (x, y) opaque; nothing outside the image.
    void SetPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue);
    // Empties the image.
    void Release();

    // The RGBA bytes, Width() x Height() x 4, rows from the top.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& Pixels() { return pixels_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// The most pixels an image may hold (2^28: 1 GiB of RGBA).
inline constexpr int64_t ren_kMaxPixels = int64_t{1} << 28;
