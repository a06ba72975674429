// The environment-map settings: copies, the settings file, the document record
// and the choice of the picture (see envmap.h).
#include "modeling/display/render_modes/envmap.h"

#include <sys/stat.h>

#include <array>
#include <map>

#include "modeling/base/bmpread.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/files/doc_services.h"

namespace {

// Chooses, decodes and shares the picture of an environment map, and moves its settings to and
// from the dialog settings file and the document. envmap_LoadIni and envmap_Read first fill in the
// choice and then call envmap_LoadPicture, which turns it into pixels or rewrites the choice to
// the fallback stripes. File pictures go through LoadFile, whose path-keyed table lets settings
// share one decoded picture for as long as one of them holds it. In this table the row is the
// thickness level and the column the orientation.
constexpr std::array<std::array<const char*, 2>, 5> kStripes = {{
    {"ZebraThinestV.bmp", "ZebraThinestH.bmp"},
    {"ZebraThinV.bmp", "ZebraThinH.bmp"},
    {"ZebraMediumV.bmp", "ZebraMediumH.bmp"},
    {"ZebraThickV.bmp", "ZebraThickH.bmp"},
    {"ZebraThickestV.bmp", "ZebraThickestH.bmp"},
}};

// The fallback choice: medium horizontal stripes.
constexpr int32_t kFallbackOrientation = 1;
// With orientation 1 this picks ZebraMediumH.bmp. Both values must stay inside kStripes, because
// the file name is passed on without a null check.
constexpr int32_t kFallbackThickness = 2;

// Copies everything except the picture, which the copy constructor and the assignment share
// themselves. A field added to EnvMapSettings has to be added here too, or copies silently keep
// its default or old value.
void CopyScalars(EnvMapSettings* to, const EnvMapSettings& from) {
    to->unused1 = from.unused1;
    to->useObjectColor = from.useObjectColor;
    to->unused2 = from.unused2;
    to->shaderType = from.shaderType;
    to->color = from.color;
    to->fileChoice = from.fileChoice;
    to->thicknessLevel = from.thicknessLevel;
    to->attributeNumber = from.attributeNumber;
    to->stripesOrientation = from.stripesOrientation;
    to->red = from.red;
    to->green = from.green;
    to->blue = from.blue;
    to->fileName = from.fileName;
}

// The pictures decoded from files and still shown by some settings, by path.
// Every drawing window keeps settings of its own, all showing the same stripes
// from the start: the file is decoded once, not once per window. An entry
// counts only while its file is unchanged (same file, size and time).
struct DecodedFile {
    // Device and inode tell a file that was replaced under the same path from the one decoded
    // earlier; size and time catch a file rewritten in place.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    // Weak, so the table never keeps pixels alive: once the last settings drop the picture, lock()
    // gives null and the file is decoded again.
    std::weak_ptr<const EnvMapPicture> picture;
};

// Created on first use. An entry outlives its picture and is overwritten the next time its path is
// decoded.
std::map<std::string, DecodedFile>& Decoded() {
    static std::map<std::string, DecodedFile> decoded;
    return decoded;
}

// Compares the time down to the nanosecond, so two writes within one second still count as
// different when the file system records them so.
bool SameFile(const DecodedFile& d, const struct stat& st) {
    return d.device == st.st_dev && d.inode == st.st_ino && d.size == st.st_size &&
           d.modified.tv_sec == st.st_mtim.tv_sec && d.modified.tv_nsec == st.st_mtim.tv_nsec;
}

// A picture file of the texture folder, or null when it is not listed or cannot be read.
std::shared_ptr<const EnvMapPicture> LoadFile(const kelFolder& folder, const std::string& name) {
    std::string path;
    // The lookup also supplies the full path, which is the key of the table of decoded files.
    if (!folder.Find(name, path))
        return nullptr;
    struct stat st {};
    // Without file data a cached picture cannot be checked, so the table is then neither searched
    // nor filled, and the file is simply decoded.
    const bool known = stat(path.c_str(), &st) == 0;
    if (known) {
        auto it = Decoded().find(path);
        if (it != Decoded().end() && SameFile(it->second, st)) {
            // lock() takes ownership before the test, so the picture cannot vanish between the
            // check and the return. The source must match as well, because a picture reports the
            // name it was asked for, and the same path could be reached by another spelling.
            if (std::shared_ptr<const EnvMapPicture> shown = it->second.picture.lock();
                shown && shown->source == name)
                return shown;
        }
    }
    BmpImage image;
    // A failed decode returns before the table is touched, so only usable pictures are ever
    // entered.
    if (!image.Load(path.c_str()) || !image.IsValid())
        return nullptr;
    auto picture = std::make_shared<EnvMapPicture>();
    picture->width = image.Width();
    picture->height = image.Height();
    picture->source = name;
    // Widened before multiplying, so the byte count is not computed in 32 bits. A 256 x 256 image
    // needs 262144 bytes.
    picture->rgba.resize(static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()) *
                         4);
    uint8_t* out = picture->rgba.data();
    // Rows run outside and columns inside, so pixel (x, y) lands at byte 4 * (y * width + x): for
    // width 256, pixel (3, 2) starts at byte 2060.
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x, out += 4)
            image.GetRGBA(x, y, out, out + 1, out + 2, out + 3);
    if (known) {
        // Adds the entry or replaces an outdated one. The file data was taken before decoding, so
        // if the file changes meanwhile, the next lookup sees a difference and decodes it again.
        DecodedFile& d = Decoded()[path];
        d.device = st.st_dev;
        d.inode = st.st_ino;
        d.size = st.st_size;
        d.modified = st.st_mtim;
        d.picture = picture;
    }
    return picture;
}

