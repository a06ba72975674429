// The picture type of the 2D drawing layer over the window system's image.
#include "modeling/win2d/win2d_image.h"

#include "modeling/win2d/win2d_qt.h"

// Each image owns a heap holder around a QImage; the header only declares the holder's type, so
// even defaulted members are defined here, where it is complete.
Win2dImage::Win2dImage() = default;
Win2dImage::~Win2dImage() = default;

Win2dImage::Win2dImage(const Win2dImage& other)
    : pixels_(other.pixels_ != nullptr ? std::make_unique<Pixels>(*other.pixels_) : nullptr) {}

Win2dImage& Win2dImage::operator=(const Win2dImage& other) {
    if (this != &other)
        pixels_ = other.pixels_ != nullptr ? std::make_unique<Pixels>(*other.pixels_) : nullptr;
    return *this;
}

Win2dImage::Win2dImage(Win2dImage&& other) noexcept = default;
Win2dImage& Win2dImage::operator=(Win2dImage&& other) noexcept = default;

bool Win2dImage::IsNull() const {
    // A holder can contain a null QImage, since the writable accessor creates one on demand, so
    // both levels are tested.
    return pixels_ == nullptr || pixels_->image.isNull();
}

int Win2dImage::Width() const {
    return pixels_ != nullptr ? pixels_->image.width() : 0;
}

int Win2dImage::Height() const {
    return pixels_ != nullptr ? pixels_->image.height() : 0;
}

QImage& Win2dImageAccess::Image(Win2dImage& image) {
    // A null image gets an empty holder here, so the caller can assign pixels through the returned
    // reference.
    if (image.pixels_ == nullptr)
        image.pixels_ = std::make_unique<Win2dImage::Pixels>();
    return image.pixels_->image;
}

const QImage& Win2dImageAccess::Image(const Win2dImage& image) {
    // Static, so the reference returned for an image without a holder outlives the call.
    static const QImage none;
    return image.pixels_ != nullptr ? image.pixels_->image : none;
}

Win2dImage Win2dImageAccess::Make(QImage image) {
    Win2dImage made;
    // A null QImage gets no holder.
    if (!image.isNull())
        made.pixels_ = std::make_unique<Win2dImage::Pixels>(Win2dImage::Pixels{std::move(image)});
    return made;
}
