// Device contexts: the image a context draws into and its drawing state.
#include "modeling/win2d/win2d_dc.h"

#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_raster.h"

Win2dDC::Win2dDC(QImage* target) : image_(target) {
    Prepare();
}

Win2dDC::Win2dDC(const QImage& bitmap) : own_(bitmap) {
    image_ = &own_;
    Prepare();
}

Win2dDC::~Win2dDC() {
    win2d_raster::EndTextPainter();
    if (win2d_GetCurrentDC() == this)
        win2d_SetCurrentDC(nullptr);
}

void Win2dDC::SetImage(QImage* target) {
    win2d_raster::EndTextPainter();
    image_ = target;
    Prepare();
}

// Every operation of the layer works on 32-bit pixels; an image of another
// format is converted once, in place, so that its owner keeps the same object.
void Win2dDC::Prepare() {
    if (image_ == nullptr || image_->isNull())
        return;
    const QImage::Format f = image_->format();
    if (f != QImage::Format_ARGB32 && f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied)
        *image_ = image_->convertToFormat(QImage::Format_ARGB32);
}

uint32_t* Win2dDC::Row(int y) {
    Prepare();
    return reinterpret_cast<uint32_t*>(image_->scanLine(y));
}
