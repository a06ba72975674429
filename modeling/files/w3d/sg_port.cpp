// The W3D filter's scene writer over SGUtils (see sg_port.h).
#include "modeling/files/w3d/sg_port.h"

#include <algorithm>
#include <filesystem>

#include "modeling/files/w3d/sg_utils.h"

namespace {

// Turns the filter's scene into SGUtils calls, then asks for either the file or the text dump.
// Both entry points make their own SGUtils, initialise it and pass it to W3D_BuildGraph, so no
// graph outlives a call. A result below zero ends the build early and leaves what was already
// added in the graph.
SGNodeDesc DescOf(const SgNode& node) {
    SGNodeDesc desc(node.name.c_str(), node.parent.c_str());
    desc.transform = node.transform;
    return desc;
}

std::array<float, 3> Rgb(const std::array<float, 4>& colour) {
    return {colour[0], colour[1], colour[2]};
}

}  // namespace

int32_t W3D_KitLightType(SgLightType type) {
    switch (type) {
        case SgLightType::Ambient:
            return SG_LIGHT_AMBIENT;
        case SgLightType::Directional:
            return SG_LIGHT_DIRECTIONAL;
        case SgLightType::Spot:
            return SG_LIGHT_SPOT;
        // Any type without a case above becomes a point light, the same type a new SgLightResource
        // starts with.
        default:
            return SG_LIGHT_POINT;
    }
}

int32_t W3D_BuildGraph(SGUtils& graph, const SgScene& scene) {
    int32_t result = SG_OK;
    for (const SgModel& model : scene.models) {
        const std::string& name = model.node.name;
        std::shared_ptr<SgAuthorMeshGroup> group;
        result = graph.CreateMeshGroup(1, &group);
        int32_t shaderIndex = 0;
        std::shared_ptr<SgShaderResource> shader;
        std::shared_ptr<SgMaterialResource> material;
        if (result >= 0)
            result = graph.CreateShader(name, &shaderIndex, &shader, &material);
        if (result < 0)
            return result;
        // The graph already holds this material, so filling it through the shared pointer changes
        // the stored one.
        material->ambient = Rgb(model.material.ambient);
        material->diffuse = Rgb(model.material.diffuse);
        material->specular = Rgb(model.material.specular);
        material->reflectivity = model.material.reflectivity;
        SgAuthorMesh& mesh = *group->meshes.front();
        mesh.positions = model.positions;
        mesh.normals = model.normals;
        mesh.faces.assign(model.triangles.begin(), model.triangles.end());
        int32_t modelIndex = 0;
        std::shared_ptr<SgModelResource> compiled;
        const SGNodeDesc desc = DescOf(model.node);
        // The mesh must be filled by now: CreateModel takes its face counts and bounds from the
        // group during the call.
        result = graph.CreateModel(name, *group, 0, &modelIndex, &compiled);
        if (result >= 0)
            result = graph.CreateModelNode(desc, modelIndex);
        // InitializeStyle finds the node by name and the style in the compiled model, so both must
        // exist first; the one shader index passed matches the single mesh.
        if (result >= 0)
            result = graph.InitializeStyle(*compiled, desc, &shaderIndex, 1);
        if (result < 0)
            return result;
    }
    for (const SgLight& light : scene.lights) {
        std::shared_ptr<SgLightResource> resource;
        result = graph.CreateLightNode(DescOf(light.node), &resource);
        if (result < 0)
            return result;
        resource->type = W3D_KitLightType(light.type);
        resource->colour = Rgb(light.colour);
        resource->spotAngle = light.spotAngle;
        resource->attenuation = light.attenuation;
    }
    return result;
}

int16_t SgGraphScenePort::WriteFile(const std::string& path, float quality, const SgScene& scene) {
    SGUtils graph;
    if (graph.Initialize() < 0 || W3D_BuildGraph(graph, scene) < 0)
        return 0;
    return graph.WriteFile(path, quality) >= 0 ? 1 : 0;
}

bool SgGraphScenePort::DumpDebugInfo(const std::string& path, const SgScene& scene) {
    SGUtils graph;
    if (graph.Initialize() < 0)
        return false;
    W3D_BuildGraph(graph, scene);
    graph.DumpDebugInfo(path);
    // A failed open does not show in the result of the dump, so the file itself is looked for; the
    // dump object is gone by now and has closed it.
    return std::filesystem::exists(path + ".DebugInfo.txt");
}
