// The scene graph of a W3D export, held in memory: seven palettes of named,
// indexed entries (nodes, lights, models, shaders, materials, textures,
// motions) whose entries hold their resources. SGUtils (sg_utils.h) builds
// it; the scene dump (s3d_debuginfo.h) reads it.
//
// A palette hands out indices in creation order and never reuses one. The
// node palette starts with the world root at index 0 ("World"), the texture
// palette with its default texture at 0 ("DefaultTexture"); the others start
// empty.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using SgQuad = std::array<float, 4>;
using SgMatrix = std::array<float, 16>;  // row by row, the translation in 12..14

inline constexpr SgMatrix SG_IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The kinds of modifier in a chain after the multi-resolution one.
enum class SgModifier { Skeleton, KeyFrame, Unknown };

struct SgResource {
    virtual ~SgResource() = default;
};

struct SgGraphNode : SgResource {
    enum class Kind { Group, Model, Light, View };
    Kind kind = Kind::Group;
    int32_t parent = -1;  // node-palette index; -1 for the world root
    SgMatrix transform = SG_IDENTITY;
    int32_t resourceIndex = 0;  // model: model palette; light: light palette
    int32_t styleIndex = 0;     // model: its resource's style palette
    std::vector<SgModifier> modifiers;
    // View nodes.
    int32_t projection = 0;  // 0 perspective, 1 orthographic
    float fieldOfView = 30.0f;
    float nearClip = 1.0f;
    float farClip = 10000.0f;
};

// One mesh of an author mesh group as the filter fills it.
struct SgAuthorMesh {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;
    std::vector<std::array<int32_t, 6>> faces;  // three position and three normal indices
};
struct SgAuthorMeshGroup {
    std::vector<std::shared_ptr<SgAuthorMesh>> meshes;
};

struct SgMeshStatistics {
    int32_t faces = 0;
    int32_t vertices = 0;
    int32_t resolutionChanges = 0;
    int32_t faceUpdates = 0;
};

struct SgStyle : SgResource {
    std::vector<int32_t> shaderIds;  // one per mesh of the model
};

class SgPalette;

struct SgModelResource : SgResource {
    SgModelResource();
    std::vector<SgMeshStatistics> meshes;
    int32_t updateRecords = 0;
    std::array<float, 3> centre = {0, 0, 0};
    float radius = 1.0f;
    std::vector<SgModifier> modifiers;
    std::unique_ptr<SgPalette> styles;
    float resolutionFactor = 0.0f;
};

// Light types of the kit.
inline constexpr int32_t SG_LIGHT_AMBIENT = 0;
inline constexpr int32_t SG_LIGHT_DIRECTIONAL = 1;
inline constexpr int32_t SG_LIGHT_POINT = 2;
inline constexpr int32_t SG_LIGHT_SPOT = 3;
// Light attributes.
inline constexpr uint32_t SG_LIGHT_ENABLED = 1;
inline constexpr uint32_t SG_LIGHT_SPECULAR = 2;
inline constexpr uint32_t SG_LIGHT_SPOT_DECAY = 4;

struct SgLightResource : SgResource {
    int32_t type = SG_LIGHT_POINT;
    std::array<float, 3> colour = {1, 1, 1};
    std::array<float, 3> attenuation = {1, 0, 0};  // constant, linear, quadratic
    float spotAngle = 0;
    uint32_t attributes = SG_LIGHT_ENABLED;
};

// Shader channels by their masks.
inline constexpr uint32_t SG_CHANNEL_MATERIAL = 0x1;
inline constexpr uint32_t SG_CHANNEL_BASE = 0x10002;
inline constexpr uint32_t SG_CHANNEL_OPACITY = 0x4;
inline constexpr uint32_t SG_CHANNEL_BUMP = 0x8;
inline constexpr uint32_t SG_CHANNEL_GLOSS = 0x80010;
inline constexpr uint32_t SG_CHANNEL_SPECULAR = 0x100080;
inline constexpr uint32_t SG_CHANNEL_DIFFUSE = 0x20020;
inline constexpr uint32_t SG_CHANNEL_REFLECTION = 0x40040;

struct SgChannel {
    int32_t texture = 0;
    float intensity = 1.0f;
    int32_t blendFunction = 2;  // 0 replace, 1 add, 2 multiply, 3 blend
    int32_t blendSource = 1;    // 0 alpha, 1 constant
    int32_t textureMode = 0;    // 0 none .. 6 specular lighting
    float blendConstant = 0.5f;
};

struct SgShaderResource : SgResource {
    int32_t materialIndex = 0;
    uint32_t channels = 0;
    // Base, opacity, bump, gloss, specular lighting, diffuse lighting, reflection.
    std::array<SgChannel, 7> channel{};
};

struct SgMaterialResource : SgResource {
    std::array<float, 3> ambient = {0, 0, 0};
    std::array<float, 3> diffuse = {0, 0, 0};
    std::array<float, 3> specular = {0, 0, 0};
    std::array<float, 3> emission = {0, 0, 0};
    float opacity = 1.0f;
    bool transparent = false;
    float reflectivity = 0.0f;
};

struct SgTextureResource : SgResource {
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 3;  // 1 8-bit alpha, 3 24-bit RGB, 4 32-bit RGBA
};

struct SgKeyFrame {
    float time = 0;
    std::array<float, 3> position = {0, 0, 0};
    std::array<float, 4> rotation = {1, 0, 0, 0};
    std::array<float, 3> scale = {1, 1, 1};
};
struct SgTrack {
    std::string name;
    std::vector<SgKeyFrame> keyFrames;
};
struct SgMotionResource : SgResource {
    std::vector<SgTrack> tracks;
};

struct SgPaletteEntry {
    int32_t index = 0;
    std::string name;
    std::shared_ptr<SgResource> resource;
};

class SgPalette {
  public:
    // A new entry of that name (names need not be unique); its index.
    int32_t Add(const std::string& name);
    // The index of the first entry of that name; -1 when none.
    int32_t Find(const std::string& name) const;
    // The entry of an index; null when there is none.
    SgPaletteEntry* Entry(int32_t index);
    const SgPaletteEntry* Entry(int32_t index) const;
    // Sets an entry's resource; false for an index without entry.
    bool SetResource(int32_t index, std::shared_ptr<SgResource> resource);
    // The entries in palette order.
    const std::vector<SgPaletteEntry>& Entries() const { return entries_; }

  private:
    std::vector<SgPaletteEntry> entries_;
    int32_t next_ = 0;
};

// The scene graph: its seven palettes by the kit's palette numbers.
struct SgSceneGraph {
    SgSceneGraph();
    SgPalette lights;     // 0
    SgPalette materials;  // 1
    SgPalette models;     // 2
    SgPalette shaders;    // 3
    SgPalette textures;   // 4
    SgPalette motions;    // 5
    SgPalette nodes;      // 6
    bool markedForWrite = false;
};
