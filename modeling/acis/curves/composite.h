// Composite wires: the one wire body of an entity that stands for several curves,
// a group of curves, a sketch solid's curves, a polygon's sides, and a kernel
// surface that has lost its body and is built again from its sketch curves.
//
// Group and sketch builders follow the builder contract of curve_edges.h: the edge
// they hand out is their first member's, and with makeWire set the body is the
// members' edges joined into one wire, or, when they do not join, the planar sheet
// covering them. Members are ordered end to end first (ends within
// GEI_CHAIN_TOLERANCE); at most GEI_MAX_COMPOSITE_EDGES edges are taken.
//
// The sketch solid lives above this library: its curves come through
// SketchMemberPort, which the sketch subsystem answers; its default knows no
// sketch and has no members (tests install fakes). Polygons answer through
// KernelPolygonProfile and surfaces are made through the entity makers
// (session/services.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/acis/session/holder.h"

class EntData;
class kelList;

// Curve ends closer than this put two curves next to each other in a chain.
inline constexpr double GEI_CHAIN_TOLERANCE = 1e-4;
// The most edges one composite wire is joined from.
inline constexpr int GEI_MAX_COMPOSITE_EDGES = 199;
// The most members (and member wires) a polygon's sides give.
inline constexpr int GEI_MAX_POLYGON_MEMBERS = 50;
// The subtype of the temporary surface a bodiless surface is built again on.
inline constexpr uint8_t GEI_PROFILE_SURFACE = 36;

// What the kernel interface asks of the sketch subsystem.
class SketchMemberPort {
  public:
    virtual ~SketchMemberPort() = default;
    // sketch_GetMembers: appends to `out` the live curves of the sketch solid (its
    // LINK_SKETCH parents of category curve, less those it excludes), ordered end to
    // end. The default knows no sketch: nothing is appended.
    virtual void GetMembers(EntData* /*sketch*/, kelList* /*out*/) {}
};

// The installed port (the default instance while none is); null restores the default.
SketchMemberPort& acis_SketchMemberPort();
void acis_SetSketchMemberPort(SketchMemberPort* port);

// The group's wire: its members (its LINK_GROUP parents, a nested group walked
// into once) ordered end to end, the unconnected rest after them; the first edge is
// handed out; with makeWire the joined wire, else for a group of one member that
// member's own wire (GEI_MakeCurveWire), else the planar cover of the edges. A join
// that neither of those replaces is reported once. 0 when no member has an edge; a
// group without members is reported once as well.
int16_t GEI_MakeGroupWire(EntData* group, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// The same over the sketch solid's curves (SketchMemberPort).
int16_t GEI_MakeSketchWire(EntData* sketch, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);

// The members of a polygon: a polygon that supplies its side curves gives those
// (new curves, kept in `made`), any other entity its parents of the link type in
// link order, at most GEI_MAX_POLYGON_MEMBERS; the flag is set to 0. Answers the
// number of members.
struct PolygonMembers {
    std::vector<EntData*> members;
    std::vector<std::unique_ptr<EntData>> made;  // the side curves a polygon supplied
};
int16_t GEI_GetPolygonMembers(EntData* polygon, int16_t linkType, int16_t* flag, PolygonMembers* out);

// The polygon's wire. A polygon of curves (subtype 6) joins the edges of its live
// curve parents of the link type, put end to end (only the connected run); when that
// gives no wire, and for every other polygon, the wires of its members
// (GEI_GetPolygonMembers) are united with the first, each failed union reported.
// 1 with *body set; 0 when no wire was made.
int16_t GEI_MakePolygonWire(EntData* polygon, int linkType, tvk::BodyPtr* body);

// A surface entity without a body, built again from its live LINK_SKETCH curves
// covered as a planar face on a temporary surface: the surface receives the face
// (ids carried over) and the caller a body of its own. The flag is not used; the
// edge is set to null. 0 when nothing covers (the temporary surface is gone on
// every path).
int16_t GEI_RebuildSurfaceWire(EntData* surface, int16_t flag, KernelObject* edge, tvk::BodyPtr* body);
