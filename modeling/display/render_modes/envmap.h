// EnvMapSettings: which picture shaded faces reflect as a sphere-mapped
// texture, and the loaded picture itself.
//
// The picture is a file of the environment-map texture folder, a 256 x 256
// picture of one colour, or one of ten black-and-white stripe bitmaps whose
// reflections show how smooth a surface is ("zebra" stripes). Two copies are
// in use: the one of the render options (the "Use EnvMap" view mode) and one per
// drawing window (the zebra overlay of its analysis display).
//
// The settings live in the dialog settings file and in the native document.
// Whenever the choice is loaded, the picture is loaded again; when nothing
// loads, the settings fall back to the medium stripes, and the picture always
// matches the stripe orientation the settings then hold.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The texture folder (FolderID 29) and the dialog settings file's section.
inline constexpr short ENVMAP_FOLDER = 29;
inline constexpr const char* ENVMAP_INI_SECTION = "Environment Map Settings";
// The string whose first four characters name the default picture file.
inline constexpr uint32_t ENVMAP_STR_DEFAULT_NAME = 1877;
// Shader types.
inline constexpr int32_t ENVMAP_SHADER_FILE = 0;
inline constexpr int32_t ENVMAP_SHADER_COLOR = 1;
inline constexpr int32_t ENVMAP_SHADER_STRIPES = 2;
// The solid-colour picture's side in pixels.
inline constexpr int32_t ENVMAP_COLOR_SIZE = 256;
// The longest picture name the document record holds.
inline constexpr std::size_t ENVMAP_MAX_NAME = 1023;
// The longest picture name the settings file holds.
inline constexpr std::size_t ENVMAP_MAX_INI_NAME = 63;

// A loaded texture: RGBA pixels, rows top to bottom, and the file it came from
// ("" for the solid-colour picture). A loaded picture never changes, so the
// settings that show the same file share one.
struct EnvMapPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
    std::string source;
};

// The stripe bitmap of an orientation (0 vertical, 1 horizontal) and a
// thickness level (0..4); null for any other choice.
const char* envmap_StripeFile(int32_t orientation, int32_t thickness);

class EnvMapSettings {
  public:
    // The initial values; no picture (envmap_Init loads one).
    EnvMapSettings() = default;
    EnvMapSettings(const EnvMapSettings& other);
    EnvMapSettings& operator=(const EnvMapSettings& other);
    EnvMapSettings(EnvMapSettings&&) noexcept = default;
    EnvMapSettings& operator=(EnvMapSettings&&) noexcept = default;
    ~EnvMapSettings() = default;

    std::shared_ptr<const EnvMapPicture> picture;
    bool unused1 = false;
    bool useObjectColor = true;
    bool unused2 = true;
    int32_t shaderType = 0;
    int32_t color = 0;
    int32_t fileChoice = 2;
    int32_t thicknessLevel = 2;
    int32_t attributeNumber = 0;
    int32_t stripesOrientation = 1;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    std::string fileName;
};

// The initial values, the default file name (the first four characters of
// string 1877), shader type 0 and the medium horizontal stripes as the picture
// when the texture folder has them.
void envmap_Init(EnvMapSettings* settings);
// Copy and assignment (the copy shows the same picture; assigning a record to itself changes nothing).
void envmap_Copy(EnvMapSettings* settings, const EnvMapSettings& source);
void envmap_Assign(EnvMapSettings* settings, const EnvMapSettings& source);
// Sets the picture file name; false (nothing changed) for a name longer than
// the document record can hold.
bool envmap_SetFileName(EnvMapSettings* settings, const std::string& name);

// The section "Environment Map Settings" of the dialog settings file, then the picture.
void envmap_LoadIni(EnvMapSettings* settings);
void envmap_SaveIni(const EnvMapSettings& settings);

// The document record. Nothing is done for a null stream or a false flag (the
// answer is then 0). envmap_Read answers 1 after reading, with the file name
// replaced and the picture loaded; -1 when the record could not be read (a
// damaged stream, or a name longer than 1023 bytes, which is consumed and
// refused with an error line): the settings are then unchanged.
void envmap_Write(const EnvMapSettings& settings, FILE* stream, signed char mode, bool flag);
int16_t envmap_Read(EnvMapSettings* settings, FILE* stream, signed char mode, bool flag);

// A picture file of the texture folder (null when it is not listed or cannot
// be read), and a 256 x 256 picture of one colour; neither falls back.
std::shared_ptr<const EnvMapPicture> envmap_FilePicture(const std::string& name);
std::shared_ptr<const EnvMapPicture> envmap_ColourPicture(uint8_t red, uint8_t green, uint8_t blue);

// Loads the picture the settings choose (see the file comment).
void envmap_LoadPicture(EnvMapSettings* settings);
