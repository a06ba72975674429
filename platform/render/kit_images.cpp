// The rendering kit's images, output drivers and the render entries that
// send a picture to the current driver (see kit_ops.h).
//
// A kit image is a RenImage behind a handle. File drivers write through
// img_WriteWith into a temporary file whose bytes are then copied into the
// driver's kit file, so a failed encode leaves the kit file as it was opened;
// LWI images are PNG bytes. Files are read from bytes, their format judged by
// their content.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/render/image_files.h"
#include "platform/render/kit_bitmap.h"
#include "platform/render/kit_state.h"

using namespace kit;

namespace {

// The largest image file read (bytes): well past any picture of ren_kMaxPixels.
constexpr std::streamoff kMostFileBytes = std::streamoff{2} << 30;

// The pointer leads into the kit's own table, so it is good only until that entry is erased.
// Handle 0 is what the creating calls return on failure, and a handle that is not in the table
// gives null.
Image* FindImage(LiHandle handle) {
    const auto found = S().images.find(handle);
    return found == S().images.end() ? nullptr : &found->second;
}

// Entries come into this table through LiDriverFindFromName alone, so a caller must have asked for
// a driver by name before any handle is found here.
Driver* FindDriver(LiHandle handle) {
    const auto found = S().drivers.find(handle);
    return found == S().drivers.end() ? nullptr : &found->second;
}

// A handle carried by a control value: a 32-bit id as an integer or as the
// address field of a POINTER record.
LiHandle HandleOf(const KitArgValue& value) {
    // The pointer itself is never followed: its address bits are cut to the width of a handle and
    // used as the id.
    if (value.type == KIT_POINTER)
        return static_cast<LiHandle>(reinterpret_cast<uintptr_t>(value.v.ptr));
    // Any type but KIT_POINTER is read through the 32-bit field, with no check that the value
    // really is an integer.
    return value.v.u32;
}

// The driver's own value of a control, else the global one; null when neither is set.
const KitArgValue* ControlOf(const Driver& driver, int32_t code) {
    // The driver's own setting hides the global one of the same code, even when its value is zero
    // or a null pointer.
    if (const auto own = driver.controls.find(code); own != driver.controls.end())
        return &own->second;
    // Global controls are stored in a record with the value inside it, whereas a driver stores the
    // bare value, hence the extra member here.
    if (const auto global = S().controls.find(code); global != S().controls.end())
        return &global->second.value;
    // Callers tell "not set" from "set to zero" by this null, and then use their own default or
    // refuse.
    return nullptr;
}

// Copies the picture for the encoders with its rows in reverse order, since the two picture types
// count rows from opposite ends. With a height of 3, row 0 lands in row 2, row 1 stays and row 2
// lands in row 0.
ImgPixels ToFile(const RenImage& image) {
    ImgPixels out;
    out.width = image.Width();
    out.height = image.Height();
    out.rgba.resize(image.Pixels().size());
    // Both sides hold four bytes a pixel with no padding, so a whole row can go in one copy.
    const size_t row = static_cast<size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(out.height - 1 - y) * row,
                    image.Pixels().data() + static_cast<size_t>(y) * row, row);
    return out;
}

// The reverse of ToFile, with the same flip of rows, so a picture written and read back keeps its
// upright. False means that the size could not be set, and then no rows are copied.
bool FromFile(const ImgPixels& in, RenImage* out) {
    // The size has to be set first, as it gives the pixel buffer that the rows are copied into.
    if (!out->SetSize(in.width, in.height))
        return false;
    const size_t row = static_cast<size_t>(in.width) * 4;
    for (int y = 0; y < in.height; ++y)
        std::memcpy(out->Pixels().data() + static_cast<size_t>(y) * row,
                    in.rgba.data() + static_cast<size_t>(in.height - 1 - y) * row, row);
    return true;
}

// Opens the file at its end, so the first position read is the size in bytes. An empty file counts
// as read and gives no bytes; LiImageReadBytes is what refuses it.
bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    // tellg answers -1 on failure, which the test below must catch before the value is turned into
    // an unsigned size.
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMostFileBytes)
        return false;
    bytes->resize(static_cast<size_t>(size));
    // The stream still stands at the end of the file, so without this step the read would get
    // nothing.
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes->data()), size));
}

