// One step of the dimension player against the solve it stands on.
//
//   PlayerStep   what each tick of the player does to the model: the played
//                value written into the driving dimension's text and the
//                program's player model asked to solve (equations told of the
//                value, the sketch solved, what depends on it regenerated)
//   Reference    the same value written and sketch_Regenerate followed by
//                link_RegenerateDirty on the same sketch
//
// The sketch holds 20 rectangles of 10 constraints each (200: closed corners,
// horizontal and vertical sides, a fixed corner and one driving length); the
// first rectangle's length is played between 4 and 5. A chain of 50 features
// stands on the sketch, each rebuilt after its parent. Both sides alternate
// in one loop over the same model (the sketch solid itself has no kernel body
// to rebuild); the counter "ratio" is PlayerStep over
// Reference (target: within 1.3).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/dialogs/modeling/player/DcmVcr.h"
#include "modeling/sketch/sketch_regen.h"

namespace {

constexpr int kRectangles = 20;
constexpr int kFeatures = 50;

// A feature on the sketch: its parents first, then a rebuild of its own.
class Feature : public EntData {
  public:
    Feature() { SetType(ENT_LINE); }
    int Update() override {
        if (!link_RegenerateParents(this))
            return 0;
        ++rebuilds;
        Flags().SetNeedsRegen(0);
        return 1;
    }
    int rebuilds = 0;
};

// The add-on axes step of the sketch subsystem: the two axis lines, fixed.
void AddAxes(EntData*) {
    for (int a = 1; a <= 2; ++a)
        if (EntData* axis = dcm_SketchAxis(a))
            dcm_AddEntityGeometry(axis, true);
}

// The sketch, its constraints and the features on it, current for the life of the object.
class PlayedModel {
  public:
    PlayedModel() {
        // The sketch solid has no kernel body here: its own rebuild is left to
        // the features standing on it, on both sides alike.
        globals->KernelUpdateEnabled = 0;
        DcmBuildHooks hooks;
        hooks.addSketchAxes = &AddAxes;
        dcm_SetBuildHooks(hooks);
        ent_SetLinkPort(link_EntityPort());
        previous_ = ModelList;
        ModelList = &model_;
        sketch_ = new SolidClass();
        sketch_->SetSubType(solidsub::sketch);
        const Pt3D origin(0, 0, 0), normal(0, 0, 1), xAxis(1, 0, 0);
        sketch_SetFrame(sketch_, origin, normal, xAxis);
        model_.Append(sketch_);
        for (int a = 0; a < 2; ++a) {
            const Pt3D p0(0, 0, 0), p1 = a == 0 ? Pt3D(10, 0, 0) : Pt3D(0, 10, 0);
            LineClass* axis = Add(new LineClass(&p0, &p1));
            link_Add(axis, sketch_, LINK_SKETCH_AXIS, 0, LINK_STATE_NORMAL);
        }
        for (int i = 0; i < kRectangles; ++i) {
            const double x0 = 6.0 * i;
            const Pt3D c[4] = {Pt3D(x0, 0, 0), Pt3D(x0 + 4, 0, 0), Pt3D(x0 + 4, 3, 0), Pt3D(x0, 3, 0)};
            LineClass* side[4];
            for (int k = 0; k < 4; ++k) {
                side[k] = Add(new LineClass(&c[k], &c[(k + 1) % 4]));
                link_Add(side[k], sketch_, LINK_SKETCH, 0, LINK_STATE_NORMAL);
            }
            for (int k = 0; k < 4; ++k)
                Constrain(dcmkind::coincident, side[k], side[(k + 1) % 4])->PointSelectors = {DCM_SEL_END,
                                                                                              DCM_SEL_START};
            Constrain(dcmkind::horizontal, side[0], nullptr);
            Constrain(dcmkind::horizontal, side[2], nullptr);
            Constrain(dcmkind::vertical, side[1], nullptr);
            Constrain(dcmkind::vertical, side[3], nullptr);
            Constrain(dcmkind::fixed, side[0], nullptr)->Value = 0;
            auto* d = Add(new DimenClass());
            d->SetKind(DIM_KIND_LINEAR);
            d->SetText("4");
            d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
            Constrain(dcmkind::linearDimension, side[0], d);
            if (i == 0) {
                played_ = d;
                line_ = side[0];
            }
        }
        EntData* parent = sketch_;
        for (int i = 0; i < kFeatures; ++i) {
            auto* f = Add(new Feature());
            link_Add(parent, f, LINK_DATA, 0, LINK_STATE_NORMAL);
            features_.push_back(f);
            parent = f;
        }
    }
    ~PlayedModel() {
        for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr)
                link_RemoveAll(e->GetEntity(), 0, 0);
        ModelList = previous_;
        dcm_SetBuildHooks({});
    }

