// Camera operations beyond a single view's members (view.h): the view commands
// that turn the camera (look along the work plane, define the plane and look
// along it), the model's world box for the renderers, naming and classifying
// cameras as standard views, and the rotatable user view that rotations work on.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class ViewClass;

// Subtype and eye distance of the view that looks along the work plane.
inline constexpr double VIEW_WORK_PLANE_EYE_DISTANCE = 100.0;

// Recomputes the world box of the shown model into the application state. Answers 1.
int16_t view_RefreshWorldExtents();
// View command 12: the work-plane view looks along the active plane's normal
// at the world origin (made on first use), and is redrawn.
void view_LookAlongWorkPlane();
// View command 13: the user defines the work plane; when defined, command 12.
void view_DefineWorkPlaneAndLook();
// Sends view command 13 to gWindowView.
void view_SendDefineWorkPlaneCommand();
// The standard-view code (1..8, 30..37, 39) of a camera and its name; code -1
// and the unclassified name when it is none. Components are compared within
// 1e-6. Answers 1.
int16_t view_ClassifyCamera(const Pt3D& eye, const Pt3D& target, const Pt3D& upPoint, int16_t* code,
                            std::string* name);
// The name of a standard-view code; 0 (name untouched) for other codes.
int16_t view_StandardViewName(std::string* name, int code);
// Makes the current window show the rotatable user view with the window view's
// camera and window (made on first use), so that rotations never change a
// stored view. Answers the active view (null without a window view).
ViewClass* viewtool_UseCustomView();
