// The hit-test port: every question an entity's pick operation asks of the
// selection's hit tests, declared once here for the curves, meshes, solids,
// lights and the kernel glue. It holds what a pick request asks for, the
// shared hit tests (definition points, display points, segments, facets) and
// the reading and writing of the pick result they fill.
//
// The box handed to a hit test (the last argument) is the pick rectangle in
// view-plane coordinates, four doubles: left, bottom, right, top. The hit
// library answers the port in the program; the stand-in finds no hit, so the
// entity model runs without it.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
struct PickRequest;
struct PickResult;

class HitTestPort {
  public:
    virtual ~HitTestPort() = default;

    // ---- what a pick request asks for ----
    // Definition-point picking (the request's pick-vertices byte) and display
    // point or outline picking (its pick-outline byte).
    virtual bool PickWantsDefPoints(const PickRequest* /*request*/) const { return false; }
    virtual bool PickWantsDisplayPoints(const PickRequest* /*request*/) const { return false; }
    // Whether the request asks for hits on curve segments (its pick-outline byte).
    virtual bool PickWantsCurveHits(const PickRequest* /*request*/) const { return false; }
    // The request's sub-element bits (0x01 and 0x20 vertices, 0x04, 0x08 and 0x20 faces).
    virtual uint32_t PickRequestKinds(const PickRequest* /*request*/) const { return 0; }
    // The pick rectangle of a request in view coordinates (x minimum, y
    // minimum, x maximum, y maximum); false when the request has none.
    virtual bool PickRectangle(const PickRequest* /*request*/, double /*rect*/[4]) const { return false; }

    // The ray under the centre of the box: from the eye through it in a
    // perspective view (*fromEye set), else through it along the viewing
    // direction from the view plane; false without a view.
    virtual bool PickRay(const void* /*box*/, Pt3D* /*origin*/, Pt3D* /*direction*/,
                         bool* /*fromEye*/) const {
        return false;
    }

    // Whether every one of the points lies inside the box (a window that
    // encloses a curve); false for no points.
    virtual bool PointsInBox(const Pt3D* /*points*/, int /*count*/, const void* /*box*/) const {
        return false;
    }

    // ---- the hit tests; each answers nonzero on a hit and fills `hit` ----
    // Selection::HitTestEntity: the entity's definition points in the box (kind 1).
    virtual int Selection_HitTestEntity(EntData& /*e*/, PickRequest* /*req*/, PickResult* /*hit*/,
                                        void* /*box*/) {
        return 0;
    }
    // The definition-point test run over the given points in place of the
    // entity's own definition points (ids are indexes into `points`).
    virtual int Selection_HitTestPoints(EntData& /*e*/, const Pt3D* /*points*/, int /*count*/,
                                        PickRequest* /*req*/, PickResult* /*hit*/, void* /*box*/) {
        return 0;
    }
    // Selection::HitTestDisplayPoints over the given points in place of the
    // entity's display points (a mesh hands its vertices): kind 1 for a mesh, 2
    // for any other entity.
    virtual int Selection_HitTestDisplayPoints(EntData& /*e*/, const Pt3D* /*points*/, int /*count*/,
                                               PickRequest* /*req*/, PickResult* /*hit*/, void* /*box*/) {
        return 0;
    }
    // Selection::HitTestPolyline: the segments of the entity's display points by
    // their layout (5 runs, 6 separate pairs, else one polyline); kind 2.
    virtual int Selection_HitTestPolyline(EntData& /*e*/, PickRequest* /*req*/, PickResult* /*hit*/,
                                          void* /*box*/) {
        return 0;
    }
    // Selection::HitTestCurve: the segments from points[i] to points[i + 1], for
    // i = 0, step, 2 step, ..., against the box; kind 2.
    virtual int Selection_HitTestCurve(EntData& /*e*/, const Pt3D* /*points*/, int /*count*/, int /*step*/,
                                       PickRequest* /*req*/, PickResult* /*hit*/, void* /*box*/) {
        return 0;
    }
    // Selection::HitTestFacets: the facets of a mesh, solid or kernel surface
    // under the centre of the box (face hits, kind 6, nearest first).
    virtual int Selection_HitTestFacets(EntData& /*e*/, PickRequest* /*req*/, PickResult* /*hit*/,
                                        void* /*box*/) {
        return 0;
    }

    // ---- the pick result ----
    // The number of ids recorded, the kind of the hit (1 a def-point hit), the
    // id of the last hit (-1 when there is none), and clearing the record.
    virtual int PickResultCount(const PickResult* /*hit*/) const { return 0; }
    virtual int PickResultLastKind(const PickResult* /*hit*/) const { return 0; }
    virtual int PickResultLastIndex(const PickResult* /*hit*/) const { return -1; }
    // Reports the last hit on another def point (an entity that hit-tested a
    // list of its points of its own gives the hit its own index).
    virtual void PickResultSetLastIndex(PickResult* /*hit*/, int /*index*/) {}
    virtual void PickResultClear(PickResult* /*hit*/) {}
    // Sets the hit kind byte of a pick result (4 a vertex, 6 a face).
    virtual void Selection_SetHitKind(PickResult* /*hit*/, int /*kind*/) {}
    // Fills a pick result with a hit on an entity as a whole: the hit kind, the
    // entity, the hit point and one parameter of 0.
    virtual void Selection_StoreEntityHit(PickResult* /*hit*/, EntData& /*e*/, int /*kind*/,
                                          const Pt3D& /*point*/) {}
    // A face hit on a kernel body: hit kind 6, the entity, u and v of the first
    // face hit, the hit points (at most 10) and the ids of every face hit, in
    // ray order.
    virtual void Selection_StoreFaceHits(PickResult* /*hit*/, EntData& /*e*/, double /*u*/, double /*v*/,
                                         const Pt3D* /*points*/, int /*pointCount*/, const int32_t* /*ids*/,
                                         int /*idCount*/) {}
};

// The pick rectangle of a request (x minimum, y minimum, x maximum, y
// maximum, in view coordinates): the request's own, else the box the pick
// hands every hit test (left, bottom, right, top). False with neither.
bool hittest_PickBox(const PickRequest* request, const void* hitData, double rect[4]);

// The installed port (the stand-in when none is installed); null restores it.
HitTestPort& hittest_Port();
void hittest_SetPort(HitTestPort* port);
bool hittest_PortInstalled();

// Installs a port for the life of a scope and restores the previous one.
class HitTestPortScope {
  public:
    explicit HitTestPortScope(HitTestPort* port);
    ~HitTestPortScope();
    HitTestPortScope(const HitTestPortScope&) = delete;
    HitTestPortScope& operator=(const HitTestPortScope&) = delete;

  private:
    HitTestPort* previous_;
};
