// SGUtils over the in-memory scene graph (see sg_utils.h).
#include "modeling/files/w3d/sg_utils.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "modeling/files/filters/ffltrW3D.h"
#include "modeling/files/w3d/s3d_debuginfo.h"

namespace {

// Builds the scene graph that a W3D export fills and the debug dump reads. The create methods for
// models, shaders, materials and lights add a palette entry, attach a shared resource and hand
// back the same pointer, so the caller can go on filling what the graph holds. Order matters:
// Initialize comes before the graph is used, a parent before its children, a model before its
// node, and both before InitializeStyle. While CreateModel runs, a relay state shared by the whole
// process sends its progress to that object.
constexpr const char* kNoParent = "<NULL>";

// Serves one compile at a time. A total of 0 means not yet known: the next count passed in becomes
// the total.
struct RelayState {
    int32_t total = 0;
    float last = -1.0f;
    SGUtils* target = nullptr;
};
RelayState gRelay;

// Gives null for a missing entry, an entry without a resource and a resource of another type, so
// the -1 of a failed Find can be passed straight in.
template <typename T>
std::shared_ptr<T> ResourceOf(const SgPalette& palette, int32_t index) {
    const SgPaletteEntry* entry = palette.Entry(index);
    return entry != nullptr ? std::dynamic_pointer_cast<T>(entry->resource) : nullptr;
}

}  // namespace

void SG_ProgressRelay(int32_t remaining) {
    if (remaining == -1) {
        gRelay.last = -1.0f;
        gRelay.total = 0;
        return;
    }
    if (gRelay.total == 0)
        gRelay.total = remaining;
    // A model without faces leaves the total at 0 and stops here, which keeps the division below
    // from dividing by zero.
    if (gRelay.total < 1)
        return;
    // The argument is work left, not work done: with a total of 200, a call with 150 gives (1 -
    // 150/200) * 100 = 25 percent.
    const float percent = (1.0f - static_cast<float>(remaining) / static_cast<float>(gRelay.total)) * 100.0f;
    // Only an advance of more than one point is reported. After a reset last is -1, so the opening
    // call at 0 percent is exactly 1 ahead and sends nothing.
    if (percent - gRelay.last > 1.0f && gRelay.target != nullptr) {
        gRelay.last = percent;
        gRelay.target->Progress(percent);
    }
}

void SG_SetProgressTarget(SGUtils* target) {
    gRelay.target = target;
}

// Both names are cut to 511 characters. A null parent becomes the marker that FindNode maps to the
// world root, while a null name becomes empty.
SGNodeDesc::SGNodeDesc(const char* nodeName, const char* parentName)
    : name(nodeName != nullptr ? std::string(nodeName).substr(0, 511) : std::string()),
      parent(parentName != nullptr ? std::string(parentName).substr(0, 511) : std::string(kNoParent)) {}

void SGUtils::Progress(float /*percent*/) {}

int32_t SGUtils::Initialize() {
    // A second call replaces the graph, so indices handed out before it no longer apply.
    graph_ = std::make_unique<SgSceneGraph>();
    initialized_ = true;
    return SG_OK;
}

int32_t SGUtils::CreateMeshGroup(int32_t count, std::shared_ptr<SgAuthorMeshGroup>* group) {
    if (group == nullptr || count < 0)
        return SG_BAD_PARAMETER;
    auto made = std::make_shared<SgAuthorMeshGroup>();
    for (int32_t i = 0; i < count; ++i)
        made->meshes.push_back(std::make_shared<SgAuthorMesh>());
    *group = std::move(made);
    return SG_OK;
}

