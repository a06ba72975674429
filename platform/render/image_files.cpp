// Image files through FreeImage (see image_files.h). Every FreeImage bitmap is
// held by an owner that unloads it, so no error path leaks one.
//
// FreeImage is loaded when an image file is first read or written, not with
// the program: with its codecs (OpenEXR, LibRaw, JPEG XR, TIFF, WebP, ...) it
// is some twenty libraries whose loading and relocation every start would pay
// and few sessions use.
#include "platform/render/image_files.h"

#include <FreeImage.h>
#include <unistd.h>
#include <filesystem>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>

#include "platform/filesys/tempbeside.h"
#include "platform/firstuse/first_use.h"

static_assert(int{IMG_BMP} == int{FIF_BMP} && int{IMG_JPEG} == int{FIF_JPEG} &&
              int{IMG_PNG} == int{FIF_PNG} && int{IMG_TIFF} == int{FIF_TIFF} &&
              int{IMG_XPM} == int{FIF_XPM} && int{IMG_GIF} == int{FIF_GIF} && int{IMG_HDR} == int{FIF_HDR} &&
              int{IMG_SGI} == int{FIF_SGI} && int{IMG_FAXG3} == int{FIF_FAXG3} &&
              int{IMG_WBMP} == int{FIF_WBMP} && int{IMG_ICO} == int{FIF_ICO});

