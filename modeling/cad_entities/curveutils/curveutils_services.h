// What the curve utilities need of subsystems built above them, through one
// installable interface with harmless defaults, and the surface entity they build
// regions into, seen through a narrow interface.
//
// - Groups stand in a curve set for their members ordered end to end; the group
//   entities answer that (group_CollectSortedMembers).
// - Polygons give their single-precision points as vertices.
// - Profile surfaces (kernel surface entities, type 15) are made, recognised and
//   read through ProfileSurface; their kernel face body is kept by the entity
//   itself (KernelBodyHolder) and reached through the body link.
// - The busy indicator turns during long region builds; the selection gives the
//   selected curves.
//
// Without an installed interface groups have no members, polygons no points, no
// surface can be made (region building answers false), the busy indicator stays
// still and nothing is selected.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// Subtype of a surface built from curves, and the profile kinds.
inline constexpr uint8_t PROFILE_SURFACE_SUBTYPE = 36;
inline constexpr int16_t PROFILE_FOLLOWS_FACE = 1;
inline constexpr int16_t PROFILE_DIRECT_COVER = 10;
inline constexpr int16_t PROFILE_NEVER_REBUILT = 11;

// A surface entity (ASurfClass) as the region code reads and writes it.
class ProfileSurface {
  public:
    virtual ~ProfileSurface() = default;

    // The entity itself (type 15): its subtype, def points, delete state, links and
    // kernel body.
    virtual EntData& Entity() = 0;
    // The profile kind (1, 10, 11 or another value).
    virtual int16_t ProfileKind() const = 0;
    // The reference face of kind 1: its id (0: none) and its parameters u, v.
    virtual int32_t ReferenceFaceId() const = 0;
    virtual void ReferenceFaceParams(double* u, double* v) const = 0;
    // The stored plane normal (kept twice by the entity: both change together).
    virtual Pt3D PlaneNormal() const = 0;
    virtual void SetPlaneNormal(const Pt3D& normal) = 0;
    // ASurfClass::IsPlanar.
    virtual bool IsPlanar() = 0;
};

class CurveUtilServices {
  public:
    virtual ~CurveUtilServices() = default;

    // group_CollectSortedMembers: the group's members ordered end to end appended
    // to out; false for an entity that is not a group.
    virtual bool group_CollectSortedMembers(EntData* /*group*/, kelList* /*out*/) { return false; }
    // A polygon's (type 7) points, widened to doubles; false for other entities.
    virtual bool poly_GetPoints(const EntData* /*polygon*/, std::vector<Pt3D>* /*out*/) { return false; }
    // A new surface entity for a region (made with new, in no list), or null. The
    // region code deletes one it cannot cover and hands the others to the model
    // list (as deleted entities, for undo).
    virtual ProfileSurface* NewSurface() { return nullptr; }
    // The surface interface of an entity; null for entities that are no surface.
    virtual ProfileSurface* AsProfileSurface(EntData* /*entity*/) { return nullptr; }
    // ui_SpinBusy(3): the busy indicator advanced.
    virtual void SpinBusy() {}
};

// The installed interface (a default instance when none is installed). The caller
// keeps ownership; null restores the default.
CurveUtilServices& curveutil_Services();
void curveutil_SetServices(CurveUtilServices* services);

// Installs an interface for the life of a scope and restores the previous one.
class CurveUtilServicesScope {
  public:
    explicit CurveUtilServicesScope(CurveUtilServices* services);
    ~CurveUtilServicesScope();
    CurveUtilServicesScope(const CurveUtilServicesScope&) = delete;
    CurveUtilServicesScope& operator=(const CurveUtilServicesScope&) = delete;

  private:
    CurveUtilServices* previous_;
};