    SolidClass* sketch() { return sketch_; }
    DimenClass* played() { return played_; }
    LineClass* line() { return line_; }
    int rebuilds() const {
        int n = 0;
        for (const Feature* f : features_)
            n += f->rebuilds;
        return n;
    }

  private:
    template <class T>
    T* Add(T* e) {
        model_.Append(e);
        return e;
    }
    DCMClass* Constrain(int16_t kind, EntData* a, EntData* b) {
        auto* c = Add(new DCMClass(kind));
        link_Add(a, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        if (b != nullptr)
            link_Add(b, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        return c;
    }

    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previous_ = nullptr;
    SolidClass* sketch_ = nullptr;
    DimenClass* played_ = nullptr;
    LineClass* line_ = nullptr;
    std::vector<Feature*> features_;
};

// The value text of step i, as the player writes it.
void WriteValue(TextClass* piece, int i) {
    char text[64];
    std::snprintf(text, sizeof text, "%lf", 4.0 + 0.05 * (i % 21));
    piece->SetText(text);
}

double Length(LineClass* line) {
    return Pt3D_Distance(line->RefPts(0), line->RefPts(1));
}

void DimensionPlayerStep(benchmark::State& state) {
    PlayedModel model;
    DcmVcrModel& player = dcmvcr_SketchModel();
    TextClass* piece = player.ValuePiece(model.played());
    if (piece == nullptr) {
        state.SkipWithError("the dimension has no value text");
        return;
    }
    int oursStep = 0, referenceStep = 0;
    const auto ours = [&] {
        return bench::TimeOf([&] {
            WriteValue(piece, oursStep++);
            player.SolveSketch(model.played(), model.sketch());
        });
    };
    const auto reference = [&] {
        return bench::TimeOf([&] {
            WriteValue(piece, referenceStep++);
            if (sketch_Regenerate(model.sketch(), 1) != 0)
                link_RegenerateDirty(0);
        });
    };
    // Both sides must move the sketch to the same length and rebuild every feature.
    WriteValue(piece, 7);
    player.SolveSketch(model.played(), model.sketch());
    const double oursLength = Length(model.line());
    const int oursRebuilds = model.rebuilds();
    WriteValue(piece, 3);
    player.SolveSketch(model.played(), model.sketch());
    WriteValue(piece, 7);
    const int before = model.rebuilds();
    if (sketch_Regenerate(model.sketch(), 1) != 0)
        link_RegenerateDirty(0);
    const double referenceLength = Length(model.line());
    if (!bench::Agree(state, std::abs(oursLength - 4.35) < 1e-6 && std::abs(referenceLength - 4.35) < 1e-6,
                      "the played length (ours " + std::to_string(oursLength) + ", reference " +
                          std::to_string(referenceLength) + ")") ||
        !bench::Agree(state, oursRebuilds >= kFeatures && model.rebuilds() - before == kFeatures,
                      "the features rebuilt (ours " + std::to_string(oursRebuilds) + ", reference " +
                          std::to_string(model.rebuilds() - before) + ")"))
        return;
    // A playing player holds its snapshot while it steps.
    player.Capture(model.played(), model.sketch());
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    player.Discard();
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / n, totals.reference / n);
    state.counters["target_ratio"] = 1.3;
    state.counters["constraints"] = kRectangles * 10;
    state.counters["features"] = kFeatures;
}
BENCHMARK(DimensionPlayerStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
