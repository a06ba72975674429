// Test doubles and a fixture for the document-level model: a fake view with a
// plain scale-and-shift mapping, a drawing sink that records what is drawn, and
// a fixture that sets up an application state object, a layer table, an owning
// model list and the entity services answered from them, restoring every global
// afterwards.
#pragma once

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/model/appsettings_entservices.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "tests/cad_entities/entity/entity_fakes.h"

namespace torvex::test {

// view = (world turned by turnZ radians about the Z axis) * scale + shift,
// per coordinate; the visible window is fixed.
class FakeView : public ModelView {
  public:
    double scale = 1.0;
    double turnZ = 0.0;
    Pt3D shift;
    double left = -100, right = 100, top = 100, bottom = -100;

    void WorldToViewPoints(int32_t count, Pt3D* points, int) const override {
        const double c = std::cos(turnZ), s = std::sin(turnZ);
        for (int32_t i = 0; i < count; ++i) {
            const Pt3D p = points[i];
            const Pt3D turned(p.x * c - p.y * s, p.x * s + p.y * c, p.z);
            points[i] =
                Pt3D(turned.x * scale + shift.x, turned.y * scale + shift.y, turned.z * scale + shift.z);
        }
    }
    void GetViewWindow(double* l, double* r, double* t, double* b) const override {
        *l = left;
        *r = right;
        *t = top;
        *b = bottom;
    }
};

// Records the entities drawn (by id, with their draw mode) and the boxes drawn.
class RecordingSink : public ModelDrawSink {
  public:
    struct Draw {
        int32_t id;
        int mode;
    };
    std::vector<Draw> draws;
    std::vector<std::pair<Pt3D, Pt3D>> boxes;

    void DrawEntity(EntData& e, int mode) override { draws.push_back({e.GetId(), mode}); }
    void view_DrawBox(const Pt3D& min, const Pt3D& max) override { boxes.emplace_back(min, max); }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const Draw& d : draws)
            ids.push_back(d.id);
        return ids;
    }
};

// An entity that counts how often a walk reads its layer.
class LayerReadEntity : public CountedEntity {
  public:
    using CountedEntity::CountedEntity;
    mutable int layerReads = 0;
    int16_t GetLayer() const override {
        ++layerReads;
        return CountedEntity::GetLayer();
    }
};

// A document: application state, layer table (with the default layers), an
// owning model list, a window view, the model entity services, a drawing window.
class ModelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(state_.Ok());
        previousServices_ = ent_InstalledServices();
        ent_SetServices(&services_);
        table_ = std::make_unique<LayerClass>(1, 0);
        CurrentLayerTable = table_.get();
        previousModel_ = ModelList;
        ModelList = &model_;
        previousView_ = CurrentView;
        previousWindowView_ = WindowView;
        CurrentView = &view_;
        WindowView = &view_;
        globals->CurDrawWindow = 0;
    }
    void TearDown() override {
        model_.Clear(1);
        ModelList = previousModel_;
        CurrentView = previousView_;
        WindowView = previousWindowView_;
        CurrentLayerTable = nullptr;
        table_.reset();
        ent_SetServices(previousServices_);
    }

    // A live entity in the model list on the current layer, with def points and
    // extents computed through the current view.
    template <class T = CountedEntity>
    T* Add(std::vector<Pt3D> points, int32_t type = ENT_LINE, uint8_t subType = 0) {
        auto* e = new T(type, subType);
        e->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        e->ComputeExtents(EXT_ALL);
        EXPECT_TRUE(model_.Append(e));
        return e;
    }

    AppSettingsScope state_;
    ModelEntServices services_;
    EntServices* previousServices_ = nullptr;
    std::unique_ptr<LayerClass> table_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previousModel_ = nullptr;
    FakeView view_;
    ModelView* previousView_ = nullptr;
    ModelView* previousWindowView_ = nullptr;
};

}  // namespace torvex::test
