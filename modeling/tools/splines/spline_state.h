// What the spline tools share: their text ids, the spline being built with
// the point input that builds it, the clicked-point flag of the point bar,
// the Helix values, and the sketch hook that hands a finished spline to the
// active sketch.
//
// The current spline is a reference the tools do not own. Whether it is in
// the model is kept as a flag of its own (set when the spline is appended,
// cleared when a new point input starts), and it is handed out only while
// the model list still holds it live (an undo may have taken it away).
#pragma once

#include <cstdint>

class BSplClass;
class EntData;
class InputEvent;

// ---- text ids ----
inline constexpr uint32_t SPLINE_TEXT_X = 134;
inline constexpr uint32_t SPLINE_TEXT_Y = 135;
inline constexpr uint32_t SPLINE_TEXT_Z = 136;
inline constexpr uint32_t SPLINE_TEXT_UNDO_NEW = 371;
inline constexpr uint32_t SPLINE_TEXT_UNDO_POINT = 372;
inline constexpr uint32_t SPLINE_TEXT_BSPLINE_PROMPT = 373;
inline constexpr uint32_t SPLINE_TEXT_VECTOR_PROMPT = 374;
inline constexpr uint32_t SPLINE_TEXT_BEZIER_NEXT = 375;
inline constexpr uint32_t SPLINE_TEXT_BEZIER_PROMPT = 376;
inline constexpr uint32_t SPLINE_TEXT_PALETTE_NAME = 386;
inline constexpr uint32_t SPLINE_TEXT_PITCH = 377;
inline constexpr uint32_t SPLINE_TEXT_DIAMETER = 378;
inline constexpr uint32_t SPLINE_TEXT_HELIX_PROMPT = 379;
inline constexpr uint32_t SPLINE_TEXT_UNDO_HELIX = 380;
inline constexpr uint32_t SPLINE_TEXT_LENGTH = 70;
inline constexpr uint32_t SPLINE_TEXT_TAPER = 1030;
inline constexpr uint32_t SPLINE_TEXT_UNDO_HELIX_VALUES = 3250;
inline constexpr uint32_t SPLINE_TEXT_LEFT_HANDED = 3251;
inline constexpr uint32_t SPLINE_TEXT_NO_AXIS = 3252;
inline constexpr uint32_t SPLINE_TEXT_NO_AXIS_TITLE = 3253;
inline constexpr uint32_t SPLINE_TEXT_SKETCH_PROMPT = 3247;
inline constexpr uint32_t SPLINE_TEXT_UNDO_SKETCH = 3248;
inline constexpr uint32_t SPLINE_TEXT_SKETCH_FREE_HELP = 4577;
inline constexpr uint32_t SPLINE_TEXT_SKETCH_FACE_HELP = 4578;
inline constexpr uint32_t SPLINE_TEXT_SKETCH_TWO_FACES = 4581;
inline constexpr uint32_t SPLINE_TEXT_SKETCH_REFUSED_TITLE = 4582;
inline constexpr uint32_t SPLINE_TEXT_SKETCH_OFF_BODY = 4583;
inline constexpr uint32_t SPLINE_TEXT_SKETCH_PICK_BODY = 4584;
inline constexpr uint32_t SPLINE_TEXT_UNDO_SLOPE = 370;
inline constexpr uint32_t SPLINE_TEXT_REMOVE_POINT_PICK = 381;
inline constexpr uint32_t SPLINE_TEXT_UNDO_REMOVE_POINT = 382;
inline constexpr uint32_t SPLINE_TEXT_ADD_POINT_PICK = 383;
inline constexpr uint32_t SPLINE_TEXT_ADD_POINT_PLACE = 384;
inline constexpr uint32_t SPLINE_TEXT_UNDO_ADD_POINT = 385;
inline constexpr uint32_t SPLINE_TEXT_TOLERANCE = 740;
inline constexpr uint32_t SPLINE_TEXT_ELEVATE_PICK = 2185;
inline constexpr uint32_t SPLINE_TEXT_ELEVATE_TITLE = 2186;
inline constexpr uint32_t SPLINE_TEXT_ELEVATE_REFUSED = 2187;
inline constexpr uint32_t SPLINE_TEXT_UNDO_CHANGE_CURVE = 2188;
inline constexpr uint32_t SPLINE_TEXT_REMOVE_REFUSED = 3254;
inline constexpr uint32_t SPLINE_TEXT_REMOVE_TITLE = 3255;
inline constexpr uint32_t SPLINE_TEXT_FAIR_PICK = 4448;
inline constexpr uint32_t SPLINE_TEXT_FAIR_CONVERT = 4579;
inline constexpr uint32_t SPLINE_TEXT_FAIR_TITLE = 4580;
inline constexpr uint32_t SPLINE_TEXT_BRIDGE_FIRST = 4957;
inline constexpr uint32_t SPLINE_TEXT_BRIDGE_SECOND = 4958;
inline constexpr uint32_t SPLINE_TEXT_BRIDGE_NAME = 3249;
inline constexpr uint32_t SPLINE_TEXT_SLOPE_PICK_REFERENCE = 361;
inline constexpr uint32_t SPLINE_TEXT_SLOPE_CLICK_REFERENCE = 362;
inline constexpr uint32_t SPLINE_TEXT_SLOPE_ANGLE_VALUE = 363;
inline constexpr uint32_t SPLINE_TEXT_SLOPE_METHOD_LABEL = 364;
inline constexpr uint32_t SPLINE_TEXT_SLOPE_METHOD_HELP = 365;
inline constexpr uint32_t SPLINE_TEXT_SLOPE_FREE = 366;
inline constexpr uint32_t SPLINE_TEXT_SLOPE_REFERENCE = 367;
inline constexpr uint32_t SPLINE_TEXT_SLOPE_REVERSE = 368;
inline constexpr uint32_t SPLINE_TEXT_SLOPE_ANGLE = 369;
inline constexpr uint32_t SPLINE_TEXT_SLOPE_LENGTH = 4132;