// A unique temporary name, made and left empty; "" when none could be made.
std::string TemporaryName() {
    // An unset or empty TMPDIR falls back to /tmp.
    const char* folder = std::getenv("TMPDIR");
    std::string name =
        std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") + "/torvex-kit-XXXXXX";
    // mkstemp writes the final name over the X letters, so it needs a writable buffer with its own
    // closing zero.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back(0);
    const int fd = mkstemp(buffer.data());
    if (fd < 0)
        return std::string();
    // Only the name is wanted. The empty file stays behind, and the caller has to remove it.
    close(fd);
    return buffer.data();
}

// Encodes the picture for the file driver and appends the bytes to its kit file.
int32_t WriteToFile(const Driver& driver, const RenImage& picture) {
    // The two kinds that cannot be written are refused before the picture is looked at.
    // RenderToDriver relies on this order when it passes an empty picture just to get the right
    // error.
    if (driver.kind == DriverKind::qtvr)
        return Fail(LI_ERR_NOT_AVAILABLE, "QuickTime VR movies are not available");
    if (driver.kind == DriverKind::ps && S().postScript == nullptr)
        return Fail(LI_ERR_NOT_AVAILABLE, "PostScript images are not available");
    const KitArgValue* fileControl = ControlOf(driver, LI_CONTROL_FILE);
    // A missing control and a handle with no open file both end as the table's end, so one test
    // below covers the two.
    const auto file = fileControl != nullptr ? S().files.find(HandleOf(*fileControl)) : S().files.end();
    if (file == S().files.end())
        return Fail(LI_ERR_STATE, "The file driver has no open kit file");
    if (picture.Empty())
        return Fail(LI_ERR_STATE, "The image holds no pixels to write");
    const std::string temp = TemporaryName();
    if (temp.empty())
        return Fail(LI_ERR_FILE, "No temporary file can be made");
    // The encoder gets a name of its own beside the reserved one, so there are two files to remove
    // afterwards.
    const std::string encoded = temp + ".img";
    std::string message;
    bool written = false;
    if (driver.kind == DriverKind::ps) {
        written = S().postScript(encoded, picture, &message);
    } else {
        ImgWriteOptions options;
        const KitArgValue* quality = ControlOf(driver, LI_CONTROL_JPEG_QUALITY);
        // The driver's own quality was checked for 1 to 100 in LiDriverSetControl. With no quality
        // set, 75 is used.
        options.quality = quality != nullptr ? static_cast<int>(quality->v.u32) : 75;
        options.credit = ControlText(LI_CONTROL_CREDIT);
        options.copyright = ControlText(LI_CONTROL_COPYRIGHT);
        // An LWI driver falls through to PNG here, as does any kind not named in the chain.
        const int format = driver.kind == DriverKind::bmp   ? IMG_BMP
                           : driver.kind == DriverKind::tga ? IMG_TARGA
                           : driver.kind == DriverKind::tif ? IMG_TIFF
                           : driver.kind == DriverKind::jpg ? IMG_JPEG
                                                            : IMG_PNG;
        written = img_WriteWith(encoded, format, ToFile(picture), options, &message);
    }
    std::vector<uint8_t> bytes;
    // The encoded file is read only when the encoder reported success, and it must be read before
    // the two removals below.
    const bool read = written && ReadWhole(encoded, &bytes);
    // Both files go before any of the results are judged, so a failed encode or read leaves
    // nothing in the temporary folder.
    std::remove(encoded.c_str());
    std::remove(temp.c_str());
    if (!written)
        return Fail(LI_ERR_FILE, "The image could not be encoded: " + message);
    // The flush is part of the test because fwrite may only fill the stream's buffer; a full disk
    // can show up first at the flush. The kit file stays open for its owner.
    if (!read || std::fwrite(bytes.data(), 1, bytes.size(), file->second) != bytes.size() ||
        std::fflush(file->second) != 0)
        return Fail(LI_ERR_FILE, "The image file could not be written");
    return LI_OK;
}

