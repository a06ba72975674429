// A small reader of Windows and OS/2 bitmap files ("BM"). It turns a file into a
// top-down array of pixels of 1 byte (grey, from a grey palette), 3 bytes (red,
// green, blue) or 4 bytes (red, green, blue, alpha). It reads uncompressed images
// of 1, 4, 8, 16, 24 and 32 bits a pixel and run-length images of 1, 4 and 8 bits
// a pixel. It does not write bitmaps.
//
// Every size, count, run and move read from the file is checked against the image
// and the bytes the file holds: a damaged file is refused or clipped, never read or
// written out of bounds. A picture larger than its file's bytes can encode (whole
// uncompressed rows, or 255 pixels for every two bytes of run-length codes) is
// refused as damaged, so a tiny file cannot make the reader take a lot of memory;
// the memory one load takes, scratch included, stays within kMaxPixelBytes. Pixels
// the run-length codes skip (moves, ends of rows, the end of the image) and the
// missing padding of a short last row are palette entry 0 for palette images and
// zero otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BmpSource;

class BmpImage {
  public:
    // A zeroed image; with a path the file is loaded at once.
    explicit BmpImage(const char* path = nullptr);

    // Loads the file. On success the previous pixels are replaced and the answer
    // is true; a file that cannot be read or is refused answers false and leaves
    // the image as it was (a picture it held stays valid).
    bool Load(const char* path);
    // The same from a file image in memory (the bytes are only read).
    bool LoadFromMemory(const uint8_t* data, std::size_t size);

    bool IsValid() const { return !pixels_.empty() && width_ != 0 && height_ != 0 && bytesPerPixel_ != 0; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    short BytesPerPixel() const { return bytesPerPixel_; }
    // Rows from top to bottom, each the pixels from left to right; null when empty.
    const uint8_t* Pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }

    // False when x or y is outside the image; else the pixel's colour. A grey
    // pixel gives its value as red, green and blue; alpha is 255 unless the image
    // has 4 bytes a pixel.
    bool GetRGB(int32_t x, int32_t y, uint8_t* red, uint8_t* green, uint8_t* blue) const;
    bool GetRGBA(int32_t x, int32_t y, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha) const;

    // The most memory one load takes: the decoded pixels plus the reader's scratch.
    static constexpr uint64_t kMaxPixelBytes = uint64_t{1} << 30;

  private:
    bool LoadFrom(BmpSource& in);

    std::vector<uint8_t> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    short bytesPerPixel_ = 0;
};
