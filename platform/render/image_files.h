// Image files: reading picture files into RGBA pixels and writing pixels to
// picture files, through FreeImage.
//
// Pixels cross this layer as ImgPixels: four bytes red, green, blue, alpha a
// pixel, rows from the bottom row of the image upward (the order in which the
// library keeps its scan lines). No FreeImage type appears here.
//
// Formats are the library's format numbers (the IMG_* constants); a negative
// format names no format this layer can read or write, and every operation
// refuses it with a message instead of writing something else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The library's format numbers, as picture code stores them.
enum ImgFormat : int {
    IMG_UNKNOWN = -1,
    IMG_BMP = 0,
    IMG_ICO = 1,
    IMG_JPEG = 2,
    IMG_JNG = 3,
    IMG_KOALA = 4,
    IMG_LBM = 5,
    IMG_MNG = 6,
    IMG_PBM = 7,
    IMG_PBMRAW = 8,
    IMG_PCD = 9,
    IMG_PCX = 10,
    IMG_PGM = 11,
    IMG_PGMRAW = 12,
    IMG_PNG = 13,
    IMG_PPM = 14,
    IMG_PPMRAW = 15,
    IMG_RAS = 16,
    IMG_TARGA = 17,
    IMG_TIFF = 18,
    IMG_WBMP = 19,
    IMG_PSD = 20,
    IMG_CUT = 21,
    IMG_XBM = 22,
    IMG_XPM = 23,
    IMG_DDS = 24,
    IMG_GIF = 25,
    IMG_HDR = 26,
    IMG_FAXG3 = 27,
    IMG_SGI = 28,
};

struct ImgPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width x height x 4 bytes, rows from the bottom
};

// The largest image this layer reads (pixels): larger files are refused before
// their pixels are copied.
inline constexpr int64_t img_kMaxPixels = int64_t{1} << 28;

// The format of a file judged by its contents; IMG_UNKNOWN when the library
// recognises none or the file cannot be opened.
int img_FileFormat(const std::string& path);

// The width and height of the picture file from its header alone, without
// reading its pixels (formats that cannot load a header alone are read
// whole); false, the outputs unchanged, for a file no format reads.
bool img_ReadSize(const std::string& path, int* width, int* height);

// Reads the file as the given format. An image of more than 32 bits a pixel
// is tone-mapped (Drago 2003) first; every image is made 32-bit; when no pixel
// has a nonzero alpha, every alpha becomes 255. False, out unchanged and a
// message in *message (may be null), for a negative format, a file the library
// cannot read, or an image over img_kMaxPixels.
// With maxSide above 0, an image with a longer side is resampled (Catmull-Rom)
// to img_FittedSize before it is made 32-bit, so that only the decoded image
// and the fitted one are ever held.
bool img_Read(const std::string& path, int format, ImgPixels* out, std::string* message, int maxSide = 0);

// Reads an image file held in memory, its format judged by its contents, as
// img_Read does. False, out unchanged and a message, for no bytes, bytes of
// no format the library knows or cannot read, or an image over img_kMaxPixels.
bool img_ReadBuffer(const uint8_t* bytes, std::size_t size, ImgPixels* out, std::string* message,
                    int maxSide = 0);

// The size that fits an image into maxSide: the longer side becomes maxSide
// and the other is scaled in proportion, truncated (at least 1); a size that
// fits already is kept.
std::pair<int, int> img_FittedSize(int width, int height, int maxSide);

// Writes the pixels as the given format after the format's conversion: ICO
// rescaled to 128 x 128 (Catmull-Rom); JPEG and PPM made 24-bit; PGM made
// 8-bit grey; PBM and WBMP dithered to black and white (Floyd-Steinberg); GIF made 24-bit and quantized (Wu);
// HDR made floating-point RGB; any other format as 32 bits, or as 24 when the format cannot store 32. The
// file is written beside the target and renamed over it only when complete. False with a message for a
// negative format, pixels that do not match their size, or a write the library or the file system refused;
// the target is then untouched.
bool img_Write(const std::string& path, int format, const ImgPixels& pixels, std::string* message);

// Whether the library can write the format at all (its own writing test);
// false for a negative or unknown format and when the library cannot be
// loaded. The formats that only read (G3, IFF/LBM, KOALA, MNG, PCD, PCX, RAS,
// SGI, XBM with FreeImage 3.18) answer false, so no one offers them for
// writing.
bool img_CanWrite(int format);

// Pixels kept in a caller's own buffer, laid out as ImgPixels (rgba holds
// width x height x 4 bytes, rows from the bottom): a write from them copies
// them only into the library's bitmap.
struct ImgPixelsView {
    int width = 0;
    int height = 0;
    const uint8_t* rgba = nullptr;
    std::size_t size = 0;  // bytes at rgba
};
// img_Write from pixels held elsewhere.
bool img_WriteView(const std::string& path, int format, const ImgPixelsView& pixels, std::string* message);

// What a write may add: the JPEG quality (1 to 100, 0 for the library's
// default) and texts kept as the file's metadata (JPEG comment, TIFF artist
// and copyright tags).
struct ImgWriteOptions {
    int quality = 0;
    std::string credit;
    std::string copyright;
};
// img_Write with those options.
bool img_WriteWith(const std::string& path, int format, const ImgPixels& pixels,
                   const ImgWriteOptions& options, std::string* message);

// The pixels resampled to width x height (Catmull-Rom); false for a size below
// 1 or pixels that do not match their size.
bool img_Rescale(const ImgPixels& pixels, int width, int height, ImgPixels* out);

// Converts an image file into another format: the source is read as loaded
// (tone-mapped to 32 bits when deeper, made 32-bit when below 8 bits), then
// written as img_Write does. False with a message when either format is
// negative or the read or the write fails.
bool img_Convert(const std::string& source, int sourceFormat, const std::string& target, int targetFormat,
                 std::string* message);