// Shows driver.last, so the picture has to be stored there first. Deliver does so just before the
// call, and LiDriverRefresh checks that one is there.
int32_t Present(Driver& driver) {
    if (S().present == nullptr)
        return Fail(LI_ERR_NOT_AVAILABLE, "No window can show the picture");
    const KitArgValue* window = ControlOf(driver, LI_CONTROL_WINDOW);
    if (window == nullptr || window->v.ptr == nullptr)
        return Fail(LI_ERR_STATE, "The window driver has no window");
    // An origin that was never set counts as 0, each axis on its own.
    const KitArgValue* x = ControlOf(driver, LI_CONTROL_ORIGIN_X);
    const KitArgValue* y = ControlOf(driver, LI_CONTROL_ORIGIN_Y);
    if (!S().present(window->v.ptr, driver.last, x != nullptr ? x->v.i32 : 0, y != nullptr ? y->v.i32 : 0))
        return Fail(LI_ERR_FILE, "The window did not take the picture");
    return LI_OK;
}

// Hands a picture to the driver: into its image, window or file.
int32_t Deliver(Driver& driver, RenImage picture) {
    // Image and window targets are handled here by replacing a stored picture; every other kind
    // goes through the file encoder.
    switch (driver.kind) {
        case DriverKind::image: {
            const KitArgValue* control = ControlOf(driver, LI_CONTROL_IMAGE);
            Image* target = control != nullptr ? FindImage(HandleOf(*control)) : nullptr;
            if (target == nullptr)
                return Fail(LI_ERR_STATE, "The image driver has no image");
            // The image takes on the picture's size as well. An image created as 100 x 100 that
            // receives a 640 x 480 picture is 640 x 480 from then on, also for a later
            // LiImageAllocateData.
            target->pixels = picture;
            target->width = picture.Width();
            target->height = picture.Height();
            return LI_OK;
        }
        case DriverKind::window:
            // The picture is stored before it is shown, so it stays ready for LiDriverRefresh and
            // LiDriverCopyLast even when showing it fails.
            driver.last = picture;
            return Present(driver);
        default:
            return WriteToFile(driver, picture);
    }
}

// Runs one render from start to delivery. The cheap refusals come first, then the target's present
// picture is moved out to draw on, and the result is either handed to Deliver or, on failure, put
// back where it came from.
int32_t RenderToDriver(const Style& style, bool preview) {
    if (!S().started)
        return Fail(LI_ERR_STATE | LI_NO_RENDERER, "The rendering kit has not been started");
    // When this returns true the render has been dealt with and its status is the answer, so no
    // output driver is needed for it.
    if (int32_t status = LI_OK; RenderElsewhere(style, preview, &status))
        return status;
    Driver* driver = FindDriver(S().currentDriver);
    if (driver == nullptr)
        return Fail(LI_ERR_STATE, "No output driver is current");
    // These kinds can only fail, so the error is fetched with an empty picture before any time is
    // spent on rendering.
    if (driver->kind == DriverKind::qtvr || (driver->kind == DriverKind::ps && S().postScript == nullptr))
        return WriteToFile(*driver, RenImage());
    // An image target keeps what lies outside a sub-image.
    LiHandle targetId = 0;
    if (driver->kind == DriverKind::image) {
        const KitArgValue* control = ControlOf(*driver, LI_CONTROL_IMAGE);
        targetId = control != nullptr ? HandleOf(*control) : 0;
        // The target is checked before the render, so a missing image costs no render time.
        if (FindImage(targetId) == nullptr)
            return Fail(LI_ERR_STATE, "The image driver has no image");
    }
    // The picture is moved, not copied, so the image is without it while the render runs. Any
    // return added below this line must put it back. The refusal of lines just below loses
    // nothing, since targetId is 0 for every kind but image.
    RenImage picture = targetId != 0 ? std::move(FindImage(targetId)->pixels) : RenImage();
    // Lines go over what the window showed last. A shaded render for a window starts from an empty
    // picture and leaves driver->last alone until Deliver.
    if (style.vector && driver->kind == DriverKind::window)
        picture = std::move(driver->last);
    else if (style.vector && driver->kind != DriverKind::image)
        return Fail(LI_ERR_STATE, "Lines are drawn over a window's or an image's picture only");
    const int32_t status = style.vector ? DrawLines(style, &picture) : Render(style, preview, &picture);
    if (status != LI_OK) {
        // The image is looked up again by its handle, because the pointer from before the render
        // may no longer hold.
        if (Image* target = FindImage(targetId))
            target->pixels = std::move(picture);
        else if (style.vector)
            driver->last = std::move(picture);
        return status;
    }
    // The driver is looked up again: a callback may have changed the tables.
    driver = FindDriver(S().currentDriver);
    if (driver == nullptr)
        return Fail(LI_ERR_STATE, "The output driver went during the render");
    return Deliver(*driver, std::move(picture));
}

