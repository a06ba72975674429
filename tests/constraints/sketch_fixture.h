// In-memory sketches for the constraint driver's tests: a sketch solid on a
// plane with its two axis lines, member curves linked to it, constraint
// entities linked to their geometries, driving dimensions, the fake that adds
// the axes to each model fixed (the sketch axes' own step comes later), a
// spy over the solver that records what the driver tells it, and a beep counter.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_system.h"
#include "modeling/constraints/solver_node.h"
#include "modeling/ports/beep_port.h"

namespace torvex::test {

// The calls a model received, each with the record it was handed.
struct SpyLog {
    struct Call {
        std::string what;  // "add_g", "add_d", "fix", "add_r", ...
        // The application pointer of the call, null for evaluations and undo. The driver frees its
        // records after a solve, so once that is done the pointer must not be followed.
        const SolverNodeRec* record = nullptr;
        // Empty for add_g, add_spline_g and fix_p; an offset lists its base curve here.
        std::vector<const void*> nodes;  // the application pointers of the nodes named
    };
    std::vector<Call> calls;

    // The name must match exactly, so "fix" does not bring in "fix_p". The results point into
    // calls, and the next recorded call may move its entries, so use them before the model runs
    // again.
    std::vector<const Call*> Named(const std::string& what) const {
        std::vector<const Call*> out;
        for (const Call& c : calls)
            if (c.what == what)
                out.push_back(&c);
        return out;
    }
};

// Forwards every call to a real model and writes it down.
class SpySystem : public DcmSystem {
  public:
    // The log is borrowed and must outlive the model, which the driver can keep between the steps
    // of a drag until dcm_EndDrag.
    explicit SpySystem(SpyLog* log) : inner_(dcm_MakeSolverSystem()), log_(log) {}

    void EnquireCallbacks(solver2d::frustum_functions* t) const override { inner_->EnquireCallbacks(t); }
    void RegisterCallbacks(const solver2d::frustum_functions& t) override { inner_->RegisterCallbacks(t); }
    solver2d::g_node add_g(void* a) override {
        // Each call is noted before it is forwarded, so it is in the log whatever the solver then
        // answers.
        Note("add_g", a, {});
        return inner_->add_g(a);
    }
    solver2d::g_node add_spline_g(void* a, const solver2d::bs_data& d, solver2d::bs_status* s) override {
        Note("add_spline_g", a, {});
        return inner_->add_spline_g(a, d, s);
    }
    solver2d::g_node add_offset_g(void* a, solver2d::g_node b) override {
        Note("add_offset_g", a, {b.application()});
        return inner_->add_offset_g(a, b);
    }
    solver2d::call_result fix(solver2d::g_node n) override {
        // fix is handed no application pointer, so the node's own serves as the record.
        Note("fix", n.application(), {n.application()});
        return inner_->fix(n);
    }
    solver2d::call_result fix(solver2d::p_node n) override {
        // Has its own name so that counting "fix" finds fixed geometries and not fixed parameters.
        Note("fix_p", n.application(), {});
        return inner_->fix(n);
    }
    solver2d::d_node add_d(void* a, solver2d::g_node x, solver2d::g_node y) override {
        // The three add_d forms share one name; the number of nodes, two to four, tells them
        // apart.
        Note("add_d", a, {x.application(), y.application()});
        return inner_->add_d(a, x, y);
    }
    solver2d::d_node add_d(void* a, solver2d::g_node x, solver2d::g_node y, solver2d::g_node z) override {
        Note("add_d", a, {x.application(), y.application(), z.application()});
        return inner_->add_d(a, x, y, z);
    }
    solver2d::d_node add_d(void* a, solver2d::g_node x, solver2d::g_node y, solver2d::g_node z,
                           solver2d::g_node w) override {
        Note("add_d", a, {x.application(), y.application(), z.application(), w.application()});
        return inner_->add_d(a, x, y, z, w);
    }
    solver2d::r_node add_r(void* a, solver2d::g_node n) override {
        Note("add_r", a, {n.application()});
        return inner_->add_r(a, n);
    }
    solver2d::p_node parameter_node(void* a, solver2d::g_node g, solver2d::d_node d) override {
        // Only the geometry is listed; the dimension node d is passed on but not noted.
        Note("parameter_node", a, {g.application()});
        return inner_->parameter_node(a, g, d);
    }
    solver2d::evaluation_type evaluate() override {
        Note("evaluate", nullptr, {});
        return inner_->evaluate();
    }
    solver2d::evaluation_type dynamic_evaluate(int count, const solver2d::g_node* nodes,
                                               const double* transforms,
                                               const solver2d::dragging_transformation* kinds,
                                               solver2d::dragging_result* result) override {
        Note("dynamic_evaluate", nullptr, {});
        return inner_->dynamic_evaluate(count, nodes, transforms, kinds, result);
    }
    int undo_evaluation(int mode) override {
        Note("undo_evaluation", nullptr, {});
        return inner_->undo_evaluation(mode);
    }
    // Status enquiries pass through without an entry.
    solver2d::g_status status(solver2d::g_node n) const override { return inner_->status(n); }
    solver2d::d_status status(solver2d::d_node n) const override { return inner_->status(n); }
    solver2d::d_status status(solver2d::r_node n) const override { return inner_->status(n); }