// Condenses the mesh group into counts per mesh and a bounding sphere; the geometry itself is not
// kept. A null mesh still gets an entry of zeros, so mesh numbers stay in step with the group.
int32_t SGUtils::CreateModel(const std::string& name, const SgAuthorMeshGroup& group, int32_t /*option*/,
                             int32_t* index, std::shared_ptr<SgModelResource>* model) {
    if (!initialized_)
        return SG_NOT_INITIALIZED;
    if (index == nullptr || model == nullptr)
        return SG_BAD_PARAMETER;
    auto compiled = std::make_shared<SgModelResource>();
    // The compile: one update record per mesh; the progress relay counts the
    // faces still to do.
    int32_t remaining = 0;
    for (const auto& mesh : group.meshes)
        remaining += mesh != nullptr ? static_cast<int32_t>(mesh->faces.size()) : 0;
    SG_SetProgressTarget(this);
    // Without this reset the relay would go on measuring against the previous model's total; the
    // call after it sets the new one.
    SG_ProgressRelay(-1);
    SG_ProgressRelay(remaining);
    std::array<float, 3> low = {0, 0, 0}, high = {0, 0, 0};
    bool any = false;
    for (const auto& mesh : group.meshes) {
        SgMeshStatistics statistics;
        if (mesh != nullptr) {
            statistics.faces = static_cast<int32_t>(mesh->faces.size());
            // Counts each position index once, however many faces share it: faces (0, 1, 2) and
            // (0, 2, 3) give 4 vertices. Positions that no face uses are left out here but still
            // widen the bounds below.
            std::set<int32_t> used;
            for (const auto& face : mesh->faces)
                used.insert({face[0], face[1], face[2]});
            statistics.vertices = static_cast<int32_t>(used.size());
            for (size_t v = 0; v + 2 < mesh->positions.size(); v += 3) {
                for (size_t a = 0; a < 3; ++a) {
                    const float value = mesh->positions[v + a];
                    // The first vertex replaces the starting zeros; otherwise a model lying
                    // between 5 and 7 on an axis would get a low of 0.
                    low[a] = any ? std::min(low[a], value) : value;
                    high[a] = any ? std::max(high[a], value) : value;
                }
                any = true;
            }
            remaining -= statistics.faces;
            SG_ProgressRelay(remaining);
        }
        compiled->meshes.push_back(statistics);
    }
    // Cleared so that the relay keeps no pointer to this object after the compile.
    SG_SetProgressTarget(nullptr);
    compiled->updateRecords = static_cast<int32_t>(compiled->meshes.size());
    // Without any vertex the resource keeps its defaults, centre at the origin and radius 1.
    if (any) {
        // Holds the square of half the box diagonal until the root is taken. A box from (0, 0, 0)
        // to (2, 4, 4) sums to 1 + 4 + 4 = 9, giving centre (1, 2, 2) and radius 3.
        float radius = 0;
        for (size_t a = 0; a < 3; ++a) {
            compiled->centre[a] = (low[a] + high[a]) / 2;
            radius += (high[a] - low[a]) * (high[a] - low[a]) / 4;
        }
        compiled->radius = std::sqrt(radius);
    }
    // The style takes the model's name because InitializeStyle looks it up by the node's name.
    const int32_t style = compiled->styles->Add(name);
    auto styleResource = std::make_shared<SgStyle>();
    styleResource->shaderIds.assign(compiled->meshes.size(), 0);
    compiled->styles->SetResource(style, styleResource);

    *index = graph_->models.Add(name);
    graph_->models.SetResource(*index, compiled);
    *model = std::move(compiled);
    return SG_OK;
}

// Where names repeat, the first entry wins. Both outputs are optional and stay untouched on
// failure.
int32_t SGUtils::FindNode(const std::string& parent, std::shared_ptr<SgGraphNode>* node,
                          int32_t* index) const {
    if (!initialized_)
        return SG_NOT_INITIALIZED;
    const int32_t found = parent == kNoParent ? 0 : graph_->nodes.Find(parent);
    auto resource = ResourceOf<SgGraphNode>(graph_->nodes, found);
    if (found < 0 || resource == nullptr)
        return SG_NOT_FOUND;
    if (node != nullptr)
        *node = std::move(resource);
    if (index != nullptr)
        *index = found;
    return SG_OK;
}

// Parent and model are checked before anything is added, so a failure leaves the node palette
// unchanged.
int32_t SGUtils::CreateModelNode(const SGNodeDesc& desc, int32_t modelIndex) {
    int32_t parent = 0;
    int32_t result = FindNode(desc.parent, nullptr, &parent);
    if (result < 0)
        return result;
    if (ResourceOf<SgModelResource>(graph_->models, modelIndex) == nullptr)
        return SG_NOT_FOUND;
    auto node = std::make_shared<SgGraphNode>();
    node->kind = SgGraphNode::Kind::Model;
    node->parent = parent;
    node->resourceIndex = modelIndex;
    node->transform = desc.transform;
    const int32_t index = graph_->nodes.Add(desc.name);
    graph_->nodes.SetResource(index, node);
    return SG_OK;
}

// Writes index and material without a null test; CreateShader checks its own arguments before
// calling.
int32_t SGUtils::CreateMaterial(const std::string& name, int32_t* index,
                                std::shared_ptr<SgMaterialResource>* material) {
    auto made = std::make_shared<SgMaterialResource>();
    *index = graph_->materials.Add(name + "material");
    graph_->materials.SetResource(*index, made);
    *material = std::move(made);
    return SG_OK;
}