// Reads an unsigned number of up to four bytes, lowest byte first, by starting at the last byte
// and shifting up. The bytes 36 04 (hex) give 0x0436, or 1078. The caller must know that the bytes
// are there.
uint32_t Le(const uint8_t* b, int bytes) {
    uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = (v << 8) | b[k];
    return v;
}

bool StartsWith(const uint8_t* bytes, size_t size, const char* signature) {
    // The length comes from strlen, so a signature can hold no zero byte.
    const size_t n = std::strlen(signature);
    return size >= n && std::memcmp(bytes, signature, n) == 0;
}

// Whether an uncompressed BMP or TGA holds all the pixels its header claims.
// The image library reads such files cut short as pictures with rows missing;
// the kit refuses them. Other formats are checked by their codecs.
bool PixelsPresent(const uint8_t* b, size_t size) {
    if (StartsWith(b, size, "BM")) {
        // Too short for the full headers, or an older and smaller info header: only the 26 bytes
        // of the two smallest headers are asked for, and the rest is left to the image library.
        // The size test comes first, so the header fields are never read past the end.
        if (size < 54 || Le(b + 14, 4) < 40)
            return size >= 26;
        const int64_t width = static_cast<int32_t>(Le(b + 18, 4));
        // BMP heights may be negative for rows stored top down. The sign does not alter how many
        // rows there are, and the 64-bit absolute value also holds for the lowest 32-bit number.
        const int64_t height = std::llabs(static_cast<int32_t>(Le(b + 22, 4)));
        const int64_t bits = Le(b + 28, 2), compression = Le(b + 30, 4);
        // With any other compression code the row size does not follow from width and depth, so
        // there is nothing to measure here.
        if (compression != 0 && compression != 3)
            return true;
        // BMP rows are padded to whole groups of four bytes. A width of 3 at 24 bits is 72 bits:
        // (72 + 31) / 32 is 3, times 4 gives 12 bytes for 9 bytes of colour.
        const int64_t stride = (width * bits + 31) / 32 * 4;
        // A negative width is left to the image library. Rows beyond what the
        // file could hold are refused before their bytes are counted, so the
        // count never passes 64 bits.
        if (stride < 0)
            return true;
        if (stride > 0 && height > static_cast<int64_t>(size) / stride + 1)
            return false;
        // The pixels begin at the offset stored at byte 10. For 3 x 2 pixels at 24 bits and an
        // offset of 54, the file needs 54 + 12 * 2 = 78 bytes.
        return Le(b + 10, 4) + stride * height <= static_cast<int64_t>(size);
    }
    // TGA has no signature at its start, so known signatures of other formats are sorted out
    // before any byte is taken for a TGA field.
    const bool otherSignature = StartsWith(b, size, "\xFF\xD8") || StartsWith(b, size, "\x89PNG") ||
                                StartsWith(b, size, "II*") || StartsWith(b, size, "MM");
    // Only the uncompressed image types 1 to 3 with a palette flag of 0 or 1 pass as TGA.
    // Everything else is let through for the codecs to judge.
    if (otherSignature || size < 18 || b[1] > 1 || b[2] < 1 || b[2] > 3)
        return true;
    const int64_t bits = b[16];
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return true;
    // Palette entries are rounded up to whole bytes: 256 entries of 15 bits take 512 bytes.
    const int64_t palette = b[1] == 1 ? Le(b + 5, 2) * ((b[7] + 7) / 8) : 0;
    // The product is made in 64 bits, as 65535 x 65535 pixels of four bytes would not fit in 32.
    const int64_t pixels = int64_t{Le(b + 12, 2)} * Le(b + 14, 2) * ((bits + 7) / 8);
    // The file must hold the 18-byte header, the id text whose length is byte 0, the palette and
    // the pixels. A 2 x 2 picture at 24 bits with neither text nor palette needs 18 + 12 = 30
    // bytes.
    return 18 + b[0] + palette + pixels <= static_cast<int64_t>(size);
}

