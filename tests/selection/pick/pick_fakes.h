// Test doubles for the click and box picks: entities that answer a pick from
// a few view-plane points in a fixed view (a pixel is a tenth of a unit, y
// down from 1000), the Select preferences, the pick host with an optional
// pick index, and a scripted pick-object dialog.
#pragma once

#include "modeling/cad_entities/entity/prefs_port.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick/picker.h"
#include "modeling/selection/pickindex/entity_pick_index.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "tests/selection/selection_fakes.h"

namespace torvex::test {

// The fixed view: view-plane point to pixel.
inline int16_t PixelX(double x) {
    return static_cast<int16_t>(std::lround(x * 10.0));
}
inline int16_t PixelY(double y) {
    return static_cast<int16_t>(1000 - std::lround(y * 10.0));
}
// The pick square of a click at a pixel (half of the 8-pixel aperture around it).
inline PickBoxRect ClickSquare(int16_t x, int16_t y) {
    const double cx = x / 10.0, cy = (1000 - y) / 10.0;
    return PickBoxRect{cx - 0.4, cy - 0.4, cx + 0.4, cy + 0.4};
}

// An entity drawn as a few view-plane points (z: nearer the eye when larger)
// with definition points. Its pick reports a vertex hit for the definition
// points inside the box when the request picks vertices, else a hit of
// `kind` at the first outline point inside the box; a face or edge hit
// carries `ids` and marks them, as the solids' picks do.
class PickEntity : public EntData {
  public:
    PickEntity(int32_t type, std::vector<Pt3D> outline, std::vector<Pt3D> defPoints = {})
        : outline_(std::move(outline)) {
        SetType(type);
        Flags().shown = 1;
        if (!defPoints.empty())
            AssignPts(defPoints.data(), static_cast<int32_t>(defPoints.size()));
        ComputeExtents(17);
        Pt3D min{ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT},
            max{-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT};
        GetExtents(EXT_VIEW, &min, &max);
        SetCachedBox(min, max);
    }

    // The cached view box and the screen rectangle that follows from it.
    void SetCachedBox(const Pt3D& min, const Pt3D& max) {
        ExtentsCache* c = Extents();
        c->viewMin = min;
        c->viewMax = max;
        c->left = PixelX(min.x);
        c->right = PixelX(max.x);
        c->top = PixelY(max.y);
        c->bottom = PixelY(min.y);
    }

    void GetExtents(int, Pt3D* min, Pt3D* max) override {
        ++extentRequests;
        for (const Pt3D& p : outline_) {
            min->x = std::min(min->x, p.x), min->y = std::min(min->y, p.y), min->z = std::min(min->z, p.z);
            max->x = std::max(max->x, p.x), max->y = std::max(max->y, p.y), max->z = std::max(max->z, p.z);
        }
    }

    int Pick(PickRequest* request, PickResult* hit, void* box) override {
        ++picks;
        const auto* b = static_cast<const double*>(box);
        auto in = [&](const Pt3D& p) { return p.x >= b[0] && p.x <= b[2] && p.y >= b[1] && p.y <= b[3]; };
        hit->entity = this;
        if (request->pickVertices != 0) {
            for (int32_t i = 0; i < NumDefPts(); ++i) {
                if (in(RefPts(i))) {
                    if (hit->Count() < PICK_POINTS)
                        hit->SetPoint(hit->Count(), RefPts(i));
                    hit->AddId(i);
                }
            }
            if (hit->Count() > 0) {
                hit->kind = PICK_KIND_VERTEX;
                return 1;
            }
        }
        if (request->pickOutline == 0)
            return 0;
        for (const Pt3D& p : outline_) {
            if (alwaysHit || in(p)) {
                hit->kind = kind;
                hit->SetPoint(0, p);
                for (int32_t id : ids) {
                    hit->AddId(id);
                    if (kind == PICK_KIND_FACE || kind == PICK_KIND_EDGE)
                        AddPointMark(id, kind);
                }
                return 1;
            }
        }
        return 0;
    }

