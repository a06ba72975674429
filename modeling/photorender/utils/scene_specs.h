// The scene items of the render library: backgrounds (folder 13),
// foregrounds (14), decals (15) and environment maps (30), each one library file
// in its folder, and the library of each kind.
//
// Applying a background, foreground or environment map changes the model's
// scene settings with undo; the entity it is dropped on does not matter, and
// applied to picked entities it gives none of them anything. A
// decal item only tells whether it may go on the entity (a selected, visible
// entity of a type it accepts); the decal itself is placed by the render
// dialogs, from a kelRenderDecal built from the item's file.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/photorender/render_item.h"
#include "modeling/photorender/render_library.h"

class EntData;
class EnvironmentMapRecord;
class IniFile;

// The folders of the scene items.
inline constexpr int16_t SCENESPEC_BACKGROUND_FOLDER = 13;
inline constexpr int16_t SCENESPEC_FOREGROUND_FOLDER = 14;
inline constexpr int16_t SCENESPEC_DECAL_FOLDER = 15;
inline constexpr int16_t SCENESPEC_ENVMAP_FOLDER = 30;

class kelBackgroundSpec : public kelRenderSpec {
  public:
    explicit kelBackgroundSpec(const char* path);
    ~kelBackgroundSpec() override;
    bool AppliesToPicks() const override { return false; }
    // The model's background from this item (its default flag cleared); 1 when set.
    int ApplyToEntity(EntData* entity) override;
    // The preview shows the item's own "Background" section, with the keys
    // of "PreviewBackground" over it; 0 without a "Type" there.
    int _InitPrevBackground(IniFile& ini, kelShaderBackground& background) override;
};

class kelForegroundSpec : public kelRenderSpec {
  public:
    explicit kelForegroundSpec(const char* path);
    ~kelForegroundSpec() override;
    bool AppliesToPicks() const override { return false; }
    int ApplyToEntity(EntData* entity) override;
    // As for the background, with "Foreground" and "PreviewForeground".
    int _InitPrevForeground(IniFile& ini, kelShaderForeground& foreground) override;
};

class kelEnvMapSpec : public kelRenderSpec {
  public:
    // Its preview is rendered with the environment map it describes.
    explicit kelEnvMapSpec(const char* path);
    ~kelEnvMapSpec() override;
    bool AppliesToPicks() const override { return false; }
    int ApplyToEntity(EntData* entity) override;
    // The item's environment-map record from its open file; false (the
    // record unchanged) when the file has none.
    virtual bool ReadEnvironmentMap(IniFile& ini, EnvironmentMapRecord* record) const;
};

class kelDecalSpec : public kelRenderSpec {
  public:
    explicit kelDecalSpec(const char* path);
    ~kelDecalSpec() override;
    // 1 when a decal of this item may go on the entity; nothing is changed.
    int ApplyToEntity(EntData* entity) override;
    // Layers a decal of this item, placed by "DecalPreview" (by default 0.5
    // by 0.5 at the origin facing +z), over the preview object's material,
    // then builds the base scene.
    int _InitPrevGeometry(IniFile& ini, PreviewWorld& world, kelRenderMaterial& material,
                          kelRenderMaterial& floorMaterial) override;
    // Takes the decal off the preview material and lets it go.
    void _ExitPrevGeometry(PreviewWorld& world, kelRenderMaterial& material,
                           kelRenderMaterial& floorMaterial) override;
    // The decal of the preview being built; null outside.
    kelRenderDecal* PreviewDecal() const { return previewDecal_.get(); }

  private:
    std::unique_ptr<kelRenderDecal> previewDecal_;
};

class kelBackgroundSpecDB : public kelRenderSpecDB {
  public:
    explicit kelBackgroundSpecDB(int load);
    ~kelBackgroundSpecDB() override;
    kelRenderSpec* NewSpec(const char* path) override;
};

class kelForegroundSpecDB : public kelRenderSpecDB {
  public:
    explicit kelForegroundSpecDB(int load);
    ~kelForegroundSpecDB() override;
    kelRenderSpec* NewSpec(const char* path) override;
};

class kelDecalSpecDB : public kelRenderSpecDB {
  public:
    explicit kelDecalSpecDB(int load);
    ~kelDecalSpecDB() override;
    kelRenderSpec* NewSpec(const char* path) override;
};

class kelEnvMapSpecDB : public kelRenderSpecDB {
  public:
    explicit kelEnvMapSpecDB(int load);
    ~kelEnvMapSpecDB() override;
    kelRenderSpec* NewSpec(const char* path) override;
};