namespace {

// The library's entry points, found once by name; all null when the library
// could not be loaded, and then `error` says why.
struct FreeImageLibrary {
    decltype(&FreeImage_Allocate) Allocate = nullptr;
    decltype(&FreeImage_Clone) Clone = nullptr;
    decltype(&FreeImage_CloseMemory) CloseMemory = nullptr;
    decltype(&FreeImage_ColorQuantize) ColorQuantize = nullptr;
    decltype(&FreeImage_ConvertTo24Bits) ConvertTo24Bits = nullptr;
    decltype(&FreeImage_ConvertTo32Bits) ConvertTo32Bits = nullptr;
    decltype(&FreeImage_ConvertToGreyscale) ConvertToGreyscale = nullptr;
    decltype(&FreeImage_ConvertToRGBF) ConvertToRGBF = nullptr;
    decltype(&FreeImage_Dither) Dither = nullptr;
    decltype(&FreeImage_FIFSupportsExportBPP) FIFSupportsExportBPP = nullptr;
    decltype(&FreeImage_FIFSupportsWriting) FIFSupportsWriting = nullptr;
    decltype(&FreeImage_GetBPP) GetBPP = nullptr;
    decltype(&FreeImage_GetFIFCount) GetFIFCount = nullptr;
    decltype(&FreeImage_GetFileType) GetFileType = nullptr;
    decltype(&FreeImage_GetFileTypeFromMemory) GetFileTypeFromMemory = nullptr;
    decltype(&FreeImage_GetHeight) GetHeight = nullptr;
    decltype(&FreeImage_GetImageType) GetImageType = nullptr;
    decltype(&FreeImage_GetScanLine) GetScanLine = nullptr;
    decltype(&FreeImage_GetWidth) GetWidth = nullptr;
    decltype(&FreeImage_HasPixels) HasPixels = nullptr;
    decltype(&FreeImage_Invert) Invert = nullptr;
    decltype(&FreeImage_Load) Load = nullptr;
    decltype(&FreeImage_LoadFromMemory) LoadFromMemory = nullptr;
    decltype(&FreeImage_OpenMemory) OpenMemory = nullptr;
    decltype(&FreeImage_Rescale) Rescale = nullptr;
    decltype(&FreeImage_Save) Save = nullptr;
    decltype(&FreeImage_SetMetadataKeyValue) SetMetadataKeyValue = nullptr;
    decltype(&FreeImage_SetOutputMessage) SetOutputMessage = nullptr;
    decltype(&FreeImage_ToneMapping) ToneMapping = nullptr;
    decltype(&FreeImage_Unload) Unload = nullptr;
    bool loaded = false;
    std::string error;
};

// The soname of the library the program is built against (its major version).
constexpr const char* kFreeImageSoname = "libfreeimage.so.3";

// Loads the library and binds its entry points; the library then stays
// loaded for the rest of the process.
FreeImageLibrary OpenFreeImage() {
    FreeImageLibrary lib;
    const firstuse::Library handle = firstuse::OpenSystem(kFreeImageSoname);
    if (!handle.Open()) {
        lib.error = handle.error;
        return lib;
    }
    const bool all = firstuse::Bind(handle, "FreeImage_Allocate", &lib.Allocate) &&
                     firstuse::Bind(handle, "FreeImage_Clone", &lib.Clone) &&
                     firstuse::Bind(handle, "FreeImage_CloseMemory", &lib.CloseMemory) &&
                     firstuse::Bind(handle, "FreeImage_GetFileTypeFromMemory", &lib.GetFileTypeFromMemory) &&
                     firstuse::Bind(handle, "FreeImage_LoadFromMemory", &lib.LoadFromMemory) &&
                     firstuse::Bind(handle, "FreeImage_OpenMemory", &lib.OpenMemory) &&
                     firstuse::Bind(handle, "FreeImage_ColorQuantize", &lib.ColorQuantize) &&
                     firstuse::Bind(handle, "FreeImage_ConvertTo24Bits", &lib.ConvertTo24Bits) &&
                     firstuse::Bind(handle, "FreeImage_ConvertTo32Bits", &lib.ConvertTo32Bits) &&
                     firstuse::Bind(handle, "FreeImage_ConvertToGreyscale", &lib.ConvertToGreyscale) &&
                     firstuse::Bind(handle, "FreeImage_ConvertToRGBF", &lib.ConvertToRGBF) &&
                     firstuse::Bind(handle, "FreeImage_Dither", &lib.Dither) &&
                     firstuse::Bind(handle, "FreeImage_FIFSupportsExportBPP", &lib.FIFSupportsExportBPP) &&
                     firstuse::Bind(handle, "FreeImage_FIFSupportsWriting", &lib.FIFSupportsWriting) &&
                     firstuse::Bind(handle, "FreeImage_GetBPP", &lib.GetBPP) &&
                     firstuse::Bind(handle, "FreeImage_GetFIFCount", &lib.GetFIFCount) &&
                     firstuse::Bind(handle, "FreeImage_GetFileType", &lib.GetFileType) &&
                     firstuse::Bind(handle, "FreeImage_GetHeight", &lib.GetHeight) &&
                     firstuse::Bind(handle, "FreeImage_GetImageType", &lib.GetImageType) &&
                     firstuse::Bind(handle, "FreeImage_GetScanLine", &lib.GetScanLine) &&
                     firstuse::Bind(handle, "FreeImage_GetWidth", &lib.GetWidth) &&
                     firstuse::Bind(handle, "FreeImage_HasPixels", &lib.HasPixels) &&
                     firstuse::Bind(handle, "FreeImage_Invert", &lib.Invert) &&
                     firstuse::Bind(handle, "FreeImage_Load", &lib.Load) &&
                     firstuse::Bind(handle, "FreeImage_Rescale", &lib.Rescale) &&
                     firstuse::Bind(handle, "FreeImage_Save", &lib.Save) &&
                     firstuse::Bind(handle, "FreeImage_SetMetadataKeyValue", &lib.SetMetadataKeyValue) &&
                     firstuse::Bind(handle, "FreeImage_SetOutputMessage", &lib.SetOutputMessage) &&
                     firstuse::Bind(handle, "FreeImage_ToneMapping", &lib.ToneMapping) &&
                     firstuse::Bind(handle, "FreeImage_Unload", &lib.Unload);
    if (!all) {
        lib = FreeImageLibrary();
        lib.error = std::string(kFreeImageSoname) + " lacks an entry point the program uses";
        return lib;
    }
    lib.loaded = true;
    return lib;
}

const FreeImageLibrary& Fi() {
    static const FreeImageLibrary lib = OpenFreeImage();
    return lib;
}

// Whether the library is there; otherwise the message says why not.
bool LibraryReady(std::string* message) {
    if (Fi().loaded)
        return true;
    if (message != nullptr)
        *message = "The image library cannot be loaded (" + Fi().error + ")";
    return false;
}

struct Unload {
    void operator()(FIBITMAP* dib) const { Fi().Unload(dib); }
};
using Dib = std::unique_ptr<FIBITMAP, Unload>;

// The library reports its failures through one callback; the last message of
// the calling thread is kept so that the caller's message can name it.
thread_local std::string t_libraryMessage;

void OnLibraryMessage(FREE_IMAGE_FORMAT, const char* text) {
    t_libraryMessage = text != nullptr ? text : "";
}

void EnsureHandler() {
    static const bool installed = [] {
        Fi().SetOutputMessage(&OnLibraryMessage);
        return true;
    }();
    (void)installed;
}

bool Fail(std::string* message, const std::string& text) {
    if (message != nullptr) {
        *message = text;
        if (!t_libraryMessage.empty())
            *message += " (" + t_libraryMessage + ")";
    }
    return false;
}

bool ValidFormat(int format) {
    return format >= 0 && format < Fi().GetFIFCount();
}

ImgPixelsView ViewOf(const ImgPixels& p) {
    return ImgPixelsView{p.width, p.height, p.rgba.data(), p.rgba.size()};
}

bool PixelsMatch(const ImgPixelsView& p) {
    return p.width >= 1 && p.height >= 1 && int64_t{p.width} * p.height <= img_kMaxPixels &&
           p.rgba != nullptr &&
           p.size == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
}

bool PixelsMatch(const ImgPixels& p) {
    return PixelsMatch(ViewOf(p));
}

// A tone-mapped copy of an image deeper than 32 bits, else the image itself.
Dib ToneMapped(Dib dib) {
    if (dib && Fi().GetBPP(dib.get()) > 32)
        return Dib(Fi().ToneMapping(dib.get(), FITMO_DRAGO03, 0, 0));
    return dib;
}

Dib To32(Dib dib) {
    if (!dib)
        return dib;
    if (Fi().GetImageType(dib.get()) == FIT_BITMAP && Fi().GetBPP(dib.get()) == 32)
        return dib;
    return Dib(Fi().ConvertTo32Bits(dib.get()));
}

bool FromDib(FIBITMAP* dib, ImgPixels* out) {
    const int w = static_cast<int>(Fi().GetWidth(dib));
    const int h = static_cast<int>(Fi().GetHeight(dib));
    if (w < 1 || h < 1 || int64_t{w} * h > img_kMaxPixels)
        return false;
    ImgPixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        const BYTE* line = Fi().GetScanLine(dib, y);
        uint8_t* to = p.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x, line += 4, to += 4) {
            to[0] = line[FI_RGBA_RED];
            to[1] = line[FI_RGBA_GREEN];
            to[2] = line[FI_RGBA_BLUE];
            to[3] = line[FI_RGBA_ALPHA];
            anyAlpha = anyAlpha || to[3] != 0;
        }
    }
    if (!anyAlpha)
        for (std::size_t i = 3; i < p.rgba.size(); i += 4)
            p.rgba[i] = 255;
    *out = std::move(p);
    return true;
}

