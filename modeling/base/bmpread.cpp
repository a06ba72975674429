// The bitmap decoder. The whole file is read into memory first, so that every
// field read goes through one bounds-checked cursor and no header value can make
// the decoder read past what the file holds.
#include "modeling/base/bmpread.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// A bounds-checked little-endian reader over the file's bytes.
class Cursor {
  public:
    Cursor(const std::vector<uint8_t>& bytes, std::size_t pos) : bytes_(bytes), pos_(pos) {}
    std::size_t Remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }
    bool Byte(uint8_t& out) {
        if (Remaining() < 1) {
            return false;
        }
        out = bytes_[pos_++];
        return true;
    }
    const uint8_t* Take(std::size_t n) {
        if (Remaining() < n) {
            return nullptr;
        }
        const uint8_t* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }
    void Skip(std::size_t n) { pos_ += std::min(n, Remaining()); }

  private:
    const std::vector<uint8_t>& bytes_;
    std::size_t pos_;
};

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        try {
            out.resize(static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    ok = ok && std::fread(out.data(), 1, out.size(), file) == out.size();
    std::fclose(file);
    return ok;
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
bool ReadHeader(const std::vector<uint8_t>& file, Header& h) {
    if (file.size() < 18 || file[0] != 'B' || file[1] != 'M') {
        return false;
    }
    h.dataOffset = U32(&file[10]);
    h.infoSize = U32(&file[14]);
    if (h.infoSize == 12) {
        if (file.size() < 26) {
            return false;
        }
        h.width = U16(&file[18]);
        h.height = U16(&file[20]);
        h.planes = U16(&file[22]);
        h.bitsPerPixel = U16(&file[24]);
        h.paletteEntrySize = 3;
        return true;
    }
    if (h.infoSize < 16 || h.infoSize > 64 || file.size() < 14 + std::size_t{h.infoSize}) {
        return false;
    }
    // Fields beyond the header's size count as 0.
    std::array<uint8_t, 40> info{};
    std::memcpy(info.data(), &file[14], std::min<std::size_t>(h.infoSize, info.size()));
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

// Uncompressed palette rows, bottom row first.
void DecodePlainIndices(Cursor& in, const Header& h, std::size_t rowBytes, std::vector<uint8_t>& indices) {
    const std::size_t w = static_cast<std::size_t>(h.width);
    const std::size_t perByte = 8 / h.bitsPerPixel;
    for (int64_t fileRow = 0; fileRow < h.height && in.Remaining() > 0; ++fileRow) {
        uint8_t* out = &indices[static_cast<std::size_t>(h.height - 1 - fileRow) * w];
        const std::size_t avail = std::min(rowBytes, in.Remaining());
        const uint8_t* row = in.Take(avail);
        for (std::size_t x = 0; x < w && x / perByte < avail; ++x) {
            out[x] = IndexInByte(row[x / perByte], static_cast<unsigned>(x % perByte), h.bitsPerPixel);
        }
    }
}

// Run-length palette rows. Runs and literal runs stop at the row's end, moves are
// clipped to the image, and the decoding ends at the end of the data.
void DecodeRunLengthIndices(Cursor& in, const Header& h, std::vector<uint8_t>& indices) {
    const int64_t w = h.width;
    int64_t x = 0;
    int64_t row = 0;  // counted from the bottom, as the file stores rows
    auto put = [&](uint8_t index) {
        if (x < w && row < h.height) {
            indices[static_cast<std::size_t>((h.height - 1 - row) * w + x)] = index;
        }
        if (x < w) {
            ++x;
        }
    };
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
            const std::size_t bytes = (v + perByte - 1) / perByte;
            const std::size_t avail = std::min(bytes, in.Remaining());
            const uint8_t* lit = in.Take(avail);
            for (std::size_t k = 0; k < v && k / perByte < avail; ++k) {
                put(IndexInByte(lit[k / perByte], static_cast<unsigned>(k % perByte), h.bitsPerPixel));
            }
            if (avail < bytes) {
                break;
            }
            if (bytes & 1) {
                in.Skip(1);
            }
        }
    }
}

// 16, 24 and 32 bits a pixel: whole rows, bottom row first.
void DecodeTrueColor(Cursor& in, const Header& h, std::size_t rowBytes, std::size_t outBpp,
                     std::vector<uint8_t>& pixels) {
    const std::size_t w = static_cast<std::size_t>(h.width);
    const std::size_t inBpp = h.bitsPerPixel / 8;
    for (int64_t fileRow = 0; fileRow < h.height && in.Remaining() > 0; ++fileRow) {
        uint8_t* out = &pixels[static_cast<std::size_t>(h.height - 1 - fileRow) * w * outBpp];
        const std::size_t avail = std::min(rowBytes, in.Remaining());
        const uint8_t* row = in.Take(avail);
        for (std::size_t x = 0; x < w && (x + 1) * inBpp <= avail; ++x) {
            const uint8_t* p = row + x * inBpp;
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
    std::vector<uint8_t> file;
    Header h;
    if (path == nullptr || !ReadWholeFile(path, file) || !ReadHeader(file, h)) {
        return IsValid();
    }
    const bool depthOk = h.bitsPerPixel == 1 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8 ||
                         h.bitsPerPixel == 16 || h.bitsPerPixel == 24 || h.bitsPerPixel == 32;
    // A negative height (a top-down bitmap) or width is refused like a zero one.
    if (h.width <= 0 || h.height <= 0 || h.planes != 1 || !depthOk) {
        return IsValid();
    }

    // The palette lies between the info header and the pixel data.
    const std::size_t paletteStart = 14 + std::size_t{h.infoSize};
    const std::size_t paletteCount =
        h.dataOffset > paletteStart ? (h.dataOffset - paletteStart) / h.paletteEntrySize : 0;
    if (paletteCount > 256 || h.colorsUsed > 256) {
        return IsValid();
    }
    Cursor in(file, paletteStart);
    std::array<std::array<uint8_t, 3>, 256> palette{};
    bool grey = paletteCount > 2;
    for (std::size_t i = 0; i < paletteCount; ++i) {
        const uint8_t* e = in.Take(h.paletteEntrySize);
        if (e == nullptr) {
            return IsValid();
        }
        palette[i] = {e[2], e[1], e[0]};
        grey = grey && e[0] == e[1] && e[1] == e[2];
    }
    // The pixels start at the data offset; one that points back into the headers
    // or past the file is taken as "right after the palette".
    const std::size_t paletteEnd = paletteStart + paletteCount * h.paletteEntrySize;
    Cursor pixelsIn(file,
                    h.dataOffset >= paletteEnd && h.dataOffset <= file.size() ? h.dataOffset : paletteEnd);

    const bool indexed = h.bitsPerPixel <= 8;
    const std::size_t outBpp = h.bitsPerPixel == 32 ? 4 : (indexed && grey ? 1 : 3);
    const uint64_t pixelCount = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
    if (pixelCount * outBpp > kMaxPixelBytes) {
        return IsValid();
    }
    const uint64_t rowBits = static_cast<uint64_t>(h.bitsPerPixel) * static_cast<uint64_t>(h.width);
    const std::size_t rowBytes = static_cast<std::size_t>(((rowBits - 1) >> 5) * 4 + 4);

    std::vector<uint8_t> pixels;
    try {
        pixels.assign(static_cast<std::size_t>(pixelCount * outBpp), 0);
        if (indexed) {
            std::vector<uint8_t> indices(static_cast<std::size_t>(pixelCount), 0);
            if (h.compression == 0) {
                DecodePlainIndices(pixelsIn, h, rowBytes, indices);
            } else {
                DecodeRunLengthIndices(pixelsIn, h, indices);
            }
            // Indices beyond the palette's entries give black.
            for (std::size_t i = 0; i < indices.size(); ++i) {
                const std::size_t index = indices[i];
                const std::array<uint8_t, 3> colour =
                    index < paletteCount ? palette[index] : std::array<uint8_t, 3>{0, 0, 0};
                if (outBpp == 1) {
                    pixels[i] = colour[0];
                } else {
                    std::memcpy(&pixels[i * 3], colour.data(), 3);
                }
            }
        } else {
            DecodeTrueColor(pixelsIn, h, rowBytes, outBpp, pixels);
        }
    } catch (const std::bad_alloc&) {
        return IsValid();
    }

    pixels_.swap(pixels);
    width_ = static_cast<int32_t>(h.width);
    height_ = static_cast<int32_t>(h.height);
    bytesPerPixel_ = static_cast<short>(outBpp);
    return IsValid();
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
