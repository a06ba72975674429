// Selection handles: the small filled squares that mark a selected entity at
// its characteristic points (usually its first and last point) when the
// selection is shown by handles rather than in the select colour.
//
// Handles are drawn through the 2D drawing port (win2d_port.h) into the
// current port, at the pixels the view maps the points to; in an OpenGL
// drawing window, whose frame covers the port, they go to the window's
// overlay (EntServices::win2d_SetOverlay), which a full redraw empties and
// fills again with the handles of the selection.
#pragma once

#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class ViewClass;

// The side of a handle in pixels.
inline constexpr int HANDLE_SIZE = 5;

// What the handles ask of subsystems built above them: the key points the
// snap state lists for a solid or a kernel surface, and whether a picture
// marks its second corner. The defaults answer none and 0.
class HandleSources {
  public:
    virtual ~HandleSources() = default;
    virtual void KeyPoints(EntData& /*entity*/, std::vector<Pt3D>* /*points*/) {}
    virtual int PictureCornerFlag(const EntData& /*entity*/) { return 0; }
};

// The installed sources (the defaults when none is installed); null restores them.
HandleSources& hittest_HandleSources();
void hittest_SetHandleSources(HandleSources* sources);

// Selection::DrawHandle: the 5 x 5 square centred on the point's pixel in the
// view, only when that pixel lies strictly inside the view's screen rectangle:
// mode 0 erases it (background colour), 1 draws it in the current colour, 2,
// -2, 10 and -10 invert it; other modes draw nothing.
void hittest_DrawHandle(const ViewClass& view, const Pt3D& point, int mode);

// Selection::HighlightEntity: the handles of one entity in the view (see
// handles.cpp for the points of each type); nothing for a group member.
void hittest_HighlightEntity(const ViewClass& view, EntData& entity, int mode);
// The same in the current view; nothing without one.
void hittest_HighlightEntity(EntData& entity, int mode);

// The points HighlightEntity marks (the key points of a solid or kernel
// surface, or the first and, when it differs, the second handle point).
std::vector<Pt3D> hittest_HandlePoints(EntData& entity);
