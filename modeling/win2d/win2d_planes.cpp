// Colour planes: splitting pictures into planes, run compression and checked
// decoding.
#include "modeling/win2d/win2d_planes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "modeling/win2d/win2d_qt.h"

namespace {

// 2^28 is 268,435,456, so the count of an accepted size fits int32_t with either sign, as a
// plane's length needs.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

// The product is taken in 64 bits: 65536 x 65536 gives 2^32 and is refused, where 32-bit
// arithmetic could not hold it.
bool SizeIsSane(int width, int height) {
    return width > 0 && height > 0 && int64_t{width} * height <= kMaxPixels;
}

// Without compression the length is the plain positive pixel count; the signed form comes only
// from win_CompressPlane.
void Finish(ColorPlane& plane, bool compress, std::size_t pixels) {
    plane.length = static_cast<int32_t>(pixels);
    if (compress)
        plane.length = win_CompressPlane(plane.bytes);
}

}  // namespace

// Greedy run coding: 7 7 7 7 9 becomes (4,7)(1,9), answer 4. For 1 2 3 the second pair would need
// byte 4 of 3, so the plane stays as it is and the answer is -3.
int32_t win_CompressPlane(std::vector<uint8_t>& plane) {
    const std::size_t n = plane.size();
    if (n == 0)
        return 0;
    // Pairs longer than the plane are not kept, so n bytes hold every result
    // kept; the buffer is left uninitialised, every byte used is written.
    std::unique_ptr<uint8_t[]> pairs(new (std::nothrow) uint8_t[n]);
    // Running out of memory is no error here: the raw plane is a valid result, so it is reported
    // as kept.
    if (!pairs)
        return -static_cast<int32_t>(n);
    const uint8_t* in = plane.data();
    uint8_t* out = pairs.get();
    uint8_t* const limit = out + n;
    std::size_t i = 0;
    while (i < n) {
        const uint8_t value = in[i];
        std::size_t run = 1;
        // A count must fit one byte and the run must end with the plane; 300 equal bytes become
        // runs of 255 and 45.
        const std::size_t most = std::min<std::size_t>(255, n - i);
        // Long runs are measured eight bytes at a time.
        const uint64_t eight = value * 0x0101010101010101ull;
        uint64_t word = 0;
        // The bound is tested before the copy, so no byte past the plane is read. memcpy is used
        // because in + i + run need not be aligned for a 64-bit read.
        while (run + 8 <= most && (std::memcpy(&word, in + i + run, 8), word == eight))
            run += 8;
        // Finishes what the eight-byte steps leave: in a full run they stop at 249 and this adds
        // the last 6.
        while (run < most && in[i + run] == value)
            ++run;
        // Reaching the limit exactly is allowed: 5 5 becomes (2,5), also two bytes, and is kept as
        // pairs.
        if (out + 2 > limit)
            return -static_cast<int32_t>(n);
        out[0] = static_cast<uint8_t>(run);
        out[1] = value;
        out += 2;
        i += run;
    }
    const std::size_t bytes = static_cast<std::size_t>(out - pairs.get());
    // The plane is first touched here, after the last pair fitted, so the earlier returns leave it
    // whole.
    plane.assign(pairs.get(), out);
    return static_cast<int32_t>(bytes);
}

bool win_ExpandPlane(int channel, uint8_t* out, std::size_t pixelCount, const uint8_t* plane,
                     int32_t length) {
    if (out == nullptr || channel < 0 || channel > 2 || (plane == nullptr && length != 0))
        return false;
    uint8_t* dst = out + channel;
    if (length <= 0) {
        // Widening before the negation keeps the lowest int32_t value well defined.
        const std::size_t raw = static_cast<std::size_t>(-int64_t{length});
        if (raw != pixelCount)
            return false;
        for (std::size_t k = 0; k < raw; ++k)
            dst[3 * k] = plane[k];
        return true;
    }
    // An odd length would leave a count without its value byte.
    if (length % 2 != 0)
        return false;
    std::size_t written = 0;
    for (int32_t k = 0; k < length; k += 2) {
        const std::size_t count = plane[k];
        // Since written never exceeds pixelCount, the subtraction cannot wrap, while a sum could.
        // A count of 0 passes and writes nothing.
        if (count > pixelCount - written)
            return false;  // the runs pass the picture's end
        const uint8_t value = plane[k + 1];
        uint8_t* p = dst + 3 * written;
        for (std::size_t c = 0; c < count; ++c, p += 3)
            *p = value;
        written += count;
    }
    return written == pixelCount;
}

