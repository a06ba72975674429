// Render materials: what a photorendered surface is made of.
//
// kelMaterialSpec is a material as an item of the material library (folder
// 11, header section "Material"): only the common item header. Applying it
// to an entity goes through the render-properties entities, which live in a
// higher library; they install the operation with
// kelMaterialSpec_SetEntityApplier.
//
// kelRenderMaterial is a material item that also owns a live kit material
// with up to five shader wrappers (colour, reflectance, transparency and
// displacement bound to it; the texture space held but never bound), five
// simple-edit descriptions (reflectivity, transparency, roughness, scale and
// texture file, each naming the shader argument that carries the property),
// the preview-scene entries it writes into its file and the list of solid
// faces it is limited to.
//
// Its file (".tsm", INI text): the header section "Material", the class
// sections "Reflectance", "Color", "Transparency", "Displacement" and
// "TextureSpace", the preview sections and the edit sections
// "EditReflectivity" ... "EditTextureFile". Its document record: a short
// version (2 for documents of version 8 and older, 5 after), five shader
// blocks each behind a presence word, the five edit descriptions, then from
// version 5 the whole-entity flag and the face list.
//
// Messages go to the log with the source name photorender/kelrendermaterial;
// a material file that cannot be read (not INI text, no header, or no shader
// section that can be read) is also named to the user, and the material is
// then not used: it is never written back in the file's place.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/render_item.h"
#include "modeling/photorender/render_library.h"
#include "platform/render/kit_shaders.h"

class EntData;
class IniFile;
class kelRenderMaterial;
struct Color8;
struct Pt3D;

// The material library's folder, the textures folder.
inline constexpr int32_t RENDMAT_FOLDER = 11;
inline constexpr int32_t RENDMAT_TEXTURE_FOLDER = 12;

// Text ids: the default labels of the five edit descriptions and the name of
// the flat preview shape.
inline constexpr uint32_t RENDMAT_STR_REFLECTIVITY = 9660;
inline constexpr uint32_t RENDMAT_STR_TRANSPARENCY = 9661;
inline constexpr uint32_t RENDMAT_STR_ROUGHNESS = 9662;
inline constexpr uint32_t RENDMAT_STR_SCALE = 9663;
inline constexpr uint32_t RENDMAT_STR_TEXTURE_FILE = 9664;
inline constexpr uint32_t RENDMAT_STR_FLAT_SHAPE = 9665;
// The message for a material file that cannot be read, and its title.
inline constexpr uint32_t RENDMAT_STR_DAMAGED_FILE = 9679;
inline constexpr uint32_t RENDMAT_STR_DAMAGED_TITLE = 9680;

// ---- Preview entries ----------------------------------------------------

// An ordered list of (section, entry, value) texts written into INI files.
class CParametersSet {
  public:
    CParametersSet() = default;
    virtual ~CParametersSet() = default;

    int32_t GetCount() const { return static_cast<int32_t>(sections_.size()); }
    void Clear();
    // The index of the (section, entry) pair with its value copied out; -1 when none.
    int32_t Find(const std::string& section, const std::string& entry, std::string* value = nullptr) const;
    // Appends a new pair (answers its index); an existing one takes the value
    // with replace (answers its index) and stays as it is without (-1).
    int32_t Set(const std::string& section, const std::string& entry, const std::string& value, bool replace);
    bool Get(int32_t index, std::string* section, std::string* entry, std::string* value) const;

  private:
    std::vector<std::string> sections_;
    std::vector<std::string> entries_;
    std::vector<std::string> values_;
};

// The list with the preview shape's name.
class CPreviewSectionInfo : public CParametersSet {
  public:
    std::string GetShape() const { return shape_; }
    void SetShape(const std::string& shape) { shape_ = shape; }

  private:
    std::string shape_;
};

// ---- Texture checks ----------------------------------------------------------

// Tells whether a texture picture that a material names is there, asking the
// user about a missing one. The default accepts every name.
class TextureCheckPort {
  public:
    virtual ~TextureCheckPort() = default;
    virtual bool CheckTextureFile(const char* /*name*/, int32_t /*folderId*/) { return true; }
};
TextureCheckPort& rendmat_TextureCheckPort();
// Installs the port (null: the default again).
void rendmat_SetTextureCheckPort(TextureCheckPort* port);

// ---- Decals layered over a material --------------------------------------------

// What a material asks of a decal it layers: the decal's two "decal" colour
// shaders (the outer one paints the inner one through the crop, the inner
// one the logo through the mask, both in the decal's texture space), the
// base colour they paint over, and the material of the decal's own render
// properties (its reflectance and displacement), when it has one.
class kelDecalLayer {
  public:
    virtual ~kelDecalLayer() = default;
    virtual kelShaderColor& OuterDecal() = 0;
    virtual kelShaderColor& InnerDecal() = 0;
    virtual bool SetBaseColor(kelShader& color) = 0;
    virtual kelRenderMaterial* DecalMaterial() = 0;
};

