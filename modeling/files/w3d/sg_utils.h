// SGUtils: builds the scene graph of a W3D export (sg_graph.h) as the export
// drives it (initialise; per entity a mesh group, a shader with its
// material, the compiled model, its node and style; per light a node with
// its light resource; then the file and the scene dump) and names every
// object after its entity:
//
//   model resource, model node, style   N        light node      N + "light"
//   shader                              N + "Shader"   light resource  N
//   material                            N + "material"
//
// Results follow the kit's convention: 0 is success, negative a failure, and
// each operation stops at its first failing step. No W3D encoder exists on
// this platform (the format belongs to a closed kit): WriteFile computes the
// encoder's quality factor, says that W3D files cannot be written and writes
// nothing. The scene dump beside the path works as on any platform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeling/files/w3d/sg_graph.h"

inline constexpr int32_t SG_OK = 0;
inline constexpr int32_t SG_NOT_WRITABLE = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t SG_NOT_INITIALIZED = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t SG_BAD_PARAMETER = static_cast<int32_t>(0x80000004u);
inline constexpr int32_t SG_NOT_FOUND = static_cast<int32_t>(0x80000006u);

// A node's description as the filter fills it; no parent ("<NULL>") is the
// world root.
struct SGNodeDesc {
    explicit SGNodeDesc(const char* nodeName = nullptr, const char* parentName = nullptr);
    std::string name;
    std::string parent;
    SgMatrix transform = SG_IDENTITY;
};

class SGUtils {
  public:
    SGUtils() = default;
    virtual ~SGUtils() = default;
    SGUtils(const SGUtils&) = delete;
    SGUtils& operator=(const SGUtils&) = delete;

    // Percent of the model compile done; nothing here.
    virtual void Progress(float percent);

    int32_t Initialize();
    bool IsInitialized() const { return initialized_; }
    // A mesh group of count empty meshes, which the caller fills and keeps.
    int32_t CreateMeshGroup(int32_t count, std::shared_ptr<SgAuthorMeshGroup>* group);
    // Compiles the group into a model resource named name (with a style of
    // that name) in the model palette.
    int32_t CreateModel(const std::string& name, const SgAuthorMeshGroup& group, int32_t option,
                        int32_t* index, std::shared_ptr<SgModelResource>* model);
    int32_t CreateModelNode(const SGNodeDesc& desc, int32_t modelIndex);
    int32_t CreateShader(const std::string& name, int32_t* index, std::shared_ptr<SgShaderResource>* shader,
                         std::shared_ptr<SgMaterialResource>* material);
    // Sets the node's style and the style's shader of each mesh.
    int32_t InitializeStyle(const SgModelResource& model, const SGNodeDesc& desc, const int32_t* shaderIds,
                            int32_t count);
    int32_t CreateLightNode(const SGNodeDesc& desc, std::shared_ptr<SgLightResource>* light);
    // The node of a parent name ("<NULL>": the world root); SG_NOT_FOUND for an unknown name.
    int32_t FindNode(const std::string& parent, std::shared_ptr<SgGraphNode>* node, int32_t* index) const;
    // See above: SG_NOT_WRITABLE after the message; the quality factor is kept.
    int32_t WriteFile(const std::string& path, float quality);
    // The scene dump to "<path>.DebugInfo.txt"; 0, also when it cannot be made.
    int32_t DumpDebugInfo(const std::string& path);

    // The encoder's quality factor: the whole part of 900 q plus 100, q clamped to 0..1.
    static int32_t QualityFactor(float quality);
    int32_t LastQualityFactor() const { return qualityFactor_; }
    const SgSceneGraph* Graph() const { return graph_.get(); }

  private:
    int32_t CreateMaterial(const std::string& name, int32_t* index,
                           std::shared_ptr<SgMaterialResource>* material);
    int32_t CreateLightResource(const SGNodeDesc& desc, int32_t* index,
                                std::shared_ptr<SgLightResource>* light);

    bool initialized_ = false;
    std::unique_ptr<SgSceneGraph> graph_;
    int32_t qualityFactor_ = 0;
};

// The progress relay the model compile calls with the work remaining: -1
// resets; the first count is the total; the target's Progress is called
// whenever the percent done grew by more than one point since the last
// report. The state is program-wide (one compile at a time).
void SG_ProgressRelay(int32_t remaining);
void SG_SetProgressTarget(SGUtils* target);
