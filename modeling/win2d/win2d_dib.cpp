// Device-independent bitmaps: packing a QImage into the Windows layout and
// checked decoding of that layout.
#include "modeling/win2d/win2d_dib.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "modeling/win2d/win2d_qt.h"

namespace {

// Packs an image into header, colour table and bottom-up rows, and turns such bytes back into a
// 32-bit image. Encoding settles the depth first, since table size, row length and the copy loop
// all follow from it. Decoding checks every field it uses against the byte counts given before it
// touches a pixel, then expands each pixel to opaque ARGB. Both directions share the padding rule
// of RowBytes, keep no state between calls and write their output only on success.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

// Low byte first; bits above 16 are dropped, so 0x12345 is written as 45 23.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFFu);
    Put16(v, x >> 16);
}
// Built from single bytes, so p needs no alignment; the caller must have checked that the bytes
// exist.
uint32_t Get16(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}
uint32_t Get32(const uint8_t* p) {
    return Get16(p) | Get16(p + 2) << 16;
}

// A depth added here needs its own case in the row loop of win2d_EncodeDib, or its pixels are read
// as 32-bit words.
int DepthOf(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return 1;
        case QImage::Format_Indexed8:
            return 8;
        case QImage::Format_RGB555:
            return 16;
        case QImage::Format_RGB888:
            return 24;
        default:
            return 32;
    }
}

// Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
// 16 bytes with one of padding.
std::size_t RowBytes(int64_t width, int depth) {
    return static_cast<std::size_t>((width * depth + 31) / 32 * 4);
}

}  // namespace

bool win2d_EncodeDib(const Win2dImage& picture, PackedDib* out) {
    const QImage& bitmap = win2d_QImage(picture);
    if (out == nullptr || bitmap.isNull())
        return false;
    const int depth = DepthOf(bitmap);
    const int w = bitmap.width();
    const int h = bitmap.height();
    const std::size_t rowBytes = RowBytes(w, depth);
    PackedDib dib;
    // An 8-bit bitmap gets all 256 entries even when the image's own table is shorter.
    dib.colors = depth == 1 ? 2 : depth == 8 ? 256 : 0;

    std::vector<uint8_t>& info = dib.info;
    // The order of these calls is the header layout and their widths add up to 40 bytes;
    // win2d_DecodeDib reads the same fields at fixed offsets.
    Put32(info, DIB_INFO_HEADER_SIZE);
    Put32(info, static_cast<uint32_t>(w));
    // A positive height means bottom row first, which the copy loop below has to match.
    Put32(info, static_cast<uint32_t>(h));
    Put16(info, 1);
    Put16(info, static_cast<uint32_t>(depth));
    Put32(info, 0);  // BI_RGB
    Put32(info, static_cast<uint32_t>(rowBytes * static_cast<std::size_t>(h)));
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, dib.colors);
    Put32(info, 0);
    const QList<QRgb> table = bitmap.colorTable();
    for (uint32_t i = 0; i < dib.colors; ++i) {
        // A monochrome image without a table is black on white.
        QRgb c = depth == 1 && i == 1 ? 0xFFFFFFFFu : 0u;
        // With a 16-colour table, entries 16 to 255 stay black; entries beyond dib.colors are left
        // out.
        if (i < static_cast<uint32_t>(table.size()))
            c = table[static_cast<int>(i)];
        info.push_back(static_cast<uint8_t>(qBlue(c)));
        info.push_back(static_cast<uint8_t>(qGreen(c)));
        info.push_back(static_cast<uint8_t>(qRed(c)));
        info.push_back(0);
    }

    // Monochrome images are taken most significant bit first.
    const QImage image =
        depth == 1 ? bitmap.convertToFormat(QImage::Format_Mono)
        : depth == 32 && bitmap.format() != QImage::Format_ARGB32 && bitmap.format() != QImage::Format_RGB32
            ? bitmap.convertToFormat(QImage::Format_ARGB32)
            : bitmap;
    // The zero fill supplies the padding, as the copies below write pixel bytes only.
    dib.rows.assign(rowBytes * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        // Row 0 of a QImage is the top one: with h = 3, the first stored row is image row 2.
        const uchar* src = image.constScanLine(h - 1 - y);
        uint8_t* dst = &dib.rows[rowBytes * static_cast<std::size_t>(y)];
        switch (depth) {
            case 1:
                std::memcpy(dst, src, static_cast<std::size_t>((w + 7) / 8));
                break;
            case 8:
                std::memcpy(dst, src, static_cast<std::size_t>(w));
                break;
            case 16:
                for (int x = 0; x < w; ++x) {
                    // Qt's RGB555 pixel is the same 5-5-5 word as the bitmap's.
                    const uint16_t p = reinterpret_cast<const uint16_t*>(src)[x];
                    dst[2 * x] = static_cast<uint8_t>(p);
                    dst[2 * x + 1] = static_cast<uint8_t>(p >> 8 & 0x7F);
                }
                break;
            case 24:
                for (int x = 0; x < w; ++x) {
                    // RGB888 holds red first, the bitmap blue first, so the outer two bytes change
                    // places.
                    dst[3 * x] = src[3 * x + 2];
                    dst[3 * x + 1] = src[3 * x + 1];
                    dst[3 * x + 2] = src[3 * x];
                }
                break;
            default:
                for (int x = 0; x < w; ++x) {
                    const uint32_t p = reinterpret_cast<const uint32_t*>(src)[x];
                    dst[4 * x] = static_cast<uint8_t>(p);
                    dst[4 * x + 1] = static_cast<uint8_t>(p >> 8);
                    dst[4 * x + 2] = static_cast<uint8_t>(p >> 16);
                    // Alpha is dropped without blending: a half-transparent pixel is stored with
                    // its colour bytes as they are.
                    dst[4 * x + 3] = 0;
                }
                break;
        }
    }
    *out = std::move(dib);
    return true;
}