// Writes the entry's line to the kit journal when it is on.
int32_t Journal(const char* entry, int32_t status) {
    // The status comes back unchanged on every path, so an entry can wrap its result in this call.
    // A journal that is on but has no open file is passed over in silence.
    if (ControlInt(LI_CONTROL_JOURNAL_ON, 0) == 0)
        return status;
    const auto control = S().controls.find(LI_CONTROL_JOURNAL_FILE);
    const auto file =
        control != S().controls.end() ? S().files.find(HandleOf(control->second.value)) : S().files.end();
    if (file != S().files.end()) {
        std::fprintf(file->second, "%s = %d\n", entry, status);
        // Flushed line by line, so the entries so far are in the file even if the program stops in
        // a later call.
        std::fflush(file->second);
    }
    return status;
}

}  // namespace

namespace kit {

// Lets other parts of the kit send a finished picture down the same path as a render, without
// starting one.
int32_t DeliverToDriver(RenImage picture) {
    Driver* driver = FindDriver(S().currentDriver);
    if (driver == nullptr)
        return Fail(LI_ERR_STATE, "No output driver is current");
    return Deliver(*driver, std::move(picture));
}

}  // namespace kit

// Each outcome, refusals included, passes through Journal. A preview renders with a default Style;
// for a style of its own there is LiRenderStyleExecute.
int32_t LiExecute(int32_t what) {
    if (what == LI_EXECUTE_POSTPROCESS)
        return Journal("LiExecute", RunPostprocess());
    if (what != LI_EXECUTE_PREVIEW)
        return Journal("LiExecute", Fail(LI_ERR_VALUE, "No execution of code " + std::to_string(what)));
    return Journal("LiExecute", RenderToDriver(Style(), true));
}

int32_t LiRenderStyleExecute(LiShader style) {
    Style settings;
    // Settings are used only when StyleOf accepts the shader. A null shader and one of the wrong
    // kind get different error codes.
    if (!StyleOf(style, &settings))
        return Journal("LiRenderStyleExecute", Fail(style == nullptr ? LI_ERR_NULL : LI_ERR_HANDLE,
                                                    "The render style is no interface shader"));
    return Journal("LiRenderStyleExecute", RenderToDriver(settings, false));
}

// Only the size is recorded here. The image has no pixels until LiImageAllocateData, a render or a
// copy gives it some.
LiHandle LiImageCreate(int32_t width, int32_t height) {
    // The product is taken in 64 bits: 65536 x 65536 would overflow 32 bits and could slip under
    // the limit.
    if (width < 1 || height < 1 || static_cast<int64_t>(width) * height > ren_kMaxPixels) {
        Fail(LI_ERR_RANGE, "An image of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels is out of range");
        return 0;
    }
    const LiHandle id = NewId();
    S().images[id] = Image{width, height, RenImage()};
    return id;
}

int32_t LiImageAllocateData(LiHandle handle) {
    Image* image = FindImage(handle);
    if (image == nullptr)
        return Fail(LI_ERR_HANDLE, "No image of handle " + std::to_string(handle));
    // Pixels that already have the recorded size are kept as they are, so a second call does not
    // lose a picture.
    if (image->pixels.Width() != image->width || image->pixels.Height() != image->height)
        if (!image->pixels.SetSize(image->width, image->height))
            return Fail(LI_ERR_RANGE, "Not enough memory for the image");
    return LI_OK;
}

