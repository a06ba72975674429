// A fixed view and a recording drawing target for the kernel's wireframe, measures
// and picks: polylines and point marks drawn into the view, colours set, the camera
// and view-to-world mapping of a view looking down -z (view space = world x, y),
// and a selection that records what a pick hands it.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/math/geom_context.h"

namespace torvex::test {

// Puts one object in place of four global interfaces, so that drawing, picking and view queries
// all meet in a single recorder. The constructor saves each previous installation and the
// destructor restores it, so nested views must be destroyed in reverse order. Drawing calls append
// to lists, while the camera and the mapping answer from fields the test may change at any time.
// Pick results go into this object's fields, and the PickResult passed in is left untouched.
class RecordingView : public EntServices, public HitTestPort, public PrefsPort, public GeomContext {
  public:
    RecordingView() {
        previousEnt_ = ent_InstalledServices();
        ent_SetServices(this);
        // The port is asked for only when one is installed; otherwise null is remembered and later
        // restored.
        previousHitTest_ = hittest_PortInstalled() ? &hittest_Port() : nullptr;
        hittest_SetPort(this);
        previousPrefs_ = prefs_PortInstalled() ? &prefs_Port() : nullptr;
        prefs_SetPort(this);
        previousGeom_ = GEOM_SetContext(this);
    }
    ~RecordingView() override {
        ent_SetServices(previousEnt_);
        hittest_SetPort(previousHitTest_);
        prefs_SetPort(previousPrefs_);
        GEOM_SetContext(previousGeom_);
    }

    // ---- drawing ----
    void draw_PolyLine3D(const Pt3D* points, int count, int) override {
        // The points are copied, so the caller may reuse its buffer. A count of zero still adds an
        // empty polyline.
        polylines.emplace_back(points, points + count);
    }
    void draw_Point3D(const Pt3D& p) override { marks.push_back(p); }
    void ActivateDrawWindow() override { ++activations; }
    void win2d_SetColor(const Color8& c) override { colors.push_back(c); }
    void win2d_SetPaletteColor(int index) override { palette.push_back(index); }
    Color8 SelectColor() const override { return Color8(1, 2, 3); }
    // View space: world x and y, scaled by `scale`, z kept.
    void WorldToViewPoints(Pt3D* points, int count) const override {
        // Converts in place: with scale 2, (3, 4, 5) becomes (6, 8, 5).
        for (int i = 0; i < count; ++i)
            points[i].Set(points[i].x * scale, points[i].y * scale, points[i].z);
    }

    // ---- the view ----
    bool CurrentViewCamera(Pt3D* eye, Pt3D* reference, double* depth) const override {
        // Without a view the three outputs keep whatever they held, so callers must check the
        // result first.
        if (!hasView)
            return false;
        *eye = eyePoint;
        *reference = referencePoint;
        *depth = depthRange;
        return true;
    }
    bool ViewToWorld(const Pt3D& view, Pt3D* world) const override {
        if (!hasView)
            return false;
        // Undoes the scaling of x and y but drops the depth: with scale 2, (6, 8, 5) gives (3, 4,
        // 0). Only world points on z = 0 survive a round trip, and scale must not be zero.
        world->Set(view.x / scale, view.y / scale, 0.0);
        return true;
    }

    // ---- the selection ----
    uint32_t PickRequestKinds(const PickRequest*) const override { return pickKinds; }
    int Selection_HitTestPoints(EntData&, const Pt3D* points, int count, PickRequest*, PickResult*,
                                void*) override {
        // Replaces the points of the previous test, and does so before the search, so they can be
        // read after a miss too.
        tested.assign(points, points + count);
        for (int i = 0; i < count; ++i) {
            // A hit needs both x and y strictly within 0.1 of pickAt; z is ignored. With pickAt at
            // (1, 1), the point (1.05, 0.95) hits and (1.2, 1) does not. The tolerance does not
            // follow scale.
            if (std::abs(points[i].x - pickAt.x) < 0.1 && std::abs(points[i].y - pickAt.y) < 0.1)
                return 1;
        }
        return 0;
    }
    void Selection_SetHitKind(PickResult*, int kind) override { hitKind = kind; }
    void Selection_StoreFaceHits(PickResult*, EntData& e, double u, double v, const Pt3D* points,
                                 int pointCount, const int32_t* ids, int idCount) override {
        // Shares hitKind with Selection_SetHitKind, so whichever call comes last decides its
        // value.
        hitKind = 6;
        hitEntity = &e;
        hitU = u;
        hitV = v;
        // Points and ids are copied and replace those of an earlier hit, whereas hitEntity is only
        // a pointer that must not outlive its entity.
        hitPoints.assign(points, points + pointCount);
        hitIds.assign(ids, ids + idCount);
    }

    std::vector<std::vector<Pt3D>> polylines;
    std::vector<Pt3D> marks;
    int activations = 0;
    std::vector<Color8> colors;
    std::vector<int> palette;
    double scale = 1.0;
    bool hasView = true;
    Pt3D eyePoint{0, 0, 100};
    Pt3D referencePoint{0, 0, 0};
    double depthRange = 10.0;

    uint32_t pickKinds = 0;
    Pt3D pickAt;
    std::vector<Pt3D> tested;
    int hitKind = 0;
    EntData* hitEntity = nullptr;
    double hitU = 0, hitV = 0;
    std::vector<Pt3D> hitPoints;
    std::vector<int32_t> hitIds;

  private:
    EntServices* previousEnt_ = nullptr;
    HitTestPort* previousHitTest_ = nullptr;
    PrefsPort* previousPrefs_ = nullptr;
    GeomContext* previousGeom_ = nullptr;
};

}  // namespace torvex::test
