// kelRenderSpec: one item of a render library (a material, background,
// foreground, decal, environment map or post effect), kept in one INI file in
// its library folder, with a category and a name, a system-defined flag and a
// 64 x 64 preview picture in the library's "tsi" sub-folder named after the
// category and the name run together ("MetalChrome.bmp").
//
// Texts live in fixed buffers: category 31, name 63, paths 254 characters;
// longer texts are refused by the reader (the item stays unread). Names that
// hold "\", "/" or ".." are refused as file names, so an item file can never
// steer a preview write or a deletion out of its library folder.
//
// Item file extensions: ".tsm" materials, ".tsb" backgrounds, ".tsf"
// foregrounds, ".tsd" decals, ".tse" environment maps.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/image_files.h"

class EntData;
class IniFile;
class kelRenderMaterial;
class kelRenderSpec;
class kelShaderBackground;
class kelShaderForeground;
class EnvironmentMapRecord;
class PreviewWorld;

// Makes the fresh world each preview is built in and rendered from. The
// default makes none, so no picture is rendered; the program installs the
// render world's.
class PreviewRenderPort {
  public:
    virtual ~PreviewRenderPort() = default;
    virtual std::unique_ptr<PreviewWorld> NewPreviewWorld() = 0;
};
// The port in force, and its replacement (null puts the default back).
PreviewRenderPort& renderspec_PreviewPort();
void renderspec_SetPreviewPort(PreviewRenderPort* port);
bool renderspec_PreviewPortInstalled();

inline constexpr const char* RENDERSPEC_NONE = "<None>";
inline constexpr const char* RENDERSPEC_NOT_READ = "@@NILFILE@@";

class kelRenderSpec {
  public:
    static constexpr std::size_t kCategoryLength = 31;
    static constexpr std::size_t kNameLength = 63;
    static constexpr std::size_t kPathLength = 254;

    // Reads the item file (when path is given) and then its preview picture.
    kelRenderSpec(int32_t folderId, const char* path, const char* section);
    kelRenderSpec(const kelRenderSpec& other);
    kelRenderSpec& operator=(const kelRenderSpec&) = delete;
    virtual ~kelRenderSpec();
    void CopyFrom(const kelRenderSpec& other);

    // 1 when Category and Name (within their limits) were read, else 0.
    virtual int ReadSpecFile(const char* path);
    // Writes the header section and "ImgAllowed"; every other section of the
    // file is kept. 1 when written, else 0.
    virtual int WriteSpecFile(const char* path, const char* category, const char* name);
    // The preview picture, read from "ImgFile" or the "tsi" picture, rendered
    // when asked to regenerate and allowed. A render that fails leaves the
    // picture made before (on disk and shown) and is told by
    // PreviewRegenerationFailed.
    virtual const ImgPixels& GetPreviewImage(kelRenderSpec* spec, int regenerate);
    // Whether the last regeneration asked of GetPreviewImage rendered no picture.
    bool PreviewRegenerationFailed() const { return regenerationFailed_; }
    // Renders the preview scene that spec (this item when null) builds from
    // this item's file into the item's 64 x 64 "tsi" picture, in a fresh
    // world of the preview port: the object of the "Preview" section dressed
    // in its material, a floor, lights, backdrops and, with the
    // preview-environment flag, an environment map. Whatever the file leaves
    // out comes from "RenderFix.ini" or the fixed defaults. Nonzero when the
    // picture was rendered; 0 without a world or when the camera was refused.
    int16_t RenderPreview(kelRenderSpec* spec);
    // 0 when the preview picture file was removed.
    virtual int DeletePreviewImage();
    virtual bool IsValid() const;
    virtual bool AcceptsEntityType(int32_t typeCode, int32_t subtype) const;
    // Gives the entity what the item stands for: 1 when given. The kinds
    // override it; a plain item gives nothing.
    virtual int ApplyToEntity(EntData* /*entity*/) { return 0; }
    // Whether applying the item to picked entities gives it to each of them.
    // The model's scene items say no: they change the model as a whole and
    // are applied through ApplyToEntity alone.
    virtual bool AppliesToPicks() const { return true; }

