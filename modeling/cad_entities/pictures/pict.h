// PictClass: the raster picture entity (type 26), an image placed on a
// rectangle of the model or, as a window overlay, over the view.
//
// The picture keeps its pixels once, as RGBA bytes with rows from the bottom
// row of the image upward; a bitmap of the 2D drawing layer made from them
// serves printing and the 2D drawing path, and an OpenGL texture, made on the
// first draw, the 3D path. Def points: 0 the top-left corner, 1 the
// bottom-right one (the diagonal), 2 the bottom-left, 3 the top-right; older
// pictures may have only 0 and 1 and are drawn through the 2D path.
//
// Images come from files (read through FreeImage, platform/render), from
// bitmaps (placement, the clipboard), from render images and from plain
// colours. Constructors that would make a picture larger than 2048 pixels a
// side scale it down (from a file) or set the image-missing flag; a creator
// tests that flag and discards a picture that has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/win2d/win2d_image.h"
#include "platform/render/image_files.h"
#include "platform/render/ren_image.h"

// The largest side of a picture made by the constructors.
inline constexpr int PICT_MAX_SIDE = 2048;
// The colour that render images mark transparent.
inline constexpr uint8_t PICT_KEY_RED = 251, PICT_KEY_GREEN = 252, PICT_KEY_BLUE = 253;

// Where the image of a picture came from (the header's subtype).
inline constexpr uint8_t PICT_SOURCE_PACKED = 1;
inline constexpr uint8_t PICT_SOURCE_BITMAP = 2;
inline constexpr uint8_t PICT_SOURCE_RENDER = 8;

// Display kinds: 1 the image is shown; 2 (any other value too) a 32 x 32 icon.
inline constexpr uint8_t PICT_SHOW_IMAGE = 1;
inline constexpr uint8_t PICT_SHOW_ICON = 2;

class PictClass : public EntData {
  public:
    // An empty picture.
    PictClass();
    // A picture read from an image file: a side above 2048 pixels is scaled so
    // that the longer side is 2048 (the other truncated in proportion). The
    // image-missing flag tells a file that could not be read.
    explicit PictClass(const std::string& path);
    // A picture from a bitmap (source kind 2; the pixels are taken from it) or
    // a render image (kind 8). A side above 2048 sets the image-missing flag.
    PictClass(const Win2dImage& bitmap, const FileSpec* spec, uint8_t displayKind);
    // The pixels and four def points of a render image; colour (251, 252, 253)
    // becomes transparent. A side above 2048 sets the oversize mark only.
    explicit PictClass(const RenImage& image);
    // A 256 x 256 opaque picture of one colour.
    PictClass(uint8_t red, uint8_t green, uint8_t blue);
    ~PictClass() override;

    // ---- the entity ----
    // The record (version 3 for generations above 8, else 1); 101, or 0 when
    // the stream failed.
    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 101 when read. 100 (the record is then kept as it was, by its length)
    // for stream mode 4, a version outside 1..3, a picture without an image,
    // and any length that does not fit the block or the picture's size; 102
    // when the stream failed.
    int ReadData(FILE* stream, signed char mode) override;
    // 1 points, 2 header, 3 remove, 5 flag; 6 the size and the two display
    // bytes, then the points. Outside 1..15 reported.
    int16_t Undo(int action, int32_t value) override;
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    // Mode 1 moves each marked corner and keeps the rectangle; 2 and 3
    // transform every def point; then Update and (unless 3) propagation.
    void Transform(int kind, Matrix3D matrix) override;
    // A copy with the transformed corners and the image; null without def points.
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    void Draw(int mode) override;
    // Copies another picture (corners, header, image); 1, or 0 for itself or
    // another kind.
    int Assign(const EntData* from) override;

    // ---- the image ----
    // Fills the picture from an image file, a longer side than maxSide (when
    // above 0) fitted into it as it is read; 1 on success. On failure the
    // image-missing flag is set and *message (may be null) says why.
    int ReadImageFile(const std::string& path, std::string* message = nullptr, int maxSide = 0);
    // Writes the pixels to an image file of the format the name's extension
    // names; 1 written, 0 refused or failed (the message says why; a name
    // whose extension names no image format is refused).
    int SaveImage(const std::string& path, std::string* message = nullptr) const;
    // Takes pixels (RGBA, rows from the bottom) and builds the display bitmap.
    // False, the picture unchanged, when they do not match their size.
    bool SetPixels(ImgPixels pixels);
    // The pixels as an ImgPixels (empty without a pixel buffer).
    ImgPixels GetPixels() const;
    // Resamples the image to width x height; false when it cannot.
    bool Rescale(int width, int height);
    // The four def points of the pixel rectangle and the display bitmap from
    // the pixels; nothing with the image-missing flag or a bitmap already.
    void MakeDisplayBitmap();
    // Takes the render image's pixels (rows from its top); a render image
    // without pixels sets the image-missing flag.
    void SetPixelsFromRenderImage(const RenImage& image);
    // The render image of the pixels (rows from the top), made again.
    const RenImage& MakeRenderImage();
    // The pixels of the display bitmap; false without one or without memory.
    bool SetPixelsFromBitmap();

