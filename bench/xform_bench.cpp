// The transform machinery: a move and a copy of 10,000 and 100,000 lines
// through xform_Apply as one undo command, then its undo, against a bare loop
// of EntData::Transform (the move) and of Clone with an append (the copy) on
// the same lines; the targets are within 3 times the bare loop, cost linear in
// the count, and the undo of the 100,000-line move under a second ("undo_ms").
// And 500 linked instances of a 1,002-face solid rebuilt after the source
// changed: each instance's body placed from the source's by a location
// (inst_Regenerate), against copying the source's body for each instance and
// turning the copy (GEI_CopyBodyTo, GEI_RotateBody); the targets are under
// 100 ms and at least 10 times faster than the copies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/xform_build.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/instances/instances.h"
#include "modeling/xform/xform_apply.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"

namespace {

Matrix3D Translation(double x, double y, double z) {
    Matrix3D m;
    m.Translate(x, y, z);
    m.SetOriginPoint(Pt3D(x, y, z));
    m.SetType(MATRIX3D_TRANSLATION);
    return m;
}

// n lines in an owning model list, with a history and a selection set.
struct LineModel {
    EntListClass list{EntListOwnership::Owning};
    std::vector<EntData*> lines;
    UndoList history;
    explicit LineModel(int64_t n) {
        ModelList = &list;
        undo_SetCurrent(&history);
        if (gSelect == nullptr)
            selection_Create();
        for (int64_t i = 0; i < n; ++i) {
            const Pt3D a(static_cast<double>(i), 0, 0), b(static_cast<double>(i), 1, 0);
            auto* line = new LineClass(&a, &b);
            list.Append(line);
            lines.push_back(line);
        }
    }
    ~LineModel() {
        undo_SetCurrent(nullptr);
        history.Clear();
        ModelList = nullptr;
    }
    kelList Targets() const {
        kelList out;
        for (EntData* e : lines)
            out.Add(e);
        return out;
    }
    // Deletes the entities appended after the n lines.
    void DropExtras() {
        for (EntListElement* tail = list.GetTail(); tail != nullptr && tail->GetEntity() != lines.back();
             tail = list.GetTail()) {
            EntData* extra = tail->GetEntity();
            list.Remove(tail);
            delete extra;
        }
    }
};

void BM_MoveLines(benchmark::State& state) {
    const int64_t n = state.range(0);
    LineModel model(n);
    kelList targets = model.Targets();
    const Matrix3D there = Translation(1, 0, 0);
    const Matrix3D back = Translation(-1, 0, 0);
    double undo = 0.0;
    int undos = 0;
    bool ok = true;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const double s = bench::TimeOf([&] {
                model.history.InitList("Move", 1);
                ok = xform_Apply(&targets, there, 0, 0, nullptr) == 1 && ok;
                model.history.CloseList();
            });
            undo += bench::TimeOf([&] { model.history.PerformUndo(UNDO_DISCARD); });
            ++undos;
            return s;
        },
        [&] {
            const double s = bench::TimeOf([&] {
                for (EntData* e : model.lines)
                    e->Transform(2, there);
            });
            // Back where they were, untimed, as the undo puts ours back.
            for (EntData* e : model.lines)
                e->Transform(2, back);
            return s;
        });
    if (!bench::Agree(state, ok && model.lines.front()->RefPts(0).x == 0.0, "the move or its undo failed"))
        return;
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["undo_ms"] = undos > 0 ? 1000.0 * undo / undos : 0.0;
    state.counters["per_line_us"] =
        1e6 * t.ours / static_cast<double>(state.iterations()) / static_cast<double>(n);
}

