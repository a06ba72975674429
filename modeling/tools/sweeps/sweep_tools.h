// The tools that carry a section along curves: the sweep (a profile along a
// path), the two-rail sweep (a closed profile between two guide curves, which
// may be edges of kernel surfaces) and the pipe (a circular tube, with an
// optional bore, along each connected chain of the picked curves).
//
// Each runs its own input loop until the user leaves it. A solid the kernel
// cannot build leaves nothing behind: its links go, it leaves the model and is
// destroyed, together with the region, origin marker or edge curves made for
// it; no command is recorded. A built solid is one undo command with
// everything made for it. Typed values change the last solid made, recorded
// first and taken back when it cannot be rebuilt. Every way out of a tool
// removes the value handler and the Control-key hook it installed.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class ACurveClass;
class EntData;
class kelList;
class PointClass;
class SolidClass;

// Subtypes the tools make.
inline constexpr uint8_t SWEEPTOOL_SWEEP_SUBTYPE = 3;
inline constexpr uint8_t SWEEPTOOL_TWO_RAIL_SUBTYPE = 245;
inline constexpr uint8_t SWEEPTOOL_PIPE_SUBTYPE = 217;

// Undo command names.
inline constexpr uint32_t SWEEP_TEXT_UNDO = 1029;
inline constexpr uint32_t SWEEP_TEXT_CHANGE = 1022;
inline constexpr uint32_t RAIL_TEXT_UNDO = 1444;
inline constexpr uint32_t PIPE_TEXT_UNDO = 1017;
inline constexpr uint32_t PIPE_TEXT_CHANGE = 1013;
// Prompts.
inline constexpr uint32_t SWEEP_TEXT_PROFILE = 1024;
inline constexpr uint32_t SWEEP_TEXT_START_POINT = 1025;
inline constexpr uint32_t SWEEP_TEXT_PATH = 1026;
inline constexpr uint32_t SWEEP_TEXT_TARGET = 4746;
inline constexpr uint32_t SWEEP_TEXT_POINTS = 4917;
// The two-rail prompts by pick step, plain and with Control held.
inline constexpr uint32_t RAIL_TEXT_PROFILE = 4683;
inline constexpr uint32_t RAIL_TEXT_FIRST = 4684;
inline constexpr uint32_t RAIL_TEXT_SECOND = 4685;
inline constexpr uint32_t RAIL_TEXT_PROFILE_CONTROL = 4691;
inline constexpr uint32_t RAIL_TEXT_FIRST_CONTROL = 4692;
inline constexpr uint32_t RAIL_TEXT_SECOND_CONTROL = 4693;
inline constexpr uint32_t PIPE_TEXT_PICK = 1016;
// Labels and messages.
inline constexpr uint32_t SWEEP_TEXT_ANGLE_A = 1023;
inline constexpr uint32_t SWEEP_TEXT_ANGLE_B = 1030;
inline constexpr uint32_t PIPE_TEXT_OUTER = 1014;
inline constexpr uint32_t PIPE_TEXT_INNER = 1015;
inline constexpr uint32_t PIPE_TEXT_BORE_TOO_BIG = 5019;
inline constexpr uint32_t PIPE_TEXT_BORE_TITLE = 5020;
// The pop-up lists of the data-entry bar: style and end condition.
inline constexpr uint8_t SWEEP_STYLE_LIST = 60;
inline constexpr uint8_t SWEEP_END_LIST = 63;
// A path point this close to a path curve has its parameter stored.
inline constexpr double SWEEP_ON_PATH = 0.001;
// Pipe chains join within this distance.
inline constexpr double PIPE_CHAIN_TOLERANCE = 1e-4;

// The values the tools keep for the program run (lengths in inches, angles
// in degrees).
struct SweepToolValues {
    double angleA = 0.0;  // the sweep's first angle, kept positive
    double angleB = 0.0;  // the sweep's second angle, as typed
    double pipeRadius = 0.5;
    double innerRadius = 0.0;
    bool pipeFirstUse = true;  // the metric radius is set at the first pipe run
    int16_t railOption = 0;    // the two-rail option, 1 while Control is held at a pick
    int16_t railStep = 0;      // 0 the profile, 1 the first rail, 2 the second rail
    int32_t railLastControl = -1;
};
SweepToolValues& sweeptool_Values();
// Back to the values of a program start (tests).
void sweeptool_ResetValues();

// A remembered style or end condition outside 1..3 (an edited settings file)
// becomes the default 1.
uint8_t sweeptool_ClampChoice(uint8_t choice);
// The style item's value in the sweep's S1: item 2 places the profile at a
// picked start point (0), item 3 keeps its orientation (2), item 1 (and any
// other) follows the path (1).
int16_t sweeptool_StyleValue(int16_t item);

// Appends the linked solid to the model and builds it: true when it has a
// body. Otherwise (also when the user left the tool first) its links go, it
// leaves the model and is destroyed: false.
bool sweeptool_AppendAndBuild(SolidClass* solid);

// ---- sweep ----
void sweeptool_Run();
void sweeptool_RunRound(int16_t style, int16_t end);
int16_t sweeptool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
// The solid or kernel surface to sweep up to; null when the user gave none.
EntData* sweeptool_PickTarget();
// D6 and D7 of the solid: the parameters on the path curves of its two
// defining points, for each point that lies within SWEEP_ON_PATH of one (the
// last such curve wins); a point on no curve leaves its value.
void sweeptool_SetPathParams(SolidClass* solid, const std::vector<EntData*>& path);
// The hidden origin marker of a sweep at the point: a point entity appended
// to the model, arrow start style 12, the solid's parent by
// LINK_ORIGIN_MARKER. Null when it cannot be made.
PointClass* Solid_MakeOriginMarker(SolidClass* solid, const Pt3D& point);

// ---- two-rail sweep ----
void railtool_Run();
// The Control-key hook of the rail picks: Control held shows the step's
// second prompt and sets the rail option, released the plain one and clears
// it. Always 0.
int16_t railtool_OnControlKey(int16_t callKind);
// The hidden edge curve of a kernel surface's or solid's edge: an ACurveClass
// of subtype 1 holding the edge id, linked to the surface (a solid's root
// solid) by LINK_EDGE_SURF, not in the model list. Null (nothing left
// linked) when the edge does not exist.
ACurveClass* ACurve_FromEdge(EntData* entity, int32_t edgeId);
// Unlinks and destroys an edge curve that was never added to the model.
void railtool_DiscardEdgeCurve(ACurveClass* curve);

// ---- pipe ----
void pipetool_Run();
// One pass's pipes: the curves (emptied) sorted into connected chains, one
// pipe of the remembered diameters along each, those built recorded in one
// command and drawn. Answers how many were kept; *last the last one.
int32_t pipetool_MakePipes(kelList* curves, SolidClass** last);
int16_t pipetool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// The tools' entries registered with profiletool_Dispatch.
void sweeptool_RegisterTools();
void sweeptool_UnregisterTools();