    // ---- the texture ----
    // Binds the picture's texture in the current drawing window (made and
    // uploaded on the window's first call, the image padded into a
    // power-of-two rectangle with colour (251, 252, 253) transparent) and
    // gives the used fractions u and v. Each window's context keeps a texture
    // of its own. The stored pixels are never changed. False without pixels
    // or when OpenGL refused the texture (the image-missing flag is then set).
    bool BindTexture(double* u, double* v);
    // Deletes the texture of the current window's context; those of other
    // windows are deleted when the picture is next drawn there, or go with
    // their contexts.
    void DeleteTexture();
    // The texture in the current window's context; 0 when none.
    uint32_t TextureName() const;

    // ---- the 2D path and the screen ----
    // The bitmap stretched into the rectangle of the current port.
    void DrawBitmap(int16_t left, int16_t top, int16_t right, int16_t bottom) const;
    // Whether the pixel lies in the screen image of the picture's rectangle.
    bool HitInsideOnScreen(int16_t x, int16_t y) const;

    // ---- fields ----
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint8_t WorldScaled() const { return worldScaled_; }
    void SetWorldScaled(uint8_t v) { worldScaled_ = v; }
    uint8_t GetDisplayKind() const { return displayKind_; }
    void SetPictureDisplayKind(uint8_t kind) { displayKind_ = kind; }
    bool ImageMissing() const { return missing_ != 0; }
    uint8_t OversizeMark() const { return oversize_; }
    uint8_t InModel() const { return inModel_; }
    void SetInModel(uint8_t v) { inModel_ = v; }
    int32_t BitsPerPixel() const { return bitsPerPixel_; }
    const std::vector<uint8_t>& PixelBuffer() const { return pixels_; }
    const Win2dImage& GetBitmap() const { return bitmap_; }
    const FileSpec& ImageFile() const { return file_; }
    void SetImageFile(const FileSpec& spec) { file_ = spec; }
    double OverlayX() const { return overlayX_; }
    double OverlayY() const { return overlayY_; }
    void SetOverlayOrigin(double x, double y) {
        overlayX_ = x;
        overlayY_ = y;
    }

  private:
    // The image part back to a fresh picture's (the texture is deleted first).
    void ReleaseImage();
    void CopyImageFrom(const PictClass& other);
    void ResetDefPointsToPixels();
    // The screen images of the four def points; false without four points or a view.
    bool ScreenCorners(double sx[4], double sy[4]) const;
    void DrawGL(int mode);
    void DrawPort(int mode);

    FileSpec file_;
    int16_t width_ = 0;
    int16_t height_ = 0;
    uint8_t worldScaled_ = 1;
    uint8_t displayKind_ = PICT_SHOW_IMAGE;
    Win2dImage bitmap_;
    uint8_t missing_ = 0;
    uint8_t oversize_ = 0;
    int32_t bitsPerPixel_ = 0;
    uint8_t inModel_ = 1;
    // The texture names by the serial of the context that holds them.
    struct TextureSlot {
        uint64_t context;
        uint32_t name;
    };
    std::vector<TextureSlot> textures_;
    // Textures of other windows' contexts made stale by a change of the
    // pixels, deleted when the picture is next drawn in their window.
    std::vector<TextureSlot> stale_;
    std::vector<uint8_t> pixels_;
    RenImage renderImage_;
    double overlayX_ = 0.0;
    double overlayY_ = 0.0;
};

// The entity as a picture (type 26), or null.
PictClass* pict_Of(EntData* entity);
const PictClass* pict_Of(const EntData* entity);

// A picture from an image file held in memory, read and fitted into
// PICT_MAX_SIDE as a picture from a file is; null when the bytes hold no
// readable image. The entry that the raster read is fuzzed through.
std::unique_ptr<PictClass> pict_ReadImageBuffer(const uint8_t* bytes, std::size_t size);

// The image format of a file name by the text after its last '.', without
// regard to case; IMG_UNKNOWN for any other extension or none.
int pict_FormatFromName(const std::string& name);
// The smallest power of two not below n; -1 for n <= 0.
int pict_NextPow2(int n);
// Converts an image file into the format its target name names; 1 on success.
int pict_ConvertImageFile(const std::string& source, const std::string& target,
                          std::string* message = nullptr);

// The number of texture uploads since the program started (each picture
// uploads once, when it is first drawn).
uint64_t pict_TextureUploads();