// ---- The library item ------------------------------------------------------------

class kelMaterialSpec;
// Gives an entity the material of a library item (see ApplyToEntity); the
// render-properties library installs it.
using MaterialEntityApplier = int (*)(kelMaterialSpec& spec, EntData* entity);
void kelMaterialSpec_SetEntityApplier(MaterialEntityApplier applier);

class kelMaterialSpec : public kelRenderSpec {
  public:
    explicit kelMaterialSpec(const char* path);
    kelMaterialSpec(const kelMaterialSpec& other) = default;
    ~kelMaterialSpec() override;

    // 1 when the material was given to the entity (a solid, or another
    // entity that is selected, of a kind the item accepts), else 0.
    int ApplyToEntity(EntData* entity) override;
    // Init (path) on the material when this item has a path: 1, else 0.
    virtual int LoadInto(kelRenderMaterial& material);
};

// The material library: every file of folder 11 as a kelMaterialSpec.
class kelRenderMaterialDB : public kelRenderSpecDB {
  public:
    explicit kelRenderMaterialDB(int load);
    ~kelRenderMaterialDB() override;
    kelRenderSpec* NewSpec(const char* path) override;
};

// ---- The material ------------------------------------------------------------------

// One simple property of a material: the argument that carries it.
struct EditArgDesc {
    int16_t Enable = 0;
    char ArgName[32] = "";
    char ArgShType[32] = "";
    int32_t ArgShClass = 0;
    char Label[32] = "";

    void Zero() { *this = EditArgDesc(); }
};

// The five descriptions, in their order.
enum RendEditWhich {
    REND_EDIT_REFLECTIVITY,
    REND_EDIT_TRANSPARENCY,
    REND_EDIT_ROUGHNESS,
    REND_EDIT_SCALE,
    REND_EDIT_TEXTURE,
    REND_EDIT_COUNT
};

class kelRenderMaterial : public kelMaterialSpec {
  public:
    // With a path (also an empty one) the material reads the file and fills
    // the missing slots with the defaults; with none it holds a kit material
    // and no shaders (for a reader to fill).
    explicit kelRenderMaterial(const char* path = nullptr);
    explicit kelRenderMaterial(const kelRenderSpec& spec);
    kelRenderMaterial(const kelRenderMaterial& other);
    kelRenderMaterial& operator=(const kelRenderMaterial& other);
    ~kelRenderMaterial() override;

    void Init(const char* path);
    void Release();
    // The header, the edit descriptions and the shaders, keeping this
    // material's kit material, whole-entity flag and faces.
    void AssignShaders(const kelRenderMaterial& other);

    int ReadSpecFile(const char* path) override;
    int WriteSpecFile(const char* path, const char* category, const char* name) override;

    // ---- Shaders ----
    bool HasKitMaterial() const { return kit_ != nullptr; }
    LiMaterial KitMaterial() const { return kit_; }
    // The setters take the wrapper on 1 (the one held before goes to *old
    // when given, else it is deleted); on 0 the caller keeps it.
    int SetShaderRefl(kelShaderRefl* shader, kelShader** old = nullptr);
    int SetShaderColor(kelShaderColor* shader, kelShader** old = nullptr);
    int SetShaderTrans(kelShaderTrans* shader, kelShader** old = nullptr);
    int SetShaderDispl(kelShaderDispl* shader, kelShader** old = nullptr);
    // Always 1: the texture space is held, never bound.
    int SetShaderTxSpace(kelShaderTxSpace* shader, kelShader** old = nullptr);
    int SetShaderOfClass(kelShader* shader, kelShader** old = nullptr);
    kelShader* GetShaderOfClass(ShaderClassId id) const;
    // A new wrapper of the class with the prototype, not installed; null for
    // no type or a class outside 1 to 5.
    static kelShader* NewShader(ShaderClassId id, const char* type);
    kelShader* GetOrCreateShader(ShaderClassId id, const char* type, bool* created);
    int CreateAndSetShader(ShaderClassId id, const char* type, kelShader** old = nullptr);
    LiShader GetReflShPtr() const;
    LiShader GetColorShPtr() const;
    LiShader GetTransShPtr() const;
    LiShader GetDisplShPtr() const;
    LiShader GetTxSpaceShPtr() const;
    kelShaderColor* ColorShader() const { return color_.get(); }
    kelShaderTxSpace* TextureSpace() const { return txSpace_.get(); }

