// Bitmap resources and drawing bitmaps into the port by kind.
#include "modeling/win2d/win2d_bitmap.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "modeling/appstate/appstate.h"
#include "modeling/base/bmpread.h"
#include "modeling/base/filemgr.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_raster_qt.h"
#include "modeling/win2d/win2d_services.h"

namespace {

constexpr uint32_t kDefaultKey = win2d_RGB(217, 217, 243);

enum class Drawing { Copy, Invert, Transparent };

struct Placement {
    QRect dest;    // left, top, width, height
    QRect source;  // within the bitmap
};

// Copies n pixels, each made opaque; four at a time where the processor
// has SSE2 (a picture row is copied this way at every paint).
void CopyOpaque(uint32_t* to, const uint32_t* from, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(p, alpha));
    }
#endif
    for (; i < n; ++i)
        to[i] = from[i] | 0xFF000000u;
}

// Nearest-pixel stretch of the source rectangle onto the destination rectangle,
// clipped to the image: copied, exclusive-ored, or copied except where the
// source has the key pixel. The source column of each destination column is
// worked out once, not again on every row; a copy at the bitmap's own size
// moves whole rows.
void Stretch(Win2dDC& dc, const QImage& bitmap, const Placement& at, Drawing drawing, uint32_t keyPixel) {
    const QRect& d = at.dest;
    const QRect& s = at.source;
    if (d.width() <= 0 || d.height() <= 0 || s.width() <= 0 || s.height() <= 0)
        return;
    const QRect clip = d.intersected(QRect(0, 0, dc.Width(), dc.Height()));
    if (clip.isEmpty())
        return;
    const bool sameSize = d.width() == s.width() && d.height() == s.height();
    std::vector<int> columns(static_cast<std::size_t>(clip.width()));
    for (int x = clip.left(); x <= clip.right(); ++x)
        columns[static_cast<std::size_t>(x - clip.left())] =
            s.left() + static_cast<int>(int64_t{x - d.left()} * s.width() / d.width());
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        const int sy = s.top() + static_cast<int>(int64_t{y - d.top()} * s.height() / d.height());
        const auto* src = reinterpret_cast<const uint32_t*>(bitmap.constScanLine(sy));
        uint32_t* row = dc.Row(y) + clip.left();
        const int n = clip.width();
        if (sameSize && drawing == Drawing::Copy) {
            CopyOpaque(row, src + columns[0], n);
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const uint32_t p = src[columns[static_cast<std::size_t>(i)]] | 0xFF000000u;
            switch (drawing) {
                case Drawing::Copy:
                    row[i] = p;
                    break;
                case Drawing::Invert:
                    row[i] ^= p & 0x00FFFFFFu;
                    break;
                case Drawing::Transparent:
                    if (p != keyPixel)
                        row[i] = p;
                    break;
            }
        }
    }
}

// The drawing steps once the bitmap is in hand (kind 216 already taken as 16).
void DrawLoaded(int kind, int left, int top, int right, int bottom, const QImage& bitmap, bool centre) {
    Win2dDC* dc = win2d_GetCurrentDC();
    if (dc == nullptr || !dc->CanDraw() || bitmap.isNull())
        return;
    win2d_raster::Shown shown(dc);
    const QImage source = bitmap.format() == QImage::Format_ARGB32 || bitmap.format() == QImage::Format_RGB32
                              ? bitmap
                              : bitmap.convertToFormat(QImage::Format_ARGB32);
    const int W = source.width();
    const int H = source.height();
    const int w = right - left;
    const int h = bottom - top;
    if (kind == 3 && (W > w || H > h))
        centre = false;
    Placement at{QRect(left, top, w, h), QRect(0, 0, W, H)};
    if (centre) {
        left += (w - W) / 2;
        top += (h - H) / 2;
        at.dest = QRect(left, top, W, H);
    } else if (kind == 4) {
        at.dest = QRect(left, top - H, W, H);
    }

    if (kind == 16 || kind == 18 || kind == 19) {
        win2d_SetColor(Color8(0, 0, 0));
        const uint32_t key = kind == 16 ? source.pixel(0, 0) | 0xFF000000u : win2d_ToPixel(kDefaultKey);
        if (kind != 16) {
            at.dest.adjust(2, 2, -2, -2);
            at.source = QRect(2, 2, W - 4, H - 4);
        }
        Stretch(*dc, source, at, Drawing::Transparent, key);
        return;
    }
    if (app_State() != nullptr && app_State()->Printing != 0) {
        win2d_Services().PrintDrawBitmap(*dc, win2d_RectOf(at.dest), win2d_MakeImage(source));
        return;
    }
    Stretch(*dc, source, at, kind == 4 ? Drawing::Invert : Drawing::Copy, 0);
}

