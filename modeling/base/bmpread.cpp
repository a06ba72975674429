// The bitmap decoder. The file is read through one bounds-checked source that
// knows the file's size, so no header value can make the decoder read past what
// the file holds, and the pixel data is streamed (a row, or a few bytes of
// run-length codes, at a time) rather than held whole: the decoded picture is the
// only large allocation, and it is sized only after the file is shown to hold the
// bytes that can encode it.
#include "modeling/base/bmpread.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>

// Reads a file's bytes with their count known, so that no read runs past them.
class BmpSource {
  public:
    explicit BmpSource(const char* path) : file_(std::fopen(path, "rb")) {
        struct stat st {};
        if (file_ != nullptr && fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode)) {
            size_ = static_cast<uint64_t>(st.st_size);
        } else if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }
    // A stream over bytes in memory (fmemopen), which the source closes.
    BmpSource(FILE* stream, uint64_t size) : file_(stream), size_(stream != nullptr ? size : 0) {}
    ~BmpSource() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    BmpSource(const BmpSource&) = delete;
    BmpSource& operator=(const BmpSource&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    uint64_t Size() const { return size_; }
    uint64_t Remaining() const { return size_ - pos_; }
    bool Seek(uint64_t pos) {
        if (pos > size_ || std::fseek(file_, static_cast<long>(pos), SEEK_SET) != 0) {
            return false;
        }
        pos_ = pos;
        return true;
    }
    bool Byte(uint8_t& out) {
        if (pos_ >= size_) {
            return false;
        }
        const int c = getc_unlocked(file_);
        if (c == EOF) {
            pos_ = size_;
            return false;
        }
        ++pos_;
        out = static_cast<uint8_t>(c);
        return true;
    }
    // Reads up to n bytes; answers how many were read.
    std::size_t Read(uint8_t* out, std::size_t n) {
        n = static_cast<std::size_t>(std::min<uint64_t>(n, Remaining()));
        const std::size_t got = std::fread(out, 1, n, file_);
        pos_ = got == n ? pos_ + got : size_;
        return got;
    }
    void Skip(uint64_t n) { Seek(pos_ + std::min(n, Remaining())); }

  private:
    FILE* file_;
    uint64_t size_ = 0;
    uint64_t pos_ = 0;
};

namespace {

// Sequential reading of a file of known size; every read is clipped to the bytes
// the file holds.

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Header {
    int64_t width = 0;
    int64_t height = 0;
    uint32_t planes = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    uint32_t dataOffset = 0;
    uint32_t infoSize = 0;
    std::size_t paletteEntrySize = 0;
};

// Reads the file header and the info header. Refuses an info header that is not
// the 12-byte OS/2 form or a 16- to 64-byte Windows form.
bool ReadHeader(BmpSource& in, Header& h) {
    std::array<uint8_t, 14 + 64> head{};
    const std::size_t got = in.Read(head.data(), head.size());
    if (got < 18 || head[0] != 'B' || head[1] != 'M') {
        return false;
    }
    h.dataOffset = U32(&head[10]);
    h.infoSize = U32(&head[14]);
    if (h.infoSize == 12) {
        if (got < 26) {
            return false;
        }
        h.width = U16(&head[18]);
        h.height = U16(&head[20]);
        h.planes = U16(&head[22]);
        h.bitsPerPixel = U16(&head[24]);
        h.paletteEntrySize = 3;
        return true;
    }
    if (h.infoSize < 16 || h.infoSize > 64 || got < 14 + std::size_t{h.infoSize}) {
        return false;
    }
    // Fields beyond the header's size count as 0.
    std::array<uint8_t, 40> info{};
    std::memcpy(info.data(), &head[14], std::min<std::size_t>(h.infoSize, info.size()));
    h.width = static_cast<int32_t>(U32(&info[4]));
    h.height = static_cast<int32_t>(U32(&info[8]));
    h.planes = U16(&info[12]);
    h.bitsPerPixel = U16(&info[14]);
    h.compression = U32(&info[16]);
    h.colorsUsed = U32(&info[32]);
    // Every Windows and OS/2 2.x header form keeps 4-byte palette entries.
    h.paletteEntrySize = 4;
    return true;
}

// Index images for 1, 4 and 8 bits a pixel: index k of a byte, highest bits first.
uint8_t IndexInByte(uint8_t byte, unsigned k, uint32_t bits) {
    switch (bits) {
        case 1:
            return (byte >> (7 - (k & 7))) & 1;
        case 4:
            return (k & 1) ? (byte & 0x0F) : (byte >> 4);
        default:
            return byte;
    }
}

// The decoded picture of a palette image: each index is turned into its colour
// as it is stored, so no index image is kept beside the pixels.
struct PaletteOut {
    std::vector<uint8_t>& pixels;
    const std::array<std::array<uint8_t, 3>, 256>& colours;  // beyond the palette: black
    std::size_t bytesPerPixel;                               // 1 (grey) or 3