    // ---- Decal layers ----
    // Paints the decal over the material: the decal's outer shader becomes
    // the colour, and a kit "decal" reflectance picks the decal's own
    // reflectance and displacement inside its crop and mask. A second decal
    // is layered over the first. Null takes every layer away and binds the
    // material's own colour and reflectance again. 1 when every binding held.
    int ApplyDecal(kelDecalLayer* decal);
    // The layers made so far (two per decal with render properties).
    int DecalLayerCount() const { return static_cast<int>(decalLayers_.size()); }

    // ---- Entity colour ----
    int GetUseEntityColor() const;
    // Answers the previous flag.
    int SetUseEntityColor(int flag);
    int SetEntityColor(const Color8& color, bool force);
    int SetEntityColor(const Pt3D& rgb, bool force);

    // ---- Document record ----
    // 101; 0 when the stream failed.
    int Write(FILE* stream, signed char mode, int documentVersion) const;
    // 100 nothing read, 101 a shader present, 102 no shader present; 0 when
    // the record is damaged (a count it cannot hold, a stream that failed):
    // the caller then steps over the whole record. `end` is where the
    // enclosing block ends (-1: unknown).
    int Read(FILE* stream, signed char mode, long end = -1);

    // ---- Faces ----
    int16_t IsWholeEntity() const { return whole_; }
    void SetWholeEntity(int16_t whole) { whole_ = whole ? 1 : 0; }
    const std::vector<int32_t>& Faces() const { return faces_; }
    std::vector<int32_t>& Faces() { return faces_; }

    // ---- Edit descriptions ----
    const EditArgDesc& EditDesc(int which) const { return edit_[which]; }
    EditArgDesc& EditDesc(int which) { return edit_[which]; }
    int ReadEditDesc(IniFile& ini, const char* section, EditArgDesc& record);
    int WriteEditDesc(IniFile& ini, const char* section, const EditArgDesc& record);
    int GetReflectivity(double* value) const;
    int GetTransparency(double* value) const;
    int GetRoughness(double* value) const;
    int GetScale(double* value) const;
    // The name without its folder.
    int GetTextureFile(char* buffer, std::size_t size) const;
    int SetReflectivity(double value);
    int SetTransparency(double value);
    int SetRoughness(double value);
    int SetScale(double value);
    // Null: "MasonryCobble.tga".
    int SetTextureFile(const char* name);
    std::string GetReflectivityLabel() const { return Label(REND_EDIT_REFLECTIVITY); }
    std::string GetTransparencyLabel() const { return Label(REND_EDIT_TRANSPARENCY); }
    std::string GetRoughnessLabel() const { return Label(REND_EDIT_ROUGHNESS); }
    std::string GetScaleLabel() const { return Label(REND_EDIT_SCALE); }
    std::string GetTextureFileLabel() const { return Label(REND_EDIT_TEXTURE); }

    // ---- Preview entries ----
    CPreviewSectionInfo& PreviewSettings() { return preview_; }
    // Adds the default preview entries for the shape and the category.
    static void FillPreviewDefaults(CPreviewSectionInfo& settings, const char* category);

    // The wrappers to the debug log.
    void Dump(const char* message) const;

  private:
    void SetDefaultShaders();
    int _SetShader(ShaderClassId id, kelShader* shader);
    template <class T>
    int Exchange(std::unique_ptr<T>& slot, T* shader, kelShader** old, bool bind);
    void CopySlots(const kelRenderMaterial& other);
    // The value of one number property (reflectivity .. scale).
    int GetNumber(int which, double* value) const;
    int SetNumber(int which, double value);
    int Install(int which, kelShader* shader, bool created);
    std::string Label(int which) const;
    // Reads the descriptions of the record.
    void ReadDescriptions(FILE* stream, signed char mode);

    EditArgDesc edit_[REND_EDIT_COUNT];
    std::unique_ptr<kelShaderRefl> refl_;
    std::unique_ptr<kelShaderTrans> trans_;
    std::unique_ptr<kelShaderDispl> displ_;
    std::unique_ptr<kelShaderColor> color_;
    std::unique_ptr<kelShaderTxSpace> txSpace_;
    LiMaterial kit_ = nullptr;
    int16_t legacyFlag_ = 0;
    std::unique_ptr<kelShaderRefl> legacyRefl_;
    // The kit "decal" reflectances of the applied decals, in order, and the
    // reflectance the next decal is layered over.
    std::vector<std::unique_ptr<kelShaderRefl>> decalLayers_;
    std::unique_ptr<kelShaderRefl> savedBase_;
    std::vector<int32_t> faces_;
    int16_t whole_ = 1;
    CPreviewSectionInfo preview_;
};
