// What the trim palette's tools share: their texts by string id, the
// program-wide state (trim mode, segment colouring, the Control state last
// seen, the pass's open command, the join tolerance, the division count), and
// the narrow interface through which kernel bodies take part (solid and
// surface boundaries, the surface split, the corner tool of the drafting
// entities), with defaults that find and make nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class UndoList;

// Trim modes.
inline constexpr int16_t TRIM_SIMPLE = 0;
inline constexpr int16_t TRIM_RELIMIT = 1;
inline constexpr int16_t TRIM_SEGMENT = 2;

// The most intersection points one trim pass collects.
inline constexpr int TRIM_MAX_POINTS = 50;
// Pieces and points closer than this to the pick lie at it.
inline constexpr double TRIM_AT_PICK = 1e-4;

// String ids.
enum TrimText : uint32_t {
    TRIM_TEXT_ASK_SEGMENT_LINKS = 401,
    TRIM_TEXT_TITLE = 402,
    TRIM_TEXT_ASK_LINKS = 403,
    TRIM_TEXT_UNDO = 404,
    TRIM_TEXT_NO_PIECE = 405,
    TRIM_TEXT_NO_FACE_AT_PICK = 406,
    TRIM_TEXT_UNDO_SURFACE = 407,
    TRIM_TEXT_SEGMENT_COLOURED = 408,
    TRIM_TEXT_RELIMIT_MODE = 409,
    TRIM_TEXT_PROMPT_SIMPLE = 410,
    TRIM_TEXT_PROMPT_RELIMIT = 411,
    TRIM_TEXT_PROMPT_SEGMENT = 412,
    TRIM_TEXT_NO_BOUNDARY = 413,
    TRIM_TEXT_NO_BOUNDARY_TITLE = 414,
    TRIM_TEXT_DIVIDE_COUNT = 415,
    TRIM_TEXT_DIVIDE_PROMPT = 416,
    TRIM_TEXT_DIVIDE_UNDO = 417,
    TRIM_TEXT_BREAK_PROMPT = 418,
    TRIM_TEXT_BREAK_POINT = 419,
    TRIM_TEXT_JOIN_UNDO = 420,
    TRIM_TEXT_JOIN_TITLE = 421,
    TRIM_TEXT_JOIN_MODE = 422,
    TRIM_TEXT_JOIN_PROMPT = 423,
    TRIM_TEXT_PALETTE_NAME = 424,
    TRIM_TEXT_JOIN_TOLERANCE = 740,
    TRIM_TEXT_SELECT_SIMPLE = 3033,
    TRIM_TEXT_SELECT_RELIMIT = 3034,
    TRIM_TEXT_SELECT_SEGMENT = 3035,
    TRIM_TEXT_SIMPLE_MODE = 3256,
    TRIM_TEXT_ASK_DELETE = 3257,
    TRIM_TEXT_ASK_DELETE_TITLE = 3258,
    TRIM_TEXT_JOIN_NO_POINTS = 5039,
};

struct TrimState {
    int16_t mode = TRIM_SIMPLE;
    int16_t segmentColouring = 0;
    int32_t lastControl = -1;
    // The pass's command: opened by its first change, kept at its end when
    // the pass changed something, else taken back.
    bool undoOpened = false;
    bool passChanged = false;
    double joinTolerance = 0.001;
    int16_t divisionCount = 4;
    int16_t joinMode = 0;
    int32_t joinLastControl = -2;
};

TrimState& trim_State();
// Back to the start values (a new program run).
void trim_ResetState();

// The pass's command (string 404), opened once per pass; every change of the
// pass is recorded after this call. False without a history.
bool trim_OpenUndo();
// Ends the pass: its command is kept when the pass changed something, else
// taken back with whatever it recorded; the history is then as before it.
void trim_ClosePass();
// What a command of trim_OneCommand does: true when it changed something.
using TrimCommandBody = std::function<bool()>;
// One command named by a string id around fn (the divide, break and join
// tools' own commands): kept when fn answers that it changed something, else
// taken back with whatever it recorded. Without a history fn runs unrecorded.
void trim_OneCommand(uint32_t nameId, const TrimCommandBody& fn);

// Kernel bodies in trimming: solids (type 4) and kernel surfaces (type 15) as
// boundaries, the split of a kernel surface by curves into one surface per
// face, and the test whether a piece lies under the pick.
class TrimBodyPort {
  public:
    virtual ~TrimBodyPort() = default;
    // The points where the curve meets the body, at most `capacity`.
    virtual int IntersectCurveBody(EntData* /*curve*/, EntData* /*body*/, Pt3D* /*out*/, int /*capacity*/) {
        return 0;
    }
    // The surface cut by the curves: one new surface entity per face, in
    // `pieces` and not in the model list (the trim adds the pieces it keeps
    // inside its own command and deletes the rest); false when the cut failed.
    virtual bool SplitSurface(EntData* /*surface*/, const std::vector<EntData*>& /*curves*/,
                              std::vector<EntData*>* /*pieces*/) {
        return false;
    }
    // Whether the piece lies under the pick (its pick operation over the pick
    // rectangle around the point).
    virtual bool PieceAtPick(EntData* /*piece*/, const Pt3D& /*pick*/) { return false; }
};

TrimBodyPort& trim_BodyPort();
// The caller keeps ownership; null restores the default.
void trim_SetBodyPort(TrimBodyPort* port);

// The drafting entities' corner tool that the palette's Corner Trim item
// starts (given the palette's id); without one the item waits for a click.
using TrimCornerTool = void (*)(int16_t paletteId);
void trim_SetCornerTool(TrimCornerTool tool);
TrimCornerTool trim_CornerTool();
