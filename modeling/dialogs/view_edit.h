// The camera arithmetic of the View Properties dialog, kept apart from its
// controls so that each way of giving a camera can be checked on its own:
// a unique name for a new view, the azimuth and elevation of a direction,
// and the camera that results from points, from angles or from turns about
// the world axes.
//
// Angles are in degrees. The angles mode places the eye on a sphere about
// the view's target at the current viewing distance, so a view looking at a
// part away from the origin keeps looking at it.
#pragma once

#include <string>

#include "modeling/math/pt3d.h"

// A view's eye, the point it looks at and its up direction.
struct ViewCamera {
    Pt3D eye;
    Pt3D target;
    Pt3D up;
};

// Names of views hold at most this many characters.
inline constexpr std::size_t VIEWEDIT_NAME_MAX = 254;

// The first of source-1, source-2, ... that no live view has, ignoring case;
// a trailing "-digits" of the source is dropped first. The base is cut so
// that the name never exceeds VIEWEDIT_NAME_MAX characters. False (out
// untouched) for a null source or out.
bool view_MakeUniqueName(const char* source, std::string* out);
// The live view whose name equals name ignoring case, without touching it;
// null when none.
class ViewClass;
ViewClass* viewedit_FindByName(const char* name);

// The azimuth in [0, 360) (from +X towards +Y) and elevation in [-90, 90] of
// a direction; a zero vector gives 0 and 0.
void viewedit_ToAngles(const Pt3D& direction, double* azimuth, double* elevation);
// The camera with the eye on the sphere about the target through the old eye,
// seen from the given angles; up is world +Z made square to the line of
// sight (+Y seen from straight above, -Y from below).
ViewCamera viewedit_ByAngles(const ViewCamera& from, double azimuth, double elevation);
// The camera turned about the lines through the target parallel to world X,
// then Y, then Z, by minus each angle (a 0 angle turns nothing); the up
// vector turns as a direction.
ViewCamera viewedit_ByRotation(const ViewCamera& from, const Pt3D& angles);
