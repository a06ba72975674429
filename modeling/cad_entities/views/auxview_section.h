// Section views (kind 2) and aligned section views (kind 7): the model cut by the plane
// through a cutting line drawn on the parent view, seen along the cut. What the view
// generates: the section curves where the plane meets each shown solid, surface and
// mesh, the hidden lines of the material behind the plane (or, in the shaded modes, the
// cut pieces themselves), and one section hatch (subtype 4) per cut model entity.
//
// The cutting line is the view's points 2 and 3 (an aligned section: points 2, 3, 4 ...,
// one segment between each pair), or the mark's points when the view has a section mark
// as its LINK_AUXVIEW_DIMENSION parent; the mark's reverse flag turns the view round.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class AuxViewClass;
class EntData;
class ViewClass;
class kelList;

// The subtype of the cut pieces of the model's solids.
inline constexpr uint8_t AUXVIEW_CUT_SOLID_KIND = 204;

// The camera frame of one cutting-line segment: the plane through `reference` across
// `normal` (the kept material lies on the side opposite to it), the eye (target plus the
// eye vector), the target and the up vector.
struct AuxSectionFrame {
    Pt3D normal;
    Pt3D reference;
    Pt3D target;
    Pt3D up;
    Pt3D eyeVector;
};

// The frame of the segment that starts at cutting-line point `base` (0 for a section
// view). Styles: 0 looks along the parent's screen x axis, 1 along its screen y axis,
// 2 (and every aligned section) along the cutting plane's normal. False without a
// parent camera or a cutting line.
bool auxview_SectionFrame(AuxViewClass& parent, AuxViewClass& view, int base, AuxSectionFrame* out);
// Turns *up about -normal by the angle the line p0 -> p1 makes, on the parent's screen,
// with the screen's vertical axis.
void auxview_AlignUpWithCutLine(const ViewClass& parentCamera, const Pt3D& p0, const Pt3D& p1,
                                const Pt3D& normal, Pt3D* up);

// The section curves of every solid, surface and mesh the parent view shows, cut by the
// plane (point, normal), appended to *curves; each cut entity's curves also form one
// group (the curves are owned by *curves, the groups only refer to them).
using AuxSectionGroups = std::vector<std::vector<EntData*>>;
void auxview_SliceModel(AuxViewClass& parent, AuxViewClass& view, const Pt3D& point, const Pt3D& normal,
                        kelList* curves, AuxSectionGroups* groups);
// The material of the parent's solids behind the plane: in the shaded modes the cut
// pieces (subtype AUXVIEW_CUT_SOLID_KIND) appended to *curves for the camera to shade;
// in the line modes and mode 20 their hidden-line curves. A solid the plane misses is
// shown whole when it lies behind the plane, else not at all.
void auxview_CutModelHiddenLines(AuxViewClass& parent, AuxViewClass& view, const Pt3D& point,
                                 const Pt3D& normal, kelList* curves);
// Hands the new entities to the view as its generated children: appended to the model
// list and linked (LINK_AUXVIEW_CHILD) in both passes. The shading pass retires every
// old generated entity (new entity i taking old entity i's attributes; those beyond the
// old ones the foreground colour and the view's layer); the hidden-line pass retires the
// temporaries of the last hidden-line pass. Then the view's dimensions are linked.
void auxview_ReplaceGenerated(AuxViewClass& view, kelList& fresh);
// One section hatch per group, bounded by the group's curves: existing hatches reused by
// position, new ones from the current crosshatch pattern, each further new hatch turned
// 45 degrees beyond the one before; hatches beyond the groups deleted (kept for undo).
void auxview_UpdateSectionHatches(AuxViewClass& view, const AuxSectionGroups& groups);

// The builders the projection runs for kinds 2 and 7. A view without a parent view keeps
// its contents.
void auxview_BuildSectionView(AuxViewClass& view);
void auxview_BuildAlignedSectionView(AuxViewClass& view);

// The colour a cut piece of the entity is shown in: its own, or for a feature history's
// holder that of the solid its history ends in.
Color8 auxview_ModelEntityColor(EntData& entity);
// The point of the entity's body nearest to p; p itself when there is none.
Pt3D auxview_ClosestPointOnEntity(EntData& entity, const Pt3D& p);