int32_t LiImageDeallocateData(LiHandle handle) {
    Image* image = FindImage(handle);
    if (image == nullptr)
        return Fail(LI_ERR_HANDLE, "No image of handle " + std::to_string(handle));
    // Width and height stay in the record, so LiImageAllocateData can bring back a buffer of the
    // same size.
    image->pixels.Release();
    return LI_OK;
}

int32_t LiImageDestroy(LiHandle handle) {
    if (S().images.erase(handle) == 0)
        return Fail(LI_ERR_HANDLE, "No image of handle " + std::to_string(handle));
    return LI_OK;
}

// Copies size and pixels together. A target of 0 asks for a new image and receives its handle; any
// other target must exist already and is overwritten, its old size included.
int32_t LiImageDup(LiHandle source, LiHandle* target) {
    const Image* from = FindImage(source);
    if (from == nullptr || target == nullptr)
        return Fail(from == nullptr ? LI_ERR_HANDLE : LI_ERR_NULL, "No image to copy");
    if (*target == 0) {
        *target = NewId();
        S().images[*target] = *FindImage(source);
        return LI_OK;
    }
    Image* to = FindImage(*target);
    if (to == nullptr)
        return Fail(LI_ERR_HANDLE, "No image of handle " + std::to_string(*target));
    *to = *from;
    return LI_OK;
}

// Every way of reading an image ends here. The tests run from cheapest to dearest and stop at the
// first failure, so a cut-off file is refused before it is decoded, and a handle is made only once
// everything has worked.
LiHandle LiImageReadBytes(const uint8_t* bytes, size_t size) {
    ImgPixels pixels;
    std::string message;
    RenImage image;
    if (bytes == nullptr || size == 0 || !PixelsPresent(bytes, size) ||
        !img_ReadBuffer(bytes, size, &pixels, &message) || !FromFile(pixels, &image)) {
        // The message is still empty when a test before the decoder failed, so the colon and
        // reason are added only when there is one.
        Fail(LI_ERR_FILE, "The image cannot be read" + (message.empty() ? std::string() : ": " + message));
        return 0;
    }
    const LiHandle id = NewId();
    // The members of a braced list are evaluated left to right, so width and height are read
    // before the picture is moved away. Reordering the members would break that.
    S().images[id] = Image{image.Width(), image.Height(), std::move(image)};
    return id;
}

// Tries the name as given first, then each folder of the image paths control in order; the first
// file that opens wins. An empty string means that nothing was found.
std::string LiImageFind(const char* name) {
    if (name == nullptr || *name == 0)
        return std::string();
    if (std::ifstream(name).good())
        return name;
    const std::string bare = name;
    // Only a bare file name is looked for in the folders. A name with a path in it counts just as
    // written.
    if (bare.find('/') != std::string::npos || bare.find('\\') != std::string::npos || bare == "." ||
        bare == "..")
        return std::string();
    const std::string paths = ControlText(LI_CONTROL_IMAGE_PATHS);
    for (size_t from = 0; from < paths.size();) {
        // find gives npos after the last semicolon, and the minimum turns that into the end of the
        // text. For "maps;tex/" the folders are "maps" and "tex/", and from then passes the end
        // and stops the loop.
        const size_t to = std::min(paths.find(';', from), paths.size());
        const std::string folder = paths.substr(from, to - from);
        from = to + 1;
        if (folder.empty())
            continue;
        // A slash is added only where the folder lacks one, so "maps" and "maps/" both lead to
        // "maps/" and the name.
        const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + bare;
        if (std::ifstream(candidate).good())
            return candidate;
    }
    return std::string();
}

LiHandle LiImageRead(const char* name) {
    std::vector<uint8_t> bytes;
    const std::string path = LiImageFind(name);
    if (path.empty() || !ReadWhole(path, &bytes)) {
        Fail(LI_ERR_FILE, std::string("The image file cannot be opened: ") + (name != nullptr ? name : ""));
        return 0;
    }
    return LiImageReadBytes(bytes.data(), bytes.size());
}

