// Skin pictures: base pictures, recolouring, the press effect and the cache.
#include "modeling/win2d/win2d_skin.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "modeling/base/bmpread.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/msglog.h"
#include "modeling/base/skinpaths.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_qt.h"

namespace {

// Builds recoloured pictures from small base pictures and keeps the finished bitmaps in one map
// that lives as long as the program. A request enters through MakeSkinPict, which fetches a
// texture if the type needs one and hands it to CreateSkinPict; that loads the base, recolours it
// word by word and stores the result. Drawing only reads the map, so a picture must be made or
// stored before it can be drawn. Empty working pixels are a signal between the loaders and the
// creation: a base that came from a resource, or a texture that could not be read.
constexpr const char* kSource = "ui\\skin";
constexpr int kGreyLow = 30;  // exclusive limits of the grey band
constexpr int kGreyHigh = 250;

using Key = std::pair<int32_t, int32_t>;

// Built on first use, so start-up order does not matter. Adding entries leaves the existing map
// nodes in place, which the pointers given out by FindSkinPict rely on.
std::map<Key, SkinPict>& Cache() {
    static std::map<Key, SkinPict> cache;
    return cache;
}

struct Rgb {
    int r, g, b;
};

Rgb RgbOf(uint32_t word) {
    return {static_cast<int>(word & 0xFF), static_cast<int>(word >> 8 & 0xFF),
            static_cast<int>(word >> 16 & 0xFF)};
}

// Channels must be 0 to 255; a larger one would spill into the next channel's byte.
uint32_t WordOf(const Rgb& c) {
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16;
}

// The limit is exclusive: within 6 accepts differences of 0 to 5, and within 2 of 255 accepts 254
// and 255.
bool Near(const Rgb& p, int r, int g, int b, int within) {
    return std::abs(p.r - r) < within && std::abs(p.g - g) < within && std::abs(p.b - b) < within;
}

// 200 scaled by 1.5 gives 300 and is capped at 255. The mask matters only for a negative
// coefficient: 100 by -0.5 gives -50, which becomes 206.
int ScaleChannel(int v, double k) {
    int scaled = static_cast<int>(static_cast<double>(v) * k);
    if (scaled > 255)
        scaled = 255;
    return scaled & 0xFF;
}

Rgb Scale(const Rgb& c, const double k[3]) {
    return {ScaleChannel(c.r, k[0]), ScaleChannel(c.g, k[1]), ScaleChannel(c.b, k[2])};
}

bool SeparatorMark(const Rgb& p) {
    return Near(p, 63, 63, 192, 6) || Near(p, 255, 255, 255, 2);
}

QImage BitmapOfWords(const std::vector<uint32_t>& words, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const Rgb c = RgbOf(words[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x)]);
            // Qt keeps red in the high byte and blue in the low one, the reverse of the working
            // words, so the channels are swapped and the top byte set to opaque.
            row[x] = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 |
                     static_cast<uint32_t>(c.b);
        }
    }
    return image;
}

void Report(const char* text, int line) {
    LOGGER_Error(text, kSource, line);
}

}  // namespace

// ---- base pictures -----------------------------------------------------------------

bool SkinPictFromBitmap(const Win2dImage& bitmap, SkinPict* out) {
    if (out == nullptr)
        return false;
    SkinPict pict;
    // A null bitmap still succeeds and yields an empty picture, so callers must look at the pixels
    // and not only at the result.
    if (!bitmap.IsNull()) {
        const QImage image = win2d_QImage(bitmap).convertToFormat(QImage::Format_RGB32);
        pict.width = image.width();
        pict.height = image.height();
        pict.bitmap = win2d_MakeImage(image);
        pict.pixels.resize(static_cast<std::size_t>(pict.width) * static_cast<std::size_t>(pict.height));
        for (int y = 0; y < pict.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            // Swaps red and blue into the working order and drops the top byte: 0xFF102030 becomes
            // 0x00302010.
            for (int x = 0; x < pict.width; ++x)
                pict.pixels[static_cast<std::size_t>(y * pict.width + x)] =
                    (row[x] >> 16 & 0xFF) | (row[x] & 0xFF00) | (row[x] & 0xFF) << 16;
        }
    }
    *out = std::move(pict);
    return true;
}

