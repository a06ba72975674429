// What the page writers (PDF, Illustrator, CGM) draw of solids, surfaces and
// meshes: the display mode they follow, the kernel's hidden-line pieces as
// new line entities, the wire curves the entity keeps, and its lit facets
// sorted far to near. Each writer turns these into its own operators.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/math/pt3d.h"

class EntData;
class ModelView;

// Entities made for one drawing, deleted with the list.
struct PageOwnedList {
    kelList list;
    PageOwnedList() = default;
    PageOwnedList(const PageOwnedList&) = delete;
    PageOwnedList& operator=(const PageOwnedList&) = delete;
    ~PageOwnedList();
    std::vector<EntData*> Entities() const;
};

// The display mode solids and surfaces follow (the static redraw's,
// photorender modes drawn as shaded; wireframe without render options).
int PAGE_DisplayMode();
bool PAGE_HiddenLineMode(int mode);
bool PAGE_ShadedMode(int mode);
// The shaded modes that draw the visible edges over the facets.
bool PAGE_EdgedMode(int mode);

// The wire curves of a solid or a surface seen through the view: the edges and
// isolines it keeps (owned by the entity; a solid without edge curves
// tessellates them first), then its silhouettes from the view's eye, made for
// the page and owned by `made`, whatever silhouette setting the entity has (a
// body read from a file keeps none, and a sphere has no edge to show). Without
// a view that has an eye (a KernelView) the silhouettes it keeps stand in.
// Empty for other kinds.
std::vector<EntData*> PAGE_WireCurves(EntData& entity, const ModelView* view, PageOwnedList* made);

// The visible (in the dimmed mode also the hidden) pieces of the entity's
// edges seen through the view (a KernelView, else nothing) as new line
// entities added to out. The entity is unselected meanwhile, so that the
// pieces show its own colour; its selected flag comes back as it was.
void PAGE_HiddenLineCurves(EntData& entity, int mode, const ModelView* view, PageOwnedList* out);

// One lit facet: its world corners (3 or 4) and its colour (0..1).
struct PageFacet {
    std::vector<Pt3D> corners;
    double red = 0;
    double green = 0;
    double blue = 0;
};
// The entity's facets far ones first (a warped quadrilateral as two
// triangles), each lit from the viewer; black and white bodies are shaded
// from mid grey. Empty when the entity has no facets.
std::vector<PageFacet> PAGE_ShadedFacets(EntData& entity, const ModelView* view);