// Gives the kit's own picture, not a copy, so the pointer must not outlive the image. An image
// without pixels answers null, just like an unknown handle.
const RenImage* LiImagePixels(LiHandle handle) {
    const Image* image = FindImage(handle);
    return image == nullptr || image->pixels.Empty() ? nullptr : &image->pixels;
}

bool LiImageGetPixel(LiHandle handle, int32_t bits, int32_t x, int32_t y, uint8_t out[4]) {
    const RenImage* image = LiImagePixels(handle);
    if (image == nullptr || out == nullptr || (bits != 8 && bits != 24 && bits != 32) ||
        !image->GetPixel(x, y, &out[0], &out[1], &out[2]))
        return false;
    // A depth of 8 reports only the first channel and clears the other two; 24 and 32 give the
    // same three channels.
    if (bits == 8)
        out[1] = out[2] = 0;
    // The fourth byte is always 0, even at 32 bits, so it cannot be taken for the picture's alpha.
    out[3] = 0;
    return true;
}

bool LiImageSetPixel(LiHandle handle, int32_t bits, int32_t x, int32_t y, const uint8_t in[4]) {
    Image* image = FindImage(handle);
    // The range is checked here before SetPixel is called, and a refused call changes nothing.
    if (image == nullptr || image->pixels.Empty() || in == nullptr ||
        (bits != 8 && bits != 24 && bits != 32) || x < 0 || y < 0 || x >= image->pixels.Width() ||
        y >= image->pixels.Height())
        return false;
    image->pixels.SetPixel(x, y, in[0], bits == 8 ? 0 : in[1], bits == 8 ? 0 : in[2]);
    return true;
}

// Answers 0 or 1 and not the kit's error codes, and records no error. Both results are emptied
// before the image is looked up, so a failure for want of pixels leaves no old data in them.
int32_t LiImageToMSDIB(LiHandle handle, LiBitmapInfo* info, std::vector<uint8_t>* pixels) {
    if (info == nullptr || pixels == nullptr)
        return 1;
    *info = LiBitmapInfo();
    pixels->clear();
    const RenImage* image = LiImagePixels(handle);
    if (image == nullptr)
        return 1;
    info->width = image->Width();
    info->height = image->Height();
    // Rows are packed without padding: a width of 5 gives 15 bytes.
    info->stride = image->Width() * 3;
    const std::vector<uint8_t>& rgba = image->Pixels();
    pixels->resize(rgba.size() / 4 * 3);
    // Drops every fourth byte and keeps the order of channels and rows.
    for (size_t from = 0, to = 0; from + 3 < rgba.size(); from += 4, to += 3) {
        (*pixels)[to] = rgba[from];
        (*pixels)[to + 1] = rgba[from + 1];
        (*pixels)[to + 2] = rgba[from + 2];
    }
    return 0;
}

// Makes a driver the first time its name is asked for and gives the same handle after that, so its
// controls and last picture are shared by everyone who uses the name. The comparison is exact,
// case included.
LiHandle LiDriverFindFromName(const char* name) {
    static const struct {
        const char* name;
        DriverKind kind;
    } kDrivers[] = {
        {"lidrvimg", DriverKind::image}, {"lidrvwin", DriverKind::window}, {"lidrvbmp", DriverKind::bmp},
        {"lidrvtga", DriverKind::tga},   {"lidrvtif", DriverKind::tif},    {"lidrvjpg", DriverKind::jpg},
        {"lidrvlwi", DriverKind::lwi},   {"lidrvps", DriverKind::ps},      {"lidrvqtvr", DriverKind::qtvr}};
    for (const auto& entry : kDrivers) {
        if (name == nullptr || std::strcmp(name, entry.name) != 0)
            continue;
        // The map makes a missing entry with the value 0, which is read here as "not made yet".
        LiHandle& id = S().driverIds[entry.kind];
        if (id == 0) {
            id = NewId();
            S().drivers[id].kind = entry.kind;
        }
        return id;
    }
    Fail(LI_ERR_VALUE, std::string("No output driver \"") + (name != nullptr ? name : "") + "\"");
    return 0;
}

int32_t LiDriverSet(LiHandle driver) {
    if (FindDriver(driver) == nullptr)
        return Fail(LI_ERR_HANDLE, "No output driver of handle " + std::to_string(driver));
    S().currentDriver = driver;
    return LI_OK;
}

