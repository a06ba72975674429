// What the kernel interface needs of the subsystems built above it: the program's
// message box, the solid feature that owns an edge, the facet cache kept beside
// each body (the mesh manager's, which sits above the session and the body link
// that ask for it), and the entity classes that new entities from kernel bodies are
// made of.
//
// The kernel interface calls these through one installable interface,
// AcisServices, whose defaults are harmless (no message shown, no feature found,
// no facets kept), and through a table of entity makers that the solid, surface
// and curve classes register as they land (none registered: no entity is made).
// The program installs the real ones at start-up; tests install fakes.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/bodies/body.h"

class EntData;
struct FacetParams;

class AcisServices {
  public:
    virtual ~AcisServices() = default;

    // Solid_FindFeatureLink with kind 2 (edges): the feature solid in the solid's
    // chain that owns an edge with the id; null when there is none.
    virtual EntData* Solid_FindFeatureLink(EntData* /*solid*/, tvk::Id /*edgeId*/) { return nullptr; }
    // Drops the facets the mesh manager keeps for a body that is being deleted.
    virtual void DeleteBodyFacets(const tvk::Body& /*body*/) {}
    // Starts the mesh manager afresh as the kernel starts (flag 1) and stops (flag 0):
    // no refinement attached, no facets kept (GEI_InitFaceting).
    virtual void InitFaceting(int16_t /*flag*/) {}
    // The display mode of curves made from kernel edges: the Display preferences'
    // curve setting (kelDisplayPrefsGroup::GetTypeSetting, kind 1); 2 while no
    // preferences exist.
    virtual int CurveDisplaySetting() { return 2; }

    // The Filing preferences the kernel data of documents consults, with their
    // defaults while no preferences exist: "AcisCheckOnOpen" (check the kernel
    // data of each record as it is read; off), "SaveWithSATFile" (off) and
    // "CompactFile" (solids that rebuild from their features keep no body; on).
    virtual bool AcisCheckOnOpen() { return false; }
    virtual bool SaveWithSATFile() { return false; }
    virtual bool CompactFile() { return true; }
    // The document unit (the Units preferences' unit code; 1, inches, while no
    // preferences exist), by which exports scale.
    virtual int16_t DocumentUnitCode() { return 1; }
    // ASurfClass::SetState: sets a kernel surface's state code, keeping its locked
    // offset; nothing while the surface classes have not registered.
    virtual void ASurf_SetState(EntData* /*surface*/, int16_t /*state*/) {}
    // The solid's list of attached entities (curves and the like drawn with it); empty
    // while the solid classes have not registered.
    virtual std::vector<EntData*> Solid_AttachedEntities(EntData* /*solid*/) { return {}; }
};

// The installed services (a default instance when none is installed). The caller
// keeps ownership of what it installs; null restores the default.
AcisServices& acis_Services();
void acis_SetServices(AcisServices* services);

// Installs services for the life of a scope and restores the previous ones.
class AcisServicesScope {
  public:
    explicit AcisServicesScope(AcisServices* services);
    ~AcisServicesScope();
    AcisServicesScope(const AcisServicesScope&) = delete;
    AcisServicesScope& operator=(const AcisServicesScope&) = delete;

  private:
    AcisServices* previous_;
};

// The kinds of entity GEI_EntityFromBody and the restored objects (documents/restored.h) make.
enum class AcisEntityKind : int {
    solid = 0,        // SolidClass
    surface = 1,      // ASurfClass
    kernelCurve = 2,  // ACurveClass
    group = 3,        // GroupClass: the faces of an open body restored from a file
};

// Makes a new entity of its class (in no list, without a body); null when it cannot.
using AcisEntityMaker = EntData* (*)();

// Registers the maker of a kind; null removes it. Answers the maker it replaces.
AcisEntityMaker acis_SetEntityMaker(AcisEntityKind kind, AcisEntityMaker maker);
AcisEntityMaker acis_EntityMaker(AcisEntityKind kind);