Dib ToDib(const ImgPixelsView& p) {
    Dib dib(Fi().Allocate(p.width, p.height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!dib)
        return dib;
    for (int y = 0; y < p.height; ++y) {
        BYTE* line = Fi().GetScanLine(dib.get(), y);
        const uint8_t* from = p.rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) * 4;
        for (int x = 0; x < p.width; ++x, line += 4, from += 4) {
            line[FI_RGBA_RED] = from[0];
            line[FI_RGBA_GREEN] = from[1];
            line[FI_RGBA_BLUE] = from[2];
            line[FI_RGBA_ALPHA] = from[3];
        }
    }
    return dib;
}

// The image as the target format takes it (the conversion table of
// img_Write); null when a conversion fails.
Dib ConvertForFormat(FIBITMAP* dib, int format) {
    switch (format) {
        case FIF_ICO:
            return Dib(Fi().Rescale(dib, 128, 128, FILTER_CATMULLROM));
        case FIF_JPEG:
        case FIF_PPM:
            return Dib(Fi().ConvertTo24Bits(dib));
        // The library writes the netpbm kind of the pixels' depth, whatever
        // the format asked: a 24-bit PGM or PBM would be a colour PPM under
        // their names. PGM takes grey levels, PBM black and white.
        case FIF_PGM:
            return Dib(Fi().ConvertToGreyscale(dib));
        case FIF_PBM: {
            // The library writes a black-and-white image's bits as they are,
            // where PBM counts 1 as black: inverted first, the file reads
            // back as the picture was.
            Dib mono(Fi().Dither(dib, FID_FS));
            if (mono && !Fi().Invert(mono.get()))
                return Dib();
            return mono;
        }
        case FIF_WBMP:
            return Dib(Fi().Dither(dib, FID_FS));
        case FIF_GIF: {
            Dib rgb(Fi().ConvertTo24Bits(dib));
            return rgb ? Dib(Fi().ColorQuantize(rgb.get(), FIQ_WUQUANT)) : Dib();
        }
        case FIF_HDR:
            return Dib(Fi().ConvertToRGBF(dib));
        default:
            break;
    }
    const FREE_IMAGE_FORMAT fif = static_cast<FREE_IMAGE_FORMAT>(format);
    const unsigned bpp = Fi().GetBPP(dib);
    // Formats that store no 32-bit pixels (XPM among them) would refuse the
    // image outright; they take its 24-bit form.
    if (Fi().GetImageType(dib) == FIT_BITMAP && !Fi().FIFSupportsExportBPP(fif, static_cast<int>(bpp)) &&
        Fi().FIFSupportsExportBPP(fif, 24))
        return Dib(Fi().ConvertTo24Bits(dib));
    return Dib(Fi().Clone(dib));
}