// Builds a new picture on each call and leaves it out of the table of decoded files. The source
// stays empty and alpha is 255, fully opaque.
std::shared_ptr<const EnvMapPicture> ColorPicture(uint8_t red, uint8_t green, uint8_t blue) {
    auto picture = std::make_shared<EnvMapPicture>();
    picture->width = picture->height = ENVMAP_COLOR_SIZE;
    picture->rgba.resize(static_cast<std::size_t>(ENVMAP_COLOR_SIZE) * ENVMAP_COLOR_SIZE * 4);
    for (std::size_t i = 0; i < picture->rgba.size(); i += 4) {
        picture->rgba[i] = red;
        picture->rgba[i + 1] = green;
        picture->rgba[i + 2] = blue;
        picture->rgba[i + 3] = 255;
    }
    return picture;
}

kelFolder TextureFolder() {
    return kelFolder(ENVMAP_FOLDER, "", "");
}

std::string DialogSettingsPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
}

}  // namespace

// The bounds are checked before the casts, since a negative value would turn into a huge index.
// The table is indexed the other way round from the parameters: orientation 0 with thickness 4
// gives ZebraThickestV.bmp.
const char* envmap_StripeFile(int32_t orientation, int32_t thickness) {
    if (orientation < 0 || orientation > 1 || thickness < 0 || thickness > 4)
        return nullptr;
    return kStripes[static_cast<std::size_t>(thickness)][static_cast<std::size_t>(orientation)];
}

// Shares the pixels instead of duplicating them, which is sound because a loaded picture is const.
EnvMapSettings::EnvMapSettings(const EnvMapSettings& other) : picture(other.picture) {
    CopyScalars(this, other);
}

EnvMapSettings& EnvMapSettings::operator=(const EnvMapSettings& other) {
    if (this != &other) {
        picture = other.picture;
        CopyScalars(this, other);
    }
    return *this;
}

void envmap_Init(EnvMapSettings* settings) {
    if (settings == nullptr)
        return;
    *settings = EnvMapSettings();
    // Keeps only four characters, so the text "Env0.bmp" gives the name "Env0".
    settings->fileName = DOC_Text(ENVMAP_STR_DEFAULT_NAME, "Env0.bmp").substr(0, 4);
    settings->shaderType = ENVMAP_SHADER_FILE;
    // The picture comes straight from the stripe table and not from fileName, although the shader
    // type says file. The fresh settings hold orientation 1, so the name is never null here. No
    // fallback runs: if the file cannot be loaded, the picture stays null.
    settings->picture =
        LoadFile(TextureFolder(), envmap_StripeFile(settings->stripesOrientation, kFallbackThickness));
}

void envmap_Copy(EnvMapSettings* settings, const EnvMapSettings& source) {
    if (settings != nullptr)
        *settings = source;
}

void envmap_Assign(EnvMapSettings* settings, const EnvMapSettings& source) {
    if (settings != nullptr)
        *settings = source;
}

