// The solids port: what lower layers ask of the solid entities (their painted
// face colours, the history holder of a feature chain, the trim arrows of a
// curve being trimmed, a solid's facet parameters and the notices around an
// interactive rotation). The solid entities answer it in the program; the
// stand-in knows no solids.
#pragma once

#include <cstdint>

class CurveClass;
class EntData;
struct Color8;
struct FacetParams;
struct Pt3D;

class SolidPort {
  public:
    virtual ~SolidPort() = default;

    // ---- face colours ----
    // The colour a solid's face was painted with; false for none.
    virtual bool FaceColor(const EntData& /*solid*/, int32_t /*faceId*/, Color8* /*color*/) const {
        return false;
    }
    virtual bool HasFaceColors(EntData& /*solid*/) const { return false; }
    virtual void RemoveFaceColors(EntData& /*solid*/) {}
    virtual void SetFaceColor(EntData& /*solid*/, int32_t /*faceId*/, const Color8& /*color*/) {}

    // ---- the root solid and its history holder ----
    // Solid_MakeHistoryHolder: a new hidden solid of subtype 53 in no list;
    // null when solids cannot be made.
    virtual EntData* Solid_MakeHistoryHolder() { return nullptr; }
    // The root solid of a chain is regenerated with the next regeneration.
    virtual void MarkRootSolidForRegen(EntData& /*solid*/) {}

    // ---- drawing, faceting and rotation ----
    // solid_DrawTrimArrows: the arrows that show which side of a curve a trim keeps.
    virtual void solid_DrawTrimArrows(CurveClass& /*curve*/, const Pt3D& /*direction*/) {}
    // Ent_GetFacetParams: an entity's own facet parameters and whether it is
    // faceted finely; false when it keeps none.
    virtual bool Ent_GetFacetParams(EntData* /*entity*/, FacetParams* /*params*/, bool* /*fine*/) {
        return false;
    }
    // The solids told that an interactive rotation starts (true) or ended (false).
    virtual void SolidsRotating(bool /*starting*/) {}
};

SolidPort& solid_Port();
void solid_SetPort(SolidPort* port);
bool solid_PortInstalled();