// Saves beside the target under a unique name (with the target's extension,
// which some of the library's writers look at), then renames it over the
// target, so a failed save never leaves the user's file cut short.
bool SaveDib(FIBITMAP* dib, int format, const std::string& path, std::string* message, int flags = 0) {
    const FREE_IMAGE_FORMAT fif = static_cast<FREE_IMAGE_FORMAT>(format);
    if (!Fi().FIFSupportsWriting(fif))
        return Fail(message, "The image format cannot be written");
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    const std::string extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot) : "";
    TempBeside temp(path, extension);
    if (!temp.IsOpen())
        return Fail(message, "The image file cannot be created: " + path + " (" + std::strerror(errno) + ")");
    if (!Fi().Save(fif, dib, temp.Path().c_str(), flags))
        return Fail(message, "The image could not be written: " + path);
    if (!temp.Commit())
        return Fail(message, "The image file cannot be replaced: " + path);
    return true;
}

// No codec the library reads packs more than about a thousand pixels into a
// byte (deflate's limit is 1032 to 1), so a file that claims more pixels than
// that for its length is damaged, however small the file: it would make the
// library allocate gigabytes for a few bytes. Small images are never judged
// by this.
constexpr int64_t kMostPixelsPerByte = 1100;
constexpr int64_t kPixelsAlwaysReadable = int64_t{1} << 20;

// Whether the image's size is one the layer reads: at least one pixel, at
// most img_kMaxPixels, and no more than its file of `bytes` can hold. A
// header loaded without its pixels answers too.
bool SizeReadable(FIBITMAP* dib, uint64_t bytes) {
    const int64_t pixels = int64_t{Fi().GetWidth(dib)} * Fi().GetHeight(dib);
    if (pixels < 1 || pixels > img_kMaxPixels)
        return false;
    return pixels <= kPixelsAlwaysReadable ||
           static_cast<uint64_t>(pixels) <= bytes * static_cast<uint64_t>(kMostPixelsPerByte);
}

