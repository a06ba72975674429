// Render decals: data, shader network, modes and library files (see kelrenderdecal.h).
#include "modeling/cad_entities/render/kelrenderdecal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/files/doc_factory.h"
#include "modeling/math/matrix3d.h"
#include "modeling/photorender/texture_check.h"

namespace {

// Drives a decal's four member shaders from mode tables and moves their settings to and from
// library files. A mode code or name is looked up in its table, ModeMember stores the code in
// place_ and gives the member a new kit shader, and Rewire hangs that shader back under the outer
// or inner decal shader. Argument setters such as SetMaskFactor switch the mode first, because the
// arguments belong to the shader the mode creates. ReadSpec goes through the same setters section
// by section, and WriteSpec reads the state back through the getters.
constexpr const char* kSource = "photorender/kelrenderdecal";

// The values also index kClass in ModeMember, so the order here and the order there must agree.
enum Table { kCrop, kWrap, kMask, kLogo };

constexpr DecalModeRow kCropRows[] = {{2001, "Shader", nullptr}, {2002, "Tile", "wrapped square"}};
constexpr DecalModeRow kWrapRows[] = {{1, "Shader", nullptr},
                                      {2, "Planar", "arbitrary plane"},
                                      {3, "Cylindrical", "cylindrical"},
                                      {4, "Spherical", "spherical"},
                                      {5, "Normal", "auto axis"}};
constexpr DecalModeRow kMaskRows[] = {
    {101, "Shader", nullptr}, {103, "Stencil", "wrapped mask"}, {104, "Factor", "plain"}};
constexpr DecalModeRow kLogoRows[] = {
    {1001, "Shader", nullptr}, {1002, "Image", "wrapped image"}, {1003, "Color", "plain"}};

struct TableView {
    const DecalModeRow* rows;
    int count;
};

// The counts are written by hand and must follow the arrays when a row is added. The default case
// serves kLogo.
TableView View(int table) {
    switch (table) {
        case kCrop:
            return {kCropRows, 2};
        case kWrap:
            return {kWrapRows, 5};
        case kMask:
            return {kMaskRows, 3};
        default:
            return {kLogoRows, 3};
    }
}

// The pointer refers to a constant table and stays valid for the whole run. A code without a row,
// such as 2003 for the crop, gives null, which callers take as an unknown mode.
const DecalModeRow* RowOf(int table, int code) {
    const TableView t = View(table);
    for (int i = 0; i < t.count; ++i)
        if (t.rows[i].code == code)
            return &t.rows[i];
    return nullptr;
}

// A null row is allowed, for a caller that just tests whether the index exists; on false the row
// is left untouched.
bool RowAt(int table, int index, DecalModeRow* row) {
    const TableView t = View(table);
    if (index < 0 || index >= t.count)
        return false;
    if (row)
        *row = t.rows[index];
    return true;
}

// Without a usable buffer the source pointer itself is returned, so it lives as long as the source
// text. Otherwise the text is cut to size - 1 characters and terminated: "Cylindrical" into 5
// bytes gives "Cyli".
const char* CopyOut(const char* text, char* buffer, int size) {
    if (!text)
        return nullptr;
    if (!buffer || size <= 0)
        return text;
    const std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return buffer;
}

const char* NameOf(int table, int code, char* buffer, int size) {
    const DecalModeRow* row = RowOf(table, code);
    return row ? CopyOut(row->name, buffer, size) : nullptr;
}

bool SameIgnoringCase(const char* a, const char* b) {
    // The cast keeps characters above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops when either text ends, so equality here means both ended together: "Tile"
    // against "Tiles" compares a terminator with 's' and fails.
    return *a == *b;
}

// Zero can stand for an unknown or null name because no row in the four tables has code 0.
int CodeOf(int table, const char* name) {
    if (!name)
        return 0;
    const TableView t = View(table);
    for (int i = 0; i < t.count; ++i)
        if (SameIgnoringCase(t.rows[i].name, name))
            return t.rows[i].code;
    return 0;
}

// The part of a path after its last separator.
std::string BareName(const std::string& path) {
    // Both separators count, whichever comes last: "maps\wood/oak.png" gives "oak.png", and a path
    // ending in a separator gives an empty name.
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Strips the folder from the shader's picture path; an argument that can't be read gives an empty
// name, which PictureDiagonal treats as no picture.
std::string FileArg(const kelShader& shader) {
    char text[256] = "";
    if (!shader.GetArgString("file name", text, sizeof text))
        return {};
    return BareName(text);
}

}  // namespace

bool decal_CropModeAt(int index, DecalModeRow* row) {
    return RowAt(kCrop, index, row);
}
bool decal_WrapModeAt(int index, DecalModeRow* row) {
    return RowAt(kWrap, index, row);
}
bool decal_MaskModeAt(int index, DecalModeRow* row) {
    return RowAt(kMask, index, row);
}
bool decal_LogoModeAt(int index, DecalModeRow* row) {
    return RowAt(kLogo, index, row);
}
const char* decal_CropModeName(int code, char* buffer, int size) {
    return NameOf(kCrop, code, buffer, size);
}
const char* decal_WrapModeName(int code, char* buffer, int size) {
    return NameOf(kWrap, code, buffer, size);
}
const char* decal_MaskModeName(int code, char* buffer, int size) {
    return NameOf(kMask, code, buffer, size);
}
const char* decal_LogoModeName(int code, char* buffer, int size) {
    return NameOf(kLogo, code, buffer, size);
}
int decal_CropModeCode(const char* name) {
    return CodeOf(kCrop, name);
}
int decal_WrapModeCode(const char* name) {
    return CodeOf(kWrap, name);
}
int decal_MaskModeCode(const char* name) {
    return CodeOf(kMask, name);
}
int decal_LogoModeCode(const char* name) {
    return CodeOf(kLogo, name);
}

// Accepts null. The type code is tested first, and the cast still gives null for an entity with
// that code but another class.
kelRenderDecal* decal_Of(EntData* entity) {
    if (!entity || entity->Type() != ENT_RENDER_DECAL)
        return nullptr;
    return dynamic_cast<kelRenderDecal*>(entity);
}

// ---- Construction -----------------------------------------------------------------

double kelRenderDecal::DefaultSize() {
    // The document's length unit is not reachable from the entity model: one
    // inch, the internal unit, is the size a decal starts with.
    return 1.0;
}

kelRenderDecal::kelRenderDecal(const char* specFile)
    : outer_(std::make_unique<kelShaderColor>("decal")),
      texSpace_(std::make_unique<kelShaderTxSpace>()),
      crop_(std::make_unique<kelShaderTrans>()),
      inner_(std::make_unique<kelShaderColor>("decal")),
      logo_(std::make_unique<kelShaderColor>()),
      mask_(std::make_unique<kelShaderTrans>()) {
    SetType(ENT_RENDER_DECAL);
    outer_->SetArgShader("decal colour", *inner_);
    place_.width = place_.height = DefaultSize();
    // Forced, so the texture space gets its kit shader and is wired from the start. The crop, mask
    // and logo codes stay 0 until set, and their name getters give null meanwhile.
    SetWrapMode(DECAL_WRAP_PLANAR, true);
    if (specFile && *specFile)
        ReadSpec(specFile);
}

// The base is default constructed, so the flags, type and points are carried over by hand in the
// body. The outer and inner shaders start fresh and Wire links them to this decal's own members,
// not to those of the other decal.
kelRenderDecal::kelRenderDecal(const kelRenderDecal& other)
    : EntData(),
      maskFactor_(other.maskFactor_),
      place_(other.place_),
      outer_(std::make_unique<kelShaderColor>("decal")),
      texSpace_(std::make_unique<kelShaderTxSpace>(*other.texSpace_)),
      crop_(std::make_unique<kelShaderTrans>(*other.crop_)),
      inner_(std::make_unique<kelShaderColor>("decal")),
      logo_(std::make_unique<kelShaderColor>(*other.logo_)),
      mask_(std::make_unique<kelShaderTrans>(*other.mask_)) {
    FlagData::Duplicate(&Flags(), &other.Flags());
    SetType(ENT_RENDER_DECAL);
    if (other.AllocatedPts() > 0)
        AssignPts(other.AccessPts(0), other.AllocatedPts());
    Wire();
}

kelRenderDecal::~kelRenderDecal() {
    // Reverse order of construction: children before the shaders that hold them.
    mask_.reset();
    logo_.reset();
    inner_.reset();
    crop_.reset();
    texSpace_.reset();
    outer_.reset();
}

void kelRenderDecal::CopyFrom(const kelRenderDecal& other) {
    // Copying onto itself would hand the decal its own point array and shaders as the source.
    if (&other == this)
        return;
    maskFactor_ = other.maskFactor_;
    place_ = other.place_;
    FlagData::Duplicate(&Flags(), &other.Flags());
    SetType(ENT_RENDER_DECAL);
    // The points are cleared when the source has none; otherwise this decal would keep its old
    // location.
    if (other.AllocatedPts() > 0)
        AssignPts(other.AccessPts(0), other.AllocatedPts());
    else
        SetPtsArray({});
    // Assignment keeps the owned flag; these members become owners of their copies.
    for (kelShader* member : {static_cast<kelShader*>(texSpace_.get()), static_cast<kelShader*>(crop_.get()),
                              static_cast<kelShader*>(logo_.get()), static_cast<kelShader*>(mask_.get())})
        member->SetOwned(true);
    *texSpace_ = *other.texSpace_;
    *crop_ = *other.crop_;
    *logo_ = *other.logo_;
    *mask_ = *other.mask_;
    // The members have taken over other shaders by assignment, so the links from the decal shaders
    // are made again.
    Wire();
}

// Restores the whole network: the inner decal under the outer one, then the four members under
// their parents. The results of the links are dropped.
void kelRenderDecal::Wire() {
    outer_->SetArgShader("decal colour", *inner_);
    for (int table : {kCrop, kWrap, kMask, kLogo})
        Rewire(table);
}

void kelRenderDecal::SetFace(int32_t id, double u, double v) {
    place_.faceId = id;
    place_.faceU = u;
    place_.faceV = v;
}

// ---- Modes ----------------------------------------------------------------------------

bool kelRenderDecal::Rewire(int table) {
    // The crop cuts the outer layer and the mask the inner one, though both go in as "decal
    // transparency". The texture space goes to both layers, so that crop and picture share one
    // mapping; if the outer shader refuses it, the inner one isn't tried.
    switch (table) {
        case kCrop:
            return outer_->SetArgShader("decal transparency", *crop_);
        case kWrap:
            return outer_->SetArgShader("decal texture space", *texSpace_) &&
                   inner_->SetArgShader("decal texture space", *texSpace_);
        case kMask:
            return inner_->SetArgShader("decal transparency", *mask_);
        default:
            return inner_->SetArgShader("decal colour", *logo_);
    }
}

// Common path of the mode setters. A null prototype means the one from the table row; a given
// prototype is how the Shader modes choose their kit shader. An unknown code returns before
// anything is changed.
bool kelRenderDecal::ModeMember(int table, int code, bool force, const char* prototype) {
    const DecalModeRow* row = RowOf(table, code);
    if (!row)
        return false;
    int16_t* stored = table == kCrop   ? &place_.cropMode
                      : table == kWrap ? &place_.wrapMode
                      : table == kMask ? &place_.maskMode
                                       : &place_.logoMode;
    // A given prototype skips this shortcut, because two different prototypes can share the same
    // Shader code.
    if (*stored == code && !force && !prototype)
        return true;
    *stored = static_cast<int16_t>(code);
    // The code is already stored here, so a false from the steps below leaves the new mode in
    // place_. A Shader row without a caller's prototype stops at the next test: the code changes
    // and the member keeps its shader.
    const char* make = prototype ? prototype : row->prototype;
    if (!make)
        return true;
    kelShader* member = table == kCrop   ? static_cast<kelShader*>(crop_.get())
                        : table == kWrap ? static_cast<kelShader*>(texSpace_.get())
                        : table == kMask ? static_cast<kelShader*>(mask_.get())
                                         : static_cast<kelShader*>(logo_.get());
    // The parent holds the member's old kit shader; the new one is the member's own until wired.
    member->SetOwned(true);
    // Indexed by Table. Crop and mask share a class because both members are kelShaderTrans; each
    // entry has to match the member picked above.
    static constexpr ShaderClassId kClass[] = {3, 5, 3, 1};
    if (!member->Create(kClass[table], make) || !member->GetShPtr())
        return false;
    // The parent was linked to the previous kit shader, so the new one has no effect on the decal
    // until it is linked again.
    return Rewire(table);
}

bool kelRenderDecal::SetCropMode(int code, bool force) {
    return ModeMember(kCrop, code, force, nullptr);
}
bool kelRenderDecal::SetWrapMode(int code, bool force) {
    return ModeMember(kWrap, code, force, nullptr);
}
bool kelRenderDecal::SetMaskMode(int code, bool force) {
    return ModeMember(kMask, code, force, nullptr);
}
bool kelRenderDecal::SetLogoMode(int code, bool force) {
    return ModeMember(kLogo, code, force, nullptr);
}

namespace {
// Returns the code found for the name even when the setter fails, because its result is dropped: a
// nonzero answer means the name is known, not that the shader was made.
template <class Setter>
int ByName(int table, const char* name, Setter set) {
    const int code = CodeOf(table, name);
    if (code != 0)
        set(code);
    return code;
}
}  // namespace

int kelRenderDecal::SetCropModeByName(const char* name) {
    return ByName(kCrop, name, [this](int c) { SetCropMode(c, false); });
}
int kelRenderDecal::SetWrapModeByName(const char* name) {
    return ByName(kWrap, name, [this](int c) { SetWrapMode(c, false); });
}
int kelRenderDecal::SetMaskModeByName(const char* name) {
    return ByName(kMask, name, [this](int c) { SetMaskMode(c, false); });
}
int kelRenderDecal::SetLogoModeByName(const char* name) {
    return ByName(kLogo, name, [this](int c) { SetLogoMode(c, false); });
}

const char* kelRenderDecal::GetCropModeName(char* buffer, int size) const {
    return NameOf(kCrop, place_.cropMode, buffer, size);
}
const char* kelRenderDecal::GetWrapModeName(char* buffer, int size) const {
    return NameOf(kWrap, place_.wrapMode, buffer, size);
}
const char* kelRenderDecal::GetMaskModeName(char* buffer, int size) const {
    return NameOf(kMask, place_.maskMode, buffer, size);
}
const char* kelRenderDecal::GetLogoModeName(char* buffer, int size) const {
    return NameOf(kLogo, place_.logoMode, buffer, size);
}

// Null and empty prototypes are refused here because ModeMember takes null as a request for the
// row's own prototype, and the Shader row has none; the call would report success without making a
// shader. The three setters below do the same.
bool kelRenderDecal::SetCropShader(const char* prototype) {
    return prototype && *prototype && ModeMember(kCrop, DECAL_CROP_SHADER, false, prototype);
}
bool kelRenderDecal::SetWrapShader(const char* prototype) {
    return prototype && *prototype && ModeMember(kWrap, DECAL_WRAP_SHADER, false, prototype);
}
bool kelRenderDecal::SetMaskShader(const char* prototype) {
    return prototype && *prototype && ModeMember(kMask, DECAL_MASK_SHADER, false, prototype);
}
bool kelRenderDecal::SetLogoShader(const char* prototype) {
    return prototype && *prototype && ModeMember(kLogo, DECAL_LOGO_SHADER, false, prototype);
}

// ---- Mode arguments ---------------------------------------------------------------------

bool kelRenderDecal::SetCropTile(double hBlend, double vBlend) {
    // The mode comes first, since the fuzz arguments go to the shader it creates. If the crop is
    // already Tile, that shader is kept and just its two blends change.
    return SetCropMode(DECAL_CROP_TILE) && crop_->SetArgDouble("s fuzz", hBlend) &&
           crop_->SetArgDouble("t fuzz", vBlend);
}

bool kelRenderDecal::SetMaskStencil(const char* file) {
    if (!SetMaskMode(DECAL_MASK_STENCIL))
        return false;
    return mask_->SetArgString("file name", _FixTextureFileName(file).c_str());
}

std::string kelRenderDecal::GetMaskStencil() const {
    return place_.maskMode == DECAL_MASK_STENCIL ? FileArg(*mask_) : std::string();
}

bool kelRenderDecal::SetMaskFactor(double factor) {
    maskFactor_ = factor;
    if (!SetMaskMode(DECAL_MASK_FACTOR))
        return false;
    // Three equal channels make a grey, which lets GetMaskFactor recover the factor from the red
    // one: 0.25 is stored as (0.25, 0.25, 0.25) and read back as 0.25.
    return mask_->SetArgColorRGB("colour", Pt3D(factor, factor, factor));
}

double kelRenderDecal::GetMaskFactor() const {
    Pt3D rgb;
    // The shader's value wins while the mask is in Factor mode; in other modes, or if the argument
    // can't be read, the last factor given to SetMaskFactor is returned.
    if (place_.maskMode == DECAL_MASK_FACTOR && mask_->GetArgColorRGB("colour", &rgb))
        return rgb.x;
    return maskFactor_;
}

bool kelRenderDecal::SetMaskText(const char* text) {
    if (!SetMaskMode(DECAL_MASK_TEXT))
        return false;
    std::strncpy(place_.maskText, text ? text : "", sizeof place_.maskText - 1);
    return true;
}

std::string kelRenderDecal::GetMaskText() const {
    return place_.maskMode == DECAL_MASK_TEXT ? std::string(place_.maskText) : std::string();
}

bool kelRenderDecal::SetLogoImage(const char* file) {
    if (!SetLogoMode(DECAL_LOGO_IMAGE))
        return false;
    // Stores the resolved path; GetLogoImage later cuts it back to the bare name.
    return logo_->SetArgString("file name", _FixTextureFileName(file).c_str());
}

std::string kelRenderDecal::GetLogoImage() const {
    return place_.logoMode == DECAL_LOGO_IMAGE ? FileArg(*logo_) : std::string();
}

double kelRenderDecal::PictureDiagonal() const {
    // Both getters are empty outside their own picture mode, so a plain colour seen through a
    // factor gives 1.0. With a picture, a 3 by 4 decal gives 5.
    if (GetLogoImage().empty() && GetMaskStencil().empty())
        return 1.0;
    return std::hypot(place_.width, place_.height);
}

bool kelRenderDecal::SetLogoColor(const Color8& color) {
    const bool set = SetLogoMode(DECAL_LOGO_COLOR);
    // The colour goes to the logo shader whatever the mode change returned; the result reports the
    // mode alone. The order matters, as a new kit shader made afterwards would replace the
    // coloured one.
    logo_->SetEntityColor(color, false);
    return set;
}

Color8 kelRenderDecal::GetLogoColor() const {
    Color8 color;
    logo_->GetColor(&color);
    return color;
}

bool kelRenderDecal::SetBaseColor(kelShader& color) {
    // Both decal shaders hold the material's colour; the first hand-off sets
    // the wrapper not owned, so the second views the same kit shader.
    if (!outer_->SetArgShader("base colour", color))
        return false;
    return inner_->SetArgShader("base colour", color);
}

// ---- Texture names ----------------------------------------------------------------------------

std::string kelRenderDecal::_FixTextureFileName(const char* name) {
    if (!name || !*name)
        return {};
    // A name with a separator is taken as a path and isn't looked up: "maps/logo.png" comes back
    // unchanged, while "logo.png" is searched for in the textures folder.
    if (std::strpbrk(name, "\\/"))
        return name;
    std::string path = texcheck_FindPicture(name, DECAL_TEXTURE_FOLDER);
    if (!path.empty())
        return path;
    // A missing picture is logged, not refused, so the setters still store the bare name.
    LOGGER_Warning("kelRenderDecal::_FixTextureFileName, !folder.GetFullName(SrcFile, fullname)", kSource,
                   727);
    return name;
}

// ---- Library files ------------------------------------------------------------------------------

bool kelRenderDecal::ReadCrop(IniFile& ini) {
    char section[64], name[64], type[32];
    // The section holding the crop's values is itself named in "Decal", so a file can keep them
    // under another heading; "Crop" is the default. The other three readers work the same way.
    ini.GetString("Decal", "CropSection", "Crop", section, sizeof section);
    ini.GetString("Decal", "CropMode", "Tile", name, sizeof name);
    int code = decal_CropModeCode(name);
    if (code == DECAL_CROP_SHADER) {
        // A missing type, a shader that can't be made or arguments that can't be loaded all fall
        // back to Tile, whose two blends default to 0.
        if (ini.GetString(section, "Type", "", type, sizeof type) > 0 && SetCropShader(type) &&
            crop_->LoadShaderArgsIni(ini, section))
            return true;
        code = DECAL_CROP_TILE;
    }
    // An unknown mode name has code 0 and ends here, which makes ReadSpec fail.
    if (code != DECAL_CROP_TILE)
        return false;
    return SetCropTile(ini.GetDFLOAT(section, "HEdgeBlend", 0.0), ini.GetDFLOAT(section, "VEdgeBlend", 0.0));
}

// An explicit mode switches autoWrap off so that the file's choice holds; "Auto" leaves the flag
// and the current wrap as they are.
bool kelRenderDecal::ReadWrap(IniFile& ini) {
    char section[64], name[64], type[32];
    ini.GetString("Decal", "WrapSection", "Wrap", section, sizeof section);
    ini.GetString("Decal", "WrapMode", "Auto", name, sizeof name);
    const int code = decal_WrapModeCode(name);
    if (code == DECAL_WRAP_SHADER) {
        // Unlike the other readers, a missing type isn't an error: it means the "arbitrary plane"
        // prototype, the one Planar uses.
        ini.GetString(section, "Type", "arbitrary plane", type, sizeof type);
        place_.autoWrap = 0;
        return SetWrapShader(type) && texSpace_->LoadShaderArgsIni(ini, section);
    }
    // Relies on the four wrap codes being consecutive, 2 to 5; code 0 for an unknown name falls
    // outside.
    if (code >= DECAL_WRAP_PLANAR && code <= DECAL_WRAP_NORMAL) {
        place_.autoWrap = 0;
        const bool set = SetWrapMode(code);
        // Kept in its own variable so that the radius is set even if the mode change failed; both
        // results are tested afterwards. The shader arguments load last, onto the shader the mode
        // created.
        const bool radius = SetWrapRadius(ini.GetDFLOAT(section, "WrapRadius", 1.0));
        return set && radius && texSpace_->LoadShaderArgsIni(ini, section);
    }
    // "Auto" has no row in the wrap table, so it arrives here with code 0 and succeeds, while
    // another unknown name fails.
    return SameIgnoringCase(name, "Auto");
}

bool kelRenderDecal::ReadMask(IniFile& ini) {
    char section[64], name[64], type[32], file[255];
    ini.GetString("Decal", "MaskSection", "Mask", section, sizeof section);
    ini.GetString("Decal", "MaskMode", "Factor", name, sizeof name);
    int code = decal_MaskModeCode(name);
    if (code == DECAL_MASK_SHADER) {
        if (ini.GetString(section, "Type", "", type, sizeof type) > 0 && SetMaskShader(type) &&
            mask_->LoadShaderArgsIni(ini, section))
            return true;
        // A Shader mask that can't be made becomes a Factor mask, with the opaqueness from the
        // same section or 0 when it has none.
        code = DECAL_MASK_FACTOR;
    }
    if (code == DECAL_MASK_FACTOR)
        return SetMaskFactor(ini.GetDFLOAT(section, "Factor.Opaqueness", 0.0));
    // A stencil needs its picture name; an empty one fails, with no fallback to Factor.
    if (code == DECAL_MASK_STENCIL)
        return ini.GetString(section, "Stencil.FileName", "", file, sizeof file) > 0 && SetMaskStencil(file);
    return false;
}

bool kelRenderDecal::ReadLogo(IniFile& ini) {
    char section[64], name[64], type[32], file[255];
    ini.GetString("Decal", "LogoSection", "Logo", section, sizeof section);
    ini.GetString("Decal", "LogoMode", "Color", name, sizeof name);
    int code = decal_LogoModeCode(name);
    if (code == DECAL_LOGO_SHADER) {
        if (ini.GetString(section, "Type", "", type, sizeof type) > 0 && SetLogoShader(type) &&
            logo_->LoadShaderArgsIni(ini, section))
            return true;
        // The fallback still needs "Color.rgb" in the section: a failed Shader logo without a
        // colour makes the whole read fail.
        code = DECAL_LOGO_COLOR;
    }
    if (code == DECAL_LOGO_IMAGE) {
        if (ini.GetString(section, "Image.FileName", "", file, sizeof file) <= 0)
            return false;
        return SetLogoImage(file) && logo_->LoadShaderArgsIni(ini, section);
    }
    if (code == DECAL_LOGO_COLOR) {
        uint8_t r = 0, g = 0, b = 0;
        if (!ini.GetRGB8(section, "Color.rgb", &r, &g, &b))
            return false;
        // Mode and colour come before the section's arguments, because switching to Color creates
        // the shader that those arguments are loaded into.
        return SetLogoColor(Color8(r, g, b)) && logo_->LoadShaderArgsIni(ini, section);
    }
    return false;
}

bool kelRenderDecal::ReadSpec(const char* file) {
    if (!file || !*file)
        return false;
    IniFile ini(file, true);
    // The sections are applied as they are read and the first failure stops the rest. What earlier
    // sections set stays on the decal, while size, rotation and normal lock keep their former
    // values.
    if (!ReadCrop(ini) || !ReadWrap(ini) || !ReadMask(ini) || !ReadLogo(ini))
        return false;
    place_.lockNormal = ini.GetBool("Decal", "LockNormal", true) ? 1 : 0;
    // The setters replace sizes of 0.0001 or less by 1.0, so a file with Width 0 gives a decal 1.0
    // wide.
    SetWidth(ini.GetDFLOAT("Decal", "Width", DefaultSize()));
    SetHeight(ini.GetDFLOAT("Decal", "Height", DefaultSize()));
    SetRotation(ini.GetDFLOAT("Decal", "Rotation", 0.0));
    return true;
}

// Writes the mask and logo settings but no crop or wrap keys; for a file without them, ReadSpec
// takes its defaults, Tile and Auto. A mode name that has no row is written as empty text.
bool kelRenderDecal::WriteSpec(const char* file, const char* category, const char* name) {
    if (!file || !*file)
        return false;
    IniFile ini(file, true);
    ini.WriteString("Info", "Category", category ? category : "");
    ini.WriteString("Info", "Name", name ? name : "");
    ini.WriteBool("Info", "SysDefined", false);
    const char* mask = GetMaskModeName();
    ini.WriteString("Decal", "MaskMode", mask ? mask : "");
    const int m = place_.maskMode;
    // The logo mode is written for these two masks alone, while the logo's picture or colour below
    // depends on the logo mode, whatever the mask is.
    if (m == DECAL_MASK_STENCIL || m == DECAL_MASK_FACTOR) {
        const char* logo = GetLogoModeName();
        ini.WriteString("Decal", "LogoMode", logo ? logo : "");
    }
    if (m == DECAL_MASK_STENCIL)
        ini.WriteString("Mask", "Stencil.FileName", GetMaskStencil().c_str());
    if (m == DECAL_MASK_FACTOR)
        ini.WriteDFLOAT("Mask", "Factor.Opaqueness", GetMaskFactor());
    if (place_.logoMode == DECAL_LOGO_IMAGE)
        ini.WriteString("Logo", "Image.FileName", GetLogoImage().c_str());
    if (place_.logoMode == DECAL_LOGO_COLOR) {
        const Color8 c = GetLogoColor();
        ini.WriteRGB("Logo", "Color.rgb", c.red, c.green, c.blue);
    }
    // From here on the values are constants that describe the preview scene; they don't depend on
    // this decal's own size, rotation or wrap.
    ini.WriteString("Preview", "Shape", "SPHERE");
    ini.WriteString("Preview", "GeomTSMFile", "PlasticOpaqueRough.tsm");
    ini.WriteBool("Preview", "RenderRaytrace", true);
    ini.WriteBool("Preview", "RenderFeatFollow", true);
    ini.WriteDFLOAT("Preview", "CameraFOV", 1.45);
    ini.WriteDFLOAT("PreviewReflectance", "diffuse factor", 0.6);
    ini.WriteDFLOAT("PreviewReflectance", "specular factor", 0.1);
    ini.WriteDFLOAT("PreviewReflectance", "roughness", 0.2);
    ini.WriteString("PreviewBackground", "Type", "graduated");
    ini.WriteRGB("PreviewBackground", "top colour", 100, 48, 48);
    ini.WriteRGB("PreviewBackground", "bottom colour", 200, 96, 96);
    ini.WriteDFLOAT("DecalPreview", "Rotation", 0.0);
    ini.WriteDFLOAT("DecalPreview", "Width", 0.6);
    ini.WriteDFLOAT("DecalPreview", "Height", 0.6);
    ini.WriteDFLOAT3("DecalPreview", "Location", 0.5, 0.5, 0.4);
    ini.WriteDFLOAT3("DecalPreview", "Normal", 1.0, 1.0, 1.0);
    ini.WriteDFLOAT("DecalPreview", "WrapRadius", std::sqrt(0.75));
    ini.WriteString("DecalPreview", "WrapMode", "Spherical");
    return true;
}

// ---- Names and colour ----------------------------------------------------------------------------

const char* kelRenderDecal::DefaultName(char* buffer, int size, int withId) {
    // Keeps the text alive for callers that pass no buffer and get a pointer into it. All decals
    // share it, so the next call on any of them replaces the text; a caller that needs it longer
    // should pass a buffer.
    static std::string shared;
    std::string name = IString_Text(DECAL_STR_NAME);
    // Null while no mask mode is set, and then the name is just the base text.
    if (const char* mask = GetMaskModeName())
        name += mask;
    if (withId) {
        name += "_";
        // A Stencil mask showing "logo.png" ends in "Stencil_logo.png", while a Factor mask on
        // entity 42 ends in "Factor_42".
        name += place_.maskMode == DECAL_MASK_STENCIL ? GetMaskStencil()
                                                      : std::to_string(static_cast<long>(GetId()));
    }
    shared = name;
    return CopyOut(shared.c_str(), buffer, size);
}

void kelRenderDecal::SetColorRGB(uint8_t red, uint8_t green, uint8_t blue) {
    EntData::SetColor(Color8(red, green, blue));
    Color8 pen;
    // Reads the colour back from the base entity, so the logo shader gets what the entity reports
    // after the change.
    EntData::GetColor(&pen);
    logo_->SetEntityColor(pen, false);
}

void kelRenderDecal::SetColor(const Color8& color) {
    EntData::SetColor(color);
    logo_->SetEntityColor(color, false);
}

// ---- Registration ----------------------------------------------------------------------------------

void decal_Register() {
    // The factory makes an empty decal and ignores its integer argument.
    DOC_RegisterEntityKind(ENT_RENDER_DECAL, {[](int) { return std::make_unique<kelRenderDecal>(); }, {}});
}

void decal_Unregister() {
    // Registers an empty entry for the same type, which takes the place of the factory.
    DOC_RegisterEntityKind(ENT_RENDER_DECAL, {});
}