  private:
    // The cast holds only while the driver gives the solver SolverNodeRec pointers as application
    // pointers; another type there would make record meaningless.
    void Note(const char* what, void* a, std::vector<const void*> nodes) {
        log_->calls.push_back({what, static_cast<const SolverNodeRec*>(a), std::move(nodes)});
    }
    std::unique_ptr<DcmSystem> inner_;
    SpyLog* log_;
};

class BeepCounter : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

// A driving dimension with a typed value.
inline std::unique_ptr<DimenClass> DrivingDimension(uint8_t kind, const char* value) {
    auto d = std::make_unique<DimenClass>();
    d->SetKind(kind);
    d->SetText(value);
    d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    return d;
}

// MakeSketch has to come first in a test, because Line reads frame_ and Member reads sketch_.
class SketchFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        DcmBuildHooks hooks;
        // The sketch argument is ignored and the driver is asked for axes 1 and 2. A sketch on a
        // degenerate plane has no axis lines, hence the null test.
        hooks.addSketchAxes = [](EntData*) {
            for (int a = 1; a <= 2; ++a)
                if (EntData* axis = dcm_SketchAxis(a))
                    dcm_AddEntityGeometry(axis, true);
        };
        hooksBefore_ = dcm_SetBuildHooks(hooks);
        beep_SetPort(&beeps_);
    }
    void TearDown() override {
        beep_SetPort(nullptr);
        dcm_SetBuildHooks(hooksBefore_);
        // Drops a factory set by a test, which may capture a SpyLog local to the test body that is
        // already gone.
        dcm_SetSystemFactory(nullptr);
        // Links join two entities, so all are removed while both ends still exist, before the
        // vector destroys its contents.
        for (auto& e : entities_)
            link_RemoveAll(e.get(), 0, 0);
    }

    template <class T>
    T* Keep(std::unique_ptr<T> e) {
        // The raw pointer stays valid as the vector grows, since only the owning pointers move; it
        // ends with entities_.clear() or the fixture.
        T* raw = e.get();
        entities_.emplace_back(std::move(e));
        return raw;
    }

    // The point of the sketch plane at sketch coordinates (x, y).
    Pt3D At(double x, double y) const { return frame_.origin + frame_.x * x + frame_.y * y; }

    // A sketch on the plane through origin with the normal and X direction,
    // with its axis lines along X and Y from the origin.
    SolidClass* MakeSketch(Pt3D origin = Pt3D(), Pt3D normal = Pt3D(0, 0, 1), Pt3D x = Pt3D(1, 0, 0)) {
        sketch_ = Keep(std::make_unique<SolidClass>());
        sketch_->SetSubType(solidsub::sketch);
        sketch_SetFrame(sketch_, origin, normal, x);
        sketch_GetFrame(sketch_, &frame_);
        // Only this copy is normalised; the solid was given the vectors as passed, such as (1, 1,
        // 1). Unit axes make At measure true lengths, and y follows from the other two: normal (0,
        // 0, 1) with x (1, 0, 0) gives (0, 1, 0).
        frame_.normal.Normalize();
        frame_.x.Normalize();
        frame_.y = frame_.normal ^ frame_.x;
        // Perpendicular unit vectors give length 1, while an X along the normal, as (0, 0, 2) with
        // (0, 0, 1), gives 0. No axes are made then, and axisX_ and axisY_ keep their former
        // values.
        if (frame_.y.Length() > 0.5) {
            // Not a member: the axes hang on the sketch by LINK_SKETCH_AXIS, so Members does not
            // list them.
            axisX_ = Line(0, 0, 10, 0, false);
            axisY_ = Line(0, 0, 0, 10, false);
            link_Add(axisX_, sketch_, LINK_SKETCH_AXIS, 0, LINK_STATE_NORMAL);
            link_Add(axisY_, sketch_, LINK_SKETCH_AXIS, 0, LINK_STATE_NORMAL);
        }
        return sketch_;
    }

    LineClass* Line(double x0, double y0, double x1, double y1, bool member = true) {
        const Pt3D a = At(x0, y0), b = At(x1, y1);
        auto* line = Keep(std::make_unique<LineClass>(&a, &b));
        line->Update();
        if (member)
            Member(line);
        return line;
    }

    template <class T>
    T* Member(T* e) {
        link_Add(e, sketch_, LINK_SKETCH, 0, LINK_STATE_NORMAL);
        return e;
    }

    DCMClass* Constrain(int16_t kind, EntData* g1, EntData* g2 = nullptr, EntData* g3 = nullptr) {
        auto* c = Keep(std::make_unique<DCMClass>(kind));
        // Links are made in argument order, which PointSelectors relies on: its first entry
        // belongs to g1. The constraint itself is not linked to the sketch, so it is reached
        // through its geometries.
        for (EntData* g : {g1, g2, g3})
            if (g != nullptr)
                link_Add(g, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        return c;
    }

    DCMClass* Coincident(EntData* a, int32_t selectorA, EntData* b, int32_t selectorB) {
        DCMClass* c = Constrain(dcmkind::coincident, a, b);
        c->PointSelectors = {selectorA, selectorB};
        return c;
    }

    // A driving distance between the ends of a line.
    DCMClass* Distance(LineClass* line, const char* value) {
        // The dimension is linked second, after the line it measures.
        DimenClass* d = Keep(DrivingDimension(DIM_KIND_LINEAR, value));
        return Constrain(dcmkind::linearDimension, line, d);
    }

    // A snapshot: a line added later is missing from it, but a constraint added later to a listed
    // line still takes part in the solve.
    EntUniqueList Members() {
        EntUniqueList list;
        sketch_CollectEntities(sketch_, &list, true);
        return list;
    }

    // No entity keeps a solver record, and no model is left.
    void ExpectNoRecordsLeft() {
        for (auto& e : entities_)
            EXPECT_EQ(e->ConstraintNode(), nullptr) << "entity " << e->GetId();
        EXPECT_TRUE(dcm_RecordHolders().empty());
        // A model kept between drag steps does not show here; dcm_HasKeptDragModel tells about
        // that one.
        EXPECT_EQ(dcm_GetSystem(), nullptr);
    }

    // Declared first and so destroyed last, after the entities.
    AppSettingsScope app_;
    BeepCounter beeps_;
    DcmBuildHooks hooksBefore_;
    std::vector<std::unique_ptr<EntData>> entities_;
    SolidClass* sketch_ = nullptr;
    LineClass* axisX_ = nullptr;
    LineClass* axisY_ = nullptr;
    SketchFrame frame_;
};

}  // namespace torvex::test