// The bound is the one envmap_Read enforces: 1023 bytes are accepted, 1024 are refused. A longer
// name set directly in the field would be cut by envmap_Write.
bool envmap_SetFileName(EnvMapSettings* settings, const std::string& name) {
    if (settings == nullptr || name.size() > ENVMAP_MAX_NAME)
        return false;
    settings->fileName = name;
    return true;
}

void envmap_LoadIni(EnvMapSettings* settings) {
    if (settings == nullptr)
        return;
    IniFile ini(DialogSettingsPath(), false);
    const char* s = ENVMAP_INI_SECTION;
    // One byte more than the longest name, for the terminating zero.
    char name[ENVMAP_MAX_INI_NAME + 1] = {};
    bool isDefault = true;
    ini.GetString(s, "fileNameStr", "", name, sizeof name, &isDefault);
    // A missing or empty entry keeps the name already held, such as the default that envmap_Init
    // gave.
    if (!isDefault && name[0] != 0)
        settings->fileName = name;
    // These defaults differ from envmap_Init, which sets the file type. With no stored values,
    // type 2, thickness 2 and orientation 1 lead to ZebraMediumH.bmp.
    settings->shaderType = ini.GetINT32(s, "Shader Type", 2);
    settings->color = ini.GetINT32(s, "color", 0);
    settings->fileChoice = ini.GetINT32(s, "fileName", 2);
    settings->thicknessLevel = ini.GetINT32(s, "thickness level", 2);
    settings->stripesOrientation = ini.GetINT32(s, "stripes orientation", 1);
    settings->attributeNumber = ini.GetINT32(s, "Attribute num", 0);
    // The cast keeps the low eight bits, so a stored 300 would be read as 44.
    settings->red = static_cast<uint8_t>(ini.GetINT32(s, "red", 0));
    settings->green = static_cast<uint8_t>(ini.GetINT32(s, "green", 0));
    settings->blue = static_cast<uint8_t>(ini.GetINT32(s, "blue", 0));
    settings->useObjectColor = ini.GetBool(s, "UseObjectColor", true);
    // Has to come last, because it acts on the values just read and may replace them with the
    // fallback choice.
    envmap_LoadPicture(settings);
}

void envmap_SaveIni(const EnvMapSettings& settings) {
    IniFile ini(DialogSettingsPath(), true);
    const char* s = ENVMAP_INI_SECTION;
    ini.WriteINT32(s, "Shader Type", settings.shaderType);
    ini.WriteINT32(s, "Attribute num", settings.attributeNumber);
    ini.WriteINT32(s, "thickness level", settings.thicknessLevel);
    ini.WriteINT32(s, "stripes orientation", settings.stripesOrientation);
    ini.WriteINT32(s, "red", settings.red);
    ini.WriteINT32(s, "green", settings.green);
    ini.WriteINT32(s, "blue", settings.blue);
    ini.WriteINT32(s, "color", settings.color);
    ini.WriteINT32(s, "fileName", settings.fileChoice);
    // Cut to 63 characters, the most that the buffer in envmap_LoadIni can take back.
    ini.WriteString(s, "fileNameStr", settings.fileName.substr(0, ENVMAP_MAX_INI_NAME).c_str());
    ini.WriteBool(s, "UseObjectColor", settings.useObjectColor);
}

void envmap_Write(const EnvMapSettings& settings, FILE* stream, signed char mode, bool flag) {
    if (stream == nullptr || !flag)
        return;
    // The values carry no keys, so their order and widths are the format. Any change here needs
    // the same change in envmap_Read. The two unused flags and the picture are not stored.
    FIO_WriteShort(stream, mode, 1);
    FIO_WriteLong(stream, mode, settings.shaderType);
    FIO_WriteLong(stream, mode, settings.attributeNumber);
    FIO_WriteLong(stream, mode, settings.thicknessLevel);
    FIO_WriteLong(stream, mode, settings.stripesOrientation);
    FIO_WriteChar(stream, mode, settings.red);
    FIO_WriteChar(stream, mode, settings.green);
    FIO_WriteChar(stream, mode, settings.blue);
    FIO_WriteLong(stream, mode, settings.color);
    FIO_WriteLong(stream, mode, settings.fileChoice);
    // Names are held to the reader's bound where they are set (envmap_SetFileName).
    FIO_WriteStdString(stream, mode, settings.fileName.substr(0, ENVMAP_MAX_NAME));
    FIO_WriteBool(stream, mode, settings.useObjectColor);
}

