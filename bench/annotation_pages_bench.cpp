// The Edit Object window's dimension page applying a new upper tolerance to
// 1,000 selected dimensions.
//
//   ApplyTolerance/n  ours: the tolerance field changed and Apply pressed:
//                     one undo command in which the page records every
//                     dimension, sets its tolerance and propagates, one
//                     regeneration, and the window's reload of the
//                     selection; the reference: the same command by hand,
//                     each dimension recorded, its tolerance set through
//                     DimenClass and propagated, then one regeneration.
//                     Target: ratio within 2.
//                     undo_ratio: the memory the Apply's command holds
//                     against what the dimensions' own records hold in
//                     memory (style, points and text pieces). Target: 1.5
//                     or less. undo_file_ratio: the same against their
//                     records in a binary document. ref_undo_bytes: what
//                     the same undo records hold when made by hand, which
//                     tells the page's share from the dimensions' own
//                     snapshots.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/base/fio.h"
#include "modeling/base/nativetag.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

// The bytes the program holds: every allocation carries its size in front.
namespace {
std::atomic<long long> gLiveBytes{0};
constexpr std::size_t kHeader = 16;
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    auto* p = static_cast<char*>(std::malloc(size + kHeader));
    if (p == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(p) = size;
    gLiveBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    return p + kHeader;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    if (p == nullptr)
        return;
    char* base = static_cast<char*>(p) - kHeader;
    gLiveBytes.fetch_sub(static_cast<long long>(*reinterpret_cast<std::size_t*>(base)),
                         std::memory_order_relaxed);
    std::free(base);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

constexpr int kDimensionRow = 67;

struct World : bench::EditObjectWindow {
    World() : EditObjectWindow({{kDimensionRow, entedit_MakeDimensionPage}}) { Show(); }
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

// n selected horizontal dimensions in a model list installed as ModelList, with a history.
struct Model : bench::SelectedModel {
    explicit Model(int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            const long long before = gLiveBytes.load();
            auto* d = new DimenClass(DefaultDimStyle, DIM_KIND_HORIZONTAL);
            d->Style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
            d->Style.PlaneNormal = Pt3D(0, 0, 1);
            const double x = 3.0 * static_cast<double>(i);
            const Pt3D pts[3] = {Pt3D(x, 0, 0), Pt3D(x + 2, 0, 0), Pt3D(x + 1, 1, 0)};
            d->AssignPts(pts, 3);
            d->Flags().shown = 1;
            d->Update();
            ownBytes += gLiveBytes.load() - before;
            list.Append(d);
        }
        MakeCurrentAndSelectAll();
    }
    // What the dimensions hold in memory: their records, points and text pieces.
    long long ownBytes = 0;
};

using bench::PressApply;

// The same command by hand.
void SetTolerances(EntListClass& list, double tolerance) {
    UndoList* history = undo_GetCurrent();
    history->InitList("Edit Object", 1);
    for (EntListElement* e = EntListClass::GetHead(&list); e != nullptr; e = e->Next()) {
        DimenClass* d = dim_Of(e->GetEntity());
        d->Undo(UNDO_MISC_DATA, 0);
        d->SetUpperTolerance(tolerance);
        link_Propagate(1, d);
    }
    link_RegenerateDirty(1);
    history->CloseList();
}

// The bytes of every dimension's own record in a binary document.
long long RecordBytes(EntListClass& list) {
    const std::string path = "/tmp/annotation_pages_bench_" + std::to_string(getpid()) + ".rec";
    long long total = 0;
    for (EntListElement* e = EntListClass::GetHead(&list); e != nullptr; e = e->Next()) {
        FILE* out = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, path.c_str());
        if (out == nullptr)
            return 0;
        dim_Of(e->GetEntity())->WriteData(out, FIO_MODE_BINARY_DOC, FILE_SAVE_GENERATION_CURRENT);
        std::fflush(out);
        total += std::ftell(out);
        FIO_Close(out, FIO_MODE_BINARY_DOC);
    }
    std::remove(path.c_str());
    return total;
}

void BM_ApplyTolerance(benchmark::State& state) {
    TheWorld();
    Model model(state.range(0));
    EntEdit_Refresh(0);
    kelEntEditDlgC* window = EntEdit_Dialog();
    auto* field = window != nullptr
                      ? dynamic_cast<kelFloatControl*>(window->FindControl(DIMPAGE_UPPER_TOLERANCE))
                      : nullptr;
    if (!bench::Agree(state, field != nullptr, "the dimension page shows no tolerance field"))
        return;
    auto first = [&] { return dim_Of(EntListClass::GetHead(&model.list)->GetEntity()); };
    auto last = [&] { return dim_Of(model.list.GetTail()->GetEntity()); };
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };

    // The undo memory of one Apply, against the dimensions' records.
    const long long records = RecordBytes(model.list);
    field->SetDisplayValue(0.5, 255, 255);
    const long long held = gLiveBytes.load();
    PressApply();
    const long long undoBytes = gLiveBytes.load() - held;
    const double inches = UNIT_FromDisplay(0.5, -1);
    if (!bench::Agree(state,
                      near(first()->GetUpperTolerance(), inches) && near(last()->GetUpperTolerance(), inches),
                      "Apply did not give every dimension the tolerance"))
        return;
    const long long beforeReference = gLiveBytes.load();
    SetTolerances(model.list, 0.75);
    const long long referenceUndoBytes = gLiveBytes.load() - beforeReference;
    EntEdit_Refresh(0);
    const int16_t commands = model.history.CountUndo();
    double ours = 0.0, reference = 0.0;
    bool oursFirst = true;
    double typed = 0.25;
    for (auto _ : state) {
        auto runOurs = [&] {
            typed = typed == 0.25 ? 0.125 : 0.25;
            field->SetDisplayValue(typed, 255, 255);
            ours += bench::TimeOf(PressApply);
        };
        auto runReference = [&] {
            reference += bench::TimeOf([&] { SetTolerances(model.list, 0.75); });
            EntEdit_Refresh(0);
        };
        if (oursFirst) {
            runOurs();
            runReference();
        } else {
            runReference();
            runOurs();
        }
        oursFirst = !oursFirst;
    }
    if (!bench::Agree(state, model.history.CountUndo() > commands,
                      "ours or the reference recorded no command"))
        return;
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, ours / runs, reference / runs);
    state.counters["undo_bytes"] = static_cast<double>(undoBytes);
    state.counters["ref_undo_bytes"] = static_cast<double>(referenceUndoBytes);
    state.counters["record_bytes"] = static_cast<double>(records);
    state.counters["own_bytes"] = static_cast<double>(model.ownBytes);
    state.counters["undo_ratio"] =
        model.ownBytes > 0 ? static_cast<double>(undoBytes) / static_cast<double>(model.ownBytes) : 0.0;
    state.counters["undo_file_ratio"] =
        records > 0 ? static_cast<double>(undoBytes) / static_cast<double>(records) : 0.0;
}

}  // namespace

BENCHMARK(BM_ApplyTolerance)->Arg(1'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(8);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