// A TGA keeps its image ID and colour map between its 18-byte header and its
// pixels, their lengths given by the header. The library's reader trusts those
// lengths: when they run past the end of the bytes it hands back a picture that
// faults at its first use. Such a file is cut short and is refused before the
// library reads it. `head` holds the file's first bytes, `fileBytes` its length.
constexpr std::size_t kTgaHeaderBytes = 18;

bool TgaPartsFit(const uint8_t* head, std::size_t headBytes, uint64_t fileBytes) {
    if (headBytes < kTgaHeaderBytes)
        return false;
    const uint64_t idBytes = head[0];
    const uint64_t mapEntries = head[5] | (uint64_t{head[6]} << 8);
    const uint64_t mapBytes = head[1] != 0 ? mapEntries * ((uint64_t{head[7]} + 7) / 8) : 0;
    return kTgaHeaderBytes + idBytes + mapBytes <= fileBytes;
}

bool TgaFileFits(const std::string& path, uint64_t fileBytes) {
    uint8_t head[kTgaHeaderBytes] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return TgaPartsFit(head, static_cast<std::size_t>(in.gcount()), fileBytes);
}

uint64_t FileBytes(const std::string& path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<uint64_t>(bytes);
}

Dib LoadDib(const std::string& path, int format, std::string* message) {
    if (!LibraryReady(message))
        return Dib();
    EnsureHandler();
    t_libraryMessage.clear();
    if (!ValidFormat(format)) {
        Fail(message, "The image format is not known: " + path);
        return Dib();
    }
    if (format == FIF_TARGA && !TgaFileFits(path, FileBytes(path))) {
        Fail(message, "The image file is cut short: " + path);
        return Dib();
    }
    // The header first: a file that claims a size the layer does not read is
    // refused before the library allocates its pixels. A format that cannot
    // load its header alone hands back the whole image, which is kept.
    Dib dib(Fi().Load(static_cast<FREE_IMAGE_FORMAT>(format), path.c_str(), FIF_LOAD_NOPIXELS));
    if (dib && !SizeReadable(dib.get(), FileBytes(path))) {
        Fail(message, "The image is too large: " + path);
        return Dib();
    }
    if (dib && !Fi().HasPixels(dib.get()))
        dib.reset(Fi().Load(static_cast<FREE_IMAGE_FORMAT>(format), path.c_str(), 0));
    if (!dib)
        Fail(message, "The image could not be read: " + path);
    return dib;
}

}  // namespace

bool img_ReadSize(const std::string& path, int* width, int* height) {
    if (!LibraryReady(nullptr))
        return false;
    EnsureHandler();
    const FREE_IMAGE_FORMAT fif = Fi().GetFileType(path.c_str(), 0);
    if (fif == FIF_UNKNOWN || (fif == FIF_TARGA && !TgaFileFits(path, FileBytes(path))))
        return false;
    Dib dib(Fi().Load(fif, path.c_str(), FIF_LOAD_NOPIXELS));
    if (!dib)
        return false;
    if (width != nullptr)
        *width = static_cast<int>(Fi().GetWidth(dib.get()));
    if (height != nullptr)
        *height = static_cast<int>(Fi().GetHeight(dib.get()));
    return true;
}

int img_FileFormat(const std::string& path) {
    if (!LibraryReady(nullptr))
        return IMG_UNKNOWN;
    EnsureHandler();
    const FREE_IMAGE_FORMAT fif = Fi().GetFileType(path.c_str(), 0);
    return fif == FIF_UNKNOWN ? IMG_UNKNOWN : static_cast<int>(fif);
}

