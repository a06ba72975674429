// The environment-map record's INI and document forms.
#include "modeling/photorender/world/envmap_record.h"

#include <strings.h>

#include <cstdio>
#include <memory>

#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/photorender/world/render_world.h"
#include "platform/render/kit_photoreal.h"
#include "platform/render/ren_image.h"

namespace {

// Carries an environment map between INI text, a versioned document form, byte blocks in memory
// and the render kit. The map type decides which keys the INI form holds and which kit call is
// made, while the document form stores the same fields for every type. A block holds the binary
// document form, made and parsed by running Write and Read over a temporary file. The port moves
// environment maps between documents and blocks this way and hands other record kinds to its base
// class.
constexpr const char* kSection = "EnvironmentMap";
// The position in this table is the mapType value, from 0 for cube to 6 for latlong. Documents
// store that number, so reordering the entries would make keywords and stored records disagree.
constexpr const char* kKeywords[] = {"cube",   "fixedcube", "cross",  "fixedcross",
                                     "sphere", "angular",   "latlong"};
constexpr int16_t kCross = 2;
constexpr int32_t kMaxEnvironmentPixels = 4096;
// The Render menu's environment-map item.
constexpr int16_t kEnvironmentMapItem = 15;
constexpr int16_t kSunItem = 14;
constexpr int16_t kWireframeItem = 16;

bool IsCube(int16_t type) {
    return type == 0 || type == 1;
}
bool IsFixed(int16_t type) {
    return type == 1 || type == 3;
}
std::string ImageKey(int i) {
    return "image" + std::to_string(i + 1);
}
// Only the file name is kept of a stored name: what follows its last folder mark.
std::string BareName(const std::string& name) {
    // Both kinds of slash count, so "maps\sky.png" and "maps/sky.png" both give "sky.png"; a name
    // ending in a slash gives an empty one.
    const std::size_t mark = name.find_last_of("\\/");
    return mark == std::string::npos ? name : name.substr(mark + 1);
}

}  // namespace

// A type outside 0 to 6 is named as a cross, so the table is not indexed out of range.
const char* EnvironmentMapRecord::TypeKeyword(int16_t type) {
    return type >= 0 && type <= 6 ? kKeywords[type] : kKeywords[kCross];
}

int16_t EnvironmentMapRecord::TypeFromKeyword(const std::string& keyword) {
    for (int16_t i = 0; i <= 6; ++i)
        if (strcasecmp(keyword.c_str(), kKeywords[i]) == 0)
            return i;
    return -1;
}

// Without the section nothing changes and the result is false. With it, only what the type uses is
// read: for latlong that is image1 alone, and the other images, centre and size keep their earlier
// values. An unknown keyword leaves the earlier type in charge of this.
bool EnvironmentMapRecord::ReadIni(IniFile& ini) {
    if (!ini.HasSection(kSection))
        return false;
    char keyword[16] = "";
    ini.GetString(kSection, "type", "cross", keyword, sizeof keyword);
    if (int16_t type = TypeFromKeyword(keyword); type >= 0)
        mapType = type;
    const int count = IsCube(mapType) ? kImageCount : 1;
    for (int i = 0; i < count; ++i)
        images[i] = ini.GetText(kSection, ImageKey(i).c_str(), "").substr(0, 255);
    if (IsFixed(mapType)) {
        ini.GetDFLOAT3(kSection, "centre", &centre.x, &centre.y, &centre.z);
        size = ini.GetDFLOAT(kSection, "size", 2.0);
    }
    return true;
}

bool EnvironmentMapRecord::WriteIni(IniFile& ini) const {
    // The section is emptied first because its keys depend on the type: going from fixedcube to
    // latlong would otherwise leave the further image keys, centre and size behind.
    ini.DeleteSection(kSection);
    ini.WriteString(kSection, "type", TypeKeyword(mapType));
    const int count = IsCube(mapType) ? kImageCount : 1;
    for (int i = 0; i < count; ++i)
        ini.WriteString(kSection, ImageKey(i).c_str(), images[i].c_str());
    if (IsFixed(mapType)) {
        ini.WriteDFLOAT3(kSection, "centre", centre.x, centre.y, centre.z);
        ini.WriteDFLOAT(kSection, "size", size);
    }
    return true;
}

