// The picture's constructors and its image: pixels from files, bitmaps,
// render images and colours, the display bitmap, rescaling, saving, and the
// format table of image file names.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <new>
#include <utility>

#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_planes.h"

namespace {

// Builds a picture's image from its different sources and keeps the forms of it in step. Files,
// buffers, colours, rescaled images and render images go through SetPixels, which clears the old
// image, stores the RGBA pixels and has MakeDisplayBitmap reset the def points and derive the
// bitmap; SetPixelsFromBitmap goes the other way. The pixel buffer starts with the bottom row,
// while planes and render images start with the top one, so conversions flip the rows. Replacing
// pixels drops the textures, and the render image is rebuilt on request. File formats are chosen
// by file name extension.
std::size_t PixelBytes(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

bool Matches(const ImgPixels& p) {
    // The sides are stored as int16_t, so larger ones would be cut off; the exact byte count lets
    // later loops index the buffer from width and height alone.
    return p.width >= 1 && p.height >= 1 && p.width <= INT16_MAX && p.height <= INT16_MAX &&
           p.rgba.size() == PixelBytes(p.width, p.height);
}

}  // namespace

PictClass::PictClass() {
    SetType(ENT_PICT);
    SetSubType(PICT_SOURCE_BITMAP);
}

PictClass::PictClass(const std::string& path) : PictClass() {
    if (ReadImageFile(path, nullptr, PICT_MAX_SIDE) == 0)
        missing_ = 1;
}

// Returns null when the bytes cannot be decoded, memory runs out or the pixels do not match their
// size; the caller owns the result.
std::unique_ptr<PictClass> pict_ReadImageBuffer(const uint8_t* bytes, std::size_t size) {
    ImgPixels p;
    if (!img_ReadBuffer(bytes, size, &p, nullptr, PICT_MAX_SIDE))
        return nullptr;
    std::unique_ptr<PictClass> picture(new (std::nothrow) PictClass());
    if (!picture || !picture->SetPixels(std::move(p)))
        return nullptr;
    return picture;
}

PictClass::PictClass(const Win2dImage& bitmap, const FileSpec* spec, uint8_t displayKind) : PictClass() {
    displayKind_ = displayKind;
    // SetPixelsFromBitmap reads bitmap_, so it has to be set first.
    bitmap_ = bitmap;
    if (!SetPixelsFromBitmap() || width_ > PICT_MAX_SIDE || height_ > PICT_MAX_SIDE)
        missing_ = 1;
    if (spec != nullptr)
        file_ = *spec;
}

PictClass::PictClass(const RenImage& image) : PictClass() {
    SetSubType(PICT_SOURCE_RENDER);
    SetPixelsFromRenderImage(image);
    // Too large a render image is kept and only marked, whereas the bitmap constructor marks such
    // a picture as missing.
    if (width_ > PICT_MAX_SIDE || height_ > PICT_MAX_SIDE)
        oversize_ = 1;
}

PictClass::PictClass(uint8_t red, uint8_t green, uint8_t blue) : PictClass() {
    ImgPixels p;
    p.width = p.height = 256;
    p.rgba.resize(PixelBytes(256, 256));
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = red;
        p.rgba[i + 1] = green;
        p.rgba[i + 2] = blue;
        p.rgba[i + 3] = 255;
    }
    if (!SetPixels(std::move(p)))
        missing_ = 1;
}

PictClass::~PictClass() {
    DeleteTexture();
}

// Looks the texture up without uploading one: 0 means that BindTexture has not made one for the
// current context.
uint32_t PictClass::TextureName() const {
    const uint64_t context = gl_CurrentContextSerial();
    for (const TextureSlot& slot : textures_)
        if (slot.context == context)
            return slot.name;
    return 0;
}

PictClass* pict_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_PICT ? dynamic_cast<PictClass*>(entity) : nullptr;
}

const PictClass* pict_Of(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_PICT ? dynamic_cast<const PictClass*>(entity) : nullptr;
}

// Clears the image and puts the display settings back to their defaults; callers that want to keep
// those settings, such as SetPixels, save them first. The file name, overlay origin and def points
// stay.
void PictClass::ReleaseImage() {
    DeleteTexture();
    bitmap_ = Win2dImage();
    SetSubType(PICT_SOURCE_BITMAP);
    displayKind_ = PICT_SHOW_IMAGE;
    worldScaled_ = 1;
    inModel_ = 1;
    width_ = height_ = 0;
    missing_ = oversize_ = 0;
    bitsPerPixel_ = 0;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<uint8_t>().swap(pixels_);
    renderImage_.Release();
}

// Copies the image and its settings but neither textures nor the render image. The old textures go
// first, as they show the old pixels; Clone and Assign call Update afterwards to drop an old
// render image.
void PictClass::CopyImageFrom(const PictClass& other) {
    DeleteTexture();
    file_ = other.file_;
    width_ = other.width_;
    height_ = other.height_;
    worldScaled_ = other.worldScaled_;
    displayKind_ = other.displayKind_;
    bitmap_ = other.bitmap_;
    missing_ = other.missing_;
    oversize_ = other.oversize_;
    bitsPerPixel_ = other.bitsPerPixel_;
    inModel_ = other.inModel_;
    pixels_ = other.pixels_;
    overlayX_ = other.overlayX_;
    overlayY_ = other.overlayY_;
}

