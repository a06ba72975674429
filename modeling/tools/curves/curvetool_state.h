// What the curve-utilities tools share: their texts by string id, the
// program-wide state (the offset distance and corner mode, the extrusion's
// points, vector and curves, the revolve count and angle, Project Curve's
// keep-source flag), the remembered command that a typed value may redo, and
// the narrow interface through which solids, surfaces and sketch mode take
// part, with defaults that find and make nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;
class UndoList;

// String ids.
enum CurveToolText : uint32_t {
    CRVUTIL_TEXT_PLANE = 47,
    CRVUTIL_TEXT_DX = 150,
    CRVUTIL_TEXT_DY = 151,
    CRVUTIL_TEXT_DZ = 152,
    CRVUTIL_TEXT_ANGLE = 154,
    CRVUTIL_TEXT_OFFSET_PICK = 220,
    CRVUTIL_TEXT_OFFSET_PICK_THROUGH = 221,
    CRVUTIL_TEXT_DISTANCE = 222,
    CRVUTIL_TEXT_OFFSET_UNDO = 223,
    CRVUTIL_TEXT_OFFSET_SIDE = 224,
    CRVUTIL_TEXT_OFFSET_THROUGH = 225,
    CRVUTIL_TEXT_KEEP_SOURCE = 229,
    CRVUTIL_TEXT_PROJECT_PICK = 230,
    CRVUTIL_TEXT_PROJECT_POINT = 231,
    CRVUTIL_TEXT_PROJECT_UNDO = 232,
    CRVUTIL_TEXT_PROJECT_PLANE = 233,
    CRVUTIL_TEXT_EXTRUDE_UNDO = 234,
    CRVUTIL_TEXT_EXTRUDE_REDO = 235,
    CRVUTIL_TEXT_LENGTH = 236,
    CRVUTIL_TEXT_EXTRUDE_PICK = 237,
    CRVUTIL_TEXT_EXTRUDE_POINTS = 238,
    CRVUTIL_TEXT_COUNT = 239,
    CRVUTIL_TEXT_REVOLVE_PICK = 240,
    CRVUTIL_TEXT_REVOLVE_AXIS = 242,
    CRVUTIL_TEXT_REVOLVE_UNDO = 243,
    CRVUTIL_TEXT_PALETTE_NAME = 245,
    CRVUTIL_TEXT_NATURAL_CORNERS = 2040,
    CRVUTIL_TEXT_NATURAL_CORNERS_THROUGH = 2041,
    CRVUTIL_TEXT_SURFACE_EDGES = 2516,
    CRVUTIL_TEXT_OFFSET_DISTANCE_HELP = 3242,
    CRVUTIL_TEXT_OFFSET_THROUGH_HELP = 3243,
    CRVUTIL_TEXT_EXPLODE_PICK = 3244,
    CRVUTIL_TEXT_EXPLODE_UNDO = 3245,
    CRVUTIL_TEXT_PROJECT_SURFACE = 3246,
    CRVUTIL_TEXT_SPLINE_UNDO = 3241,
};

// Offset corner modes: arcs, natural extension (Control held).
inline constexpr int16_t CRVUTIL_CORNER_ARCS = 1;
inline constexpr int16_t CRVUTIL_CORNER_EXTEND = 2;
// Revolve counts are kept within this range.
inline constexpr int16_t CRVUTIL_REVOLVE_MIN = 1;
inline constexpr int16_t CRVUTIL_REVOLVE_MAX = 1000;
// Revolve arcs smaller than this radius are not made; axis points closer than
// the second make no revolution.
inline constexpr double CRVUTIL_MIN_ARC_RADIUS = 1e-6;
inline constexpr double CRVUTIL_MIN_AXIS = 0.00001;

// The command a tool closed last, so that a typed value redoes it only while
// it is still the top command of the history it went into.
struct CurveToolCommand {
    UndoList* history = nullptr;
    uint32_t sequence = 0;

    // Takes the history's top command when the counter moved past `before`
    // (the command was kept); else forgets.
    void Remember(UndoList* list, uint32_t before);
    // Whether the command is the current history's top command, closed.
    bool OnTop() const;
    void Forget() { *this = CurveToolCommand(); }
};

struct CurveToolState {
    // Offset Curve.
    double offsetDistance = 1.0;
    int16_t cornerMode = CRVUTIL_CORNER_ARCS;
    int32_t offsetLastControl = -1;
    std::vector<EntData*> offsetList;  // not owned
    Pt3D sidePoint;
    CurveToolCommand offsetCommand;
    // Extrude Curve.
    Pt3D extrudeBase;
    Pt3D extrudeTarget;
    double extrudeDx = 0.0, extrudeDy = 0.0, extrudeDz = 1.0;
    double extrudeLength = 1.0;
    std::vector<EntData*> extrudeList;  // not owned
    CurveToolCommand extrudeCommand;
    // Revolve Curve.
    int16_t revolveCount = 8;
    double revolveAngle = 180.0;
    // Project Curve.
    uint8_t keepSource = 0;
    int32_t projectLastControl = -2;
};

CurveToolState& crvutil_State();
// Back to the start values (a new program run).
void crvutil_ResetState();
// The offset distance, extrude dZ and extrude length: 10 mm in millimetre
// documents, 1 cm in centimetre documents, 1 inch otherwise.
void crvutil_SetUnitDefaults();

// Whether the entity is still a live entity of the model list (a remembered
// curve may have gone with its document).
bool crvutil_IsLive(const EntData* entity);
// The curves an entity stands for, appended: a curve itself (points are not
// curves), a group's curve members (nested groups expanded); nothing else.
void crvutil_CollectCurves(EntData* entity, std::vector<EntData*>* out);

// What the tools ask of solids, surfaces and sketch mode, which are built
// above them. The defaults find nothing and run nothing.
class CurveToolBodies {
  public:
    virtual ~CurveToolBodies() = default;
    // The curve of a surface's edge-curve list whose edge id is `edgeId`; null.
    virtual CurveClass* SurfaceEdgeCurve(EntData* /*surface*/, int32_t /*edgeId*/) { return nullptr; }
    // A copy of a solid's or surface's display curve at an index (a pick of
    // kind 7); null.
    virtual EntData* DisplayCurveCopy(EntData* /*body*/, int32_t /*index*/) { return nullptr; }
    // A clone of the edge-curve entity of a solid or surface with an entity id
    // (a pick of kind 2); null.
    virtual EntData* EdgeCurveClone(EntData* /*body*/, int32_t /*entityId*/) { return nullptr; }
    // The plane of a surface of type 2 (projection choice 5): its first frame
    // vector and first definition point; false for other entities.
    virtual bool SurfacePlane(EntData* /*surface*/, Pt3D* /*point*/, Pt3D* /*normal*/) { return false; }
    // sketch_ExplodeTool: sketch mode's own Explode, run instead while sketch
    // mode is on; false when there is none (the tool then runs as usual).
    virtual bool RunSketchExplode() { return false; }
};

CurveToolBodies& crvutil_Bodies();
// The caller keeps ownership; null restores the default.
void crvutil_SetBodies(CurveToolBodies* bodies);
