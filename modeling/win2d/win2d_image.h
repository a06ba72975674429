// Win2dImage: the picture type of the 2D drawing layer, as its callers see it.
//
// An image is a grid of pixels (bitmap resources, pictures read from files or
// documents, the contents of the clipboard, snapshots of windows). Copies are
// cheap and independent: they share the pixels until one of them is changed.
// A default image is null: no pixels, width and height 0.
//
// The pixels themselves are reached only by the layer's own code and by code
// that hands them to the window system, through win2d_qt.h.
#pragma once

#include <memory>

class Win2dImage {
  public:
    Win2dImage();
    ~Win2dImage();
    Win2dImage(const Win2dImage& other);
    Win2dImage& operator=(const Win2dImage& other);
    // A moved-from image is null.
    Win2dImage(Win2dImage&& other) noexcept;
    Win2dImage& operator=(Win2dImage&& other) noexcept;

    // True when the image holds no pixels.
    bool IsNull() const;
    // The size in pixels (0 for a null image).
    int Width() const;
    int Height() const;

  private:
    friend struct Win2dImageAccess;
    struct Pixels;
    // Null for a null image.
    std::unique_ptr<Pixels> pixels_;
};