bool ReadSkinPictFile(const std::string& path, SkinPict* out) {
    if (out == nullptr || path.empty() || !FILE_Exists(path))
        return false;
    const Win2dImage image = win2d_ImageFromBmp(BmpImage(path.c_str()));
    if (image.IsNull())
        return false;
    return SkinPictFromBitmap(image, out);
}

bool LoadSkinPictFile(const std::string& name, int32_t iconKind, SkinPict* out) {
    return ReadSkinPictFile(FILE_GetSkinFilePath(iconKind, name), out);
}

bool LoadSkinPictSource(int32_t pictureId, int32_t iconKind, SkinPict* out) {
    if (out == nullptr)
        return false;
    if (LoadSkinPictFile(std::to_string(pictureId) + ".bmp", iconKind, out))
        return true;
    // The pixels stay empty here, which is how CreateSkinPict recognises a resource. The output is
    // overwritten even when no bitmap is found.
    SkinPict pict;
    pict.bitmap = win_LoadBitmapResource(std::abs(pictureId) & 0xFFFF);
    pict.width = pict.bitmap.Width();
    pict.height = pict.bitmap.Height();
    const bool found = !pict.bitmap.IsNull();
    *out = std::move(pict);
    return found;
}

// ---- creation ----------------------------------------------------------------------

bool CreateSkinPict(const SkinPictDesc& d, const Win2dImage* textureBitmap, const SkinPict* texturePict) {
    const bool typeOk = d.skinType >= 0 && d.skinType <= 3;
    if (!typeOk)
        Report(("skin type " + std::to_string(d.skinType)).c_str(), __LINE__);
    SkinPict base;
    if (!LoadSkinPictSource(d.pictureId, d.iconKind, &base) || !typeOk)
        return false;
    if (base.pixels.empty() && d.composeResources != 0) {
        // Holds its own copy of the bitmap, because the call replaces the whole of base.
        const Win2dImage bitmap = base.bitmap;
        SkinPictFromBitmap(bitmap, &base);
    }
    // A resource base that is not to be composed is cached at its own size; the requested size,
    // colours and press effect do not apply.
    if (base.pixels.empty()) {
        Cache()[{d.pictureId, d.variant}] = std::move(base);
        return true;
    }
    const int W = d.width > 0 ? d.width : base.width;
    const int H = d.height > 0 ? d.height : base.height;

    // The background texture; one that could not be loaded fails the creation
    // rather than being read.
    SkinPict texture;
    if (d.skinType == 2) {
        if (textureBitmap != nullptr)
            SkinPictFromBitmap(*textureBitmap, &texture);
    } else if (d.skinType == 3 && texturePict != nullptr) {
        texture = *texturePict;
    }
    // Covers a missing argument as well as a failed load, and guarantees that the loop below has
    // texture pixels to index.
    if ((d.skinType == 2 || d.skinType == 3) && texture.pixels.empty())
        return false;
    if (base.width < 2 || base.height < 2) {
        Report("pImg->width > 1 && pImg->height > 1", __LINE__);
        return false;
    }

    const Rgb key{d.keyRed, d.keyGreen, d.keyBlue};
    const bool separatorsOff = d.vertSeparate == 0 || d.horzSeparate == 0;
    std::vector<uint32_t> result(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 0);
    auto put = [&](int x, int y, const Rgb& p) {
        result[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)] =
            WordOf(p);
    };
    for (int x = 0; x < W; ++x) {
        for (int y = H - 1; y >= 0; --y) {
            // Clamping repeats the edge: with a base 16 wide and W = 20, columns 16 to 19 all read
            // column 15.
            Rgb p = RgbOf(base.pixels[static_cast<std::size_t>(std::min(y, base.height - 1) * base.width +
                                                               std::min(x, base.width - 1))]);
            Rgb c = p;
            if (d.skinType == 1)
                c = RgbOf(d.sourceColor);
            else if (d.skinType == 2 || d.skinType == 3)
                c = RgbOf(texture.pixels[static_cast<std::size_t>(
                    std::min(y, texture.height - 1) * texture.width + std::min(x, texture.width - 1))]);

            if (Near(p, key.r, key.g, key.b, 6)) {
                p = Scale(c, d.bgCoefficient);
            } else if ((std::abs(p.r - p.g) < 3 && std::abs(p.g - p.b) < 3 && p.g > kGreyLow &&
                        p.g < kGreyHigh) ||
                       (p.r > 150 && p.r < 230 && p.g > 170 && p.g < 230 && p.b > 251 && p.b < 256)) {
                p = Scale(p, d.fgCoefficient);
            }
            // Tests the pixel after the scaling above, so a grey of 200 brightened by 1.3 is
            // capped to white and counts as a mark too.
            if (separatorsOff && SeparatorMark(p))
                p = Scale(c, d.bgCoefficient);
            if (y == H - 1 && SeparatorMark(p))
                p = Scale(c, d.bgCoefficient);

            // With the press effect and H = 10, source rows 1 to 7 land in rows 2 to 8, rows 0 and
            // 9 stay put, row 1 is also kept in place and source row 8 is dropped. No result row
            // is left unwritten.
            if (d.pressEffect != 1) {
                put(x, y, p);
            } else if (y == 1) {
                // With H = 2 there is no row 2 to write. With H = 3 row 2 is the last row, already
                // written because y runs downwards to 0, and is replaced here.
                if (H >= 3)
                    put(x, 2, p);
                // Done after the copy to row 2, so the shifted row keeps its black; the background
                // goes in unscaled.
                if (p.r < 5 && p.g < 5 && p.b < 5)
                    p = c;
                put(x, 1, p);
            } else if (y > 1 && y < H - 2) {
                put(x, y + 1, p);
            } else if (y == 0 || y == H - 1) {
                put(x, y, p);
            }
        }
    }

    SkinPict pict;
    pict.width = W;
    pict.height = H;
    pict.bitmap = win2d_MakeImage(BitmapOfWords(result, W, H));
    if (pict.bitmap.IsNull())
        return false;
    Cache()[{d.pictureId, d.variant}] = std::move(pict);
    return true;
}

