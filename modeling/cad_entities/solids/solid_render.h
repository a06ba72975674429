// What the solids ask of the photorender kit, which lies above them: the render
// properties passed from one solid's history to another's, and the render
// primitive a solid's facets were handed to. The defaults do nothing; the
// photorender subsystem installs the real answers, tests install spies.
#pragma once

#include <cstdint>

class EntData;

class SolidRenderServices {
  public:
    virtual ~SolidRenderServices() = default;
    // rend_CopyRenderProps (source, target, flag): the render properties of the
    // source's history go to the target's.
    virtual void rend_CopyRenderProps(EntData& /*source*/, EntData& /*target*/, int /*flag*/) {}
    // ren_DestroyPrimitive: the solid's render primitive (made from its facets)
    // is freed; called whenever the facets go.
    virtual void ren_DestroyPrimitive(EntData& /*solid*/) {}
};

// The installed services (a default instance when none is installed); the
// caller keeps ownership; null restores the default.
SolidRenderServices& solid_RenderServices();
void solid_SetRenderServices(SolidRenderServices* services);