int32_t LiDriverReset(LiHandle handle) {
    Driver* driver = FindDriver(handle);
    if (driver == nullptr)
        return Fail(LI_ERR_HANDLE, "No output driver of handle " + std::to_string(handle));
    // Only the last picture is dropped. The driver's controls and its place as current driver
    // stay.
    driver->last.Release();
    return LI_OK;
}

int32_t LiDriverSetControl(LiHandle handle, int32_t code, const KitArgValue* value) {
    Driver* driver = FindDriver(handle);
    if (driver == nullptr || value == nullptr)
        return Fail(driver == nullptr ? LI_ERR_HANDLE : LI_ERR_NULL, "No output driver or no value");
    // The number is judged unsigned, so a negative quality turns into a huge value and is refused
    // too.
    if (code == LI_CONTROL_JPEG_QUALITY && (value->v.u32 < 1 || value->v.u32 > 100))
        return Fail(LI_ERR_RANGE, "The JPEG quality runs from 1 to 100");
    KitArgValue stored = *value;
    if (stored.type == KIT_STRING)
        stored.v.str = nullptr;  // texts are not kept by drivers
    // A second value for the same code replaces the first.
    driver->controls[code] = stored;
    return LI_OK;
}

int32_t LiDriverCopyImage(LiHandle handle) {
    const Image* image = FindImage(handle);
    if (image == nullptr || image->pixels.Empty())
        return Fail(image == nullptr ? LI_ERR_HANDLE : LI_ERR_STATE, "No image with pixels to copy");
    Driver* driver = FindDriver(S().currentDriver);
    if (driver == nullptr)
        return Fail(LI_ERR_STATE, "No output driver is current");
    // The picture is copied out first, so it does not matter if the driver's target is this very
    // image.
    const RenImage picture = image->pixels;
    return Deliver(*driver, picture);
}

int32_t LiDriverRefresh(LiHandle handle) {
    // A handle of 0 stands for the current driver, here and in LiDriverCopyLast.
    Driver* driver = FindDriver(handle == 0 ? S().currentDriver : handle);
    if (driver == nullptr)
        return Fail(LI_ERR_STATE, "No output driver to refresh");
    if (driver->kind != DriverKind::window || driver->last.Empty())
        return Fail(LI_ERR_STATE, "No picture to show again");
    return Present(*driver);
}

int32_t LiDriverLineThickness(LiHandle handle, int32_t pixels) {
    if (handle != 0 && FindDriver(handle) == nullptr)
        return Fail(LI_ERR_HANDLE, "No output driver of handle " + std::to_string(handle));
    if (pixels < 0 || pixels > 64)
        return Fail(LI_ERR_RANGE, "A line thickness runs from 0 to 64 pixels");
    // One thickness serves the whole kit; the handle is only checked.
    S().lineThickness = pixels;
    return LI_OK;
}

void li_SetWindowPresent(LiWindowPresent present) {
    // A null function takes window output away again: Present then answers LI_ERR_NOT_AVAILABLE.
    S().present = present;
}

void li_SetPostScriptWriter(LiPostScriptWriter writer) {
    // With no writer set, a PostScript driver can still be chosen, but rendering to it is refused
    // before any work.
    S().postScript = writer;
}

bool li_PostScriptAvailable() {
    return S().postScript != nullptr;
}

int32_t LiDriverCopyLast(LiHandle handle, LiHandle* image) {
    if (image == nullptr)
        return Fail(LI_ERR_VALUE, "No place for the copied picture");
    *image = 0;
    Driver* driver = FindDriver(handle == 0 ? S().currentDriver : handle);
    if (driver == nullptr || driver->kind != DriverKind::window || driver->last.Empty())
        return Fail(LI_ERR_STATE, "The window driver has shown no picture");
    const LiHandle id = NewId();
    // The new image gets a copy, so the window can still be refreshed, and the caller must destroy
    // the image in the end.
    S().images[id] = Image{driver->last.Width(), driver->last.Height(), driver->last};
    *image = id;
    return LI_OK;
}