bool MakeSkinPict(const SkinPictDesc& d) {
    bool made = false;
    switch (d.skinType) {
        case 0:
        case 1:
            made = CreateSkinPict(d, nullptr, nullptr);
            break;
        case 2: {
            const Win2dImage texture = win_LoadBitmapResource(d.sourceResource & 0xFFFF);
            made = CreateSkinPict(d, &texture, nullptr);
            break;
        }
        case 3: {
            SkinPict texture;
            // The result can be ignored: a failed load leaves the texture empty and CreateSkinPict
            // then refuses it.
            LoadSkinPictFile(d.sourceFile, 3, &texture);
            made = CreateSkinPict(d, nullptr, &texture);
            break;
        }
        case 4:
            return StoreSkinPict(d.pictureId, d.variant, d.iconKind);
        default:
            Report(("skin type " + std::to_string(d.skinType)).c_str(), __LINE__);
            return false;
    }
    if (!made)
        Report("b", __LINE__);
    return made;
}

bool StoreSkinPict(int32_t pictureId, int32_t variant, int32_t iconKind) {
    SkinPict pict;
    // A failed load is stored as well; FindSkinPict treats such an entry as absent.
    LoadSkinPictSource(pictureId, iconKind, &pict);
    pict.pixels.clear();
    Cache()[{pictureId, variant}] = std::move(pict);
    return true;
}

// ---- the cache ---------------------------------------------------------------------

const Win2dImage* FindSkinPict(int32_t pictureId, int32_t variant) {
    const auto it = Cache().find({pictureId, variant});
    // The pointer belongs to the cache: ClearSkinPicts ends its life, and storing the same key
    // again changes the bitmap behind it.
    return it != Cache().end() && !it->second.bitmap.IsNull() ? &it->second.bitmap : nullptr;
}

bool HasSkinPict(int32_t pictureId, int32_t variant) {
    return FindSkinPict(pictureId, variant) != nullptr;
}

bool DrawSkinPict(int16_t left, int16_t top, int16_t right, int16_t bottom, int32_t pictureId,
                  int32_t variant, uint8_t centre) {
    // The sign is dropped for the lookup, so -120 draws the picture stored under 120.
    const Win2dImage* bitmap = FindSkinPict(std::abs(pictureId), variant);
    if (bitmap == nullptr) {
        Report("hBmpSkinPict", __LINE__);
        return false;
    }
    win2d_DrawBitmap(2, left, top, right, bottom, bitmap, centre);
    return true;
}

void ClearSkinPicts() {
    Cache().clear();
}