void BM_CopyLines(benchmark::State& state) {
    const int64_t n = state.range(0);
    LineModel model(n);
    kelList targets = model.Targets();
    const Matrix3D there = Translation(0, 0, 5);
    bool ok = true;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            kelList made;
            const double s = bench::TimeOf([&] {
                model.history.InitList("Copy", 1);
                ok = xform_Apply(&targets, there, 1, 0, &made) == 1 && made.GetCount() == n && ok;
                model.history.CloseList();
            });
            model.history.PerformUndo(UNDO_DISCARD);
            model.DropExtras();
            return s;
        },
        [&] {
            const double s = bench::TimeOf([&] {
                for (EntData* e : model.lines)
                    ModelList->Append(e->Clone(there));
            });
            model.DropExtras();
            return s;
        });
    if (!bench::Agree(state, ok, "the copy failed"))
        return;
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["per_line_us"] =
        1e6 * t.ours / static_cast<double>(state.iterations()) / static_cast<double>(n);
}

BENCHMARK(BM_MoveLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A solid holding a kernel body (the instances' narrow interfaces answer the rest).
class BodySolid : public EntData, public KernelBodyHolder {
  public:
    BodySolid() { SetType(ENT_SOLID); }
    KernelObject& KernelField() override { return object; }
    EntData* Clone(const Matrix3D&) const override {
        auto* copy = new BodySolid();
        copy->SetSubType(IsSubType());
        return copy;
    }
    KernelObject object;
};

tvk::BodyPtr Prism(double height) {
    tvk::Frame frame;
    // 1,000 sides and the two caps.
    return tvk::makePrism(frame, height, 10.0, 10.0, 1000).body;
}

void BM_RegenerateInstances(benchmark::State& state) {
    constexpr int kInstances = 500;
    EntListClass list{EntListOwnership::Owning};
    ModelList = &list;
    auto* source = new BodySolid();
    list.Append(source);
    GEI_ReplaceBody(source, KernelObject::OfBody(Prism(5.0)), true);
    const tvk::BodyPtr edited = Prism(6.0);
    const tvk::BodyPtr original = GEI_GetBody(source).body;
    // Two sets of the same instances, one for each side, so that each side
    // replaces only bodies it made itself (dropping the other side's full
    // copies would be counted against ours).
    std::vector<EntData*> instances, copies;
    for (int i = 0; i < kInstances; ++i) {
        Matrix3D turn;
        Matrix3D_RotationAboutAxis(Pt3D(30, 0, 0), Pt3D(0, 0, 1), 0.72 * i, &turn);
        EntData* made = nullptr;
        inst_Create(source, &made, turn, LINK_STATE_NORMAL, true);
        instances.push_back(made);
        inst_Create(source, &made, turn, LINK_STATE_NORMAL, true);
        copies.push_back(made);
    }
    bool ok = GEI_GetBody(source).body->faceCount() == 1002;
    bool flip = false;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            // The source edited, then every instance rebuilt.
            flip = !flip;
            GEI_SetBody(source, KernelObject::OfBody(flip ? edited : original));
            return bench::TimeOf([&] {
                for (EntData* instance : instances)
                    ok = inst_Regenerate(instance) != 0 && ok;
            });
        },
        [&] {
            return bench::TimeOf([&] {
                for (EntData* copy : copies) {
                    const Matrix3D m = inst_GetMatrix(copy);
                    GEI_CopyBodyTo(source, copy, false);
                    GEI_RotateBody(copy, m.GetOriginPoint(), m.GetXAxis(), m.GetAngle());
                }
            });
        });
    // Both give the last instance the source's volume.
    double regenerated = 0.0, source_volume = 0.0;
    inst_Regenerate(instances.back());
    tvk::volume(*GEI_GetBody(instances.back()).body, regenerated);
    tvk::volume(*GEI_GetBody(source).body, source_volume);
    ModelList = nullptr;
    if (!bench::Agree(state, ok && std::abs(regenerated - source_volume) < 1e-6 * source_volume,
                      "an instance was not rebuilt with its source's volume"))
        return;
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["speedup"] = t.ours > 0.0 ? t.reference / t.ours : 0.0;
    state.counters["ours_per_run_ms"] = 1000.0 * t.ours / static_cast<double>(state.iterations());
}

BENCHMARK(BM_RegenerateInstances)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