std::vector<uint8_t> win2d_DibFileHeader(const PackedDib& dib) {
    std::vector<uint8_t> header;
    header.push_back('B');
    header.push_back('M');
    // For a 5 by 2 picture of 24 bits, with 40 bytes of info and 32 of rows, the size is 86 and
    // the offset below 54.
    Put32(header, static_cast<uint32_t>(DIB_FILE_HEADER_SIZE + dib.Size()));
    Put16(header, 0);
    Put16(header, 0);
    Put32(header, static_cast<uint32_t>(DIB_FILE_HEADER_SIZE + dib.info.size()));
    return header;
}

// There is no length parameter: the caller must supply all 14 bytes.
bool win2d_ParseDibFileHeader(const uint8_t* bytes, DibFileHeader* out) {
    if (bytes == nullptr || out == nullptr || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint32_t size = Get32(bytes + 2);
    const uint32_t offset = Get32(bytes + 10);
    // The smallest offset accepted is 14 + 12 = 26, a core header without a table. A size equal to
    // the offset passes here, and the missing rows are then caught by the decoder's size check.
    if (offset < DIB_FILE_HEADER_SIZE + DIB_CORE_HEADER_SIZE || size < offset)
        return false;
    out->size = size;
    out->offset = offset;
    return true;
}

bool win2d_DecodeDib(const uint8_t* info, std::size_t infoSize, const uint8_t* pixels, std::size_t pixelsSize,
                     Win2dImage* out) {
    if (info == nullptr || out == nullptr || infoSize < 4)
        return false;
    const uint32_t headerSize = Get32(info);
    int64_t width = 0, height = 0;
    uint32_t planes = 0, depth = 0, compression = 0, colors = 0;
    std::size_t entryBytes = 4;
    if (headerSize == DIB_INFO_HEADER_SIZE && infoSize >= DIB_INFO_HEADER_SIZE) {
        // Through int32_t so that a negative height is recognised, then held in 64 bits so that
        // negating even -2^31 cannot overflow.
        width = static_cast<int32_t>(Get32(info + 4));
        height = static_cast<int32_t>(Get32(info + 8));
        planes = Get16(info + 12);
        depth = Get16(info + 14);
        compression = Get32(info + 16);
        colors = Get32(info + 32);
    } else if (headerSize == DIB_CORE_HEADER_SIZE && infoSize >= DIB_CORE_HEADER_SIZE) {
        // Core sizes are unsigned, so this form is never top-down; its colour count stays 0 and is
        // filled in from the depth below.
        width = Get16(info + 4);
        height = Get16(info + 6);
        planes = Get16(info + 8);
        depth = Get16(info + 10);
        entryBytes = 3;
    } else {
        return false;
    }
    if (planes != 1 || compression != 0)
        return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return false;
    // A count of 0 stands for the full table: 16 entries at 4 bits.
    if (colors == 0 && depth <= 8)
        colors = 1u << depth;
    // The limit of 256 also keeps the loop that fills table inside its array.
    if (colors > 256 || (depth <= 8 && colors > (1u << depth)))
        return false;
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    // Both factors are at most 2^31, so the product fits in 64 bits.
    if (width <= 0 || height <= 0 || width * height > kMaxPixels)
        return false;
    const std::size_t tableBytes = static_cast<std::size_t>(colors) * entryBytes;
    // The header branches made sure that infoSize is at least headerSize, so the subtraction
    // cannot wrap.
    if (infoSize - headerSize < tableBytes)
        return false;
    const std::size_t rowBytes = RowBytes(width, static_cast<int>(depth));
    // Every row counts with its padding, the last one too.
    if (pixels == nullptr || rowBytes * static_cast<std::size_t>(height) > pixelsSize)
        return false;

    uint32_t table[256];
    // Filling all 256 entries lets the pixel loop index the table without a range check.
    std::fill(std::begin(table), std::end(table), 0xFF000000u);  // indices past the table draw black
    for (uint32_t i = 0; i < colors; ++i) {
        const uint8_t* e = info + headerSize + i * entryBytes;
        table[i] = 0xFF000000u | uint32_t{e[2]} << 16 | uint32_t{e[1]} << 8 | e[0];
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* src = pixels + rowBytes * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(static_cast<int>(y)));
        for (int64_t x = 0; x < width; ++x) {
            uint32_t p = 0;
            switch (depth) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted by 5.
                    p = table[src[x / 8] >> (7 - x % 8) & 1u];
                    break;
                case 4:
                    // Even x takes the high half of the byte, odd x the low half: x = 3 is the low
                    // half of byte 1.
                    p = table[src[x / 2] >> (x % 2 == 0 ? 4 : 0) & 0xFu];
                    break;
                case 8:
                    p = table[src[x]];
                    break;
                case 16: {
                    const uint32_t v = Get16(src + 2 * x);
                    const uint32_t r = v >> 10 & 31u, g = v >> 5 & 31u, b = v & 31u;
                    // The top bits are repeated below to span the full range: 31 becomes 248 | 7 =
                    // 255, and 16 becomes 128 | 4 = 132.
                    p = 0xFF000000u | (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
                    break;
                }
                case 24:
                    p = 0xFF000000u | uint32_t{src[3 * x + 2]} << 16 | uint32_t{src[3 * x + 1]} << 8 |
                        src[3 * x];
                    break;
                default:
                    // The fourth byte is ignored, so the pixel is opaque whatever it holds.
                    p = 0xFF000000u | uint32_t{src[4 * x + 2]} << 16 | uint32_t{src[4 * x + 1]} << 8 |
                        src[4 * x];
                    break;
            }
            dst[x] = p;
        }
    }
    *out = win2d_MakeImage(std::move(image));
    return true;
}