bool win_BitmapToPlanes(const Win2dImage* handle, ColorPlanes* out, const PicturePixels* picture,
                        bool compress) {
    if (out == nullptr)
        return false;
    const QImage* bitmap = handle != nullptr ? &win2d_QImage(*handle) : nullptr;
    if (bitmap != nullptr && !bitmap->isNull()) {
        // Both formats hold a pixel as a 0xAARRGGBB word, which the shifts below rely on; other
        // formats are converted first. Alpha is dropped.
        const QImage image =
            bitmap->format() == QImage::Format_ARGB32 || bitmap->format() == QImage::Format_RGB32
                ? *bitmap
                : bitmap->convertToFormat(QImage::Format_ARGB32);
        const std::size_t w = static_cast<std::size_t>(image.width());
        const std::size_t n = w * static_cast<std::size_t>(image.height());
        ColorPlanes planes;
        planes.r.bytes.resize(n);
        planes.g.bytes.resize(n);
        planes.b.bytes.resize(n);
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            // The planes are packed without row padding, so the base uses the width, not the
            // image's bytes per line.
            const std::size_t base = static_cast<std::size_t>(y) * w;
            for (std::size_t x = 0; x < w; ++x) {
                planes.r.bytes[base + x] = static_cast<uint8_t>(row[x] >> 16);
                planes.g.bytes[base + x] = static_cast<uint8_t>(row[x] >> 8);
                planes.b.bytes[base + x] = static_cast<uint8_t>(row[x]);
            }
        }
        Finish(planes.r, compress, n);
        Finish(planes.g, compress, n);
        Finish(planes.b, compress, n);
        *out = std::move(planes);
        return true;
    }
    // Reached only when the bitmap is missing or null; a readable bitmap takes precedence over the
    // stored pixels.
    if (picture != nullptr && picture->rgb != nullptr && SizeIsSane(picture->width, picture->height)) {
        const std::size_t n =
            static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height);
        ColorPlanes planes;
        planes.r.bytes.resize(n);
        planes.g.bytes.resize(n);
        planes.b.bytes.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            planes.r.bytes[k] = picture->rgb[3 * k];
            planes.g.bytes[k] = picture->rgb[3 * k + 1];
            planes.b.bytes[k] = picture->rgb[3 * k + 2];
        }
        Finish(planes.r, compress, n);
        Finish(planes.g, compress, n);
        Finish(planes.b, compress, n);
        *out = std::move(planes);
        return true;
    }
    return false;
}

bool win_PlanesToBitmap(const ColorPlanes& planes, int width, int height, Win2dImage* out, int16_t* kind,
                        bool decode) {
    if (out == nullptr || !SizeIsSane(width, height))
        return false;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The zero fill is the black picture returned when decode is not set.
    std::vector<uint8_t> rgb(3 * n, 0);
    if (decode) {
        const ColorPlane* channels[3] = {&planes.r, &planes.g, &planes.b};
        for (int c = 0; c < 3; ++c) {
            const ColorPlane& plane = *channels[c];
            const std::size_t stored =
                static_cast<std::size_t>(plane.length < 0 ? -int64_t{plane.length} : plane.length);
            // win_ExpandPlane trusts the length it is given, so the length is first checked
            // against the bytes really held. The index c is also the byte offset of the channel in
            // a pixel.
            if (stored > plane.bytes.size() ||
                !win_ExpandPlane(c, rgb.data(), n, plane.bytes.data(), plane.length))
                return false;
        }
    }
    // A failed allocation gives a null QImage; out and kind are written only after this check.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    const uint8_t* p = rgb.data();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        // The top byte makes the pixel opaque: 10, 20, 30 becomes 0xFF0A141E.
        for (int x = 0; x < width; ++x, p += 3)
            row[x] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    *out = win2d_MakeImage(std::move(image));
    if (kind != nullptr)
        *kind = 4;
    return true;
}