namespace {

// The loaded image as 32-bit pixels, refused when it is larger than the layer
// reads. A side above maxSide (when set) is resampled first, while the image
// still has its own depth, so that the full-size image is never copied.
bool FromLoaded(Dib dib, int maxSide, const std::string& what, ImgPixels* out, std::string* message) {
    const int w = static_cast<int>(Fi().GetWidth(dib.get()));
    const int h = static_cast<int>(Fi().GetHeight(dib.get()));
    const int64_t pixels = int64_t{w} * h;
    if (pixels < 1 || pixels > img_kMaxPixels)
        return Fail(message, "The image is too large: " + what);
    dib = ToneMapped(std::move(dib));
    if (dib && maxSide > 0 && (w > maxSide || h > maxSide)) {
        const auto [fw, fh] = img_FittedSize(w, h, maxSide);
        dib = Dib(Fi().Rescale(dib.get(), fw, fh, FILTER_CATMULLROM));
        if (!dib)
            return Fail(message, "The image could not be resampled: " + what);
    }
    dib = To32(std::move(dib));
    if (!dib || !FromDib(dib.get(), out))
        return Fail(message, "The image could not be converted: " + what);
    return true;
}

}  // namespace

std::pair<int, int> img_FittedSize(int width, int height, int maxSide) {
    if (width <= maxSide && height <= maxSide)
        return {width, height};
    if (width >= height)
        return {maxSide, std::max(1, static_cast<int>(static_cast<int64_t>(height) * maxSide / width))};
    return {std::max(1, static_cast<int>(static_cast<int64_t>(width) * maxSide / height)), maxSide};
}

bool img_Read(const std::string& path, int format, ImgPixels* out, std::string* message, int maxSide) {
    if (out == nullptr)
        return false;
    Dib dib = LoadDib(path, format, message);
    if (!dib)
        return false;
    return FromLoaded(std::move(dib), maxSide, path, out, message);
}

bool img_ReadBuffer(const uint8_t* bytes, std::size_t size, ImgPixels* out, std::string* message,
                    int maxSide) {
    if (out == nullptr || !LibraryReady(message))
        return false;
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX))
        return Fail(message, "The image holds no bytes to read");
    EnsureHandler();
    t_libraryMessage.clear();
    // The library takes the memory as writable but only reads it here.
    FIMEMORY* memory = Fi().OpenMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size));
    if (memory == nullptr)
        return Fail(message, "Not enough memory to read the image");
    const FREE_IMAGE_FORMAT format = Fi().GetFileTypeFromMemory(memory, static_cast<int>(size));
    if (format == FIF_TARGA && !TgaPartsFit(bytes, size, size)) {
        Fi().CloseMemory(memory);
        return Fail(message, "The image is cut short");
    }
    Dib dib;
    if (format != FIF_UNKNOWN)
        dib.reset(Fi().LoadFromMemory(format, memory, FIF_LOAD_NOPIXELS));
    Fi().CloseMemory(memory);
    // As for files: the size is judged from the header before any pixels are
    // allocated, and the bytes are read again in full only then.
    if (dib && !SizeReadable(dib.get(), size))
        return Fail(message, "The image is too large: the image");
    if (dib && !Fi().HasPixels(dib.get())) {
        memory = Fi().OpenMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size));
        if (memory == nullptr)
            return Fail(message, "Not enough memory to read the image");
        dib.reset(Fi().LoadFromMemory(format, memory, 0));
        Fi().CloseMemory(memory);
    }
    if (!dib)
        return Fail(message,
                    format == FIF_UNKNOWN ? "The image format is not known" : "The image could not be read");
    return FromLoaded(std::move(dib), maxSide, "the image", out, message);
}

