// Device-independent bitmaps (see dib.h).
#include "modeling/printing/dib.h"

#include <sys/stat.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "modeling/base/bmpread.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_qt.h"
#include "platform/win/winpaint.h"

namespace {

// Reads the headers and colour tables of bitmap blocks, converts pictures between depths and draws
// them stretched into a context. The block routines rest on HeaderSize, whose 0 for an unknown or
// truncated header becomes a zero or empty result. For printing, dib_DrawBitmap converts and calls
// dib_Print, which picks the error code and passes one band to dib_PrintBand; dib_BandSource maps
// that band back to picture pixels. bmp_ReadFile checks the header and table itself, closes the
// file, and only then has the BMP reader build the picture from the name.
constexpr std::size_t kInfoHeader = 40;
constexpr std::size_t kCoreHeader = 12;
constexpr std::size_t kFileHeader = 14;

uint16_t U16(const uint8_t* p) {
    // Built byte by byte, so neither the pointer's alignment nor the machine's byte order matters:
    // 34 12 (hex) gives 0x1234.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p) {
    // Each byte is widened to unsigned first; shifting a promoted int by 24 could run into the
    // sign bit.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The header's size when the block holds a header of a known form; 0 otherwise.
std::size_t HeaderSize(const uint8_t* block, std::size_t size) {
    if (block == nullptr || size < 4)
        return 0;
    const uint32_t header = U32(block);
    if (header == kCoreHeader && size >= kCoreHeader)
        return kCoreHeader;
    // Longer information headers are accepted at their own stated size, provided the block holds
    // them whole. Sizes 13 to 39 match neither form and give 0, as does a 124-byte header in a
    // 100-byte block.
    if (header >= kInfoHeader && size >= header)
        return header;
    return 0;
}

int BitsPerPixel(const uint8_t* block, std::size_t header) {
    // The core header's width and height take two bytes each instead of four, which puts its bit
    // count at 10 instead of 14. The header argument must be a nonzero result of HeaderSize, since
    // nothing is checked here.
    return header == kCoreHeader ? U16(block + 10) : U16(block + 14);
}

// round(v) of the band arithmetic: adds one half and drops the fraction.
int RoundHalf(double v) {
    // Floor keeps the rounding direction the same below zero: 2.5 gives 3 and -2.5 gives -2, where
    // a bare cast would cut toward zero.
    return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace

// ---- the block form ------------------------------------------------------------------

uint32_t dib_NumColors(const uint8_t* block, std::size_t size) {
    const std::size_t header = HeaderSize(block, size);
    if (header == 0)
        return 0;
    if (header != kCoreHeader) {
        // The stored count is returned as it stands, whatever the depth, so a caller must compare
        // the table's size with the bytes it has before reading entries.
        const uint32_t used = U32(block + 32);
        if (used != 0)
            return used;
    }
    switch (BitsPerPixel(block, header)) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

std::size_t dib_ColorTableSize(const uint8_t* block, std::size_t size) {
    const std::size_t header = HeaderSize(block, size);
    if (header == 0)
        return 0;
    // An 8-bit picture with no stored count has 256 entries: 1024 bytes after an information
    // header, 768 after a core header.
    return std::size_t{dib_NumColors(block, size)} * (header == kCoreHeader ? 3 : 4);
}

std::size_t dib_BitsOffset(const uint8_t* block, std::size_t size) {
    // Counted from the block's start, not the file's: 40 + 1024 = 1064 for a full 8-bit table. An
    // unknown header gives 0.
    return HeaderSize(block, size) + dib_ColorTableSize(block, size);
}

int dib_RoundDepth(int bits) {
    if (bits <= 1)
        return 1;
    if (bits <= 4)
        return 4;
    if (bits <= 8)
        return 8;
    if (bits <= 16)
        return 16;
    if (bits <= 24)
        return 24;
    return 32;
}

// ---- pictures ------------------------------------------------------------------------

QImage bmp_CaptureWindowRect(HWND window, const RECT& rect) {
    const QImage* image = window != nullptr ? qwin_WindowImage(window) : nullptr;
    if (image == nullptr || image->isNull() || rect.right <= rect.left || rect.bottom <= rect.top)
        return QImage();
    const int left = std::max(0, rect.left);
    const int top = std::max(0, rect.top);
    // The width is measured from the clipped left edge: -5 to 20 on a picture 15 wide gives left 0
    // and width 15. A rectangle wholly outside gives zero or less, which the next test refuses.
    const int width = std::min(image->width(), rect.right) - left;
    const int height = std::min(image->height(), rect.bottom) - top;
    if (width <= 0 || height <= 0)
        return QImage();
    // QImage::copy would pad any area outside the picture, hence the clipping first. The result is
    // a copy of its own, unaffected by later drawing in the window.
    return image->copy(left, top, width, height);
}

QImage dib_FromWindowRect(HWND window, const RECT& rect) {
    const QImage captured = bmp_CaptureWindowRect(window, rect);
    return captured.isNull() ? QImage() : dib_FromBitmap(captured, nullptr);
}

QImage dib_FromBitmap(const QImage& bitmap, const std::vector<uint32_t>* palette) {
    if (bitmap.isNull())
        return QImage();
    QVector<QRgb> table;
    if (palette != nullptr)
        table = QVector<QRgb>(palette->begin(), palette->end());
    switch (dib_RoundDepth(bitmap.depth())) {
        case 1:
            // A one-colour table cannot serve a two-colour picture, so fewer than two entries fall
            // back to the plain conversion.
            return table.size() >= 2 ? bitmap.convertToFormat(QImage::Format_Mono, table.mid(0, 2))
                                     : bitmap.convertToFormat(QImage::Format_Mono);
        case 4:
        // QImage has no 4-bit format, so depths 2 to 8 all become 8-bit indexed, with at most 256
        // table entries.
        case 8:
            return table.isEmpty() ? bitmap.convertToFormat(QImage::Format_Indexed8)
                                   : bitmap.convertToFormat(QImage::Format_Indexed8, table.mid(0, 256));
        case 16:
            return bitmap.convertToFormat(QImage::Format_RGB555);
        case 24:
            return bitmap.convertToFormat(QImage::Format_RGB888);
        default:
            return bitmap.convertToFormat(QImage::Format_RGB32);
    }
}

// ---- printing ------------------------------------------------------------------------

QRect dib_BandSource(const RECT& destination, const RECT& band, int width, int height, RECT* part) {
    RECT p;
    p.left = std::max(destination.left, band.left);
    p.top = std::max(destination.top, band.top);
    p.right = std::min(destination.right, band.right);
    p.bottom = std::min(destination.bottom, band.bottom);
    // Stored before the checks, so the caller gets the intersection even when the returned
    // rectangle is empty.
    if (part != nullptr)
        *part = p;
    if (p.right <= p.left || p.bottom <= p.top || width <= 0 || height <= 0)
        return QRect();
    // Destination units per picture pixel. With a destination 200 wide, a picture 100 wide and a
    // band from 50 to 100, the scale is 2, x is 25 and w is 25.
    const double sx = static_cast<double>(destination.right - destination.left) / width;
    const double sy = static_cast<double>(destination.bottom - destination.top) / height;
    if (sx <= 0.0 || sy <= 0.0)
        return QRect();
    const int x = RoundHalf((p.left - destination.left) / sx);
    const int top = RoundHalf((p.top - destination.top) / sy);
    // The size is the rounded end minus the rounded start, so it is whole pixels counted from the
    // start actually used.
    const int h = RoundHalf(top + (p.bottom - p.top) / sy) - top;
    const int w = RoundHalf(x + (p.right - p.left) / sx) - x;
    return QRect(x, top, w, h);
}

int dib_PrintBand(Win2dDC* dc, const RECT& destination, const RECT& band, bool /*text*/, bool graphics,
                  const QImage& picture) {
    if (!graphics)
        return DIB_PRINT_DONE;
    RECT part;
    const QRect source = dib_BandSource(destination, band, picture.width(), picture.height(), &part);
    // Tested before the context, so a band with nothing to show counts as done even without a
    // context to draw on.
    if (source.isEmpty())
        return DIB_PRINT_DONE;
    if (dc == nullptr || !dc->CanDraw())
        return DIB_PRINT_BAND_FAILED;
    const QRect target(part.left, part.top, part.right - part.left, part.bottom - part.top);
    {
        // Nearest pixels, as a colour-on-colour stretch deletes or repeats them.
        QPainter painter(win2d_DCImage(*dc));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, picture, source);
    }
    // The painter's scope has closed, so painting has ended before the context is told which area
    // changed.
    dc->Changed(win2d_RectOf(target));
    return DIB_PRINT_DONE;
}

int dib_Print(Win2dDC* dc, const QImage* picture, const RECT& destination) {
    // The order of the tests decides the code: with both picture and context null, the result is
    // DIB_PRINT_NO_BLOCK.
    if (picture == nullptr)
        return DIB_PRINT_NO_BLOCK;
    if (dc == nullptr)
        return DIB_PRINT_NO_CONTEXT;
    // Without this test a null picture would give an empty source in dib_PrintBand and be reported
    // as done.
    if (picture->isNull())
        return DIB_PRINT_NO_BITS;
    // Printers take the picture whole: one band, the destination itself.
    return dib_PrintBand(dc, destination, destination, true, true, *picture);
}

void dib_DrawBitmap(Win2dDC* dc, int x, int y, int width, int height, const QImage& bitmap) {
    if (dc == nullptr || bitmap.isNull() || width <= 0 || height <= 0)
        return;
    const RECT destination{x, y, x + width, y + height};
    const QImage picture = dib_FromBitmap(bitmap, nullptr);
    dib_Print(dc, &picture, destination);
}

// ---- files ---------------------------------------------------------------------------

std::vector<uint32_t> pal_FromDib(const uint8_t* block, std::size_t size) {
    std::vector<uint32_t> colors;
    const std::size_t header = HeaderSize(block, size);
    const uint32_t count = dib_NumColors(block, size);
    if (header == 0 || count == 0)
        return colors;
    const std::size_t entry = header == kCoreHeader ? 3 : 4;
    // Dividing the room avoids a product that could overflow, and HeaderSize guarantees header <=
    // size. A 1064-byte block with a 40-byte header has room for exactly 256 four-byte entries.
    if (count > (size - header) / entry)
        return colors;
    colors.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = block + header + i * entry;
        // Entries are stored blue, green, red; a fourth byte is ignored and alpha is set to
        // opaque. Bytes 10 20 30 (hex) give 0xFF302010.
        colors.push_back(0xFF000000u | uint32_t{e[2]} << 16 | uint32_t{e[1]} << 8 | e[0]);
    }
    return colors;
}

bool bmp_ReadFile(std::vector<uint32_t>* palette, QImage* bitmap, const char* name) {
    if (name == nullptr || name[0] == '\0' || bitmap == nullptr)
        return false;
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return false;
    struct stat st {};
    uint8_t fileHeader[kFileHeader];
    // Only a regular file is accepted, because the checks below take st_size as the file's length.
    bool ok = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) &&
              std::fread(fileHeader, 1, kFileHeader, file) == kFileHeader && fileHeader[0] == 'B' &&
              fileHeader[1] == 'M';
    // The headers and the colour table are read and checked against the file's
    // length before anything is built from them.
    std::vector<uint8_t> head;
    if (ok) {
        const uint64_t blockLength = static_cast<uint64_t>(st.st_size) - kFileHeader;
        uint8_t sizeField[4];
        ok = blockLength >= 4 && std::fread(sizeField, 1, 4, file) == 4;
        const uint32_t headerSize = ok ? U32(sizeField) : 0;
        // The 4096 limit bounds the buffer and the read however large a header the file claims.
        ok = ok && (headerSize == kCoreHeader || headerSize >= kInfoHeader) && headerSize <= blockLength &&
             headerSize <= 4096;
        if (ok) {
            // These four bytes are already consumed from the file. They go back to the front so
            // that the header's offsets hold, and reading continues behind them.
            head.assign(sizeField, sizeField + 4);
            head.resize(headerSize);
            ok = std::fread(head.data() + 4, 1, headerSize - 4, file) == headerSize - 4;
        }
        const std::size_t table = ok ? dib_ColorTableSize(head.data(), head.size()) : 0;
        // The table must fit behind the header before the buffer grows, so a huge stored colour
        // count is refused instead of allocated.
        ok = ok && table <= blockLength - headerSize;
        if (ok && table > 0) {
            head.resize(headerSize + table);
            ok = std::fread(head.data() + headerSize, 1, table, file) == table;
        }
    }
    std::fclose(file);
    if (!ok)
        return false;
    const BmpImage reader(name);
    const QImage picture = win2d_QImage(win2d_ImageFromBmp(reader));
    // The checks above cover only the headers and the table; pixel data the reader can make no
    // picture of is refused here, before either output is written.
    if (picture.isNull())
        return false;
    *bitmap = picture;
    if (palette != nullptr)
        *palette = pal_FromDib(head.data(), head.size());
    return true;
}