// The point inputs' limits.
inline constexpr int16_t SPLINE_MAX_POINTS = 200;
// A typed point this close to the last one is refused.
inline constexpr double SPLINE_TYPED_SAME_POINT = 0.0001;

struct SplineToolState {
    // The spline being built (not owned) and whether it is in the model.
    BSplClass* current = nullptr;
    bool inModel = false;
    // The running tool's point input (not owned).
    InputEvent* activeInput = nullptr;
    // Set by a click until the point bar's handler ran: typed values then
    // move that point instead of adding one.
    int16_t clickedPoint = 0;
    // The Helix values, inches.
    double helixPitch = 0.1;
    double helixDiameter = 0.25;
    double helixLength = 1.0;
    // Degrees; 0 a cylindrical helix.
    double helixTaper = 0.0;
    // 1 right-handed, 0 left-handed (while Control is held during Helix).
    int16_t helixHanded = 1;
    // The Control-press stamp the Helix key hook handled last.
    int32_t helixStampSeen = -2;
};

SplineToolState& spline_State();
// Everything back to its start values (a new session, tests).
void spline_ResetState();
// The current spline while the model list holds it live, or while it is
// not in the model yet; null otherwise (the reference is cleared).
BSplClass* spline_Current();
void spline_SetCurrent(BSplClass* spline, bool inModel);

// The sketch hook: what the spline tools ask of sketch mode. The sketch
// subsystem answers it once it exists; the default adds nothing.
class SketchEntityPort {
  public:
    virtual ~SketchEntityPort() = default;
    // sketch_AddEntity: adds the curve to the active sketch of the current
    // window (nothing without one); automatic constraints are on for the call.
    virtual void AddEntity(EntData* /*curve*/) {}
};

// The installed port (a default instance when none is installed); the
// caller keeps ownership; null restores the default.
SketchEntityPort& sketch_EntityPort();
void sketch_SetEntityPort(SketchEntityPort* port);
void sketch_AddEntity(EntData* curve);