    uint8_t kind = PICK_KIND_SEGMENT;
    std::vector<int32_t> ids;
    bool alwaysHit = false;
    int picks = 0;
    int extentRequests = 0;

  private:
    std::vector<Pt3D> outline_;
};

// A horizontal segment from (x0, y) to (x1, y) as points every tenth of a unit.
inline std::vector<Pt3D> Segment(double x0, double y0, double x1, double y1, double z = 0.0) {
    std::vector<Pt3D> points;
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * 10.0);
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        points.emplace_back(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, z);
    }
    return points;
}

// A model list of pick entities installed as ModelList while it lives.
class PickModel {
  public:
    PickModel() : previous_(ModelList) { ModelList = &list_; }
    ~PickModel() {
        ModelList = previous_;
        list_.Reset();
    }
    PickModel(const PickModel&) = delete;
    PickModel& operator=(const PickModel&) = delete;

    PickEntity* Add(int32_t type, std::vector<Pt3D> outline, std::vector<Pt3D> defPoints = {}) {
        entities_.push_back(std::make_unique<PickEntity>(type, std::move(outline), std::move(defPoints)));
        list_.Append(entities_.back().get());
        return entities_.back().get();
    }
    EntListClass& List() { return list_; }

  private:
    EntListClass* previous_;
    EntListClass list_;
    std::vector<std::unique_ptr<PickEntity>> entities_;
};

// The Select preferences at their saved defaults (a pick box of 8), with the
// ambiguity popup and the entire-extents box test as each test sets them.
struct FakeSelectPrefs : PrefsPort {
    bool ambPopup = false;
    bool entireExtents = true;
    FakeSelectPrefs() { prefs_SetPort(this); }
    ~FakeSelectPrefs() override { prefs_SetPort(nullptr); }
    FakeSelectPrefs(const FakeSelectPrefs&) = delete;
    FakeSelectPrefs& operator=(const FakeSelectPrefs&) = delete;
    bool AmbPopup() const override { return ambPopup; }
    bool EntireExtents() const override { return entireExtents; }
    int PickBoxSize() const override { return 8; }
};

// The pick host of a fixed view, with the view's pick index when useIndex.
struct FakePickHost : PickHost {
    Pt3D eye{0.0, 0.0, 1000.0};
    Pt3D normal{0.0, 0.0, 1.0};
    bool useIndex = false;
    EntityPickIndex index;
    int changedExtents = 0;
    EntData* sketch = nullptr;  // the sketch every curve offers
    FakePickHost() { pick_SetHost(this); }
    ~FakePickHost() override { pick_SetHost(nullptr); }
    FakePickHost(const FakePickHost&) = delete;
    FakePickHost& operator=(const FakePickHost&) = delete;
    Pt3D EyePoint() const override { return eye; }
    Pt3D ViewNormal() const override { return normal; }
    const EntityPickIndex* Index() override {
        if (!useIndex)
            return nullptr;
        index.Rebuild(ModelList, 1, 1);
        return &index;
    }
    EntData* SketchOf(EntData&) override { return sketch; }
    void ExtentsChanged(EntData& entity) override {
        ++changedExtents;
        if (useIndex)
            index.Refresh(&entity);
    }
};

// The pick-object dialog answering a scripted choice (-1: Cancel).
struct ScriptedChooser : PickObjectChooser {
    int answer = 0;
    int asked = 0;
    int lastCount = 0;
    ScriptedChooser() { pick_SetChooser(this); }
    ~ScriptedChooser() override { pick_SetChooser(nullptr); }
    ScriptedChooser(const ScriptedChooser&) = delete;
    ScriptedChooser& operator=(const ScriptedChooser&) = delete;
    int Choose(PickResult*, int count, const PickRequest&, bool, const std::string&) override {
        ++asked;
        lastCount = count;
        return answer;
    }
};

}  // namespace torvex::test
