// The two-rail sweep of one or more planar profiles: at a row of stations along
// the rails a copy of the profiles is scaled to span the rails and turned to stand
// between them; the station copies are skinned into a sheet (a kernel surface) or
// closed into a solid (a solid two-rail sweep).
//
// Stations start as 0, 0.5 and 1; unless both rails are lines, breaks of the first
// rail's curvature trend add stations (its bends get more), and a rail whose
// curvature never changes gets the fill stations 0.05 .. 0.95 (21 in all). At most
// TWORAIL_MAX_STATIONS, none within TWORAIL_MIN_GAP of another.
//
// Scaling mode 0 scales each copy uniformly; any other mode stretches it along the
// rail-to-rail chord only (circles and ellipses become splines for that).
//
// Nothing given is changed: a rail that runs against the first is followed by a
// reversed copy, and every station curve, group and temporary surface is deleted
// before the sweep returns.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class kelList;
class ASurfClass;
class SolidClass;

inline constexpr int TWORAIL_CAPACITY = 100;
inline constexpr int TWORAIL_MAX_STATIONS = TWORAIL_CAPACITY - 1;
inline constexpr double TWORAIL_MIN_GAP = 0.005;

// Where the profiles touch the rails.
inline constexpr int16_t TWORAIL_AT_STARTS = 1;
inline constexpr int16_t TWORAIL_AT_ENDS = 2;
inline constexpr int16_t TWORAIL_AT_END_OF_SECOND = 3;
inline constexpr int16_t TWORAIL_AT_END_OF_FIRST = 4;
inline constexpr int16_t TWORAIL_INSIDE_CLOSED = 5;
inline constexpr int16_t TWORAIL_INSIDE = 0;

// The target (a kernel surface or a solid) takes the sweep's body: 1 when it has
// it, 0 otherwise (the target's body unchanged).
int16_t SURF_TwoRailSweep(EntData* target, EntData* rail1, EntData* rail2, kelList* profiles, int16_t mode);
// The solid builders' slot: the same sweep made a closed solid.
int16_t SURF_TwoRailSweepSolid(EntData* solid, EntData* rail1, EntData* rail2, kelList* profiles,
                               int16_t mode);

// The rail's contact with the profiles: the rail point and unit tangent nearest to
// the profiles, the profile point nearest to the rail and their distance.
int16_t SURF_RailNearestProfile(EntData* rail, kelList* profiles, Pt3D* railPoint, Pt3D* tangent,
                                Pt3D* profilePoint, double* distance);
int16_t SURF_RailEndCode(EntData* rail1, EntData* rail2, const Pt3D& a1, const Pt3D& a2);
// Adds the stations of the rail's curvature breaks and fill stations.
void SURF_RailStations(EntData* rail, double* stations, int* count, int capacity);
void SURF_InsertStation(double t, double* stations, int* count, int capacity);

// The profile frame: Z the plane normal made perpendicular to X, Y = X x Z, X the
// direction from the first rail's contact to the second's.
struct TwoRailFrame {
    Pt3D z, y, x;
};
// The station's copies of the profiles, appended to out: 1 when it got curves.
int16_t SURF_PlaceStationSection(int16_t code, int16_t mode, kelList* profiles, EntData* rail1,
                                 EntData* rail2, double t, const TwoRailFrame& frame, const Pt3D& n1,
                                 const Pt3D& n2, kelList* out);
void SURF_ScaleProfiles(int16_t mode, kelList* profiles, kelList* out, double scale, const Pt3D& n1,
                        const TwoRailFrame& frame);
int16_t SURF_SkinStations(ASurfClass& surface, EntData* rail1, EntData* rail2, kelList* groups, bool closed);
int16_t SURF_SolidFromStations(SolidClass& solid, EntData* rail1, EntData* rail2, kelList* groups,
                               bool closed);
void SURF_FreeStations(kelList* groups, kelList* lists, int count);