int16_t envmap_Read(EnvMapSettings* settings, FILE* stream, signed char mode, bool flag) {
    if (settings == nullptr || stream == nullptr || !flag)
        return 0;
    // The whole record is read before anything is kept, so a damaged record
    // leaves the settings as they were.
    EnvMapSettings read;
    (void)FIO_ReadShort(stream, mode);  // the version, always 1
    read.shaderType = FIO_ReadLong(stream, mode);
    read.attributeNumber = FIO_ReadLong(stream, mode);
    read.thicknessLevel = FIO_ReadLong(stream, mode);
    read.stripesOrientation = FIO_ReadLong(stream, mode);
    read.red = FIO_ReadChar(stream, mode);
    read.green = FIO_ReadChar(stream, mode);
    read.blue = FIO_ReadChar(stream, mode);
    read.color = FIO_ReadLong(stream, mode);
    read.fileChoice = FIO_ReadLong(stream, mode);
    read.fileName = FIO_ReadStdString(stream, mode);
    read.useObjectColor = FIO_ReadBool(stream, mode);
    // Tested after the last field and before anything is stored, so values from a broken stream
    // never reach the settings.
    if (FIO_Failed(stream))
        return -1;
    if (read.fileName.size() > ENVMAP_MAX_NAME) {
        LOGGER_Error("Environment map: the picture name is longer than 1023 bytes", __FILE__, __LINE__);
        return -1;
    }
    // The record does not hold these two flags, so they are carried over; otherwise the assignment
    // below would reset them to their defaults.
    read.unused1 = settings->unused1;
    read.unused2 = settings->unused2;
    // Taken only once no refusal can follow. It keeps the old picture alive through the
    // assignment, so envmap_LoadPicture can reuse it if the file is the same.
    read.picture = std::move(settings->picture);
    *settings = std::move(read);
    // May replace an unusable choice with the fallback stripes. The answer is still 1, so the
    // settings can differ from the record after a successful read.
    envmap_LoadPicture(settings);
    return 1;
}

// The result may be the very object that some settings are showing, which is why it is const.
std::shared_ptr<const EnvMapPicture> envmap_FilePicture(const std::string& name) {
    return LoadFile(TextureFolder(), name);
}

std::shared_ptr<const EnvMapPicture> envmap_ColourPicture(uint8_t red, uint8_t green, uint8_t blue) {
    return ColorPicture(red, green, blue);
}

void envmap_LoadPicture(EnvMapSettings* settings) {
    if (settings == nullptr)
        return;
    const kelFolder folder = TextureFolder();
    // The picture shown so far stays alive while the new one loads: when the
    // choice names the same unchanged file, the decoded picture is reused.
    const std::shared_ptr<const EnvMapPicture> previous = std::move(settings->picture);
    settings->picture.reset();
    switch (settings->shaderType) {
        case ENVMAP_SHADER_FILE:
            settings->picture = LoadFile(folder, settings->fileName);
            break;
        case ENVMAP_SHADER_COLOR:
            settings->picture = ColorPicture(settings->red, settings->green, settings->blue);
            break;
        case ENVMAP_SHADER_STRIPES:
            // An orientation or thickness outside the table, say thickness 7, gives null here,
            // leaves the picture empty and so ends in the fallback below.
            if (const char* stripes =
                    envmap_StripeFile(settings->stripesOrientation, settings->thicknessLevel))
                settings->picture = LoadFile(folder, stripes);
            break;
        default:
            break;
    }
    if (settings->picture)
        return;
    // The choice is rewritten along with the picture so that both agree, and a later save stores
    // the fallback. fileName is left alone.
    settings->shaderType = ENVMAP_SHADER_STRIPES;
    settings->color = 0;
    settings->red = settings->green = settings->blue = 0;
    settings->attributeNumber = 0;
    settings->stripesOrientation = kFallbackOrientation;
    settings->fileChoice = 0;
    settings->thicknessLevel = kFallbackThickness;
    settings->useObjectColor = true;
    // This can fail too when the folder lacks the stripe file, so code that uses the picture has
    // to allow for null.
    settings->picture = LoadFile(folder, envmap_StripeFile(kFallbackOrientation, kFallbackThickness));
}
