// The renderer's output types and the save of its pictures (see render_save.h).
#include "modeling/photorender/scene/render_save.h"

#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/photorender/world/render_world.h"
#include "platform/render/image_files.h"
#include "platform/render/kit_ops.h"

namespace {

struct TypeFormat {
    uint16_t type;
    int format;
};

// The picture types of the file-type table and their library formats.
constexpr TypeFormat kPictureTypes[] = {
    {19, IMG_BMP}, {20, IMG_TARGA}, {21, IMG_TIFF}, {22, IMG_JPEG},  {68, IMG_JPEG}, {69, IMG_PNG},
    {70, IMG_PPM}, {71, IMG_XBM},   {72, IMG_XPM},  {75, IMG_PBM},   {76, IMG_PGM},  {81, IMG_GIF},
    {82, IMG_HDR}, {83, IMG_ICO},   {84, IMG_WBMP}, {87, IMG_FAXG3}, {88, IMG_LBM},  {89, IMG_LBM},
    {90, IMG_JNG}, {91, IMG_KOALA}, {92, IMG_MNG},  {93, IMG_PCD},   {94, IMG_PCX},  {95, IMG_PSD},
    {96, IMG_RAS}, {97, IMG_SGI},
};

}  // namespace

int ren_ImageFormatOfType(uint16_t fileType) {
    for (const TypeFormat& entry : kPictureTypes)
        if (entry.type == fileType)
            return entry.format;
    return IMG_UNKNOWN;
}

bool ren_CanWriteFileType(uint16_t fileType) {
    switch (fileType) {
        case 12:
            return li_PostScriptAvailable();
        case 23:
            // The kit's LightWorks images carry PNG bytes.
            return img_CanWrite(IMG_PNG);
        case 28:
        case 29:
            return false;
        case 39:
        case 40:
        case 41:
        case 65:
            return movie_IsAvailable();
        default:
            break;
    }
    const int format = ren_ImageFormatOfType(fileType);
    return format != IMG_UNKNOWN && img_CanWrite(format);
}

bool ren_SavePicture(const PictClass& picture, uint16_t fileType, const std::string& path,
                     std::string* message) {
    const int format = ren_ImageFormatOfType(fileType);
    if (format == IMG_UNKNOWN || !img_CanWrite(format)) {
        if (message != nullptr)
            *message = "This picture format cannot be written: " + path;
        return false;
    }
    // The picture's own buffer goes to the library as it is: a 1920 x 1080
    // render is not copied once more on its way out.
    const std::vector<uint8_t>& buffer = picture.PixelBuffer();
    const ImgPixelsView view{picture.Width(), picture.Height(), buffer.data(), buffer.size()};
    return img_WriteView(path, format, view, message);
}

bool ren_SaveLastImage(uint16_t fileType, const std::string& path, std::string* message) {
    const PictClass* last = REN2_pRenderWorld != nullptr ? REN2_pRenderWorld->LastPicture() : nullptr;
    if (last == nullptr) {
        if (message != nullptr)
            *message = "There is no rendered picture to save";
        return false;
    }
    return ren_SavePicture(*last, fileType, path, message);
}
