// HitTestProvider: the hit tests behind the hit-test port (hittest_port.h),
// over the real pick result, in the current view.
//
// The pick request belongs to the selection set: what the tests read of it
// (keep-and-collect, pick vertices, pick outline, the sub-element bits and a
// pick rectangle) comes through a PickRequestReader, which the selection set
// installs. Without one, every request reads as the selection mask does at
// start-up (keep-and-collect off, vertices off, outline on, sub-elements 32,
// no rectangle).
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/hittest_port.h"

class ViewClass;
struct PickBox;

class PickRequestReader {
  public:
    virtual ~PickRequestReader() = default;
    virtual bool KeepAndCollect(const PickRequest* /*request*/) const { return false; }
    virtual bool PickVertices(const PickRequest* /*request*/) const { return false; }
    virtual bool PickOutline(const PickRequest* /*request*/) const { return true; }
    virtual uint32_t SubElementFlags(const PickRequest* /*request*/) const { return 32; }
    virtual bool Rectangle(const PickRequest* /*request*/, double /*rect*/[4]) const { return false; }
};

class HitTestProvider : public HitTestPort {
  public:
    // The request reader (null: the start-up mask's answers); not owned.
    void SetRequestReader(const PickRequestReader* reader) { reader_ = reader; }
    // The view the tests compare in; null (the default) follows the current view.
    void SetView(const ViewClass* view) { view_ = view; }

    bool PickWantsDefPoints(const PickRequest* request) const override;
    bool PickWantsDisplayPoints(const PickRequest* request) const override;
    bool PickWantsCurveHits(const PickRequest* request) const override;
    uint32_t PickRequestKinds(const PickRequest* request) const override;
    bool PickRectangle(const PickRequest* request, double rect[4]) const override;
    bool PickRay(const void* box, Pt3D* origin, Pt3D* direction, bool* fromEye) const override;
    bool PointsInBox(const Pt3D* points, int count, const void* box) const override;

    int Selection_HitTestEntity(EntData& e, PickRequest* req, PickResult* hit, void* box) override;
    int Selection_HitTestPoints(EntData& e, const Pt3D* points, int count, PickRequest* req, PickResult* hit,
                                void* box) override;
    int Selection_HitTestDisplayPoints(EntData& e, const Pt3D* points, int count, PickRequest* req,
                                       PickResult* hit, void* box) override;
    int Selection_HitTestPolyline(EntData& e, PickRequest* req, PickResult* hit, void* box) override;
    int Selection_HitTestCurve(EntData& e, const Pt3D* points, int count, int step, PickRequest* req,
                               PickResult* hit, void* box) override;
    int Selection_HitTestFacets(EntData& e, PickRequest* req, PickResult* hit, void* box) override;

    int PickResultCount(const PickResult* hit) const override;
    int PickResultLastKind(const PickResult* hit) const override;
    int PickResultLastIndex(const PickResult* hit) const override;
    void PickResultSetLastIndex(PickResult* hit, int index) override;
    void PickResultClear(PickResult* hit) override;
    void Selection_SetHitKind(PickResult* hit, int kind) override;
    void Selection_StoreEntityHit(PickResult* hit, EntData& e, int kind, const Pt3D& point) override;
    void Selection_StoreFaceHits(PickResult* hit, EntData& e, double u, double v, const Pt3D* points,
                                 int pointCount, const int32_t* ids, int idCount) override;

  private:
    const PickRequestReader& Reader() const;
    const ViewClass* View() const;
    // The box and view of one test; false when the result, the box or the view
    // is missing (nothing is then hit).
    bool Prepare(const PickResult* hit, const void* box, PickBox* pickBox, const ViewClass** view) const;

    const PickRequestReader* reader_ = nullptr;
    const ViewClass* view_ = nullptr;
};
