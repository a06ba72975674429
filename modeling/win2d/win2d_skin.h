// Skin pictures: the pictures of palettes, toolbars, the trackball panel and
// tree items, recoloured for one element of the current skin and kept in one
// program-wide cache keyed by picture id and a variant the caller chooses.
//
// A skin picture starts from a small base picture: the file "<id>.bmp" of the
// current icon set (by icon kind: 1 Normal, 2 Hilite, 3 Other, 4 DE, 5 bmp,
// 6 cursors), or the program's bitmap resource with that id. Recolouring, pixel
// by pixel on p = (r, g, b) with the element's background c:
//   1 key: p within 6 of the key colour in every channel becomes c scaled by the
//     background coefficients;
//   2 otherwise grey (channels within 3 of each other, 30 < g < 250) or light
//     blue (150 < r < 230, 170 < g < 230, b > 251) is scaled by the foreground
//     coefficients;
//   3 with either separator switch off, separator marks (within 6 of
//     (63, 63, 192), or within 2 of white) become c scaled by the background;
//   4 in the last row the same marks always become the scaled background.
// Scaling multiplies each channel, truncates toward zero, caps at 255 and keeps
// the low 8 bits. The background c is, by skin type: 0 the base pixel itself,
// 1 a plain colour, 2 a texture from a bitmap resource, 3 a texture from a
// picture file (icon kind Other); type 4 stores the base picture unchanged. The
// press effect shows the picture one pixel lower, with the black of its second
// row filled from the background. A result larger than the base repeats the
// base's last column and row.
//
// A texture that cannot be loaded makes the creation fail (the caller then draws
// its plain bitmap); failures are reported to the error log under "ui\skin".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/win2d/win2d_image.h"

// A picture: its bitmap and, for pictures read from files, the working pixels
// (row 0 first, 0x00BBGGRR words).
struct SkinPict {
    int width = 0;
    int height = 0;
    Win2dImage bitmap;
    std::vector<uint32_t> pixels;

    void Release() { *this = SkinPict(); }
};

// What to make, passed by value to the create operations.
struct SkinPictDesc {
    int32_t pictureId = 0;
    int32_t variant = 0;
    int32_t skinType = 0;        // 0..4
    uint32_t sourceColor = 0;    // type 1: 0x00BBGGRR
    int32_t sourceResource = 0;  // type 2: a bitmap resource id (low 16 bits)
    std::string sourceFile;      // type 3: a picture file name
    uint8_t keyRed = 0, keyGreen = 0, keyBlue = 0;
    uint8_t vertSeparate = 0;
    uint8_t horzSeparate = 0;
    double bgCoefficient[3] = {1.0, 1.0, 1.0};
    double fgCoefficient[3] = {1.0, 1.0, 1.0};
    int32_t iconKind = 1;
    uint8_t pressEffect = 0;
    int32_t width = 0;  // 0 or less: the base picture's
    int32_t height = 0;
    // Recolour a base that comes from a bitmap resource too (item pictures
    // made from the skin preferences); otherwise such a base is stored as it is.
    uint8_t composeResources = 0;
};

// Resolves the source by type and creates the picture (type 4 stores the base
// as it is); false, reported, when it could not be made.
bool MakeSkinPict(const SkinPictDesc& desc);
// The recolouring with the source resolved: for type 2 the texture bitmap, for
// type 3 the texture picture (the other is ignored); stores the result in the cache.
bool CreateSkinPict(const SkinPictDesc& desc, const Win2dImage* textureBitmap, const SkinPict* texturePict);
// Loads the base picture and stores it unchanged (an empty picture when there
// is none); answers true.
bool StoreSkinPict(int32_t pictureId, int32_t variant, int32_t iconKind);
// Draws the cached picture of (|id|, variant) into the rectangle, centred at
// natural size when centre is set, else stretched; false (reported) when none is cached.
bool DrawSkinPict(int16_t left, int16_t top, int16_t right, int16_t bottom, int32_t pictureId,
                  int32_t variant, uint8_t centre);
bool HasSkinPict(int32_t pictureId, int32_t variant);
// The cached bitmap, or null.
const Win2dImage* FindSkinPict(int32_t pictureId, int32_t variant);
// Removes every cached picture.
void ClearSkinPicts();

// The base picture: the file "<id>.bmp" of the icon kind, else the bitmap
// resource |id| (then without working pixels); false when neither exists.
bool LoadSkinPictSource(int32_t pictureId, int32_t iconKind, SkinPict* out);
// A picture file of the icon kind.
bool LoadSkinPictFile(const std::string& name, int32_t iconKind, SkinPict* out);
// A BMP file read with the program's reader; false when it does not exist or
// holds no picture.
bool ReadSkinPictFile(const std::string& path, SkinPict* out);
// A picture with working pixels from a bitmap.
bool SkinPictFromBitmap(const Win2dImage& bitmap, SkinPict* out);
