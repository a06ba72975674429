// Closed loops of curves: whether a set of curves closes (with its open ends shown
// on screen or handed out as marker points), the sorting of a curve set into closed
// chains (closing small gaps when asked), and the ordering of curves for a direct
// planar cover.
//
// A curve set is a kelList of entities: curves (category 1) take part; a group
// stands for its members ordered end to end; other entities pass through. Ends are
// matched through a spatial hash, so the tests stay near-linear in the number of
// curves. The mark word of each curve's flag record tells the caller which curves
// were open (closure test) or chained (loop builder).
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class PointClass;
class kelList;

// A single curve is closed when its ends are closer than this.
inline constexpr double CHAIN_CLOSED_TOLERANCE = 1e-4;
// An end is matched when another curve's end is closer than this.
inline constexpr double CHAIN_END_TOLERANCE = 5e-5;
// A curve whose ends agree within this in each coordinate closes by itself.
inline constexpr double CHAIN_SELF_CLOSED = 1e-6;
// Loop building with gap closing sorts with this and closes shorter gaps.
inline constexpr double CHAIN_GAP_TOLERANCE = 0.01;
// The ordering of curves handed to the direct cover.
inline constexpr double CHAIN_SORT_ALL_TOLERANCE = 0.001;

// chain_CheckClosed without a closed list and marks when markers is null, else
// chain_CheckClosedMarked.
bool chain_IsClosed(kelList* curves, kelList* markers);
// True when every curve's ends are matched. Curves matched at both ends (and
// members that are neither curves nor groups) are appended to `closed` when given;
// open curves get mark word 1 and, with drawOpenEnds, their open ends marked on screen.
bool chain_CheckClosed(kelList* curves, kelList* closed, bool drawOpenEnds);
// The same test, appending one new point entity (the caller's) per open end to
// markers: for each open curve the one at its end first, then the one at its start.
bool chain_CheckClosedMarked(kelList* curves, kelList* markers);

// Sorts the curves into closed chains appended to `chains` (a list of new kelLists,
// the caller's) from index *chainCount on, advancing *chainCount. A run of curves
// end to end becomes a chain only when it closes; the curves of runs that do not
// close are appended to `open` (when given) and take no further part. With
// closeGaps the runs are sorted at CHAIN_GAP_TOLERANCE and their gaps closed first.
// Chained curves are left with mark word 1, the others with 0.
void chain_BuildLoops(kelList* curves, kelList* chains, int16_t* chainCount, bool closeGaps,
                      kelList* open = nullptr);
// Closes the gaps of a chain of curves taken as a loop: each curve's end nearest
// its predecessor's (the first curve's predecessor is the last) is moved onto it
// when they lie less than CHAIN_GAP_TOLERANCE apart (lines, B-splines and arcs).
void chain_CloseGaps(kelList* chain);
// The curves ordered end to end at CHAIN_SORT_ALL_TOLERANCE, the connected run
// first, then every curve the run left out.
void chain_SortAll(kelList* in, kelList* out);
// Appends every selected curve (category 1) to out.
void chain_CollectSelected(kelList* out);
// The open-end mark on screen: a square at the point and four ticks around it.
void chain_DrawOpenEnd(const Pt3D& point);
// A new cross-marker point entity at the point (in no list).
PointClass* chain_MakeEndMarker(const Pt3D& point);
