// The W3D filter's scene writer over SGUtils: the filter's scene (models with
// their materials, lights) built into the scene graph in the export's calling
// order, then the file or the scene dump. Installed at start-up in place of
// the filter's default.
#pragma once

#include <cstdint>

#include "modeling/files/filters/ffltrW3D.h"

class SGUtils;

// Builds the scene into an initialised SGUtils: per model a mesh group of one
// mesh, its shader and material, the compiled model, its node and its style;
// per light its node and light resource. The first failing result, or 0.
int32_t W3D_BuildGraph(SGUtils& graph, const SgScene& scene);

// The light type of the kit for the filter's.
int32_t W3D_KitLightType(SgLightType type);

class SgGraphScenePort : public SgScenePort {
  public:
    int16_t WriteFile(const std::string& path, float quality, const SgScene& scene) override;
    bool DumpDebugInfo(const std::string& path, const SgScene& scene) override;
};
