// Join Curve: with two curves picked, an end of one moves onto the nearer end
// of the other; with more selected, every end-to-end gap below 0.005 closes;
// with Control held, the two picked curves become one joined curve. Each pick
// is one undo command (string 420), or none when nothing moved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
struct PickRequest;

// The gap that join_ConnectAll closes when the tool runs it.
inline constexpr double JOIN_CONNECT_ALL_GAP = 0.005;
// Ends closer than this already touch.
inline constexpr double JOIN_TOUCHING = 1e-14;

// End choices of join_MoveEnd.
inline constexpr int16_t JOIN_START = 1;
inline constexpr int16_t JOIN_END = 2;

void join_Tool();
// The tolerance field: below 0 beeps and keeps the tolerance; 0 is allowed.
void join_ParseTolerance(const std::string& text);
int16_t join_CtrlHook(int16_t down);
// A and B replaced by one joined curve in one command; false, nothing
// changed, when they cannot be joined within the tolerance.
bool join_ReplaceByJoined(EntData* a, EntData* b, double tolerance);
// The end of B nearer its pick moves onto the end of A nearer A's pick (the
// curves swap when only A has points to move), in one command.
void join_ConnectPicked(EntData* a, EntData* b, const Pt3D& pickA, const Pt3D& pickB, bool beep);
// Closes every gap between ends of the selected curves that is above 1e-14
// and below the tolerance, in one command; the selection is cleared.
void join_ConnectAll(const PickRequest& request, double tolerance);
// One end moved by the gap search: the curve, its end, the point it went to.
struct JoinMove {
    EntData* curve;
    int16_t end;
    Pt3D point;
    bool operator==(const JoinMove&) const = default;
};
// The gap search of join_ConnectAll over the curves (in their order), moving
// each end it closes (recorded into the open command); answers the moves in
// the order made. The ends are hashed into cells of the tolerance, so that a
// curve is compared only with the curves that have an end near its own.
std::vector<JoinMove> join_CloseGaps(const std::vector<EntData*>& curves, double tolerance);
// The same search over every ordered pair of curves (the reference the
// benchmark times the hashed search against).
std::vector<JoinMove> join_CloseGapsByScan(const std::vector<EntData*>& curves, double tolerance);
// Moves one end of a curve onto a point (recorded into the open command): 0
// when the end already lies there or the kind has no end to move, else 1.
int16_t join_MoveEnd(EntData* curve, const Pt3D& point, int16_t end, bool beep);
// The end code of two curves (1 start-start, 2 start-end, 3 end-start, 4
// end-end) for the first gap above 1e-14 and below the tolerance; 0 none.
int16_t join_EndGap(EntData* x, EntData* y, double tolerance);