void PictClass::ResetDefPointsToPixels() {
    // Points 0 and 1 are one diagonal and 2 and 3 the other, the order that drawing and corner
    // moves rely on. For 300 by 200 they are (0,0), (300,200), (0,200) and (300,0).
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(width_, height_, 0), Pt3D(0, height_, 0),
                             Pt3D(width_, 0, 0)};
    AssignPts(corners, 4);
}

bool PictClass::SetPixels(ImgPixels pixels) {
    // Pixels that do not match are refused before anything is released, so the picture keeps its
    // old image.
    if (!Matches(pixels))
        return false;
    const uint8_t display = displayKind_;
    const uint8_t scaled = worldScaled_;
    const uint8_t inModel = inModel_;
    ReleaseImage();
    displayKind_ = display;
    worldScaled_ = scaled;
    inModel_ = inModel;
    width_ = static_cast<int16_t>(pixels.width);
    height_ = static_cast<int16_t>(pixels.height);
    bitsPerPixel_ = 32;
    pixels_ = std::move(pixels.rgba);
    // Needs missing_ at 0 and an empty bitmap_, both of which ReleaseImage has just provided.
    MakeDisplayBitmap();
    return true;
}

ImgPixels PictClass::GetPixels() const {
    ImgPixels p;
    if (pixels_.size() != PixelBytes(width_, height_) || pixels_.empty())
        return p;
    p.width = width_;
    p.height = height_;
    p.rgba = pixels_;
    return p;
}

int PictClass::ReadImageFile(const std::string& path, std::string* message, int maxSide) {
    ImgPixels p;
    if (!img_Read(path, pict_FormatFromName(path), &p, message, maxSide) || !SetPixels(std::move(p))) {
        // The earlier pixels and file name stay after a failed read; only this mark changes.
        missing_ = 1;
        return 0;
    }
    file_.SetPath(path);
    return 1;
}

int PictClass::SaveImage(const std::string& path, std::string* message) const {
    return img_Write(path, pict_FormatFromName(path), GetPixels(), message) ? 1 : 0;
}

bool PictClass::Rescale(int width, int height) {
    ImgPixels scaled;
    if (!img_Rescale(GetPixels(), width, height, &scaled))
        return false;
    // Going through SetPixels also resets the def points, so a picture rescaled to 100 by 50 has
    // corner 1 at (100, 50, 0) wherever it stood before.
    return SetPixels(std::move(scaled));
}

void PictClass::MakeDisplayBitmap() {
    if (missing_ != 0 || !bitmap_.IsNull() || pixels_.size() != PixelBytes(width_, height_) ||
        pixels_.empty())
        return;
    ResetDefPointsToPixels();
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    ColorPlanes planes;
    for (ColorPlane* plane : {&planes.r, &planes.g, &planes.b}) {
        plane->bytes.resize(n);
        // A negative length marks a raw plane of one byte a pixel, so 300 by 200 gives -60000.
        plane->length = -static_cast<int32_t>(n);
    }
    // Planes run from the top row; the pixel buffer from the bottom one.
    std::size_t at = 0;
    for (int row = height_ - 1; row >= 0; --row) {
        const uint8_t* from = pixels_.data() + static_cast<std::size_t>(row) * width_ * 4;
        for (int x = 0; x < width_; ++x, from += 4, ++at) {
            planes.r.bytes[at] = from[0];
            planes.g.bytes[at] = from[1];
            planes.b.bytes[at] = from[2];
        }
    }
    int16_t kind = 0;
    win_PlanesToBitmap(planes, width_, height_, &bitmap_, &kind, true);
}

// Fills the pixels from bitmap_ and leaves the bitmap, display settings and def points alone.
// BindTexture calls it while drawing, and resetting the points there would move the picture.
bool PictClass::SetPixelsFromBitmap() {
    int w = 0, h = 0;
    if (!win_GetBitmapSize(&bitmap_, &w, &h) || w < 1 || h < 1 || w > INT16_MAX || h > INT16_MAX)
        return false;
    ColorPlanes planes;
    if (!win_BitmapToPlanes(&bitmap_, &planes, nullptr, false))
        return false;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // The loop below reads one byte a pixel from each plane, so a shorter plane would be read past
    // its end.
    if (planes.r.bytes.size() < n || planes.g.bytes.size() < n || planes.b.bytes.size() < n)
        return false;
    std::vector<uint8_t> pixels;
    try {
        pixels.resize(n * 4);
    } catch (const std::bad_alloc&) {
        missing_ = 1;
        return false;
    }
    for (int i = 0; i < h; ++i) {
        // Plane row 0 is the top one and goes to the end of the buffer: with h = 200 it lands in
        // row 199. Planes have no alpha, so pixels become opaque here; the key colour is handled
        // at upload.
        uint8_t* to = pixels.data() + static_cast<std::size_t>(h - 1 - i) * w * 4;
        const std::size_t from = static_cast<std::size_t>(i) * w;
        for (int x = 0; x < w; ++x, to += 4) {
            to[0] = planes.r.bytes[from + x];
            to[1] = planes.g.bytes[from + x];
            to[2] = planes.b.bytes[from + x];
            to[3] = 255;
        }
    }
    DeleteTexture();
    width_ = static_cast<int16_t>(w);
    height_ = static_cast<int16_t>(h);
    bitsPerPixel_ = 32;
    pixels_ = std::move(pixels);
    return true;
}