    const char* GetCategory(char* buffer = nullptr, std::size_t length = 0) const;
    const char* GetName(char* buffer = nullptr, std::size_t length = 0) const;
    // "Category.Name", or the name alone without a category or with "<None>".
    const char* GetDisplayName(char* buffer = nullptr, std::size_t length = 0) const;
    const char* GetLabel(int withCategory, char* buffer, std::size_t length, const char* separator) const;
    bool IsCategoryNone() const;
    bool IsNameNone() const;
    // An item whose file is missing or could not be read: listed under its
    // file's name with a mark, and refused with a message when applied.
    bool IsDamaged() const { return damaged_; }
    // Makes this a damaged item of the file, named after it.
    void MarkDamaged(const char* path);
    int16_t IsSysDefined() const { return sysDefined_; }
    void SetSysDefined(int16_t value) { sysDefined_ = value; }
    int16_t IsImgAllowed() const { return imgAllowed_; }
    void SetImgAllowed(int16_t value) { imgAllowed_ = value; }
    const char* GetSectionName() const { return section_[0] ? section_ : "Info"; }
    const char* GetFilePath() const { return filePath_; }
    int32_t GetFolderId() const { return folderId_; }
    const ImgPixels& PreviewImage() const { return preview_; }

    // The path of a file of the item in its library folder (sub-folder
    // optional): "<base>.<extension>", the base being baseName or category and
    // name run together. Null for no extension or a base name that could leave
    // the folder; the static buffer when none is given.
    const char* _MakeFileName(const char* extension, const char* subFolder, const char* baseName,
                              char* buffer, std::size_t length) const;
    // The same, preferring an existing file of that name (any letter case);
    // "<None>.bmp" is answered as it stands.
    const char* _MakeImageFileName(const char* extension, const char* subFolder, const char* baseName,
                                   char* buffer, std::size_t length) const;

    // ---- The preview scene (each reads the item's open file) ----
    // 1 when the object's material was initialised from the materials
    // folder ("GeomTSMFile", by default the item's own file), 0 when the
    // entry is present and empty.
    virtual int _InitPrevMaterial(IniFile& ini, kelRenderMaterial& material);
    // 1 when "FloorTSMFile" names a material (then initialised), else 0.
    virtual int _InitFloorMaterial(IniFile& ini, kelRenderMaterial& material);
    // Adds the object and, with "ShowFloor", the floor; the floor's result.
    virtual int _InitPrevGeometry(IniFile& ini, PreviewWorld& world, kelRenderMaterial& material,
                                  kelRenderMaterial& floorMaterial);
    // Undoes what _InitPrevGeometry left on the materials before they go.
    virtual void _ExitPrevGeometry(PreviewWorld& /*world*/, kelRenderMaterial& /*material*/,
                                   kelRenderMaterial& /*floorMaterial*/) {}
    // 1 when the shader was made from "PreviewForeground" (or
    // "PreviewBackground") of the item's file or of "RenderFix.ini"; the
    // background falls back to a grey graduated one.
    virtual int _InitPrevForeground(IniFile& ini, kelShaderForeground& foreground);
    virtual int _InitPrevBackground(IniFile& ini, kelShaderBackground& background);
    // 1 when the record was read from the item's file or "RenderFix.ini".
    virtual int _InitPrevEnvironment(IniFile& ini, PreviewWorld& world, EnvironmentMapRecord* environment);
    // Nonzero when the lights came from the item's file; otherwise those of
    // "RenderFix.ini" or three distant lights and an ambient one.
    virtual int _InitPrevLights(IniFile& ini, PreviewWorld& world);

  private:
    const char* MakePath(bool image, const char* extension, const char* subFolder, const char* baseName,
                         char* buffer, std::size_t length, bool* found) const;
    // Reads the picture of the "tsi" sub-folder when the folder lists one.
    bool ReadTsiPicture();
    // listed: the folder's listing named the file, so it is not probed first.
    bool ReadPicture(const std::string& path, bool listed = false);

    char filePath_[kPathLength + 1] = "";
    char imageFile_[kPathLength + 1] = "";
    char category_[kCategoryLength + 1] = "";
    char name_[kNameLength + 1] = "";
    int16_t sysDefined_ = 0;
    int16_t imgAllowed_ = 1;
    char section_[32] = "Info";
    int32_t folderId_ = -1;
    ImgPixels preview_;
    bool regenerationFailed_ = false;
    bool damaged_ = false;

  public:
    int16_t previewEnvironment = 0;
    int16_t applyToFaces = 0;
};
