// Picture files as bitmaps (see win2d_pictfile.h).
#include "modeling/win2d/win2d_pictfile.h"

#include <QImage>
#include <cstring>

#include "modeling/base/filespecs.h"
#include "modeling/win2d/win2d_qt.h"
#include "platform/render/image_files.h"

bool win_CheckPictureFile(const FileSpec& spec) {
    const std::string path = spec.FullPath();
    return !spec.name.empty() && FileSpec_Exists(spec) && img_FileFormat(path) != IMG_UNKNOWN;
}

int win_LoadPictureBitmap(const FileSpec& spec, int* width, int* height, Win2dImage* bitmap,
                          std::string* message) {
    const std::string path = spec.FullPath();
    // The format comes from the contents, so a picture under another
    // extension is read as what it is.
    ImgPixels pixels;
    if (spec.name.empty() || !img_Read(path, img_FileFormat(path), &pixels, message))
        return 0;
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    if (image.isNull()) {
        if (message != nullptr)
            *message = "Not enough memory for the picture: " + path;
        return 0;
    }
    // The image files give rows from the bottom; bitmaps run from the top.
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* from =
            pixels.rgba.data() + static_cast<std::size_t>(pixels.height - 1 - y) * pixels.width * 4;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width; ++x, from += 4)
            to[x] = qRgba(from[0], from[1], from[2], from[3]);
    }
    if (width != nullptr)
        *width = pixels.width;
    if (height != nullptr)
        *height = pixels.height;
    if (bitmap != nullptr)
        *bitmap = win2d_MakeImage(std::move(image));
    return 1;
}