void PictClass::SetPixelsFromRenderImage(const RenImage& image) {
    const int w = image.Width(), h = image.Height();
    if (w < 1 || h < 1 || w > INT16_MAX || h > INT16_MAX) {
        missing_ = 1;
        return;
    }
    ImgPixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(PixelBytes(w, h));
    uint8_t* to = p.rgba.data();
    // The target runs straight on while y counts down, which puts the image's last row first in
    // the buffer.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x, to += 4) {
            image.GetPixel(x, y, &to[0], &to[1], &to[2]);
            const bool key = to[0] == PICT_KEY_RED && to[1] == PICT_KEY_GREEN && to[2] == PICT_KEY_BLUE;
            to[3] = key ? 0 : 255;
        }
    // SetPixels resets the subtype through ReleaseImage, so the render subtype is saved here and
    // put back afterwards.
    const uint8_t subtype = IsSubType();
    if (!SetPixels(std::move(p)))
        missing_ = 1;
    SetSubType(subtype);
}

// The returned reference is to a member that Update, ReleaseImage and the next call release.
// Without matching pixels it is an empty image.
const RenImage& PictClass::MakeRenderImage() {
    renderImage_.Release();
    if (pixels_.size() == PixelBytes(width_, height_) && !pixels_.empty() &&
        renderImage_.SetSize(width_, height_))
        for (int r = 0; r < height_; ++r) {
            const uint8_t* from = pixels_.data() + static_cast<std::size_t>(r) * width_ * 4;
            for (int x = 0; x < width_; ++x, from += 4)
                renderImage_.SetPixel(x, height_ - 1 - r, from[0], from[1], from[2]);
        }
    return renderImage_;
}

int PictClass::Assign(const EntData* from) {
    const PictClass* other = pict_Of(from);
    // Assigning a picture to itself is turned away with 0, as is an entity that is not a picture.
    if (other == nullptr || other == this)
        return 0;
    if (other->HasPoints())
        AssignPts(other->AccessPts(ENT_PTS_START), other->NumDefPts());
    FlagData::Duplicate(&Flags(), &other->Flags());
    CopyImageFrom(*other);
    Update();
    return 1;
}

int pict_FormatFromName(const std::string& name) {
    static const std::array<std::pair<const char*, int>, 34> table = {{
        {"bmp", IMG_BMP},  {"ico", IMG_ICO},   {"jpg", IMG_JPEG},  {"jif", IMG_JPEG},  {"jpeg", IMG_JPEG},
        {"jpe", IMG_JPEG}, {"jng", IMG_JNG},   {"koa", IMG_KOALA}, {"iff", IMG_LBM},   {"lbm", IMG_LBM},
        {"mng", IMG_MNG},  {"pbm", IMG_PBM},   {"pcd", IMG_PCD},   {"pcx", IMG_PCX},   {"pgm", IMG_PGM},
        {"png", IMG_PNG},  {"ppm", IMG_PPM},   {"ras", IMG_RAS},   {"tga", IMG_TARGA}, {"targa", IMG_TARGA},
        {"tif", IMG_TIFF}, {"tiff", IMG_TIFF}, {"wbmp", IMG_WBMP}, {"psd", IMG_PSD},   {"cut", IMG_CUT},
        {"xbm", IMG_XBM},  {"xpm", IMG_XPM},   {"dds", IMG_DDS},   {"gif", IMG_GIF},   {"hdr", IMG_HDR},
        {"g3", IMG_FAXG3}, {"sgi", IMG_SGI},   {"", IMG_UNKNOWN},  {"", IMG_UNKNOWN},
    }};
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return IMG_UNKNOWN;
    // Only the text after the last dot counts, in any case: "Photo.JPG" gives jpg and IMG_JPEG. A
    // slash after the dot, as in "a.b/c", means the dot belongs to a folder, so the format is
    // unknown.
    std::string ext = name.substr(dot + 1);
    if (ext.empty() || ext.find('/') != std::string::npos)
        return IMG_UNKNOWN;
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [key, format] : table)
        if (*key != 0 && ext == key)
            return format;
    return IMG_UNKNOWN;
}

// Gives the smallest power of two that is at least n: 300 gives 512 and 256 stays 256. The bound
// of 1 << 30 keeps the shift from overflowing an int, so larger n also get 1 << 30.
int pict_NextPow2(int n) {
    if (n <= 0)
        return -1;
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

int pict_ConvertImageFile(const std::string& source, const std::string& target, std::string* message) {
    return img_Convert(source, pict_FormatFromName(source), target, pict_FormatFromName(target), message) ? 1
                                                                                                          : 0;
}