// The layout does not depend on mapType: all images, centre and size are written every time, so
// Read can walk the whole record before it judges the type.
void EnvironmentMapRecord::Write(FILE* stream, signed char mode) const {
    FIO_WriteShort(stream, mode, 2);
    FIO_WriteChar(stream, mode, use ? 1 : 0);
    FIO_WriteShort(stream, mode, mapType);
    for (const std::string& name : images)
        FIO_WriteStdString(stream, mode, name);
    FIO_WriteDouble(stream, mode, centre.x);
    FIO_WriteDouble(stream, mode, centre.y);
    FIO_WriteDouble(stream, mode, centre.z);
    FIO_WriteDouble(stream, mode, size);
    FIO_WriteChar(stream, mode, autoFit ? 1 : 0);
}

bool EnvironmentMapRecord::Read(FILE* stream, signed char mode) {
    const int16_t version = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return false;
    if (version < 1 || version > 2) {
        FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "an environment map of an unknown version");
        LOGGER_Error(
            ("Environment map: version " + std::to_string(version) + " is not known; the map is not read")
                .c_str(),
            __FILE__, __LINE__);
        return false;
    }
    EnvironmentMapRecord read = *this;
    read.use = FIO_ReadChar(stream, mode) != 0 ? 1 : 0;
    read.mapType = FIO_ReadShort(stream, mode);
    for (std::string& name : read.images)
        name = BareName(FIO_ReadStdString(stream, mode));
    read.centre.x = FIO_ReadDouble(stream, mode);
    read.centre.y = FIO_ReadDouble(stream, mode);
    read.centre.z = FIO_ReadDouble(stream, mode);
    read.size = FIO_ReadDouble(stream, mode);
    // A version 1 record ends at size; autoFit then keeps the value it had.
    if (version > 1)
        read.autoFit = FIO_ReadChar(stream, mode) != 0 ? 1 : 0;
    if (FIO_Failed(stream))
        return false;
    // Tested once the whole record is consumed, and without marking the stream failed, so
    // ReadRecord can tell a bad type from a broken stream and go on.
    if (read.mapType < 0 || read.mapType > 6) {
        LOGGER_Error(("Environment map: map type " + std::to_string(read.mapType) +
                      " is not one of the seven kinds; the document's environment map is left as it was")
                         .c_str(),
                     __FILE__, __LINE__);
        return false;
    }
    *this = read;
    return true;
}

namespace {

// The kit picture of one of the record's file names; 0 for none.
LiHandle ReadEnvironmentImage(const std::string& name) {
    const std::string path = _FixFileName(name.c_str());
    return path.empty() ? 0 : LiImageRead(path.c_str());
}

}  // namespace

// Returns the new kit environment, or 0 when a type of one picture cannot read it. The pictures
// are loaded for the create call and released here, which leaves the caller just the environment
// handle.
LiHandle EnvironmentMapRecord::CreateKitEnvironment() const {
    const float middle[3] = {static_cast<float>(centre.x), static_cast<float>(centre.y),
                             static_cast<float>(centre.z)};
    const float side = static_cast<float>(size);
    LiHandle result = 0;
    if (mapType == 0 || mapType == 1) {
        // An image that could not be read stays 0 and is passed on as such; the clean-up below
        // skips it.
        LiHandle pictures[kImageCount] = {};
        for (int k = 0; k < kImageCount; ++k)
            pictures[k] = ReadEnvironmentImage(images[k]);
        result = mapType == 0 ? LiEnvironmentCreateCube(pictures)
                              : LiEnvironmentCreateFixedCube(pictures, middle, side);
        for (LiHandle picture : pictures)
            if (picture)
                LiImageDestroy(picture);
        return result;
    }
    const LiHandle picture = ReadEnvironmentImage(images[0]);
    if (!picture)
        return 0;
    switch (mapType) {
        case 2:
            result = LiEnvironmentCreateCross(picture);
            break;
        case 3:
            result = LiEnvironmentCreateFixedCross(picture, middle, side);
            break;
        case 5:
            result = LiEnvironmentCreate(picture, LI_ENV_ANGULAR);
            break;
        case 6:
            result = LiEnvironmentCreate(picture, LI_ENV_LATLONG);
            break;
        default:
            result = LiEnvironmentCreateSphere(picture);
            break;
    }
    LiImageDestroy(picture);
    return result;
}

// The limit is inclusive and holds for each side: 4096 x 4096 passes, 4097 x 16 does not. An image
// without pixels is refused too.
bool ren_EnvImageSizeOk(LiHandle image) {
    const RenImage* pixels = LiImagePixels(image);
    return pixels && pixels->Width() <= kMaxEnvironmentPixels && pixels->Height() <= kMaxEnvironmentPixels;
}

