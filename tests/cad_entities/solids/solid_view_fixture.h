// A fixed parallel view for the solids' display and pick tests, with the
// entity services, the hit tests and the geometry context answering from it;
// and a recorder of what a solid's drawing does, in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/solids/solid_draw.h"
#include "modeling/display/view/view.h"
#include "modeling/math/geom_context.h"
#include "modeling/selection/hittest/hittest_provider.h"
#include "modeling/selection/pick_request.h"
#include "tests/cad_entities/solids/solid_fixture.h"

namespace torvex::test {

// The entity services of the view: the camera, world to view and screen.
class ViewEntServices : public EntServices {
  public:
    explicit ViewEntServices(const ViewClass& view) : view_(view) {}
    Pt3D WorldToView(const Pt3D& p) const override {
        Pt3D q = p;
        view_.WorldToViewPoints(1, &q);
        return q;
    }
    void view_WorldBoxToViewBox(const Pt3D& wmin, const Pt3D& wmax, Pt3D* vmin, Pt3D* vmax) const override {
        EntServices::view_WorldBoxToViewBox(wmin, wmax, vmin, vmax);
    }
    void ViewToScreen(const Pt3D& p, int32_t* x, int32_t* y) const override {
        int16_t sx = 0, sy = 0;
        view_.ViewToScreen(p.x, p.y, p.z, &sx, &sy);
        *x = sx;
        *y = sy;
    }
    double ViewWidth() const override { return view_.Data().viewMax.x - view_.Data().viewMin.x; }
    bool CurrentViewCamera(Pt3D* eye, Pt3D* reference, double* depth) const override {
        *eye = view_.Data().eye;
        *reference = view_.Data().reference;
        *depth = 1.0;
        return true;
    }
    void draw_PolyLine3D(const Pt3D* /*points*/, int count, const LineFont&) override {
        polylinePoints += count;
    }
    void draw_Vector3D(const Pt3D& start, const Pt3D& direction, double length) override {
        arrows.push_back({start, direction, length});
    }

    struct Arrow {
        Pt3D start, direction;
        double length;
    };
    int polylinePoints = 0;
    std::vector<Arrow> arrows;

  private:
    const ViewClass& view_;
};

// The geometry routines' view: its mapping and a kind the test sets.
class ViewGeomContext : public GeomContext {
  public:
    explicit ViewGeomContext(const ViewClass& view) : view_(view) {}
    void WorldToViewPoints(Pt3D* points, int count) const override { view_.WorldToViewPoints(count, points); }
    int ViewSubType() const override { return viewKind; }
    int viewKind = 1;

  private:
    const ViewClass& view_;
};

// The pick request as the selection set reads it.
class RequestFields : public PickRequestReader {
  public:
    bool KeepAndCollect(const PickRequest* r) const override {
        return r != nullptr && r->keepAndCollect != 0;
    }
    bool PickVertices(const PickRequest* r) const override { return r != nullptr && r->pickVertices != 0; }
    bool PickOutline(const PickRequest* r) const override { return r == nullptr || r->pickOutline != 0; }
    uint32_t SubElementFlags(const PickRequest* r) const override {
        return r != nullptr ? r->subElements : 32;
    }
};

// What one drawing of a solid did, as a list of events.
class RecordingSolidDraw : public SolidDrawServices {
  public:
    SolidDrawState State() const override { return state; }
    void DrawShadedFacets(SolidClass&, int mode) override {
        events.push_back("shaded " + std::to_string(mode));
    }
    void EdgeOffset(int phase, int) override {
        if (phase == 0 || phase == 1)
            events.push_back("offset " + std::to_string(phase));
    }
    void SetTransparency(bool on) override { events.push_back(on ? "transparent on" : "transparent off"); }
    void DrawColorPlots(SolidClass&) override { events.push_back("plots"); }
    void DrawCurve(CurveClass& curve, int mode) override {
        curves.push_back(
            {curve.EdgeId(), curve.FirstFaceId(), curve.SecondFaceId(), curve.Flags().selected, mode});
        if (events.empty() || events.back() != "curves")
            events.push_back("curves");
    }
    void HighlightEntity(EntData&, int mode) override {
        events.push_back("highlight " + std::to_string(mode));
    }

    struct Curve {
        int32_t edge, face1, face2;
        uint8_t selected;
        int mode;
    };
    SolidDrawState state;
    std::vector<std::string> events;
    std::vector<Curve> curves;
};

// A view looking at the origin from (3, -2, 4) scaled, 400 x 400 pixels over
// a 40-unit window, the hit tests in it.
class SolidViewFixture : public SolidFixture {
  protected:
    void SetUp() override {
        SolidFixture::SetUp();
        view_.SetScreenExtents(0, 0, 400, 400);
        view_.SetEyeAndTarget(Pt3D(30, -20, 40), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        view_.SetViewWindow(-20, -20, -1000, 20, 20, 1000);
        hits_.SetView(&view_);
        hits_.SetRequestReader(&fields_);
        previousGeom_ = GEOM_SetContext(&geom_);
    }
    void TearDown() override {
        GEOM_SetContext(previousGeom_);
        SolidFixture::TearDown();
    }
    // The view-plane point of a world point.
    Pt3D ToView(const Pt3D& p) const {
        Pt3D q = p;
        view_.WorldToViewPoints(1, &q);
        return q;
    }
    // The box around the view-plane images of the points, widened by `margin`.
    std::vector<double> BoxAround(const std::vector<Pt3D>& points, double margin) const {
        double box[4] = {1e300, 1e300, -1e300, -1e300};
        for (const Pt3D& p : points) {
            const Pt3D v = ToView(p);
            box[0] = std::min(box[0], v.x);
            box[1] = std::min(box[1], v.y);
            box[2] = std::max(box[2], v.x);
            box[3] = std::max(box[3], v.y);
        }
        return {box[0] - margin, box[1] - margin, box[2] + margin, box[3] + margin};
    }
    // A small box around the image of one point.
    std::vector<double> BoxAt(const Pt3D& p, double half = 0.05) const {
        const Pt3D v = ToView(p);
        return {v.x - half, v.y - half, v.x + half, v.y + half};
    }

    ViewClass view_;
    ViewEntServices ent_{view_};
    EntServicesScope entScope_{&ent_};
    ViewGeomContext geom_{view_};
    RequestFields fields_;
    HitTestProvider hits_;
    HitTestPortScope hitScope_{&hits_};
    GeomContext* previousGeom_ = nullptr;
};

}  // namespace torvex::test