namespace {

std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// An XMP packet naming the creator and the rights.
std::string XmpPacket(const std::string& credit, const std::string& copyright) {
    return "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
           "<dc:creator><rdf:Seq><rdf:li>" +
           XmlEscaped(credit) +
           "</rdf:li></rdf:Seq></dc:creator><dc:rights><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
           XmlEscaped(copyright) +
           "</rdf:li></rdf:Alt></dc:rights></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

bool WriteFrom(const std::string& path, int format, const ImgPixelsView& pixels,
               const ImgWriteOptions& options, std::string* message) {
    if (!LibraryReady(message))
        return false;
    EnsureHandler();
    t_libraryMessage.clear();
    if (!ValidFormat(format))
        return Fail(message, "The image format is not known: " + path);
    if (!PixelsMatch(pixels))
        return Fail(message, "The picture holds no pixels to write");
    Dib dib = ToDib(pixels);
    if (!dib)
        return Fail(message, "Not enough memory to write the image");
    Dib converted = ConvertForFormat(dib.get(), format);
    if (!converted)
        return Fail(message, "The image could not be converted: " + path);
    const auto tag = [&](FREE_IMAGE_MDMODEL model, const char* key, const std::string& text) {
        if (!text.empty())
            Fi().SetMetadataKeyValue(model, converted.get(), key, text.c_str());
    };
    if (format == IMG_JPEG) {
        std::string comment = options.credit;
        if (!options.copyright.empty())
            comment += (comment.empty() ? "" : "\n") + options.copyright;
        tag(FIMD_COMMENTS, "Comment", comment);
    } else if (format == IMG_TIFF && (!options.credit.empty() || !options.copyright.empty())) {
        // The library writes a TIFF's XMP packet as it stands (its EXIF pass
        // drops tags it cannot place), so the texts go there.
        tag(FIMD_XMP, "XMLPacket", XmpPacket(options.credit, options.copyright));
    }
    const int flags = format == IMG_JPEG ? std::clamp(options.quality, 0, 100) : 0;
    return SaveDib(converted.get(), format, path, message, flags);
}

}  // namespace

bool img_CanWrite(int format) {
    return Fi().loaded && ValidFormat(format) &&
           Fi().FIFSupportsWriting(static_cast<FREE_IMAGE_FORMAT>(format));
}

bool img_Write(const std::string& path, int format, const ImgPixels& pixels, std::string* message) {
    return img_WriteWith(path, format, pixels, ImgWriteOptions(), message);
}

bool img_WriteView(const std::string& path, int format, const ImgPixelsView& pixels, std::string* message) {
    return WriteFrom(path, format, pixels, ImgWriteOptions(), message);
}

bool img_WriteWith(const std::string& path, int format, const ImgPixels& pixels,
                   const ImgWriteOptions& options, std::string* message) {
    return WriteFrom(path, format, ViewOf(pixels), options, message);
}

bool img_Rescale(const ImgPixels& pixels, int width, int height, ImgPixels* out) {
    if (out == nullptr || width < 1 || height < 1 || !PixelsMatch(pixels) || !LibraryReady(nullptr))
        return false;
    Dib dib = ToDib(ViewOf(pixels));
    if (!dib)
        return false;
    Dib scaled(Fi().Rescale(dib.get(), width, height, FILTER_CATMULLROM));
    scaled = To32(std::move(scaled));
    if (!scaled)
        return false;
    // The resampled alpha is kept as it is: a picture without any alpha was
    // made opaque when it was read.
    ImgPixels result;
    if (!FromDib(scaled.get(), &result))
        return false;
    *out = std::move(result);
    return true;
}

bool img_Convert(const std::string& source, int sourceFormat, const std::string& target, int targetFormat,
                 std::string* message) {
    if (!LibraryReady(message))
        return false;
    if (!ValidFormat(targetFormat))
        return Fail(message, "The image format is not known: " + target);
    Dib dib = LoadDib(source, sourceFormat, message);
    if (!dib)
        return false;
    if (Fi().GetBPP(dib.get()) > 32)
        dib = To32(ToneMapped(std::move(dib)));
    else if (Fi().GetBPP(dib.get()) < 8)
        dib = To32(std::move(dib));
    if (!dib)
        return Fail(message, "The image could not be converted: " + source);
    Dib converted = ConvertForFormat(dib.get(), targetFormat);
    if (!converted)
        return Fail(message, "The image could not be converted: " + target);
    return SaveDib(converted.get(), targetFormat, target, message);
}