int32_t SGUtils::CreateShader(const std::string& name, int32_t* index,
                              std::shared_ptr<SgShaderResource>* shader,
                              std::shared_ptr<SgMaterialResource>* material) {
    if (!initialized_)
        return SG_NOT_INITIALIZED;
    if (index == nullptr || shader == nullptr || material == nullptr)
        return SG_BAD_PARAMETER;
    auto made = std::make_shared<SgShaderResource>();
    *index = graph_->shaders.Add(name + "Shader");
    graph_->shaders.SetResource(*index, made);
    int32_t materialIndex = 0;
    const int32_t result = CreateMaterial(name, &materialIndex, material);
    if (result < 0)
        return result;
    made->materialIndex = materialIndex;
    made->channels = SG_CHANNEL_MATERIAL;
    *shader = std::move(made);
    return SG_OK;
}

// Node and style are found by the same name, so the model must have been created under the name in
// desc. All checks come before the first change.
int32_t SGUtils::InitializeStyle(const SgModelResource& model, const SGNodeDesc& desc,
                                 const int32_t* shaderIds, int32_t count) {
    if (!initialized_)
        return SG_NOT_INITIALIZED;
    auto node = ResourceOf<SgGraphNode>(graph_->nodes, graph_->nodes.Find(desc.name));
    if (node == nullptr || node->kind != SgGraphNode::Kind::Model)
        return SG_NOT_FOUND;
    const int32_t styleIndex = model.styles->Find(desc.name);
    auto style = ResourceOf<SgStyle>(*model.styles, styleIndex);
    if (style == nullptr)
        return SG_NOT_FOUND;
    if (count < 0 || (count > 0 && shaderIds == nullptr))
        return SG_BAD_PARAMETER;
    node->styleIndex = styleIndex;
    // The list grows when needed but never shrinks: with 3 meshes and a count of 1, only the first
    // id changes.
    if (style->shaderIds.size() < static_cast<size_t>(count))
        style->shaderIds.resize(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i)
        style->shaderIds[static_cast<size_t>(i)] = shaderIds[i];
    return SG_OK;
}

int32_t SGUtils::CreateLightResource(const SGNodeDesc& desc, int32_t* index,
                                     std::shared_ptr<SgLightResource>* light) {
    auto made = std::make_shared<SgLightResource>();
    *index = graph_->lights.Add(desc.name);
    graph_->lights.SetResource(*index, made);
    *light = std::move(made);
    return SG_OK;
}

int32_t SGUtils::CreateLightNode(const SGNodeDesc& desc, std::shared_ptr<SgLightResource>* light) {
    if (light == nullptr)
        return SG_BAD_PARAMETER;
    int32_t parent = 0;
    int32_t result = FindNode(desc.parent, nullptr, &parent);
    if (result < 0)
        return result;
    auto node = std::make_shared<SgGraphNode>();
    node->kind = SgGraphNode::Kind::Light;
    node->parent = parent;
    // The node gets the suffix while its light resource keeps the plain name, so a child of this
    // light must name its parent with the suffix.
    const int32_t index = graph_->nodes.Add(desc.name + "light");
    graph_->nodes.SetResource(index, node);
    int32_t lightIndex = 0;
    result = CreateLightResource(desc, &lightIndex, light);
    if (result < 0)
        return result;
    // The palette shares this node, so values set after SetResource still reach the stored one.
    node->resourceIndex = lightIndex;
    node->transform = desc.transform;
    return SG_OK;
}

// Maps 0..1 onto 100..1000 and clamps what lies outside: 0.5 gives 450 + 100 = 550, and 2.0 gives
// 1000.
int32_t SGUtils::QualityFactor(float quality) {
    float q = quality;
    if (!(q >= 0.0f))
        q = 0.0f;  // below 0 and not-a-number
    if (q > 1.0f)
        q = 1.0f;
    // In double: 0.9f is just below 0.9, and its product with 900 must stay below 810.
    return static_cast<int32_t>(static_cast<double>(q) * 900.0) + 100;
}

int32_t SGUtils::WriteFile(const std::string& /*path*/, float quality) {
    if (!initialized_)
        return SG_NOT_INITIALIZED;
    qualityFactor_ = QualityFactor(quality);
    graph_->markedForWrite = true;
    W3D_ReportNoWriter();
    return SG_NOT_WRITABLE;
}

// Returns SG_OK whether or not a file was written, even before Initialize. The file is closed when
// dump is destroyed on return.
int32_t SGUtils::DumpDebugInfo(const std::string& path) {
    if (!initialized_)
        return SG_OK;
    auto dump = std::make_unique<S3DDebugInfo>();
    dump->Open(path);
    dump->DumpNodePalette(&graph_->nodes);
    dump->DumpLightPalette(&graph_->lights);
    dump->DumpModelPalette(&graph_->models);
    dump->DumpShaderPalette(&graph_->shaders);
    dump->DumpMaterialPalette(&graph_->materials);
    dump->DumpTexturePalette(&graph_->textures);
    dump->DumpMotionPalette(&graph_->motions);
    return SG_OK;
}