    void Put(std::size_t pixel, uint8_t index) const {
        const std::array<uint8_t, 3>& c = colours[index];
        if (bytesPerPixel == 1) {
            pixels[pixel] = c[0];
        } else {
            std::memcpy(&pixels[pixel * 3], c.data(), 3);
        }
    }
};

// Uncompressed palette rows, bottom row first; one row of the file in memory.
void DecodePlainIndices(BmpSource& in, const Header& h, std::size_t rowBytes, const PaletteOut& out) {
    const std::size_t w = static_cast<std::size_t>(h.width);
    const std::size_t perByte = 8 / h.bitsPerPixel;
    std::vector<uint8_t> row(rowBytes);
    for (int64_t fileRow = 0; fileRow < h.height && in.Remaining() > 0; ++fileRow) {
        const std::size_t first = static_cast<std::size_t>(h.height - 1 - fileRow) * w;
        const std::size_t avail = in.Read(row.data(), rowBytes);
        for (std::size_t x = 0; x < w && x / perByte < avail; ++x) {
            out.Put(first + x,
                    IndexInByte(row[x / perByte], static_cast<unsigned>(x % perByte), h.bitsPerPixel));
        }
    }
}

// Run-length palette rows. Runs and literal runs stop at the row's end, moves are
// clipped to the image, and the decoding ends at the end of the data.
void DecodeRunLengthIndices(BmpSource& in, const Header& h, const PaletteOut& out) {
    const int64_t w = h.width;
    int64_t x = 0;
    int64_t row = 0;  // counted from the bottom, as the file stores rows
    auto put = [&](uint8_t index) {
        if (x < w && row < h.height) {
            out.Put(static_cast<std::size_t>((h.height - 1 - row) * w + x), index);
        }
        if (x < w) {
            ++x;
        }
    };
    std::array<uint8_t, 255> lit{};
    uint8_t n = 0;
    uint8_t v = 0;
    while (row < h.height && in.Byte(n) && in.Byte(v)) {
        if (n > 0) {
            for (unsigned k = 0; k < n && x < w; ++k) {
                put(IndexInByte(v, k, h.bitsPerPixel));
            }
        } else if (v == 0) {
            ++row;
            x = 0;
        } else if (v == 1) {
            break;
        } else if (v == 2) {
            uint8_t dx = 0;
            uint8_t dy = 0;
            if (!in.Byte(dx) || !in.Byte(dy)) {
                break;
            }
            x = std::min<int64_t>(x + dx, w);
            row += dy;
        } else {
            const std::size_t perByte = 8 / h.bitsPerPixel;
            const std::size_t bytes = (v + perByte - 1) / perByte;  // at most 255
            const std::size_t taken = in.Read(lit.data(), bytes);
            for (std::size_t k = 0; k < v && k / perByte < taken; ++k) {
                put(IndexInByte(lit[k / perByte], static_cast<unsigned>(k % perByte), h.bitsPerPixel));
            }
            if (taken < bytes) {
                break;
            }
            if (bytes & 1) {
                in.Skip(1);
            }
        }
    }
}

// 16, 24 and 32 bits a pixel: whole rows, bottom row first; one row of the file
// in memory.
void DecodeTrueColor(BmpSource& in, const Header& h, std::size_t rowBytes, std::size_t outBpp,
                     std::vector<uint8_t>& pixels) {
    const std::size_t w = static_cast<std::size_t>(h.width);
    const std::size_t inBpp = h.bitsPerPixel / 8;
    std::vector<uint8_t> row(rowBytes);
    for (int64_t fileRow = 0; fileRow < h.height && in.Remaining() > 0; ++fileRow) {
        uint8_t* out = &pixels[static_cast<std::size_t>(h.height - 1 - fileRow) * w * outBpp];
        const std::size_t avail = in.Read(row.data(), rowBytes);
        for (std::size_t x = 0; x < w && (x + 1) * inBpp <= avail; ++x) {
            const uint8_t* p = row.data() + x * inBpp;
            uint8_t* q = out + x * outBpp;
            if (inBpp == 2) {
                const uint16_t value = U16(p);
                q[0] = static_cast<uint8_t>(((value >> 10) & 31) << 3);
                q[1] = static_cast<uint8_t>(((value >> 5) & 31) << 3);
                q[2] = static_cast<uint8_t>((value & 31) << 3);
            } else {
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                if (outBpp == 4) {
                    q[3] = p[3];
                }
            }
        }
    }
}

}  // namespace

BmpImage::BmpImage(const char* path) {
    if (path != nullptr) {
        Load(path);
    }
}

bool BmpImage::Load(const char* path) {
    if (path == nullptr) {
        return false;
    }
    BmpSource in(path);
    return LoadFrom(in);
}

bool BmpImage::LoadFromMemory(const uint8_t* data, std::size_t size) {
    if (data == nullptr || size == 0) {
        return false;
    }
    // fmemopen only reads the bytes; the cast does not let it write them.
    BmpSource in(fmemopen(const_cast<uint8_t*>(data), size, "rb"), size);
    return LoadFrom(in);
}

