// The picture's record in documents.
//
// Version 1 (generations up to 8) ends after the colour planes; version 3
// adds the pixel size, the pixels and the def points, then the overlay origin.
// The four legacy fields after the display bytes held a packed image's
// address and length and a bitmap's handle and embedded length: addresses
// and handles are never taken from a file (they are written as 0 and read
// only to step over them); the two lengths tell how many bytes follow.
//
// Every length is checked against what is left of the block and against the
// picture's size before it is used, and the record is read into locals: a
// record that does not hold together is declined (kept by its length as it
// was in the file) and the picture is left as it was.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_planes.h"
#include "modeling/win2d/win2d_records.h"

namespace {

constexpr std::size_t kNameField = 255;
constexpr int16_t kVersionPlanes = 1;
constexpr int16_t kVersionOverlay = 3;
// Def points a picture may keep (four corners; two for old pictures).
constexpr int32_t kMaxDefPoints = 4;

long Left(FILE* stream, long end) {
    const long here = std::ftell(stream);
    return here < 0 || end < 0 ? -1 : end - here;
}

void WriteField(FILE* stream, signed char mode, const std::string& text) {
    std::array<char, kNameField> field{};
    std::memcpy(field.data(), text.data(), std::min(text.size(), kNameField - 1));
    FIO_WriteBytes(stream, mode, field.data(), field.size());
}

std::string ReadField(FILE* stream, signed char mode) {
    std::array<char, kNameField + 1> field{};
    FIO_ReadBytes(stream, mode, field.data(), kNameField);
    field.back() = 0;
    return std::string(field.data());
}

// The bytes of a raw run: raw in the binary encodings (one byte each), one
// char field per byte in the text encodings, as the record was laid down.
void WriteByteRun(FILE* stream, signed char mode, const std::vector<uint8_t>& bytes) {
    if (mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY) {
        FIO_WriteRaw(stream, mode, bytes.data(), bytes.size());
        return;
    }
    for (uint8_t b : bytes)
        FIO_WriteChar(stream, mode, b);
}

bool ReadByteRun(FILE* stream, signed char mode, std::size_t n, std::vector<uint8_t>* out) {
    try {
        out->resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (n == 0)
        return true;
    if (mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY)
        return FIO_ReadRaw(stream, mode, out->data(), n) == static_cast<long>(n) && !FIO_Failed(stream);
    for (std::size_t i = 0; i < n && !FIO_Failed(stream); ++i)
        (*out)[i] = FIO_ReadChar(stream, mode);
    return !FIO_Failed(stream);
}

// A run written with FIO_WriteRaw (hexadecimal pairs in the text encodings).
bool ReadRawRun(FILE* stream, signed char mode, std::size_t n, std::vector<uint8_t>* out) {
    try {
        out->resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return n == 0 ||
           (FIO_ReadRaw(stream, mode, out->data(), n) == static_cast<long>(n) && !FIO_Failed(stream));
}

// The length a plane size stands for, or -1 for one that cannot be right:
// a raw plane holds exactly one byte a pixel, a compressed one an even count
// of at most two bytes a pixel.
int64_t PlaneBytes(int32_t size, int64_t pixels) {
    if (size == 0)
        return 0;
    if (size < 0) {
        const int64_t n = -static_cast<int64_t>(size);
        return pixels > 0 && n != pixels ? -1 : n;
    }
    if (size % 2 != 0 || (pixels > 0 && size > 2 * pixels))
        return -1;
    return size;
}

}  // namespace

int PictClass::WriteData(FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return 0;
    const int16_t version = generation > 8 ? kVersionOverlay : kVersionPlanes;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, version);
    WriteField(stream, mode, file_.name);
    WriteField(stream, mode, file_.folder);
    FIO_WriteShort(stream, mode, file_.volume);
    FIO_WriteLong(stream, mode, file_.directory);
    FIO_WriteShort(stream, mode, file_.reserved);
    FIO_WriteLong(stream, mode, 0);
    FIO_WriteShort(stream, mode, width_);
    FIO_WriteShort(stream, mode, height_);
    FIO_WriteChar(stream, mode, worldScaled_);
    FIO_WriteChar(stream, mode, displayKind_);
    for (int i = 0; i < 4; ++i)
        FIO_WriteLong(stream, mode, 0);

    ColorPlanes planes;
    const bool withPlanes = !prefs_Port().NativeOnly() && !bitmap_.IsNull() &&
                            win_BitmapToPlanes(&bitmap_, &planes, nullptr, true);
    FIO_WriteLong(stream, mode, withPlanes ? planes.r.length : 0);
    FIO_WriteLong(stream, mode, withPlanes ? planes.g.length : 0);
    FIO_WriteLong(stream, mode, withPlanes ? planes.b.length : 0);
    if (withPlanes)
        for (const ColorPlane* plane : {&planes.r, &planes.g, &planes.b})
            FIO_WriteRaw(stream, mode, plane->bytes.data(), plane->bytes.size());

    if (version >= 2) {
        const bool withPixels = pixels_.size() == static_cast<std::size_t>(width_) * height_ * 4;
        FIO_WriteLong(stream, mode, width_);
        FIO_WriteLong(stream, mode, height_);
        FIO_WriteLong(stream, mode, withPixels ? static_cast<int32_t>(pixels_.size()) : 0);
        FIO_WriteLong(stream, mode, withPixels ? bitsPerPixel_ : 0);
        if (withPixels)
            WriteByteRun(stream, mode, pixels_);
        const int32_t count = std::min(NumDefPts(), kMaxDefPoints);
        FIO_WriteLong(stream, mode, count);
        for (int32_t i = 0; i < count; ++i)
            RefPts(i).Write(stream, mode);
        if (version >= kVersionOverlay) {
            FIO_WriteDouble(stream, mode, overlayX_);
            FIO_WriteDouble(stream, mode, overlayY_);
        }
    }
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int PictClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    if (head.version < 1 || head.version > kVersionOverlay)
        return ENT_READ_DECLINED;
    const long end = FIO_BlockEnd(stream, head);
    const auto failed = [&] { return FIO_Failed(stream) ? ENT_READ_FAILED : ENT_READ_DECLINED; };

    FileSpec spec;
    spec.name = ReadField(stream, mode);
    spec.folder = ReadField(stream, mode);
    spec.volume = FIO_ReadShort(stream, mode);
    spec.directory = FIO_ReadLong(stream, mode);
    spec.reserved = FIO_ReadShort(stream, mode);
    spec.untitled = spec.name.empty() ? 1 : 0;
    FIO_ReadLong(stream, mode);  // a value of the original's record no field keeps
    int width = FIO_ReadShort(stream, mode);
    int height = FIO_ReadShort(stream, mode);
    const uint8_t scaled = FIO_ReadChar(stream, mode);
    const uint8_t display = FIO_ReadChar(stream, mode);
    FIO_ReadLong(stream, mode);  // a packed image's address: never used
    const int32_t packedSize = FIO_ReadLong(stream, mode);
    FIO_ReadLong(stream, mode);  // a bitmap handle: never used
    const int32_t embeddedSize = FIO_ReadLong(stream, mode);
    std::array<int32_t, 3> planeSizes{};
    for (int32_t& size : planeSizes)
        size = FIO_ReadLong(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    if (packedSize < 0 || embeddedSize < 0 || packedSize > Left(stream, end))
        return ENT_READ_DECLINED;

    // A packed image of an old file is stepped over: nothing of this program
    // reads it, and the writer does not keep it.
    std::vector<uint8_t> skipped;
    if (packedSize > 0 && !ReadRawRun(stream, mode, static_cast<std::size_t>(packedSize), &skipped))
        return failed();
    Win2dImage bitmap;
    if (embeddedSize > 0) {
        const long before = std::ftell(stream);
        if (embeddedSize > Left(stream, end) || !win_ReadBitmapRecord(stream, mode, &bitmap) ||
            std::ftell(stream) - before != embeddedSize)
            return failed();
    }

    int64_t pixels = width >= 1 && height >= 1 ? int64_t{width} * height : 0;
    ColorPlanes planes;
    std::array<ColorPlane*, 3> plane = {&planes.r, &planes.g, &planes.b};
    for (int i = 0; i < 3; ++i) {
        const int64_t n = PlaneBytes(planeSizes[i], pixels);
        if (n < 0 || n > Left(stream, end))
            return ENT_READ_DECLINED;
        plane[i]->length = planeSizes[i];
        if (n > 0 && !ReadRawRun(stream, mode, static_cast<std::size_t>(n), &plane[i]->bytes))
            return failed();
    }
    if (width < 1 || height < 1) {
        int bw = 0, bh = 0;
        if (!win_GetBitmapSize(&bitmap, &bw, &bh) || bw > INT16_MAX || bh > INT16_MAX)
            return ENT_READ_DECLINED;  // a picture without an image
        width = bw;
        height = bh;
    }
    const bool allPlanes = planeSizes[0] != 0 && planeSizes[1] != 0 && planeSizes[2] != 0;
    if (allPlanes && bitmap.IsNull()) {
        int16_t kind = 0;
        if (!win_PlanesToBitmap(planes, width, height, &bitmap, &kind, true))
            return ENT_READ_DECLINED;
    }

    std::vector<uint8_t> buffer;
    int32_t bits = 0;
    std::vector<Pt3D> points;
    double ox = 0.0, oy = 0.0;
    if (head.version >= 2) {
        const int32_t w = FIO_ReadLong(stream, mode);
        const int32_t h = FIO_ReadLong(stream, mode);
        const int32_t size = FIO_ReadLong(stream, mode);
        bits = FIO_ReadLong(stream, mode);
        if (FIO_Failed(stream))
            return ENT_READ_FAILED;
        if (w < 1 || h < 1 || w > INT16_MAX || h > INT16_MAX)
            return ENT_READ_DECLINED;
        // The pixel buffer is the picture's size exactly (or absent).
        if (size != 0 && (int64_t{size} != int64_t{w} * h * 4 || size > Left(stream, end)))
            return ENT_READ_DECLINED;
        if (!ReadByteRun(stream, mode, static_cast<std::size_t>(size), &buffer))
            return failed();
        width = w;
        height = h;
        if (size == 0)
            bits = 0;
        const int32_t count = FIO_ReadLong(stream, mode);
        if (FIO_Failed(stream))
            return ENT_READ_FAILED;
        if (count < 0 || count > kMaxDefPoints || count > Left(stream, end))
            return ENT_READ_DECLINED;
        points.resize(static_cast<std::size_t>(count));
        for (Pt3D& p : points)
            p.Read(stream, mode);
        if (head.version >= kVersionOverlay) {
            ox = FIO_ReadDouble(stream, mode);
            oy = FIO_ReadDouble(stream, mode);
        }
        if (FIO_Failed(stream))
            return ENT_READ_FAILED;
    }
    if (Left(stream, end) < 0)
        return ENT_READ_DECLINED;

    ReleaseImage();
    file_ = spec;
    width_ = static_cast<int16_t>(width);
    height_ = static_cast<int16_t>(height);
    worldScaled_ = scaled;
    displayKind_ = display;
    bitmap_ = bitmap;
    pixels_ = std::move(buffer);
    bitsPerPixel_ = pixels_.empty() ? 0 : bits;
    if (!points.empty())
        AssignPts(points.data(), static_cast<int32_t>(points.size()));
    overlayX_ = ox;
    overlayY_ = oy;
    return ENT_READ_OK;
}