// The path of a bitmap resource (whether or not the file exists).
std::string ResourcePath(int32_t id) {
    return FILE_GetFolderPathEx(FOLDERID_DATAROOT, "Bitmaps/" + std::to_string(id) + ".bmp");
}

// A resource bitmap read before, kept while its file stays the same: a
// palette draws the same pictures at every redraw and looks each one up
// before drawing it, so each would otherwise be read and decoded over and
// over. The file is still looked at each time, so a changed or removed
// file is read again or gives no picture.
struct KeptBitmap {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    Win2dImage image;
};

std::map<std::string, KeptBitmap>& Kept() {
    static std::map<std::string, KeptBitmap> kept;
    return kept;
}

bool SameFile(const KeptBitmap& k, const struct stat& st) {
    return k.device == st.st_dev && k.inode == st.st_ino && k.size == st.st_size &&
           k.modified.tv_sec == st.st_mtim.tv_sec && k.modified.tv_nsec == st.st_mtim.tv_nsec;
}

Win2dImage ReadResource(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        Kept().erase(path);
        return Win2dImage();
    }
    auto it = Kept().find(path);
    if (it != Kept().end() && SameFile(it->second, st))
        return it->second.image;
    KeptBitmap k;
    k.device = st.st_dev;
    k.inode = st.st_ino;
    k.size = st.st_size;
    k.modified = st.st_mtim;
    k.image = win2d_ImageFromBmp(BmpImage(path.c_str()));
    const Win2dImage image = k.image;
    Kept()[path] = std::move(k);
    return image;
}

}  // namespace

Win2dImage win2d_ImageFromBmp(const BmpImage& bmp) {
    if (!bmp.IsValid())
        return Win2dImage();
    QImage image(bmp.Width(), bmp.Height(), QImage::Format_ARGB32);
    if (image.isNull())
        return Win2dImage();
    for (int y = 0; y < bmp.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < bmp.Width(); ++x) {
            uint8_t r = 0, g = 0, b = 0;
            bmp.GetRGB(x, y, &r, &g, &b);
            row[x] = win2d_ToPixel(win2d_RGB(r, g, b));
        }
    }
    return win2d_MakeImage(std::move(image));
}

Win2dImage win_LoadBitmapResource(int32_t id, Win2dImage* out) {
    Win2dImage image;
    if (id > 0 && id <= 0xFFFF) {
        image = ReadResource(ResourcePath(id));
    }
    if (out != nullptr)
        *out = image;
    return image;
}

bool win_GetBitmapSize(const Win2dImage* bitmap, int* width, int* height) {
    if (bitmap == nullptr || bitmap->IsNull())
        return false;
    if (width != nullptr)
        *width = bitmap->Width();
    if (height != nullptr)
        *height = bitmap->Height();
    return true;
}

uint32_t win2d_BitmapKeyColor(int16_t kind, const Win2dImage& bitmap) {
    if (kind == 16)
        return bitmap.IsNull() ? 0 : win2d_FromPixel(win2d_QImage(bitmap).pixel(0, 0));
    return kDefaultKey;
}

void win2d_DrawBitmap(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom, int32_t id,
                      uint8_t centre) {
    if (win2d_GetCurrentDC() == nullptr || id == 0 || id == 1 || id == -1)
        return;
    if (kind != 1 && kind != 3 && kind != 4 && kind != 16 && kind != 18)
        return;
    bool c = centre != 0;
    if (id < 0) {
        c = true;
        id = -id;
    }
    const Win2dImage bitmap = win_LoadBitmapResource(id);
    if (!bitmap.IsNull())
        DrawLoaded(kind, left, top, right, bottom, win2d_QImage(bitmap), c);
}

void win2d_DrawBitmap(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom,
                      const Win2dImage* bitmap, uint8_t centre) {
    if (win2d_GetCurrentDC() == nullptr || bitmap == nullptr || bitmap->IsNull())
        return;
    if (kind != 2 && kind != 19 && kind != 216)
        return;
    DrawLoaded(kind == 216 ? 16 : kind, left, top, right, bottom, win2d_QImage(*bitmap),
               kind == 19 || centre != 0);
}