bool BmpImage::LoadFrom(BmpSource& in) {
    Header h;
    if (!in.IsOpen() || !ReadHeader(in, h)) {
        return false;
    }
    const bool depthOk = h.bitsPerPixel == 1 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8 ||
                         h.bitsPerPixel == 16 || h.bitsPerPixel == 24 || h.bitsPerPixel == 32;
    // A negative height (a top-down bitmap) or width is refused like a zero one.
    if (h.width <= 0 || h.height <= 0 || h.planes != 1 || !depthOk) {
        return false;
    }

    // The palette lies between the info header and the pixel data.
    const std::size_t paletteStart = 14 + std::size_t{h.infoSize};
    const std::size_t paletteCount =
        h.dataOffset > paletteStart ? (h.dataOffset - paletteStart) / h.paletteEntrySize : 0;
    if (paletteCount > 256 || h.colorsUsed > 256 || !in.Seek(paletteStart)) {
        return false;
    }
    // Indices beyond the palette's entries give black.
    std::array<std::array<uint8_t, 3>, 256> palette{};
    bool grey = paletteCount > 2;
    for (std::size_t i = 0; i < paletteCount; ++i) {
        std::array<uint8_t, 4> e{};
        if (in.Read(e.data(), h.paletteEntrySize) != h.paletteEntrySize) {
            return false;
        }
        palette[i] = {e[2], e[1], e[0]};
        grey = grey && e[0] == e[1] && e[1] == e[2];
    }
    // The pixels start at the data offset; one that points back into the headers
    // or past the file is taken as "right after the palette".
    const uint64_t paletteEnd = paletteStart + paletteCount * h.paletteEntrySize;
    const uint64_t dataStart =
        h.dataOffset >= paletteEnd && h.dataOffset <= in.Size() ? h.dataOffset : paletteEnd;
    if (!in.Seek(dataStart)) {
        return false;
    }
    const uint64_t dataBytes = in.Remaining();

    const bool indexed = h.bitsPerPixel <= 8;
    const bool runLength = indexed && h.compression != 0;
    const std::size_t outBpp = h.bitsPerPixel == 32 ? 4 : (indexed && grey ? 1 : 3);
    const uint64_t pixelCount = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
    const uint64_t rowBits = static_cast<uint64_t>(h.bitsPerPixel) * static_cast<uint64_t>(h.width);
    const uint64_t rowBytes = ((rowBits - 1) >> 5) * 4 + 4;
    // The decoded pixels and the one row of scratch must fit in the cap together.
    const uint64_t scratch = runLength ? 0 : rowBytes;
    if (pixelCount * outBpp + scratch > kMaxPixelBytes) {
        return false;
    }
    // A picture its file cannot encode is damaged: uncompressed, every row but the
    // last whole and the last one's pixels present; run-length, a pair of bytes
    // gives at most 255 pixels.
    if (runLength ? pixelCount > dataBytes / 2 * 255
                  : dataBytes < rowBytes * static_cast<uint64_t>(h.height - 1) + (rowBits + 7) / 8) {
        return false;
    }

    std::vector<uint8_t> pixels;
    try {
        if (indexed) {
            const std::array<uint8_t, 3>& fill = palette[0];
            if (outBpp == 1) {
                pixels.assign(static_cast<std::size_t>(pixelCount), fill[0]);
            } else {
                pixels.resize(static_cast<std::size_t>(pixelCount * 3));
                for (std::size_t i = 0; i < pixels.size(); i += 3) {
                    std::memcpy(&pixels[i], fill.data(), 3);
                }
            }
            const PaletteOut out{pixels, palette, outBpp};
            if (runLength) {
                DecodeRunLengthIndices(in, h, out);
            } else {
                DecodePlainIndices(in, h, static_cast<std::size_t>(rowBytes), out);
            }
        } else {
            pixels.assign(static_cast<std::size_t>(pixelCount * outBpp), 0);
            DecodeTrueColor(in, h, static_cast<std::size_t>(rowBytes), outBpp, pixels);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }

    pixels_.swap(pixels);
    width_ = static_cast<int32_t>(h.width);
    height_ = static_cast<int32_t>(h.height);
    bytesPerPixel_ = static_cast<short>(outBpp);
    return true;
}

bool BmpImage::GetRGB(int32_t x, int32_t y, uint8_t* red, uint8_t* green, uint8_t* blue) const {
    uint8_t alpha = 0;
    return GetRGBA(x, y, red, green, blue, &alpha);
}

bool BmpImage::GetRGBA(int32_t x, int32_t y, uint8_t* red, uint8_t* green, uint8_t* blue,
                       uint8_t* alpha) const {
    if (!IsValid() || static_cast<uint32_t>(x) >= static_cast<uint32_t>(width_) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(height_)) {
        return false;
    }
    const std::size_t bpp = static_cast<std::size_t>(bytesPerPixel_);
    const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                 static_cast<std::size_t>(x)) *
                                bpp];
    if (bpp == 1) {
        *red = *green = *blue = p[0];
    } else {
        *red = p[0];
        *green = p[1];
        *blue = p[2];
    }
    *alpha = bpp == 4 ? p[3] : 255;
    return true;
}
