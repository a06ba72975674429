// What the solid builders ask of subsystems built above the solids: the outline
// curves of a text entity, and the body of a sketch solid and its profile curves.
// Groups answer through the selection model's GroupMembers, scratch surfaces come
// from the curve utilities' NewSurface and linked instances from inst_Regenerate,
// so none of those questions is asked again here.
//
// Without an installed interface nothing is found: text has no outlines, sketches
// build no body (their update fails and they keep the body they have), and a
// sketch has no profile curves.
#pragma once

#include <cstdint>
#include <vector>

class EntData;
class kelList;

class SolidBuildServices {
  public:
    virtual ~SolidBuildServices() = default;
    // Text_CollectOutlineCurves: the outline curves of a text entity appended to
    // `curves` as new curves in no list (the caller deletes them) and, when `glyphs`
    // is given, the same curves grouped one list per glyph. False when the entity
    // gives no outline.
    virtual bool TextOutlineCurves(EntData& /*text*/, kelList* /*curves*/,
                                   std::vector<std::vector<EntData*>>* /*glyphs*/) {
        return false;
    }
    // Sketch_BuildSolid (sketch, 1): the sketch solid's body from its LINK_SKETCH
    // curves; 1 when it has a new body.
    virtual int16_t BuildSketch(EntData& /*sketch*/) { return 0; }
    // sketch_CollectProfileCurves: the sketch's profile curves, sorted into chains,
    // appended to out; false when none were collected.
    virtual bool SketchProfileCurves(EntData& /*sketch*/, kelList* /*out*/) { return false; }
};

// The installed interface (a default instance when none is installed). The caller
// keeps ownership; null restores the default.
SolidBuildServices& solid_BuildServices();
void solid_SetBuildServices(SolidBuildServices* services);