namespace {

// A scratch stream for a record's bytes. The stream state kept for a FILE
// address is forgotten on opening and closing, so that a fault of an earlier
// stream at the same address does not fail this one.
struct FileCloser {
    void operator()(FILE* file) const {
        FIO_ForgetStream(file);
        std::fclose(file);
    }
};

std::unique_ptr<FILE, FileCloser> ScratchStream() {
    std::unique_ptr<FILE, FileCloser> file(std::tmpfile());
    if (file)
        FIO_ForgetStream(file.get());
    return file;
}

}  // namespace

// False for an empty block, a scratch file that fails or a record that Read refuses; this record
// is then unchanged.
bool EnvironmentMapRecord::FromBlock(const RenderEngineRecord& block) {
    if (block.bytes.empty())
        return false;
    std::unique_ptr<FILE, FileCloser> file = ScratchStream();
    if (!file || std::fwrite(block.bytes.data(), 1, block.bytes.size(), file.get()) != block.bytes.size())
        return false;
    // C requires a repositioning between writing and reading on the same stream, and Read has to
    // start at the record's first byte.
    std::rewind(file.get());
    return Read(file.get(), FIO_MODE_BINARY);
}

// When the record cannot be written out the block keeps its old bytes; a short read-back empties
// it, so that no half-filled block remains.
void EnvironmentMapRecord::ToBlock(RenderEngineRecord* block) const {
    std::unique_ptr<FILE, FileCloser> file = ScratchStream();
    if (!block || !file)
        return;
    Write(file.get(), FIO_MODE_BINARY);
    std::fflush(file.get());
    const long length = std::ftell(file.get());
    if (FIO_Failed(file.get()) || length <= 0)
        return;
    block->bytes.assign(static_cast<std::size_t>(length), 0);
    std::rewind(file.get());
    if (std::fread(block->bytes.data(), 1, block->bytes.size(), file.get()) != block->bytes.size())
        block->bytes.clear();
}

bool EnvironmentMapRecordPort::WriteRecord(int kind, FILE* stream, signed char mode,
                                           const RenderEngineRecord& record) {
    if (kind != REND_RECORD_ENVIRONMENT_MAP)
        return RenderRecordPort::WriteRecord(kind, stream, mode, record);
    EnvironmentMapRecord map;
    // The result is not needed: for an empty or refused block the map still has its default
    // values, and the stream gets a whole record all the same.
    map.FromBlock(record);
    map.Write(stream, mode);
    return !FIO_Failed(stream);
}

bool EnvironmentMapRecordPort::ReadRecord(int kind, FILE* stream, signed char mode, long end,
                                          RenderEngineRecord* record) {
    if (kind != REND_RECORD_ENVIRONMENT_MAP)
        return RenderRecordPort::ReadRecord(kind, stream, mode, end, record);
    EnvironmentMapRecord map;
    // Only a failed stream stops the load. After a map type out of range the map still has its
    // defaults, and these set the menu item and fill the block.
    if (!map.Read(stream, mode) && FIO_Failed(stream))
        return false;
    ren_Hooks().CheckRenderMenuItem(kEnvironmentMapItem, map.use != 0);
    map.ToBlock(record);
    return true;
}

// The environment map's menu item is not set here, since ReadRecord does that itself; kinds other
// than these two change nothing.
void EnvironmentMapRecordPort::RecordRead(int kind, bool on) {
    if (kind == REND_RECORD_SUN_SKY)
        ren_Hooks().CheckRenderMenuItem(kSunItem, on);
    else if (kind == REND_RECORD_WIREFRAME)
        ren_Hooks().CheckRenderMenuItem(kWireframeItem, on);
}

// Parses the bytes as one record of the given kind and reports only whether that worked; the
// record itself is dropped. release805 matters to the wireframe kind alone, and a kind not listed
// gives false.
bool ren_ReadRenderRecordBytes(int kind, const std::vector<uint8_t>& bytes, signed char mode,
                               bool release805) {
    std::unique_ptr<FILE, FileCloser> file = ScratchStream();
    if (!file || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()))
        return false;
    std::rewind(file.get());
    const long end = static_cast<long>(bytes.size());
    switch (kind) {
        case REND_RECORD_ENVIRONMENT_MAP: {
            EnvironmentMapRecord map;
            return map.Read(file.get(), mode) && std::ftell(file.get()) <= end;
        }
        case REND_RECORD_SUN_SKY: {
            SunSkyRecord sun;
            return sun.Read(file.get(), mode, end);
        }
        case REND_RECORD_WIREFRAME: {
            WireframeRenderRecord wireframe;
            return wireframe.Read(file.get(), mode, release805, end);
        }
        default:
            return false;
    }
}
