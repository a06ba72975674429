// Device-independent bitmaps: the Windows bitmap layout in which window
// snapshots are written as files and sound and picture entities keep their
// bitmaps inside native documents.
//
// A bitmap file or record is a 14-byte file header ("BM", total size, two zero
// words, offset of the pixel rows), an info header (40 bytes; reading also takes
// the 12-byte core form), a colour table (four bytes blue, green, red, 0 an
// entry; three in the core form) and the pixel rows, bottom row first, each
// padded to four bytes. All numbers are little-endian.
//
// Writing takes the depth from the bitmap: 1 (monochrome images), 8 (indexed
// images, with a 256-entry table), 16 (RGB555), 24 (RGB888) or 32 (all others).
// Reading checks everything it takes from the bytes: the header size (40 or
// 12), the depth (1, 4, 8, 16, 24 or 32), no compression, the colour count
// (at most 2^depth, and 256), the sizes (at most 2^28 pixels) and that the table
// and every row lie inside the bytes given; anything else is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modeling/win2d/win2d_image.h"

inline constexpr std::size_t DIB_FILE_HEADER_SIZE = 14;
inline constexpr std::size_t DIB_INFO_HEADER_SIZE = 40;
inline constexpr std::size_t DIB_CORE_HEADER_SIZE = 12;

// A bitmap in the packed form: info header and colour table, then the rows.
struct PackedDib {
    std::vector<uint8_t> info;  // header and colour table
    std::vector<uint8_t> rows;
    uint32_t colors = 0;  // entries of the table
    std::size_t Size() const { return info.size() + rows.size(); }
};

// The packed form of a bitmap; false for a null bitmap.
bool win2d_EncodeDib(const Win2dImage& bitmap, PackedDib* out);
// The 14-byte file header of a packed bitmap: total size = 14 + its size, pixel
// offset = 14 + its header and table.
std::vector<uint8_t> win2d_DibFileHeader(const PackedDib& dib);

// The fields of a file header, checked: "BM", a total size of at least the
// offset, an offset past the headers. False for anything else.
struct DibFileHeader {
    uint32_t size = 0;
    uint32_t offset = 0;
};
bool win2d_ParseDibFileHeader(const uint8_t* bytes, DibFileHeader* out);
// The picture of an info header with its table (info, which may run on to the
// pixel offset) and its rows (pixels), as a 32-bit image; false when the
// checks above fail.
bool win2d_DecodeDib(const uint8_t* info, std::size_t infoSize, const uint8_t* pixels, std::size_t pixelsSize,
                     Win2dImage* out);
