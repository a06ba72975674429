// What the mesh entity needs of subsystems built above it beyond the entity
// services (entservices.h): the shaded facet drawing, the OpenGL edge offset and
// transparency, the wire box, the display preferences and the photorender kit's
// primitives.
//
// Every method has a harmless default (nothing drawn, nothing
// transparent), so meshes work and are testable without a window; the
// application installs an implementation that forwards to the real subsystems.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/pt3d.h"

class MeshClass;

class MeshServices {
  public:
    virtual ~MeshServices() = default;

    // ---- drawing ----
    // draw_ShadedFacets: the shaded facets of the mesh in a render mode.
    virtual void draw_ShadedFacets(MeshClass& /*mesh*/, int /*renderMode*/) {}
    // gl_EdgeOffset: phase 0 before wires drawn over shaded facets, 1 after.
    virtual void gl_EdgeOffset(int /*phase*/, int /*renderMode*/) {}
    // gl_SetTransparency: on blends what follows (depth writes off), off draws opaque.
    virtual void gl_SetTransparency(bool /*on*/) {}
    // The display state's transparency switch.
    virtual bool TransparencyOn() const { return false; }
    // draw_Box3D: the wire box of the axis-aligned box between two corners.
    virtual void draw_Box3D(const Pt3D& /*a*/, const Pt3D& /*b*/) {}

    // ---- display preferences ----
    // Whether new entities other than solids are transparent.
    virtual bool TransparentByDefault() const { return false; }
    // The colour an unselected entity of this pen colour is drawn with.
    virtual Color8 EntityColor(const Color8& penColor) const { return penColor; }

    // ---- photorender ----
    // ren_DestroyPrimitive: frees a render primitive handle.
    virtual void ren_DestroyPrimitive(std::intptr_t /*handle*/) {}
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
MeshServices& mesh_Services();
void mesh_SetServices(MeshServices* services);

// Installs services for the life of a scope and restores the previous ones.
class MeshServicesScope {
  public:
    explicit MeshServicesScope(MeshServices* services);
    ~MeshServicesScope();
    MeshServicesScope(const MeshServicesScope&) = delete;
    MeshServicesScope& operator=(const MeshServicesScope&) = delete;

  private:
    MeshServices* previous_;
};
